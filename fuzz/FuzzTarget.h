#pragma once
// The libFuzzer side of a fuzz target: the input as text, a broken promise
// reported as a crash (so libFuzzer keeps the input), and scratch files for
// the readers that read files only.
#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void Check(const std::optional<std::string>& problem) {
    if (!problem) return;
    // The message may quote the input: control bytes are shown escaped.
    std::string shown;
    for (unsigned char c : *problem) {
        if (c >= 0x20 && c != 0x7F) {
            shown += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
    }
    std::fprintf(stderr, "\n==== fuzz: %s\n", shown.c_str());
    std::abort();
}

// A new file name for every input, in a folder of this process.
class ScratchFiles {
public:
    explicit ScratchFiles(std::string_view suffix) : fSuffix(suffix) {
        // In memory where there is such a folder: the settings writer flushes
        // every file to disk, which would bound the run by the disk.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        fFolder = base / ("quorvel-fuzz-" + std::to_string(::getpid()));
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

// Writes `text` as the whole file `path`, with no stream (and its buffer)
// between: the readers of files pay that for every input.
inline bool WriteScratchFile(const std::string& path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else
            ok = n < 0 && errno == EINTR;
    }
    return ::close(fd) == 0 && ok;
}

// The states a target has handled already, as hashes in a table sized
// once: remembering one allocates nothing, so no input seems to keep memory
// (libFuzzer takes that for a leak and checks the whole heap). A full table
// forgets old states, which are then handled again.
class SeenStates {
public:
    explicit SeenStates(size_t capacity = size_t{1} << 16) : fSlots(std::bit_ceil(capacity), 0) {}
    // True the first time `hash` is seen.
    bool Insert(uint64_t hash) {
        if (hash == 0) hash = 1;  // 0 marks an empty slot
        const size_t mask = fSlots.size() - 1;
        const size_t home = static_cast<size_t>(hash) & mask;
        for (size_t probe = 0; probe < 32; ++probe) {
            uint64_t& slot = fSlots[(home + probe) & mask];
            if (slot == hash) return false;
            if (slot == 0) {
                slot = hash;
                return true;
            }
        }
        fSlots[home] = hash;
        return true;
    }

private:
    std::vector<uint64_t> fSlots;
};

}  // namespace quorvel::fuzz

// One-line fuzz targets over an entry function of text.
#define QUORVEL_TEXT_FUZZ_TARGET(entry)                                           \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {     \
        quorvel::fuzz::Check(entry(quorvel::fuzz::AsText(data, size)));           \
        return 0;                                                                 \
    }
