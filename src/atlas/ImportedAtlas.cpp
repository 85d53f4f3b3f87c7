#include "atlas/ImportedAtlas.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace quorvel {

namespace {

constexpr const char* kFormat = "quorvel-atlas-1";
constexpr long long kMaxDumpBytes = 8LL << 30;  // allCountries.txt is about 1.6 GB

// One prepared statement, finalised with its owner.
struct Statement {
    sqlite3_stmt* S = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &S, nullptr) != SQLITE_OK) S = nullptr;
    }
    ~Statement() { sqlite3_finalize(S); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

std::string ColumnText(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? reinterpret_cast<const char*>(t) : "";
}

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
constexpr size_t kTopPerPrefix = 50;

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

class TImportedAtlas : public AtlasSource {
public:
    TImportedAtlas(sqlite3* db, std::string path, size_t count) : fDb(db), fPath(std::move(path)), fCount(count) {}
    ~TImportedAtlas() override { sqlite3_close(fDb); }

    std::vector<AtlasPlace> ByPrefix(std::string_view prefix, size_t limit) const override {
        if (prefix.empty() || limit == 0) return {};
        // One or two letters match a large share of the places: their most
        // populous few are kept in a table of their own at import.
        if (CodePoints(prefix) <= 2 && limit <= kTopPerPrefix) {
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
        return Query(sql.c_str(), std::string(prefix), std::string(prefix) + "\xff", static_cast<long long>(limit));
    }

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
            Statement st(fDb, (std::string("SELECT ") + kColumns +
                               " FROM places WHERE lat BETWEEN ?1 AND ?2").c_str());
            if (!st.S) return std::nullopt;
            sqlite3_bind_double(st.S, 1, latitude - band);
            sqlite3_bind_double(st.S, 2, latitude + band);
            std::optional<AtlasPlace> best;
            double bestD = 1e18;
            while (sqlite3_step(st.S) == SQLITE_ROW) {
                AtlasPlace p = RowPlace(st.S);
                double dl = std::fabs(p.Longitude - longitude);
                if (dl > 180) dl = 360 - dl;
                const double dx = dl * std::cos(latitude * 3.14159265358979323846 / 180.0), dy = p.Latitude - latitude;
                const double d = dx * dx + dy * dy;
                if (d < bestD) {
                    bestD = d;
                    best = std::move(p);
                }
            }
            if (best && std::sqrt(bestD) <= band) return best;
            if (best && band >= 180.0) return best;
        }
        return std::nullopt;
    }

    size_t Count() const override { return fCount; }
    std::string Description() const override { return "imported atlas " + fPath; }

private:
    std::vector<AtlasPlace> Query(const char* sql, const std::string& a, const std::string& b, long long limit,
                                  long long minLength = -1, long long maxLength = -1) const {
        std::vector<AtlasPlace> out;
        Statement st(fDb, sql);
        if (!st.S) return out;
        sqlite3_bind_text(st.S, 1, a.c_str(), static_cast<int>(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st.S, 2, b.c_str(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st.S, 3, limit);
        if (minLength >= 0) {
            sqlite3_bind_int64(st.S, 4, minLength);
            sqlite3_bind_int64(st.S, 5, maxLength);
        }
        while (sqlite3_step(st.S) == SQLITE_ROW) out.push_back(RowPlace(st.S));
        return out;
    }

    sqlite3* fDb;
    std::string fPath;
    size_t fCount;
};

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> f;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        f.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return f;
}

bool ReadDouble(std::string_view s, double& v) {
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

bool ReadCount(std::string_view s, long long& v) {
    if (s.empty()) {
        v = 0;
        return true;
    }
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= 0;
}

std::map<std::string, std::string> ReadAdmin1(const std::string& path) {
    std::map<std::string, std::string> names;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto f = SplitTabs(line);
        if (f.size() >= 2 && !f[0].empty() && !f[1].empty()) names[std::string(f[0])] = std::string(f[1]);
    }
    return names;
}

// A lock file beside the atlas: two imports never interleave.
class LockFile {
public:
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
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) continue;
        long pid = 0;
        const char* first = name.data() + head.size();
        const char* last = name.data() + name.size();
        auto [ptr, err] = std::from_chars(first, last, pid);
        if (err != std::errc() || ptr != last || pid <= 0 || pid == static_cast<long>(::getpid())) continue;
        if (pid <= INT32_MAX && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        ::unlink(entry.path().c_str());
    }
}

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
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        result.Error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return result;
    }
    std::string format;
    long long count = -1;
    {
        Statement st(db, "SELECT value FROM meta WHERE key = 'format'");
        if (st.S && sqlite3_step(st.S) == SQLITE_ROW) format = ColumnText(st.S, 0);
        Statement c(db, "SELECT count(*) FROM places");
        if (c.S && sqlite3_step(c.S) == SQLITE_ROW) count = sqlite3_column_int64(c.S, 0);
    }
    if (format != kFormat || count < 0) {
        result.Error = format.empty() ? std::string("not an atlas database: ") + sqlite3_errmsg(db)
                                      : "unknown atlas format " + format;
        sqlite3_close(db);
        return result;
    }
    result.Atlas = std::make_unique<TImportedAtlas>(db, path, static_cast<size_t>(count));
    return result;
}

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
        const auto beside = std::filesystem::path(dumpPath).parent_path() / "admin1CodesASCII.txt";
        std::error_code ec;
        if (std::filesystem::exists(beside, ec)) admin1Path = beside.string();
    }
    const auto admin1 = admin1Path.empty() ? std::map<std::string, std::string>() : ReadAdmin1(admin1Path);

    // The writer rule of every file: only a missing or regular file is
    // replaced (a link is followed), never a device, a pipe or a folder.
    struct stat old {};
    if (::stat(databasePath.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) {
        result.Error = "cannot replace " + databasePath + ": not a regular file";
        return result;
    }
    std::error_code ec;
    const auto folder = std::filesystem::path(databasePath).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    LockFile lock(databasePath + ".lock");
    if (!lock.Held()) {
        result.Error = "cannot lock " + databasePath + ".lock: " + std::strerror(errno);
        return result;
    }
    RemoveStaleImports(databasePath);
    const std::string temp = databasePath + ".tmp-" + std::to_string(::getpid());
    std::filesystem::remove(temp, ec);
    sqlite3* db = nullptr;
    auto fail = [&](std::string why) {
        result.Error = std::move(why);
        sqlite3_close(db);
        std::filesystem::remove(temp, ec);
        return result;
    };
    if (sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return fail("cannot create " + temp + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
    std::string error;
    if (!Exec(db,
              "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA page_size=4096;"
              "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
              "CREATE TABLE places(id INTEGER PRIMARY KEY, name TEXT NOT NULL, folded TEXT NOT NULL, region TEXT,"
              " country TEXT, cc TEXT, lat REAL NOT NULL, lon REAL NOT NULL, zone TEXT NOT NULL, population INTEGER);"
              "BEGIN;",
              error))
        return fail("cannot build the atlas: " + error);
    {
        Statement insert(db,
                         "INSERT INTO places(id, name, folded, region, country, cc, lat, lon, zone, population) "
                         "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        if (!insert.S) return fail(std::string("cannot build the atlas: ") + sqlite3_errmsg(db));
        std::string line;
        long long lineNo = 0, bytes = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            bytes += static_cast<long long>(line.size()) + 1;
            if (options.Progress && lineNo % 4096 == 0 && !options.Progress(bytes, st.st_size))
                return fail("the import was cancelled");
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            const auto f = SplitTabs(line);
            auto refuse = [&](const std::string& why) {
                ++result.Refused;
                if (result.Problems.size() < 20)
                    result.Problems.push_back(dumpPath + ", line " + std::to_string(lineNo) + ": " + why);
            };
            if (f.size() < 18) {
                refuse("expected 19 tab-separated fields, found " + std::to_string(f.size()));
                continue;
            }
            if (f[6] != "P") {  // feature class: populated places only
                ++result.Skipped;
                continue;
            }
            long long id = 0, population = 0;
            double lat = 0, lon = 0;
            if (!ReadCount(f[0], id) || id <= 0) { refuse("the id is not a number"); continue; }
            if (f[1].empty()) { refuse("the name is empty"); continue; }
            if (!ReadDouble(f[4], lat) || lat < -90 || lat > 90) { refuse("latitude out of range"); continue; }
            if (!ReadDouble(f[5], lon) || lon < -180 || lon > 180) { refuse("longitude out of range"); continue; }
            if (!ReadCount(f[14], population)) { refuse("the population is not a number"); continue; }
            if (f[17].empty() || f[17].find("..") != std::string_view::npos) { refuse("no time zone"); continue; }
            const std::string cc(f[8]);
            std::string region(f[10]);
            if (auto it = admin1.find(cc + "." + region); it != admin1.end()) region = it->second;
            std::string country;
            if (auto it = options.CountryNames.find(cc); it != options.CountryNames.end()) country = it->second;
            const std::string name(f[1]), folded = FoldPlaceName(name), zone(f[17]);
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
            if (rc == SQLITE_CONSTRAINT) { refuse("the id " + std::to_string(id) + " appears twice"); continue; }
            if (rc != SQLITE_DONE) return fail(std::string("cannot write the atlas: ") + sqlite3_errmsg(db));
            ++result.Imported;
        }
        if (in.bad()) return fail("cannot read " + dumpPath + ": " + std::strerror(errno));
    }
    if (result.Imported == 0) return fail(dumpPath + " holds no populated place in GeoNames' format");
    const std::string meta = std::string("INSERT INTO meta VALUES('format', '") + kFormat + "');";
    if (!Exec(db,
              (meta +
               "CREATE INDEX places_folded ON places(folded, population);"
               "CREATE INDEX places_lat ON places(lat);"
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
    if (sqlite3_close(db) != SQLITE_OK) return fail("cannot close the atlas");
    db = nullptr;
    // Flush the new file, then put it in place.
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        if (fd >= 0) ::close(fd);
        return fail("cannot write the atlas: " + std::string(std::strerror(errno)));
    }
    ::close(fd);
    if (std::rename(temp.c_str(), databasePath.c_str()) != 0)
        return fail("cannot replace " + databasePath + ": " + std::strerror(errno));
    SyncFolderOf(databasePath);
    result.Ok = true;
    return result;
}

}  // namespace quorvel
