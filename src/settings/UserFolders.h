#pragma once
// The per-user folders and files below the user's documents folder, the
// first-run set-up that creates them, and where the program's own data
// (sounds, delineation texts, "Info.txt") are found.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class TAtlas;

class SettingsStore;
struct MonitorSettings;

struct UserFolderPaths {
    std::string Documents;   // the user's documents folder
    std::string Product;     // Documents/Brennlatch Technologies/Quorvel 8 Lite
    std::string ChartsRet;   // Product/Charts.ret (the retained charts)
    std::string AlertsRet;   // Product/Alerts.ret
    std::string Files;       // Product/Files (the default chart-file folder)
    std::string HourData;    // Product/HourData (the hour delineations)
    std::string AspectData;  // Product/AspectData
    std::string Atlas;       // Documents/Brennlatch Technologies/Orlenn Atlas/Geonames
    bool operator==(const UserFolderPaths&) const = default;
};

// The user's documents folder (falls back to the home folder).
std::string GetUserDir();
// The folders below a documents folder.
UserFolderPaths GetDefaultPaths(const std::string& documents);

// The six category chart files, registered on the first run.
inline constexpr std::string_view kCategoryChartFiles[6] = {
    "Celebrities.hcx", "Clients.hcx", "Event.hcx", "Horary.hcx", "Mundane.hcx", "Natal.hcx"};
inline constexpr std::string_view kSaveChartKey = "SaveChartF";
inline constexpr std::string_view kSaveChartFilesSection = "Files";
inline constexpr std::string_view kFileDirIdent = "fFileDir";  // section "SaveChartF" of the product key

// Registers the six category chart files in section "Files" of the
// "SaveChartF" key: one value per file whose name and content are both its
// full path in the default chart-file folder.
void FirstTimeUserWriteRegistry(SettingsStore& store, const UserFolderPaths& folders);

struct FolderSetupResult {
    std::vector<std::string> created;   // folders and files made now
    std::vector<std::string> problems;  // what could not be made, with the reason
};

// Makes what the program expects below the documents folder where it is
// missing: the product, chart-file, delineation and aspect folders, the six
// category chart files (empty chart files "0") and the delineation texts
// (copied from dataFolder's "delineations" folder; existing texts are kept).
// Runs on every showing; only missing things are made.
FolderSetupResult EnsureUserFolders(const UserFolderPaths& folders, const std::string& dataFolder);

// The first-run set-up when "Q8FirstTimeUser" reads True: registers the six
// category files, fills the path fields with their defaults, saves the
// settings, stores "Q8FirstTimeUser" = "0" and points the chart file
// manager's folder ("fFileDir") at the default chart-file folder. Returns
// whether it ran; settings receives what was saved.
// With an atlas, the monitor's place is the atlas town nearest to the
// principal city of systemZone (the computer's IANA zone), not Eugene.
bool RunFirstTimeSetup(SettingsStore& store, const UserFolderPaths& folders, const std::string& programFolder,
                       MonitorSettings& settings, const TAtlas* atlas = nullptr, const std::string& systemZone = {});

// The program's data folder: the installed share/quorvel next to the program
// (programDir/../share/quorvel), else the compiled-in install folder, else the
// source tree's data folder. Empty when none holds "Info.txt".
std::string ProgramDataFolder(const std::string& programDir = {});
// The folder of the sounds and of the delineation texts within it.
std::string SoundFolder(const std::string& dataFolder);
std::string DelineationSourceFolder(const std::string& dataFolder);

// A sound file by its bare name: in the sound folder, then in the current
// folder; nothing when neither has it.
std::optional<std::string> FindSoundFile(std::string_view fileName, const std::string& dataFolder);

// "DSaturnMars.txt": "D" for a diurnal sect, "N" otherwise, then the day
// ruler, then the hour ruler.
std::string DelineationFileName(bool diurnal, std::string_view dayRuler, std::string_view hourRuler);
// Loads a delineation text from the folder; nothing when it cannot be read.
std::optional<std::string> ReadDelineation(const std::string& folder, bool diurnal, std::string_view dayRuler,
                                           std::string_view hourRuler);

// Joins folder and name with one "/".
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace quorvel
