#include "settings/Locations.h"

#include <algorithm>

#include <QString>

#include "settings/SettingsStore.h"

namespace quorvel {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return QString::compare(QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())),
                            QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

bool Blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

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
    return l;
}

void LocationList::Save(const SavedLocation& location) {
    fStore.WriteString(kLocationsKey, location.Place, "fPlace", location.Place);
    fStore.WriteString(kLocationsKey, location.Place, "fLatitude", location.Latitude);
    fStore.WriteString(kLocationsKey, location.Place, "fLongitude", location.Longitude);
    fStore.Sync();
}

std::optional<std::string_view> LocationList::Add(const SavedLocation& location) {
    // Section names compare without regard to case, so "eugene, oregon"
    // would overwrite "Eugene, Oregon": it is not unique either.
    if (Blank(location.Place) || Contains(location.Place)) return kUniquePlaceMessage;
    Save(location);
    fNames.push_back(location.Place);
    return std::nullopt;
}

bool LocationList::Remove(std::string_view place) {
    auto it = std::find_if(fNames.begin(), fNames.end(), [&](const std::string& n) { return SameName(n, place); });
    if (it == fNames.end()) return false;
    fStore.EraseSection(kLocationsKey, *it);
    fStore.Sync();
    fNames.erase(it);
    return true;
}

}  // namespace quorvel
