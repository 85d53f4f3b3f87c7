#pragma once
// Local date texts of stored charts: the three date orders, their style names,
// and reading a date text the way the date component reads it (so that files
// store the same year, month and day the user saw).
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

struct CalendarDate {
    int year = 2000;  // astronomical numbering: 1 BC is 0, 44 BC is -43
    int month = 1;
    int day = 1;
    bool operator==(const CalendarDate&) const = default;
};

// Date orders: 0 month/day/year, 1 day/month/year, 2 year/month/day.
inline constexpr int kDateOrderAmerican = 0;
inline constexpr int kDateOrderEuropean = 1;
inline constexpr int kDateOrderScientific = 2;

// "American", "European" or "Scientific" (any other order reads as American).
std::string DateStyleName(int dateOrder);
std::optional<int> DateOrderFromStyleName(std::string_view style);

// Numbers without leading zeros joined by "/" in the given order: 2008/10/25.
std::string FormatDateText(const CalendarDate& date, int dateOrder);

// Reads "25.10.2008", "10/25/2008", "-500/3/1", "3/15/44 BC": the first two of
// "-", "." and "/" separate the fields, the text ends at its first space, and
// only the first 13 characters take part. "BC", "BCE" or a lone "C" turn a
// positive year y into 1 - y ("CE" does not). No range check; see
// DateRangeProblem.
std::optional<CalendarDate> ParseDateText(std::string_view text, int dateOrder);

// Days in a month of the calendar in force: Julian leap years before 1582,
// Gregorian from 1582 on. 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// Nothing when the date exists; else the date component's message for the
// first fault: "This month number is not recognized", "This year does not
// exist in any calendar" (before -4712) or "This day does not exist in June".
std::optional<std::string> DateRangeProblem(const CalendarDate& date);

// What chart entry says about a date text it cannot read.
inline constexpr std::string_view kDateFormatMessage =
    "Date must be in the form of x/y/z, x.y.z or x-y-z, where x, y, and z can be either days, months or "
    "years as numbers.  BC or BCE dates are shown by an optional (-) sign in front of the year or a single "
    "space with a \"BC\" after the date.  For example, June 10, 322 BCcould be shown as 10/6/-321 or "
    "10/6/322 BC in European format.  Note the -321 (not -322) is needed because there is a zero year in "
    "thisprograms date format, but there was no zero year in history.  So if you are using a minus sign "
    "for BC, remember to add a year.";

}  // namespace quorvel
