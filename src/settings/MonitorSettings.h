#pragma once
// The monitor's options as one plain value: what the "&Monitor" and
// "&Options" pages show, what the rest of the program reads from them, and
// how they travel to and from the settings store (key "QuorvelF", sections
// "Settings" and "Options"; the window position and the first-run mark in
// section "QuorvelF" of the product key). The defaults live here and only
// here: a default-constructed MonitorSettings is a fresh profile.
#include <array>
#include <string>
#include <string_view>

#include "settings/MonitorLists.h"

namespace quorvel {

class SettingsStore;
struct UserFolderPaths;

inline constexpr std::string_view kMonitorKey = "QuorvelF";
inline constexpr std::string_view kSettingsSection = "Settings";
inline constexpr std::string_view kOptionsSection = "Options";
inline constexpr std::string_view kWindowSection = "QuorvelF";  // of the product key
inline constexpr std::string_view kFirstTimeUserIdent = "Q8FirstTimeUser";

// "Update Planetary Hour Stats:" items and their intervals.
inline constexpr std::array<std::string_view, 5> kHourUpdateItems = {
    "Every Second", "Every 5 Seconds", "Every 10 Seconds", "Every 30 Seconds", "Once Per Minute"};
inline constexpr std::array<int, 5> kHourUpdateMs = {1000, 5000, 10000, 30000, 60000};
// "Update Planet Positions:" items and their intervals.
inline constexpr std::array<std::string_view, 5> kPlanetUpdateItems = {
    "Every Minute", "Every 5 Minutes", "Every 10 Minutes", "Every 30 Minutes", "Once an Hour"};
inline constexpr std::array<int, 5> kPlanetUpdateMs = {60000, 300000, 600000, 1800000, 3600000};

// Item lists of the option choices; the stored value is the item's index.
inline constexpr std::array<std::string_view, 22> kZodiacItems = {
    "Tropical",         "Fagan Bradley",    "Lahiri",           "Deluce",
    "Raman",            "Ushashashi",       "Krishnamurti",     "Djwhal-Khul",
    "Yukteshwar",       "Jn Bhasin",        "Babylon Kugler 1", "Babylon Kugler 2",
    "Babylon Kugler 3", "Babylon-Huber",    "Babylon-Etpsc",    "Aldebaran15Tau",
    "Hipparchos",       "Sassanian",        "Galcent Osag",     "J2000",
    "J1900",            "B1950"};
inline constexpr std::array<std::string_view, 14> kHouseSystemItems = {
    "Placidus",       "Koch",          "Porphry",     "Regiomontanus", "Campanus",
    "Equal",          "Vehlow-Equal",  "Axial-Rotation", "Azimuth",    "Polich-Page",
    "Alcabitus",      "Morinus",       "Krusinski-Pisa", "Whole Sign"};
inline constexpr std::array<std::string_view, 3> kDefaultTabItems = {"Current Sky", "Astro Info", "Hours"};
inline constexpr std::array<std::string_view, 2> kCoordItems = {"Geocentric", "Topocentric"};
inline constexpr std::array<std::string_view, 2> kNodeTypeItems = {"True Node", "Mean Node"};
inline constexpr std::array<std::string_view, 2> kExaltNNItems = {"Gemini", "None"};
inline constexpr std::array<std::string_view, 3> kDateStyleItems = {"European", "American", "Scientific"};
inline constexpr std::array<std::string_view, 2> kTrigonItems = {"Dorotheus", "Ptolemy"};
inline constexpr std::array<std::string_view, 3> kBoundItems = {"Egyptians", "Ptolemy", "Valens"};
inline constexpr std::array<std::string_view, 4> kVocMoonItems = {"Hellenistic", "Medieval", "Lilly", "Modern"};
inline constexpr std::array<std::string_view, 2> kFortuneItems = {
    "Diurnal and nocturnal formula according to sect",
    "Nocturnal formula only when Moon is above horizon (Valens)"};
inline constexpr std::array<std::string_view, 2> kSolarReturnItems = {
    "Use actual ascendant degree when Moon returns", "Use degree of the lord of the year for rising degree"};
inline constexpr std::array<std::string_view, 2> kPrimaryAtlasItems = {"Orlenn Atlas", "ACS Atlas"};

// The sound that marks a new hour ("System Beep", "Original Theme Sounds",
// "Tibetan Chimes": one of three).
enum class HourSoundKind { SystemBeep, ThemeSounds, TibetanChimes };

// The options of the "&Ephemeris" page that the graphic ephemeris reads.
// They are not stored: every start begins from these design values.
struct GraphicEphemerisOptions {
    std::string GlyphSeparation = "8";
    bool ShowHeliacal = true;
    // Sun .. Pluto, North Node, Ascendant, Midheaven.
    std::array<bool, 13> NatalVisible = {true, true, true, true, true, true, true,
                                         true, true, true, true, true, true};
    // Sun .. Pluto, North Node; the transiting Moon is off by design.
    std::array<bool, 11> TransitVisible = {true, false, true, true, true, true, true, true, true, true, true};
    bool operator==(const GraphicEphemerisOptions&) const = default;
};

struct MonitorSettings {
    // ---- Section "Settings" (the "&Monitor" page) ----
    std::string Place = "Eugene, Oregon";  // "fPlace"
    std::string Latitude = "44N3 7";       // "fLatitude"
    std::string Longitude = "123W5 12";    // "fLongitude"
    int Alt = 100;                         // "fAlt", metres, -1000..10000
    int Temp = 21;                         // "fTemp", Celsius, -75..60
    int Press = 1015;                      // "fPress", mbar/hPa, 800..1200
    double TimeZone = 5.0;                 // "fTimeZone", hours, west positive
    std::string ZoneInfo = "EST +5";       // "fZoneInfo"
    bool XpIcon = true;                    // "fXpIcon": modern hour icons
    int UpdateFreq = 2;                    // "fUpdateFreq", index into kHourUpdateItems
    bool SoundAlert = true;                // "fSoundAlert": sound at hour start
    bool Beep = false;                     // "fBeep"
    bool Theme = false;                    // "fTheme"
    bool Chimes = true;                    // "fChimes"
    bool Mute = false;                     // "fMute": mute custom alerts
    int UpdatePlanets = 0;                 // "fUpdatePlanets", index into kPlanetUpdateItems
    bool AlertNotify = false;              // "fAlertNotify": an alert also raises a desktop notification

    // ---- Section "Options" (the "&Options" pages) ----
    int Zodiac = 0;         // "fZodiac", index into kZodiacItems (= TZodiacMode)
    int HouseSys = 2;       // "fHouseSys", index into kHouseSystemItems (= THouseSystem)
    int DefaultTab = 0;     // "fDefaultTab", index into kDefaultTabItems
    int Coord = 0;          // "fCoord": 0 geocentric, 1 topocentric
    int NodeType = 0;       // "fNodeType": 0 true node, 1 mean node
    int ExaltNN = 0;        // "fExaltNN": 0 Gemini, 1 none
    int Orb = 3;            // "fOrb", degrees 1..30
    std::string SwEphPath = "c:\\sweph\\ephe\\";  // "fSwEphPath" (a Windows folder means the default data)
    bool HideSwEph = true;  // "fHideSwEph"
    int DateStyle = 1;      // "fDateStyle": 0 European, 1 American, 2 Scientific
    int TrigonType = 0;     // "fTrigonType": 0 Dorotheus, 1 Ptolemy
    int BoundType = 0;      // "fBoundType": 0 Egyptians, 1 Ptolemy, 2 Valens
    int VocMoonType = 0;    // "fVocMoonType", index into kVocMoonItems
    bool GlyphHints = true;        // "GlyphHints"
    bool TrigonChariot = false;    // "TrigonChariot"
    int CombustRange = 15;         // "CombustRange", degrees 1..30
    bool UseSchmidt = true;        // "fUseSchmidt"
    int FortuneType = 0;           // "fFortuneType": 1 = Valens' Fortune
    bool SquareView = true;        // "SquareView"
    std::string EditDelineationPath;  // "EditDelineationPath": the hour delineations
    std::string EditRootPath;         // "EditRootPath": the program folder
    std::string EditAsteroidsPath;    // "EditAsteroidsPath"
    std::string EditPdfReportDir = "C:\\Users\\%username%\\Documents\\Halvorine 5\\Acrobat";   // "EditPdfReportDir"
    std::string EditTemplateDir = "C:\\Users\\%username%\\Documents\\Halvorine 5\\Templates";  // "EditTemplateDir"
    std::string EditReportDir = "C:\\Users\\%username%\\Documents\\Halvorine 5\\Reports";      // "EditReportDir"
    std::string DataPath;          // "DataPath": atlas database folder
    bool ReadOnly = true;          // "ReadOnly"
    bool OlsonMessages = true;     // "OlsonMessages"
    int PrimaryAtlas = 0;          // "PrimaryAtlas": 0 Orlenn Atlas, 1 ACS Atlas

    // ---- Not stored: design values at every start ----
    int SolarReturnType = 0;  // "In Hellenistic Solar Returns...", index into kSolarReturnItems
    GraphicEphemerisOptions Ephemeris;

    // ---- The lists of the "Ge&nerated" and "Docking" pages ----
    GeneratedChartLists Generated;
    DockingLists Docking;

    // ---- Derived ----
    int HourUpdateMs() const;    // SiderealUpdate's interval
    int PlanetUpdateMs() const;  // PlanetUpdate's interval
    HourSoundKind HourSound() const;  // Chimes, else Theme, else Beep (none: Chimes)
    void SetHourSound(HourSoundKind kind);  // sets the three flags as one choice
    bool ValensFortune() const { return FortuneType == 1; }
    bool ExaltNNGemini() const { return ExaltNN == 0; }
    bool Topocentric() const { return Coord == 1; }
    std::string_view NodeTypeText() const;  // "True Node" or "Mean Node"
    std::string_view EditModeText() const;  // "Read Only" or "Edit Mode"

    bool operator==(const MonitorSettings&) const = default;
};

// The defaults with the path fields filled below the user's folders (the
// "&Seek Current Paths" and first-run defaults): "Acrobat", "Reports",
// "Templates" and "HourData" below the product folder, the product folder
// for the asteroids, programFolder for the program, the atlas folder.
void SetUserDefaultPaths(MonitorSettings& settings, const UserFolderPaths& folders,
                         const std::string& programFolder);

// The date order of the "Date Format:" option (0 European, 1 American,
// 2 Scientific): what a window passes when it reads or writes a date text in
// the style now chosen (time/DateText.h orders).
int DateOrderOfStyle(int dateStyle);

// Reads "Settings", "Options" and the two pairs of lists. A value that is
// absent, unreadable or out of its range yields the value in defaults. An
// empty "DataPath" is set to atlasDefault (when given) and reported through
// dataPathDefaulted so the caller saves at once. A stored latitude or
// longitude that does not read as a coordinate gives the default place
// (name, latitude and longitude together), and placeNote says so.
MonitorSettings LoadMonitorSettings(const SettingsStore& store, const MonitorSettings& defaults = {},
                                    const std::string& atlasDefault = {}, bool* dataPathDefaulted = nullptr,
                                    std::string* placeNote = nullptr);
// Writes "Settings" and "Options", then the docking and generated lists.
void SaveMonitorSettings(SettingsStore& store, const MonitorSettings& settings);

// The monitor window's place, section "QuorvelF" of the product key.
struct MonitorWindowPos {
    int MfTop = 0;
    int MfLeft = 0;
    int MfWidth = 0;
    int MfHeight = 0;
    bool operator==(const MonitorWindowPos&) const = default;
};
// defaultWidth/Height: what the window's own layout asks for.
MonitorWindowPos LoadWindowPos(const SettingsStore& store, int defaultWidth, int defaultHeight);
void SaveWindowPos(SettingsStore& store, const MonitorWindowPos& pos);

// "Q8FirstTimeUser": True until the first run has been set up.
bool IsFirstTimeUser(const SettingsStore& store);
void SetFirstTimeUser(SettingsStore& store, bool firstTime);

// The file of the sound that marks a new hour ruled by ruler ("saturn.wav"
// for the chimes, "saturn2.wav" for the theme sounds); empty for the system
// beep or a name that is not one of the seven planets.
std::string HourSoundFile(HourSoundKind kind, std::string_view ruler);
// Whether a monitor update at clockDays (a fraction of a day) sounds the hour
// that began at hourBeginsDays, the update running every intervalMs: half the
// time since the start lies strictly between 0 and one interval, so an hour's
// first one or two updates sound.
bool HourSoundDue(double clockDays, double hourBeginsDays, int intervalMs);

}  // namespace quorvel
