#pragma once
// The time lords of one day for one chart, as the monitor shows them: the
// lord of the year (annual profection of the Ascendant), the firdaria's lord
// and sub-lord, and the zodiacal releasing from Spirit at levels 1 and 2.
// The same periods the window and the command line list, asked for one day.
#include <string>
#include <string_view>

#include "timelords/TimeLordPeriod.h"

namespace quorvel {

struct TTodayLords {
    bool valid = false;         // false before the birth
    int yearSign = 0;           // 1 Aries .. 12 Pisces: the profected sign
    std::string_view yearLord;  // its domicile lord
    std::string_view firdariaLord, firdariaSubLord;  // the sub-lord empty in the nodes' years
    int releasing1 = 0, releasing2 = 0;              // signs of the releasing from Spirit
    std::string_view releasing1Lord, releasing2Lord;
    // The first of these periods to end (UT): the line stays as it is until then.
    double changesAt = 0.0;
    bool operator==(const TTodayLords&) const = default;
};

// The running periods at jdUT, with the options' conventions (year start,
// nodes, releasing year); the periods asked for are set here.
TTodayLords TodayLords(const TTimeLordChart& chart, double jdUT, TTimeLordOptions options = {});

// "Year: Leo (Sun) · Firdaria: Venus/Mercury · Spirit: Capricorn (Saturn) / Aquarius (Saturn)";
// "Before the birth" when not valid.
std::string TodayLordsText(const TTodayLords& lords);

// Whether one of the periods differs (what a period-change alert watches).
bool PeriodsDiffer(const TTodayLords& a, const TTodayLords& b);

}  // namespace quorvel
