#pragma once
// The zone in force at a place on a date: the place's IANA zone through the
// system's time-zone data, turned into the program's zone hours (west
// positive) and a zone text ("CEST -2:00"). Before the zone's first change of
// offset the local mean time of the place's longitude is used ("LMT"). A local
// time that a change skips or repeats is reported, not guessed.
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// How to read a local time that a change of offset skips or repeats.
enum class DstChoice { Ask, On, Off };

enum class ZoneReadingStatus {
    Ok,           // one reading
    Lmt,          // before the zone's first change: local mean time of the longitude
    Gap,          // the time was skipped (clocks put forward); Ask only
    Overlap,      // the time occurred twice (clocks put back); Ask only
    UnknownZone,  // the system has no such zone
};

struct ZoneReading {
    ZoneReadingStatus Status = ZoneReadingStatus::UnknownZone;
    double HoursWest = 0;     // the program's zone: universal time = local time + HoursWest
    std::string ZoneText;     // "CEST -2:00", "EST +5:00", "LMT"
    bool Daylight = false;    // the reading is daylight-saving time
    std::string Message;      // Gap, Overlap, UnknownZone: what to tell the user
    // Gap and Overlap: the two readings, the smaller offset first ("standard",
    // --dst off), then the larger ("daylight-saving", --dst on) - whatever
    // tzdata calls them (Ireland's winter time is its saving time there).
    std::vector<ZoneReading> Choices;
};

// localJulianDay: the Julian day number of the local civil date (as
// QDate::toJulianDay counts it, noon-based integer days); secondsOfDay from
// local midnight, fractions kept. longitudeEast: the place, for LMT.
ZoneReading ZoneForLocalTime(std::string_view ianaZone, double longitudeEast, long long localJulianDay,
                             double secondsOfDay, DstChoice choice = DstChoice::Ask);

// The zone in force at an instant (Julian date, universal time): the zone's
// offset then, or the local mean time of the longitude before its first
// change. The one rule for every moment the program converts (transits,
// the hours of a night, a progression's target).
ZoneReading ZoneAtInstant(std::string_view ianaZone, double longitudeEast, double jdUT);

// The computer's zone ("Europe/Paris", "UTC").
std::string SystemZoneId();

// The program's zone text of an offset: hours west 5 gives "+5:00", -2 "-2:00",
// -5.5 "-5:30", 0 "0:00"; with an abbreviation in front when given.
std::string ZoneOffsetText(double hoursWest, std::string_view abbreviation = {});

// Where tzdata's zone table puts a zone's principal city ("Europe/Paris" ->
// 48.8667 N, 2.3333 E). False when the zone is not in the table.
bool ZonePrincipalCity(std::string_view ianaZone, double& latitude, double& longitude,
                       const std::string& zoneTable = "/usr/share/zoneinfo/zone1970.tab");

}  // namespace quorvel
