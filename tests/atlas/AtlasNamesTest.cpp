// The names people type: the cities zones are named after, names in the
// place's own language and older names, whole names in every suggestion.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "atlas/Atlas.h"
#include "atlas/AtlasText.h"
#include "atlas/EmbeddedAtlas.h"
#include "atlas/GeoNamesLine.h"
#include "atlas/ImportedAtlas.h"
#include "atlas/ZoneCities.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The test-data folder comes from the build, as in the other atlas tests.
const fs::path kData = QUORVEL_ATLAS_TEST_DATA;

// A function-local static builds the embedded atlas once and shares it across this file's tests.
// Since C++11 its initialisation is thread-safe.
const TAtlas& BuiltIn() {
    static const TAtlas atlas(nullptr, std::make_unique<TEmbeddedAtlas>());
    return atlas;
}

// Near accepts a place within 1.5 degrees of latitude, and within 1.5 degrees of longitude scaled
// by cos(latitude) so east-west distance is judged fairly. The gap wraps across the 180° meridian:
// 179 and -179 give 358, which becomes 2.
bool Near(const AtlasPlace& p, double latitude, double longitude) {
    double dl = std::fabs(p.Longitude - longitude);
    if (dl > 180) dl = 360 - dl;
    return std::fabs(p.Latitude - latitude) < 1.5 && dl * std::cos(latitude * 3.14159265358979323846 / 180) < 1.5;
}

TEST(ZoneCities, ReadsTheZoneTablesFirstCountryFirst) {
    // The fixture zoneinfo folder gives 4 usable rows. Coordinates come from degrees, minutes and
    // optional seconds, so 1°17' is 1 + 17/60 and southern latitudes are negative.
    const auto cities = ReadZoneCities((kData / "zoneinfo").string());
    ASSERT_EQ(cities.size(), 4u);  // the rows that read, each zone once
    EXPECT_EQ(cities[0].Zone, "Asia/Singapore");
    EXPECT_EQ(cities[0].Name, "Singapore");
    EXPECT_EQ(cities[0].CountryCode, "SG");
    EXPECT_NEAR(cities[0].Latitude, 1 + 17 / 60.0, 1e-9);
    EXPECT_NEAR(cities[0].Longitude, 103 + 51 / 60.0, 1e-9);
    EXPECT_EQ(cities[1].Name, "Buenos Aires");
    EXPECT_NEAR(cities[1].Latitude, -(34 + 36 / 60.0), 1e-9);
    EXPECT_NEAR(cities[2].Latitude, 40 + 42 / 60.0 + 51 / 3600.0, 1e-9);
    EXPECT_EQ(cities[3].Zone, "Asia/Kuala_Lumpur");  // only in zone.tab
}

TEST(ZoneCities, EveryPrincipalCityOfTheSystemsZonesIsInTheBuiltInAtlas) {
    // With no argument the system's own zone tables are read. More than 300 cities are expected.
    const auto cities = ReadZoneCities();
    ASSERT_GT(cities.size(), 300u);
    for (const auto& c : cities) {
        const std::string folded = FoldPlaceName(c.Name);
        bool found = false;
        // rfind(folded, 0) == 0 is a starts-with test on the folded names. Combined with Near, it
        // accepts an atlas entry that begins with the zone's city name and lies close to it, and
        // the limit of 200 lets a common name reach the right entry.
        for (const auto& p : BuiltIn().Search(c.Name, 200))
            found = found || (FoldPlaceName(p.Name).rfind(folded, 0) == 0 && Near(p, c.Latitude, c.Longitude));
        EXPECT_TRUE(found) << c.Zone << ": " << c.Name;
    }
    const auto singapore = BuiltIn().Resolve("Singapore");
    ASSERT_EQ(singapore.Status, AtlasLookupStatus::Found) << singapore.Message;
    EXPECT_EQ(singapore.Place.Zone, "Asia/Singapore");
    EXPECT_EQ(singapore.Place.Label(), "Singapore, Singapore");
    // The latitude reads as degrees, hemisphere letter, minutes, a space, then seconds.
    EXPECT_EQ(singapore.Place.LatitudeText(), "1N17 0");
}

TEST(AlternateNames, TheNamesPeopleTypeFindTheCity) {
    const std::pair<const char*, const char*> cases[] = {
        {"München", "Munich"}, {"Köln", "Cologne"},  {"Wien", "Vienna"},     {"Bombay", "Mumbai"},
        {"Peking", "Beijing"}, {"Kiev", "Kyiv"},     {"Praha", "Prague"},    {"Saigon", "Ho Chi Minh City"},
        {"Den Haag", "The Hague"}, {"Constantinople", "Istanbul"}, {"Madras", "Chennai"}, {"koeln", "Cologne"},
    };
    // For each pair, the typed name must make the city both the top search hit and a Found
    // resolution.
    for (const auto& [typed, city] : cases) {
        const auto found = BuiltIn().Search(typed, 5);
        ASSERT_FALSE(found.empty()) << typed;
        EXPECT_EQ(found[0].Name, city) << typed;
        const auto r = BuiltIn().Resolve(typed);
        EXPECT_EQ(r.Status, AtlasLookupStatus::Found) << typed << ": " << r.Message;
        EXPECT_EQ(r.Place.Name, city) << typed;
    }
}

TEST(AlternateNames, EveryRowOfTheTableNamesAPlaceOfTheBuiltInAtlas) {
    // Each row must list at least one other name, and every other name must be valid UTF-8.
    // Searching "other, CC" must find a place whose folded name equals the row's name.
    const auto rows = BuiltInAlternateNames();
    ASSERT_GT(rows.size(), 50u);
    for (const auto& row : rows) {
        ASSERT_FALSE(row.Others.empty()) << row.Name;
        for (const auto& other : row.Others) {
            EXPECT_TRUE(IsWellFormedUtf8(other)) << row.Name;
            bool found = false;
            for (const auto& p : BuiltIn().Search(other + ", " + row.CountryCode, 20))
                found = found || FoldPlaceName(p.Name) == FoldPlaceName(row.Name);
            EXPECT_TRUE(found) << other << " -> " << row.Name << ", " << row.CountryCode;
        }
    }
}

TEST(AlternateNames, RankedAfterAPlaceThatBearsTheNameItself) {
    AtlasPlace bombay{"Bombay", "New York", "United States", "US", 44.9, -74.6, "America/New_York", 1300};
    AtlasPlace mumbai{"Mumbai", "Maharashtra", "India", "IN", 19.07, 72.88, "Asia/Kolkata", 12691836};
    AtlasPlace bombala{"Bombala", "New South Wales", "Australia", "AU", -36.9, 149.2, "Australia/Sydney", 1400};
    AtlasPlace bombardier{"Bomba City", "", "Nowhere", "XX", 0, 0, "UTC", 99999999};
    // The third argument lists alternates by position: Mumbai also bears "Bombay", and Bomba City
    // bears "Bombay Heights".
    const TAtlas atlas(nullptr, std::make_unique<TPlaceIndex>(std::vector<AtlasPlace>{bombay, mumbai, bombala, bombardier},
                                                              "test", std::vector<std::vector<std::string>>{
                                                                          {}, {"Bombay"}, {}, {"Bombay Heights"}}));
    // Bombala does not start with "Bombay", so only three places match.
    const auto found = atlas.Search("Bombay", 10);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].Name, "Bombay");       // its own name, though small
    EXPECT_EQ(found[1].Name, "Mumbai");       // another name that is the query
    EXPECT_EQ(found[2].Name, "Bomba City");   // another name that only starts so, though largest
    EXPECT_EQ(atlas.Resolve("Bombay").Place.Name, "Mumbai");  // outweighs the other tenfold
    // "bombay h" is a prefix only of the alternate "Bombay Heights".
    EXPECT_EQ(atlas.Search("bombay h", 10).at(0).Name, "Bomba City");
}

TEST(AlternateNames, AnImportedDumpsAlternateNamesAreSearched) {
    // The folder is named by process id alone and removed at the end of the test.
    const fs::path dir = fs::temp_directory_path() / ("quorvel-atlas-names-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string db = (dir / "atlas.sqlite").string();
    ASSERT_TRUE(ImportGeoNamesDump((kData / "cities-fixture.txt").string(), db).Ok);
    auto opened = OpenImportedAtlas(db);
    ASSERT_TRUE(opened.Atlas) << opened.Error;
    const TAtlas atlas(std::move(opened.Atlas), nullptr);
    EXPECT_EQ(atlas.Search("Lutetia", 5).at(0).CountryCode, "FR");
    // A prefix of an alternate name ("Lute" of "Lutetia") is enough to match.
    EXPECT_EQ(atlas.Search("Lute", 5).at(0).CountryCode, "FR");
    const auto r = atlas.Resolve("Paname");
    ASSERT_EQ(r.Status, AtlasLookupStatus::Found) << r.Message;
    EXPECT_EQ(r.Place.Zone, "Europe/Paris");
    // The typed "ue" spelling reaches the place stored as Zürich.
    EXPECT_EQ(atlas.Resolve("Zuerich").Place.Name, "Zürich");
    fs::remove_all(dir);
}

TEST(AtlasSuggestions, AreWholePlaceNames) {
    // These partial and misspelt names must yield only valid UTF-8. Each candidate's label must
    // appear whole in the message, so no suggestion cuts a multi-byte character.
    for (const char* typed : {"Singapor", "Singap", "Münch", "Bombai"}) {
        const auto r = BuiltIn().Resolve(typed);
        for (const auto& p : r.Candidates) {
            EXPECT_TRUE(IsWellFormedUtf8(p.Label())) << typed;
            EXPECT_NE(r.Message.find(p.Label()), std::string::npos) << typed;
        }
        for (const auto& p : BuiltIn().Search(typed, 10)) EXPECT_TRUE(IsWellFormedUtf8(p.Name)) << typed;
    }
    const auto typo = BuiltIn().Resolve("Singapor");
    EXPECT_NE(typo.Message.find("Singapore, Singapore"), std::string::npos) << typo.Message;
}

}  // namespace
}  // namespace quorvel
