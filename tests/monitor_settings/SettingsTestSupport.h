/*
 * Each Scratch makes a unique folder under the system temporary directory and removes it with all
 * its contents when it goes out of scope. Slurp and Spit read and write whole files as raw bytes,
 * so line endings such as CRLF survive unchanged.
 */
#pragma once
// A fresh folder per test with a settings file in it, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quorvel::test {

class Scratch {
public:
    Scratch() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quorvel-settings-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in tmpl itself, so tmpl then names the new folder. On
        // failure fPath is empty and the destructor removes nothing.
        fPath = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~Scratch() {
        // Failures during removal go into ec, so the destructor never throws.
        std::error_code ec;
        if (!fPath.empty()) std::filesystem::remove_all(fPath, ec);
    }
    // Copying is forbidden so that only one object ever removes the folder.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::string operator/(const std::string& name) const { return fPath + "/" + name; }
    const std::string& Path() const { return fPath; }
    std::string Ini() const { return fPath + "/Quorvel 8 Lite.ini"; }

private:
    std::string fPath;
};

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    // Binary mode writes "\r\n" exactly as given.
    out << bytes;
}

}  // namespace quorvel::test
