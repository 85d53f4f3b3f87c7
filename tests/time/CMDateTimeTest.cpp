/*
 * Tests the date-time core of TCMDateTime. It converts between local calendar date and time,
 * universal time and Julian date using a west-positive zone, and switches from the Julian to the
 * Gregorian calendar in October 1582. It also covers the checks on date fields, with typed
 * exceptions and their messages, sidereal time, coordinate texts, date-order text and the change
 * callbacks. Pinned builds an instance whose clock returns a fixed Julian date, and MessageOf
 * returns the message of an expected exception. Setting a zone or an order does not recompute the
 * stored texts until a new moment is set, so call order matters.
 */
#include "time/CMDateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "time/TimeText.h"

using namespace quorvel;

namespace {

constexpr double kJ2000 = 2451545.0;
// One second expressed as a fraction of a day.
constexpr double kSecond = 1.0 / 86400.0;

TCMDateTime Pinned(double jd = kJ2000) {
    return TCMDateTime([jd] { return jd; });
}


// Returns "<nothing thrown>" when f completes. An exception of another type propagates and fails
// the test.
template <class E, class F>
std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "<nothing thrown>";
}

}  // namespace

TEST(CMDateTime, J2000IsASaturdayNoon) {
    // The clock is pinned at Julian date 0, so the J2000 result below can only come from
    // SetGDateTime.
    auto dt = Pinned(0);
    dt.SetGDateTime(2000, 1, 1, "12:00:00 PM");
    EXPECT_DOUBLE_EQ(dt.JulianDate(), kJ2000);
    EXPECT_EQ(dt.DayOfWeek(), "Saturday");
}

TEST(CMDateTime, ZoneIsWestPositive) {
    auto dt = Pinned();
    // A zone of 5 means the local clock runs 5 hours behind UT, so 7 AM local is noon UT, which is
    // J2000.
    dt.SetTimeZone(5);
    dt.SetLDateTime(2000, 1, 1, "7:00:00 AM");
    EXPECT_NEAR(dt.JulianDate(), kJ2000, 1e-9);
    EXPECT_EQ(dt.TimeLMT(), "7:00:00 AM");
    EXPECT_EQ(dt.TimeGMT(), "12:00:00 PM");
    EXPECT_DOUBLE_EQ(dt.TimeZone(), 5);

    // A negative zone lies east of Greenwich: 1 PM local at zone −1 is noon UT.
    dt.SetTimeZone(-1);
    dt.SetLDateTime(2000, 1, 1, "1:00:00 PM");
    EXPECT_NEAR(dt.JulianDate(), kJ2000, 1e-9);
    EXPECT_EQ(dt.TimeGMT(), "12:00:00 PM");
}

TEST(CMDateTime, ZoneAssignedLaterWaitsForTheNextMoment) {
    auto dt = Pinned();
    dt.SetGDateTime(2000, 1, 1, "12:00:00 PM");
    dt.SetTimeZone(5);
    EXPECT_EQ(dt.TimeLMT(), "12:00:00 PM");  // nothing recomputed yet
    // Setting the same Julian date again is what applies the stored zone to the local texts.
    dt.SetJulianDate(dt.JulianDate());
    EXPECT_EQ(dt.TimeLMT(), "7:00:00 AM");
}

TEST(CMDateTime, CalendarReformOf1582) {
    auto dt = Pinned();
    // Julian dates of midnight at zone 0. 15 October 1582 (Gregorian) comes one day after 4
    // October (Julian). 10 October, in the gap, is taken as Julian: 4 October minus 4 days gives
    // 2299155.5.
    struct Case { int y, m, d; double jd; } cases[] = {
        {1582, 10, 15, 2299160.5}, {1582, 10, 4, 2299159.5}, {1582, 10, 10, 2299155.5},
        {-4712, 1, 1, -0.5},       {2000, 1, 1, 2451544.5},  {1600, 3, 1, 2305507.5},
    };
    for (const auto& c : cases) {
        dt.SetGDateTime(c.y, c.m, c.d, "12:00:00 AM");
        EXPECT_DOUBLE_EQ(dt.JulianDate(), c.jd) << c.y << "-" << c.m << "-" << c.d;
    }
    // A day neither calendar has reads back in the Julian calendar.
    dt.SetGDateTime(1582, 10, 10, "12:00:00 AM");
    // Reading 2299155.5 back gives 30 September 1582, in the Julian calendar.
    EXPECT_EQ(dt.UTYear(), 1582);
    EXPECT_EQ(dt.UTMonth(), 9);
    EXPECT_EQ(dt.UTDay(), 30);
}

TEST(CMDateTime, JulianDayZeroAndTheEarliestYear) {
    auto dt = Pinned();
    dt.SetGDateTime(-4712, 1, 1, "12:00:00 PM");
    // Julian day 0 is noon on 1 January −4712 in astronomical year numbering, and it is a Monday.
    EXPECT_DOUBLE_EQ(dt.JulianDate(), 0.0);
    EXPECT_EQ(dt.DayOfWeek(), "Monday");
    // −4713 is refused, and the stored moment stays at Julian date 0.
    EXPECT_EQ(MessageOf<EDateOutOfRange>([&] { dt.SetLocalYear(-4713); }),
              "This year does not exist in any calendar");
    EXPECT_DOUBLE_EQ(dt.JulianDate(), 0.0);
}

TEST(CMDateTime, DayValidationUsesTheGregorianLeapRuleEverywhere) {
    auto dt = Pinned();
    struct Case { int year; bool ok; } feb29[] = {{1900, false}, {2000, true}, {1500, false},
                                                  {2004, true},  {-4, true},   {-100, false}};
    for (const auto& c : feb29) {
        // The date is set to the 1st first, so only SetLocalDay is under test. Years 1500 and −100
        // are refused for 29 February even though they are Julian leap years.
        dt.SetLDateTime(c.year, 2, 1, "3:04:05 PM");
        if (c.ok) {
            EXPECT_NO_THROW(dt.SetLocalDay(29)) << c.year;
            EXPECT_EQ(dt.LocalDay(), 29);
            // A successful SetLocalDay keeps the time of day.
            EXPECT_EQ(dt.TimeLMT(), "3:04:05 PM");
        } else {
            EXPECT_EQ(MessageOf<EDateOutOfRange>([&] { dt.SetLocalDay(29); }),
                      "This day does not exist in February")
                << c.year;
            // A refused day leaves the stored day at 1.
            EXPECT_EQ(dt.LocalDay(), 1);
        }
    }
    const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                           "July",    "August",   "September", "October", "November", "December"};
    // Lengths for 2001, a common year, so February has 28 days.
    const int length[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) {
        dt.SetLDateTime(2001, m, 1, "12:00:00 PM");
        EXPECT_NO_THROW(dt.SetLocalDay(length[m - 1]));
        EXPECT_EQ(MessageOf<EDateOutOfRange>([&] { dt.SetLocalDay(length[m - 1] + 1); }),
                  std::string("This day does not exist in ") + names[m - 1]);
        // Day 0 is refused through the UT setter in every month.
        EXPECT_THROW(dt.SetUTDay(0), EDateOutOfRange);
    }
}

TEST(CMDateTime, MonthAndYearValidation) {
    auto dt = Pinned();
    for (int bad : {0, 13, -1}) {
        EXPECT_EQ(MessageOf<EDateOutOfRange>([&] { dt.SetLocalMonth(bad); }),
                  "This month number is not recognized");
        EXPECT_THROW(dt.SetUTMonth(bad), EDateOutOfRange);
    }
    EXPECT_THROW(dt.SetUTYear(-5000), EDateOutOfRange);
    // None of the refused months or years changed the moment.
    EXPECT_DOUBLE_EQ(dt.JulianDate(), kJ2000);

    dt.SetLocalMonth(7);
    dt.SetLocalYear(1969);
    EXPECT_EQ(dt.LocalMonth(), 7);
    EXPECT_EQ(dt.LocalYear(), 1969);
    // Changing month and year keeps the time of day at noon.
    EXPECT_EQ(dt.TimeLMT(), "12:00:00 PM");
    dt.SetUTYear(-4712);
    EXPECT_EQ(dt.UTYear(), -4712);
}

TEST(CMDateTime, DateFieldsKeepTheTimeOnlyToTheSecond) {
    // The clock sits 0.4 s past J2000. Rebuilding from the date fields keeps the time only to
    // whole seconds, so the 0.4 s is dropped and the result is exactly J2000 + 1.
    auto dt = Pinned(kJ2000 + 0.4 * kSecond);
    dt.SetLocalDay(2);
    EXPECT_DOUBLE_EQ(dt.JulianDate(), kJ2000 + 1);
}

TEST(CMDateTime, DaylightSavingFlagAlwaysReadsFalse) {
    auto dt = Pinned();
    dt.SetDSTime(true);
    EXPECT_FALSE(dt.DSTime());
}

TEST(CMDateTime, SiderealTimeRange) {
    auto dt = Pinned();
    // 24 is an inclusive bound for both sidereal setters. NaN and values just outside 0–24 are
    // refused, and the stored LST stays 24.
    EXPECT_NO_THROW(dt.SetTimeLST(24));
    EXPECT_DOUBLE_EQ(dt.TimeLST(), 24);
    EXPECT_NO_THROW(dt.SetTimeGST(0));
    for (double bad : {24.001, -0.001, std::nan("")}) {
        EXPECT_EQ(MessageOf<ESiderealTOutOfRange>([&] { dt.SetTimeLST(bad); }),
                  "Only 24 sidereal hours in a day");
        EXPECT_THROW(dt.SetTimeGST(bad), ESiderealTOutOfRange);
    }
    EXPECT_DOUBLE_EQ(dt.TimeLST(), 24);
}

TEST(CMDateTime, GreenwichSiderealTime) {
    auto dt = Pinned();
    // Time text with fractional seconds is accepted. 4.66810 h is about 4 h 40 min 5 s.
    dt.SetGDateTime(1980, 4, 22, "14:36:51.67");
    dt.GMTtoGST();
    EXPECT_NEAR(dt.TimeGST(), 4.66810, 1e-5);
    // The overload with an argument returns the GST for that UT on the stored date. The call above
    // stores it instead.
    EXPECT_NEAR(dt.GMTtoGST(24 * (14 + 36 / 60.0 + 51.67 / 3600) / 24), 4.66810, 1e-5);
    dt.CalculateAll();
    EXPECT_NEAR(dt.TimeGST(), 4.66810, 1e-5);
    // The second sidereal formula, compared in seconds: 4 h 40 min 5.23 s to within 0.01 s.
    EXPECT_NEAR(dt.TimeGSTMeeus() * 3600, 4 * 3600 + 40 * 60 + 5.23, 0.01);

    // GST back to universal time on the same date.
    dt.GSTtoGMT();
    // Going back from GST gives the UT text to whole seconds, so 51.67 reads as 51.
    EXPECT_EQ(dt.TimeGMT(), "2:36:51 PM");

    dt.SetGDateTime(1987, 4, 10, "12:00:00 AM");
    dt.CalculateAll();
    EXPECT_NEAR(dt.TimeGSTMeeus() * 3600, 13 * 3600 + 10 * 60 + 46.37, 0.01);
}

TEST(CMDateTime, LocalSiderealTimeFollowsTheLongitude) {
    auto dt = Pinned();
    dt.SetGDateTime(1980, 4, 22, "14:36:51.67");
    dt.SetLongitude("64W0");
    dt.LMTtoLST();
    // West longitude subtracts longitude/15 hours: 64 W is −4.2667 h, so the LST is about 0.4014
    // h.
    EXPECT_NEAR(dt.TimeLST(), 4.66810 - 64 / 15.0 + 0, 1e-5);
    dt.SetLongitude("64E0");
    dt.GSTtoLST();
    EXPECT_NEAR(dt.TimeLST(), 4.66810 + 64 / 15.0, 1e-5);
    dt.LSTtoGST();
    EXPECT_NEAR(dt.TimeGST(), 4.66810, 1e-5);
    EXPECT_NEAR(dt.LSTtoGST(dt.GSTtoLST(23.5)), 23.5, 1e-12);
    dt.SetLongitude("120W0");  // wraps below zero
    // 120 W subtracts 8 hours: 2 − 8 = −6, which wraps to 18.
    EXPECT_NEAR(dt.GSTtoLST(2.0), 18.0, 1e-12);
}

TEST(CMDateTime, SiderealTimeStaysInRangeAcrossTheYears) {
    auto dt = Pinned();
    // Steps of 97 years from −4712 to 3000, at the first and last second of 31 December. Both GST
    // formulas must stay in [0, 24).
    for (int year = -4712; year <= 3000; year += 97) {
        for (const char* t : {"12:00:00 AM", "11:59:59 PM"}) {
            dt.SetGDateTime(year, 12, 31, t);
            dt.CalculateAll();
            EXPECT_GE(dt.TimeGST(), 0) << year;
            EXPECT_LT(dt.TimeGST(), 24) << year;
            EXPECT_GE(dt.TimeGSTMeeus(), 0) << year;
            EXPECT_LT(dt.TimeGSTMeeus(), 24) << year;
        }
    }
}

TEST(CMDateTime, ZoneConversionsWrapAroundMidnight) {
    auto dt = Pinned();
    dt.SetTimeZone(5);
    // Zone 5 adds 5/24 of a day: 0.9 + 0.2083 = 1.1083, which wraps to 0.1083. Going back, 0.1 −
    // 0.2083 wraps to 0.8917.
    EXPECT_NEAR(dt.LMTtoGMT(0.9), 0.9 + 5 / 24.0 - 1, 1e-12);
    EXPECT_NEAR(dt.GMTtoLMT(0.1), 0.1 - 5 / 24.0 + 1, 1e-12);
    dt.SetLDateTime(2000, 1, 1, "10:00:00 PM");
    dt.LMTtoGMT();
    // 10 PM local plus 5 hours is 3 AM UT the next day. The UT day moves to 2 while the local day
    // stays 1.
    EXPECT_EQ(dt.TimeGMT(), "3:00:00 AM");
    EXPECT_EQ(dt.UTDay(), 2);
    EXPECT_EQ(dt.LocalDay(), 1);
}

TEST(CMDateTime, DecimalCoordinates) {
    auto dt = Pinned();
    dt.SetLatitude("43S27 19");
    // 43 + 27/60 + 19/3600 = 43.4553, negative for south.
    EXPECT_NEAR(dt.DecimalLatitude(), -43.4553, 1e-4);
    dt.SetLongitude("76W30 39");
    EXPECT_NEAR(dt.DecimalLongitude(), 76.5108, 1e-4);
    // DecimalLongitude is positive for 76 W, while DirectionalLong is negative for west and
    // positive for east.
    EXPECT_NEAR(dt.DirectionalLong(), -76.5108, 1e-4);
    dt.SetLongDir("E");
    EXPECT_NEAR(dt.DirectionalLong(), 76.5108, 1e-4);
    dt.SetDirectionalLong(12);  // stored, but reading recomputes it
    EXPECT_NEAR(dt.DirectionalLong(), 76.5108, 1e-4);
    // 10 + 30/60 + 36/3600 = 10.51.
    EXPECT_DOUBLE_EQ(TCMDateTime::DMStoDecimalDeg(10, 30, 36), 10.51);
}

TEST(CMDateTime, NewInstanceShowsTheClockAsUniversalTimeAndTheDefaultPlace) {
    // 7:34:19 after the midnight of the pinned Julian date.
    const double now = 2460000.5 + (7 * 3600 + 34 * 60 + 19) * kSecond;
    auto dt = Pinned(now);
    EXPECT_DOUBLE_EQ(dt.JulianDate(), now);
    EXPECT_DOUBLE_EQ(dt.CreationDate(), now - 2415018.5);
    // A new instance has zone 0, so the local and UT texts agree and show the clock's time.
    EXPECT_EQ(dt.TimeLMT(), "7:34:19 AM");
    EXPECT_EQ(dt.TimeGMT(), "7:34:19 AM");
    EXPECT_EQ(dt.Latitude(), "43N27 19");
    EXPECT_EQ(dt.Longitude(), "76W30 39");
    EXPECT_EQ(dt.StdEpoch(), 2000);
    EXPECT_DOUBLE_EQ(dt.TimeZone(), 0);
    EXPECT_FALSE(dt.AllEntered());

    // Built on the real clock, so only a lower bound on the moment can be checked.
    TCMDateTime real;  // the system clock: some moment after 2020
    EXPECT_GT(real.JulianDate(), 2458849.5);
}

TEST(CMDateTime, TimeTextErrors) {
    auto dt = Pinned();
    // Unreadable local time text only raises the TimeException flag, leaving the moment unchanged.
    // The flag stays set until it is cleared by hand. The GMT setter below throws EConvertError
    // instead.
    dt.SetTimeLMT("not a time");
    EXPECT_TRUE(dt.TimeException());
    EXPECT_DOUBLE_EQ(dt.JulianDate(), kJ2000);
    dt.SetTimeException(false);
    dt.SetTimeLMT("6:30:00 PM");
    EXPECT_FALSE(dt.TimeException());
    EXPECT_EQ(dt.TimeLMT(), "6:30:00 PM");
    EXPECT_THROW(dt.SetTimeGMT("25:00"), EConvertError);
    EXPECT_THROW(dt.SetGDateTime(2000, 1, 1, ""), EConvertError);
    dt.SetTimeGMT("1:02:03 AM");
    EXPECT_EQ(dt.TimeGMT(), "1:02:03 AM");
}

TEST(CMDateTime, MomentWithoutAFiniteValueIsRefused) {
    auto dt = Pinned();
    // 1e300 is refused along with NaN and the infinities, both by the setter and by the step.
    for (double bad : {std::nan(""), double(INFINITY), -double(INFINITY), 1e300}) {
        EXPECT_THROW(dt.SetJulianDate(bad), EDateOutOfRange);
        EXPECT_THROW(dt.IncJulianDate(bad), EDateOutOfRange);
    }
    // A NaN zone throws std::invalid_argument, not EDateOutOfRange. Neither the moment nor the
    // zone changes.
    EXPECT_THROW(dt.SetTimeZone(std::nan("")), std::invalid_argument);
    EXPECT_DOUBLE_EQ(dt.JulianDate(), kJ2000);
    EXPECT_DOUBLE_EQ(dt.TimeZone(), 0);
}

TEST(CMDateTime, StepsAndDayNumbers) {
    auto dt = Pinned();
    // J2000 noon plus 1.25 days is 18:00 UT on 2 January. Minus 2.25 days then gives noon on 31
    // December 1999.
    dt.IncJulianDate(1.25);
    EXPECT_EQ(dt.LocalDay(), 2);
    EXPECT_EQ(dt.TimeGMT(), "6:00:00 PM");
    dt.DecJulianDate(2.25);
    EXPECT_EQ(dt.LocalYear(), 1999);
    EXPECT_EQ(dt.LocalDay(), 31);
    // Day of the year: 2000 is a leap year, so 31 December is day 366. 1900 is not, so 1 March is
    // 31 + 28 + 1 = 60.
    EXPECT_EQ(dt.FindDayNumber(2000, 1, 1), 1);
    EXPECT_EQ(dt.FindDayNumber(2000, 12, 31), 366);
    EXPECT_EQ(dt.FindDayNumber(1900, 3, 1), 60);
    EXPECT_EQ(dt.FindDayNumber(1978, 11, 14), 318);
}

TEST(CMDateTime, LocalMidnightAndNoon) {
    auto dt = Pinned();
    // Zone −3 is three hours east. Local midnight is UT midnight's Julian date minus 3/24, and
    // noon is half a day later.
    dt.SetTimeZone(-3);
    dt.SetLDateTime(2021, 6, 15, "11:45:00 PM");
    EXPECT_NEAR(dt.LocalMidnightJD(), 2459380.5 - 3 / 24.0, 1e-9);
    EXPECT_NEAR(dt.LocalNoonJD(), 2459381.0 - 3 / 24.0, 1e-9);
    // A fractional day of 15.5 is local noon of the 15th.
    EXPECT_NEAR(dt.LMTDateToJD(2021, 6, 15.5), dt.LocalNoonJD(), 1e-9);
}

TEST(CMDateTime, WeekdayChangesAtLocalMidnight) {
    auto dt = Pinned();
    dt.SetTimeZone(8);  // local clock eight hours behind UT
    dt.SetLDateTime(2000, 1, 1, "11:59:59 PM");  // Saturday local, Sunday UT
    EXPECT_EQ(dt.DayOfWeek(), "Saturday");
    dt.SetLDateTime(2000, 1, 2, "12:00:00 AM");
    EXPECT_EQ(dt.DayOfWeek(), "Sunday");
    // Before Julian day 0 the weekday is still one of the seven.
    const char* expected[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                              "Thursday", "Friday", "Saturday"};
    dt.SetTimeZone(0);
    for (int k = 0; k < 14; ++k) {
        dt.SetJulianDate(-7.0 + k);  // JD 0 is a Monday
        // k runs from JD −7 to JD 6 at noon. The index (k + 1) % 7 makes k = 7, i.e. JD 0, land on
        // Monday.
        EXPECT_EQ(dt.DayOfWeek(), expected[((k + 1) % 7 + 7) % 7]) << k;
    }
}

TEST(CMDateTime, LocalMidnightDoesNotSlipIntoTheDayBefore) {
    auto dt = Pinned();
    // Quarter-hour zones from −12 to 14. Local midnight must read back as the same day at
    // "12:00:00 AM", not as 11:59:59 PM of the day before.
    for (double zone = -12; zone <= 14; zone += 0.25) {
        dt.SetTimeZone(zone);
        for (int day : {1, 15, 28}) {
            dt.SetLDateTime(2000, 3, day, "12:00:00 AM");
            ASSERT_EQ(dt.LocalDay(), day) << zone;
            ASSERT_EQ(dt.TimeLMT(), "12:00:00 AM") << zone;
            ASSERT_EQ(dt.LocalMonth(), 3);
        }
    }
}

TEST(CMDateTime, ReformDateWithAZoneUsesTheLocalCalendar) {
    // 4 October 1582, 8 PM local, six hours west: 2 AM UT on 15 October (Gregorian).
    auto dt = Pinned();
    dt.SetTimeZone(6);
    dt.SetLDateTime(1582, 10, 4, "8:00:00 PM");
    EXPECT_NEAR(dt.JulianDate(), 2299160.5 + 2 / 24.0, 1e-9);
    // The local date reads back in the Julian calendar, while the UT date falls on Gregorian 15
    // October.
    EXPECT_EQ(dt.LocalDay(), 4);
    EXPECT_EQ(dt.LocalMonth(), 10);
    EXPECT_EQ(dt.UTDay(), 15);
    EXPECT_EQ(dt.TimeGMT(), "2:00:00 AM");
}

// Calendar -> Julian date -> calendar over the whole range, both calendars.
TEST(CMDateTime, CalendarRoundTripOverTheWholeRange) {
    auto dt = Pinned();
    const char* times[] = {"12:00:00 AM", "5:17:43 AM", "12:00:00 PM", "11:59:59 PM"};
    const double zones[] = {0, 5, -9.5, 12, -14};
    int count = 0;
    // Steps of 13 years, but every year from 1501 to 1699 around the reform.
    for (int year = -4712; year <= 3000; year += (year > 1500 && year < 1700) ? 1 : 13) {
        for (int month = 1; month <= 12; ++month) {
            int last = month == 2 ? (IsLeapYear(year) ? 29 : 28)
                       : (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31;
            // The Julian calendar has 29 February in every fourth year.
            if (month == 2 && (year < 1582) && year % 4 == 0) last = 29;
            for (int day : {1, 13, last}) {
                // 5 to 14 October 1582 exist in neither calendar and are skipped.
                if (year == 1582 && month == 10 && day > 4 && day < 15) continue;
                // Zone and time rotate with count, so their combinations spread across the whole
                // range.
                const double zone = zones[count % 5];
                const char* t = times[count % 4];
                ++count;
                dt.SetTimeZone(zone);
                dt.SetLDateTime(year, month, day, t);
                ASSERT_EQ(dt.LocalYear(), year) << year << "-" << month << "-" << day << " " << zone;
                ASSERT_EQ(dt.LocalMonth(), month) << year << "-" << month << "-" << day;
                ASSERT_EQ(dt.LocalDay(), day) << year << "-" << month << "-" << day;
                ASSERT_EQ(dt.TimeLMT(), t) << year << "-" << month << "-" << day;
                double jd = dt.JulianDate();
                // Rebuilding from the UT fields and the GMT text must reproduce the Julian date to
                // within 1e-6 of a day.
                dt.SetGDateTime(dt.UTYear(), dt.UTMonth(), dt.UTDay(), dt.TimeGMT());
                ASSERT_NEAR(dt.JulianDate(), jd, 1e-6) << year << "-" << month << "-" << day;
            }
        }
    }
    EXPECT_GT(count, 10000);
}

// Julian date -> calendar -> Julian date, day by day around the reform and
// in steps across the rest, including dates before Julian day 0.
TEST(CMDateTime, JulianDateRoundTrip) {
    auto dt = Pinned();
    auto check = [&](double jd) {
        dt.SetJulianDate(jd);
        dt.SetGDateTime(dt.UTYear(), dt.UTMonth(), dt.UTDay(), dt.TimeGMT());
        // The time text keeps whole seconds.
        ASSERT_NEAR(dt.JulianDate(), jd, kSecond) << std::to_string(jd);
    };
    // Half-day steps across the reform, then coarse steps from before JD 0 to about the year 3000,
    // then far negative dates.
    for (double jd = 2299100.25; jd < 2299220; jd += 0.5) check(jd);
    for (double jd = -3000.3; jd < 2817152.0; jd += 97.123) check(jd);
    for (double jd = -400000.7; jd < 0; jd += 1234.5) check(jd);
    // Consecutive days never skip or repeat a date, even across the reform.
    dt.SetJulianDate(2299150.5);
    for (int i = 0; i < 20; ++i) {
        int d0 = dt.UTDay();
        dt.IncJulianDate(1);
        int d1 = dt.UTDay();
        // Each step adds one to the day, wraps to 1 at a new month, or jumps from 4 to 15 at the
        // reform.
        EXPECT_TRUE(d1 == d0 + 1 || d1 == 1 || (d0 == 4 && d1 == 15)) << d0 << " " << d1;
    }
}

TEST(CMDateTime, LocalDateTextFollowsTheDateOrder) {
    auto dt = Pinned();
    // Order 0 is month/day/year, 1 is day/month/year and 2 is year/month/day. An unknown order
    // such as 7 reads back as 0, and a negative year prints with its sign.
    dt.SetDateOrder(0);
    dt.SetGDateTime(2008, 10, 25, "12:00:00 PM");
    EXPECT_EQ(dt.LocalDate(), "10/25/2008");
    dt.SetDateOrder(1);
    EXPECT_EQ(dt.LocalDate(), "25/10/2008");
    dt.SetDateOrder(2);
    dt.SetGDateTime(-43, 3, 5, "12:00:00 PM");
    EXPECT_EQ(dt.LocalDate(), "-43/3/5");
    dt.SetDateOrder(7);
    EXPECT_EQ(dt.DateOrder(), 0);
}

TEST(CMDateTime, EachMomentKeepsItsOwnDateOrder) {
    // Two charts open at once, one entered in the European style and one in
    // the American: neither changes what the other's date text means.
    auto european = Pinned(), american = Pinned();
    // The date order is held per instance and is used both to parse the date text and to format
    // it.
    european.SetDateOrder(1);
    american.SetDateOrder(0);
    european.SetLocalDate("4/5/2008");
    american.SetLocalDate("4/5/2008");
    EXPECT_EQ(european.LocalMonth(), 5);
    EXPECT_EQ(american.LocalMonth(), 4);
    american.SetDateOrder(2);
    EXPECT_EQ(european.LocalDate(), "4/5/2008");
    EXPECT_EQ(european.LocalMonth(), 5);
}

namespace {
// Exposes DoChange and DoHandOver through public wrappers so the test can fire them directly.
class Counting : public TCMDateTime {
public:
    using TCMDateTime::TCMDateTime;
    void FireChange() { DoChange(); }
    void FireHandOver() { DoHandOver(); }
};
}  // namespace

TEST(CMDateTime, EventsAreCalledWhenSet) {
    Counting dt([] { return kJ2000; });
    // Firing with no callback assigned does nothing and does not throw.
    dt.FireChange();  // nothing assigned: nothing happens
    int changes = 0, handOvers = 0;
    dt.SetOnChange([&](TCMDateTime&) { ++changes; });
    dt.SetOnHandOver([&](TCMDateTime&) { ++handOvers; });
    dt.FireChange();
    dt.FireHandOver();
    dt.FireHandOver();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(handOvers, 2);
}

TEST(CMDateTime, FullRecalculationFillsTheDerivedValues) {
    auto dt = Pinned();
    dt.SetLatitude("51N28 38");
    dt.SetLongitude("0W0 5");
    // After SetAllEntered(true) the flag reads false again, and the derived values below are
    // filled without any CalculateAll call. The sun longitude matches the low-precision value at
    // J2000.
    dt.SetAllEntered(true);
    EXPECT_FALSE(dt.AllEntered());
    EXPECT_NEAR(static_cast<double>(dt.SunEclLong()), 280.3945, 1e-3);
    EXPECT_GT(dt.TimeLST(), 0);
    for (long double a : {dt.Ascendant(), dt.Midheaven(), dt.Vertex()}) {
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 360);
    }
    // The true obliquity must equal mean obliquity plus nutation in obliquity.
    EXPECT_NEAR(dt.TrueObl(), dt.MeanObl() + dt.NutObl(), 1e-12);
}
