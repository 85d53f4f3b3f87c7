#include "ephemeris/SwephFileCache.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace quorvel::sweph_files {

namespace {

constexpr const char* kElementsFile = "seorbel.txt";

using Opener = FILE* (*)(int, char*, char*, char*);

Opener LibraryOpener() {
    static const Opener real = reinterpret_cast<Opener>(dlsym(RTLD_NEXT, "swi_fopen"));
    return real;
}

// Contents by the folder list the library searched; never erased, so a
// buffer handed to a stream stays valid as long as the process.
struct Cache {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<const std::string>> files;
    std::atomic<std::size_t> served{0};
};

Cache& TheCache() {
    // Immutable once filled, read-only data of the ephemeris files; not a
    // setting, so no caller can see another's state through it.
    static Cache* cache = new Cache;
    return *cache;
}

std::shared_ptr<const std::string> ReadWhole(FILE* f) {
    auto text = std::make_shared<std::string>();
    char chunk[8192];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text->append(chunk, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return nullptr;
    return text;
}

// A read-only stream over kept bytes. The library reads the elements a line
// at a time and stops at the body it wants, most often in the first 2 KB of
// the file: handing the stream small pieces means that only what is read is
// copied, where a memory stream would copy the whole file into its buffer at
// the first line.
struct MemoryStream {
    std::shared_ptr<const std::string> text;
    std::size_t at = 0;
};

constexpr std::size_t kPiece = 512;

ssize_t ReadPiece(void* cookie, char* buffer, std::size_t size) {
    auto* s = static_cast<MemoryStream*>(cookie);
    const std::size_t n = std::min({size, kPiece, s->text->size() - s->at});
    std::memcpy(buffer, s->text->data() + s->at, n);
    s->at += n;
    return static_cast<ssize_t>(n);
}

int SeekTo(void* cookie, off64_t* offset, int whence) {
    auto* s = static_cast<MemoryStream*>(cookie);
    const off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off64_t>(s->at)
                                                                     : static_cast<off64_t>(s->text->size());
    const off64_t to = base + *offset;
    if (to < 0 || to > static_cast<off64_t>(s->text->size())) return -1;
    s->at = static_cast<std::size_t>(to);
    *offset = to;
    return 0;
}

int CloseStream(void* cookie) {
    delete static_cast<MemoryStream*>(cookie);
    return 0;
}

FILE* OpenInMemory(std::shared_ptr<const std::string> text) {
    auto* stream = new MemoryStream{std::move(text)};
    cookie_io_functions_t io{};
    io.read = ReadPiece;
    io.seek = SeekTo;
    io.close = CloseStream;
    FILE* f = fopencookie(stream, "r", io);
    if (f == nullptr) delete stream;
    return f;
}

}  // namespace

void KeepElementsInMemory() { (void)LibraryOpener(); }

std::size_t ElementsOpensServed() { return TheCache().served.load(); }

}  // namespace quorvel::sweph_files

using namespace quorvel::sweph_files;

// The library's own file opener (same signature); see the header.
extern "C" FILE* swi_fopen(int ifno, char* fname, char* ephepath, char* serr) {
    const Opener real = LibraryOpener();
    if (real == nullptr) {
        if (serr != nullptr) std::strcpy(serr, "ephemeris file opener not found");
        return nullptr;
    }
    if (fname == nullptr || std::strcmp(fname, kElementsFile) != 0) return real(ifno, fname, ephepath, serr);

    Cache& cache = TheCache();
    const std::string key = ephepath != nullptr ? ephepath : "";
    std::shared_ptr<const std::string> text;
    {
        std::lock_guard<std::mutex> hold(cache.lock);
        auto it = cache.files.find(key);
        if (it != cache.files.end()) text = it->second;
    }
    if (!text) {
        FILE* f = real(ifno, fname, ephepath, serr);
        if (f == nullptr) return nullptr;  // the library's message and its built-in elements
        text = ReadWhole(f);
        if (!text) return real(ifno, fname, ephepath, serr);
        std::lock_guard<std::mutex> hold(cache.lock);
        text = cache.files.emplace(key, text).first->second;
    }
    if (text->empty()) return real(ifno, fname, ephepath, serr);
    cache.served.fetch_add(1);
    // The library closes it as it would the file.
    return OpenInMemory(std::move(text));
}
