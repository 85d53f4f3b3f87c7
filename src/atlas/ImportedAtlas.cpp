/*
 * Builds and queries an atlas kept in SQLite. ImportGeoNamesDump checks the dump and the admin1
 * file, takes an exclusive lock beside the target and removes temporary files left by dead
 * imports. It then writes every accepted line into a private temporary database inside one
 * transaction, adds the indexes and the prefix_top table, syncs the file and renames it over the
 * target. OpenImportedAtlas accepts only a regular file whose meta table names kFormat and hands
 * the read-only connection to TImportedAtlas. TImportedAtlas prepares a statement for each query
 * and keeps the first SQLite error it meets in fFault.
 */
#include "atlas/ImportedAtlas.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "atlas/AtlasText.h"
#include "atlas/GeoNamesLine.h"

namespace quorvel {

namespace {

constexpr const char* kFormat = "quorvel-atlas-1";
constexpr long long kMaxDumpBytes = 8LL << 30;  // allCountries.txt is about 1.6 GB
constexpr long long kMaxAdmin1Bytes = 64LL << 20;  // admin1CodesASCII.txt is about 150 kB

// One prepared statement, finalised with its owner.
struct Statement {
    // S is null when preparing failed; callers test S before binding, and sqlite3_finalize accepts
    // null.
    sqlite3_stmt* S = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &S, nullptr) != SQLITE_OK) S = nullptr;
    }
    ~Statement() { sqlite3_finalize(S); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// A NULL column reads as an empty string.
std::string ColumnText(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Reads the columns in the order of kColumns, which every query selects.
AtlasPlace RowPlace(sqlite3_stmt* s) {
    AtlasPlace p;
    p.Name = ColumnText(s, 0);
    p.Region = ColumnText(s, 1);
    p.Country = ColumnText(s, 2);
    p.CountryCode = ColumnText(s, 3);
    p.Latitude = sqlite3_column_double(s, 4);
    p.Longitude = sqlite3_column_double(s, 5);
    p.Zone = ColumnText(s, 6);
    p.Population = sqlite3_column_int64(s, 7);
    return p;
}

constexpr const char* kColumns = "name, region, country, cc, lat, lon, zone, population";
// Must match the r <= 50 with which the import fills prefix_top; a larger limit takes the general
// path.
constexpr size_t kTopPerPrefix = 50;

// Counts the bytes that are not UTF-8 continuation bytes: "zü" is three bytes and two code points,
// so it still counts as a two-letter prefix.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Owns the connection it is given and closes it on destruction. The const queries record errors in
// the mutable fFault.
class TImportedAtlas : public AtlasSource {
public:
    TImportedAtlas(sqlite3* db, std::string path, size_t count, bool alternates)
        : fDb(db), fPath(std::move(path)), fCount(count), fHasAlternates(alternates) {}
    ~TImportedAtlas() override { sqlite3_close(fDb); }

    std::vector<AtlasPlace> ByPrefix(std::string_view prefix, size_t limit) const override {
        if (prefix.empty() || limit == 0) return {};
        // One or two letters match a large share of the places: their most
        // populous few are kept in a table of their own at import.
        if (CodePoints(prefix) <= 2 && limit <= kTopPerPrefix) {
            // Query binds ?2 for every statement, so it appears here as ?2 = ?2, which uses the
            // parameter without changing the result. The prefix column holds the first one or two
            // characters of each folded name and is compared exactly.
            const std::string sql = std::string("SELECT ") + kColumns +
                                    " FROM prefix_top JOIN places USING(id) WHERE prefix = ?1 AND ?2 = ?2"
                                    " ORDER BY population DESC LIMIT ?3";
            return Query(sql.c_str(), std::string(prefix), std::string(), static_cast<long long>(limit));
        }
        // The name range is walked in the (folded, population) index alone;
        // only the chosen rows are read from the table.
        const std::string sql = std::string("SELECT ") + kColumns +
                                " FROM places WHERE id IN (SELECT id FROM places WHERE folded >= ?1 AND folded < ?2"
                                " ORDER BY population DESC LIMIT ?3) ORDER BY population DESC";
        // The upper bound appends byte 0xFF, which never occurs in UTF-8, so every folded name
        // starting with prefix sorts below it: "par" selects the range from "par" up to "par\xff".
        return Query(sql.c_str(), std::string(prefix), std::string(prefix) + "\xff", static_cast<long long>(limit));
    }

    std::vector<AlternateMatch> ByAlternateName(std::string_view prefix, size_t limit) const override {
        // Atlases imported before other names were kept have none.
        if (prefix.empty() || limit == 0 || !fHasAlternates) return {};
        // Places from both queries are merged here, and a place is counted once by name and
        // coordinates. The first query that finds a place decides whether it is exact.
        std::vector<AlternateMatch> out;
        auto add = [&](std::vector<AtlasPlace> places, bool exact) {
            for (auto& p : places) {
                const bool known = std::any_of(out.begin(), out.end(), [&](const AlternateMatch& m) {
                    return m.Place.Name == p.Name && m.Place.Latitude == p.Latitude && m.Place.Longitude == p.Longitude;
                });
                if (!known) out.push_back({std::move(p), exact});
            }
        };
        const std::string key(prefix);
        // Exact other names are read first, by population; ?2 is unused, as above.
        add(Query((std::string("SELECT ") + kColumns +
                   " FROM places WHERE id IN (SELECT id FROM alt_names WHERE folded = ?1 AND ?2 = ?2)"
                   " ORDER BY population DESC LIMIT ?3").c_str(),
                  key, key, static_cast<long long>(limit)),
            true);
        // Names that only start so: the first few in name order, then by
        // population (a short prefix may start a million other names). They
        // come after every place's own name: one or two letters fill the
        // list with those alone.
        if (CodePoints(prefix) <= 2) return out;
        // folded > ?1 skips the exact names already read. The inner LIMIT is four times limit but
        // at most 200: limit 10 reads up to 40 places, which are then sorted by population.
        auto starting = Query((std::string("SELECT ") + kColumns +
                               " FROM places WHERE id IN (SELECT id FROM alt_names WHERE folded > ?1 AND folded < ?2"
                               " LIMIT ?3)").c_str(),
                              key, key + "\xff", static_cast<long long>(std::min<size_t>(limit * 4, 200)));
        std::stable_sort(starting.begin(), starting.end(),
                         [](const AtlasPlace& a, const AtlasPlace& b) { return a.Population > b.Population; });
        add(std::move(starting), false);
        // Exact matches were added first, so truncation drops the prefix-only matches first.
        if (out.size() > limit) out.resize(limit);
        return out;
    }

    // Uses the same range bounds as ByPrefix plus a length window, and SQLite's length() counts
    // characters. length > spread guards the unsigned subtraction: length 6 and spread 2 give 4 to
    // 8, while length 1 and spread 2 give 0 to 3. At most 20000 rows come back, most populous
    // first.
    std::vector<AtlasPlace> Spellings(std::string_view first, size_t length, size_t spread) const override {
        const std::string sql = std::string("SELECT ") + kColumns +
                                " FROM places WHERE folded >= ?1 AND folded < ?2 AND length(folded) BETWEEN ?4 AND ?5 "
                                "ORDER BY population DESC LIMIT ?3";
        return Query(sql.c_str(), std::string(first), std::string(first) + "\xff", 20000,
                     static_cast<long long>(length > spread ? length - spread : 0),
                     static_cast<long long>(length + spread));
    }

    std::optional<AtlasPlace> Nearest(double latitude, double longitude) const override {
        // Widen a latitude band until it holds places, then take the closest.
        for (double band : {0.5, 2.0, 8.0, 180.0}) {
            // Distances are in degrees, with longitude scaled by the cosine of the query latitude.
            // A place outside the band is more than band degrees away in latitude, so a best at
            // sqrt(d) <= band cannot be beaten outside it. With band 0.5 and a best at 0.7, the
            // search widens to 2.0.
            Statement st(fDb, (std::string("SELECT ") + kColumns +
                               " FROM places WHERE lat BETWEEN ?1 AND ?2").c_str());
            CheckPrepared(st);
            if (!st.S) return std::nullopt;
            sqlite3_bind_double(st.S, 1, latitude - band);
            sqlite3_bind_double(st.S, 2, latitude + band);
            std::optional<AtlasPlace> best;
            double bestD = 1e18;
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(st.S)) == SQLITE_ROW) {
                AtlasPlace p = RowPlace(st.S);
                double dl = std::fabs(p.Longitude - longitude);
                // Takes the shorter way round: longitudes 179 and -179 differ by 358, counted as
                // 2.
                if (dl > 180) dl = 360 - dl;
                const double dx = dl * std::cos(latitude * 3.14159265358979323846 / 180.0), dy = p.Latitude - latitude;
                const double d = dx * dx + dy * dy;
                if (d < bestD) {
                    bestD = d;
                    best = std::move(p);
                }
            }
            Check(rc);
            // Any step error, now or from an earlier query, makes the answer nullopt.
            if (!fFault.empty()) return std::nullopt;
            if (best && std::sqrt(bestD) <= band) return best;
            // The last band covers every latitude, so its best is returned whatever its distance.
            if (best && band >= 180.0) return best;
        }
        // Reached only when no band yields a place.
        return std::nullopt;
    }

    size_t Count() const override { return fCount; }
    std::string Description() const override { return "imported atlas " + fPath; }
    std::string Fault() const override { return fFault; }

private:
    // Every statement takes ?1, ?2 and ?3; ?4 and ?5 are bound only when minLength is given.
    // SQLITE_TRANSIENT makes SQLite copy the strings.
    std::vector<AtlasPlace> Query(const char* sql, const std::string& a, const std::string& b, long long limit,
                                  long long minLength = -1, long long maxLength = -1) const {
        std::vector<AtlasPlace> out;
        Statement st(fDb, sql);
        CheckPrepared(st);
        if (!st.S) return out;
        sqlite3_bind_text(st.S, 1, a.c_str(), static_cast<int>(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st.S, 2, b.c_str(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st.S, 3, limit);
        if (minLength >= 0) {
            sqlite3_bind_int64(st.S, 4, minLength);
            sqlite3_bind_int64(st.S, 5, maxLength);
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st.S)) == SQLITE_ROW) out.push_back(RowPlace(st.S));
        // Rows read before an error are still returned, and the error is kept in fFault.
        Check(rc);
        return out;
    }

    // A damaged page shows only when a query reaches it: the first such
    // answer marks the whole atlas as not to be trusted.
    void Check(int rc) const {
        // Only the first message is kept.
        if (rc != SQLITE_DONE && fFault.empty()) fFault = sqlite3_errmsg(fDb);
    }
    void CheckPrepared(const Statement& st) const {
        if (!st.S && fFault.empty()) fFault = sqlite3_errmsg(fDb);
    }

    sqlite3* fDb;
    std::string fPath;
    size_t fCount;
    bool fHasAlternates;
    mutable std::string fFault;
};

// The region names of admin1 codes. A file that is named but missing, not a
// regular file (a pipe would hang the import, a device never ends) or larger
// than any such file is an error, not an atlas without regions.
std::optional<std::string> ReadAdmin1(const std::string& path, std::map<std::string, std::string>& names) {
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer; fstat then rejects it as
    // not regular.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return "cannot read the region names " + path + ": " + std::strerror(errno);
    struct stat st {};
    std::optional<std::string> problem;
    if (::fstat(fd, &st) != 0) problem = "cannot read the region names " + path + ": " + std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) problem = "the region names " + path + " are not in a regular file (a device or a pipe)";
    else if (st.st_size > kMaxAdmin1Bytes) problem = "the region names " + path + " are larger than any admin1 code file (at most 64 MiB)";
    std::string text;
    if (!problem) {
        // The size check inside the loop also stops a file that grows past the limit after fstat.
        text.reserve(static_cast<size_t>(st.st_size));
        char buf[1 << 16];
        for (;;) {
            const ssize_t got = ::read(fd, buf, sizeof buf);
            // A read interrupted by a signal is retried.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                problem = "cannot read the region names " + path + ": " + std::strerror(errno);
                break;
            }
            if (got == 0) break;
            if (static_cast<long long>(text.size()) + got > kMaxAdmin1Bytes) {
                problem = "the region names " + path + " are larger than any admin1 code file (at most 64 MiB)";
                break;
            }
            text.append(buf, static_cast<size_t>(got));
        }
    }
    ::close(fd);
    if (problem) return problem;
    names = ReadAdmin1Text(text);
    return std::nullopt;
}

// A lock file beside the atlas: two imports never interleave.
class LockFile {
public:
    // flock blocks until any other holder releases the lock, and closing the descriptor in the
    // destructor releases it. The lock file itself stays in place.
    explicit LockFile(const std::string& path) {
        fFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fFd >= 0 && ::flock(fFd, LOCK_EX) != 0) {
            ::close(fFd);
            fFd = -1;
        }
    }
    ~LockFile() {
        if (fFd >= 0) ::close(fFd);
    }
    bool Held() const { return fFd >= 0; }

private:
    int fFd = -1;
};

// Runs each statement of sql in turn, stopping at the first failure. That failure's message is
// copied into error before SQLite's copy is freed.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : "unknown database error";
    sqlite3_free(message);
    return false;
}

// The import's temporary database is "<atlas>.tmp-<pid>". One that a killed
// import left (its process gone, its owner this user) is removed by the next
// import, which holds the atlas's lock; nobody else's file is touched.
void RemoveStaleImports(const std::string& databasePath) {
    const std::filesystem::path db(databasePath);
    const std::string head = db.filename().string() + ".tmp-";
    const std::string folder = db.parent_path().empty() ? std::string(".") : db.parent_path().string();
    std::error_code ec;
    // With ec, an unreadable folder gives an empty iteration instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // A name must be head followed by digits only: "atlas.db.tmp-4242" gives pid 4242, and
        // this process's own pid is skipped.
        if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) continue;
        long pid = 0;
        const char* first = name.data() + head.size();
        const char* last = name.data() + name.size();
        auto [ptr, err] = std::from_chars(first, last, pid);
        if (err != std::errc() || ptr != last || pid <= 0 || pid == static_cast<long>(::getpid())) continue;
        // kill with signal 0 only probes. Success, or any error other than ESRCH (such as EPERM),
        // means the process exists, so its file is kept. Pids above INT32_MAX are not probed and
        // count as gone.
        if (pid <= INT32_MAX && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
        struct stat st {};
        // lstat does not follow links, so a link named like a temporary file is left alone; the
        // file must also belong to the effective user.
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        ::unlink(entry.path().c_str());
    }
}

// Syncs the folder so the rename persists; failures here are ignored.
void SyncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

ImportedAtlasOpening OpenImportedAtlas(const std::string& path) {
    ImportedAtlasOpening result;
    // A pipe or a device in its place would hang or never end the first read.
    struct stat info {};
    // stat follows links, so a link to a regular file is accepted.
    if (::stat(path.c_str(), &info) != 0) {
        result.Error = std::strerror(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.Error = S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a regular file (a device or a pipe)";
        return result;
    }
    sqlite3* db = nullptr;
    // SQLITE_OPEN_NOMUTEX drops SQLite's per-connection locking, so the connection must not be
    // used from two threads at once.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        result.Error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return result;
    }
    std::string format;
    long long count = -1;
    {
        // Both statements are finalised at the end of this block, before any sqlite3_close below.
        Statement st(db, "SELECT value FROM meta WHERE key = 'format'");
        if (st.S && sqlite3_step(st.S) == SQLITE_ROW) format = ColumnText(st.S, 0);
        Statement c(db, "SELECT count(*) FROM places");
        if (c.S && sqlite3_step(c.S) == SQLITE_ROW) count = sqlite3_column_int64(c.S, 0);
    }
    // A missing meta or places table leaves format empty or count at -1, and the error then quotes
    // SQLite's last message.
    if (format != kFormat || count < 0) {
        result.Error = format.empty() ? std::string("not an atlas database: ") + sqlite3_errmsg(db)
                                      : "unknown atlas format " + format;
        sqlite3_close(db);
        return result;
    }
    bool alternates = false;
    {
        // An atlas imported before other names were kept has no such table.
        Statement st(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'alt_names'");
        // alternates ends up true only when the table exists and holds at least one row.
        alternates = st.S && sqlite3_step(st.S) == SQLITE_ROW;
        Statement any(db, alternates ? "SELECT 1 FROM alt_names LIMIT 1" : "SELECT 1 WHERE 0");
        alternates = alternates && any.S && sqlite3_step(any.S) == SQLITE_ROW;
    }
    // Searches read pages all over the file: a page cache of up to 32 MiB
    // (filled only as pages are read) spares most of the reads after the first.
    sqlite3_exec(db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    // The connection now belongs to the atlas, which closes it.
    result.Atlas = std::make_unique<TImportedAtlas>(db, path, static_cast<size_t>(count), alternates);
    return result;
}

// Imported counts rows written, Skipped counts lines that are not populated places, and Refused
// counts bad lines and repeated ids; at most 20 Problems are kept.
GeoNamesImportResult ImportGeoNamesDump(const std::string& dumpPath, const std::string& databasePath,
                                        const GeoNamesImportOptions& options) {
    GeoNamesImportResult result;
    struct stat st {};
    if (::stat(dumpPath.c_str(), &st) != 0) {
        result.Error = "cannot read " + dumpPath + ": " + std::strerror(errno);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.Error = dumpPath + " is not a regular file";
        return result;
    }
    if (st.st_size > kMaxDumpBytes) {
        result.Error = dumpPath + " is larger than any GeoNames dump";
        return result;
    }
    std::ifstream in(dumpPath, std::ios::binary);
    if (!in) {
        result.Error = "cannot read " + dumpPath + ": " + std::strerror(errno);
        return result;
    }
    std::string admin1Path = options.Admin1File;
    if (admin1Path.empty()) {
        // With no explicit file, admin1CodesASCII.txt beside the dump is used when present; a
        // named file that cannot be read fails the import.
        const auto beside = std::filesystem::path(dumpPath).parent_path() / "admin1CodesASCII.txt";
        std::error_code ec;
        if (std::filesystem::exists(beside, ec)) admin1Path = beside.string();
    }
    std::map<std::string, std::string> admin1;
    if (!admin1Path.empty()) {
        if (auto problem = ReadAdmin1(admin1Path, admin1)) {
            result.Error = *problem;
            return result;
        }
    }

    // The writer rule of every file: only a missing or regular file is
    // replaced (a link is followed), never a device, a pipe or a folder.
    struct stat old {};
    // A missing target is fine; only an existing target that is not a regular file stops the
    // import.
    if (::stat(databasePath.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) {
        result.Error = "cannot replace " + databasePath + ": not a regular file";
        return result;
    }
    std::error_code ec;
    const auto folder = std::filesystem::path(databasePath).parent_path();
    // Errors are ignored here; a folder that cannot be made surfaces when the lock file cannot be
    // created.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    // The lock is held until this function returns, through the rename, so two imports never
    // remove, write or replace files at the same time.
    LockFile lock(databasePath + ".lock");
    if (!lock.Held()) {
        result.Error = "cannot lock " + databasePath + ".lock: " + std::strerror(errno);
        return result;
    }
    RemoveStaleImports(databasePath);
    // Named by pid so that RemoveStaleImports can tell whether its writer is alive; a leftover
    // from an earlier process with the same pid is removed.
    const std::string temp = databasePath + ".tmp-" + std::to_string(::getpid());
    std::filesystem::remove(temp, ec);
    sqlite3* db = nullptr;
    // Every error path after this closes the connection and deletes the temporary file, so a
    // failed import leaves the target as it was.
    auto fail = [&](std::string why) {
        result.Error = std::move(why);
        sqlite3_close(db);
        std::filesystem::remove(temp, ec);
        return result;
    };
    if (sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return fail("cannot create " + temp + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
    std::string error;
    // The journal and syncing are off because the file is discarded on any failure and synced once
    // at the end. BEGIN opens the single transaction that the final COMMIT ends.
    if (!Exec(db,
              "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA page_size=4096;"
              "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
              "CREATE TABLE places(id INTEGER PRIMARY KEY, name TEXT NOT NULL, folded TEXT NOT NULL, region TEXT,"
              " country TEXT, cc TEXT, lat REAL NOT NULL, lon REAL NOT NULL, zone TEXT NOT NULL, population INTEGER);"
              "CREATE TABLE alt_names(folded TEXT NOT NULL, id INTEGER NOT NULL);"
              "BEGIN;",
              error))
        return fail("cannot build the atlas: " + error);
    {
        Statement insert(db,
                         "INSERT INTO places(id, name, folded, region, country, cc, lat, lon, zone, population) "
                         "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        Statement insertOther(db, "INSERT INTO alt_names(folded, id) VALUES(?1, ?2)");
        if (!insert.S || !insertOther.S) return fail(std::string("cannot build the atlas: ") + sqlite3_errmsg(db));
        std::vector<std::string> others;
        std::string line;
        long long lineNo = 0, bytes = 0;
        ZoneNameCheck zones;
        while (std::getline(in, line)) {
            ++lineNo;
            // Counts the newline that getline consumed, so bytes tracks the position reported to
            // Progress.
            bytes += static_cast<long long>(line.size()) + 1;
            // Progress is called every 4096 lines with the bytes read and the file size; returning
            // false cancels the import.
            if (options.Progress && lineNo % 4096 == 0 && !options.Progress(bytes, st.st_size))
                return fail("the import was cancelled");
            const GeoNamesLine row = ReadGeoNamesLine(line, zones);
            if (row.What == GeoNamesLine::Kind::Blank) continue;
            if (row.What == GeoNamesLine::Kind::NotPopulated) {
                ++result.Skipped;
                continue;
            }
            if (row.What == GeoNamesLine::Kind::Refused) {
                ++result.Refused;
                if (result.Problems.size() < 20)
                    result.Problems.push_back(dumpPath + ", line " + std::to_string(lineNo) + ": " + row.Problem);
                continue;
            }
            const long long id = row.Id, population = row.Population;
            const double lat = row.Latitude, lon = row.Longitude;
            const std::string& cc = row.CountryCode;
            std::string region = row.Admin1Code;
            // The region is looked up as "<cc>.<admin1>", for example "FR.11"; without a match the
            // raw code is stored.
            if (auto it = admin1.find(cc + "." + region); it != admin1.end()) region = it->second;
            std::string country;
            // The country name comes only from options.CountryNames; without an entry the column
            // stays empty.
            if (auto it = options.CountryNames.find(cc); it != options.CountryNames.end()) country = it->second;
            const std::string &name = row.Name, folded = FoldPlaceName(name), &zone = row.Zone;
            sqlite3_reset(insert.S);
            sqlite3_bind_int64(insert.S, 1, id);
            sqlite3_bind_text(insert.S, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.S, 3, folded.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.S, 4, region.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.S, 5, country.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.S, 6, cc.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert.S, 7, lat);
            sqlite3_bind_double(insert.S, 8, lon);
            sqlite3_bind_text(insert.S, 9, zone.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert.S, 10, population);
            const int rc = sqlite3_step(insert.S);
            // id is the primary key, so a repeated geonameid fails with a constraint error. The
            // line is counted as refused, and the import goes on.
            if (rc == SQLITE_CONSTRAINT) {
                ++result.Refused;
                if (result.Problems.size() < 20)
                    result.Problems.push_back(dumpPath + ", line " + std::to_string(lineNo) + ": the id " +
                                              std::to_string(id) + " appears twice");
                continue;
            }
            if (rc != SQLITE_DONE) return fail(std::string("cannot write the atlas: ") + sqlite3_errmsg(db));
            ++result.Imported;
            // Other names, each folded form once per place.
            others.clear();
            // Folded other names are deduplicated per place, and one equal to the place's own
            // folded name is left out, so alt_names never repeats the form stored in
            // places.folded.
            for (const auto& a : row.AlternateNames) {
                std::string f = FoldPlaceName(a);
                if (f.empty() || f == folded || std::find(others.begin(), others.end(), f) != others.end()) continue;
                others.push_back(std::move(f));
            }
            for (const auto& f : others) {
                sqlite3_reset(insertOther.S);
                sqlite3_bind_text(insertOther.S, 1, f.c_str(), static_cast<int>(f.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int64(insertOther.S, 2, id);
                if (sqlite3_step(insertOther.S) != SQLITE_DONE)
                    return fail(std::string("cannot write the atlas: ") + sqlite3_errmsg(db));
            }
        }
        // bad() signals a read error, as opposed to the end of the file.
        if (in.bad()) return fail("cannot read " + dumpPath + ": " + std::strerror(errno));
    }
    // A file with no accepted populated line is refused, so an unrelated text file never replaces
    // the atlas.
    if (result.Imported == 0) return fail(dumpPath + " holds no populated place in GeoNames' format");
    const std::string meta = std::string("INSERT INTO meta VALUES('format', '") + kFormat + "');";
    // The indexes are built after all rows are in. prefix_top keeps the 50 most populous places
    // for each first character and for each first two characters. The length(p) = 2 test leaves
    // out one-character names, whose two-character prefix would repeat their one-character row.
    // ANALYZE after COMMIT gives the planner statistics for these indexes.
    if (!Exec(db,
              (meta +
               "CREATE INDEX places_folded ON places(folded, population);"
               "CREATE INDEX places_lat ON places(lat);"
               "CREATE INDEX alt_names_folded ON alt_names(folded);"
               "CREATE TABLE prefix_top(prefix TEXT NOT NULL, id INTEGER NOT NULL);"
               "INSERT INTO prefix_top SELECT p, id FROM (SELECT substr(folded, 1, 1) AS p, id, row_number() OVER"
               " (PARTITION BY substr(folded, 1, 1) ORDER BY population DESC) AS r FROM places) WHERE r <= 50;"
               "INSERT INTO prefix_top SELECT p, id FROM (SELECT substr(folded, 1, 2) AS p, id, row_number() OVER"
               " (PARTITION BY substr(folded, 1, 2) ORDER BY population DESC) AS r FROM places)"
               " WHERE r <= 50 AND length(p) = 2;"
               "CREATE INDEX prefix_top_prefix ON prefix_top(prefix);"
               "COMMIT; ANALYZE;")
                  .c_str(),
              error))
        return fail("cannot write the atlas: " + error);
    // The connection is closed before the file is synced and renamed, and a failed close fails the
    // import.
    if (sqlite3_close(db) != SQLITE_OK) return fail("cannot close the atlas");
    db = nullptr;
    // Flush the new file, then put it in place.
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        if (fd >= 0) ::close(fd);
        return fail("cannot write the atlas: " + std::string(std::strerror(errno)));
    }
    ::close(fd);
    // rename replaces the target in one step, so an opener sees either the old atlas or the
    // complete new one.
    if (std::rename(temp.c_str(), databasePath.c_str()) != 0)
        return fail("cannot replace " + databasePath + ": " + std::strerror(errno));
    SyncFolderOf(databasePath);
    result.Ok = true;
    return result;
}

}  // namespace quorvel
