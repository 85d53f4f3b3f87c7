// What the atlas does with hostile input: damaged databases, pipes and devices
// in place of files, dump lines that are not what they claim.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzAtlasEntries.h"
#include "FuzzCorpus.h"
#include "atlas/Atlas.h"
#include "atlas/GeoNamesLine.h"
#include "atlas/ImportedAtlas.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The test-data folder comes from the build through QUORVEL_ATLAS_TEST_DATA, and fixtures such as
// cities-fixture.txt are read from it.
const fs::path kData = QUORVEL_ATLAS_TEST_DATA;

// Scratch gives each test its own temporary folder, named after the process id and the running
// test, so tests and parallel runs do not collide.
struct Scratch {
    fs::path Path;
    Scratch() {
        // current_test_info() is only set while a test runs, so a Scratch must be made inside a
        // test body.
        Path = fs::temp_directory_path() / ("quorvel-atlas-input-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing first clears anything left by an earlier run that had the same process id and
        // test name.
        fs::remove_all(Path);
        fs::create_directories(Path);
    }
    ~Scratch() { fs::remove_all(Path); }
};

// DumpLine builds one newline-terminated row in the 19-column GeoNames layout: id, the name twice
// (name and ASCII name), alternates, latitude, longitude, class P and code PPL, country, an empty
// cc2, admin1 "01", three empty admin columns, population, an empty elevation, dem 0, zone and a
// fixed modification date. std::to_string writes doubles with six decimals, so 48.85 becomes
// "48.850000".
std::string DumpLine(long long id, const std::string& name, const std::string& alternates, double lat, double lon,
                     const std::string& cc, long long population, const std::string& zone) {
    return std::to_string(id) + "\t" + name + "\t" + name + "\t" + alternates + "\t" + std::to_string(lat) + "\t" +
           std::to_string(lon) + "\tP\tPPL\t" + cc + "\t\t01\t\t\t\t" + std::to_string(population) + "\t\t0\t" + zone +
           "\t2024-01-01\n";
}

TEST(AtlasInput, ADamagedImportedAtlasIsNotedAndTheBuiltInAtlasAnswers) {
    Scratch dir;
    const fs::path dump = dir.Path / "cities.txt";
    {
        // The file has 4000 rows with latitude rising by 0.001 from 10.001. Population is 100000 -
        // |i-2000|*10, so row 2000 has 100000 and row 1 has 80010.
        std::ofstream out(dump);
        // The most populous places sit in the middle of the table's pages.
        for (int i = 1; i <= 4000; ++i)
            out << DumpLine(i, "Quarrytown " + std::to_string(i), "", 10 + i / 1000.0, 20, "FR",
                            100000 - std::abs(i - 2000) * 10, "Europe/Paris");
    }
    const std::string db = (dir.Path / "atlas.sqlite").string();
    // The import has to succeed before the file is damaged, so that what OpenAtlas sees is a real
    // database with broken blocks.
    ASSERT_TRUE(ImportGeoNamesDump(dump.string(), db).Ok);
    {
        // Pages in the middle of the file overwritten, as a failing disk or a
        // stray write would leave them.
        const auto size = fs::file_size(db);
        // An fstream opened for in|out keeps the existing bytes, whereas an ofstream would
        // truncate the file.
        std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
        const std::string junk(4096, '\xA5');
        // The write starts at a 4096-aligned offset near one fifth of the size and overwrites
        // whole blocks while the start is below half. For a 1,000,000-byte file it starts at
        // 196608 and writes 75 blocks, the last one at 499712.
        for (auto at = size / 5 / 4096 * 4096; at < size / 2; at += 4096) {
            f.seekp(static_cast<std::streamoff>(at));
            f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
        }
    }
    // Opening the damaged file must not throw. The TAtlas that comes back still has to answer.
    const TAtlas atlas = OpenAtlas(db);
    const auto found = atlas.Search("Quarrytown", 5);
    // Rows from intact blocks may or may not come back. Either way, no damaged row may surface as
    // a place with an empty name.
    for (const auto& p : found) EXPECT_FALSE(p.Name.empty());
    // The damage is noted exactly once. The last check confirms that later lookups add no further
    // notes.
    ASSERT_EQ(atlas.Notes().size(), 1u) << "a damaged atlas answered without a note";
    EXPECT_NE(atlas.Notes()[0].find(db), std::string::npos) << atlas.Notes()[0];
    EXPECT_NE(atlas.Notes()[0].find("is damaged"), std::string::npos) << atlas.Notes()[0];
    // Porbandar is not in the dump, so this answer can only come from the built-in atlas. at(0)
    // throws if nothing was found.
    EXPECT_EQ(atlas.Search("Porbandar", 1).at(0).CountryCode, "IN");
    EXPECT_EQ(atlas.Resolve("Porbandar").Status, AtlasLookupStatus::Found);
    EXPECT_EQ(atlas.Notes().size(), 1u);
}

TEST(AtlasInput, PipesDevicesAndMissingFilesAreRefusedNotWaitedFor) {
    Scratch dir;
    const std::string fifo = (dir.Path / "atlas.sqlite").string();
    // The pipe takes the database's name, so OpenAtlas is handed a path that exists but is not a
    // regular file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Without the check the first read of the pipe waits for a writer forever.
    const TAtlas atlas = OpenAtlas(fifo);
    // The pipe is refused before any imported atlas is opened, so none is attached.
    EXPECT_EQ(atlas.Imported(), nullptr);
    ASSERT_EQ(atlas.Notes().size(), 1u);
    EXPECT_NE(atlas.Notes()[0].find("not a regular file"), std::string::npos) << atlas.Notes()[0];
    // Refusing the imported file still leaves the built-in atlas answering.
    EXPECT_EQ(atlas.Search("Porbandar", 1).at(0).CountryCode, "IN");

    const std::string fixture = (kData / "cities-fixture.txt").string();
    const std::string db = (dir.Path / "imported.sqlite").string();
    const std::string admin1Fifo = (dir.Path / "admin1.txt").string();
    ASSERT_EQ(::mkfifo(admin1Fifo.c_str(), 0600), 0);
    // The admin1 file is tried as a character device, as a pipe and as a missing path. Each error
    // must name both the path and the reason.
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/zero", "not in a regular file"},
        {admin1Fifo, "not in a regular file"},
        {(dir.Path / "missing.txt").string(), "No such file"},
    };
    for (const auto& [admin1, message] : cases) {
        GeoNamesImportOptions options;
        options.Admin1File = admin1;
        const auto r = ImportGeoNamesDump(fixture, db, options);
        EXPECT_FALSE(r.Ok) << admin1;
        EXPECT_NE(r.Error.find(message), std::string::npos) << r.Error;
        EXPECT_NE(r.Error.find(admin1), std::string::npos) << r.Error;
        // A failed import leaves nothing at the target path.
        EXPECT_FALSE(fs::exists(db)) << admin1;
    }
}

TEST(AtlasInput, DumpLinesAreCheckedAsTypedValues) {
    const std::string good = DumpLine(7, "Paris", "Lutetia,Paname", 48.85, 2.35, "FR", 2138551, "Europe/Paris");
    // body drops the trailing newline, because ReadGeoNamesLine is handed one line without its
    // terminator.
    const std::string_view body(good.data(), good.size() - 1);
    ZoneNameCheck zones;
    struct Case {
        std::string line;
        GeoNamesLine::Kind kind;
        std::string problem;
    };
    // with replaces only the first match. "\tParis\tParis" therefore targets the name column while
    // leaving the ASCII name as Paris, and "\tFR\t" hits the country column.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s(body);
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // A byte-order mark and a trailing CR are tolerated. The explicit length 13 keeps the embedded
    // NUL, which a plain char* constructor would cut off. An empty line and a "#" line are both
    // Blank with no problem.
    const Case cases[] = {
        {std::string(body), GeoNamesLine::Kind::Place, ""},
        {"\xEF\xBB\xBF" + std::string(body), GeoNamesLine::Kind::Place, ""},  // a byte-order mark on line 1
        {std::string(body) + "\r", GeoNamesLine::Kind::Place, ""},
        {with("Europe/Paris", "Mars/Olympus"), GeoNamesLine::Kind::Refused, "unknown time zone \"Mars/Olympus\""},
        {with("\tParis\tParis", std::string("\tPar\0is\tParis", 13)), GeoNamesLine::Kind::Refused,
         "the name holds a NUL byte"},
        {with("\tParis\tParis", "\tRen\xE9\tParis"), GeoNamesLine::Kind::Refused, "the name is not UTF-8"},
        {with("\tParis\tParis", "\tPa\x1bris\tParis"), GeoNamesLine::Kind::Refused, "the name holds control characters"},
        {with("\tFR\t", "\tF\xC3\t"), GeoNamesLine::Kind::Refused, "the country code is not two capital letters"},
        {"", GeoNamesLine::Kind::Blank, ""},
        {"# comment", GeoNamesLine::Kind::Blank, ""},
    };
    for (const auto& c : cases) {
        const auto r = ReadGeoNamesLine(c.line, zones);
        EXPECT_EQ(r.What, c.kind) << c.line;
        EXPECT_EQ(r.Problem, c.problem) << c.line;
        // Every accepted variant must yield the same fields, with the alternates split at commas.
        if (r.What == GeoNamesLine::Kind::Place) {
            EXPECT_EQ(r.Name, "Paris");
            EXPECT_EQ(r.Zone, "Europe/Paris");
            EXPECT_EQ(r.AlternateNames, (std::vector<std::string>{"Lutetia", "Paname"}));
        }
    }
    // An alternate name that is not UTF-8 is dropped, not the place.
    const auto r = ReadGeoNamesLine(with("Lutetia,Paname", "Lut\xE9tia,Paname"), zones);
    ASSERT_EQ(r.What, GeoNamesLine::Kind::Place);
    // Only the alternate with the bad byte is dropped; its neighbour survives.
    EXPECT_EQ(r.AlternateNames, (std::vector<std::string>{"Paname"}));
}

TEST(AtlasInput, AnImportSkipsBadRowsByLineAndReadsABom) {
    Scratch dir;
    const fs::path dump = dir.Path / "cities.txt";
    {
        // The file is written in binary mode so the BOM and the bytes under test reach the file
        // unchanged.
        std::ofstream out(dump, std::ios::binary);
        out << "\xEF\xBB\xBF" << DumpLine(1, "Paris", "", 48.85, 2.35, "FR", 2138551, "Europe/Paris");
        out << DumpLine(2, "Olympus Mons", "", 18.65, -133.8, "US", 10, "Mars/Olympus");
        out << DumpLine(3, "Ren\xE9", "", 47.0, 1.0, "FR", 10, "Europe/Paris");
        // The explicit length 7 keeps the NUL inside the name.
        out << DumpLine(4, std::string("Nul\0led", 7), "", 47.0, 1.0, "FR", 10, "Europe/Paris");
        out << DumpLine(5, "Lyon", "", 45.75, 4.85, "FR", 500000, "Europe/Paris");
    }
    const std::string db = (dir.Path / "atlas.sqlite").string();
    const auto r = ImportGeoNamesDump(dump.string(), db);
    ASSERT_TRUE(r.Ok) << r.Error;
    // Rows 1 and 5 import and rows 2 to 4 are refused. Problems come back in row order, each
    // prefixed with its dump line number.
    EXPECT_EQ(r.Imported, 2);
    EXPECT_EQ(r.Refused, 3);
    ASSERT_EQ(r.Problems.size(), 3u);
    EXPECT_NE(r.Problems[0].find("line 2: unknown time zone \"Mars/Olympus\""), std::string::npos) << r.Problems[0];
    EXPECT_NE(r.Problems[1].find("line 3: the name is not UTF-8"), std::string::npos) << r.Problems[1];
    EXPECT_NE(r.Problems[2].find("line 4: the name holds a NUL byte"), std::string::npos) << r.Problems[2];
    auto opened = OpenImportedAtlas(db);
    ASSERT_TRUE(opened.Atlas) << opened.Error;
    // The TAtlas holds only the imported database, with no built-in atlas. A hit for Paris must
    // therefore come from row 1, which proves the byte-order mark was stripped.
    const TAtlas atlas(std::move(opened.Atlas), nullptr);
    EXPECT_EQ(atlas.Resolve("Paris").Status, AtlasLookupStatus::Found);  // line 1, behind its byte-order mark
}

TEST(AtlasInput, AFileOfRegionNamesIsReadAsText) {
    // The BOM and the CRLF are tolerated. The row with a byte that is not UTF-8 and the "short"
    // row are dropped, and each code maps to the first name column, the accented one.
    const auto names = ReadAdmin1Text("\xEF\xBB\xBF" "FR.11\tÎle-de-France\tIle-de-France\t3012874\r\n"
                                      "US.TX\tTexas\tTexas\t4736286\nXX.01\tBad\xFFname\nshort\n");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names.at("FR.11"), "Île-de-France");
    EXPECT_EQ(names.at("US.TX"), "Texas");
}

TEST(FuzzRegression, GeoNamesLineKeptInputsAreHandledSoundly) {
    const auto inputs = fuzz::KeptInputs("geonames_line");
    // An empty corpus would let the loop pass without checking anything.
    ASSERT_FALSE(inputs.empty());
    // Every kept input must give std::nullopt from fuzz::GeoNamesLineText. A failing input is
    // reported by its name.
    for (const auto& input : inputs) EXPECT_EQ(fuzz::GeoNamesLineText(input.bytes), std::nullopt) << input.name;
}

}  // namespace
}  // namespace quorvel
