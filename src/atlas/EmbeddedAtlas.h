#pragma once
// The atlas that comes with the system: Debian's libgeonames (GeoNames
// cities of 15 000 people or more, with region, country and IANA zone). It is
// read once into memory, sorted by folded name.
#include <map>
#include <string>
#include <vector>

#include "atlas/Atlas.h"

namespace quorvel {

// Places held in memory and sorted by folded name: prefix searches are a
// binary search and a partial sort of the range by population.
class TPlaceIndex : public AtlasSource {
public:
    explicit TPlaceIndex(std::vector<AtlasPlace> places, std::string description = "places in memory");
    std::vector<AtlasPlace> ByPrefix(std::string_view foldedPrefix, size_t limit) const override;
    std::vector<AtlasPlace> Spellings(std::string_view first, size_t length, size_t spread) const override;
    std::optional<AtlasPlace> Nearest(double latitude, double longitude) const override;
    size_t Count() const override { return fEntries.size(); }
    std::string Description() const override { return fDescription; }

private:
    struct Entry {
        std::string Folded;
        AtlasPlace Place;
    };
    std::pair<size_t, size_t> Range(std::string_view prefix) const;
    std::vector<Entry> fEntries;
    std::string fDescription;
};

class TEmbeddedAtlas : public TPlaceIndex {
public:
    TEmbeddedAtlas();
};

// Country names by ISO code, as the embedded atlas writes them ("FR" ->
// "France"): an imported dump carries only the codes.
std::map<std::string, std::string> EmbeddedCountryNames();

}  // namespace quorvel
