/*
 * Tests the per-user folder layout, first-run setup and program-data lookup. GetDefaultPaths
 * derives every product path from a documents folder. RunFirstTimeSetup writes the chart-file
 * registrations and the path options into a SettingsStore once. EnsureUserFolders creates the
 * missing folders, empty category chart files and copies of the delineation texts from a data
 * folder, without touching files that already exist. Each test gets its own Scratch folder, and
 * the sound test changes the process's current directory and sets it back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SettingsTestSupport.h"
#include "chartfiles/AlertFile.h"
#include "settings/MonitorSettings.h"
#include "settings/SettingsStore.h"
#include "settings/UserFolders.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using test::Scratch;

// The Atlas folder sits beside the product folder, not below it. The trailing-slash call at the
// end shows that a documents path ending in "/" gives the same Product path, with no doubled
// separator.
TEST(UserFolders, PathsBelowTheDocumentsFolder) {
    const UserFolderPaths p = GetDefaultPaths("/home/u/Documents");
    const std::string product = "/home/u/Documents/Brennlatch Technologies/Quorvel 8 Lite";
    EXPECT_EQ(p.Product, product);
    EXPECT_EQ(p.ChartsRet, product + "/Charts.ret");
    EXPECT_EQ(p.AlertsRet, product + "/Alerts.ret");
    EXPECT_EQ(p.Files, product + "/Files");
    EXPECT_EQ(p.HourData, product + "/HourData");
    EXPECT_EQ(p.AspectData, product + "/AspectData");
    EXPECT_EQ(p.Atlas, "/home/u/Documents/Brennlatch Technologies/Orlenn Atlas/Geonames");
    EXPECT_EQ(GetDefaultPaths("/home/u/Documents/").Product, product);
    EXPECT_FALSE(GetUserDir().empty());
}

// RunFirstTimeSetup returns true only when it actually runs. The store is the only state shared
// between the two calls, so the first-time marker it writes is what stops the second run.
TEST(UserFolders, AFreshProfileIsSetUpOnceOnTheFirstRun) {
    Scratch dir;
    SettingsStore store(dir.Ini());
    const UserFolderPaths folders = GetDefaultPaths(dir / "Documents");
    MonitorSettings settings;
    ASSERT_TRUE(RunFirstTimeSetup(store, folders, "/usr/bin", settings));

    // The six category files registered: name and content both the full path.
    const auto files = store.ReadSection("SaveChartF", "Files");
    // ASSERT rather than EXPECT: with the wrong count the per-name loop below would report
    // misleading failures.
    ASSERT_EQ(files.size(), 6u);
    for (std::string_view name : kCategoryChartFiles) {
        const std::string path = folders.Files + "/" + std::string(name);
        EXPECT_EQ(store.ReadRaw("SaveChartF", "Files", path), path);
    }
    // The path fields filled below the documents folder, and saved.
    EXPECT_EQ(settings.EditDelineationPath, folders.HourData);
    // The value is checked both in the struct and in the store, because setup fills the
    // MonitorSettings and also persists it.
    EXPECT_EQ(store.ReadRaw("QuorvelF", "Options", "EditDelineationPath"), folders.HourData);
    EXPECT_EQ(store.ReadRaw("QuorvelF", "Options", "DataPath"), folders.Atlas);
    // The third argument of RunFirstTimeSetup is stored verbatim as EditRootPath.
    EXPECT_EQ(store.ReadRaw("QuorvelF", "Options", "EditRootPath"), "/usr/bin");
    EXPECT_EQ(store.ReadRaw("QuorvelF", "Settings", "fPlace"), "Eugene, Oregon");
    EXPECT_EQ(store.ReadRaw("", "QuorvelF", "Q8FirstTimeUser"), "0");
    EXPECT_EQ(store.ReadRaw("", "SaveChartF", "fFileDir"), folders.Files);

    // Not again.
    settings.Place = "Elsewhere";
    // Place was changed first, so a second run that wrote the default place again would show up
    // here.
    EXPECT_FALSE(RunFirstTimeSetup(store, folders, "/usr/bin", settings));
    EXPECT_EQ(settings.Place, "Elsewhere");
}

// A hand-made data folder keeps this test independent of the shipped data. It holds two
// delineation texts under delineations/ and an Info.txt.
TEST(UserFolders, MissingFoldersChartFilesAndDelineationsAreMade) {
    Scratch dir;
    const UserFolderPaths folders = GetDefaultPaths(dir / "Documents");
    // A small data folder of its own.
    const std::string data = dir / "data";
    fs::create_directories(data + "/delineations");
    test::Spit(data + "/Info.txt", "about");
    test::Spit(data + "/delineations/DSunSun.txt", "shipped sun");
    test::Spit(data + "/delineations/NMoonMars.txt", "shipped moon");

    // On the first run every folder is made, each category chart file is written as "0\r\n", and
    // each file in data/delineations is copied into HourData.
    FolderSetupResult r = EnsureUserFolders(folders, data);
    EXPECT_TRUE(r.problems.empty());
    for (const std::string& f : {folders.Product, folders.Files, folders.HourData, folders.AspectData})
        EXPECT_TRUE(fs::is_directory(f)) << f;
    for (std::string_view name : kCategoryChartFiles)
        EXPECT_EQ(test::Slurp(folders.Files + "/" + std::string(name)), "0\r\n") << name;
    EXPECT_EQ(test::Slurp(folders.HourData + "/DSunSun.txt"), "shipped sun");

    // A second run keeps what the user changed and makes only what is missing.
    test::Spit(folders.HourData + "/DSunSun.txt", "my own words");
    test::Spit(folders.Files + "/Natal.hcx", "1\r\n...");
    fs::remove(folders.HourData + "/NMoonMars.txt");
    r = EnsureUserFolders(folders, data);
    // created lists only what this run made, here exactly the one deleted file. Folders and files
    // that already existed are neither listed nor rewritten.
    EXPECT_EQ(r.created, std::vector<std::string>{folders.HourData + "/NMoonMars.txt"});
    EXPECT_EQ(test::Slurp(folders.HourData + "/DSunSun.txt"), "my own words");
    EXPECT_EQ(test::Slurp(folders.Files + "/Natal.hcx"), "1\r\n...");
}

// A plain file standing where the Documents folder must go makes folder creation fail. The failure
// comes back in problems instead of as an exception.
TEST(UserFolders, AFolderThatCannotBeMadeIsReported) {
    Scratch dir;
    test::Spit(dir / "Documents", "a file where the folder should be");
    const FolderSetupResult r = EnsureUserFolders(GetDefaultPaths(dir / "Documents"), "");
    EXPECT_FALSE(r.problems.empty());
}

TEST(UserFolders, DelineationNamesAndTexts) {
    // The name is built as "D" or "N" from the diurnal flag, then the day ruler, then the hour
    // ruler, then ".txt".
    EXPECT_EQ(DelineationFileName(true, "Saturn", "Mars"), "DSaturnMars.txt");
    EXPECT_EQ(DelineationFileName(false, "Moon", "Sun"), "NMoonSun.txt");
    Scratch dir;
    test::Spit(dir / "NMoonSun.txt", "Night of the Moon, hour of the Sun.\r\n");
    EXPECT_EQ(ReadDelineation(dir.Path(), false, "Moon", "Sun"), "Night of the Moon, hour of the Sun.\r\n");
    // Asking for the diurnal file, which was never written, gives an empty optional rather than a
    // text.
    EXPECT_FALSE(ReadDelineation(dir.Path(), true, "Moon", "Sun").has_value());
}

// The lookup is tried in the data folder's sounds subfolder first, then in the current directory.
// That is why the test moves the current directory into the scratch folder.
TEST(UserFolders, SoundsAreFoundInTheDataFolderThenTheCurrentFolder) {
    Scratch dir;
    fs::create_directories(dir / "data/sounds");
    test::Spit(dir / "data/sounds/sun.wav", "RIFF");
    test::Spit(dir / "moon.wav", "RIFF");
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path());
    // A hit in the data folder comes back as data + "/sounds/" + name.
    EXPECT_EQ(FindSoundFile("sun.wav", dir / "data"), dir / "data/sounds/sun.wav");
    const auto moon = FindSoundFile("moon.wav", dir / "data");
    ASSERT_TRUE(moon.has_value());
    // fs::equivalent compares the files themselves, so the result may spell the path differently,
    // for example relative to the current directory.
    EXPECT_TRUE(fs::equivalent(*moon, dir / "moon.wav"));
    EXPECT_FALSE(FindSoundFile("mars.wav", dir / "data").has_value());
    // A name that steps up a directory is not resolved to the moon.wav in the current folder.
    EXPECT_FALSE(FindSoundFile("../moon.wav", dir / "data").has_value());
    fs::current_path(before);
}

// The program sits in usr/bin and its data in the sibling usr/share/quorvel, which holds Info.txt.
// Given the bin folder, that share folder is returned.
TEST(ProgramData, AnInstalledDataFolderBesideTheProgramComesFirst) {
    Scratch dir;
    fs::create_directories(dir / "usr/bin");
    fs::create_directories(dir / "usr/share/quorvel");
    test::Spit(dir / "usr/share/quorvel/Info.txt", "about");
    EXPECT_EQ(ProgramDataFolder(dir / "usr/bin"), dir / "usr/share/quorvel");
    // Without one, a program outside the build tree never borrows the source
    // tree's data (an installed program lacking its own must say so); only
    // the build's programs (and tests, run without an application) use them.
    const std::string elsewhere = ProgramDataFolder(dir.Path());
    EXPECT_NE(elsewhere, dir / "share/quorvel");
    EXPECT_FALSE(elsewhere.ends_with("/data")) << elsewhere;
    // With no argument a data folder is always found. The next test relies on this to reach the
    // build's data.
    EXPECT_NE(ProgramDataFolder(), "");
}

// The program's own data: every sound the lists name, the 98 delineation
// texts and the About text, found in the source tree.
TEST(ProgramData, EverySoundAndDelineationShips) {
    const std::string data = ProgramDataFolder();
    ASSERT_FALSE(data.empty());
    // Every index below kAlertSoundCount must name a sound file that FindSoundFile can locate in
    // the data folder.
    for (int i = 0; i < kAlertSoundCount; ++i) {
        const std::string name(AlertSoundName(i));
        EXPECT_TRUE(FindSoundFile(name, data).has_value()) << name;
    }
    const char* planets[] = {"Saturn", "Jupiter", "Mars", "Sun", "Venus", "Mercury", "Moon"};
    int count = 0;
    // Two sects times seven day rulers times seven hour rulers gives the 98 files that the final
    // count checks.
    for (bool diurnal : {true, false})
        for (const char* day : planets)
            for (const char* hour : planets) {
                const auto text = ReadDelineation(DelineationSourceFolder(data), diurnal, day, hour);
                ASSERT_TRUE(text.has_value()) << DelineationFileName(diurnal, day, hour);
                // More than 200 characters, so an empty or stub text fails even though the file
                // exists.
                EXPECT_GT(text->size(), 200u) << DelineationFileName(diurnal, day, hour);
                ++count;
            }
    EXPECT_EQ(count, 98);
    // The About text must exist and be longer than 100 characters.
    EXPECT_GT(test::Slurp(data + "/Info.txt").size(), 100u);
}

}  // namespace
}  // namespace quorvel
