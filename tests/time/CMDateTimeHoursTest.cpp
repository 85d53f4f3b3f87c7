/*
 * Tests the planetary-hour fields of TCMDateTime. From a moment and the sun times, CalculateAll
 * derives day or night, the hour number, the day's ruler (SectWatcher), the hour's ruler
 * (PlanetaryHr), the hour's start and end texts, and the minutes elapsed and remaining. The At
 * helper pins the clock, sets the zone, date, time and sun times, and calls CalculateAll last,
 * since the derived fields are read only after it runs. Further tests cover the hand-over
 * callback, sun events given as Julian dates, and unreadable sun-time text.
 */
#include <gtest/gtest.h>

#include "time/CMDateTime.h"

using namespace quorvel;

namespace {
// A component at zone 0 on Wednesday 3 January 2024 with the sun times of the
// textbook case: yesterday's set 18:00, sunrise 6:00, sunset 18:00, tomorrow 6:00.
TCMDateTime At(int day, const char* time) {
    // The constructor takes a clock function. Returning a fixed Julian date keeps the instance
    // independent of the system clock.
    TCMDateTime dt([] { return 2460312.5; });
    dt.SetTimeZone(0);
    dt.SetLDateTime(2024, 1, day, time);
    // With twelve-hour days and nights every unequal hour lasts exactly 60 minutes, so each hour
    // begins and ends on a whole clock hour.
    dt.SetRiseAndSetTimes("6:00:00 AM", "6:00:00 PM", "6:00:00 AM", "6:00:00 PM");
    dt.CalculateAll();
    return dt;
}
}  // namespace

// A worked case: 2:15 AM on the 4th still belongs to Wednesday's night. The night began at 6 PM,
// so 2:00 AM is 8 hours later and starts night hour 9. That leaves 15 minutes elapsed, 45
// remaining, and Mercury, Wednesday's ruler, as SectWatcher.
TEST(CMDateTimeHours, TextbookCases) {
    struct Case {
        int day; const char* time; bool diurnal; int hour; const char* goesAbout; const char* executes;
        const char* begins; const char* ends; int elapsed; int remain;
    } cases[] = {
        {3, "12:30:00 PM", true, 7, "Mercury", "Venus", "12:00:00 PM", "1:00:00 PM", 30, 30},
        {4, "2:15:00 AM", false, 9, "Mercury", "Venus", "2:00:00 AM", "3:00:00 AM", 15, 45},
        {4, "12:30:00 AM", false, 7, "Mercury", "Mars", "12:00:00 AM", "1:00:00 AM", 30, 30},
        {3, "6:00:00 PM", false, 1, "Mercury", "Sun", "6:00:00 PM", "7:00:00 PM", 0, 60},
    };
    for (const auto& c : cases) {
        TCMDateTime dt = At(c.day, c.time);
        SCOPED_TRACE(c.time);
        EXPECT_TRUE(dt.HasUnequalHours());
        EXPECT_EQ(dt.Diurnal(), c.diurnal);
        EXPECT_EQ(dt.PlanetaryHourNumber(), c.hour);
        EXPECT_EQ(dt.SectWatcher(), c.goesAbout);
        EXPECT_EQ(dt.PlanetaryHr(), c.executes);
        EXPECT_EQ(dt.PHrBegins(), c.begins);
        EXPECT_EQ(dt.PHrEnds(), c.ends);
        EXPECT_EQ(dt.MinElapsed(), c.elapsed);
        EXPECT_EQ(dt.MinRemain(), c.remain);
    }
    TCMDateTime dt = At(3, "12:30:00 PM");
    EXPECT_EQ(dt.SunRiseTime(), "6:00:00 AM");
    EXPECT_EQ(dt.SunSetY(), "6:00:00 PM");
}

TEST(CMDateTimeHours, HandOverFiresWhenTheRulerChanges) {
    // The first CalculateAll at the same moment does not fire, because the ruler is unchanged.
    // Moving to 1:00 PM starts day hour 8, whose ruler is Mercury instead of hour 7's Venus, so
    // the callback fires once.
    TCMDateTime dt = At(3, "12:30:00 PM");
    int fired = 0;
    dt.SetOnHandOver([&](TCMDateTime&) { ++fired; });
    dt.CalculateAll();
    EXPECT_EQ(fired, 0);
    dt.SetLDateTime(2024, 1, 3, "1:00:00 PM");
    dt.CalculateAll();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(dt.PlanetaryHr(), "Mercury");
}

TEST(CMDateTimeHours, SunEventsOverrideTheClockTexts) {
    // Sunset at 0:30 after local midnight: at 0:15 it is still the day.
    TCMDateTime dt([] { return 2460312.5; });
    dt.SetTimeZone(0);
    dt.SetLDateTime(2024, 1, 4, "12:15:00 AM");
    const double wed = 2460312.5;
    SunEvents ev;
    // Each event is a Julian date plus a flag, with true marking a sunrise at 2.7 h (2:42) and
    // false a sunset at 0.5 h. At Thursday 0:15 the last event was Wednesday's 2:42 rise, and the
    // next is the 0:30 set. So the moment is still in Wednesday's day, in its 12th and last hour.
    ev.events = {{wed - 1 + 2.7 / 24, true}, {wed + 0.5 / 24, false}, {wed + 2.7 / 24, true},
                 {wed + 1 + 0.5 / 24, false}, {wed + 1 + 2.7 / 24, true}};
    dt.SetSunEvents(ev);
    dt.CalculateAll();
    EXPECT_TRUE(dt.Diurnal());
    EXPECT_EQ(dt.PlanetaryHourNumber(), 12);
    EXPECT_EQ(dt.SectWatcher(), "Mercury");
    EXPECT_EQ(dt.SunSetY(), "12:30:00 AM");  // the sunset after yesterday's noon
    // 2.7 hours after midnight formats as 2:42:00 AM.
    EXPECT_EQ(dt.SunRiseTime(), "2:42:00 AM");

    // Without any event there are no unequal hours, and nothing pretends otherwise.
    dt.SetSunEvents(SunEvents{});
    dt.CalculateAll();
    EXPECT_FALSE(dt.HasUnequalHours());
    EXPECT_EQ(dt.PlanetaryHr(), "");
    EXPECT_EQ(dt.PHrBegins(), "");
    EXPECT_EQ(dt.SectWatcher(), "Jupiter");  // Thursday's ruler by the civil date
}

// A default-constructed instance is enough here. A sun-time text that cannot be parsed throws,
// rather than being stored.
TEST(CMDateTimeHours, UnreadableSunTimeThrows) {
    TCMDateTime dt;
    EXPECT_ANY_THROW(dt.SetRiseAndSetTimes("6:00:00 AM", "sunset", "6:00:00 AM", "6:00:00 PM"));
}
