// Rising and setting, sun times and the sect test of TCMSwephInt.
#include <cmath>
#include <string>

#include "EpheTestSupport.h"

namespace quorvel::test {
namespace {

using RiseSet = EphemerisTest;

// Negative hours step back into the previous day, so -1.0 gives 23:00 UT of the day before. That
// is local midnight in a zone one hour ahead of UT.
double JD(int y, int m, int d, double hoursUT) { return swe_julday(y, m, d, hoursUT, SE_GREG_CAL); }

// London, 21 June 2024 (British Summer Time, one hour ahead of UT).
void PlaceInLondonAtMidsummer(TCMSwephInt& se) {
    // Latitude is north-positive and longitude east-positive, so a place west of Greenwich gets a
    // negative longitude.
    se.SetLatitude(51.5074);
    se.SetLongitude(-0.1278);
    // The rise search starts from this midnight and the set search from this noon, as the test
    // further down checks. Both are placed at local time, 23:00 and 11:00 UT.
    se.SetJulianMidnight(JD(2024, 6, 21, -1.0));
    se.SetJulianNoon(JD(2024, 6, 21, 11.0));
}

// Longyearbyen, Svalbard (78 deg 13' N), on a day of the given month.
void PlaceInLongyearbyen(TCMSwephInt& se, int month) {
    se.SetLatitude(78.2232);
    se.SetLongitude(15.6267);
    // The same one-hour offset is used in both months. The rise/set test below works in a zone two
    // hours ahead and passes -2.0 instead.
    se.SetJulianMidnight(JD(2024, month, 21, -1.0));
    se.SetJulianNoon(JD(2024, month, 21, 11.0));
}

// GetSunriseSunset fills four times, each with its own status. SunriseT must lie about one day
// after Sunrise, and SunsetY about one day before Sunset. The wider two-minute tolerance leaves
// room for the times moving from one day to the next.
TEST_F(RiseSet, SunTimesInLondonAtMidsummer) {
    // Published: sunrise 04:43, sunset 21:21 BST, i.e. 03:43 and 20:21 UT.
    PlaceInLondonAtMidsummer(se);
    se.GetSunriseSunset();
    ASSERT_EQ(se.SunriseStatus(), RiseSetStatus::Found);
    ASSERT_EQ(se.SunsetStatus(), RiseSetStatus::Found);
    EXPECT_NEAR(se.Sunrise(), JD(2024, 6, 21, 3.0 + 43.0 / 60.0), kMinute);
    EXPECT_NEAR(se.Sunset(), JD(2024, 6, 21, 20.0 + 21.0 / 60.0), kMinute);
    EXPECT_EQ(se.SunriseTStatus(), RiseSetStatus::Found);
    EXPECT_EQ(se.SunsetYStatus(), RiseSetStatus::Found);
    EXPECT_NEAR(se.SunriseT() - se.Sunrise(), 1.0, 2 * kMinute);
    EXPECT_NEAR(se.Sunset() - se.SunsetY(), 1.0, 2 * kMinute);
    // Nothing went wrong, so nothing is said.
    EXPECT_TRUE(se.ErrorStrings().empty());
}

// FindRiseSet takes its own start instant, body and event, and ignores the stored midnight and
// noon. Both searches here start at 0h UT. The setting found therefore comes earlier in the day
// (0.12130 d) than the rising (0.51766 d).
TEST_F(RiseSet, VenusAtBostonAgainstMeeus) {
    // Meeus example 15.a: 1988 March 20, Boston (42 deg 20' N, 71 deg 05' W):
    // Venus rises at 0.51766 d and sets at 0.12130 d (UT).
    se.SetLatitude(42.0 + 20.0 / 60.0);
    se.SetLongitude(-(71.0 + 5.0 / 60.0));
    const double day = JD(1988, 3, 20, 0.0);
    // The returned RiseSetResult carries status, jd and message together, so a caller can tell a
    // missing event from a real time.
    RiseSetResult rise = se.FindRiseSet(day, Body::Venus, kEventRise);
    RiseSetResult set = se.FindRiseSet(day, Body::Venus, kEventSet);
    ASSERT_EQ(rise.status, RiseSetStatus::Found);
    ASSERT_EQ(set.status, RiseSetStatus::Found);
    EXPECT_NEAR(rise.jd, day + 0.51766, kMinute);
    EXPECT_NEAR(set.jd, day + 0.12130, kMinute);
    EXPECT_TRUE(rise.message.empty());
}

// December gives polar night and June gives polar day, and both must report NeverRisesOrSets. Each
// month uses a fresh instance, so nothing carries over from the first pass.
TEST_F(RiseSet, PolarNightAndPolarDayNeverGiveATime) {
    for (int month : {12, 6}) {
        TCMSwephInt s;
        Prepare(s);
        PlaceInLongyearbyen(s, month);
        // The comma operator chains four setters. The sentinel values 1 to 4 prove that an event
        // that never happens leaves each stored time as it was instead of zeroing it.
        s.SetSunrise(1.0), s.SetSunset(2.0), s.SetSunriseT(3.0), s.SetSunsetY(4.0);
        s.GetSunriseSunset();
        EXPECT_EQ(s.SunriseStatus(), RiseSetStatus::NeverRisesOrSets) << month;
        EXPECT_EQ(s.SunsetStatus(), RiseSetStatus::NeverRisesOrSets) << month;
        EXPECT_EQ(s.SunriseTStatus(), RiseSetStatus::NeverRisesOrSets) << month;
        EXPECT_EQ(s.SunsetYStatus(), RiseSetStatus::NeverRisesOrSets) << month;
        EXPECT_EQ(s.Sunrise(), 1.0);
        EXPECT_EQ(s.Sunset(), 2.0);
        EXPECT_EQ(s.SunriseT(), 3.0);
        EXPECT_EQ(s.SunsetY(), 4.0);
        // The library's explanation reaches the message list.
        EXPECT_EQ(s.ErrorStrings().size(), 4u);

        // A direct search reports the same status and hands the library's explanation back in
        // message.
        RiseSetResult r = s.FindRiseSet(s.JulianMidnight(), Body::Sun, kEventRise);
        EXPECT_EQ(r.status, RiseSetStatus::NeverRisesOrSets);
        EXPECT_FALSE(r.message.empty());

        s.SetPlanet(Body::Sun);
        s.SetWhichTrans(kEventSet);
        // With no event, RiseSetTrans returns 0.0, so the status is the only way to tell this from
        // a real answer.
        EXPECT_EQ(s.RiseSetTrans(), 0.0);
        EXPECT_EQ(s.RiseSetTransStatus(), RiseSetStatus::NeverRisesOrSets);

        // Sect: the Sun's altitude decides, at noon and at midnight alike.
        for (double hour : {-1.0, 11.0, 20.0}) {
            // The hours -1, 11 and 20 UT cover local midnight, noon and evening. The Sun is
            // diurnal at all three in June and at none in December, so the clock hour plays no
            // part.
            s.SetJulianDateUT(JD(2024, month, 21, hour));
            EXPECT_EQ(s.IsDiurnal(), month == 6) << month << " " << hour;
        }
    }
}

TEST_F(RiseSet, DayWithoutSunsetIsJudgedByAltitude) {
    // Longyearbyen on 18 April 2024 (zone two hours ahead of UT): the Sun
    // rises at about 01:22 and then no longer sets.
    se.SetLatitude(78.2232);
    se.SetLongitude(15.6267);
    // Here the zone is two hours ahead of UT, so local midnight is -2.0 and local noon 10.0 UT.
    se.SetJulianMidnight(JD(2024, 4, 18, -2.0));
    se.SetJulianNoon(JD(2024, 4, 18, 10.0));
    se.GetSunriseSunset();
    ASSERT_EQ(se.SunriseStatus(), RiseSetStatus::Found);
    ASSERT_EQ(se.SunsetStatus(), RiseSetStatus::NeverRisesOrSets);
    // A sunrise was found this day, yet a moment before it counts as nocturnal. Later, with no
    // sunset found, a late hour still counts as diurnal.
    se.SetJulianDateUT(JD(2024, 4, 18, -1.5));  // 00:30, before the rising
    EXPECT_FALSE(se.IsDiurnal());
    se.SetJulianDateUT(JD(2024, 4, 18, 21.0));  // 23:00, the Sun still up
    EXPECT_TRUE(se.IsDiurnal());
}

// The comparison is strict at both edges. The exact rise and set instants count as not diurnal,
// while one minute inside the interval counts.
TEST_F(RiseSet, IsDiurnalIsStrictAtTheEdges) {
    PlaceInLondonAtMidsummer(se);
    se.GetSunriseSunset();
    const double rise = se.Sunrise(), set = se.Sunset();
    struct Row { double jd; bool diurnal; };
    const Row rows[] = {
        {rise, false}, {rise + kMinute, true}, {rise - kMinute, false},
        {set, false},  {set - kMinute, true},  {set + kMinute, false},
    };
    for (const auto& r : rows) {
        se.SetJulianDateUT(r.jd);
        EXPECT_EQ(se.IsDiurnal(), r.diurnal) << (r.jd - rise) * 1440.0;
    }
    // After the sunrise search and the sect checks, Planet reads Sun and WhichTrans reads
    // kEventSet.
    EXPECT_EQ(se.Planet(), Body::Sun);
    EXPECT_EQ(se.WhichTrans(), kEventSet);
}

// Setting a star for RiseSetTrans must not change what GetSunriseSunset and IsDiurnal use for the
// Sun.
TEST_F(RiseSet, AStarSetForRiseSetTransLeavesTheSunAlone) {
    PlaceInLondonAtMidsummer(se);
    se.GetSunriseSunset();
    const double rise = se.Sunrise();
    se.SetStar("Aldebaran");
    se.SetWhichTrans(kEventRise);
    const double star = se.RiseSetTrans();
    EXPECT_EQ(se.RiseSetTransStatus(), RiseSetStatus::Found);
    // A gap of more than five minutes shows the result belongs to the star, not the Sun.
    EXPECT_GT(std::fabs(star - rise), 5 * kMinute);
    EXPECT_EQ(se.Star(), "Aldebaran");  // the library's rewriting stays inside

    // The library writes its result times into tret, with the event in tret[0]. The star buffer is
    // sized so the library can write a longer name back into it.
    double tret[10] = {};
    char star2[2 * SE_MAX_STNAME + 1] = "Aldebaran";
    char err[AS_MAXCH] = {};
    // The library takes longitude first, then latitude and height. The pressure 1013.25 and
    // temperature 25.0 match the defaults checked in the settings tests. The close match shows
    // RiseSetTrans for a star searches from JulianMidnight with those values.
    double geo[3] = {-0.1278, 51.5074, 0.0};
    swe_rise_trans(se.JulianMidnight(), 0, star2, 0, SE_CALC_RISE, geo, 1013.25, 25.0, tret, err);
    EXPECT_NEAR(star, tret[0], 1e-9);

    // Recomputing gives bit-for-bit the same sunrise, and sect is still judged by the Sun after
    // the star was set.
    se.GetSunriseSunset();
    EXPECT_EQ(se.Sunrise(), rise);
    se.SetJulianDateUT(rise + 10 * kMinute);
    EXPECT_TRUE(se.IsDiurnal());
}

TEST_F(RiseSet, RiseSetTransSearchesRisingFromMidnightAndSettingFromNoon) {
    PlaceInLondonAtMidsummer(se);
    se.SetPlanet(Body::Moon);
    se.SetWhichTrans(kEventRise);
    const double rise = se.RiseSetTrans();
    // Exact equality holds because both paths run the same computation from the same start.
    EXPECT_EQ(rise, se.FindRiseSet(se.JulianMidnight(), Body::Moon, kEventRise).jd);
    se.SetWhichTrans(kEventSet);
    const double set = se.RiseSetTrans();
    EXPECT_EQ(set, se.FindRiseSet(se.JulianNoon(), Body::Moon, kEventSet).jd);
    // The setting is searched from noon, so it can only come after noon.
    EXPECT_GT(set, se.JulianNoon());
}

TEST_F(RiseSet, SunriseDefinitions) {
    PlaceInLondonAtMidsummer(se);
    // Slot i holds the times for defs[i].
    double rises[3], sets[3];
    const TSunriseDefinition defs[] = {TSunriseDefinition::UpperLimb, TSunriseDefinition::DiscCentre,
                                       TSunriseDefinition::DiscCentreNoRefraction};
    for (int i = 0; i < 3; ++i) {
        se.SetSunriseDefinition(defs[i]);
        se.GetSunriseSunset();
        rises[i] = se.Sunrise();
        sets[i] = se.Sunset();
    }
    // The centre of the disc rises after its upper limb, and later still
    // without the lift of refraction.
    EXPECT_GT(rises[1] - rises[0], 1.5 * kMinute);
    // Sunset runs the other way: each later definition makes the Sun set earlier, so sets[0] >
    // sets[1] > sets[2].
    EXPECT_GT(rises[2] - rises[1], 3.0 * kMinute);
    EXPECT_GT(sets[0] - sets[1], 1.5 * kMinute);
    EXPECT_GT(sets[1] - sets[2], 3.0 * kMinute);
}

// A NaN latitude or a NaN start date gives Error, not a time, and each adds one message. A NaN
// Julian date makes GetPlanetEcLong return 0.0 and add a third.
TEST_F(RiseSet, InvalidPlaceOrDateIsAnErrorNotATime) {
    PlaceInLondonAtMidsummer(se);
    se.SetLatitude(std::nan(""));
    EXPECT_EQ(se.FindRiseSet(se.JulianMidnight(), Body::Sun, kEventRise).status, RiseSetStatus::Error);
    se.SetLatitude(51.5);
    EXPECT_EQ(se.FindRiseSet(std::nan(""), Body::Sun, kEventRise).status, RiseSetStatus::Error);
    EXPECT_EQ(se.ErrorStrings().size(), 2u);
    se.SetJulianDateUT(std::nan(""));
    EXPECT_EQ(se.GetPlanetEcLong(Body::Sun), 0.0);
    EXPECT_EQ(se.ErrorStrings().size(), 3u);
}

}  // namespace
}  // namespace quorvel::test
