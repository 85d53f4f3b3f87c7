/*
 * Checks TCMAscensions against right and oblique ascension formulas worked out independently below
 * from spherical trigonometry. Each test fills an object through setters, calls
 * SetAllEntered(true) to run it, then reads sign ascensions, bound directions and ray directions
 * by index. Before the first run those reads return empty text, zero counts or out_of_range.
 * Expected dates are the start Julian day plus an arc in degrees times kDaysPerDegree, so each
 * date check compares a right ascension difference scaled by that constant.
 */
#include "doctrine/CMAscensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace quorvel {
namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kRad = 3.14159265358979323846 / 180.0;
// Days per degree of arc. An arc of 30 degrees puts a direction 30 * kYear days after the start
// day.
constexpr double kYear = TCMAscensions::kDaysPerDegree;

// Right ascension and oblique ascension written out from spherical
// trigonometry, for points on the ecliptic.
double RightAscension(double lon, double eps)
{
    // atan2 keeps the quadrant. For lon 100 the cosine is negative, so the result falls between 90
    // and 180. Results in -180..0 are moved into 180..360 on the next line.
    double ra = std::atan2(std::sin(lon * kRad) * std::cos(eps * kRad), std::cos(lon * kRad)) / kRad;
    return ra < 0 ? ra + 360 : ra;
}

double ObliqueAscension(double lon, double eps, double phi)
{
    // Declination comes from sin(dec) = sin(eps) sin(lon). The ascensional difference asin(tan dec
    // * tan phi) is subtracted from the right ascension, so at phi 0 the oblique ascension equals
    // the right ascension.
    const double dec = std::asin(std::sin(eps * kRad) * std::sin(lon * kRad));
    return RightAscension(lon, eps) - std::asin(std::tan(dec) * std::tan(phi * kRad)) / kRad;
}

double Wrap(double x)
{
    // fmod keeps the sign of x. So -30 stays -30 here and becomes 330 on the next line.
    x = std::fmod(x, 360.0);
    return x < 0 ? x + 360 : x;
}

// Builds a chart at J2000 for one latitude and sidereal mode. The final SetAllEntered(true) runs
// the computation that the reads depend on.
TCMAscensions Computed(double latitude, TSidMode mode = TSidMode::smNone)
{
    TCMAscensions a;
    a.SetStartJD(kJ2000);
    a.SetGeoLatitude(latitude);
    a.SetSiderealMode(mode);
    a.SetAllEntered(true);
    return a;
}

TEST(CMAscensions, AtTheEquatorAscensionsAreRightAscensionSpans)
{
    const TCMAscensions a = Computed(0);
    EXPECT_NEAR(a.Obliquity(), 23.4377, 0.002);
    EXPECT_EQ(a.GetSignAscension(0), "27.91");  // Aries
    // RA(90) is 90 and RA(60) is about 57.82, so the Gemini span prints as 32.18 with two
    // decimals.
    EXPECT_EQ(a.GetSignAscension(2), "32.18");  // Gemini: 90 - 57.82
    for (int k = 0; k < 12; ++k) {
        // Wrap matters for Pisces (k 11). RA(360) is about 0, minus RA(330) of about 332, gives a
        // negative value that wraps to about 27.9.
        const double span = Wrap(RightAscension(30.0 * (k + 1), a.Obliquity()) - RightAscension(30.0 * k, a.Obliquity()));
        EXPECT_NEAR(a.GetSignAscensionDegrees(k), span, 1e-9) << k;
    }
}

TEST(CMAscensions, AscensionsAtSeveralLatitudes)
{
    const TCMAscensions equator = Computed(0);
    for (double phi : {0.0, 23.5, 36.0, 51.5, -33.9, 60.0}) {
        SCOPED_TRACE(phi);
        const TCMAscensions a = Computed(phi);
        // sum uses the doubles. textSum parses the two-decimal texts, so it carries up to twelve
        // rounding errors.
        double sum = 0, textSum = 0;
        for (int k = 0; k < 12; ++k) {
            sum += a.GetSignAscensionDegrees(k);
            textSum += std::stod(a.GetSignAscension(k));
            const double expected =
                Wrap(ObliqueAscension(30.0 * (k + 1), a.Obliquity(), phi) - ObliqueAscension(30.0 * k, a.Obliquity(), phi));
            EXPECT_NEAR(a.GetSignAscensionDegrees(k), expected, 1e-9) << k;
            // Signs placed symmetrically about the equinox rise in equal times.
            EXPECT_NEAR(a.GetSignAscensionDegrees(k), a.GetSignAscensionDegrees(11 - k), 1e-9) << k;
            // Opposite signs together take the sum of their right-ascension spans.
            if (k < 6) {
                // The ascensional differences of a sign and its opposite cancel, so their sum
                // matches the equator value at every latitude.
                EXPECT_NEAR(a.GetSignAscensionDegrees(k) + a.GetSignAscensionDegrees(k + 6),
                            equator.GetSignAscensionDegrees(k) + equator.GetSignAscensionDegrees(k + 6), 1e-9);
            }
        }
        EXPECT_NEAR(sum, 360.0, 1e-9);
        // Twelve roundings of at most 0.005 each give the 0.06 tolerance.
        EXPECT_NEAR(textSum, 360.0, 0.06);
    }
}

TEST(CMAscensions, NorthernSignsOfShortAscension)
{
    const TCMAscensions a = Computed(40);
    // Capricorn .. Gemini (9, 10, 11, 0, 1, 2) rise faster than Cancer .. Sagittarius.
    for (int fast : {9, 10, 11, 0, 1, 2})
        for (int slow = 3; slow <= 8; ++slow)
            EXPECT_LT(a.GetSignAscensionDegrees(fast), a.GetSignAscensionDegrees(slow)) << fast << " " << slow;
    // Southern latitudes reverse the picture.
    const TCMAscensions s = Computed(-40);
    // At -40 the picture reverses, so Aries takes longer than Libra.
    EXPECT_GT(s.GetSignAscensionDegrees(0), s.GetSignAscensionDegrees(6));
}

TEST(CMAscensions, SiderealSignsBeginAtTheOffset)
{
    const TCMAscensions a = Computed(0, TSidMode::smLahiri);
    EXPECT_NEAR(a.SiderealOffset(), 23.85, 0.03);
    const double ay = a.SiderealOffset(), eps = a.Obliquity();
    for (int k = 0; k < 12; ++k) {
        // Sidereal sign k spans tropical longitudes 30k - ay to 30(k+1) - ay. With ay near 23.85,
        // Aries runs from about 336.15 through 0 to 6.15.
        const double expected = Wrap(RightAscension(Wrap(30.0 * (k + 1) - ay), eps) - RightAscension(Wrap(30.0 * k - ay), eps));
        EXPECT_NEAR(a.GetSignAscensionDegrees(k), expected, 1e-9) << k;
    }
    // Sidereal Aries straddles the equinox, so it rises faster than tropical Aries.
    EXPECT_LT(a.GetSignAscensionDegrees(0), Computed(0).GetSignAscensionDegrees(0));
}

TEST(CMAscensions, PolarLatitudesGiveDefinedValues)
{
    // These include 90 and -90, where tan(phi) has no finite value. Only finiteness and non-empty
    // text are required here, not agreement with the formulas.
    for (double phi : {70.0, 89.0, 90.0, -90.0}) {
        TCMAscensions a = Computed(phi);
        // A Sun longitude gives the bound and ray directions a starting point. The second
        // SetAllEntered reruns the computation with it.
        a.SetSunLong(100);
        a.SetAllEntered(true);
        for (int k = 0; k < 12; ++k) {
            EXPECT_TRUE(std::isfinite(a.GetSignAscensionDegrees(k))) << phi;
            EXPECT_FALSE(a.GetSignAscension(k).empty());
        }
        for (int i = 0; i < a.BoundCount(); ++i) EXPECT_TRUE(std::isfinite(a.GetBoundDate(i)));
        for (int i = 0; i < TCMAscensions::kRayCount; ++i) EXPECT_TRUE(std::isfinite(a.GetRayDate(i)));
    }
}

TEST(CMAscensions, BoundDirectionsFromABoundStart)
{
    TCMAscensions a;
    a.SetStartJD(kJ2000);
    a.SetGeoLatitude(0);
    a.SetSunLong(0);  // exactly at the first Egyptian bound (Jupiter, Aries)
    // The label given here names entry 0, which carries the start date itself.
    a.SetStartBound("start");
    a.SetAllEntered(true);
    // 60 entries are the start row plus 59 bounds: twelve signs of five Egyptian bounds, less the
    // one left out.
    ASSERT_EQ(a.BoundCount(), 60);
    EXPECT_EQ(a.GetBoundName(0), "start");
    EXPECT_DOUBLE_EQ(a.GetBoundDate(0), kJ2000);
    // Entry 1 is the bound the Sun already stands in. Its arc is 0, so its date equals the start
    // date, like entry 0.
    EXPECT_EQ(a.GetBoundName(1), "(\u00C0) \u00D5");  // the bound it stands at, arc 0
    EXPECT_DOUBLE_EQ(a.GetBoundDate(1), kJ2000);
    EXPECT_EQ(a.GetBoundName(2), "\u00D3");  // Venus from 6 Aries
    // The arc from 0 Aries to 6 Aries is RA(6) - RA(0), which is RA(6).
    EXPECT_NEAR(a.GetBoundDate(2), kJ2000 + RightAscension(6, a.Obliquity()) * kYear, 1e-6);
    EXPECT_EQ(a.GetBoundName(46), "(\u00F3) \u00D2");  // Capricorn opens with Mercury
    // The bound before it (Saturn, 28 Pisces) is the one left out; Mars from
    // 19 Pisces comes last.
    EXPECT_EQ(a.GetBoundName(59), "\u00D4");
    EXPECT_NEAR(a.GetBoundDate(59), kJ2000 + RightAscension(349, a.Obliquity()) * kYear, 1e-6);
    // The check starts at 2 because entries 0 and 1 share the start date. From there on, the dates
    // strictly increase.
    for (int j = 2; j < 60; ++j) EXPECT_GT(a.GetBoundDate(j), a.GetBoundDate(j - 1)) << j;

    // At the start of a later bound (Mercury, 12 Aries) the same holds.
    a.SetSunLong(12);
    a.SetAllEntered(true);
    EXPECT_EQ(a.GetBoundName(1), "\u00D2");
    EXPECT_DOUBLE_EQ(a.GetBoundDate(1), kJ2000);
    // With the Sun at 12, the bound opening at 6 Aries lies a full turn behind, so it is dropped
    // and the 0 Aries bound comes last.
    EXPECT_EQ(a.GetBoundName(59), "(\u00C0) \u00D5");  // Venus of 6 Aries left out
}

TEST(CMAscensions, BoundDirectionsFromInsideABound)
{
    TCMAscensions a;
    a.SetStartJD(kJ2000);
    a.SetGeoLatitude(0);
    // With prAsc the directions start from the Ascendant longitude instead of the Sun's.
    a.SetPredominator(TPredominator::prAsc);
    a.SetAscLong(10);  // inside Venus' bound, 6..12 Aries
    a.SetAllEntered(true);
    const double eps = a.Obliquity();
    EXPECT_EQ(a.GetBoundName(1), "\u00D2");  // Mercury from 12 Aries
    // The arc runs from the Ascendant at 10 to the next bound start at 12, in right ascension.
    EXPECT_NEAR(a.GetBoundDate(1), kJ2000 + (RightAscension(12, eps) - RightAscension(10, eps)) * kYear, 1e-6);
    EXPECT_EQ(a.GetBoundName(59), "(\u00C0) \u00D5");  // Jupiter, 0 Aries, a whole turn later
    // 0 Aries is reached only after a whole turn, hence 360 - RA(10).
    EXPECT_NEAR(a.GetBoundDate(59), kJ2000 + (360 - RightAscension(10, eps)) * kYear, 1e-6);
    // Venus' bound of Aries is left out: eleven of the twelve Venus bounds remain.
    int venus = 0;
    // Counts the names that end with the same string as the 6 Aries bound lord in the earlier
    // test.
    for (int j = 1; j < 60; ++j) venus += a.GetBoundName(j).ends_with("\u00D3");
    EXPECT_EQ(venus, 11);
}

TEST(CMAscensions, ValensBoundsFollowTheSect)
{
    TCMAscensions a;
    a.SetStartJD(kJ2000);
    a.SetBoundType(TBoundType::btValens);
    a.SetSunLong(359.5);  // in the last bound of Pisces: the list opens at 0 Aries
    a.SetIsDiurnal(true);
    a.SetAllEntered(true);
    // 84 is the start row plus 83 bounds: seven bounds per sign in the Valens table, less the one
    // left out.
    ASSERT_EQ(a.BoundCount(), 84);
    EXPECT_EQ(a.GetBoundName(1), "(\u00C0) \u00D0");  // Sun 0-3 Aries by day
    // Changing the sect needs another run before the Aries order changes.
    a.SetIsDiurnal(false);
    a.SetAllEntered(true);
    EXPECT_EQ(a.GetBoundName(1), "(\u00C0) \u00D5");  // Jupiter 0-5 Aries by night
    EXPECT_EQ(a.GetBoundName(2), "\u00D0");           // then the Sun from 5
    // Valid indices are 0..83, so 84 throws.
    EXPECT_THROW(a.GetBoundDate(84), std::out_of_range);
}

TEST(CMAscensions, RayDirections)
{
    TCMAscensions a;
    a.SetStartJD(kJ2000);
    a.SetGeoLatitude(0);
    a.SetSunLong(0);
    a.SetMoonLong(0);  // conjunct the Sun: the tie keeps the Sun first
    a.SetMercuryLong(100);
    a.SetVenusLong(150);
    a.SetMarsLong(200);
    a.SetJupiterLong(250);
    a.SetSaturnLong(300);
    a.SetAllEntered(true);
    const double eps = a.Obliquity();
    EXPECT_EQ(a.GetRayName(0), "Sun - conj");
    EXPECT_EQ(a.GetRayName(1), "Moon - conj");
    EXPECT_DOUBLE_EQ(a.GetRayDate(0), kJ2000);
    EXPECT_DOUBLE_EQ(a.GetRayDate(1), kJ2000);
    bool found = false;
    for (int i = 0; i < TCMAscensions::kRayCount; ++i) {
        if (i > 0) {
            // Rays are sorted by date. Equal dates are allowed, as the Sun and Moon conjunctions
            // show.
            EXPECT_GE(a.GetRayDate(i), a.GetRayDate(i - 1));
        }
        if (a.GetRayName(i) == "Mercury - opposition") {
            found = true;
            // Mercury's opposition falls at 100 + 180 = 280. From the Sun at 0 Aries, its arc is
            // RA(280).
            EXPECT_NEAR(a.GetRayDate(i), kJ2000 + RightAscension(280, eps) * kYear, 1e-6);
        }
        if (a.GetRayName(i) == "Saturn - inferior sextile") {  // 300 + 300 = 240
            EXPECT_NEAR(a.GetRayDate(i), kJ2000 + RightAscension(240, eps) * kYear, 1e-6);
        }
    }
    EXPECT_TRUE(found);
    // Indices 56 and -1 fall outside the ray table.
    EXPECT_THROW(a.GetRayName(56), std::out_of_range);
    EXPECT_THROW(a.GetRayDate(-1), std::out_of_range);

    // Glyph names need a new run before they show up.
    a.SetUseGlyphs(true);
    a.SetAllEntered(true);
    EXPECT_EQ(a.GetRayName(0), "\u00D0 - \u00A0");
    int supSextiles = 0;
    for (int i = 0; i < TCMAscensions::kRayCount; ++i) supSextiles += a.GetRayName(i) == "\u00D0 - sup \u00A6";
    EXPECT_EQ(supSextiles, 1);
}

TEST(CMAscensions, OnlyTheConjunctionRayCarriesLatitude)
{
    const double phi = 45;
    // Returns -1 when no ray has the name, so a missing name would make the two charts look equal.
    auto dateOf = [](const TCMAscensions& a, const std::string& name) {
        for (int i = 0; i < TCMAscensions::kRayCount; ++i)
            if (a.GetRayName(i) == name) return a.GetRayDate(i);
        return -1.0;
    };
    TCMAscensions flat, withLat;
    for (TCMAscensions* a : {&flat, &withLat}) {
        a->SetStartJD(kJ2000);
        a->SetGeoLatitude(phi);
        a->SetSunLong(10);
        a->SetSaturnLong(200);
        a->SetSaturnLat(2.5);
    }
    // Only this chart uses Saturn's ecliptic latitude. The settings are otherwise identical.
    withLat.SetUseEclipticLat(true);
    flat.SetAllEntered(true);
    withLat.SetAllEntered(true);
    EXPECT_NE(dateOf(flat, "Saturn - conj"), dateOf(withLat, "Saturn - conj"));
    EXPECT_DOUBLE_EQ(dateOf(flat, "Saturn - opposition"), dateOf(withLat, "Saturn - opposition"));
    EXPECT_DOUBLE_EQ(dateOf(flat, "Saturn - superior trine"), dateOf(withLat, "Saturn - superior trine"));
}

TEST(CMAscensions, AnObliquityGivenByTheCallerServesOnlyItsOwnMoment)
{
    // Reference chart whose obliquity comes from the library at J2000.
    const TCMAscensions asked = Computed(40);
    TCMAscensions a;
    a.SetGeoLatitude(40);
    // The given obliquity is tied to the Julian day passed with it.
    a.SetKnownObliquity(kJ2000, asked.Obliquity());
    a.SetStartJD(kJ2000);
    a.SetAllEntered(true);
    // Exact equality, since the same obliquity feeds the same formulas.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(a.GetSignAscensionDegrees(k), asked.GetSignAscensionDegrees(k)) << k;
    for (int i = 0; i < a.BoundCount(); ++i) EXPECT_EQ(a.GetBoundDate(i), asked.GetBoundDate(i)) << i;

    // Another moment asks the library again rather than take the given value.
    a.SetKnownObliquity(kJ2000, 10.0);
    // A century later the given value does not apply, and the library obliquity, near 23.43, is
    // used.
    a.SetStartJD(kJ2000 + 36525);
    a.SetAllEntered(true);
    EXPECT_NEAR(a.Obliquity(), 23.43, 0.02);
    a.SetStartJD(kJ2000);
    a.SetAllEntered(true);
    // Back at the given moment, the caller's 10.0 is used again.
    EXPECT_EQ(a.Obliquity(), 10.0);
}

TEST(CMAscensions, NothingBeforeTheFirstRun)
{
    TCMAscensions a;
    // No SetAllEntered(true) has run yet, so reads give empty text and a zero count.
    EXPECT_EQ(a.GetSignAscension(0), "");
    EXPECT_EQ(a.GetRayName(0), "");
    EXPECT_EQ(a.BoundCount(), 0);
    EXPECT_THROW(a.GetBoundDate(0), std::out_of_range);
    // Sign indices are limited to 0..11 even before a run.
    EXPECT_THROW(a.GetSignAscension(12), std::out_of_range);
    // A false flag does not compute anything.
    a.SetAllEntered(false);
    EXPECT_EQ(a.BoundCount(), 0);
    EXPECT_EQ(a.SiderealMode(), TSidMode::smNone);
    EXPECT_EQ(a.Predominator(), TPredominator::prSun);
    EXPECT_EQ(a.BoundType(), TBoundType::btEgyptian);
}

}  // namespace
}  // namespace quorvel
