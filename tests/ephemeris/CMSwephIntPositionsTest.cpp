// Positions, houses, obliquity, coordinates, offsets and nodes of TCMSwephInt,
// against published values and against the library asked directly.
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "EpheTestSupport.h"

namespace quorvel::test {
namespace {

// Asks swe_calc_ut directly and returns one of its six outputs; this file reads element 0 for
// longitude, 1 for latitude and 3 for longitude speed. The error text is dropped.
double Raw(double jdUT, int body, int flags, int element = 0) {
    std::array<double, 6> x{};
    char err[AS_MAXCH] = {};
    swe_calc_ut(jdUT, body, flags, x.data(), err);
    return x[static_cast<std::size_t>(element)];
}

// Adding 540 (360 + 180) keeps the fmod argument positive for angles in 0..360, so the result is
// the short way round, 0 to 180; for example 350 and 10 give 880 mod 360 = 160, minus 180 = -20,
// so 20.
double AngleDiff(double a, double b) {
    double d = std::fmod(a - b + 540.0, 360.0) - 180.0;
    return std::fabs(d);
}

using Positions = EphemerisTest;

// The example is given in dynamical time, so UTFromET converts it before the UT setter is called.
TEST_F(Positions, SunAgainstMeeus) {
    // Meeus, Astronomical Algorithms, example 25.b: 1992 October 13.0 TD,
    // apparent longitude 199 deg 54' 21.818" (full VSOP87), latitude +0.72".
    se.SetJulianDateUT(UTFromET(2448908.5));
    const double lon = se.GetPlanetEcLong(Body::Sun);
    EXPECT_NEAR(lon, 199.0 + 54.0 / 60.0 + 21.818 / 3600.0, 1.0 * kArcSecond);
    EXPECT_NEAR(se.GetPlanetEcLat(Body::Sun), 0.72 * kArcSecond, 0.5 * kArcSecond);
    // Distance in astronomical units.
    EXPECT_NEAR(se.GetPlanetDist(Body::Sun), 0.99760775, 1e-6);
}

TEST_F(Positions, MoonAgainstMeeus) {
    // Meeus example 47.a: 1992 April 12, 0h TD: apparent longitude
    // 133.167265 deg, latitude -3.229126 deg, distance 368409.7 km. The
    // example's abridged lunar theory is good to a few seconds of arc only.
    se.SetJulianDateUT(UTFromET(2448724.5));
    EXPECT_NEAR(se.GetPlanetEcLong(Body::Moon), 133.167265, 5.0 * kArcSecond);
    EXPECT_NEAR(se.GetPlanetEcLat(Body::Moon), -3.229126, 5.0 * kArcSecond);
    // The getter gives astronomical units, so it is multiplied by kilometres per au to compare
    // with the example's 368409.7 km within 50 km.
    EXPECT_NEAR(se.GetPlanetDist(Body::Moon) * 149597870.7, 368409.7, 50.0);
}

TEST_F(Positions, EveryBodyAndSettingMatchesTheLibraryAskedDirectly) {
    const int bodies[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 17, 18, 19, 20};
    const double dates[] = {2415020.5, 2451545.0, 2460482.75};
    // Forced calculation makes every getter recompute; without it, a body cached at the first date
    // would be returned for the later dates too.
    se.SetForceCalculation(true);
    se.SetLatitude(48.85);
    se.SetLongitude(2.35);
    se.SetHeight(35);
    struct Mode { bool equatorial, topocentric, heliocentric; TZodiacMode zodiac; };
    const Mode modes[] = {
        {false, false, false, TZodiacMode::zmTropical},
        {true, false, false, TZodiacMode::zmTropical},
        {false, true, false, TZodiacMode::zmTropical},
        {false, false, true, TZodiacMode::zmTropical},
        {false, false, false, TZodiacMode::zmLahiri},
    };
    for (const auto& m : modes) {
        se.SetEquatorial(m.equatorial);
        se.SetTopocentric(m.topocentric);
        se.SetHeliocentric(m.heliocentric);
        se.SetZodiacMode(m.zodiac);
        // The speed bit is always expected, and each mode switched on adds its own bit.
        int flags = kFlagSpeed | (m.equatorial ? kFlagEquatorial : 0) |
                    (m.topocentric ? kFlagTopocentric : 0) | (m.heliocentric ? kFlagHeliocentric : 0) |
                    (m.zodiac != TZodiacMode::zmTropical ? kFlagSidereal : 0);
        for (double jd : dates) {
            se.SetJulianDateUT(jd);
            for (int b : bodies) {
                if (m.heliocentric && (b == 0 || b == 1 || b == 10 || b == 11)) continue;
                const double lon = se.GetPlanetEcLong(b);
                EXPECT_EQ(se.IFlag(), flags);
                // Raw goes through the library's shared settings, so the same observer and
                // sidereal mode are set there after the instance's call and before the direct one.
                if (m.topocentric) sweph_state::SetObserver(2.35, 48.85, 35.0);
                if (m.zodiac != TZodiacMode::zmTropical) sweph_state::SetSiderealMode(SE_SIDM_LAHIRI);
                EXPECT_NEAR(lon, Raw(jd, b, flags, 0), 1e-9) << "body " << b << " jd " << jd;
                EXPECT_NEAR(se.GetPlanetEcLat(b), Raw(jd, b, flags, 1), 1e-9);
                EXPECT_NEAR(se.GetPlanetSpeed(b), Raw(jd, b, flags, 3), 1e-9);
            }
        }
    }
    // Google Test builds the message only when the expectation fails, so front() is read only when
    // the list is not empty.
    EXPECT_TRUE(se.ErrorStrings().empty()) << se.ErrorStrings().front();
}

// A new date alone does not refresh Mars. InitializePlanets does, and 30 days later Mars has moved
// more than 10 degrees. Forcing a calculation back at the first date gives exactly the first value
// again.
TEST_F(Positions, OneBodyCacheIsKeyedByBodyOnly) {
    se.SetJulianDateUT(2451545.0);
    const double first = se.GetPlanetEcLong(Body::Mars);
    se.SetJulianDateUT(2451575.0);
    EXPECT_EQ(se.GetPlanetEcLong(Body::Mars), first);  // cached
    se.InitializePlanets();
    const double moved = se.GetPlanetEcLong(Body::Mars);
    EXPECT_GT(AngleDiff(moved, first), 10.0);
    se.SetJulianDateUT(2451545.0);
    se.SetForceCalculation(true);
    EXPECT_EQ(se.GetPlanetEcLong(Body::Mars), first);
}

// Computing the Sun first at another date checks that the text is not taken from that earlier
// position.
TEST_F(Positions, ZodiacPositionIsAlwaysFresh) {
    se.SetJulianDateUT(UTFromET(2448908.5));
    se.GetPlanetEcLong(Body::Sun);
    se.SetJulianDateUT(2451545.0);
    EXPECT_EQ(se.GetZodiacPosition(Body::Sun).substr(0, 10), "10 Cp 22 8");
    se.SetUseGlyph(true);
    EXPECT_EQ(se.GetZodiacPosition(Body::Sun).substr(0, 10), "10 \u00F3 22 8");
}

TEST_F(Positions, RightAscensionText) {
    se.SetEquatorial(true);
    se.SetJulianDateUT(2451545.0);
    const double ra = se.GetPlanetRAsc(Body::Sun);
    // Equatorial mode puts right ascension in element 0 of the direct call.
    EXPECT_NEAR(ra, Raw(2451545.0, 0, kFlagSpeed | kFlagEquatorial), 1e-9);
    EXPECT_EQ(se.GetPlanetRAStr(Body::Sun), FormatRightAscension(ra));
    EXPECT_EQ(se.GetPlanetRAStr(Body::Sun).substr(0, 7), "18 h 45");
    EXPECT_NEAR(se.GetPlanetDecl(Body::Sun), -23.03, 0.01);
}

// --- Sidereal zodiac and observer -------------------------------------------

TEST_F(Positions, LahiriPassesModeOneAndTropicalClearsTheSiderealBit) {
    se.SetJulianDateUT(2451545.0);
    se.SetZodiacMode(TZodiacMode::zmLahiri);
    EXPECT_NEAR(se.GetAyanamsa(), 23.857, 0.001);  // Lahiri at J2000
    // Putting the library in the same mode makes the direct ayanamsa call, which is asked in ET,
    // comparable.
    sweph_state::SetSiderealMode(SE_SIDM_LAHIRI);
    EXPECT_DOUBLE_EQ(se.GetAyanamsa(), swe_get_ayanamsa(se.JulianDateET()));
    // The Sun is cached by body, so it must be cleared before the sidereal position is read.
    se.InitializePlanets();
    const double sidereal = se.GetPlanetEcLong(Body::Sun);
    EXPECT_TRUE(se.IFlag() & kFlagSidereal);
    se.SetZodiacMode(TZodiacMode::zmTropical);
    se.InitializePlanets();
    const double tropical = se.GetPlanetEcLong(Body::Sun);
    EXPECT_FALSE(se.IFlag() & kFlagSidereal);
    // Positions are apparent: the offset includes the nutation (-13.9").
    EXPECT_NEAR(tropical - sidereal, 23.857 - 13.9 * kArcSecond, 0.5 * kArcSecond);
    // In the tropical zodiac the offset is zero.
    EXPECT_EQ(se.GetAyanamsa(), 0.0);
}

TEST_F(Positions, EachInstanceKeepsItsOwnSiderealModeAndObserver) {
    // Settings made on one instance, or a CloseSweph(), must not change
    // another instance's results.
    TCMSwephInt lahiri, fagan, paris, sydney;
    for (TCMSwephInt* s : {&lahiri, &fagan, &paris, &sydney}) {
        s->SetUseJDEntered(true);
        s->SetJulianDateUT(2460000.25);
        s->SetForceCalculation(true);
    }
    lahiri.SetZodiacMode(TZodiacMode::zmLahiri);
    fagan.SetZodiacMode(TZodiacMode::zmFaganBradley);
    paris.SetLatitude(48.85), paris.SetLongitude(2.35);
    sydney.SetLatitude(-33.87), sydney.SetLongitude(151.21);
    paris.SetTopocentric(true);
    sydney.SetTopocentric(true);

    // Reference values come from the library with one shared mode or observer set at a time, each
    // before its own direct call.
    const int sid = kFlagSpeed | kFlagSidereal, topo = kFlagSpeed | kFlagTopocentric;
    sweph_state::SetSiderealMode(SE_SIDM_LAHIRI);
    const double lahiriMoon = Raw(2460000.25, 1, sid);
    sweph_state::SetSiderealMode(SE_SIDM_FAGAN_BRADLEY);
    const double faganMoon = Raw(2460000.25, 1, sid);
    sweph_state::SetObserver(2.35, 48.85, 0);
    const double parisMoon = Raw(2460000.25, 1, topo);
    sweph_state::SetObserver(151.21, -33.87, 0);
    const double sydneyMoon = Raw(2460000.25, 1, topo);
    // Without this gap the Paris and Sydney checks could not tell the two observers apart.
    ASSERT_GT(AngleDiff(parisMoon, sydneyMoon), 0.1);

    // The calls alternate between instances, so each one must set its own mode or observer again.
    // The second round runs after CloseSweph has cleared the library's settings.
    for (int round = 0; round < 2; ++round) {
        EXPECT_NEAR(lahiri.GetPlanetEcLong(1), lahiriMoon, 1e-9);
        EXPECT_NEAR(fagan.GetPlanetEcLong(1), faganMoon, 1e-9);
        EXPECT_NEAR(lahiri.GetPlanetEcLong(1), lahiriMoon, 1e-9);
        EXPECT_NEAR(paris.GetPlanetEcLong(1), parisMoon, 1e-9);
        EXPECT_NEAR(sydney.GetPlanetEcLong(1), sydneyMoon, 1e-9);
        EXPECT_NEAR(paris.GetPlanetEcLong(1), parisMoon, 1e-9);
        fagan.CloseSweph();  // the library forgets mode and observer
    }
    // An observer that moves after Topocentric was set is followed.
    paris.SetLatitude(-33.87), paris.SetLongitude(151.21);
    EXPECT_NEAR(paris.GetPlanetEcLong(1), sydneyMoon, 1e-9);
}

// --- Houses -------------------------------------------------------------------

TEST_F(Positions, HousesFromDateAndFromTheMeridianAgree) {
    const double jd = 2460482.75, lat = 51.5, lon = -0.13;
    se.SetJulianDateUT(jd);
    se.SetLatitude(lat);
    se.SetLongitude(lon);
    se.SetHouseSystem(THouseSystem::hsPlacidus);
    se.ComputeHouses(false);
    std::array<double, 13> cusps{};
    std::array<double, 10> angles{};
    // Placidus is asked for directly; cusps are indexed 1 to 12, and angles[0] and angles[1] hold
    // the ascendant and midheaven.
    swe_houses(jd, lat, lon, 'P', cusps.data(), angles.data());
    for (int i = 1; i <= 12; ++i) EXPECT_NEAR(se.GetHouseCusp(i), cusps[static_cast<std::size_t>(i)], 1e-9);
    EXPECT_NEAR(se.Ascendant(), angles[0], 1e-9);
    EXPECT_NEAR(se.Midheaven(), angles[1], 1e-9);

    const double asc = se.Ascendant(), cusp11 = se.GetHouseCusp(11);
    // Local sidereal time in hours is Greenwich sidereal time plus the east longitude divided by
    // 15; ComputeHouses(true) works from this meridian instead of the date.
    se.SetLST(swe_sidtime(jd) + lon / 15.0);
    se.ComputeHouses(true);
    EXPECT_NEAR(se.Ascendant(), asc, 1e-6);
    EXPECT_NEAR(se.GetHouseCusp(11), cusp11, 1e-6);
    EXPECT_TRUE(se.ErrorStrings().empty());
}

TEST_F(Positions, MeridianHousesLeaveTheBodyCacheAlone) {
    se.SetJulianDateUT(2451545.0);
    const double mars = se.GetPlanetEcLong(Body::Mars);
    se.SetLST(6.0);
    se.ComputeHouses(true);
    // Neither meridian houses nor obliquity clear the cached Mars: the value must match exactly.
    EXPECT_EQ(se.GetPlanetEcLong(Body::Mars), mars);
    se.ObliquityEcliptic();
    EXPECT_EQ(se.GetPlanetEcLong(Body::Mars), mars);
}

TEST_F(Positions, SiderealHousesAreTropicalLessTheOffset) {
    se.SetJulianDateUT(2451545.0);
    se.SetLatitude(28.6);
    se.SetLongitude(77.2);
    se.SetHouseSystem(THouseSystem::hsEqual);
    se.ComputeHouses(false);
    const double tropicalAsc = se.Ascendant();
    se.SetZodiacMode(TZodiacMode::zmLahiri);
    // Closing the library wipes its sidereal mode, so a sidereal ascendant here can only come from
    // the instance.
    sweph_state::Close();  // the instance itself must hand its mode over
    se.ComputeHouses(false);
    // House calculation carries only the sidereal bit, with no speed bit.
    EXPECT_EQ(se.IFlag(), kFlagSidereal);
    // Like the planets, the houses differ by the ayanamsa less nutation.
    EXPECT_NEAR(AngleDiff(tropicalAsc, se.Ascendant()), 23.857 - 13.9 * kArcSecond, 1.0 * kArcSecond);
}

TEST_F(Positions, UndefinedHouseSystemNearThePoleIsReported) {
    se.SetJulianDateUT(2460482.5);
    se.SetLatitude(78.2);
    se.SetLongitude(15.6);
    se.SetHouseSystem(THouseSystem::hsPorphyry);
    // At 78.2 degrees Porphyry houses work without a message, while Placidus fails and gives
    // exactly one message naming the fallback.
    se.ComputeHouses(false);
    EXPECT_TRUE(se.ErrorStrings().empty());
    se.SetHouseSystem(THouseSystem::hsPlacidus);
    se.ComputeHouses(false);
    ASSERT_EQ(se.ErrorStrings().size(), 1u);
    EXPECT_EQ(se.ErrorStrings().front(),
              "Placidus houses cannot be computed at latitude 78.20; Porphyry cusps are given instead");
}

// --- Obliquity, coordinates, nodes ---------------------------------------------

TEST_F(Positions, ObliquityAgainstMeeus) {
    // Meeus example 22.a: 1987 April 10, 0h TD: true obliquity 23 deg 26' 36.850".
    se.SetJulianDateUT(UTFromET(2446895.5));
    EXPECT_NEAR(se.ObliquityEcliptic(), 23.0 + 26.0 / 60.0 + 36.850 / 3600.0, 0.5 * kArcSecond);
}

TEST_F(Positions, ObliquityIsAskedInUniversalTime) {
    // 500 BC: delta T is about five hours, enough to tell the time scales apart
    // in the nutation term.
    const double jd = 1538000.5;
    se.SetJulianDateUT(jd);
    // Element 0 of SE_ECL_NUT is the true obliquity, asked here with the same UT date.
    EXPECT_NEAR(se.ObliquityEcliptic(), Raw(jd, SE_ECL_NUT, 0), 1e-12);
    EXPECT_TRUE(se.ErrorStrings().empty());
}

TEST_F(Positions, EclipticToEquatorial) {
    se.SetJulianDateUT(2451545.0);
    const double eps = se.ObliquityEcliptic();
    struct Row { double lon, lat, ra, decl; };
    const Row rows[] = {
        {0.0, 0.0, 0.0, 0.0},
        {90.0, 0.0, 90.0, eps},
        {180.0, 0.0, 180.0, 0.0},
        {270.0, 0.0, 270.0, -eps},
        {90.0, 90.0 - eps, 0.0, 90.0},  // the celestial pole
    };
    for (const auto& r : rows) {
        se.FindRascDecl(r.lon, r.lat);
        if (std::fabs(r.decl) < 89.9) {
            EXPECT_NEAR(AngleDiff(se.RightAsc(), r.ra), 0.0, 1e-9) << r.lon;
        }
        EXPECT_NEAR(se.Declination(), r.decl, 1e-7) << r.lon;
    }
}

TEST_F(Positions, NodesAndApsidesOfMars) {
    // Mean heliocentric elements of Mars at J2000: node 49.56 deg, perihelion
    // 336.06 deg (of the equinox of date).
    se.SetHeliocentric(true);
    se.SetJulianDateUT(UTFromET(2451545.0));
    // Nodes and apsides are taken from mean elements; the descending node and aphelion are
    // expected 180 degrees from the ascending node and perihelion.
    se.GetNodeApsides(Body::Mars, SE_NODBIT_MEAN);
    EXPECT_NEAR(se.AscNode(), 49.56, 0.02);
    EXPECT_NEAR(se.DescNode(), 229.56, 0.02);
    EXPECT_NEAR(se.Perihelion(), 336.06, 0.02);
    EXPECT_NEAR(se.Aphelion(), 156.06, 0.02);
    EXPECT_TRUE(se.ErrorStrings().empty());
}

// --- Data files ------------------------------------------------------------------

TEST_F(Positions, WithoutDataFilesTheAnalyticalEphemerisAnswersAndSaysSo) {
    namespace fs = std::filesystem;
    // The process id keeps the empty folder apart from those of other test runs.
    const fs::path empty = fs::temp_directory_path() / ("quorvel-noephe-" + std::to_string(::getpid()));
    fs::create_directories(empty);
    se.SetEphemerisPath(empty.string());
    se.SetEphemerisPath();
    se.SetJulianDateUT(UTFromET(2448908.5));
    const double lon = se.GetPlanetEcLong(Body::Sun);
    EXPECT_NEAR(lon, 199.0 + 54.0 / 60.0 + 21.818 / 3600.0, 1.0 * kArcSecond);
    // The returned flags show the analytical ephemeris was used, and the error list says so.
    EXPECT_TRUE(se.ReturnedFlags() & SEFLG_MOSEPH);
    ASSERT_FALSE(se.ErrorStrings().empty());
    EXPECT_NE(se.ErrorStrings().front().find("Moshier"), std::string::npos) << se.ErrorStrings().front();

    // A body the analytical ephemeris lacks is an error, reported, not a zero.
    se.ClearErrorStrings();
    // Ceres is not in the analytical ephemeris, so asking for it must leave an error.
    se.GetPlanetEcLong(Body::Ceres);
    EXPECT_FALSE(se.ErrorStrings().empty());

    // The test folder is set again before the empty one is removed, the same way it was set above,
    // so later tests read the data files.
    se.SetEphemerisPath(EpheFolder());
    se.SetEphemerisPath();
    fs::remove_all(empty);
}

TEST_F(Positions, YearOneHundredComesFromTheDataFiles) {
    se.DateTimeToJulianDate(100, 3, 1, "12:00:00 PM");
    // The date found from the calendar goes back in through the UT setter, like any other date.
    se.SetJulianDateUT(se.JulianDateUT());
    for (int b : {Body::Sun, Body::Moon, Body::Saturn, Body::Pluto, Body::Ceres}) {
        // ReturnedFlags describes the last calculation, so each body is computed afresh before its
        // flags are checked.
        se.InitializePlanets();
        se.GetPlanetEcLong(b);
        EXPECT_TRUE(se.ReturnedFlags() & SEFLG_SWIEPH) << "body " << b;
        EXPECT_FALSE(se.ReturnedFlags() & SEFLG_MOSEPH) << "body " << b;
    }
    EXPECT_TRUE(se.ErrorStrings().empty()) << se.ErrorStrings().front();
}

}  // namespace
}  // namespace quorvel::test
