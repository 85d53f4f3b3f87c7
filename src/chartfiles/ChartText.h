#pragma once
// The plain-text layer under the chart, retained-charts and alerts files:
// decoding (per line: UTF-8, else Windows-1252), line splitting (CR LF or LF), the
// number and Boolean texts, the line-break escape of text values, the
// atomic write (temporary file, fsync, rename) and the lock that keeps two
// writers of one file apart.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// A fault while reading or writing one of the program's text files. Line is
// 1-based; 0 means the fault concerns the file as a whole.
struct ChartFileError {
    enum class Kind { NotFound, Read, Format, Write };

    std::string file;
    int line = 0;
    std::string message;
    Kind kind = Kind::Format;

    // "Charts.hcx, line 17: 'x' is not a valid integer value", or
    // "Charts.hcx: ..." when no line applies.
    std::string ErrorText() const;
};

// The messages the chart file manager shows.
inline constexpr std::string_view kChartFileNotFound =
    "Chart File not found!  Did you select a file in the list?";
inline constexpr std::string_view kChartFileNotWritten = "Chart File not written to!";

// ---- Decoding and lines ------------------------------------------------

bool IsValidUtf8(std::string_view bytes);
// Windows-1252 to UTF-8; the five bytes the code page leaves undefined map to
// the C1 controls of the same value, as Windows does.
std::string Windows1252ToUtf8(std::string_view bytes);
// Line by line: a line that is valid UTF-8 is kept as it is, any other line
// is read as Windows-1252 (a leading byte-order mark dropped).
std::string DecodeText(std::string_view bytes);
// The same, reusing the buffer when it is UTF-8.
std::string DecodeOwnedText(std::string&& bytes);

// Splits decoded text into lines ended by LF or CR LF. A last line without an
// ending counts; the ending after the last line does not start another.
std::vector<std::string_view> SplitLines(std::string_view text);

// No file of the program comes near this size; a larger one is refused
// unread rather than filling the memory.
inline constexpr size_t kMaxUserFileBytes = size_t{1} << 30;

// Reads a whole file. Missing file: Kind::NotFound with kChartFileNotFound.
// Anything but a regular file (a folder, a device such as /dev/zero, a pipe)
// and a file larger than maxBytes are refused at once with Kind::Read; the
// read never holds more than maxBytes, even of a file that grows meanwhile.
std::optional<ChartFileError> ReadFileBytes(const std::string& path, std::string& bytes,
                                            size_t maxBytes = kMaxUserFileBytes);

// Nothing when the file at path may be replaced (or does not exist yet);
// else why not: it is not a regular file, or it is read-only (no write
// permission at all, or none for this user), which the message says.
std::optional<ChartFileError> ReplaceProblem(const std::string& path);

// Writes bytes to a temporary file in the same folder, flushes it to disk and
// renames it over path, so the old file stays whole whatever happens. The
// one rule of every writer of the program: only a missing or regular file is
// written (a link is followed); a device, a pipe, a socket, a folder or a
// link to one, and a read-only file, are not replaced (ReplaceProblem). A
// new file gets the usual permissions; a replaced one keeps its owner, group
// and permissions, and is refused when its owner cannot be kept. The
// temporary file is ".<file>.<pid>-<random>.tmp"; one a killed writer left
// (its process gone, its owner this user) is removed by the next write of
// the same file. The fault's message is the system's reason ("No space left
// on device").
// This is the last step of a write; callers hold the file's UserFileLock and
// have read the old file completely (see UpdateChartFile in CMBirthCharts.h).
std::optional<ChartFileError> WriteFileAtomically(const std::string& path, std::string_view bytes);

// ---- Excluding other writers --------------------------------------------

// How long a writer waits for another one to finish with the same file.
inline constexpr std::chrono::milliseconds kUserFileLockWait{30000};

// The exclusive lock of one user file between processes (and between
// threads, each with its own UserFileLock): an flock on "<file>.lock" beside
// the file (beside the file a link points to, for a link). Every
// read-modify-write of a user file happens while it is held. Readers need no
// lock: a file is only ever replaced whole by a rename. The lock file is
// removed again on release.
class UserFileLock {
public:
    UserFileLock() = default;
    ~UserFileLock() { Release(); }
    UserFileLock(const UserFileLock&) = delete;
    UserFileLock& operator=(const UserFileLock&) = delete;

    // Takes the lock of path, waiting up to `wait` for another writer. The
    // fault (Kind::Write) says the file is busy, or why no lock could be made:
    // a read-only folder, or a lock file another user left, named with its owner.
    std::optional<ChartFileError> Acquire(const std::string& path,
                                          std::chrono::milliseconds wait = kUserFileLockWait);
    void Release();
    bool Held() const { return fFd >= 0; }
    // "<file>.lock" of the held lock.
    const std::string& LockPath() const { return fLockPath; }

private:
    int fFd = -1;
    std::string fLockPath;
};

// The path a lock of `path` uses: "<file>.lock" beside the file itself.
std::string UserFileLockPath(const std::string& path);

// ---- Values ------------------------------------------------------------

// Integers in decimal, "-" for negatives.
std::string FormatIntText(long long value);
// Shortest general form with up to 15 significant digits, "." as decimal
// separator, exponent written like "1E20" or "1.5E-7".
std::string FormatRealText(double value);
inline std::string FormatBoolText(bool value) { return value ? "True" : "False"; }

// Readers: surrounding blanks are allowed; anything else that is not the
// value gives nothing. Reals also take "1,5" (a comma as the only separator)
// and the 23-character scientific form " 1.23450000000000E+0001".
std::optional<long long> ParseIntText(std::string_view text);
std::optional<double> ParseRealText(std::string_view text);
// "True"/"False" in any case, or "1"/"0".
std::optional<bool> ParseBoolText(std::string_view text);

// The conversion messages of the platform: "'x' is not a valid integer value".
std::string NotIntegerMessage(std::string_view text);
std::string NotRealMessage(std::string_view text);
std::string NotBoolMessage(std::string_view text);

// ---- Text values on one line -----------------------------------------
// A text value must stay on its line. Line feeds are written as U+2424 (␤),
// carriage returns as U+240D (␍), and those two signs and the escape sign
// U+241B (␛) themselves as ␛ followed by the sign. All three contain the byte
// 0x90, which Windows-1252 leaves undefined, so no file written in that code
// page can hold them: files without escapes read exactly as before.
std::string EscapeLineBreaks(std::string_view text);
std::string UnescapeLineBreaks(std::string_view text);

// ---- A reader over the lines of one file --------------------------------

class ChartLineReader {
public:
    ChartLineReader(std::string file, std::string decodedText);
    ChartLineReader(const ChartLineReader&) = delete;
    ChartLineReader& operator=(const ChartLineReader&) = delete;

    bool AtEnd() const { return fNext >= fLines.size(); }
    // 1-based number of the line the next Take* call reads.
    int NextLineNumber() const { return static_cast<int>(fNext) + 1; }
    size_t LinesLeft() const { return fLines.size() - fNext; }
    // Whether the text's last line has its line end (a file cut short has none).
    bool EndsWithLineEnd() const { return !fText.empty() && fText.back() == '\n'; }

    // Each returns false and fills Error() when the line is missing or does
    // not hold the value; what describes the missing line goes in the message.
    bool TakeText(std::string& out, std::string_view what);  // unescaped
    bool TakeRaw(std::string_view& out, std::string_view what);
    bool TakeInt(long long& out, std::string_view what);
    bool TakeInt(int& out, std::string_view what);
    bool TakeReal(double& out, std::string_view what);
    bool TakeBool(bool& out, std::string_view what);

    // A fault at a given line with a given message.
    ChartFileError Fault(int line, std::string message) const;
    const std::optional<ChartFileError>& Error() const { return fError; }
    void SetError(ChartFileError e) { fError = std::move(e); }
    // Names the record in the message of a missing line ("chart 3").
    void SetRecordLabel(std::string label) { fRecordLabel = std::move(label); }

private:
    bool Missing(std::string_view what);

    std::string fFile;
    std::string fText;  // the lines point into it
    std::vector<std::string_view> fLines;
    size_t fNext = 0;
    std::string fRecordLabel;
    std::optional<ChartFileError> fError;
};

// After the `announced` records of a file (what names one: "chart"),
// nothing but blank lines may follow; a line that does means the count line
// is wrong and the file was not read completely.
std::optional<ChartFileError> CheckNothingFollows(ChartLineReader& reader, long long announced,
                                                  std::string_view what);

// Added to a fault of a file that was to be rewritten: it stays as it is.
inline constexpr std::string_view kNotReadCompletely =
    "; the file does not read completely, so it was left as it is (mend it first)";
// The fault with kNotReadCompletely added when it concerns the file's content.
ChartFileError NotReadCompletely(ChartFileError e);

// Collects the lines of a file being written; every line ends with CR LF.
class ChartLineWriter {
public:
    void Text(std::string_view value) { Raw(EscapeLineBreaks(value)); }
    void Raw(std::string_view line) {
        fOut.append(line);
        fOut.append("\r\n");
    }
    void Int(long long value) { Raw(FormatIntText(value)); }
    void Real(double value) { Raw(FormatRealText(value)); }
    void Bool(bool value) { Raw(FormatBoolText(value)); }
    void Reserve(size_t bytes) { fOut.reserve(bytes); }
    const std::string& Bytes() const { return fOut; }
    std::string TakeBytes() { return std::move(fOut); }

private:
    std::string fOut;
};

}  // namespace quorvel
