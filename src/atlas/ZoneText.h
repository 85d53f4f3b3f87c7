#pragma once
// A stored zone text and the offset it gives at an instant: "System ..."
// follows the computer's zone, an IANA name as the first word ("Europe/Paris")
// follows that zone, anything else ("EST +5:00") is the fixed offset stored
// beside it. Offsets are hours, positive west of Greenwich.
#include <QString>
#include <optional>

namespace quorvel {

inline constexpr const char* kSystemZonePrefix = "System";
// "System (Europe/Paris)".
QString SystemZoneText();
// The offset a zone text gives at the instant jdUT (Julian date UT), so clock
// and zone agree on either side of a change.
double ZoneHoursAt(const QString& zoneText, double fixedHoursWest, double jdUT);
bool ZoneTextFollowsZone(const QString& zoneText);
// Hours west of an IANA zone at an instant; nothing for an unknown name.
std::optional<double> IanaZoneHoursAt(const QString& ianaId, double jdUT);
// Offset of local mean time: longitude in arc-seconds (west positive) / 54 000.
double LmtZoneHours(int secondsLongitude);

}  // namespace quorvel
