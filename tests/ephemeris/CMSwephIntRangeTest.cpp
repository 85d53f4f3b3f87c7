#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "EpheTestSupport.h"
#include "ephemeris/CMSwephInt.h"
#include "time/CMDateTime.h"

using namespace quorvel;

namespace {

double JD(int y, int m, int d) { return CalendarToJD(y, m, d); }

}  // namespace

// The Debian files run from about 5400 BC to 5400 AD; beyond them the library
// answers nothing, and a moment there must be refused rather than cast as zeros.
TEST(CMSwephIntRange, DataFilesGiveTheirSpan) {
    TCMSwephInt se;
    test::Prepare(se);
    const EphemerisRange& r = se.SupportedRange();
    EXPECT_TRUE(r.dataFiles);
    EXPECT_EQ(r.folder, se.EphemerisFolder());
    for (int year : {-5000, -3500, -500, 1582, 2000, 3500, 5000})
        EXPECT_TRUE(se.InSupportedRange(JD(year, 6, 1))) << year;
    for (int year : {-20000, -5500, 5500, 6000})
        EXPECT_FALSE(se.InSupportedRange(JD(year, 6, 1))) << year;
    // The ends are real answers of the library.
    se.SetJulianDateUT(r.firstJD);
    se.SetForceCalculation(true);
    se.GetPlanetEcLong(Body::Moon);
    EXPECT_GE(se.ReturnedFlags(), 0);
    se.SetJulianDateUT(r.lastJD);
    se.GetPlanetEcLong(Body::Saturn);
    EXPECT_GE(se.ReturnedFlags(), 0);
    EXPECT_NE(se.OutOfRangeMessage("6000/1/1").find(r.Text()), std::string::npos);
}

TEST(CMSwephIntRange, WithoutFilesTheBuiltInEphemeris) {
    const auto empty = std::filesystem::temp_directory_path() / "quorvel-no-ephe";
    std::filesystem::create_directories(empty);
    TCMSwephInt se;
    se.SetEphemerisPath(empty.string());
    se.SetEphemerisPath();
    const EphemerisRange& r = se.SupportedRange();
    EXPECT_FALSE(r.dataFiles);
    EXPECT_TRUE(se.InSupportedRange(JD(-2900, 1, 1)));
    EXPECT_TRUE(se.InSupportedRange(JD(2900, 1, 1)));
    EXPECT_FALSE(se.InSupportedRange(JD(-3100, 1, 1)));
    EXPECT_FALSE(se.InSupportedRange(JD(3100, 1, 1)));
    EXPECT_NE(r.Text().find("built-in"), std::string::npos);
    // The folder is handed back for the other tests of this thread.
    se.SetEphemerisPath(test::EpheFolder());
    se.SetEphemerisPath();
    EXPECT_TRUE(se.SupportedRange().dataFiles);
}
