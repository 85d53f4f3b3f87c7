/*
 * Turns raw file bytes into UTF-8 text and lines, reads and replaces files on disk, converts
 * single values to and from text, and reads a decoded text line by line as typed values. Valid
 * UTF-8 is kept with its byte-order mark dropped; any other line is taken as Windows-1252. A file
 * is replaced through a temporary file in its folder that is synced and renamed over it.
 * UserFileLock excludes other writers with a flock on a sibling ".lock" file. ChartLineReader
 * hands out one line per Take call, keeps a one-based position, and records a ChartFileError in
 * fError when a line is missing or malformed.
 */
#include "chartfiles/ChartText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

// Builds "file, line N: message". A line of 0 or less leaves the line part out, so {"charts.txt",
// 0, "x"} reads "charts.txt: x".
std::string ChartFileError::ErrorText() const {
    std::string out = file;
    if (line > 0) out += ", line " + std::to_string(line);
    out += ": ";
    out += message;
    return out;
}

// ---- Decoding -------------------------------------------------------------

bool IsValidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        // Runs of ASCII are the common case; skip them eight at a time.
        while (i + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, s + i, 8);
            // Any byte with its high bit set stops the fast skip. That word's bytes are then
            // checked one at a time below.
            if (w & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp;
        // C0 and C1 could only start overlong two-byte forms, and F5 and up would lead past
        // U+10FFFF. They fall to the rejection in the last branch.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails rather than reading past it.
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = s[i + k];
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC builds 0x2, then 0x82, then 0x20AC.
            // E0 80 80 builds 0, which is refused below as an overlong three-byte form.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

namespace {

// Windows-1252 0x80..0x9F; the undefined bytes keep their own value.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Encodes a code point of at most 0xFFFF. That covers every caller in this file, since the table
// holds uint16_t values and the other inputs are single bytes.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Strips only spaces and tabs at both ends; a CR or other white space stays.
std::string_view TrimBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

std::string ErrnoText(int err) { return std::strerror(err); }

}  // namespace

// Bytes below 0x80 are copied. 0x80..0x9F go through the table. 0xA0..0xFF are taken as the code
// point of the same value, so 0xE9 becomes C3 A9. The reserve adds an eighth for this two-byte
// growth.
std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (unsigned char c : bytes) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0xA0)
            AppendUtf8(out, kCp1252High[c - 0x80]);
        else
            AppendUtf8(out, c);
    }
    return out;
}

namespace {

// A leading byte-order mark goes when the first line is UTF-8.
std::string_view WithoutBom(std::string_view bytes) {
    // The first line is the text up to the first LF, or the whole text when there is none. Its
    // validity alone decides whether the three mark bytes go.
    if (bytes.substr(0, 3) != "\xEF\xBB\xBF") return bytes;
    const size_t nl = bytes.find('\n');
    return IsValidUtf8(bytes.substr(0, nl)) ? bytes.substr(3) : bytes;
}

// Line by line: one stray legacy byte must not turn the file's UTF-8 names
// into mojibake when it is written back. No UTF-8 sequence holds a line feed,
// so splitting at it keeps every sequence whole.
std::string DecodeMixed(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    size_t pos = 0;
    while (pos < bytes.size()) {
        // Each line keeps its own LF, so decoding one line at a time leaves the line structure as
        // it was.
        const size_t nl = bytes.find('\n', pos);
        const size_t end = nl == std::string_view::npos ? bytes.size() : nl + 1;
        const std::string_view line = bytes.substr(pos, end - pos);
        if (IsValidUtf8(line))
            out.append(line);
        else
            out += Windows1252ToUtf8(line);
        pos = end;
    }
    return out;
}

}  // namespace

// A valid text is only copied without its mark. Otherwise the mark test and the line-by-line
// fallback run on the raw bytes.
std::string DecodeText(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(WithoutBom(bytes));
    return DecodeMixed(WithoutBom(bytes));
}

// Gives the same result as DecodeText. A valid text is returned in its own buffer with the mark
// erased in place, which spares a copy of a large file.
std::string DecodeOwnedText(std::string&& bytes) {
    if (IsValidUtf8(bytes)) {
        if (std::string_view(bytes).substr(0, 3) == "\xEF\xBB\xBF") bytes.erase(0, 3);
        return std::move(bytes);
    }
    return DecodeMixed(WithoutBom(bytes));
}

// Splits at LF and drops one CR right before each break or at the very end. A final LF adds no
// empty last line, and an empty text gives no lines. "a\r\n\nb\n" gives "a", "" and "b". The views
// point into text, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(text.size() / 12 + 1);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        size_t end = nl == std::string_view::npos ? text.size() : nl;
        size_t cut = end;
        if (cut > pos && text[cut - 1] == '\r') --cut;
        lines.push_back(text.substr(pos, cut - pos));
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return lines;
}

// ---- Files --------------------------------------------------------------

namespace {

// "1 GiB", "1 MiB", "4096 bytes".
std::string SizeText(size_t bytes) {
    // Only exact multiples are named. 3145728 gives "3 MiB", while 1610612736 is no whole number
    // of GiB and gives "1536 MiB".
    if (bytes >= (size_t{1} << 30) && bytes % (size_t{1} << 30) == 0)
        return std::to_string(bytes >> 30) + " GiB";
    if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// A link stays a link: the file it points to is the one read, locked and replaced.
std::string ResolvedPath(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A dangling link, where canonical fails, leaves the path as given.
    if (fs::is_symlink(path, ec)) {
        fs::path resolved = fs::canonical(path, ec);
        if (!ec) return resolved.string();
    }
    return path;
}

// "alice", or the number when the system knows no such user.
std::string UserName(uid_t uid) {
    char buf[1024];
    struct passwd pw {}, *found = nullptr;
    // A failed lookup, including one whose entry does not fit the buffer, falls back to the
    // number.
    if (::getpwuid_r(uid, &pw, buf, sizeof buf, &found) == 0 && found) return found->pw_name;
    return std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    char buf[4096];
    struct group gr {}, *found = nullptr;
    if (::getgrgid_r(gid, &gr, buf, sizeof buf, &found) == 0 && found) return found->gr_name;
    return std::to_string(gid);
}

// Temporary files are named ".<file>.<pid>-<random>.tmp": the writer's
// process id tells a stale one (its writer killed) from one being written.
std::string TempName(const std::string& base, unsigned random) {
    char suffix[48];
    // For base "charts", process 1234 and random value 0xab12, this gives
    // ".charts.1234-0000ab12.tmp".
    std::snprintf(suffix, sizeof suffix, ".%ld-%08x.tmp", static_cast<long>(::getpid()), random);
    return "." + base + suffix;
}

// The process id in a name of that form, or 0 when the name is not one.
long TempNameProcess(std::string_view name, const std::string& base) {
    const std::string head = "." + base + ".";
    // With base "charts", ".charts.1234-0000ab12.tmp" gives 1234. ".charts.tmp" is too short and
    // ".charts.1234-ab12.tmp" has too few hex digits, so both give 0.
    if (name.size() <= head.size() + 4 || name.substr(0, head.size()) != head ||
        name.substr(name.size() - 4) != ".tmp")
        return 0;
    std::string_view mid = name.substr(head.size(), name.size() - head.size() - 4);
    const size_t dash = mid.find('-');
    if (dash == std::string_view::npos || dash == 0 || mid.size() - dash - 1 != 8) return 0;
    for (char c : mid.substr(dash + 1))
        if (!std::isxdigit(static_cast<unsigned char>(c))) return 0;
    long pid = 0;
    // from_chars must consume the whole part before the dash, so "12a4" gives 0.
    auto [ptr, ec] = std::from_chars(mid.data(), mid.data() + dash, pid);
    if (ec != std::errc() || ptr != mid.data() + dash || pid <= 0) return 0;
    return pid;
}

// Removes the temporary files a killed writer of this file left: only names
// of our own form, only regular files of this user, only when the process
// that made them is gone.
void RemoveStaleTemps(const std::string& dir, const std::string& base) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const int dfd = ::dirfd(d);
    while (struct dirent* e = ::readdir(d)) {
        const long pid = TempNameProcess(e->d_name, base);
        // Temporary files of this very process are never removed here.
        if (pid == 0 || pid == static_cast<long>(::getpid())) continue;
        // kill with signal 0 only probes. Success, or any error other than ESRCH (EPERM for
        // another user's process, say), means a process with that id exists, and the file stays.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        // The file is checked through the open folder without following links. Links, other kinds
        // of file and files owned by other users are kept.
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        ::unlinkat(dfd, e->d_name, 0);
    }
    ::closedir(d);
}

}  // namespace

// Fills bytes with the whole file, or leaves it empty on any error. A missing file, or a path
// through something that is not a folder, gives Kind::NotFound; every other failure gives
// Kind::Read.
std::optional<ChartFileError> ReadFileBytes(const std::string& path, std::string& bytes, size_t maxBytes) {
    bytes.clear();
    auto fault = [&](std::string why) {
        return ChartFileError{path, 0, std::move(why), ChartFileError::Kind::Read};
    };
    // O_NONBLOCK: a pipe without a writer must not hang the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT || err == ENOTDIR)
            return ChartFileError{path, 0, std::string(kChartFileNotFound), ChartFileError::Kind::NotFound};
        return fault("The file could not be opened: " + ErrnoText(err));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return fault("The file could not be opened: " + ErrnoText(err));
    }
    // Folders, devices and pipes are refused only after opening. The nonblocking open is what lets
    // a pipe get this far.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fault(S_ISDIR(st.st_mode) ? "This is a folder, not a file; it was not read."
                                         : "This is not a regular file (a device or a pipe); it was not read.");
    }
    // The fstat size is a first check before anything is reserved. The read loop checks again,
    // because the file may grow meanwhile.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return fault("The file is larger than any such file can be (" + std::to_string(st.st_size) +
                     " bytes, at most " + SizeText(maxBytes) + "); it was not read.");
    }
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0) {
            // Interrupted or not-ready reads are retried at once; bytes already read are kept.
            if (errno == EINTR || errno == EAGAIN) continue;
            int err = errno;
            ::close(fd);
            bytes.clear();
            return fault("The file could not be read: " + ErrnoText(err));
        }
        if (got == 0) break;
        if (bytes.size() + static_cast<size_t>(got) > maxBytes) {
            // It grew while being read.
            ::close(fd);
            bytes.clear();
            // shrink_to_fit also gives back the reserve made from the fstat size.
            bytes.shrink_to_fit();
            return fault("The file is larger than any such file can be (at most " + SizeText(maxBytes) +
                         "); it was not read.");
        }
        bytes.append(buf, static_cast<size_t>(got));
    }
    ::close(fd);
    return std::nullopt;
}

// A path that does not exist, or cannot be examined, is treated as a new file and raises no
// problem. A link is judged by the file it points to.
std::optional<ChartFileError> ReplaceProblem(const std::string& path) {
    const std::string target = ResolvedPath(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return std::nullopt;  // a new file
    auto fault = [&](std::string why) {
        return ChartFileError{path, 0, std::move(why), ChartFileError::Kind::Write};
    };
    if (S_ISDIR(st.st_mode)) return fault("This is a folder, not a file; it was not changed.");
    if (!S_ISREG(st.st_mode)) return fault("This is not a regular file; it was not changed.");
    // No write permission for anyone marks a read-only file even for a user
    // the system would let write it.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)
        return fault("The file is read-only; it was not changed.");
    return std::nullopt;
}

// ---- Lock -----------------------------------------------------------------

std::string UserFileLockPath(const std::string& path) { return ResolvedPath(path) + ".lock"; }

// Releases any lock this object holds first. wait bounds the whole acquisition; with zero, a
// single try is made. On success fFd keeps the locked descriptor and fLockPath its name until
// Release.
std::optional<ChartFileError> UserFileLock::Acquire(const std::string& path, std::chrono::milliseconds wait) {
    Release();
    const std::string lockPath = UserFileLockPath(path);
    auto fail = [&](const std::string& why) {
        return ChartFileError{path, 0, why, ChartFileError::Kind::Write};
    };
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // O_NOFOLLOW refuses a lock path that is itself a link. Mode 0666 is narrowed by the
        // umask.
        int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            const int err = errno;
            if (err == EACCES || err == EPERM) {
                // A lock file another user left (a killed writer) is not a read-only folder.
                struct stat left {};
                // lstat reads the owner of the name itself, even when it is a link.
                if (::lstat(lockPath.c_str(), &left) == 0 && left.st_uid != ::geteuid())
                    return fail("The file cannot be changed: it is locked by a lock file owned by user " +
                                UserName(left.st_uid) + ": " + lockPath);
            }
            if (err == EACCES || err == EROFS || err == EPERM)
                return fail("The file cannot be changed: its folder is read-only (" + ErrnoText(err) + ").");
            return fail("The file cannot be locked for writing (" + lockPath + ": " + ErrnoText(err) + ").");
        }
        for (;;) {
            // A nonblocking try every 5 ms keeps the deadline in force; a blocking flock would
            // wait without limit.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
            const int err = errno;
            if (err == EINTR) continue;
            if (err != EWOULDBLOCK) {
                ::close(fd);
                return fail("The file cannot be locked for writing (" + lockPath + ": " + ErrnoText(err) + ").");
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                ::close(fd);
                return fail("Another program is writing this file (" + lockPath +
                            " is held); try again when it has finished.");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The previous holder removes the lock file as it lets go; a lock on
        // a removed file excludes nobody, so take the one now in its place.
        struct stat held {}, named {};
        // The same device and inode mean the name still points at the locked file. Otherwise the
        // outer loop opens the name again, creating a fresh lock file when none is there.
        if (::fstat(fd, &held) == 0 && ::stat(lockPath.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            fFd = fd;
            fLockPath = lockPath;
            return std::nullopt;
        }
        ::close(fd);
    }
}

// Does nothing when no lock is held, so a second call, or one before Acquire, changes nothing.
void UserFileLock::Release() {
    if (fFd < 0) return;
    // Removed while still held, so that no one locks the name in between.
    ::unlink(fLockPath.c_str());
    ::close(fFd);
    fFd = -1;
    fLockPath.clear();
}

// The temporary file is filled and synced before the rename, so the path names either the old
// content or the complete new one. Every failure after the temporary file exists removes it and
// leaves the old file as it was.
std::optional<ChartFileError> WriteFileAtomically(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& why) {
        return ChartFileError{path, 0, why, ChartFileError::Kind::Write};
    };

    if (auto e = ReplaceProblem(path)) return e;
    fs::path target(ResolvedPath(path));
    const std::string targetPath = target.string();
    fs::path dir = target.parent_path();
    // A bare file name puts the temporary file in the current folder, next to its target.
    if (dir.empty()) dir = ".";
    std::string base = target.filename().string();
    // A resolved path ending in a separator has an empty file name.
    if (base.empty()) return fail("The path names no file.");

    RemoveStaleTemps(dir.string(), base);
    // A name no other writer uses; O_EXCL guards against the unlikely clash.
    std::random_device rd;
    std::string tmp;
    int fd = -1;
    // Up to 16 random names are tried. Only a clash (EEXIST) leads to another try; any other open
    // error ends the write at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tmp = (dir / TempName(base, rd())).string();
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail(ErrnoText(errno));
    }
    if (fd < 0) return fail("No temporary file could be made.");

    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(ErrnoText(err));
    };

    // A replaced file keeps its owner, group and permissions. When the owner
    // cannot be kept (another user's file, writable by us) the file is left
    // alone: taking it over would lock its owner out.
    struct stat old {}, made {};
    // Only an existing regular file passes on its owner and mode. A new file keeps what 0666 and
    // the umask give it.
    if (::stat(targetPath.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fstat(fd, &made) == 0) {
        if (old.st_uid != made.st_uid || old.st_gid != made.st_gid) {
            // -1 leaves that id as it is, so only the part that differs is changed. A file of this
            // user in another group gets just its group set.
            if (::fchown(fd, old.st_uid == made.st_uid ? static_cast<uid_t>(-1) : old.st_uid,
                         old.st_gid == made.st_gid ? static_cast<gid_t>(-1) : old.st_gid) != 0) {
                ::close(fd);
                ::unlink(tmp.c_str());
                return fail("The file belongs to user " + UserName(old.st_uid) + ", group " + GroupName(old.st_gid) +
                            "; this user (" + UserName(::geteuid()) +
                            ") cannot write it without taking it over, so it was not changed.");
            }
        }
        // File systems without permissions (a FAT stick) refuse any change.
        if (::fchmod(fd, old.st_mode & 07777) != 0 && errno != EPERM && errno != EOPNOTSUPP) return abandon(errno);
    }

    const char* p = bytes.data();
    size_t left = bytes.size();
    // write may take only part of the buffer. The loop goes on from where it stopped and retries
    // after EINTR.
    while (left > 0) {
        ssize_t put = ::write(fd, p, left);
        if (put < 0) {
            if (errno == EINTR) continue;
            return abandon(errno);
        }
        p += put;
        left -= static_cast<size_t>(put);
    }
    // Syncing before the rename keeps a crash from leaving the target name on an empty or partial
    // file.
    if (::fsync(fd) != 0) return abandon(errno);
    // close can report a delayed write error, so its failure fails the write too.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail(ErrnoText(err));
    }
    // rename replaces the target in one step, because the temporary file lies in the same folder.
    if (::rename(tmp.c_str(), targetPath.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail(ErrnoText(err));
    }
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened skips this sync without failing the write.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return std::nullopt;
}

// ---- Values -------------------------------------------------------------

std::string FormatIntText(long long value) { return std::to_string(value); }

// NaN and infinities get fixed words, and zero, negative zero too, prints "0". Other values take
// %.15g with the exponent rewritten.
std::string FormatRealText(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";  // no "-0"
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s = buf;
    size_t e = s.find('e');
    if (e == std::string::npos) return s;
    // "1.5e-07" -> "1.5E-7", "1e+20" -> "1E20".
    std::string mant = s.substr(0, e);
    char sign = s[e + 1];
    // Leading zeros of the exponent go, but its last digit stays. For "1.5e-07", digits moves from
    // 5 to 6, giving "1.5E-7"; "1e+20" drops its plus and gives "1E20".
    size_t digits = e + 2;
    while (digits + 1 < s.size() && s[digits] == '0') ++digits;
    return mant + "E" + (sign == '-' ? "-" : "") + s.substr(digits);
}

// Blanks at either end and one leading plus are accepted, so " +5 " reads as 5. "++5", "5x" and
// values outside long long give nothing.
std::optional<long long> ParseIntText(std::string_view text) {
    std::string_view t = TrimBlanks(text);
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    if (t.empty() || t[0] == '+') return std::nullopt;
    long long v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<double> ParseRealText(std::string_view text) {
    std::string_view t = TrimBlanks(text);
    std::string fixed;
    // A comma counts as the decimal mark only when there is no dot. "48,8566" reads as 48.8566,
    // while "1,234.5" keeps its comma and fails.
    if (t.find(',') != std::string_view::npos && t.find('.') == std::string_view::npos) {
        fixed.assign(t);
        for (auto& c : fixed)
            if (c == ',') c = '.';
        t = fixed;
    }
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    if (t.empty() || t[0] == '+') return std::nullopt;
    double v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    // Infinities, NaN and overflowing texts are all refused, even when from_chars accepts them.
    if (ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<bool> ParseBoolText(std::string_view text) {
    std::string_view t = TrimBlanks(text);
    auto iequals = [&](std::string_view w) {
        if (t.size() != w.size()) return false;
        for (size_t i = 0; i < t.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(t[i])) != w[i]) return false;
        return true;
    };
    // The words match in any case, the digits only as "1" and "0"; "yes" or "2" give nothing.
    if (iequals("true") || t == "1") return true;
    if (iequals("false") || t == "0") return false;
    return std::nullopt;
}

std::string NotIntegerMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}
std::string NotRealMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid floating point value";
}
std::string NotBoolMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid boolean value";
}

// ---- Escapes ------------------------------------------------------------

namespace {
constexpr std::string_view kLfSign = "\xE2\x90\xA4";   // U+2424
constexpr std::string_view kCrSign = "\xE2\x90\x8D";   // U+240D
constexpr std::string_view kEscSign = "\xE2\x90\x9B";  // U+241B
}  // namespace

// LF and CR become their visible signs. A sign already in the text gets the escape sign before it,
// so UnescapeLineBreaks can tell it from a converted break. "a\nb" gives "a", the LF sign, "b"; a
// literal LF sign becomes the escape sign followed by the LF sign.
std::string EscapeLineBreaks(std::string_view text) {
    // Nothing to do for the usual value: no break and no 0xE2 lead byte.
    if (text.find_first_of("\r\n\xE2") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') {
            out += kLfSign;
        } else if (c == '\r') {
            out += kCrSign;
        } else if (c == '\xE2') {
            // substr stops at the end of the text, so a 0xE2 among the last two bytes compares
            // short and is copied as it is.
            std::string_view rest = text.substr(i, 3);
            if (rest == kLfSign || rest == kCrSign || rest == kEscSign) {
                out += kEscSign;
                out += rest;
                i += 2;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

// Reverses EscapeLineBreaks. An escape sign before one of the three signs yields that sign
// literally; a sign standing alone turns back into its break. Text without any 0xE2 byte is only
// copied.
std::string UnescapeLineBreaks(std::string_view text) {
    if (text.find('\xE2') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        std::string_view here = text.substr(i, 3);
        if (here == kEscSign) {
            std::string_view next = text.substr(i + 3, 3);
            if (next == kLfSign || next == kCrSign || next == kEscSign) {
                out += next;
                // Moves past both three-byte sequences, five steps here and the loop's sixth.
                i += 5;
                continue;
            }
            out += here;  // a lone escape sign stands for itself
            i += 2;
        } else if (here == kLfSign) {
            out += '\n';
            i += 2;
        } else if (here == kCrSign) {
            out += '\r';
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// ---- Line reader --------------------------------------------------------

ChartLineReader::ChartLineReader(std::string file, std::string decodedText)
    : fFile(std::move(file)), fText(std::move(decodedText)), fLines(SplitLines(fText)) {}

ChartFileError ChartLineReader::Fault(int line, std::string message) const {
    return ChartFileError{fFile, line, std::move(message), ChartFileError::Kind::Format};
}

// Records the end-of-file error, naming the current record label when one is set. It returns false
// so a caller can return its result directly.
bool ChartLineReader::Missing(std::string_view what) {
    std::string msg = "the file ends";
    if (!fRecordLabel.empty()) msg += " inside " + fRecordLabel;
    msg += "; expected " + std::string(what);
    fError = Fault(NextLineNumber(), std::move(msg));
    return false;
}

bool ChartLineReader::TakeRaw(std::string_view& out, std::string_view what) {
    if (AtEnd()) return Missing(what);
    // fNext counts the lines taken, so afterwards it is also the one-based number of the line just
    // taken, which the Take methods report.
    out = fLines[fNext++];
    return true;
}

bool ChartLineReader::TakeText(std::string& out, std::string_view what) {
    std::string_view raw;
    if (!TakeRaw(raw, what)) return false;
    // Line breaks escaped when the file was written come back here; TakeRaw leaves them as stored.
    out = UnescapeLineBreaks(raw);
    return true;
}

bool ChartLineReader::TakeInt(long long& out, std::string_view what) {
    std::string_view raw;
    if (!TakeRaw(raw, what)) return false;
    auto v = ParseIntText(raw);
    if (!v) {
        fError = Fault(static_cast<int>(fNext), NotIntegerMessage(raw));
        return false;
    }
    out = *v;
    return true;
}

bool ChartLineReader::TakeInt(int& out, std::string_view what) {
    long long v = 0;
    if (!TakeInt(v, what)) return false;
    // The value must fit 32 bits. 3000000000 parses as long long but is refused here, reported on
    // the same line with its raw text.
    if (v < INT32_MIN || v > INT32_MAX) {
        fError = Fault(static_cast<int>(fNext), NotIntegerMessage(fLines[fNext - 1]));
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool ChartLineReader::TakeReal(double& out, std::string_view what) {
    std::string_view raw;
    if (!TakeRaw(raw, what)) return false;
    auto v = ParseRealText(raw);
    if (!v) {
        fError = Fault(static_cast<int>(fNext), NotRealMessage(raw));
        return false;
    }
    out = *v;
    return true;
}

bool ChartLineReader::TakeBool(bool& out, std::string_view what) {
    std::string_view raw;
    if (!TakeRaw(raw, what)) return false;
    auto v = ParseBoolText(raw);
    if (!v) {
        fError = Fault(static_cast<int>(fNext), NotBoolMessage(raw));
        return false;
    }
    out = *v;
    return true;
}

std::optional<ChartFileError> CheckNothingFollows(ChartLineReader& reader, long long announced,
                                                  std::string_view what) {
    while (!reader.AtEnd()) {
        const int line = reader.NextLineNumber();
        std::string_view text;
        reader.TakeRaw(text, what);
        if (!TrimBlanks(text).empty())
            return reader.Fault(1, "the file announces " + std::to_string(announced) + " " + std::string(what) +
                                       (announced == 1 ? "" : "s") + " but holds more: line " +
                                       std::to_string(line) + (announced == 1 ? " is not part of it" : " belongs to none of them"));
    }
    return std::nullopt;
}

// Only format errors get the note appended; read and write faults come back unchanged.
ChartFileError NotReadCompletely(ChartFileError e) {
    if (e.kind == ChartFileError::Kind::Format) e.message += kNotReadCompletely;
    return e;
}

}  // namespace quorvel
