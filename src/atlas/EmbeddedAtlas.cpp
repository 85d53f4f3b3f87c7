#include "atlas/EmbeddedAtlas.h"

#include <geonames/geonames.h>

#include <algorithm>
#include <cmath>

#include "atlas/AtlasText.h"

namespace quorvel {

namespace {

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

std::vector<AtlasPlace> ReadGeonames() {
    std::vector<AtlasPlace> places;
    const int n = geonames_get_n_cities();
    places.reserve(static_cast<size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i) {
        GeonamesCity* city = geonames_get_city(i);
        if (!city) continue;
        AtlasPlace p;
        p.Name = Text(geonames_city_get_name(city));
        p.Region = Text(geonames_city_get_state(city));
        p.Country = Text(geonames_city_get_country(city));
        p.CountryCode = Text(geonames_city_get_country_code(city));
        p.Zone = Text(geonames_city_get_timezone(city));
        p.Latitude = geonames_city_get_latitude(city);
        p.Longitude = geonames_city_get_longitude(city);
        p.Population = geonames_city_get_population(city);
        geonames_city_free(city);
        if (p.Name.empty() || !std::isfinite(p.Latitude) || !std::isfinite(p.Longitude)) continue;
        places.push_back(std::move(p));
    }
    return places;
}

double ChordSquared(double lat1, double lon1, double lat2, double lon2) {
    constexpr double rad = 3.14159265358979323846 / 180.0;
    const double x1 = std::cos(lat1 * rad) * std::cos(lon1 * rad), y1 = std::cos(lat1 * rad) * std::sin(lon1 * rad);
    const double x2 = std::cos(lat2 * rad) * std::cos(lon2 * rad), y2 = std::cos(lat2 * rad) * std::sin(lon2 * rad);
    const double z1 = std::sin(lat1 * rad), z2 = std::sin(lat2 * rad);
    return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2);
}

}  // namespace

TPlaceIndex::TPlaceIndex(std::vector<AtlasPlace> places, std::string description)
    : fDescription(std::move(description)) {
    fEntries.reserve(places.size());
    for (auto& p : places) {
        std::string folded = FoldPlaceName(p.Name);
        fEntries.push_back({std::move(folded), std::move(p)});
    }
    std::sort(fEntries.begin(), fEntries.end(), [](const Entry& a, const Entry& b) { return a.Folded < b.Folded; });
}

std::pair<size_t, size_t> TPlaceIndex::Range(std::string_view prefix) const {
    auto lo = std::lower_bound(fEntries.begin(), fEntries.end(), prefix,
                               [](const Entry& e, std::string_view p) { return std::string_view(e.Folded) < p; });
    auto hi = lo;
    while (hi != fEntries.end() && std::string_view(hi->Folded).substr(0, prefix.size()) == prefix) ++hi;
    return {static_cast<size_t>(lo - fEntries.begin()), static_cast<size_t>(hi - fEntries.begin())};
}

std::vector<AtlasPlace> TPlaceIndex::ByPrefix(std::string_view prefix, size_t limit) const {
    if (prefix.empty() || limit == 0) return {};
    const auto [lo, hi] = Range(prefix);
    std::vector<const Entry*> hits;
    hits.reserve(hi - lo);
    for (size_t i = lo; i < hi; ++i) hits.push_back(&fEntries[i]);
    const size_t n = std::min(limit, hits.size());
    std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(n), hits.end(),
                      [](const Entry* a, const Entry* b) { return a->Place.Population > b->Place.Population; });
    std::vector<AtlasPlace> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back(hits[i]->Place);
    return out;
}

std::vector<AtlasPlace> TPlaceIndex::Spellings(std::string_view first, size_t length, size_t spread) const {
    std::vector<AtlasPlace> out;
    const auto [lo, hi] = Range(first);
    for (size_t i = lo; i < hi; ++i) {
        const size_t n = fEntries[i].Folded.size();
        if (n + spread >= length && n <= length + spread) out.push_back(fEntries[i].Place);
    }
    return out;
}

std::optional<AtlasPlace> TPlaceIndex::Nearest(double latitude, double longitude) const {
    const Entry* best = nullptr;
    double bestD = 1e9;
    for (const auto& e : fEntries) {
        const double d = ChordSquared(latitude, longitude, e.Place.Latitude, e.Place.Longitude);
        if (d < bestD) {
            bestD = d;
            best = &e;
        }
    }
    if (!best) return std::nullopt;
    return best->Place;
}

TEmbeddedAtlas::TEmbeddedAtlas() : TPlaceIndex(ReadGeonames(), "built-in atlas (GeoNames cities)") {}

std::map<std::string, std::string> EmbeddedCountryNames() {
    std::map<std::string, std::string> names;
    const int n = geonames_get_n_cities();
    for (int i = 0; i < n; ++i) {
        GeonamesCity* city = geonames_get_city(i);
        if (!city) continue;
        const std::string code = Text(geonames_city_get_country_code(city));
        if (!code.empty() && !names.count(code)) names[code] = Text(geonames_city_get_country(city));
        geonames_city_free(city);
    }
    return names;
}

}  // namespace quorvel
