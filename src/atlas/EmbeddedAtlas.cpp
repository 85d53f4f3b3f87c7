/*
 * Builds the in-memory place index. The GeoNames cities are read through libgeonames, which is
 * opened with dlopen, and the zones' principal cities it lacks are appended. The compiled-in
 * alternate-names table is attached to the most populous place of each name and country.
 * TPlaceIndex sorts the places by folded name and keeps a second sorted list of folded other names
 * that point at entry positions, so a prefix lookup is a binary search followed by a scan of one
 * contiguous run. When the library cannot be opened or lacks a symbol, the index still holds the
 * zone cities and its description gives the reason.
 */
#include "atlas/EmbeddedAtlas.h"

#include <dlfcn.h>
#include <geonames/geonames.h>

#include <algorithm>
#include <cmath>

#include "atlas/AtlasText.h"
#include "atlas/ZoneCities.h"

namespace quorvel {

extern const char* const kBuiltInAlternateNames;  // data/atlas/alternate-names.txt, compiled in

namespace {

// Turns a null C string from the library into an empty string, so a city without a region or
// country still yields a place.
std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

// libgeonames brings GIO and seven more libraries with it: it is opened when
// the atlas is first read, not at every start of the monitor. It stays
// loaded once opened (GIO's types cannot be unloaded).
class GeonamesLibrary {
public:
    // RTLD_NODELETE keeps the library mapped even after dlclose in the destructor. RTLD_NOW
    // resolves its symbols at load, so a broken dependency fails here. On failure fProblem takes
    // dlerror's text, or the soname when dlerror has none.
    GeonamesLibrary() : fHandle(dlopen(kSoname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
        if (!fHandle) {
            const char* why = dlerror();
            fProblem = why ? why : kSoname;
            return;
        }
        // The && chain stops at the first absent symbol, whose name Bind has written into
        // fProblem; every one of these must resolve before any city is read.
        const bool bound = Bind(fCount, "geonames_get_n_cities") && Bind(fCity, "geonames_get_city") &&
                           Bind(fFree, "geonames_city_free") && Bind(fName, "geonames_city_get_name") &&
                           Bind(fState, "geonames_city_get_state") && Bind(fCountry, "geonames_city_get_country") &&
                           Bind(fCode, "geonames_city_get_country_code") &&
                           Bind(fZone, "geonames_city_get_timezone") && Bind(fLatitude, "geonames_city_get_latitude") &&
                           Bind(fLongitude, "geonames_city_get_longitude") &&
                           Bind(fPopulation, "geonames_city_get_population");
        // Closing the handle after a partial bind makes ForEachCity yield nothing, so a half-bound
        // pointer is never called.
        if (!bound) {
            dlclose(fHandle);
            fHandle = nullptr;
        }
    }
    ~GeonamesLibrary() {
        if (fHandle) dlclose(fHandle);
    }
    GeonamesLibrary(const GeonamesLibrary&) = delete;
    GeonamesLibrary& operator=(const GeonamesLibrary&) = delete;

    // Empty when the cities can be read; else why not.
    const std::string& Problem() const { return fProblem; }

    // Calls fn(place) for every city the library holds (none without it).
    template <class Fn>
    void ForEachCity(Fn fn) const {
        if (!fHandle) return;
        const int n = fCount();
        for (int i = 0; i < n; ++i) {
            GeonamesCity* city = fCity(i);
            // A null city at some index is skipped; the loop still walks all n indices.
            if (!city) continue;
            AtlasPlace p;
            p.Name = Text(fName(city));
            p.Region = Text(fState(city));
            p.Country = Text(fCountry(city));
            p.CountryCode = Text(fCode(city));
            p.Zone = Text(fZone(city));
            p.Latitude = fLatitude(city);
            p.Longitude = fLongitude(city);
            p.Population = fPopulation(city);
            // Every string was copied by Text above, so the city can be freed before fn runs, and
            // fn receives the place by move.
            fFree(city);
            fn(std::move(p));
        }
    }

private:
    static constexpr const char* kSoname = "libgeonames.so.0";

    // Casts the dlsym result to the pointer type taken from the header's prototype; on null it
    // records which symbol is missing and returns false.
    template <class F>
    bool Bind(F& to, const char* symbol) {
        to = reinterpret_cast<F>(dlsym(fHandle, symbol));
        if (!to) fProblem = std::string(kSoname) + " lacks " + symbol;
        return to != nullptr;
    }

    void* fHandle = nullptr;
    std::string fProblem;
    decltype(&geonames_get_n_cities) fCount = nullptr;
    decltype(&geonames_get_city) fCity = nullptr;
    decltype(&geonames_city_free) fFree = nullptr;
    decltype(&geonames_city_get_name) fName = nullptr;
    decltype(&geonames_city_get_state) fState = nullptr;
    decltype(&geonames_city_get_country) fCountry = nullptr;
    decltype(&geonames_city_get_country_code) fCode = nullptr;
    decltype(&geonames_city_get_timezone) fZone = nullptr;
    decltype(&geonames_city_get_latitude) fLatitude = nullptr;
    decltype(&geonames_city_get_longitude) fLongitude = nullptr;
    decltype(&geonames_city_get_population) fPopulation = nullptr;
};

// Drops cities with no name or with a non-finite coordinate, so every place kept has a key to fold
// and can be measured by ChordSquared.
std::vector<AtlasPlace> ReadGeonames(const GeonamesLibrary& library) {
    std::vector<AtlasPlace> places;
    library.ForEachCity([&places](AtlasPlace p) {
        if (p.Name.empty() || !std::isfinite(p.Latitude) || !std::isfinite(p.Longitude)) return;
        places.push_back(std::move(p));
    });
    return places;
}

// Squared straight-line distance between two points on the unit sphere, from their Cartesian
// coordinates. It grows with great-circle distance, so comparing it picks the same nearest place
// without an arccos. It ranges from 0 to 4: (0, 0) against (0, 180) gives (1 - (-1))² = 4.
double ChordSquared(double lat1, double lon1, double lat2, double lon2) {
    constexpr double rad = 3.14159265358979323846 / 180.0;
    const double x1 = std::cos(lat1 * rad) * std::cos(lon1 * rad), y1 = std::cos(lat1 * rad) * std::sin(lon1 * rad);
    const double x2 = std::cos(lat2 * rad) * std::cos(lon2 * rad), y2 = std::cos(lat2 * rad) * std::sin(lon2 * rad);
    const double z1 = std::sin(lat1 * rad), z2 = std::sin(lat2 * rad);
    return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2);
}

}  // namespace

TPlaceIndex::TPlaceIndex(std::vector<AtlasPlace> places, std::string description,
                         std::vector<std::vector<std::string>> alternateNames)
    : fDescription(std::move(description)) {
    // Each name is folded once. The sort runs over indices, so the AtlasPlace values are moved
    // only once, into fEntries.
    std::vector<size_t> order(places.size());
    std::vector<std::string> folded(places.size());
    for (size_t i = 0; i < places.size(); ++i) {
        order[i] = i;
        folded[i] = FoldPlaceName(places[i].Name);
    }
    // stable_sort keeps places with the same folded name in their input order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return folded[a] < folded[b]; });
    fEntries.reserve(places.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        // k is the place's position in fEntries and i its position in the input, which
        // alternateNames is indexed by; Alternate.Entry stores k.
        fEntries.push_back({std::move(folded[i]), std::move(places[i])});
        // alternateNames may be shorter than places; places past its end have no other names.
        if (i >= alternateNames.size()) continue;
        for (const auto& other : alternateNames[i]) {
            std::string f = FoldPlaceName(other);
            // An other name that folds to nothing or to the place's own folded name adds no match,
            // so it is skipped.
            if (f.empty() || f == fEntries.back().Folded) continue;
            // Duplicates are looked for only among the last 16 alternates pushed, which are those
            // of the current place and the places just before it; the window bounds the cost for
            // places with many names.
            const bool again = std::any_of(fAlternates.end() - std::min<std::ptrdiff_t>(fAlternates.size(), 16),
                                           fAlternates.end(),
                                           [&](const Alternate& a) { return a.Entry == k && a.Folded == f; });
            if (!again) fAlternates.push_back({std::move(f), k});
        }
    }
    // Sorted by folded name so ByAlternateName can binary-search; the sort is not stable, so
    // alternates with equal folded text may come out in any order.
    std::sort(fAlternates.begin(), fAlternates.end(),
              [](const Alternate& a, const Alternate& b) { return a.Folded < b.Folded; });
}

// An empty prefix or a zero limit returns nothing. A place reached through several other names
// appears once, and it counts as exact if any one of them equals the prefix.
std::vector<AlternateMatch> TPlaceIndex::ByAlternateName(std::string_view prefix, size_t limit) const {
    if (prefix.empty() || limit == 0) return {};
    auto it = std::lower_bound(fAlternates.begin(), fAlternates.end(), prefix,
                               [](const Alternate& a, std::string_view p) { return std::string_view(a.Folded) < p; });
    std::vector<std::pair<size_t, bool>> hits;  // entry, exact
    for (; it != fAlternates.end() && std::string_view(it->Folded).substr(0, prefix.size()) == prefix; ++it) {
        const bool exact = it->Folded.size() == prefix.size();
        // Finding an earlier hit is a linear scan over hits, so the cost grows with the square of
        // the number of places a prefix reaches.
        auto known = std::find_if(hits.begin(), hits.end(), [&](const auto& h) { return h.first == it->Entry; });
        if (known == hits.end()) hits.emplace_back(it->Entry, exact);
        else known->second = known->second || exact;
    }
    // Exact matches come first, then population descending: a small town whose other name is
    // exactly the prefix ranks above a large city whose other name only starts with it.
    std::stable_sort(hits.begin(), hits.end(), [&](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second;
        return fEntries[a.first].Place.Population > fEntries[b.first].Place.Population;
    });
    if (hits.size() > limit) hits.resize(limit);
    std::vector<AlternateMatch> out;
    out.reserve(hits.size());
    for (const auto& [entry, exact] : hits) out.push_back({fEntries[entry].Place, exact});
    return out;
}

// Every folded name that starts with prefix sorts at or after prefix and before any name that does
// not, so the matches form one run beginning at lower_bound. The end is found by scanning, and an
// empty prefix gives the whole index.
std::pair<size_t, size_t> TPlaceIndex::Range(std::string_view prefix) const {
    auto lo = std::lower_bound(fEntries.begin(), fEntries.end(), prefix,
                               [](const Entry& e, std::string_view p) { return std::string_view(e.Folded) < p; });
    auto hi = lo;
    while (hi != fEntries.end() && std::string_view(hi->Folded).substr(0, prefix.size()) == prefix) ++hi;
    return {static_cast<size_t>(lo - fEntries.begin()), static_cast<size_t>(hi - fEntries.begin())};
}

// Only the first min(limit, matches) pointers are ordered, by population descending; places of
// equal population may come out in any order.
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

// Returns every place whose folded name starts with first and whose folded length in bytes is
// within spread of length. The test is written as n + spread >= length so no unsigned subtraction
// can wrap: length 6 and spread 1 keep lengths 5 to 7.
std::vector<AtlasPlace> TPlaceIndex::Spellings(std::string_view first, size_t length, size_t spread) const {
    std::vector<AtlasPlace> out;
    const auto [lo, hi] = Range(first);
    for (size_t i = lo; i < hi; ++i) {
        const size_t n = fEntries[i].Folded.size();
        if (n + spread >= length && n <= length + spread) out.push_back(fEntries[i].Place);
    }
    return out;
}

// Scans every entry by ChordSquared. The starting bound 1e9 exceeds the largest chord squared (4),
// so the first place always becomes the candidate, and nullopt means an empty index.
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

// Parses the compiled-in table, one place per line: name, tab, country code, tab, then other names
// separated by '|'. Blank lines, lines starting with '#' and lines with fewer than two tabs are
// skipped. Empty names between bars are dropped, so "A<TAB>XX<TAB>B||C" gives Others {B, C}.
std::vector<AlternateNamesRow> BuiltInAlternateNames() {
    std::vector<AlternateNamesRow> rows;
    std::string_view text(kBuiltInAlternateNames);
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // The last line may lack a newline; npos then empties text and ends the loop after that
        // line.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (line.empty() || line[0] == '#') continue;
        const auto t1 = line.find('\t');
        const auto t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string_view::npos) continue;
        AlternateNamesRow row{std::string(line.substr(0, t1)), std::string(line.substr(t1 + 1, t2 - t1 - 1)), {}};
        std::string_view others = line.substr(t2 + 1);
        while (true) {
            const auto bar = others.find('|');
            if (!others.substr(0, bar).empty()) row.Others.emplace_back(others.substr(0, bar));
            if (bar == std::string_view::npos) break;
            others.remove_prefix(bar + 1);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {

// The library is opened here and closed when this returns; by then every place has been copied
// out.
TPlaceIndex BuiltInIndex(const std::string& zoneInfoFolder) {
    const GeonamesLibrary library;
    std::vector<AtlasPlace> places = ReadGeonames(library);
    // Zone principal cities that ReadGeonames did not supply are appended after the GeoNames
    // cities, so their indices follow.
    for (auto& p : MissingZoneCities(places, ReadZoneCities(zoneInfoFolder))) places.push_back(std::move(p));
    // Each row names the most populous place of that name in that country.
    std::map<std::pair<std::string, std::string>, size_t> byName;
    for (size_t i = 0; i < places.size(); ++i) {
        // The key is (folded name, country code). On a collision the more populous place wins, and
        // equal populations keep the first one seen.
        auto [it, added] = byName.emplace(std::make_pair(FoldPlaceName(places[i].Name), places[i].CountryCode), i);
        if (!added && places[i].Population > places[it->second].Population) it->second = i;
    }
    std::vector<std::vector<std::string>> others(places.size());
    // Rows whose name and country match no place are ignored; several rows for the same place
    // accumulate their names.
    for (auto& row : BuiltInAlternateNames()) {
        auto it = byName.find({FoldPlaceName(row.Name), row.CountryCode});
        if (it == byName.end()) continue;
        auto& into = others[it->second];
        for (auto& o : row.Others) into.push_back(std::move(o));
    }
    // Without the library the zones' principal cities remain, and the atlas says why.
    std::string description = library.Problem().empty()
                                  ? "built-in atlas (GeoNames cities)"
                                  : "built-in atlas (the zones' principal cities only; GeoNames cities could not be "
                                    "loaded: " + library.Problem() + ")";
    return TPlaceIndex(std::move(places), std::move(description), std::move(others));
}

}  // namespace

// The whole index is built during construction, which is also when the library is opened.
TEmbeddedAtlas::TEmbeddedAtlas(const std::string& zoneInfoFolder) : TPlaceIndex(BuiltInIndex(zoneInfoFolder)) {}

// Opens the library again and maps each country code to the country name of the first city that
// carries it; the map is empty when the library cannot be read.
std::map<std::string, std::string> EmbeddedCountryNames() {
    std::map<std::string, std::string> names;
    const GeonamesLibrary library;
    library.ForEachCity([&names](const AtlasPlace& p) {
        if (!p.CountryCode.empty() && !names.count(p.CountryCode)) names[p.CountryCode] = p.Country;
    });
    return names;
}

}  // namespace quorvel
