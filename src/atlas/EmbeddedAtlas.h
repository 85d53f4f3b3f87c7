#pragma once
// The atlas that comes with the system: Debian's libgeonames (GeoNames
// cities of 15 000 people or more, with region, country and IANA zone), the
// principal city of every zone in the system's zone tables that it lacks, and
// the other names of data/atlas/alternate-names.txt. It is read once into
// memory, sorted by folded name.
#include <map>
#include <string>
#include <vector>

#include "atlas/Atlas.h"

namespace quorvel {

// Places held in memory and sorted by folded name: prefix searches are a
// binary search and a partial sort of the range by population.
class TPlaceIndex : public AtlasSource {
public:
    // alternateNames: for each place (by index in `places`), its other names;
    // shorter than `places` when the last places have none.
    explicit TPlaceIndex(std::vector<AtlasPlace> places, std::string description = "places in memory",
                         std::vector<std::vector<std::string>> alternateNames = {});
    std::vector<AtlasPlace> ByPrefix(std::string_view foldedPrefix, size_t limit) const override;
    std::vector<AlternateMatch> ByAlternateName(std::string_view foldedPrefix, size_t limit) const override;
    std::vector<AtlasPlace> Spellings(std::string_view first, size_t length, size_t spread) const override;
    std::optional<AtlasPlace> Nearest(double latitude, double longitude) const override;
    size_t Count() const override { return fEntries.size(); }
    std::string Description() const override { return fDescription; }

private:
    struct Entry {
        std::string Folded;
        AtlasPlace Place;
    };
    struct Alternate {
        std::string Folded;
        size_t Entry;
    };
    std::pair<size_t, size_t> Range(std::string_view prefix) const;
    std::vector<Entry> fEntries;
    std::vector<Alternate> fAlternates;  // sorted by folded name
    std::string fDescription;
};

class TEmbeddedAtlas : public TPlaceIndex {
public:
    // zoneInfoFolder: where the zone tables are (zone1970.tab, zone.tab).
    explicit TEmbeddedAtlas(const std::string& zoneInfoFolder = "/usr/share/zoneinfo");
};

// A line of data/atlas/alternate-names.txt: the place's name in the built-in
// atlas, its country code and its other names.
struct AlternateNamesRow {
    std::string Name;
    std::string CountryCode;
    std::vector<std::string> Others;
};
std::vector<AlternateNamesRow> BuiltInAlternateNames();

// Country names by ISO code, as the embedded atlas writes them ("FR" ->
// "France"): an imported dump carries only the codes.
std::map<std::string, std::string> EmbeddedCountryNames();

}  // namespace quorvel
