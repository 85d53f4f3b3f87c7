#pragma once
// The planetary hours of a place, with the Sun's rising and setting from the
// ephemeris: the running hour of the present moment (what the monitor shows
// on every tick) and the schedule of a chosen day or night.
#include <functional>
#include <string>
#include <vector>

#include "ephemeris/CMSwephInt.h"
#include "hours/CMPlanetHour.h"
#include "time/CMDateTime.h"
#include "time/PlanetaryHourEngine.h"

namespace quorvel {

// Where and how the Sun's rising and setting are observed.
struct SunObserver {
    double latitude = 0.0;   // north positive
    double longitude = 0.0;  // east positive
    int height = 0;          // metres
    double pressure = 1013.25;
    double temperature = 25.0;
    TSunriseDefinition definition = TSunriseDefinition::UpperLimb;
    bool operator==(const SunObserver&) const = default;
};

// Sunrises and sunsets around a moment. A search covers a day and a half on
// either side and serves every later moment within half a day of the one that
// caused it, at the same place: the monitor's ticks cost no ephemeris calls.
class TSunEventSource {
public:
    TSunEventSource();
    const SunEvents& EventsAround(double jdUT, const SunObserver& observer);
    long RiseSetCalls() const { return fCalls; }
    TCMSwephInt& Ephemeris() { return fSei; }
    void Invalidate() { fValid = false; }

private:
    void Search(double jdUT);
    TCMSwephInt fSei;
    SunObserver fObserver;
    bool fValid = false;
    double fCentre = 0.0;
    SunEvents fEvents;
    long fCalls = 0;
};

// The running planetary hour at the present moment of a place.
class TPlanetaryHourClock {
public:
    explicit TPlanetaryHourClock(std::function<double()> clock = SystemNowJulianDate);

    // Coordinate texts such as "44N3 7" and "123W5 12"; false when unreadable.
    bool SetPlace(const std::string& latitude, const std::string& longitude);
    void SetZoneHours(double hoursWest) { fZoneHours = hoursWest; }
    void SetObserverDetails(int height, double pressure, double temperature, TSunriseDefinition definition);

    // The moment from the clock, then the sun times (cached per day and place), then the hour.
    void Tick();
    // The same at a given moment.
    void TickAt(double jdUT);

    const TCMDateTime& Moment() const { return fMoment; }
    TCMDateTime& Moment() { return fMoment; }
    const SunObserver& Observer() const { return fObserver; }
    TSunEventSource& Sun() { return fSun; }
    // "Venus Hour: 12 minutes down, 48 minutes to go ", with the alert text
    // first when one is active; at most 127 characters (the tray's limit).
    std::string TipText(const std::string& alertText = {}) const;

private:
    std::function<double()> fClock;
    TCMDateTime fMoment;
    SunObserver fObserver;
    double fZoneHours = 0.0;
    TSunEventSource fSun;
};

struct HourScheduleRequest {
    std::string latitude = "44N3 7";
    std::string longitude = "123W5 12";
    double zoneHours = 8.0;  // west positive, on the date
    // The zone in force at an instant (Julian date UT), for a named zone: a
    // night with a change of clocks writes each time in its own offset.
    // Empty: zoneHours throughout.
    std::function<double(double jdUT)> zoneAt;
    int year = 2000, month = 1, day = 1;
    int dateOrder = 0;  // of the date text written (time/DateText.h orders)
    bool night = false;
    int height = 0;
    double pressure = 1013.25;
    double temperature = 25.0;
    TSunriseDefinition definition = TSunriseDefinition::UpperLimb;
};

struct HourScheduleRow {
    int hour = 0;
    std::string ruler;
    std::string begins;  // long-format local time
    double beginsJD = 0.0;
};

struct HourScheduleResult {
    bool valid = false;
    std::string error;      // why there is no schedule
    std::string dateText;   // local date as the program writes it
    std::string weekday;
    std::string kind;       // "Day" or "Night"
    std::string sunrise, sunset, sunriseTomorrow;  // long-format local times ("" when none)
    double sunriseJD = 0, sunsetJD = 0, sunriseTomorrowJD = 0;
    std::string definition;  // which point of the disc, and refraction
    std::string heading;     // "Hours Since Sunrise: 2024/6/21"
    std::vector<HourScheduleRow> hours;
    std::vector<std::string> lines;  // "Mars hr begins: 7:12:03 AM"
};

// The schedule of the twelve hours of a day or a night.
HourScheduleResult RequestHourSchedule(const HourScheduleRequest& request, TCMSwephInt& sei);

// Text of the "no unequal hours" case.
extern const char* const kNoUnequalHoursMessage;

}  // namespace quorvel
