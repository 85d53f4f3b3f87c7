#pragma once
// The principal city of every zone in the system's zone tables (tzdata's
// zone1970.tab and zone.tab): "Asia/Singapore" is Singapore at 1°17' N,
// 103°51' E. The built-in atlas adds the ones it lacks, so that every city a
// zone is named after can be found by that name.
#include <string>
#include <vector>

#include "atlas/Atlas.h"

namespace quorvel {

struct ZoneCity {
    std::string Zone;         // "America/Argentina/Buenos_Aires"
    std::string Name;         // "Buenos Aires": the zone's last part, as tzdata spells the city
    std::string CountryCode;  // the country of the city: the first code of the row
    double Latitude = 0;
    double Longitude = 0;
};

// The rows of the zone tables in the folder (zone1970.tab first, then the
// zones only zone.tab has); rows that do not read are left out.
std::vector<ZoneCity> ReadZoneCities(const std::string& zoneInfoFolder = "/usr/share/zoneinfo");

// The cities of `cities` that `places` lacks: no place within about 150 km
// whose folded name is, or starts with, the city's ("Ho Chi Minh" is found
// as "Ho Chi Minh City"). Country names come from `places`, else from Qt's
// territory names.
std::vector<AtlasPlace> MissingZoneCities(const std::vector<AtlasPlace>& places, const std::vector<ZoneCity>& cities);

}  // namespace quorvel
