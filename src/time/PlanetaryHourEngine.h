#pragma once
// The planetary-hour rules on absolute moments: which sunrise or sunset
// bounds the running day or night, the twelve unequal hours, their rulers.
//
// Working on Julian dates instead of fractions of one calendar day keeps the
// hours right where the Sun sets after local midnight or rises before it
// (high latitudes near the solstices).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "time/ChaldeanOrder.h"

namespace quorvel {

inline constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Index in the Chaldean order, or -1 for anything that is not one of the seven names.
int ChaldeanIndex(std::string_view planet);
// Ruler of hour `hour` (1-based, any count) of a sequence whose first hour `first` rules;
// empty when `first` is not a planet.
std::string ChaldeanRuler(std::string_view first, int hour);
// 0 = Sunday .. 6 = Saturday, or -1.
int WeekdayIndex(std::string_view weekday);
// Ruler of the day (and its first hour) and of the first hour of the following night.
std::string_view DayRulerOfWeekday(int weekday);
std::string_view FirstNightRulerOfWeekday(int weekday);
// Weekday (0 = Sunday) of the local civil date of a moment; zone in hours, west positive.
int WeekdayOfMoment(double jdUT, double zoneHours);

struct SunEvent {
    double jd = 0.0;   // UT
    bool rise = true;  // false: a sunset
};

// Sunrises and sunsets around a moment, in any order.
struct SunEvents {
    std::vector<SunEvent> events;
    // True when the list is the answer of a search, so that an empty list
    // means the Sun neither rose nor set (polar day or night).
    bool searched = false;
    bool empty() const { return events.empty(); }
};

struct PlanetaryHourResult {
    bool valid = false;         // false: the Sun neither rises nor sets around the moment
    bool diurnal = false;
    int hour = 0;               // 1..12 within the day or the night
    int dayWeekday = -1;        // weekday whose ruler rules this planetary day
    std::string dayRuler;       // "Goes About"
    std::string hourRuler;      // "Executes"
    std::string firstRuler;     // ruler of the first hour of the running day or night
    double sequenceStart = 0;   // sunrise or sunset that opened the running day or night
    double sequenceEnd = 0;     // the sunset or sunrise that closes it
    double hourLength = 0;      // days
    double begins = 0, ends = 0;  // the running hour, UT
    double elapsedMinutes = 0, remainingMinutes = 0;
};

// The running planetary hour at `jdUT`. A moment exactly at a sunrise belongs to
// the day, exactly at a sunset to the night; an hour's start belongs to it.
PlanetaryHourResult FindRunningHour(double jdUT, double zoneHours, const SunEvents& events);

struct ScheduledHour {
    int hour = 0;           // 1..12
    std::string ruler;
    double begins = 0.0;    // UT
};

// The twelve equal parts of [start, end), rulers from `firstRuler` on.
std::array<ScheduledHour, 12> HourSequence(double start, double end, std::string_view firstRuler);

}  // namespace quorvel
