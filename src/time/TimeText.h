#pragma once
// Clock-time texts as they travel between components: written in the long
// time format "h:mm:ss AP" ("7:34:19 AM"), read in any of the usual spellings.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

// The platform's conversion error for a text that is not a time.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads "7:34:19 AM", "19:34:19", "19.34.19", "7:34 pm", "7 PM", "14:36:51.67".
// Hours 0..23 on the 24-hour clock, 1..12 with AM/PM; minutes and seconds
// 0..59 and optional. Returns the fraction of a day, or nothing.
std::optional<double> ParseTimeText(std::string_view text);

// As ParseTimeText, but throws EConvertError("'text' is not a valid time").
double TimeTextToFraction(std::string_view text);

// The time-of-day part of a day fraction in the long time format, to the
// whole second (milliseconds are rounded first, as the platform does).
std::string FormatLongTime(double dayFraction);

// As FormatLongTime, but a fraction of the second stays, to the microsecond
// ("2:36:51.67 PM"); ParseTimeText reads it back.
std::string FormatLongTimePrecise(double dayFraction);

// The day fraction's time of day as whole seconds 0..86399 (same rounding).
int DayFractionToSeconds(double dayFraction);

// The local clock text of a moment (Julian date UT) in a zone given in hours
// west of Greenwich: every clock time the program shows of a computed moment
// (sunrise, sunset, the bounds of an hour, the schedule) is written by this
// one rule, so the same moment always reads the same.
std::string ClockTextOfJulianDate(double jdUT, double zoneHoursWest);

}  // namespace quorvel
