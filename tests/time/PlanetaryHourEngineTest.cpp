/*
 * Checks the planetary-hour engine. It finds the weekday of a Julian moment and the day ruler and
 * first night ruler of each weekday, and it steps rulers in Chaldean order. FindRunningHour takes
 * a list of sunrises and sunsets, finds the pair around a moment, and splits that span into twelve
 * equal hours. It reports the running hour, its rulers, its start, and the minutes elapsed and
 * remaining. HourSequence lists the twelve hours of a span from a first ruler.
 */
#include "time/PlanetaryHourEngine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvel;

namespace {
constexpr double kWed = 2460312.5;  // 3 January 2024, 0 h UT: a Wednesday
// The day plus the hours and minutes as a fraction of 1440 minutes.
double At(double day, int h, int m = 0) { return day + (h * 60 + m) / 1440.0; }

// Sunrise 6:00 and sunset 18:00 every day around Wednesday, zone 0.
SunEvents RegularDays() {
    SunEvents e;
    // Events run from Monday to Friday, so every case has a sunrise or sunset on both sides. Each
    // 12-hour span gives hours of 60 minutes, and true marks a sunrise.
    for (int d = -2; d <= 2; ++d) {
        e.events.push_back({At(kWed + d, 6), true});
        e.events.push_back({At(kWed + d, 18), false});
    }
    return e;
}
}  // namespace

TEST(PlanetaryHourEngine, RulersAndOrder) {
    // Weekdays run from 0 for Sunday to 6 for Saturday, the order of the ruler tables below.
    EXPECT_EQ(WeekdayOfMoment(kWed, 0), 3);
    EXPECT_EQ(WeekdayOfMoment(2451545.0, 0), 6);  // 1 January 2000: Saturday
    const char* firstNight[] = {"Jupiter", "Venus", "Saturn", "Sun", "Moon", "Mars", "Mercury"};
    const char* dayRuler[] = {"Sun", "Moon", "Mars", "Mercury", "Jupiter", "Venus", "Saturn"};
    for (int w = 0; w < 7; ++w) {
        EXPECT_EQ(DayRulerOfWeekday(w), dayRuler[w]);
        EXPECT_EQ(FirstNightRulerOfWeekday(w), firstNight[w]);
        // The next day's ruler follows the 24th hour.
        EXPECT_EQ(ChaldeanRuler(dayRuler[w], 25), dayRuler[(w + 1) % 7]);
    }
    // The order runs Saturn, Jupiter, Mars, Sun, Venus, Mercury, Moon and wraps, so the Moon's
    // next step is Saturn.
    EXPECT_EQ(ChaldeanRuler("Moon", 2), "Saturn");
    EXPECT_EQ(ChaldeanRuler("Pluto", 1), "");
}

// Wednesday's day hours start with Mercury, so hour 7 is six steps on: Moon, Saturn, Jupiter,
// Mars, Sun, Venus. Thursday 2:15 still falls in Wednesday's night. A sunrise or sunset opens the
// new span with 0 minutes elapsed, and Wednesday 5:59 still belongs to Tuesday's night.
TEST(PlanetaryHourEngine, RunningHourCases) {
    struct Case {
        const char* what; double jd; bool diurnal; int hour; const char* day; const char* ruler;
        double begins; double elapsed; double remaining;
    } cases[] = {
        {"Wednesday noon hour", At(kWed, 12, 30), true, 7, "Mercury", "Venus", At(kWed, 12), 30, 30},
        {"night before sunrise", At(kWed + 1, 2, 15), false, 9, "Mercury", "Venus", At(kWed + 1, 2), 15, 45},
        {"hour starting at midnight", At(kWed + 1, 0, 30), false, 7, "Mercury", "Mars", At(kWed + 1, 0), 30, 30},
        {"exactly at sunrise", At(kWed, 6), true, 1, "Mercury", "Mercury", At(kWed, 6), 0, 60},
        {"exactly at sunset", At(kWed, 18), false, 1, "Mercury", "Sun", At(kWed, 18), 0, 60},
        {"last minute of the night", At(kWed, 5, 59), false, 12, "Mars", "Venus", At(kWed, 5), 59, 1},
    };
    for (const auto& c : cases) {
        auto r = FindRunningHour(c.jd, 0, RegularDays());
        ASSERT_TRUE(r.valid) << c.what;
        EXPECT_EQ(r.diurnal, c.diurnal) << c.what;
        EXPECT_EQ(r.hour, c.hour) << c.what;
        EXPECT_EQ(r.dayRuler, c.day) << c.what;
        EXPECT_EQ(r.hourRuler, c.ruler) << c.what;
        EXPECT_NEAR(r.begins, c.begins, 1e-9) << c.what;
        EXPECT_NEAR(r.elapsedMinutes, c.elapsed, 1e-4) << c.what;
        EXPECT_NEAR(r.remainingMinutes, c.remaining, 1e-4) << c.what;
    }
}

TEST(PlanetaryHourEngine, UnequalHoursAcrossMidnight) {
    // Night 18:00 .. 5:00: hours of 55 minutes, the seventh begins 23:30.
    SunEvents e;
    e.events = {{At(kWed, 6), true}, {At(kWed, 18), false}, {At(kWed + 1, 5), true}};
    // 0:10 is 40 minutes after 23:30 and 15 minutes before the hour ends at 0:25.
    auto r = FindRunningHour(At(kWed + 1, 0, 10), 0, e);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.hour, 7);
    EXPECT_NEAR(r.elapsedMinutes, 40, 1e-4);
    EXPECT_NEAR(r.remainingMinutes, 15, 1e-4);
}

TEST(PlanetaryHourEngine, SunsetAfterLocalMidnight) {
    // Far north in June: the Sun rises Wednesday 2:40 and sets Thursday 0:30.
    // At Thursday 0:15 it is still Wednesday's twelfth day hour.
    SunEvents e;
    e.events = {{At(kWed - 1, 2, 38), true}, {At(kWed, 0, 28), false}, {At(kWed, 2, 40), true},
                {At(kWed + 1, 0, 30), false}, {At(kWed + 1, 2, 42), true}, {At(kWed + 2, 0, 32), false}};
    // The day ruler follows the sunrise that opened the span, not the calendar date of the moment.
    auto r = FindRunningHour(At(kWed + 1, 0, 15), 0, e);
    ASSERT_TRUE(r.valid);
    EXPECT_TRUE(r.diurnal);
    EXPECT_EQ(r.hour, 12);
    EXPECT_EQ(r.dayRuler, "Mercury");
    EXPECT_EQ(r.hourRuler, ChaldeanRuler("Mercury", 12));
    // And after that sunset the night still belongs to Wednesday.
    auto n = FindRunningHour(At(kWed + 1, 1, 0), 0, e);
    ASSERT_TRUE(n.valid);
    EXPECT_FALSE(n.diurnal);
    EXPECT_EQ(n.dayRuler, "Mercury");
    // The first night hour is the thirteenth from Mercury: twelve steps, five past a full round,
    // reach the Sun.
    EXPECT_EQ(n.firstRuler, "Sun");
}

TEST(PlanetaryHourEngine, NoUnequalHoursWithoutBoundingEvents) {
    // No sunrise–sunset pair encloses the moment: there are no events, only sunrises, or every
    // event comes after the moment.
    EXPECT_FALSE(FindRunningHour(At(kWed, 12), 0, SunEvents{}).valid);  // polar day or night
    SunEvents onlyRises;
    onlyRises.events = {{At(kWed, 6), true}, {At(kWed + 1, 6), true}};
    EXPECT_FALSE(FindRunningHour(At(kWed, 12), 0, onlyRises).valid);
    SunEvents later;  // every event after the moment
    later.events = {{At(kWed, 6), true}, {At(kWed, 18), false}};
    EXPECT_FALSE(FindRunningHour(At(kWed, 5), 0, later).valid);
}

TEST(PlanetaryHourEngine, SaturdayNightSequence) {
    const double sat = kWed + 3;
    // Saturday's night opens with Mercury, and twelve hours over 12 hours of night are each 1/24
    // of a day.
    auto seq = HourSequence(At(sat, 18), At(sat + 1, 6), FirstNightRulerOfWeekday(6));
    const char* expected[] = {"Mercury", "Moon", "Saturn", "Jupiter", "Mars", "Sun",
                              "Venus", "Mercury", "Moon", "Saturn", "Jupiter", "Mars"};
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(seq[k].hour, k + 1);
        EXPECT_EQ(seq[k].ruler, expected[k]);
        EXPECT_NEAR(seq[k].begins, At(sat, 18) + k / 24.0, 1e-9);
    }
}
