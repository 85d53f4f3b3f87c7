#pragma once
// The saved locations of the "&Monitor" page: one section per place under the
// key "QuorvelF\Locations", named after the place text, holding "fPlace",
// "fLatitude", "fLongitude", and with the same idents as the monitor's own
// place the zone ("fTimeZone", "fZoneInfo"), "fAlt", "fTemp" and "fPress".
// Locations saved before the zone and the observer's values were kept
// still load: their absent values read as the defaults.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class SettingsStore;

inline constexpr std::string_view kLocationsKey = "QuorvelF\\Locations";

inline constexpr std::string_view kUniquePlaceMessage = "You need to type in a unique place name";
inline constexpr std::string_view kDeleteLocationQuestion = "Are you sure you wish to delete this location?";
inline constexpr std::string_view kSelectLocationMessage = "You need to select a location to remove";

struct SavedLocation {
    std::string Place = "Syracuse, New York";
    std::string Latitude = "43N2 6";
    std::string Longitude = "76W3 57";
    int Alt = 100;       // metres, -1000..10000
    int Temp = 21;       // Celsius, -75..60
    int Press = 1015;    // mbar/hPa, 800..1200
    // The zone: offset in hours (west positive) and its text. A location
    // stored without one has none (HasZone false): the zone in use stays.
    bool HasZone = false;
    double TimeZone = 5.0;
    std::string ZoneInfo = "EST +5";
    bool operator==(const SavedLocation&) const = default;
};

// Nothing when the latitude and longitude texts read as coordinates; else
// what is wrong, naming the location.
std::optional<std::string> SavedLocationProblem(const SavedLocation& location);

// The list on the page and the store behind it, changed together.
class LocationList {
public:
    explicit LocationList(SettingsStore& store);

    // Reloads the list from the store (whenever the page is opened).
    void Reload();
    const std::vector<std::string>& Names() const { return fNames; }
    bool Contains(std::string_view place) const;  // without regard to case

    // RestoreLocation: the stored values of a section; absent values, and
    // numbers that do not read or lie outside their range, give the
    // defaults ("Syracuse, New York", "43N2 6", "76W3 57", 100 m, 21 °C,
    // 1015 hPa, no zone).
    SavedLocation Restore(std::string_view place) const;
    // SaveLocation: writes the section of location.Place.
    void Save(const SavedLocation& location);

    // The place field's add button. An empty place text, or one already in
    // the list, gives kUniquePlaceMessage and writes nothing; otherwise the
    // location is saved and listed, and nothing is returned.
    std::optional<std::string_view> Add(const SavedLocation& location);
    // What the remove button asks first: kSelectLocationMessage (to report)
    // when nothing is selected, else kDeleteLocationQuestion (Yes/No/Cancel).
    static std::string_view RemovePrompt(bool anythingSelected) {
        return anythingSelected ? kDeleteLocationQuestion : kSelectLocationMessage;
    }
    // After Yes: erases the section and the list entry. False when the place
    // is not listed.
    bool Remove(std::string_view place);

private:
    SettingsStore& fStore;
    std::vector<std::string> fNames;
};

}  // namespace quorvel
