// Date and coordinate texts of the moment-and-place component.
#include <gtest/gtest.h>

#include <string>

#include "time/CMDateTime.h"

using namespace quorvel;

namespace {

// Pinned() reads it, so each case's guard picks the date order without passing it.
int gOrder = 0;  // the date order of the moments the test below makes

// Every moment gets a constructor function that returns the Julian date 2451545.0, so every test
// starts from the same date, as JulianDate() later confirms.
TCMDateTime Pinned() {
    TCMDateTime dt([] { return 2451545.0; });
    dt.SetDateOrder(gOrder);
    return dt;
}

// Moments made while it lives read and write dates in `order`.
struct DateOrderGuard {
    // The member initializer runs before the constructor body, so saved holds the order in force
    // before this guard overwrites it, and the destructor puts that order back.
    int saved = gOrder;
    explicit DateOrderGuard(int order) { gOrder = order; }
    ~DateOrderGuard() { gOrder = saved; }
};

struct Ymd { int y, m, d; };

}  // namespace

// The cases show order 0 as month/day/year, 1 as day/month/year and 2 as year/month/day. "-" and
// "." separate like "/". An era of "BC", "b.c." or "BCE" turns year N into 1 − N, so 44 BC is −43
// and 1 BC is 0.
TEST(CMDateTimeText, ReadsDatesInEachOrder) {
    struct Case { int order; const char* text; Ymd want; } cases[] = {
        {1, "25.10.2008", {2008, 10, 25}},
        {1, " 25-10-2008 ", {2008, 10, 25}},
        {0, "10/25/2008", {2008, 10, 25}},
        {0, "3/15/44 BC", {-43, 3, 15}},
        {0, "3/15/1 b.c.", {0, 3, 15}},
        {0, "3/15/44 BCE", {-43, 3, 15}},
        {0, "3/15/44 AD", {44, 3, 15}},
        {0, "3/15/2008 CE", {2008, 3, 15}},  // "CE" is not "BC"
        {0, "3/15/-44 BC", {-44, 3, 15}},    // already negative: stays
        {2, "-500/3/1", {-500, 3, 1}},
        {2, "2008.10.25", {2008, 10, 25}},
        {1, "31/2/2001", {2001, 3, 3}},      // an impossible day rolls over
        {1, "29/2/1500", {1500, 2, 29}},     // Julian leap day
    };
    for (const auto& c : cases) {
        // The guard lives for one iteration, so each case reads in its own order.
        DateOrderGuard guard(c.order);
        auto dt = Pinned();
        // A day up to 31 is taken in any month and then rolls over: 31 February 2001 is 3 days
        // past 28 February, so 3 March.
        dt.SetLocalDate(c.text);
        EXPECT_FALSE(dt.DateException()) << c.text;
        EXPECT_EQ(dt.LocalYear(), c.want.y) << c.text;
        EXPECT_EQ(dt.LocalMonth(), c.want.m) << c.text;
        EXPECT_EQ(dt.LocalDay(), c.want.d) << c.text;
        // Setting only the date keeps the time of day of the pinned moment.
        EXPECT_EQ(dt.TimeLMT(), "12:00:00 PM") << c.text;  // the time is kept
    }
}

TEST(CMDateTimeText, WritesBackInTheDateOrder) {
    DateOrderGuard guard(1);
    auto dt = Pinned();
    dt.SetLocalDate("25.10.2008");
    EXPECT_EQ(dt.LocalDate(), "25/10/2008");
}

// Each text fails for its own reason: too few or too many fields, no digits, an empty field,
// letters, month 13 or 0, day 32 or 0, a negative month, or an eleven-digit month.
TEST(CMDateTimeText, UnreadableDatesSetTheFlagAndChangeNothing) {
    DateOrderGuard guard(0);
    for (const char* bad : {"", "abc", "no digits", "10/25", "10 25 2008", "a/b/c", "10/25/x",
                            "/25/2008", "10//2008", "13/1/2008", "0/1/2008", "1/32/2008",
                            "1/0/2008", "-1/5/2008", "99999999999/1/1", "1/2/3/4"}) {
        auto dt = Pinned();
        dt.SetLocalDate(bad);
        EXPECT_TRUE(dt.DateException()) << bad;
        // A failed read leaves the Julian date exactly where it was.
        EXPECT_DOUBLE_EQ(dt.JulianDate(), 2451545.0) << bad;
    }
    // The flag stays until the caller clears it.
    auto dt = Pinned();
    dt.SetLocalDate("abc");
    // A good read after a failed one still applies its date, as the year 2003 shows, but leaves
    // the flag set.
    dt.SetLocalDate("1/2/2003");
    EXPECT_TRUE(dt.DateException());
    EXPECT_EQ(dt.LocalYear(), 2003);
    dt.SetDateException(false);
    EXPECT_FALSE(dt.DateException());
}

// "10/25/2008 XXC" is cut to "10/25/2008 XX", so its final C never forms an era and the year stays
// 2008.
TEST(CMDateTimeText, OnlyTheFirstThirteenCharactersTakePart) {
    DateOrderGuard guard(0);
    auto dt = Pinned();
    dt.SetLocalDate("10/25/2008 XXC");  // the C is the 14th character
    EXPECT_FALSE(dt.DateException());
    EXPECT_EQ(dt.LocalYear(), 2008);
    dt.SetLocalDate("10/25/2008 BC");  // exactly 13
    // This text fits in 13 characters, so the era applies: 1 − 2008 = −2007.
    EXPECT_EQ(dt.LocalYear(), -2007);
    // Cut to "1/2/199999999": a year far beyond any calendar the component keeps.
    dt.SetLocalDate("1/2/1999999999999");
    EXPECT_TRUE(dt.DateException());
    EXPECT_EQ(dt.LocalYear(), -2007);
}

TEST(CMDateTimeText, ReadsCoordinates) {
    auto dt = Pinned();
    dt.SetLatitude("44N3 7");
    EXPECT_EQ(dt.LatDeg(), 44);
    EXPECT_EQ(dt.LatMin(), 3);
    EXPECT_EQ(dt.LatSec(), 7);
    EXPECT_EQ(dt.LatDir(), "N");
    EXPECT_EQ(dt.Latitude(), "44N3 7");
    EXPECT_FALSE(dt.LatException());

    dt.SetLongitude("123W5 12");
    EXPECT_EQ(dt.LongDeg(), 123);
    EXPECT_EQ(dt.LongMin(), 5);
    EXPECT_EQ(dt.LongSec(), 12);
    EXPECT_EQ(dt.LongDir(), "W");
    // West counts as positive: 123·3600 + 5·60 + 12 = 443112.
    EXPECT_EQ(dt.SecondsLongitude(), 443112);
    EXPECT_EQ(dt.Longitude(), "123W5 12");

    dt.SetLongitude("0E30");
    EXPECT_EQ(dt.LongDeg(), 0);
    EXPECT_EQ(dt.LongMin(), 30);
    EXPECT_EQ(dt.LongSec(), 0);
    EXPECT_EQ(dt.LongDir(), "E");
    // East counts as negative, so 30 minutes give −1800 seconds. Seconds left out read as 0.
    EXPECT_EQ(dt.SecondsLongitude(), -1800);

    dt.SetLatitude("44n37");
    // The letter is upper-cased, and missing seconds are written back as " 0".
    EXPECT_EQ(dt.Latitude(), "44N37 0");
    dt.SetLatitude(" 33s52 ");
    EXPECT_EQ(dt.Latitude(), "33S52 0");
    EXPECT_NEAR(dt.DecimalLatitude(), -(33 + 52 / 60.0), 1e-12);

    dt.SetLatitude("95N0");  // stored without the field setters' range check
    EXPECT_EQ(dt.LatDeg(), 95);
    EXPECT_FALSE(dt.LatException());
}

// Each text has a wrong letter, no degrees, no minutes, a letter inside a number, or trailing
// text.
TEST(CMDateTimeText, UnreadableCoordinatesKeepThePreviousPlace) {
    auto dt = Pinned();
    dt.SetLatitude("44N3 7");
    for (const char* bad : {"44X3 7", "", "N30", "44N", "45S1A 7", "45N3 7X", "4A4N3"}) {
        dt.SetLatitude(bad);
        EXPECT_TRUE(dt.LatException()) << bad;
        EXPECT_EQ(dt.Latitude(), "44N3 7") << bad;
    }
    dt.SetLatitude("10S0");  // the next good text clears the flag
    EXPECT_FALSE(dt.LatException());

    dt.SetLongitude("76W30 39");
    for (const char* bad : {"76X30 39", "W30", "76E3x 1"}) {
        dt.SetLongitude(bad);
        EXPECT_TRUE(dt.LongException()) << bad;
        EXPECT_EQ(dt.Longitude(), "76W30 39") << bad;
        // The kept longitude still gives 76·3600 + 30·60 + 39 = 275439 seconds.
        EXPECT_EQ(dt.SecondsLongitude(), 275439) << bad;
    }
}

// A latitude is read from at most 8 characters and a longitude from at most 9. The rest is dropped
// without setting the flag.
TEST(CMDateTimeText, LongCoordinateTextsAreCutAtTheExaminedLength) {
    auto dt = Pinned();
    dt.SetLatitude("44N30 5912345");  // read as "44N30 59"
    EXPECT_FALSE(dt.LatException());
    EXPECT_EQ(dt.Latitude(), "44N30 59");
    dt.SetLatitude("44N30 59 S");  // the S lies past the 8th character
    EXPECT_EQ(dt.LatDir(), "N");
    dt.SetLongitude("123W30 59E");  // read as "123W30 59"
    EXPECT_EQ(dt.Longitude(), "123W30 59");
}

// The ranges are degrees 0..90 for latitude, 0..180 for longitude, and 0..59 for minutes and
// seconds.
TEST(CMDateTimeText, FieldSettersCheckTheirRanges) {
    auto dt = Pinned();
    struct Case { void (TCMDateTime::*set)(int); int value; const char* message; } cases[] = {
        {&TCMDateTime::SetLatDeg, 91, "Latitude degree not recognized"},
        {&TCMDateTime::SetLatDeg, -1, "Latitude degree not recognized"},
        {&TCMDateTime::SetLongDeg, 181, "Longitude degree not recognized"},
        {&TCMDateTime::SetLongDeg, -1, "Longitude degree not recognized"},
        {&TCMDateTime::SetLatMin, 60, "Only 60 minutes are in a degree"},
        {&TCMDateTime::SetLongMin, -1, "Only 60 minutes are in a degree"},
        {&TCMDateTime::SetLatSec, 60, "Only 60 Seconds in a minute"},
        {&TCMDateTime::SetLongSec, -1, "Only 60 Seconds in a minute"},
    };
    for (const auto& c : cases) {
        try {
            (dt.*c.set)(c.value);
            // Reached only when the setter returned instead of throwing.
            ADD_FAILURE() << c.message << " not raised for " << c.value;
        } catch (const ELocationOutOfRange& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_EQ(dt.Latitude(), "43N27 19");
    EXPECT_EQ(dt.Longitude(), "76W30 39");
    dt.SetLatDeg(90);
    dt.SetLongDeg(180);
    dt.SetLatMin(59);
    dt.SetLongSec(0);
    // Each setter replaces one field and keeps the rest, so latitude seconds 19 and longitude
    // minutes 30 stay.
    EXPECT_EQ(dt.Latitude(), "90N59 19");
    EXPECT_EQ(dt.Longitude(), "180W30 0");
}

TEST(CMDateTimeText, DirectionLettersFallBackInsteadOfFailing) {
    auto dt = Pinned();
    dt.SetLatDir("S");
    EXPECT_EQ(dt.LatDir(), "S");
    dt.SetLatDir("Q");
    EXPECT_EQ(dt.LatDir(), "N");
    dt.SetLongDir("E");
    EXPECT_EQ(dt.LongDir(), "E");
    dt.SetLongDir("");
    EXPECT_EQ(dt.LongDir(), "W");
}
