/*
 * Keeps the list of saved places shown on a page in step with the settings store, one store
 * section per place. Names are loaded from the store's section names and compared without regard
 * to case through QString. Add and Remove change the store first, then the cached name list.
 * Restore reads a section back, replacing out-of-range or absent values with the SavedLocation
 * defaults.
 */
#include "settings/Locations.h"

#include <algorithm>

#include <QString>

#include "chartfiles/ChartTextPlace.h"
#include "settings/SettingsStore.h"

namespace quorvel {

namespace {

// Both views are decoded as UTF-8, so case folding covers non-ASCII letters too.
bool SameName(std::string_view a, std::string_view b) {
    return QString::compare(QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())),
                            QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

// An empty text also counts as blank, since all_of holds on an empty range. Only spaces and tabs
// are treated as blank characters.
bool Blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

std::optional<std::string> SavedLocationProblem(const SavedLocation& l) {
    if (LatitudeTextProblem(l.Latitude))
        return "The saved location \"" + l.Place + "\" has a latitude that does not read: \"" + l.Latitude + "\"";
    if (LongitudeTextProblem(l.Longitude))
        return "The saved location \"" + l.Place + "\" has a longitude that does not read: \"" + l.Longitude + "\"";
    return std::nullopt;
}

// The constructor loads the names at once, so Names() is filled from the store right after
// construction.
LocationList::LocationList(SettingsStore& store) : fStore(store) { Reload(); }

void LocationList::Reload() { fNames = fStore.ReadSections(kLocationsKey); }

bool LocationList::Contains(std::string_view place) const {
    return std::any_of(fNames.begin(), fNames.end(), [&](const std::string& n) { return SameName(n, place); });
}

SavedLocation LocationList::Restore(std::string_view place) const {
    const SavedLocation d;
    SavedLocation l;
    l.Place = fStore.ReadString(kLocationsKey, place, "fPlace", d.Place);
    l.Latitude = fStore.ReadString(kLocationsKey, place, "fLatitude", d.Latitude);
    l.Longitude = fStore.ReadString(kLocationsKey, place, "fLongitude", d.Longitude);
    // An out-of-range value falls back to the default rather than being clamped, e.g. a stored
    // fTemp of 80 reads as 21.
    auto within = [&](std::string_view ident, int def, int lo, int hi) {
        const int v = fStore.ReadInteger(kLocationsKey, place, ident, def);
        return v < lo || v > hi ? def : v;
    };
    l.Alt = within("fAlt", d.Alt, -1000, 10000);
    l.Temp = within("fTemp", d.Temp, -75, 60);
    l.Press = within("fPress", d.Press, 800, 1200);
    // The zone counts only as a pair: an offset within a day and its text.
    const auto zoneText = fStore.ReadRaw(kLocationsKey, place, "fZoneInfo");
    // Both are read raw so that an absent ident can be told from a stored value. The zone is taken
    // only when the text is non-empty and the hours parse within -24..24; otherwise HasZone stays
    // false.
    const auto zoneHours = fStore.ReadRaw(kLocationsKey, place, "fTimeZone");
    const auto hours = zoneHours ? ParseSettingsFloat(*zoneHours) : std::nullopt;
    if (zoneText && !zoneText->empty() && hours && *hours >= -24.0 && *hours <= 24.0) {
        l.HasZone = true;
        l.TimeZone = *hours;
        l.ZoneInfo = *zoneText;
    }
    return l;
}

void LocationList::Save(const SavedLocation& location) {
    fStore.WriteString(kLocationsKey, location.Place, "fPlace", location.Place);
    fStore.WriteString(kLocationsKey, location.Place, "fLatitude", location.Latitude);
    fStore.WriteString(kLocationsKey, location.Place, "fLongitude", location.Longitude);
    fStore.WriteInteger(kLocationsKey, location.Place, "fAlt", location.Alt);
    fStore.WriteInteger(kLocationsKey, location.Place, "fTemp", location.Temp);
    fStore.WriteInteger(kLocationsKey, location.Place, "fPress", location.Press);
    // A location without a zone writes no zone idents.
    if (location.HasZone) {
        fStore.WriteFloat(kLocationsKey, location.Place, "fTimeZone", location.TimeZone);
        fStore.WriteString(kLocationsKey, location.Place, "fZoneInfo", location.ZoneInfo);
    }
    // One Sync follows all the writes of the section.
    fStore.Sync();
}

std::optional<std::string_view> LocationList::Add(const SavedLocation& location) {
    // Section names compare without regard to case, so "eugene, oregon"
    // would overwrite "Eugene, Oregon": it is not unique either.
    if (Blank(location.Place) || Contains(location.Place)) return kUniquePlaceMessage;
    // The store is written before the name is listed, and the name is kept as typed.
    Save(location);
    fNames.push_back(location.Place);
    return std::nullopt;
}

bool LocationList::Remove(std::string_view place) {
    auto it = std::find_if(fNames.begin(), fNames.end(), [&](const std::string& n) { return SameName(n, place); });
    if (it == fNames.end()) return false;
    // The section is erased under the listed name, *it, which may differ in case from the place
    // passed in.
    fStore.EraseSection(kLocationsKey, *it);
    fStore.Sync();
    fNames.erase(it);
    return true;
}

}  // namespace quorvel
