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
    EXPECT_EQ(store.ReadRaw("QuorvelF\\Locations", "Rome, Italy", "fLatitude"), "41N54 0");
    EXPECT_EQ(store.ReadRaw("QuorvelF\\Locations", "Rome, Italy", "fPlace"), "Rome, Italy");

    // The page reloads the list from the store.
    LocationList again(store);
    EXPECT_EQ(again.Names(), (std::vector<std::string>{"Eugene, Oregon", "Rome, Italy"}));
    EXPECT_EQ(again.Restore("Rome, Italy"), (SavedLocation{"Rome, Italy", "41N54 0", "12E30 0"}));
}

TEST(Locations, ARepeatedOrEmptyNameReportsAndWritesNothing) {
    Scratch dir;
    SettingsStore store(dir.Ini());
    LocationList list(store);
    ASSERT_FALSE(list.Add({"Rome, Italy", "41N54 0", "12E30 0"}).has_value());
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
    EXPECT_EQ(list.Restore("Half"), (SavedLocation{"Half", "43N2 6", "76W3 57"}));
    EXPECT_EQ(list.Restore("Nowhere"), (SavedLocation{"Syracuse, New York", "43N2 6", "76W3 57"}));
}

TEST(Locations, RemovingAsksFirstAndErasesTheSection) {
    Scratch dir;
    SettingsStore store(dir.Ini());
    LocationList list(store);
    EXPECT_EQ(LocationList::RemovePrompt(false), kSelectLocationMessage);
    EXPECT_EQ(LocationList::RemovePrompt(true), kDeleteLocationQuestion);
    ASSERT_FALSE(list.Add({"Rome, Italy", "41N54 0", "12E30 0"}).has_value());
    ASSERT_FALSE(list.Add({"Oslo", "59N55 0", "10E45 0"}).has_value());
    EXPECT_TRUE(list.Remove("rome, italy"));
    EXPECT_FALSE(list.Remove("Rome, Italy"));
    EXPECT_EQ(list.Names(), std::vector<std::string>{"Oslo"});
    EXPECT_FALSE(store.SectionExists("QuorvelF\\Locations", "Rome, Italy"));
    // And the name is free again.
    EXPECT_FALSE(list.Add({"Rome, Italy", "41N54 0", "12E30 0"}).has_value());
}

}  // namespace
}  // namespace quorvel
