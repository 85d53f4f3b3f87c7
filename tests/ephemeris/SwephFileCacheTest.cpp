// The hypothetical bodies computed with their elements kept in memory give the
// very numbers the library gave reading its file on every request.
#include <filesystem>

#include "EpheTestSupport.h"
#include "ephemeris/SwephFileCache.h"

namespace quorvel::test {
namespace {

// Holds one body's expected ecliptic longitude and daily speed.
struct Expected {
    int body;
    double longitude, speed;
};

// Printed (shortest round-trip form) by a build that let the library read
// "seorbel.txt" for every request, Debian's swe-standard-data of 2022-11-11.
struct Case {
    double jdUt;
    // Bodies 40 to 48, nine per instant, each checked for longitude and speed.
    Expected bodies[9];
};
// Two instants in UT. With UseJDEntered on in the fixture, they are used exactly as given.
const Case kCases[] = {
    {2447997.097222222,
     {{40, 230.17566503849434, -0.018148255074734422}, {41, 68.02188667552674, 0.016498330943973447},
      {42, 176.1785663486481, -0.012620425478912397}, {43, 80.44659339845673, 0.010216409602506705},
      {44, 194.3082207662195, -0.012214154502308484}, {45, 43.79249946650398, 0.013988557831445017},
      {46, 104.29573176969278, 0.003635552006308399}, {47, 209.3013180046213, -0.010468496080001726},
      {48, 141.19431497319965, -0.0038758375070406365}}},
    {1538493,
     {{40, 20.237726038973182, 0.020092269008303812}, {41, 67.45124320716322, 0.0016571219338671706},
      {42, 335.01073180125644, 0.0188872412522878}, {43, 128.38542573967993, -0.011964116367051187},
      {44, 78.24204859021484, -0.0017311494006409074}, {45, 29.929078427234206, 0.009019683342937467},
      {46, 190.74644886314786, -0.0088629059958554}, {47, 82.72022672071186, -0.002471624627274005},
      {48, 187.62472561334366, -0.00802537686137141}}},
};

using ElementsInMemory = EphemerisTest;

TEST_F(ElementsInMemory, HypotheticalBodiesAreIdenticalToTheLibraryReadingItsFile) {
    // Without the elements file the numbers cannot match, so the test is skipped instead of
    // failing.
    if (!std::filesystem::exists(std::filesystem::path(EpheFolder()) / "seorbel.txt"))
        GTEST_SKIP() << "no seorbel.txt in " << EpheFolder();
    se.SetForceCalculation(true);
    // The counter is read before and after the loop. Two instants times nine bodies gives the 18
    // opens that memory must at least have served.
    const std::size_t before = sweph_files::ElementsOpensServed();
    for (const Case& c : kCases) {
        se.SetJulianDateUT(c.jdUt);
        for (const Expected& e : c.bodies) {
            // Exact: the same parser reads the same bytes, only from memory.
            EXPECT_EQ(se.GetPlanetEcLong(e.body), e.longitude) << "body " << e.body << " at " << c.jdUt;
            EXPECT_EQ(se.GetPlanetSpeed(e.body), e.speed) << "body " << e.body << " at " << c.jdUt;
        }
    }
    EXPECT_GE(sweph_files::ElementsOpensServed() - before, 18u) << "the elements file was not served from memory";
    EXPECT_TRUE(se.ErrorStrings().empty());
}

// An empty folder has no elements file. The library still answers for the body, and its message
// naming the file reaches ErrorStrings.
TEST(ElementsInMemoryFolder, AFolderWithoutTheFileStillFallsBackWithTheLibrarysMessage) {
    TCMSwephInt se;
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "quorvel-no-elements";
    std::filesystem::create_directories(empty);
    se.SetEphemerisPath(empty.string());
    se.SetEphemerisPath();
    se.SetUseJDEntered(true);
    se.SetForceCalculation(true);
    se.SetJulianDateUT(2447997.097222222);
    // A positive longitude for body 43 shows an answer came back even without the file.
    const double kronos = se.GetPlanetEcLong(43);
    EXPECT_GT(kronos, 0.0);
    bool named = false;
    for (const auto& line : se.ErrorStrings()) named = named || line.find("seorbel.txt") != std::string::npos;
    EXPECT_TRUE(named) << "the missing elements file is no longer reported";
    // The temporary folder is removed; the folder made in the range test stays behind.
    std::filesystem::remove_all(empty);
}

}  // namespace
}  // namespace quorvel::test
