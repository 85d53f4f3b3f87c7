#pragma once
// The libFuzzer side of a fuzz target: the input as text, a broken promise
// reported as a crash (so libFuzzer keeps the input), and scratch files for
// the readers that read files only.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void Check(const std::optional<std::string>& problem) {
    if (!problem) return;
    std::fprintf(stderr, "\n==== fuzz: %s\n", problem->c_str());
    std::abort();
}

// A new file name for every input, in a folder of this process.
class ScratchFiles {
public:
    explicit ScratchFiles(std::string_view suffix) : fSuffix(suffix) {
        fFolder = std::filesystem::temp_directory_path() / ("quorvel-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(fFolder);
    }
    ~ScratchFiles() {
        std::error_code ec;
        std::filesystem::remove_all(fFolder, ec);
    }
    std::string Next() { return (fFolder / (std::to_string(fNext++) + fSuffix)).string(); }

private:
    std::filesystem::path fFolder;
    std::string fSuffix;
    unsigned long long fNext = 0;
};

}  // namespace quorvel::fuzz

// One-line fuzz targets over an entry function of text.
#define QUORVEL_TEXT_FUZZ_TARGET(entry)                                           \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {     \
        quorvel::fuzz::Check(entry(quorvel::fuzz::AsText(data, size)));           \
        return 0;                                                                 \
    }
