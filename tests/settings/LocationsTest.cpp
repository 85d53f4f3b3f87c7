/*
 * Tests the saved-locations list, kept in the settings store as one section per place under
 * QuorvelF\Locations. A LocationList is built over a SettingsStore in a scratch directory. Add
 * writes a section and refuses repeated or blank names, Restore reads a section back with defaults
 * for absent or bad values, and Remove erases it. SavedLocationProblem checks the coordinate
 * texts. A second list built on the same store shows that entries live in the store, not only in a
 * list object.
 */
#include <gtest/gtest.h>

#include "SettingsTestSupport.h"
#include "settings/Locations.h"
#include "settings/SettingsStore.h"

namespace quorvel {
namespace {

using test::Scratch;

TEST(Locations, AddedLocationsAreListedAndStored) {
    Scratch dir;
    SettingsStore store(dir.Ini());
    LocationList list(store);
    EXPECT_TRUE(list.Names().empty());
    EXPECT_FALSE(list.Add({"Rome, Italy", "41N54 0", "12E30 0"}).has_value());
    EXPECT_FALSE(list.Add({"Eugene, Oregon", "44N3 7", "123W5 12"}).has_value());
    // Each field of a location is its own value in a section named after the place.
    EXPECT_EQ(store.ReadRaw("QuorvelF\\Locations", "Rome, Italy", "fLatitude"), "41N54 0");
    EXPECT_EQ(store.ReadRaw("QuorvelF\\Locations", "Rome, Italy", "fPlace"), "Rome, Italy");

    // The page reloads the list from the store.
    LocationList again(store);
    // Names come back in name order, not in the order they were added.
    EXPECT_EQ(again.Names(), (std::vector<std::string>{"Eugene, Oregon", "Rome, Italy"}));
    EXPECT_EQ(again.Restore("Rome, Italy"), (SavedLocation{"Rome, Italy", "41N54 0", "12E30 0"}));
}

TEST(Locations, ARepeatedOrEmptyNameReportsAndWritesNothing) {
    Scratch dir;
    SettingsStore store(dir.Ini());
    LocationList list(store);
    ASSERT_FALSE(list.Add({"Rome, Italy", "41N54 0", "12E30 0"}).has_value());
    // Names are compared without regard to case, and empty or all-space names are refused with the
    // same message. In every case the list and the store are left unchanged.
    for (const char* name : {"Rome, Italy", "ROME, ITALY", "", "   "}) {
        EXPECT_EQ(list.Add({name, "1N0 0", "1E0 0"}), kUniquePlaceMessage) << "'" << name << "'";
    }
    EXPECT_EQ(list.Names(), std::vector<std::string>{"Rome, Italy"});
    EXPECT_EQ(store.ReadRaw("QuorvelF\\Locations", "Rome, Italy", "fLatitude"), "41N54 0");
    EXPECT_EQ(store.ReadSections("QuorvelF\\Locations"), std::vector<std::string>{"Rome, Italy"});
}

TEST(Locations, AbsentValuesRestoreAsSyracuse) {
    Scratch dir;
    SettingsStore store(dir.Ini());
    store.WriteString("QuorvelF\\Locations", "Half", "fPlace", "Half");
    LocationList list(store);
    // A section holding only fPlace restores its own name with the default coordinates. A place
    // with no section at all gives the whole default location.
    EXPECT_EQ(list.Restore("Half"), (SavedLocation{"Half", "43N2 6", "76W3 57"}));
    EXPECT_EQ(list.Restore("Nowhere"), (SavedLocation{"Syracuse, New York", "43N2 6", "76W3 57"}));
}

TEST(Locations, RemovingAsksFirstAndErasesTheSection) {
    Scratch dir;
    SettingsStore store(dir.Ini());
    LocationList list(store);
    // RemovePrompt is static. Without a selection it asks for one; with a selection it asks for
    // confirmation.
    EXPECT_EQ(LocationList::RemovePrompt(false), kSelectLocationMessage);
    EXPECT_EQ(LocationList::RemovePrompt(true), kDeleteLocationQuestion);
    ASSERT_FALSE(list.Add({"Rome, Italy", "41N54 0", "12E30 0"}).has_value());
    ASSERT_FALSE(list.Add({"Oslo", "59N55 0", "10E45 0"}).has_value());
    // Remove matches without regard to case and returns false once the name is gone.
    EXPECT_TRUE(list.Remove("rome, italy"));
    EXPECT_FALSE(list.Remove("Rome, Italy"));
    EXPECT_EQ(list.Names(), std::vector<std::string>{"Oslo"});
    EXPECT_FALSE(store.SectionExists("QuorvelF\\Locations", "Rome, Italy"));
    // And the name is free again.
    EXPECT_FALSE(list.Add({"Rome, Italy", "41N54 0", "12E30 0"}).has_value());
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(Locations, TheZoneAndTheObserverTravelWithTheLocation) {
    test::Scratch dir;
    SettingsStore store(dir.Ini());
    LocationList list(store);
    // Along with the place and coordinates, a location carries more numeric fields, a flag and a
    // zone name, and all of them round-trip through the store.
    SavedLocation paris{"Paris", "48N51 24", "2E21 8", 35, -3, 990, true, -1.0, "Europe/Paris"};
    ASSERT_FALSE(list.Add(paris).has_value());
    LocationList again(store);
    EXPECT_EQ(again.Restore("paris"), paris);
    // Saved before these were kept: the defaults, and no zone of its own.
    store.WriteString(kLocationsKey, "Old", "fPlace", "Old");
    store.WriteString(kLocationsKey, "Old", "fLatitude", "41N54 0");
    store.WriteString(kLocationsKey, "Old", "fLongitude", "12E30 0");
    const SavedLocation old = again.Restore("Old");
    EXPECT_EQ(old, (SavedLocation{"Old", "41N54 0", "12E30 0"}));
    EXPECT_FALSE(old.HasZone);
    EXPECT_EQ(old.Alt, 100);
    // Values that do not read, or lie out of range, give the defaults too.
    store.WriteString(kLocationsKey, "Odd", "fAlt", "99999");
    store.WriteString(kLocationsKey, "Odd", "fTemp", "warm");
    store.WriteString(kLocationsKey, "Odd", "fTimeZone", "900");
    store.WriteString(kLocationsKey, "Odd", "fZoneInfo", "Mars/Olympus");
    const SavedLocation odd = again.Restore("Odd");
    EXPECT_EQ(odd.Alt, 100);
    EXPECT_EQ(odd.Temp, 21);
    EXPECT_FALSE(odd.HasZone);
}

TEST(Locations, ACoordinateThatDoesNotReadIsAProblemNamingTheLocation) {
    // A latitude of 95, 99 minutes or seconds, a longitude of 190 and 77 seconds each fail to
    // read. The problem text must name the location.
    for (auto [lat, lon] : {std::pair{"95N0 0", "1E0 0"}, {"44N99 99", "1E0 0"}, {"44N3 7", "190W0 0"},
                            {"44N3 7", "123W5 77"}}) {
        SavedLocation l{"Somewhere", lat, lon};
        auto problem = SavedLocationProblem(l);
        ASSERT_TRUE(problem.has_value()) << lat << " " << lon;
        EXPECT_NE(problem->find("Somewhere"), std::string::npos);
    }
    EXPECT_FALSE(SavedLocationProblem({"Eugene", "44N3 7", "123W5 12"}).has_value());
}

}  // namespace
}  // namespace quorvel
