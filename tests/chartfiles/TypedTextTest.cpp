// Dates and places typed by the user: read whole, and only what some calendar
// has; the fault named first.
#include <gtest/gtest.h>

#include <string>

#include "chartfiles/ChartTextDate.h"
#include "chartfiles/ChartTextPlace.h"

namespace quorvel {
namespace {

// Only the first line is compared, because a problem can go on with more lines, such as the date
// component's own message.
std::string FirstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

// For a date that parses but does not exist, the first line names the impossible part and quotes
// the text. A year before -4712 is refused with the calendar's start. Words after the date make
// the whole text unreadable instead of being dropped.
TEST(TypedDate, NamesTheFaultFirst) {
    struct Case {
        const char* text;
        const char* first;
    } cases[] = {
        {"2024/13/1", "no month 13 in 2024/13/1"},
        {"2024/0/1", "no month 0 in 2024/0/1"},
        {"2024/2/31", "no day 31 in February 2024 (2024/2/31)"},
        {"2023/2/29", "no day 29 in February 2023 (2023/2/29)"},
        {"1900/2/29", "no day 29 in February 1900 (1900/2/29)"},
        {"2024/4/31", "no day 31 in April 2024 (2024/4/31)"},
        {"2024/6/0", "no day 0 in June 2024 (2024/6/0)"},
        {"-4713/1/1", "no year -4713 in -4713/1/1: the calendar begins in -4712 (4713 BC)"},
        {"2024/6/21 junk",
         "cannot read the date '2024/6/21 junk': unexpected 'junk' after the date; Scientific dates are "
         "year/month/day, such as 1990/4/15"},
    };
    for (const auto& c : cases) {
        CalendarDate d;
        auto problem = TypedDateProblem(c.text, kDateOrderScientific, d);
        ASSERT_TRUE(problem.has_value()) << c.text;
        EXPECT_EQ(FirstLine(*problem), c.first) << c.text;
    }
    // The date component's own message follows.
    CalendarDate d;
    // The full problem carries the component's explanation after the first line.
    EXPECT_NE(TypedDateProblem("2024/2/31", kDateOrderScientific, d)->find("This day does not exist in February"),
              std::string::npos);
}

TEST(TypedDate, YearFirstInAnyStyleAndOneLineOtherwise) {
    // A year-first date, with slashes or dashes, reads the same under every order setting. An
    // impossible year-first date stays refused under each one.
    for (int order : {kDateOrderAmerican, kDateOrderEuropean, kDateOrderScientific}) {
        CalendarDate d;
        ASSERT_FALSE(TypedDateProblem("1990/4/15", order, d).has_value()) << order;
        EXPECT_EQ(d, (CalendarDate{1990, 4, 15})) << order;
        ASSERT_FALSE(TypedDateProblem("1990-04-15", order, d).has_value()) << order;
        EXPECT_EQ(d, (CalendarDate{1990, 4, 15})) << order;
        // A date no calendar has stays refused when written year first.
        EXPECT_TRUE(TypedDateProblem("1990/2/31", order, d).has_value()) << order;
    }
    struct Case {
        const char* text;
        int order;
        const char* problem;
    } cases[] = {
        {"1.2", kDateOrderAmerican,
         "cannot read the date '1.2': cannot read the day, month and year; American dates are month/day/year, such "
         "as 4/15/1990"},
        {"15 April 1990", kDateOrderEuropean,
         "cannot read the date '15 April 1990': unexpected 'April 1990' after the date; European dates are "
         "day/month/year, such as 15/4/1990"},
    };
    for (const auto& c : cases) {
        CalendarDate d;
        auto problem = TypedDateProblem(c.text, c.order, d);
        ASSERT_TRUE(problem.has_value()) << c.text;
        // These problems must match exactly, since they are one line and name the expected form
        // with an example.
        EXPECT_EQ(*problem, c.problem);
    }
}

// Each of the days 5 to 14 October 1582 is refused with a reason naming the Gregorian reform. The
// days on either side, Julian leap days such as 1500/2/29, the calendar's first day -4712/1/1 and
// a BC year are accepted.
TEST(TypedDate, TheTenDaysOf1582) {
    for (int day = 5; day <= 14; ++day) {
        CalendarDate d;
        const std::string text = "1582/10/" + std::to_string(day);
        auto problem = TypedDateProblem(text, kDateOrderScientific, d);
        ASSERT_TRUE(problem.has_value()) << text;
        EXPECT_NE(problem->find("the Gregorian reform dropped 5 to 14 October 1582"), std::string::npos);
    }
    for (const char* text : {"1582/10/4", "1582/10/15", "1500/2/29", "2000/2/29", "-4712/1/1", "44/3/15 BC"}) {
        CalendarDate d;
        EXPECT_FALSE(TypedDateProblem(text, kDateOrderScientific, d).has_value()) << text;
    }
    CalendarDate d;
    ASSERT_FALSE(TypedDateProblem("15/3/44 BC", kDateOrderEuropean, d).has_value());
    // The year is stored in astronomical numbering: 44 BC becomes -43, because year 0 stands for 1
    // BC.
    EXPECT_EQ(d, (CalendarDate{-43, 3, 15}));
}

// A latitude is degrees, a hemisphere letter in either case, minutes, and seconds after at most
// one space. Outer spaces are trimmed. Extra parts, missing parts, doubled spaces, decimals,
// exponents, more than 90 degrees and 60 minutes are all refused.
TEST(TypedPlace, OnlyTextsReadWhole) {
    for (const char* ok : {"44N3 7", "44n37", "0S0", "90N0 0", " 44N3 7 ", "44N03 07"})
        EXPECT_FALSE(LatitudeTextProblem(ok).has_value()) << ok;
    for (const char* bad : {"44N3 7 9", "44N357", "44N3  7", "44N3 7x", "44.05", "1e30", "N3 7", "44N", "44N 7",
                            "44 N3 7", "95N0 0", "44N60 0"})
        EXPECT_TRUE(LatitudeTextProblem(bad).has_value()) << bad;
    // '2e21 8' reads because e is the east letter, not an exponent, while 1e308 is refused. So are
    // a sign, four-digit degrees and more than 180 degrees.
    for (const char* ok : {"123W5 12", "0E30", "180W0 0", "2e21 8"})
        EXPECT_FALSE(LongitudeTextProblem(ok).has_value()) << ok;
    for (const char* bad : {"123W5 12x", "1e308", "123W512", "123W5 1 2", "-123W5 12", "1234W5 12", "181E0 0"})
        EXPECT_TRUE(LongitudeTextProblem(bad).has_value()) << bad;
}

}  // namespace
}  // namespace quorvel
