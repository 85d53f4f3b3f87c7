#pragma once
// The saved locations of the "&Monitor" page: one section per place under the
// key "QuorvelF\Locations", named after the place text, holding "fPlace",
// "fLatitude" and "fLongitude". The zone is not part of a saved location.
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
    bool operator==(const SavedLocation&) const = default;
};

// The list on the page and the store behind it, changed together.
class LocationList {
public:
    explicit LocationList(SettingsStore& store);

    // Reloads the list from the store (whenever the page is opened).
    void Reload();
    const std::vector<std::string>& Names() const { return fNames; }
    bool Contains(std::string_view place) const;  // without regard to case

    // RestoreLocation: the stored values of a section; absent values give
    // the defaults ("Syracuse, New York", "43N2 6", "76W3 57").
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
