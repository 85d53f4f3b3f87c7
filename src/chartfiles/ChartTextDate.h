#pragma once
// Local date texts of stored charts: the style names of the three date
// orders and the range check of a date read from a file (the texts themselves
// are read and written by time/DateText.h, as everywhere in the program).
#include <optional>
#include <string>
#include <string_view>

#include "time/DateText.h"

namespace quorvel {

// "American", "European" or "Scientific" (any other order reads as American).
std::string DateStyleName(int dateOrder);
std::optional<int> DateOrderFromStyleName(std::string_view style);

// Days in a month of the calendar in force: Julian leap years before 1582,
// Gregorian from 1582 on. 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// Nothing when the date exists; else the date component's message for the
// first fault: "This month number is not recognized", "This year does not
// exist in any calendar" (before -4712) or "This day does not exist in June".
std::optional<std::string> DateRangeProblem(const CalendarDate& date);

// Nothing unless the date is one of 5 to 14 October 1582, which the
// Gregorian reform dropped; then why it does not exist.
std::optional<std::string> DroppedDayProblem(const CalendarDate& date);

// The one check of a date typed by the user (the command line): the text is
// read whole (ParseWholeDateText), and the date is one some calendar has -
// DateRangeProblem, and none of 5 to 14 October 1582, which the Gregorian
// reform dropped. Nothing when the date is good (and `out` holds it); else
// the fault first ("no month 13 in 2024/13/1"), then the date component's
// message where it has one. A text the order cannot read says in one line
// which order the style expects. A year written first with three or more
// digits ("1990/4/15") cannot be a day or month, so it is read year first in
// any style.
std::optional<std::string> TypedDateProblem(std::string_view text, int dateOrder, CalendarDate& out);

// "American dates are month/day/year, such as 4/15/1990".
std::string DateOrderHint(int dateOrder);

// What chart entry says about a date text it cannot read.
inline constexpr std::string_view kDateFormatMessage =
    "Date must be in the form of x/y/z, x.y.z or x-y-z, where x, y, and z can be either days, months or "
    "years as numbers.  BC or BCE dates are shown by an optional (-) sign in front of the year or a single "
    "space with a \"BC\" after the date.  For example, June 10, 322 BC could be shown as 10/6/-321 or "
    "10/6/322 BC in European format.  Note the -321 (not -322) is needed because there is a zero year in "
    "this program's date format, but there was no zero year in history.  So if you are using a minus sign "
    "for BC, remember to add a year.";

// What a date field's error box says: the message above, then what was
// wrong with this text (the first line of TypedDateProblem).
std::string DateFieldMessage(std::string_view problem);

// What chart entry says about a time text it cannot read.
inline constexpr std::string_view kTimeFormatMessage =
    "Time must be in the form of hh:mm:ss or hh.mm.ss, with an optional \"am\" or \"pm\" or in 24 hour "
    "clock format.  The minutes and seconds are optional. ";

}  // namespace quorvel
