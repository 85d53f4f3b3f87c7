#pragma once
// Local date texts: the three orders of day, month and year, and reading a
// date text the one way the program reads them everywhere.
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

// A decimal integer of a date or coordinate field: an optional sign (when
// allowed), then digits only, at most eight of them.
std::optional<int> ReadDecimalField(std::string_view s, bool allowSign);

// Numbers without leading zeros joined by "/" in the given order: 2008/10/25.
std::string FormatDateText(const CalendarDate& date, int dateOrder);

// Reads "25.10.2008", "10/25/2008", "-500/3/1", "3/15/44 BC": the text is
// upper-cased and trimmed and only its first 13 characters take part; the
// first two of "-", "." and "/" separate the fields (in year-first order a
// leading "-" is the year's sign); the text ends at its first space. "BC",
// "B.C.", "BCE" or a lone "C" turn a positive year y into 1 - y ("CE" does
// not). No range check.
std::optional<CalendarDate> ParseDateText(std::string_view text, int dateOrder);

// The same reading for a typed date that must be read whole: besides the
// fields, only an era after a space ("BC", "B.C.", "BCE", "AD", "CE") may
// follow, and the text fits the 13 characters the reader examines. Nothing
// with `why` set to what is wrong ("unexpected 'junk' after the date") when
// the text is not such a date.
std::optional<CalendarDate> ParseWholeDateText(std::string_view text, int dateOrder, std::string* why = nullptr);

}  // namespace quorvel
