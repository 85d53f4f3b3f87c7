// Sky geometry of the moment-and-place component.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "time/CMDateTime.h"
#include "time/TimeText.h"

using namespace quorvel;

namespace {

// The Julian date of the J2000.0 epoch, noon on 1 January 2000.
constexpr double kJ2000 = 2451545.0;

// Pins the clock at J2000 so that results do not depend on when the test runs.
TCMDateTime Pinned() {
    return TCMDateTime([] { return kJ2000; });
}

// Reads every stored object coordinate. It is called after edge-case conversions to catch a NaN or
// an infinity that would otherwise go unseen.
void ExpectFiniteObject(const TCMDateTime& dt) {
    for (double v : {dt.EquRAsc(), dt.EquDecl(), dt.HorAltitude(), dt.HorAzimuth(), dt.HourAngle(),
                     dt.EclLat(), dt.EclLong()})
        EXPECT_TRUE(std::isfinite(v));
}

}  // namespace

TEST(CMDateTimeSky, ObliquityOfTheEpoch) {
    auto dt = Pinned();
    // The first call takes an explicit year. The second uses the instance's local year, which the
    // pinned clock makes 2000, so both give the same value.
    EXPECT_NEAR(dt.ObliquityOfEcliptic(2000), 23.439281, 1e-6);
    EXPECT_NEAR(dt.ObliquityEcliptic(), 23.439281, 1e-6);  // of the local year
}

TEST(CMDateTimeSky, LowPrecisionSun) {
    auto dt = Pinned();
    // Three overloads are checked: a Julian date; a year, month and fractional day, where 1.5 is
    // noon on 1 January, i.e. J2000; and the no-argument form, which stores its result in
    // SunEclLong.
    EXPECT_NEAR(dt.FindSunPositionLow(kJ2000), 280.3945, 1e-4);
    EXPECT_NEAR(dt.FindSunPositionLow(2000, 1, 1.5), 280.3945, 1e-4);
    dt.FindSunPositionLow();
    EXPECT_NEAR(static_cast<double>(dt.SunEclLong()), 280.3945, 1e-4);
    // Near the equinoxes and solstices of 2000, and far before the 1980 epoch.
    auto gap = [](double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); };
    EXPECT_LT(gap(dt.FindSunPositionLow(2451623.816), 0), 0.1);   // 20 March 2000 07:35 UT
    EXPECT_LT(gap(dt.FindSunPositionLow(2451716.575), 90), 0.1);  // 21 June 2000 01:48 UT
    // Julian dates far outside the usual range, including 0 and negative values, must still come
    // back normalized into [0, 360).
    for (double jd : {0.0, -1000.5, 1e6, 2817152.0}) {
        double l = dt.FindSunPositionLow(jd);
        EXPECT_GE(l, 0);
        EXPECT_LT(l, 360);
    }
}

TEST(CMDateTimeSky, MeanObliquityAndNutationAtJ2000) {
    auto dt = Pinned();
    // The mean obliquity, then the nutation, then the true obliquity: each step reads what the
    // previous ones stored.
    dt.FindMeanOblEcliptic();
    EXPECT_NEAR(dt.MeanObl(), 23.51875, 1e-5);
    dt.Nutation();
    // The weighting gives about 0.955 of the arc-second values -13.9" and -5.8".
    EXPECT_NEAR(dt.NutLong(), -13.9 * 0.955 / 3600, 0.0003);
    EXPECT_NEAR(dt.NutObl(), -5.8 * 0.955 / 3600, 0.0003);
    dt.FindTrueOblEcliptic();
    EXPECT_DOUBLE_EQ(dt.TrueObl(), dt.MeanObl() + dt.NutObl());
    // An LST of 2 hours gives a mean RAMC of 30 degrees, at 15 degrees per hour.
    dt.SetTimeLST(2);
    dt.FindMeanRascMeridian();
    EXPECT_DOUBLE_EQ(dt.MeanRasc(), 30);
    dt.FindTrueRascMeridian();
    // The expected true RAMC is pinned to exactly this expression, to within 1e-12.
    EXPECT_NEAR(dt.TrueRasc(), 30 + 57.295779513082320877 * std::cos(dt.MeanObl() * M_PI / 180) *
                                        dt.NutLong(),
                1e-12);
}

TEST(CMDateTimeSky, ChartAngles) {
    // Reference Midheaven, Ascendant and Vertex values for latitude 45 N and obliquity 23.44, at
    // two RAMC values.
    struct Case { double ramc, mc, asc, vx; } cases[] = {
        {30, 32.1814, 134.6841, 274.0258},
        {200, 201.6386, 264.8923, 127.1349},
    };
    auto dt = Pinned();
    dt.SetLatitude("45N0");
    for (const auto& c : cases) {
        // Obliquity and RAMC are set directly, so FindChartAngles works from these values instead
        // of deriving them from the clock.
        dt.SetTrueObl(23.44);
        dt.SetTrueRasc(c.ramc);
        dt.FindChartAngles();
        EXPECT_NEAR(static_cast<double>(dt.Midheaven()), c.mc, 1e-4) << c.ramc;
        EXPECT_NEAR(static_cast<double>(dt.Ascendant()), c.asc, 1e-4) << c.ramc;
        EXPECT_NEAR(static_cast<double>(dt.Vertex()), c.vx, 1e-4) << c.ramc;
    }
}

TEST(CMDateTimeSky, ChartAnglesAreDefinedEverywhere) {
    auto dt = Pinned();
    dt.SetTrueObl(23.44);
    // On the equator with the meridian at 0 or 180 the denominator is exactly 0.
    dt.SetLatitude("0N0");
    dt.SetTrueRasc(0);
    dt.FindChartAngles();
    // In the zero-denominator case the angles still come out exact. RAMC 0 gives Ascendant 90 and
    // Midheaven 0, and RAMC 180 gives 270 and 180.
    EXPECT_NEAR(static_cast<double>(dt.Ascendant()), 90, 1e-9);
    EXPECT_NEAR(static_cast<double>(dt.Midheaven()), 0, 1e-9);
    dt.SetTrueRasc(180);
    dt.FindChartAngles();
    EXPECT_NEAR(static_cast<double>(dt.Ascendant()), 270, 1e-9);
    EXPECT_NEAR(static_cast<double>(dt.Midheaven()), 180, 1e-9);
    // The latitudes are both poles, the equator, a point near the Arctic circle and one second
    // short of the south pole. Each text is degrees, a direction letter, minutes and then seconds.
    for (const char* lat : {"90N0", "90S0", "0N0", "66N33 39", "89S59 59"}) {
        dt.SetLatitude(lat);
        // 48 RAMC values per latitude, 7.5 degrees apart. Every angle must be finite and lie in
        // [0, 360).
        for (double ramc = 0; ramc < 360; ramc += 7.5) {
            dt.SetTrueRasc(ramc);
            dt.FindChartAngles();
            for (long double a : {dt.Ascendant(), dt.Midheaven(), dt.Vertex()}) {
                EXPECT_TRUE(std::isfinite(static_cast<double>(a))) << lat << " " << ramc;
                EXPECT_GE(a, 0) << lat << " " << ramc;
                EXPECT_LT(a, 360) << lat << " " << ramc;
            }
        }
    }
}

TEST(CMDateTimeSky, RisingAndSetting) {
    auto dt = Pinned();
    dt.SetLatitude("45N0");
    dt.SetLongitude("0E0");
    // RA 6 h with declination 0 puts the object on the celestial equator.
    dt.SetEquRAsc(6);
    dt.SetEquDecl(0);
    dt.RiseAndSet();
    EXPECT_FALSE(dt.NoRiseSet());
    // On the equator of the sky: up for twelve sidereal hours.
    double rise = TimeTextToFraction(dt.StarRise()), set = TimeTextToFraction(dt.StarSet());
    // Both texts become day fractions. The gap in hours is folded so that either order of rise and
    // set gives at most 12. Twelve sidereal hours are 12 × 0.99727 solar hours, about 11.967,
    // checked to within 2 seconds.
    double apart = std::fmod(std::fabs(set - rise) * 24, 24);
    EXPECT_NEAR(std::min(apart, 24 - apart), 12 * 0.99727, 2.0 / 3600);

    // Declination +60 at latitude +45 never sets: the times stay as they were.
    const std::string riseBefore = dt.StarRise(), setBefore = dt.StarSet();
    // At latitude 45, any declination above 45 stays above the horizon, since 60 + 45 exceeds 90.
    dt.SetEquDecl(60);
    dt.RiseAndSet();
    EXPECT_TRUE(dt.NoRiseSet());
    EXPECT_EQ(dt.StarRise(), riseBefore);
    EXPECT_EQ(dt.StarSet(), setBefore);
    // The flag is not cleared by a later success.
    dt.SetEquDecl(0);
    dt.RiseAndSet();
    EXPECT_TRUE(dt.NoRiseSet());
    // The flag is cleared by hand, so the pole case below is judged on its own.
    dt.SetNoRiseSet(false);

    // At a pole nothing rises or sets, and nothing becomes NaN.
    dt.SetLatitude("90N0");
    dt.RiseAndSet();
    EXPECT_TRUE(dt.NoRiseSet());
}

TEST(CMDateTimeSky, HorizonToEquator) {
    auto dt = Pinned();
    dt.SetLatitude("0N0");
    dt.SetHorAltitude(0);
    dt.SetHorAzimuth(90);  // due east
    dt.HorToEqu();
    // At the equator, a point on the eastern horizon has declination 0 and hour angle 18 h, that
    // is 6 hours before transit.
    EXPECT_NEAR(dt.HourAngle(), 18, 1e-9);
    EXPECT_NEAR(dt.EquDecl(), 0, 1e-9);
}

TEST(CMDateTimeSky, EquatorToHorizonAndBack) {
    auto dt = Pinned();
    dt.SetLatitude("40N0");
    dt.SetTimeLST(10);
    struct Case { double ra, decl; } cases[] = {{5, 20}, {9.5, -30}, {14, 70}, {22, 0}};
    for (const auto& c : cases) {
        dt.SetEquRAsc(c.ra);
        dt.SetEquDecl(c.decl);
        dt.SetConvertHorizon(true);  // from the right ascension
        // Right after the set the flag reads false again. The horizontal coordinates left behind
        // are converted back by HorToEqu to the original RA and declination.
        EXPECT_FALSE(dt.ConvertHorizon());
        dt.HorToEqu();
        EXPECT_NEAR(dt.EquDecl(), c.decl, 1e-9) << c.ra;
        EXPECT_NEAR(dt.EquRAsc(), c.ra, 1e-9) << c.ra;
        dt.HrAngFromRA();
        // Hour angle = LST − RA, wrapped into 0–24. For RA 14 that is 10 − 14 + 24 = 20.
        EXPECT_NEAR(dt.HourAngle(), std::fmod(10 - c.ra + 24, 24), 1e-9);
        dt.RAFromHrAng();
        EXPECT_NEAR(dt.EquRAsc(), c.ra, 1e-9);
    }
    // Meridian transit: due south, altitude 90 - latitude + declination.
    dt.SetEquRAsc(10);
    dt.SetEquDecl(0);
    dt.EquToHor(true);
    EXPECT_NEAR(dt.HorAltitude(), 50, 1e-9);
    EXPECT_NEAR(dt.HorAzimuth(), 180, 1e-5);
    // From the stored hour angle instead.
    dt.SetHourAngle(6);
    dt.EquToHor(false);
    EXPECT_NEAR(dt.HorAltitude(), 0, 1e-9);
    EXPECT_NEAR(dt.HorAzimuth(), 270, 1e-9);
}

TEST(CMDateTimeSky, ConversionsAreDefinedAtThePolesAndTheZenith) {
    auto dt = Pinned();
    dt.SetLatitude("40N0");
    dt.SetTimeLST(3);
    dt.SetEquRAsc(3);
    // A declination equal to the latitude, at hour angle 0, is the zenith, where the azimuth has
    // no defined value.
    dt.SetEquDecl(40);  // passes through the zenith
    dt.EquToHor(true);
    EXPECT_NEAR(dt.HorAltitude(), 90, 1e-6);
    ExpectFiniteObject(dt);
    dt.HorToEqu();
    ExpectFiniteObject(dt);

    for (const char* pole : {"90N0", "90S0"}) {
        dt.SetLatitude(pole);
        dt.SetEquDecl(10);
        dt.EquToHor(true);
        ExpectFiniteObject(dt);
        // At a pole the altitude equals the declination in size, with the sign depending on which
        // pole, hence fabs.
        EXPECT_NEAR(std::fabs(dt.HorAltitude()), 10, 1e-6);
        dt.SetHorAzimuth(123);
        dt.HorToEqu();
        ExpectFiniteObject(dt);
        // At a pole, converting back from any azimuth gives an hour angle of exactly 0.
        EXPECT_NEAR(dt.HourAngle(), 0, 1e-12);
        dt.RiseAndSet();
        ExpectFiniteObject(dt);
    }
    // A declination of exactly 90 in the ecliptic conversions.
    dt.SetEquDecl(90);
    dt.EquToEcl();
    ExpectFiniteObject(dt);
    dt.PrecessionCorr(2100);
    ExpectFiniteObject(dt);
    // Precessing a declination of 90 to 2100 must not push it past 90.
    EXPECT_LE(dt.EquDecl(), 90);
}

TEST(CMDateTimeSky, EquatorAndEcliptic) {
    auto dt = Pinned();
    const double eps = dt.ObliquityOfEcliptic(2000);
    // Ecliptic longitude 90 with latitude 0 must map to RA 6 h and a declination equal to the
    // obliquity.
    dt.SetEclLong(90);
    dt.SetEclLat(0);
    dt.EclToEqu();
    EXPECT_NEAR(dt.EquRAsc(), 6, 1e-9);
    EXPECT_NEAR(dt.EquDecl(), eps, 1e-9);
    // The cases include a high declination (80) and an RA just under 24 h, to exercise the pole
    // region and the 0/24 wrap.
    struct Case { double ra, decl; } cases[] = {{5, 20}, {13.25, -45}, {0.5, 80}, {23.9, -1}};
    for (const auto& c : cases) {
        dt.SetEquRAsc(c.ra);
        dt.SetEquDecl(c.decl);
        dt.EquToEcl();
        EXPECT_GE(dt.EclLong(), 0);
        EXPECT_LT(dt.EclLong(), 360);
        dt.EclToEqu();
        EXPECT_NEAR(dt.EquRAsc(), c.ra, 1e-9);
        EXPECT_NEAR(dt.EquDecl(), c.decl, 1e-9);
    }
}

TEST(CMDateTimeSky, PrecessionToANewEpoch) {
    auto dt = Pinned();
    dt.SetEquRAsc(0);
    dt.SetEquDecl(0);
    // Changing the epoch precesses the stored coordinates from 2000. Over 50 years the expected
    // shift is 3.07513 seconds of time per year in RA and 20.03405 arc-seconds per year in
    // declination, each divided by 3600 to give hours and degrees.
    dt.SetStdEpoch(2050);
    EXPECT_EQ(dt.StdEpoch(), 2050);
    EXPECT_NEAR(dt.EquRAsc(), 50 * 3.07513 / 3600, 1e-7);
    EXPECT_NEAR(dt.EquDecl(), 50 * 20.03405 / 3600, 1e-7);
    // Backwards past 0 h the right ascension wraps instead of going negative.
    dt.SetStdEpoch(1900);
    EXPECT_GT(dt.EquRAsc(), 23.9);
    EXPECT_LT(dt.EquRAsc(), 24);
}

TEST(CMDateTimeSky, StoredObjectRanges) {
    auto dt = Pinned();
    // Returns the message of an ELocationOutOfRange. Any other exception type escapes and fails
    // the test.
    auto message = [](auto&& f) -> std::string {
        try {
            f();
        } catch (const ELocationOutOfRange& e) {
            return e.what();
        }
        return "<nothing thrown>";
    };
    const std::string ninety = "Value must be between +90 and -90 deg";
    const std::string hours = "Value must be between 0 and 24 hrs";
    const std::string degrees = "Value must be between 0 and 360 deg";
    EXPECT_EQ(message([&] { dt.SetEclLat(90.5); }), ninety);
    EXPECT_EQ(message([&] { dt.SetEquDecl(-90.5); }), ninety);
    // NaN is refused with the same range message as a finite out-of-range value.
    EXPECT_EQ(message([&] { dt.SetHorAltitude(std::nan("")); }), ninety);
    EXPECT_EQ(message([&] { dt.SetEquRAsc(24.5); }), hours);
    EXPECT_EQ(message([&] { dt.SetHourAngle(-1); }), hours);
    EXPECT_EQ(message([&] { dt.SetHorAzimuth(361); }), degrees);
    EXPECT_EQ(message([&] { dt.SetEclLong(std::nan("")); }), degrees);
    // The refused setters must have left the stored coordinates finite.
    ExpectFiniteObject(dt);
    // The bounds 24 h, 360 degrees and −90 degrees are inclusive.
    EXPECT_NO_THROW(dt.SetEquRAsc(24));
    EXPECT_NO_THROW(dt.SetHorAzimuth(360));
    EXPECT_NO_THROW(dt.SetEquDecl(-90));

    // A finite ecliptic longitude outside 0–360 is wrapped rather than refused: 725 becomes 5, −30
    // becomes 330, and 360 becomes 0. The azimuth setter above throws at 361 instead.
    dt.SetEclLong(725);
    EXPECT_DOUBLE_EQ(dt.EclLong(), 5);
    dt.SetEclLong(-30);
    EXPECT_DOUBLE_EQ(dt.EclLong(), 330);
    dt.SetEclLong(360);
    EXPECT_DOUBLE_EQ(dt.EclLong(), 0);
}
