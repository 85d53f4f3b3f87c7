/*
 * Reads a time of day in 12- or 24-hour spellings into a fraction of a day and refuses what is not
 * a time. Writes a fraction back as h:mm:ss with AM or PM. TimeTextToFraction throws EConvertError
 * where ParseTimeText returns nothing.
 */
#include "time/TimeText.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(TimeText, ReadsEverySpelling) {
    // 12 AM is midnight and 12 PM is noon. Minutes and seconds may be left out, "." separates like
    // ":", and AM or PM needs no space before it.
    struct Case { const char* text; int seconds; } cases[] = {
        {"7:34:19 AM", 7 * 3600 + 34 * 60 + 19}, {"7:34:19 pm", 19 * 3600 + 34 * 60 + 19},
        {"19:34:19", 19 * 3600 + 34 * 60 + 19},  {"19.34.19", 19 * 3600 + 34 * 60 + 19},
        {"12:00:00 AM", 0},                      {"12:00:00 PM", 12 * 3600},
        {"7:05", 7 * 3600 + 300},                {"7 PM", 19 * 3600},
        {"12:00:00", 12 * 3600},                 {" 0:00:01 ", 1},
        {"7:34:19AM", 7 * 3600 + 34 * 60 + 19},
    };
    for (const auto& c : cases) {
        auto v = ParseTimeText(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(DayFractionToSeconds(*v), c.seconds) << c.text;
    }
    EXPECT_NEAR(*ParseTimeText("14:36:51.67"), (14 * 3600 + 36 * 60 + 51.67) / 86400.0, 1e-12);
}

TEST(TimeText, RefusesWhatIsNotATime) {
    // These are refused: hour 25, a 12-hour value of 13 or 0, 60 minutes or seconds, four fields,
    // trailing letters, a sign, and mixed separators.
    for (const char* t : {"", "abc", "25:00", "13:00 PM", "0:00 AM", "7:60", "7:00:60", "7:00:00:00",
                          "7:0x", "-1:00", "7.30:00"})
        EXPECT_FALSE(ParseTimeText(t).has_value()) << t;
    EXPECT_THROW(TimeTextToFraction("noon"), EConvertError);
}

TEST(TimeText, WritesLongFormat) {
    EXPECT_EQ(FormatLongTime(0.0), "12:00:00 AM");
    EXPECT_EQ(FormatLongTime(0.5), "12:00:00 PM");
    EXPECT_EQ(FormatLongTime((7 * 3600 + 34 * 60 + 19) / 86400.0), "7:34:19 AM");
    // 1.25 keeps only .25, and −0.25 wraps to .75, which is 6 PM. 86399.4 seconds round down to
    // 11:59:59 PM.
    EXPECT_EQ(FormatLongTime(1.25), "6:00:00 AM");         // only the time-of-day part
    EXPECT_EQ(FormatLongTime(-0.25), "6:00:00 PM");
    EXPECT_EQ(FormatLongTime(0.99999999999), "12:00:00 AM");  // rounds to the next midnight
    EXPECT_EQ(FormatLongTime(86399.4 / 86400.0), "11:59:59 PM");
}
