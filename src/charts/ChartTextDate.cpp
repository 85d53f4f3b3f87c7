/*
 * Converts chart date texts to and from a CalendarDate in one of three field orders, and checks a
 * read date against the calendar. ParseDateText upper-cases and trims the text and keeps at most
 * 13 characters. It splits the part before the first space at its first two separators, reads each
 * field through FieldNumber and places the fields by order. It then applies a leading minus
 * (year-first order only) or an era mark. DateRangeProblem relies on DaysInMonth and names the
 * month from kMonthNames.
 */
#include "charts/ChartTextDate.h"

#include <cctype>

#include "charts/ChartText.h"

namespace quorvel {

namespace {

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

std::optional<int> FieldNumber(std::string_view field) {
    // Digits with an optional sign only: "12 " or "1e3" are not numbers here.
    if (field.empty()) return std::nullopt;
    // One leading sign is allowed, so "-321" in the year field reads as -321; a lone sign is
    // refused just below.
    size_t i = (field[0] == '-' || field[0] == '+') ? 1 : 0;
    if (i == field.size()) return std::nullopt;
    for (size_t k = i; k < field.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(field[k]))) return std::nullopt;
    auto v = ParseIntText(field);
    // The range stops at -2147483647, so "-2147483648" is refused as well as "2147483648".
    if (!v || *v < -2147483647LL || *v > 2147483647LL) return std::nullopt;
    return static_cast<int>(*v);
}

bool IsSeparator(char c) { return c == '-' || c == '.' || c == '/'; }

// As the date component reads the era: "BC", "B.C.", "BCE" or a lone "C" put
// the year before the common era; "CE" and "C.E." do not.
bool BeforeCommonEra(const std::string& examined) {
    std::string s;
    // Dots and spaces are dropped first, so "B.C." and "B C" both become "BC" before the scan.
    for (char c : examined)
        if (c != '.' && c != ' ') s += c;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != 'C') continue;
        bool afterB = i > 0 && s[i - 1] == 'B';
        bool beforeE = i + 1 < s.size() && s[i + 1] == 'E';
        // "BC" and "BCE" match through the preceding B, and a C at the end matches through the
        // missing E; "CE" alone matches neither.
        if (afterB || !beforeE) return true;
    }
    return false;
}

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

// Fields are written without padding, so {2008, 10, 25} in European order gives "25/10/2008", and
// a year of -321 gives "-321".
std::string FormatDateText(const CalendarDate& d, int dateOrder) {
    const std::string y = std::to_string(d.year), m = std::to_string(d.month), day = std::to_string(d.day);
    switch (dateOrder) {
        case kDateOrderEuropean: return day + "/" + m + "/" + y;
        case kDateOrderScientific: return y + "/" + m + "/" + day;
        default: return m + "/" + day + "/" + y;
    }
}

std::optional<CalendarDate> ParseDateText(std::string_view text, int dateOrder) {
    std::string s;
    for (char c : text) s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    // Trimming happens before the cut, so "10/25/2008 BCE" becomes "10/25/2008 BC" and still reads
    // as before the era.
    s = s.substr(b, e - b).substr(0, 13);

    size_t start = 0;
    bool negativeYear = false;
    // In the other orders a leading '-' becomes the first separator, leaving an empty first field,
    // so the text is refused.
    if (dateOrder == kDateOrderScientific && !s.empty() && s[0] == '-') {
        start = 1;
        negativeYear = true;
    }
    size_t end = s.find(' ', start);
    if (end == std::string::npos) end = s.size();

    size_t sep1 = std::string::npos, sep2 = std::string::npos;
    // Only the first two separators split fields; "1/2/3/4" leaves "3/4" as the last field, which
    // FieldNumber refuses.
    for (size_t i = start; i < end; ++i) {
        if (!IsSeparator(s[i])) continue;
        if (sep1 == std::string::npos) {
            sep1 = i;
        } else {
            sep2 = i;
            break;
        }
    }
    if (sep2 == std::string::npos) return std::nullopt;

    std::string_view sv(s);
    auto f1 = FieldNumber(sv.substr(start, sep1 - start));
    auto f2 = FieldNumber(sv.substr(sep1 + 1, sep2 - sep1 - 1));
    auto f3 = FieldNumber(sv.substr(sep2 + 1, end - sep2 - 1));
    if (!f1 || !f2 || !f3) return std::nullopt;

    CalendarDate d;
    switch (dateOrder) {
        case kDateOrderEuropean: d = {*f3, *f2, *f1}; break;
        case kDateOrderScientific: d = {*f1, *f2, *f3}; break;
        default: d = {*f3, *f1, *f2}; break;
    }
    if (negativeYear) d.year = -d.year;
    // A positive year y becomes 1 - y, so "3/15/44 BC" gives -43; a year already zero or negative
    // is left alone.
    if (d.year > 0 && BeforeCommonEra(s)) d.year = 1 - d.year;
    return d;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month != 2) return kDays[month - 1];
    // Example: 1500 is a leap year (Julian rule), while 1700 is not (Gregorian rule).
    bool leap = year < 1582 ? (year % 4 == 0) : ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0);
    return leap ? 29 : 28;
}

std::optional<std::string> DateRangeProblem(const CalendarDate& d) {
    // The month is checked first, so the kMonthNames[d.month - 1] lookup in the day message stays
    // within the array.
    if (d.month < 1 || d.month > 12) return std::string("This month number is not recognized");
    if (d.year < -4712) return std::string("This year does not exist in any calendar");
    if (d.day < 1 || d.day > DaysInMonth(d.year, d.month))
        return std::string("This day does not exist in ") + kMonthNames[d.month - 1];
    return std::nullopt;
}

}  // namespace quorvel
