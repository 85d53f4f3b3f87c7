#pragma once
// The moment, place and zone options shared by the subcommands:
//   --date D --time T --date-order european|american|scientific
//   --lat "44N3 7" --lon "123W5 12" --place NAME --zone HOURS_WEST | --tz IANA_NAME
//   --dst on|off --settings FILE
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "CliArgs.h"
#include "atlas/PlaceZone.h"
#include "chartfiles/ChartTextDate.h"
#include "chartfiles/CMBirthCharts.h"
#include "chartfiles/ChartCheck.h"
#include "time/CMDateTime.h"

namespace quorvel::cli {

// The program's own messages for texts it cannot read.
extern const std::string_view kDateMessage;
extern const std::string_view kTimeMessage;
extern const std::string_view kLatitudeMessage;
extern const std::string_view kLongitudeMessage;

// The monitor's default place, when no settings say otherwise.
inline constexpr const char* kDefaultPlace = "Eugene, Oregon";
inline constexpr const char* kDefaultLatitude = "44N3 7";
inline constexpr const char* kDefaultLongitude = "123W5 12";

struct MomentOptions {
    bool dateGiven = false;
    bool timeGiven = false;
    bool momentIsNow = false;   // neither date nor time given
    std::string place = kDefaultPlace;
    std::string zoneText;       // "8", "America/Los_Angeles", "system (Europe/Paris)"
    double zoneHours = 0.0;     // west positive, for the moment itself
    bool zoneFixed = false;     // a number that never changes (--zone, or the monitor's fixed zone)
    std::string tzName;         // the named zone followed, or empty for the system's zone
    std::string localTime;      // the local time of day as text, fractions of a second kept
    int dst = -1;               // --dst: -1 not given, 0 off, 1 on
    int dateOrder = 2;          // --date-order (time/DateText.h orders), scientific by default
    bool placeFromSettings = false;  // the monitor's stored place (no --lat/--lon)
    std::string settingsFile;        // the settings file read, or empty
    // The observer, from the monitor's settings when its place is used.
    int altitude = 0;
    double pressure = 1013.25;
    double temperature = 25.0;
};

struct MomentRequest {
    bool needTime = true;                    // false: a date alone (the time defaults to noon)
    bool checkEphemeris = true;              // refuse a moment the ephemeris cannot answer
    std::function<double()> now = SystemNowJulianDate;
};

// --date-order european|american|scientific (default scientific); false for
// any other word.
bool ReadDateOrderOption(CliArgs& args, int& order);

// Reads the options into `dt` (zone, then place, then the local moment). On bad
// input prints the message to stderr and returns false.
bool ReadMomentOptions(CliArgs& args, TCMDateTime& dt, MomentOptions& out, const MomentRequest& req = {});

// Zone in hours west positive for a named IANA zone (or the system zone when
// `name` is empty) at the instant `jdUT`. False when the name is unknown.
bool ZoneHoursAt(const std::string& name, double jdUT, double& hoursWest, std::string& resolvedName);

// The zone of a local clock reading in a named zone, on the program's one
// rule (atlas/PlaceZone): the local mean time before the zone's first change;
// a reading skipped or repeated is refused (`problem`, naming momentText)
// unless `choice` picks the larger offset (On) or the smaller (Off).
struct MomentZone {
    double hoursWest = 0;
    std::string zoneText;  // "CEST -2:00", "LMT"
    std::string problem;   // empty when read
};
MomentZone ReadMomentZone(const std::string& ianaZone, double longitudeEast, long long civilDay, double secondsOfDay,
                          const std::string& momentText, DstChoice choice);

// A target moment (transits, progressions) at a chart's place: the local
// clock reading on the date, converted with the zone in force at that moment
// - the zone the chart's zone text names ("Europe/Paris", "CEST -2:00
// (Europe/Paris)", "system (UTC)"), else the zone of the nearest atlas place
// when it gives the chart's stored offset at the chart's own moment, else the
// stored fixed offset. A reading the clocks skip or repeat is refused unless
// `dst` (-1 none, 0 off, 1 on) chooses. False with the message printed.
struct ChartZone {
    std::string zoneInfo;   // the chart's zone text
    double hoursWest = 0;   // its stored offset
    double chartJD = 0;     // the chart's own moment (UT)
    double latitude = 0;    // north positive
    double longitude = 0;   // east positive
};
bool TargetMoment(const ChartZone& chart, int y, int m, int d, double dayFraction, int dst, const std::string& what,
                  double& jdUT, double& zoneHours);
// "--dst on|off" as -1 (not given), 0 or 1; false with the message printed.
bool ReadDstOption(CliArgs& args, int& dst);

// "unknown time zone 'Paris'; did you mean Europe/Paris?" for a name that is
// not an IANA zone: names whose city or abbreviation matches.
std::string UnknownZoneMessage(const std::string& name);

// Whether the ephemeris answers for the moment; prints the refusal naming the
// supported dates when not. `what` names the moment ("2024/6/21 12:00:00 PM").
bool MomentInEphemeris(double jdUT, const std::string& what);
// The moments the ephemeris covers, for the check of charts read from files
// (ChartValueFault), so the tool refuses what the program refuses.
ChartMomentRange CastableMoments();
// The charts of a chart file checked against those moments; the charts read
// before a fault are kept (the fault is printed). False when the file gives
// none: missing, or a fault before its first chart.
bool ReadCastableCharts(const std::string& file, int dateOrder, TBirthChartCollection& charts,
                        std::vector<ChartRecordProblem>& problems);

// A date typed on the command line (--target, --transits): read whole and
// checked as --date is; prints the fault and returns false.
bool ReadTypedDate(const std::string& text, int dateOrder, int& y, int& m, int& d);

// Reports a missing value, an unknown option or a stray word; true when there was one.
bool ReportLeftovers(const CliArgs& args, const char* command);

}  // namespace quorvel::cli
