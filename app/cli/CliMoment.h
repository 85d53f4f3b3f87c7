#pragma once
// The moment, place and zone options shared by the subcommands:
//   --date D --time T --date-order european|american|scientific
//   --lat "44N3 7" --lon "123W5 12" --place NAME --zone HOURS_WEST | --tz IANA_NAME
//   --dst on|off --settings FILE
#include <functional>
#include <string>
#include <string_view>

#include "CliArgs.h"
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
bool ReadDateOrderOption(CliArgs& args);

// Reads the options into `dt` (zone, then place, then the local moment). On bad
// input prints the message to stderr and returns false.
bool ReadMomentOptions(CliArgs& args, TCMDateTime& dt, MomentOptions& out, const MomentRequest& req = {});

// Zone in hours west positive for a named IANA zone (or the system zone when
// `name` is empty) at the instant `jdUT`. False when the name is unknown.
bool ZoneHoursAt(const std::string& name, double jdUT, double& hoursWest, std::string& resolvedName);

// "unknown time zone 'Paris'; did you mean Europe/Paris?" for a name that is
// not an IANA zone: names whose city or abbreviation matches.
std::string UnknownZoneMessage(const std::string& name);

// Whether the ephemeris answers for the moment; prints the refusal naming the
// supported dates when not. `what` names the moment ("2024/6/21 12:00:00 PM").
bool MomentInEphemeris(double jdUT, const std::string& what);
// The moments the ephemeris covers, for the check of charts read from files
// (ChartValueFault), so the tool refuses what the program refuses.
ChartMomentRange CastableMoments();

// A date typed on the command line (--target, --transits): read whole and
// checked as --date is; prints the fault and returns false.
bool ReadTypedDate(const std::string& text, int& y, int& m, int& d);

// Reports a missing value, an unknown option or a stray word; true when there was one.
bool ReportLeftovers(const CliArgs& args, const char* command);

}  // namespace quorvel::cli
