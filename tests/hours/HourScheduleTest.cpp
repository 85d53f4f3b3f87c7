/*
 * Tests the planetary hours worked out from ephemeris sunrise and sunset. RequestHourSchedule
 * turns a place, a zone and a date into sun times and twelve hours with rulers and text lines.
 * FindRunningHour finds the hour at a moment from a set of sun events, and TPlanetaryHourClock
 * does the same on each tick from an injected clock. Zones count hours west as positive, so
 * British Summer Time is -1. Each schedule needs a TCMSwephInt with its ephemeris path set.
 */
#include "hours/HourSchedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "time/TimeText.h"

using namespace quorvel;

namespace {
// The time text goes through whole seconds, so the result is whole minutes with the seconds
// dropped.
int Minutes(const std::string& longTime) {
    return DayFractionToSeconds(TimeTextToFraction(longTime)) / 60;
}

HourScheduleRequest Place(const char* lat, const char* lon, double zone, int y, int m, int d, bool night = false) {
    HourScheduleRequest r;
    r.latitude = lat;
    r.longitude = lon;
    r.zoneHours = zone;
    r.year = y;
    r.month = m;
    r.day = d;
    r.night = night;
    return r;
}

// Julian date (UT) of a local clock time at a zone west positive.
double LocalJD(int y, int m, int d, int h, int min, double zone) {
    TCMDateTime dt;
    dt.SetTimeZone(zone);
    // The local clock time is written as long time text from minutes past midnight divided by
    // 1440.
    dt.SetLDateTime(y, m, d, FormatLongTime((h * 60 + min) / 1440.0));
    return dt.JulianDate();
}
}  // namespace

TEST(HourSchedule, LondonMidsummerDay) {
    TCMSwephInt sei;
    sei.SetEphemerisPath();
    // Friday 21 June 2024, British Summer Time: the almanac gives 4:43 and 21:21.
    auto s = RequestHourSchedule(Place("51N30 26", "0W7 39", -1, 2024, 6, 21), sei);
    ASSERT_TRUE(s.valid) << s.error;
    EXPECT_EQ(s.weekday, "Friday");
    EXPECT_NEAR(Minutes(s.sunrise), 4 * 60 + 43, 1);
    EXPECT_NEAR(Minutes(s.sunset), 21 * 60 + 21, 1);
    EXPECT_EQ(s.heading, "Hours Since Sunrise: " + s.dateText);
    ASSERT_EQ(s.hours.size(), 12u);
    const char* rulers[] = {"Venus", "Mercury", "Moon", "Saturn", "Jupiter", "Mars",
                            "Sun", "Venus", "Mercury", "Moon", "Saturn", "Jupiter"};
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(s.hours[k].ruler, rulers[k]);
        EXPECT_EQ(s.lines[k], std::string(rulers[k]) + " hr begins: " + s.hours[k].begins);
    }
    // The first day hour starts at sunrise, in the same text.
    EXPECT_EQ(s.hours[0].begins, s.sunrise);
    // Equal hours of (21:21 - 4:43) / 12, about 83 minutes.
    EXPECT_NEAR(Minutes(s.hours[1].begins) - Minutes(s.hours[0].begins), 83, 1);
    EXPECT_FALSE(s.definition.empty());
}

TEST(HourSchedule, NightHoursRunPastMidnight) {
    TCMSwephInt sei;
    sei.SetEphemerisPath();
    // The night after Saturday's day starts with Mercury and ends with Mars.
    auto s = RequestHourSchedule(Place("51N30 26", "0W7 39", -1, 2024, 6, 22, true), sei);  // Saturday
    ASSERT_TRUE(s.valid) << s.error;
    EXPECT_EQ(s.kind, "Night");
    EXPECT_EQ(s.hours[0].ruler, "Mercury");
    EXPECT_EQ(s.hours[11].ruler, "Mars");
    EXPECT_EQ(s.hours[0].begins, s.sunset);
    EXPECT_LT(Minutes(s.hours[11].begins), 5 * 60);  // early morning, after midnight
    EXPECT_EQ(s.heading.rfind("Hours Since Sunset: ", 0), 0u);
}

// At 78 degrees north the Sun neither rises nor sets at either solstice, so both requests fail
// with the same message and no hours.
TEST(HourSchedule, PolarDayAndNightHaveNoUnequalHours) {
    TCMSwephInt sei;
    sei.SetEphemerisPath();
    for (int month : {6, 12}) {
        auto s = RequestHourSchedule(Place("78N13 23", "15E38 47", -1, 2024, month, 21), sei);
        EXPECT_FALSE(s.valid);
        EXPECT_EQ(s.error, kNoUnequalHoursMessage);
        EXPECT_TRUE(s.hours.empty());
    }
}

TEST(HourSchedule, SunsetAfterLocalMidnight) {
    // Reykjavik keeps GMT all year, so at midsummer the Sun sets after midnight.
    TSunEventSource source;
    SunObserver reykjavik;
    reykjavik.latitude = 64.1466;
    reykjavik.longitude = -21.9426;
    const double jd = LocalJD(2024, 6, 21, 23, 0, 0);
    const SunEvents& ev = source.EventsAround(jd, reykjavik);
    double sunset = 0;
    for (const auto& e : ev.events)
        if (!e.rise && e.jd > jd && (sunset == 0 || e.jd < sunset)) sunset = e.jd;
    // The checks below only make sense if the sunset falls on the next calendar day.
    ASSERT_GT(sunset, LocalJD(2024, 6, 22, 0, 0, 0)) << "precondition: the sunset falls after midnight";

    // Shortly before that sunset, past midnight, it is still Friday's twelfth day hour.
    const double beforeSet = sunset - 1.0 / 1440;
    // The second argument is the zone in hours, 0 for Reykjavik.
    auto r = FindRunningHour(beforeSet, 0, ev);
    ASSERT_TRUE(r.valid);
    EXPECT_TRUE(r.diurnal);
    EXPECT_EQ(r.hour, 12);
    EXPECT_EQ(r.dayRuler, "Venus");
    // Just after it, the night that belongs to Friday.
    auto n = FindRunningHour(sunset + 1.0 / 1440, 0, ev);
    ASSERT_TRUE(n.valid);
    EXPECT_FALSE(n.diurnal);
    EXPECT_EQ(n.dayRuler, "Venus");
    EXPECT_EQ(n.hourRuler, "Mars");  // Friday night's first hour
    // The day's schedule has hours of positive length ending at that sunset.
    TCMSwephInt sei;
    sei.SetEphemerisPath();
    auto s = RequestHourSchedule(Place("64N8 48", "21W56 33", 0, 2024, 6, 21), sei);
    ASSERT_TRUE(s.valid) << s.error;
    // The schedule and the event source are allowed to disagree by up to 2 minutes on the sunset.
    EXPECT_NEAR(s.sunsetJD, sunset, 2.0 / 1440);
    // The eleventh and twelfth day hours must not fold back past midnight.
    EXPECT_GT(s.hours[11].beginsJD, s.hours[10].beginsJD);
}

TEST(PlanetaryHourClock, TicksReuseTheSunTimesOfTheDay) {
    // Zone 8 is 8 hours west, so 12:30 local is 20:30 UT.
    double now = LocalJD(2024, 1, 3, 12, 30, 8);  // Wednesday in Eugene, Oregon
    TPlanetaryHourClock clock([&now] { return now; });
    ASSERT_TRUE(clock.SetPlace("44N3 7", "123W5 12"));
    clock.SetZoneHours(8);
    clock.Tick();
    // RiseSetCalls counts the sun computations. If it stays unchanged over the next five minutes
    // of ticks, the day's sun times were reused.
    const long calls = clock.Sun().RiseSetCalls();
    EXPECT_GT(calls, 0);
    EXPECT_TRUE(clock.Moment().HasUnequalHours());
    EXPECT_TRUE(clock.Moment().Diurnal());
    EXPECT_EQ(clock.Moment().SectWatcher(), "Mercury");
    for (int i = 0; i < 30; ++i) {
        now += 10.0 / 86400;
        clock.Tick();
    }
    EXPECT_EQ(clock.Sun().RiseSetCalls(), calls);
    // Another place asks the ephemeris again.
    ASSERT_TRUE(clock.SetPlace("51N30 26", "0W7 39"));
    clock.Tick();
    EXPECT_GT(clock.Sun().RiseSetCalls(), calls);
    // A latitude string that cannot be read makes SetPlace return false.
    EXPECT_FALSE(clock.SetPlace("91X0", "0W0 0"));
}

TEST(PlanetaryHourClock, TipStaysWithinTheTrayLimit) {
    double now = LocalJD(2024, 1, 3, 12, 30, 8);
    TPlanetaryHourClock clock([&now] { return now; });
    clock.SetPlace("44N3 7", "123W5 12");
    clock.SetZoneHours(8);
    clock.Tick();
    std::string tip = clock.TipText();
    // The tip always ends in a space.
    EXPECT_EQ(tip.back(), ' ');
    EXPECT_NE(tip.find(" Hour: "), std::string::npos);
    EXPECT_NE(tip.find(" minutes to go"), std::string::npos);
    std::string alert(300, 'x');
    alert += "\u00e9";
    // The alert is 300 bytes plus a two-byte character, and the whole tip is cut to at most 127
    // bytes.
    EXPECT_LE(clock.TipText(alert).size(), 127u);
    // Polar night: the tip says so instead of naming an hour.
    clock.SetPlace("78N13 23", "15E38 47");
    clock.SetZoneHours(-1);
    now = LocalJD(2024, 12, 21, 12, 0, -1);
    clock.Tick();
    EXPECT_FALSE(clock.Moment().HasUnequalHours());
    EXPECT_EQ(clock.TipText().find("No unequal hours"), 0u);
}

namespace {

// The schedule and the running hour write the same bound the same way, to
// the second, on days and nights of several places and seasons.
TEST(HourSchedule, ScheduleAndRunningHourShowTheSameBounds) {
    struct Case {
        const char* lat;
        const char* lon;
        double zone;
        int m, d;
    };
    // Zones west are positive, so 7 and 8 are Oregon's summer and winter time and -1, -9 and -10
    // lie east.
    const Case cases[] = {{"44N3 7", "123W5 12", 7, 6, 21},  {"44N3 7", "123W5 12", 8, 12, 21},
                          {"51N30 26", "0W7 39", -1, 3, 20}, {"35N41 22", "139E41 30", -9, 9, 2},
                          {"33S52 4", "151E12 26", -10, 7, 4}};
    int compared = 0;
    for (const Case& c : cases) {
        for (bool night : {false, true}) {
            TCMSwephInt sei;
            sei.SetEphemerisPath();
            const HourScheduleResult s = RequestHourSchedule(Place(c.lat, c.lon, c.zone, 2024, c.m, c.d, night), sei);
            ASSERT_TRUE(s.valid) << c.lat << " " << s.error;
            // The clock is sampled at the middle of each hour, with one hour's length taken from
            // the first two starts.
            const double length = s.hours.size() > 1 ? s.hours[1].beginsJD - s.hours[0].beginsJD : 0.0;
            // The last hour is skipped because its end is not in the list. 5 places, day and
            // night, times 11 hours gives the 110 below.
            for (size_t k = 0; k + 1 < s.hours.size(); ++k) {
                double now = s.hours[k].beginsJD + length / 2;
                TPlanetaryHourClock clock([&now] { return now; });
                ASSERT_TRUE(clock.SetPlace(c.lat, c.lon));
                clock.SetZoneHours(c.zone);
                clock.Tick();
                ASSERT_TRUE(clock.Moment().HasUnequalHours());
                EXPECT_EQ(clock.Moment().PlanetaryHr(), s.hours[k].ruler) << c.lat << " hour " << k + 1;
                EXPECT_EQ(clock.Moment().PHrBegins(), s.hours[k].begins) << c.lat << " hour " << k + 1;
                EXPECT_EQ(clock.Moment().PHrEnds(), s.hours[k + 1].begins) << c.lat << " hour " << k + 1;
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 110);
}

TEST(ClockText, OneRuleForEveryMomentWrittenAsAClockTime) {
    // 2024-06-21 19:30:00 UT is 12:30:00 PM at 7 hours west.
    const double jd = 2460483.3125;
    EXPECT_EQ(ClockTextOfJulianDate(jd, 7.0), "12:30:00 PM");
    EXPECT_EQ(ClockTextOfJulianDate(jd + 0.9 / 86400.0, 7.0), "12:30:00 PM");  // whole seconds, not rounded up
    EXPECT_EQ(ClockTextOfJulianDate(jd - 0.0001 / 86400.0, 7.0), "12:30:00 PM");  // below a millisecond: noise
    // At 9.5 hours east, 19:30 + 9:30 is 29:00, which is 5:00 AM the next day.
    EXPECT_EQ(ClockTextOfJulianDate(jd, -9.5), "5:00:00 AM");
}

}  // namespace
