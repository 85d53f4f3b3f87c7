/*
 * Maps date orders to their style names and hint texts, counts the days of a month under the
 * Julian or Gregorian leap rule, and checks whether a calendar date exists. TypedDateProblem ties
 * these together. It switches to year-first reading when YearWritten finds a leading field of
 * three or more digits, reads the text with ParseWholeDateText, then checks month, year, day range
 * and the dropped October 1582 days in that order. It writes `out` only when every check passes.
 * DateFieldMessage keeps only the first line of such a problem.
 */
#include "chartfiles/ChartTextDate.h"

#include <cctype>

#include "chartfiles/ChartText.h"

namespace quorvel {

namespace {

// Indexed by month - 1; every use comes after the month has been checked to lie in 1..12.
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

}  // namespace

// Every order other than European or Scientific gets "American", so DateOrderFromStyleName gives
// back the same order only for the three known ones.
std::string DateStyleName(int dateOrder) {
    switch (dateOrder) {
        case kDateOrderEuropean: return "European";
        case kDateOrderScientific: return "Scientific";
        default: return "American";
    }
}

std::optional<int> DateOrderFromStyleName(std::string_view style) {
    if (style == "American") return kDateOrderAmerican;
    if (style == "European") return kDateOrderEuropean;
    if (style == "Scientific") return kDateOrderScientific;
    return std::nullopt;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month != 2) return kDays[month - 1];
    // Before 1582 every fourth year is leap, so 1500 gives 29. From 1582 on the Gregorian rule
    // applies, so 1900 gives 28 and 2000 gives 29.
    bool leap = year < 1582 ? (year % 4 == 0) : ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0);
    return leap ? 29 : 28;
}

// The month is checked first because the day message indexes kMonthNames with it.
std::optional<std::string> DateRangeProblem(const CalendarDate& d) {
    if (d.month < 1 || d.month > 12) return std::string("This month number is not recognized");
    if (d.year < -4712) return std::string("This year does not exist in any calendar");
    if (d.day < 1 || d.day > DaysInMonth(d.year, d.month))
        return std::string("This day does not exist in ") + kMonthNames[d.month - 1];
    return std::nullopt;
}

std::string DateOrderHint(int dateOrder) {
    switch (dateOrder) {
        case kDateOrderEuropean: return "European dates are day/month/year, such as 15/4/1990";
        case kDateOrderScientific: return "Scientific dates are year/month/day, such as 1990/4/15";
        default: return "American dates are month/day/year, such as 4/15/1990";
    }
}

namespace {

// Whether the text begins with a field of three or more digits before its
// first separator: a year, whatever the style's order.
bool YearWritten(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // " 1990/4/15" has four digits, then '/', so this is true. "15/4/1990" has only two leading
    // digits, and "-321/6/10" starts with a sign, so both are false.
    return i - start >= 3 && i < text.size() && (text[i] == '/' || text[i] == '.' || text[i] == '-');
}

}  // namespace

std::optional<std::string> DroppedDayProblem(const CalendarDate& d) {
    if (d.year == 1582 && d.month == 10 && d.day >= 5 && d.day <= 14)
        return std::string(
            "the Gregorian reform dropped 5 to 14 October 1582, so Thursday 4 October was followed by "
            "Friday 15 October");
    return std::nullopt;
}

std::string DateFieldMessage(std::string_view problem) {
    // With no newline, find returns npos and the whole problem is kept.
    return std::string(kDateFormatMessage) + "\n\n" + std::string(problem.substr(0, problem.find('\n')));
}

std::optional<std::string> TypedDateProblem(std::string_view text, int dateOrder, CalendarDate& out) {
    const std::string quoted = "'" + std::string(text) + "'";
    std::string why;
    // The hint in the message below then describes the Scientific order, since dateOrder itself is
    // replaced.
    if (dateOrder != kDateOrderScientific && YearWritten(text)) dateOrder = kDateOrderScientific;
    auto d = ParseWholeDateText(text, dateOrder, &why);
    if (!d) return "cannot read the date " + quoted + ": " + why + "; " + DateOrderHint(dateOrder);
    // With the month out of range, DateRangeProblem always returns its month message, so the
    // dereference has a value. The same holds for the year branch, because the month is already
    // valid there.
    if (d->month < 1 || d->month > 12)
        return "no month " + std::to_string(d->month) + " in " + std::string(text) + "\n" +
               *DateRangeProblem(*d);
    if (d->year < -4712)
        return "no year " + std::to_string(d->year) + " in " + std::string(text) +
               ": the calendar begins in -4712 (4713 BC)\n" + *DateRangeProblem(*d);
    // Month and year are valid by now, so any problem left is the day, and the month name can be
    // indexed.
    if (auto problem = DateRangeProblem(*d))
        return "no day " + std::to_string(d->day) + " in " + kMonthNames[d->month - 1] + " " +
               std::to_string(d->year) + " (" + std::string(text) + ")\n" + *problem;
    // Only dates that exist in the range check reach the test for 5 to 14 October 1582.
    if (auto dropped = DroppedDayProblem(*d))
        return "no " + std::to_string(d->day) + " October 1582 (" + std::string(text) + "): " + *dropped;
    // `out` is left untouched on every failing path.
    out = *d;
    return std::nullopt;
}

}  // namespace quorvel
