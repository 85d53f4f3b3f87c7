/*
 * Collects the principal cities from the system's tzdata zone tables as named points and finds
 * which of them an atlas lacks. ReadZoneCities reads zone1970.tab and then zone.tab through
 * ReadTable, sharing one set of zones so an entry in the first table wins. MissingZoneCities
 * matches each city against the atlas places by folded-name prefix and distance. It turns the
 * unmatched cities into AtlasPlace records that carry a country name and the zone.
 */
#include "atlas/ZoneCities.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string_view>

#include "atlas/AtlasText.h"

namespace quorvel {

namespace {

// ISO 6709 as the zone tables write it: +DDMM+DDDMM or +DDMMSS+DDDMMSS.
bool ReadAngle(std::string_view s, size_t degreeDigits, double limit, double& out) {
    // Only the two ISO 6709 widths are accepted: a sign, the degrees, two minute digits and
    // optionally two second digits; anything else fails rather than being guessed.
    if (s.size() != 1 + degreeDigits + 2 && s.size() != 1 + degreeDigits + 4) return false;
    if (s[0] != '+' && s[0] != '-') return false;
    for (char c : s.substr(1))
        if (c < '0' || c > '9') return false;
    auto number = [&](size_t at, size_t n) {
        int v = 0;
        for (size_t i = 0; i < n; ++i) v = v * 10 + (s[at + i] - '0');
        return v;
    };
    const int d = number(1, degreeDigits), m = number(1 + degreeDigits, 2);
    const int sec = s.size() > 1 + degreeDigits + 2 ? number(3 + degreeDigits, 2) : 0;
    // Minutes or seconds of 60 or more are refused, as is an angle beyond limit (90 for latitude,
    // 180 for longitude).
    if (m >= 60 || sec >= 60) return false;
    out = (s[0] == '-' ? -1 : 1) * (d + m / 60.0 + sec / 3600.0);
    return std::fabs(out) <= limit;
}

std::string CityOfZone(std::string_view zone) {
    // Keeps the last path part, so America/Argentina/Buenos_Aires becomes Buenos Aires. Without a
    // slash, rfind gives npos and npos + 1 wraps to 0, which keeps the whole name.
    std::string name(zone.substr(zone.rfind('/') + 1));
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

void ReadTable(const std::string& path, std::vector<ZoneCity>& into, std::set<std::string>& seen) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string_view> f;
        std::string_view rest(line);
        // Splits on every tab and keeps empty fields so positions stay fixed; the last field runs
        // to the end of the line.
        while (true) {
            const auto tab = rest.find('\t');
            f.push_back(rest.substr(0, tab));
            if (tab == std::string_view::npos) break;
            rest.remove_prefix(tab + 1);
        }
        // Zone names without a slash are not cities and are skipped.
        if (f.size() < 3 || f[2].find('/') == std::string_view::npos) continue;
        ZoneCity c;
        c.Zone = std::string(f[2]);
        // A zone already read, from this table or an earlier one, keeps its first entry.
        if (seen.count(c.Zone)) continue;
        // A line can list several countries (CH,DE,LI); only the first code is kept, and it must
        // be two characters long.
        c.CountryCode = std::string(f[0].substr(0, f[0].find(',')));
        const auto split = f[1].find_first_of("+-", 1);
        if (split == std::string_view::npos || c.CountryCode.size() != 2) continue;
        if (!ReadAngle(f[1].substr(0, split), 2, 90, c.Latitude) ||
            !ReadAngle(f[1].substr(split), 3, 180, c.Longitude))
            continue;
        c.Name = CityOfZone(c.Zone);
        // A zone is marked seen only after its coordinates parse, so a zone refused in one table
        // can still come from the next.
        seen.insert(c.Zone);
        into.push_back(std::move(c));
    }
}

}  // namespace

std::vector<ZoneCity> ReadZoneCities(const std::string& zoneInfoFolder) {
    std::vector<ZoneCity> cities;
    std::set<std::string> seen;
    ReadTable(zoneInfoFolder + "/zone1970.tab", cities, seen);
    ReadTable(zoneInfoFolder + "/zone.tab", cities, seen);
    return cities;
}

std::vector<AtlasPlace> MissingZoneCities(const std::vector<AtlasPlace>& places, const std::vector<ZoneCity>& cities) {
    // Places by folded name, for the prefix test.
    std::vector<std::pair<std::string, const AtlasPlace*>> byName;
    byName.reserve(places.size());
    // Country names per code are taken from the atlas itself; emplace keeps the first name seen
    // for each code.
    std::map<std::string, std::string> countries;
    for (const auto& p : places) {
        byName.emplace_back(FoldPlaceName(p.Name), &p);
        if (!p.CountryCode.empty() && !p.Country.empty()) countries.emplace(p.CountryCode, p.Country);
    }
    // Sorting lets lower_bound jump to the first name not before the city's; a null pointer is the
    // smallest partner, so equal names are not skipped.
    std::sort(byName.begin(), byName.end());
    std::vector<AtlasPlace> missing;
    for (const auto& c : cities) {
        const std::string folded = FoldPlaceName(c.Name);
        bool known = false;
        // Walks every place whose folded name starts with the city's folded name and stops once
        // one lies close enough.
        for (auto it = std::lower_bound(byName.begin(), byName.end(), std::make_pair(folded, (const AtlasPlace*)nullptr));
             it != byName.end() && it->first.compare(0, folded.size(), folded) == 0 && !known; ++it) {
            double dl = std::fabs(it->second->Longitude - c.Longitude);
            // The longitude difference wraps across the antimeridian: 179 and -179 differ by 2
            // degrees, not 358.
            if (dl > 180) dl = 360 - dl;
            // A place counts as close within 1.5 degrees of latitude and 1.5 degrees of east-west
            // distance scaled by cos(latitude), so at 60 degrees latitude up to 3 degrees of
            // longitude still matches.
            known = std::fabs(it->second->Latitude - c.Latitude) < 1.5 &&
                    dl * std::cos(c.Latitude * 3.14159265358979323846 / 180.0) < 1.5;
        }
        if (known) continue;
        AtlasPlace p;
        p.Name = c.Name;
        p.CountryCode = c.CountryCode;
        if (auto it = countries.find(c.CountryCode); it != countries.end()) {
            p.Country = it->second;
        } else {
            // When no atlas place is in that country, Qt's locale data names the territory; an
            // unknown code leaves Country empty.
            const auto territory = QLocale::codeToTerritory(QString::fromStdString(c.CountryCode));
            if (territory != QLocale::AnyTerritory) p.Country = QLocale::territoryToString(territory).toStdString();
        }
        p.Latitude = c.Latitude;
        p.Longitude = c.Longitude;
        p.Zone = c.Zone;
        missing.push_back(std::move(p));
    }
    return missing;
}

}  // namespace quorvel
