#include "ephemeris/SwephCalls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvel {
namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kRad = 3.14159265358979323846 / 180.0;

TEST(SwephCalls, DeltaTAtJ2000IsAboutSixtyFourSeconds)
{
    // TT - UT on 2000-01-01 was 63.8 s.
    EXPECT_NEAR(SweDeltaT(kJ2000) * 86400.0, 63.8, 1.0);
    EXPECT_NEAR((SweEphemerisTime(kJ2000) - kJ2000) * 86400.0, 63.8, 1.0);
}

TEST(SwephCalls, TrueObliquityAtJ2000)
{
    // Mean obliquity 23.4393 plus nutation in obliquity (about -0.0016).
    EXPECT_NEAR(SweTrueObliquity(kJ2000), 23.4377, 0.002);
}

TEST(SwephCalls, EclipticToEquatorial)
{
    const double eps = 23.44;
    struct Case {
        double lon, lat;
    };
    for (const Case c : {Case{0, 0}, Case{30, 0}, Case{90, 0}, Case{200, 0}, Case{310, 5}, Case{45, -3}}) {
        SCOPED_TRACE(c.lon);
        const auto q = SweEclipticToEquatorial(c.lon, c.lat, eps);
        // Spherical trigonometry, written out independently.
        const double l = c.lon * kRad, b = c.lat * kRad, e = eps * kRad;
        const double dec = std::asin(std::sin(b) * std::cos(e) + std::cos(b) * std::sin(e) * std::sin(l));
        double ra = std::atan2(std::sin(l) * std::cos(e) - std::tan(b) * std::sin(e), std::cos(l)) / kRad;
        if (ra < 0) ra += 360;
        EXPECT_NEAR(q.rightAscension, ra, 1e-9);
        EXPECT_NEAR(q.declination, dec / kRad, 1e-9);
    }
    EXPECT_NEAR(SweEclipticToEquatorial(90, 0, eps).declination, eps, 1e-9);
}

TEST(SwephCalls, TheConversionForOneObliquityIsTheLibrarysToTheLastDigit)
{
    // A grid over the sphere, the poles and the equinoxes among its points,
    // at obliquities of the last ten thousand years.
    for (const double eps : {22.04, 23.4392911, 24.5}) {
        const SweEquatorialOf equatorial(eps);
        for (int i = 0; i <= 720; ++i)
            for (const double lat : {0.0, 5.25, -7.125, 89.99, 90.0, -90.0}) {
                const double lon = 0.5 * i;
                const SweEquatorial a = SweEclipticToEquatorial(lon, lat, eps), b = equatorial(lon, lat);
                ASSERT_EQ(a.rightAscension, b.rightAscension) << eps << " " << lon << " " << lat;
                ASSERT_EQ(a.declination, b.declination) << eps << " " << lon << " " << lat;
            }
    }
}

TEST(SwephCalls, SiderealOffsetsAtJ2000)
{
    // Published values for 2000-01-01: Lahiri 23 deg 51', Fagan/Bradley 24 deg 44'.
    const double et = SweEphemerisTime(kJ2000);
    EXPECT_NEAR(SweSiderealOffset(et, 1), 23.85, 0.03);
    EXPECT_NEAR(SweSiderealOffset(et, 0), 24.74, 0.03);
    // J2000 mode: zero offset at its own epoch.
    EXPECT_NEAR(SweSiderealOffset(kJ2000, 18), 0.0, 1e-6);
}

TEST(SwephCalls, NonFiniteDaysGiveDefinedValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(SweDeltaT(nan), 0.0);
    EXPECT_EQ(SweTrueObliquity(nan), 23.44);
    EXPECT_EQ(SweSiderealOffset(nan, 1), 0.0);
}

}  // namespace
}  // namespace quorvel
