#pragma once
// The moment, place and zone options shared by the subcommands:
//   --date D --time T --date-order european|american|scientific
//   --lat "44N3 7" --lon "123W5 12" --place NAME --zone HOURS_WEST | --tz IANA_NAME
#include <functional>
#include <string>
#include <string_view>

#include "CliArgs.h"
#include "time/CMDateTime.h"

namespace quorvel::cli {

// The program's own messages for texts it cannot read.
extern const std::string_view kDateMessage;
extern const std::string_view kTimeMessage;
extern const std::string_view kLatitudeMessage;
extern const std::string_view kLongitudeMessage;

// The monitor's default place.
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
    bool zoneFixed = false;     // --zone: a number that never changes
    std::string tzName;         // --tz, or empty for the system's zone
};

struct MomentRequest {
    bool needTime = true;                    // false: a date alone (the time defaults to noon)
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

// Reports an unknown option or stray word; true when there was one.
bool ReportLeftovers(const CliArgs& args, const char* command);

}  // namespace quorvel::cli
