// A typed date is read whole: whatever the date reader would drop is refused.
#include <gtest/gtest.h>

#include <string>

#include "time/DateText.h"
#include "time/TimeText.h"

using namespace quorvel;

// The reader returns an optional CalendarDate. An era turns year N BC into 1 − N, and 31 February
// comes back as read, not rolled over.
TEST(DateTextWhole, ReadsDatesAndEras) {
    struct Case {
        const char* text;
        int order;
        CalendarDate date;
    } cases[] = {
        {"2024/6/21", kDateOrderScientific, {2024, 6, 21}},
        {" 2024-06-21 ", kDateOrderScientific, {2024, 6, 21}},
        {"-500/3/1", kDateOrderScientific, {-500, 3, 1}},
        {"3/15/44 BC", kDateOrderAmerican, {-43, 3, 15}},
        {"15.3.44 b.c.", kDateOrderEuropean, {-43, 3, 15}},
        {"15.3.44 BCE", kDateOrderEuropean, {-43, 3, 15}},
        {"1/1/1 AD", kDateOrderAmerican, {1, 1, 1}},
        {"2024/2/31", kDateOrderScientific, {2024, 2, 31}},  // read; whether it exists is the caller's check
    };
    for (const auto& c : cases) {
        std::string why;
        auto d = ParseWholeDateText(c.text, c.order, &why);
        // On failure, why holds the reason, printed here next to the text.
        ASSERT_TRUE(d.has_value()) << c.text << ": " << why;
        EXPECT_EQ(*d, c.date) << c.text;
    }
}

// The whole reader refuses each of these texts and names the reason. "10000/12/31 BC" has 14
// characters, so the 13-character cut would drop its era. A year with an era must be 1 or more, so
// 0 and −44 are refused.
TEST(DateTextWhole, RefusesWhatTheReaderWouldDrop) {
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"2024/6/1 junk", "unexpected 'junk' after the date"},
        {"2024/6/21 junk", "unexpected 'junk' after the date"},
        {"2024/6/21 BC 7", "unexpected 'BC 7' after the date"},
        {"10000/12/31 BC", "a date has at most 13 characters"},  // the era would be cut off unseen
        {"2024/6/21x", "cannot read the day, month and year"},
        {"2024/6", "cannot read the day, month and year"},
        {"-44/3/15 BC", "a year with an era is counted from 1"},
        {"0/3/15 BC", "a year with an era is counted from 1"},
        {"", "the date is empty"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(ParseWholeDateText(c.text, kDateOrderScientific, &why).has_value()) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
    }
    // The plain reader still reads what old files hold.
    EXPECT_TRUE(ParseDateText("2024/6/21 junk", kDateOrderScientific).has_value());
}

TEST(TimeTextPrecise, KeepsFractionsOfASecond) {
    const double t = (14 * 3600 + 36 * 60 + 51.67) / 86400.0;
    EXPECT_EQ(FormatLongTimePrecise(t), "2:36:51.67 PM");
    EXPECT_NEAR(*ParseTimeText(FormatLongTimePrecise(t)), t, 1e-11);
    EXPECT_EQ(FormatLongTimePrecise(0.5), "12:00:00 PM");
    EXPECT_EQ(FormatLongTimePrecise(1.5e-6 / 86400.0 + 0.25), "6:00:00.000002 AM");
    EXPECT_EQ(FormatLongTimePrecise(0.99999999999999), "12:00:00 AM");
}
