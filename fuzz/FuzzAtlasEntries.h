#pragma once
// Entry function of the fuzz target over the GeoNames dump reader: every line
// of the input as a dump line, and the whole input as a file of region names.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "atlas/GeoNamesLine.h"

namespace quorvel::fuzz {

namespace atlas_detail {
inline bool Clean(std::string_view s) {
    if (!IsWellFormedUtf8(s)) return false;
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}
}  // namespace atlas_detail

// Nothing when the input was handled soundly: a line read as a place holds
// only what a place may hold.
inline std::optional<std::string> GeoNamesLineText(std::string_view input) {
    using atlas_detail::Clean;
    ZoneNameCheck zones;
    size_t start = 0;
    while (start <= input.size()) {
        const size_t end = input.find('\n', start);
        const std::string_view line = input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const GeoNamesLine r = ReadGeoNamesLine(line, zones);
        if (r.What == GeoNamesLine::Kind::Refused && r.Problem.empty()) return "a line was refused without a reason";
        if (r.What == GeoNamesLine::Kind::Refused && !Clean(r.Problem)) return "a refusal quotes bytes that are not text";
        if (r.What == GeoNamesLine::Kind::Place) {
            if (r.Name.empty() || !Clean(r.Name)) return "a place was read with a name that is not clean text";
            if (r.Id <= 0 || r.Population < 0) return "a place was read with a bad id or population";
            if (!std::isfinite(r.Latitude) || std::fabs(r.Latitude) > 90 || !std::isfinite(r.Longitude) ||
                std::fabs(r.Longitude) > 180)
                return "a place was read with coordinates out of range";
            if (!zones.Known(r.Zone)) return "a place was read with an unknown zone";
            if (!Clean(r.Admin1Code) || !Clean(r.CountryCode)) return "a place was read with codes that are not text";
            for (const auto& a : r.AlternateNames)
                if (a.empty() || !Clean(a) || a == r.Name) return "an alternate name is empty, not text or the name";
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    for (const auto& [code, name] : ReadAdmin1Text(input))
        if (code.empty() || name.empty() || !Clean(code) || !Clean(name)) return "a region name is not clean text";
    return std::nullopt;
}

}  // namespace quorvel::fuzz
