/*
 * Tests the atlas from its text helpers up to whole databases: name folding, query splitting,
 * coordinate text, the built-in atlas's ranking and resolution, a small TPlaceIndex for ambiguity
 * and nearest place, and GeoNames import into a SQLite file. Imported atlases are checked alone by
 * building a TAtlas with a null built-in atlas. Damaged files go through OpenAtlas, which notes
 * the file and keeps the built-in atlas answering. Import tests also check that a failure keeps
 * the old database and that temporary files are cleaned up.
 */
#include <gtest/gtest.h>

#include <QDate>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "atlas/Atlas.h"
#include "atlas/AtlasText.h"
#include "atlas/EmbeddedAtlas.h"
#include "atlas/ImportedAtlas.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The test-data folder comes from the build.
const fs::path kData = QUORVEL_ATLAS_TEST_DATA;

// Each test gets a temporary folder named after the process id and the test, cleared before use
// and removed afterwards.
struct ScratchFolder {
    fs::path Path;
    ScratchFolder() {
        Path = fs::temp_directory_path() / ("quorvel-atlas-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Path);
        fs::create_directories(Path);
    }
    ~ScratchFolder() { fs::remove_all(Path); }
};

// Folding lowercases, strips accents, turns ß into ss, and turns hyphens and apostrophes into
// single spaces. It also drops dots and trims and collapses runs of spaces.
TEST(AtlasText, FoldsCaseAccentsAndSeparators) {
    const std::pair<const char*, const char*> cases[] = {
        {"Zürich", "zurich"},         {"ZURICH", "zurich"},       {"São Paulo", "sao paulo"},
        {"Sao  Paulo", "sao paulo"},  {"Saint-Étienne", "saint etienne"}, {"St. John's", "st john s"},
        {"Kraków", "krakow"},         {"Łódź", "lodz"},           {"Straße", "strasse"},
        {"Ålesund", "alesund"},       {"Øster", "oster"},         {"  Paris ", "paris"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(FoldPlaceName(in), out) << in;
}

TEST(AtlasQueryText, SplitsNameAndQualifier) {
    // The query is split at the comma, and both the name and the qualifier come back folded and
    // trimmed.
    const auto q = ParseAtlasQuery(" Paris ,  Texas ");
    EXPECT_EQ(q.Name, "paris");
    EXPECT_EQ(q.Qualifier, "texas");
    EXPECT_TRUE(ParseAtlasQuery("Paris").Qualifier.empty());
}

TEST(AtlasPlaceText, CoordinatesToTheNearestSecond) {
    // Worked example for 21.64219: the fraction times 60 is 38.5314, giving 38 minutes, and 0.5314
    // times 60 is 31.88, which rounds to 32 seconds. For -46.63611 the seconds are 9.9996, which
    // rounds to 10.
    AtlasPlace p;
    p.Latitude = 21.64219;
    p.Longitude = 69.60929;
    EXPECT_EQ(p.LatitudeText(), "21N38 32");
    EXPECT_EQ(p.LongitudeText(), "69E36 33");
    p.Latitude = -23.5475;
    p.Longitude = -46.63611;
    EXPECT_EQ(p.LatitudeText(), "23S32 51");
    EXPECT_EQ(p.LongitudeText(), "46W38 10");
}

TEST(EmbeddedAtlas, SearchRanksByPopulationAndIgnoresAccents) {
    const TAtlas atlas(nullptr, std::make_unique<TEmbeddedAtlas>());
    // More than 20000 places are expected in the built-in atlas.
    ASSERT_GT(atlas.Embedded()->Count(), 20000u);

    const auto paris = atlas.Search("Paris", 5);
    ASSERT_FALSE(paris.empty());
    EXPECT_EQ(paris[0].CountryCode, "FR");
    EXPECT_EQ(paris[0].Zone, "Europe/Paris");

    // The qualifier "Texas" is matched against the region and selects the American Paris.
    const auto texas = atlas.Search("Paris, Texas", 5);
    ASSERT_FALSE(texas.empty());
    EXPECT_EQ(texas[0].Region, "Texas");
    EXPECT_EQ(texas[0].Zone, "America/Chicago");

    for (const char* spelling : {"São Paulo", "Sao Paulo", "sao paulo", "SAO PAULO"}) {
        const auto found = atlas.Search(spelling, 1);
        ASSERT_EQ(found.size(), 1u) << spelling;
        EXPECT_EQ(found[0].CountryCode, "BR") << spelling;
    }
    // Accented and plain spellings must give the same label.
    const auto z1 = atlas.Search("Zürich", 1), z2 = atlas.Search("zurich", 1);
    ASSERT_EQ(z1.size(), 1u);
    ASSERT_EQ(z2.size(), 1u);
    EXPECT_EQ(z1[0].Label(), z2[0].Label());
    EXPECT_EQ(z1[0].CountryCode, "CH");
}

TEST(EmbeddedAtlas, ResolvesNamesAndSaysWhatIsWrong) {
    const TAtlas atlas(nullptr, std::make_unique<TEmbeddedAtlas>());
    // The country name works as a qualifier.
    const auto porbandar = atlas.Resolve("Porbandar, India");
    ASSERT_EQ(porbandar.Status, AtlasLookupStatus::Found) << porbandar.Message;
    EXPECT_EQ(porbandar.Place.Zone, "Asia/Kolkata");
    EXPECT_EQ(porbandar.Place.LongitudeText(), "69E36 33");

    // A misspelling resolves to Unknown, but it still offers close candidates and a "did you mean"
    // message.
    const auto typo = atlas.Resolve("Porbandr");
    EXPECT_EQ(typo.Status, AtlasLookupStatus::Unknown);
    ASSERT_FALSE(typo.Candidates.empty());
    EXPECT_EQ(typo.Candidates[0].Name, "Porbandar");
    EXPECT_NE(typo.Message.find("did you mean"), std::string::npos);

    EXPECT_EQ(atlas.Resolve("Paris").Place.CountryCode, "FR");  // outweighs every other Paris
}

TEST(PlaceIndex, AmbiguousNamesListTheCandidates) {
    AtlasPlace a{"Springfield", "Illinois", "United States", "US", 39.8, -89.6, "America/Chicago", 116250};
    AtlasPlace b{"Springfield", "Missouri", "United States", "US", 37.2, -93.3, "America/Chicago", 166810};
    AtlasPlace c{"Springdale", "Arkansas", "United States", "US", 36.2, -94.1, "America/Chicago", 84000};
    // The index is built from three hand-made places.
    const TAtlas atlas(nullptr, std::make_unique<TPlaceIndex>(std::vector<AtlasPlace>{a, b, c}));
    const auto r = atlas.Resolve("springfield");
    // Two exact matches make the name Ambiguous. Missouri (166810) ranks before Illinois (116250),
    // and the message names the other candidate.
    ASSERT_EQ(r.Status, AtlasLookupStatus::Ambiguous);
    ASSERT_EQ(r.Candidates.size(), 2u);
    EXPECT_EQ(r.Candidates[0].Region, "Missouri");
    EXPECT_NE(r.Message.find("Illinois"), std::string::npos);
    const auto il = atlas.Resolve("Springfield, Illinois");
    ASSERT_EQ(il.Status, AtlasLookupStatus::Found);
    EXPECT_EQ(il.Place.Region, "Illinois");
    // "spring" is a prefix of all three names.
    EXPECT_EQ(atlas.Search("spring", 10).size(), 3u);
    // (36, -94) is closest to Springdale at (36.2, -94.1).
    EXPECT_EQ(atlas.Nearest(36.0, -94.0)->Name, "Springdale");
}

TEST(ImportedAtlas, ImportsAGeoNamesDumpAndSearchesItFirst) {
    ScratchFolder dir;
    const std::string db = (dir.Path / "atlas.sqlite").string();
    GeoNamesImportOptions options;
    // Country names passed in the options become the places' Country field.
    options.CountryNames = {{"FR", "France"}, {"US", "United States of America"}};
    const auto r = ImportGeoNamesDump((kData / "cities-fixture.txt").string(), db, options);
    ASSERT_TRUE(r.Ok) << r.Error;
    // The counts split three ways: imported rows, skipped rows that are not populated places, and
    // refused rows, each of which adds one problem message.
    EXPECT_EQ(r.Imported, 7);   // the mountain is not a populated place; latitude 95 and a short line are refused
    EXPECT_EQ(r.Skipped, 1);
    EXPECT_EQ(r.Refused, 2);
    ASSERT_EQ(r.Problems.size(), 2u);
    EXPECT_NE(r.Problems[0].find("line 7: latitude out of range"), std::string::npos) << r.Problems[0];

    auto opened = OpenImportedAtlas(db);
    ASSERT_TRUE(opened.Atlas) << opened.Error;
    const TAtlas atlas(std::move(opened.Atlas), nullptr);
    const auto paris = atlas.Search("paris", 5);
    ASSERT_EQ(paris.size(), 2u);
    EXPECT_EQ(paris[0].Region, "Île-de-France");  // region names from admin1CodesASCII.txt beside the dump
    EXPECT_EQ(paris[0].Country, "France");
    EXPECT_EQ(paris[1].Region, "Texas");
    EXPECT_EQ(atlas.Search("Paris, Texas", 5).size(), 1u);
    EXPECT_EQ(atlas.Search("zurich", 5).at(0).Name, "Zürich");
    EXPECT_EQ(atlas.Search("Sao Paulo", 5).at(0).Zone, "America/Sao_Paulo");
    EXPECT_EQ(atlas.Resolve("Springfield").Status, AtlasLookupStatus::Ambiguous);
    EXPECT_EQ(atlas.Nearest(21.0, 70.0)->Name, "Porbandar");
    // The import must leave no ".tmp" file beside the database.
    EXPECT_FALSE(fs::exists(db + ".tmp"));
}

TEST(ImportedAtlas, AFailedImportKeepsTheOldAtlas) {
    ScratchFolder dir;
    const std::string db = (dir.Path / "atlas.sqlite").string();
    ASSERT_TRUE(ImportGeoNamesDump((kData / "cities-fixture.txt").string(), db).Ok);
    const auto before = fs::file_size(db);
    const fs::path junk = dir.Path / "junk.txt";
    std::ofstream(junk) << "not\ta\tdump\n";
    // A file with no populated place fails without touching the existing database. Its size stays
    // the same and it still opens.
    const auto r = ImportGeoNamesDump(junk.string(), db);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("no populated place"), std::string::npos) << r.Error;
    EXPECT_EQ(fs::file_size(db), before);
    EXPECT_TRUE(OpenImportedAtlas(db).Atlas);
    // A device given as the dump is refused.
    EXPECT_FALSE(ImportGeoNamesDump("/dev/zero", db).Ok);
    GeoNamesImportOptions cancel;
    cancel.Progress = [](long long, long long) { return false; };
    // The fixture is shorter than one progress step, so it completes; a
    // cancelled import is tested by its message on a long dump in the bench.
    EXPECT_TRUE(ImportGeoNamesDump((kData / "cities-fixture.txt").string(), db, cancel).Ok);
    // No ".tmp-" file may remain in the folder afterwards.
    for (const auto& e : fs::directory_iterator(dir.Path))
        EXPECT_EQ(e.path().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST(ImportedAtlas, AKilledImportsTemporaryIsRemovedByTheNext) {
    ScratchFolder dir;
    const std::string db = (dir.Path / "atlas.sqlite").string();
    // The child exits at once and waitpid reaps it, so its process id names no running process.
    const pid_t gone = ::fork();  // a process id that is surely gone: a reaped child
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string stale = db + ".tmp-" + std::to_string(gone);
    // The parent process is running, so a temporary named with its id must survive the cleanup.
    const std::string alive = db + ".tmp-" + std::to_string(::getppid());  // a running import's
    const std::string other = db + ".tmp-x1";                                // not of our naming
    for (const auto& f : {stale, alive, other}) std::ofstream(f) << "partial";
    ASSERT_TRUE(ImportGeoNamesDump((kData / "cities-fixture.txt").string(), db).Ok);
    // Only a ".tmp-<pid>" file whose process is gone is removed; a name that is not a pid is left
    // alone.
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(alive));
    EXPECT_TRUE(fs::exists(other));
}

TEST(ImportedAtlas, OnlyAMissingOrRegularFileIsReplaced) {
    ScratchFolder dir;
    const std::string fifo = (dir.Path / "pipe.sqlite").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = (dir.Path / "to-pipe.sqlite").string();
    fs::create_symlink(fifo, link);
    // Both the pipe and a symlink pointing to it are refused as targets. Neither is replaced, as
    // the checks after the loop confirm.
    for (const auto& target : {fifo, link}) {
        const auto r = ImportGeoNamesDump((kData / "cities-fixture.txt").string(), target);
        EXPECT_FALSE(r.Ok) << target;
        EXPECT_NE(r.Error.find("not a regular file"), std::string::npos) << r.Error;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST(ImportedAtlas, ACorruptFileIsNotedAndTheBuiltInAtlasStillAnswers) {
    ScratchFolder dir;
    const std::string db = (dir.Path / "atlas.sqlite").string();
    // A text file is written where the database should be, so opening it as SQLite fails.
    std::ofstream(db) << "SQLite format 3 but not really, just text that went wrong";
    // OpenAtlas notes the file by its path and leaves only the built-in atlas attached.
    const TAtlas atlas = OpenAtlas(db);
    EXPECT_EQ(atlas.Imported(), nullptr);
    ASSERT_EQ(atlas.Notes().size(), 1u);
    EXPECT_NE(atlas.Notes()[0].find(db), std::string::npos);
    EXPECT_EQ(atlas.Search("Porbandar", 1).at(0).CountryCode, "IN");
}

}  // namespace
}  // namespace quorvel
