#include "chartfiles/ChartTextDate.h"

#include <cctype>

#include "chartfiles/ChartText.h"

namespace quorvel {

namespace {

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

}  // namespace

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
    bool leap = year < 1582 ? (year % 4 == 0) : ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0);
    return leap ? 29 : 28;
}

std::optional<std::string> DateRangeProblem(const CalendarDate& d) {
    if (d.month < 1 || d.month > 12) return std::string("This month number is not recognized");
    if (d.year < -4712) return std::string("This year does not exist in any calendar");
    if (d.day < 1 || d.day > DaysInMonth(d.year, d.month))
        return std::string("This day does not exist in ") + kMonthNames[d.month - 1];
    return std::nullopt;
}

}  // namespace quorvel
