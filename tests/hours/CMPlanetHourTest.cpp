/*
 * Tests TCMPlanetHour, which splits the span from sunrise to sunset, or from sunset to the next
 * sunrise, into twelve equal hours. The hours take their rulers from the cycle Saturn, Jupiter,
 * Mars, Sun, Venus, Mercury, Moon, starting at the ruler set by SetGoesAbout. The times and ruler
 * must be set before DoPlanetaryHours, whose flag picks day hours (true) or night hours (false).
 */
#include "hours/CMPlanetHour.h"

#include <gtest/gtest.h>

#include "time/TimeText.h"

using namespace quorvel;

// From 6 PM to the next 6 AM the night has twelve one-hour slots beginning at sunset.
TEST(CMPlanetHour, SaturdayNightRunsFromSunsetPastMidnight) {
    TCMPlanetHour ph;
    ph.SetTimeSunrise("6:00:00 AM");
    ph.SetTimeSunset("6:00:00 PM");
    ph.SetTimeSunriseT("6:00:00 AM");
    ph.SetGoesAbout("Mercury");
    ph.DoPlanetaryHours(false);
    const char* rulers[] = {"Mercury", "Moon", "Saturn", "Jupiter", "Mars", "Sun",
                            "Venus", "Mercury", "Moon", "Saturn", "Jupiter", "Mars"};
    const char* starts[] = {"6:00:00 PM", "7:00:00 PM", "8:00:00 PM", "9:00:00 PM", "10:00:00 PM",
                            "11:00:00 PM", "12:00:00 AM", "1:00:00 AM", "2:00:00 AM", "3:00:00 AM",
                            "4:00:00 AM", "5:00:00 AM"};
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(ph.GetPlanetHrExe(k), rulers[k - 1]);
        EXPECT_EQ(ph.GetPlanetHrStartT(k), starts[k - 1]);
    }
    // Start values are fractions of a day that pass 1.0 once the night crosses midnight.
    EXPECT_GT(ph.GetPlanetHrStart(8), 1.0);  // after midnight
    // Indexes 0 and 13 lie outside the twelve hours.
    EXPECT_EQ(ph.GetPlanetHrStartT(0), "12:00:00 PM");
    EXPECT_EQ(ph.GetPlanetHrExe(13), "");
}

TEST(CMPlanetHour, DayHoursAndUnknownRuler) {
    TCMPlanetHour ph;
    ph.SetTimes(6.0 / 24, 18.0 / 24, 6.0 / 24);
    ph.SetGoesAbout("Mercury");
    ph.DoPlanetaryHours(true);
    EXPECT_EQ(ph.GetPlanetHrExe(7), "Venus");
    EXPECT_EQ(ph.GetPlanetHrStartT(7), "12:00:00 PM");
    // An unknown first ruler keeps the rulers of the previous schedule.
    ph.SetGoesAbout("Pluto");
    ph.SetTimes(7.0 / 24, 17.0 / 24, 7.0 / 24);
    ph.DoPlanetaryHours(true);
    EXPECT_EQ(ph.GetPlanetHrExe(7), "Venus");
    // From 7:00 to 17:00 is 600 minutes, and 600 / 12 = 50, so hour 2 begins at 7:50.
    EXPECT_EQ(ph.GetPlanetHrStartT(2), "7:50:00 AM");
}

TEST(CMPlanetHour, SunsetAfterMidnightKeepsPositiveHours) {
    // Sunrise 2:40, sunset 0:30 the next morning, next sunrise 2:42.
    TCMPlanetHour ph;
    ph.SetTimeSunrise("2:40:00 AM");
    ph.SetTimeSunset("12:30:00 AM");
    ph.SetTimeSunriseT("2:42:00 AM");
    ph.SetGoesAbout("Sun");
    ph.DoPlanetaryHours(true);
    // Sunset earlier on the clock than sunrise is taken as the next day: 2:40 to 0:30 is 21 hours
    // 50 minutes.
    EXPECT_NEAR(ph.HourLength() * 1440, (21 * 60 + 50) / 12.0, 1e-6);
    EXPECT_EQ(ph.GetPlanetHrStartT(12), FormatLongTime((2 * 60 + 40 + 11 * (21 * 60 + 50) / 12.0) / 1440));
    ph.SetGoesAbout("Jupiter");
    ph.DoPlanetaryHours(false);
    // The night runs from 0:30 to 2:42, which is 132 minutes.
    EXPECT_NEAR(ph.HourLength() * 1440, 132 / 12.0, 1e-6);
    EXPECT_THROW(ph.SetTimeSunrise("dawn"), EConvertError);
}
