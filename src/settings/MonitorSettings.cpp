/*
 * Maps the monitor's settings between a MonitorSettings value and two sections of the settings
 * store, plus the window position and first-time flag kept under an empty key. The local
 * SectionReader and SectionWriter bind the key and one section. The reader replaces absent or
 * out-of-range values with the defaults passed to LoadMonitorSettings. SaveMonitorSettings writes
 * the same idents and syncs once at the end. The remaining functions derive update intervals,
 * hour-sound choices, sound file names and the timing of an hour sound from the loaded values.
 */
#include "settings/MonitorSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "chartfiles/ChartTextPlace.h"
#include "settings/SettingsStore.h"
#include "settings/UserFolders.h"
#include "time/CMDateTime.h"
#include "time/DateText.h"

namespace quorvel {

// Style 0 gives the European order and 2 the scientific one. Every other value, 1 and out-of-range
// ones included, gives the American order.
int DateOrderOfStyle(int dateStyle) {
    switch (dateStyle) {
        case 0: return kDateOrderEuropean;
        case 2: return kDateOrderScientific;
        default: return kDateOrderAmerican;
    }
}

namespace {

// Zone offsets beyond a day either way are not zones.
constexpr double kMaxZoneHours = 24.0;

// Reads one section of the monitor's key. Anything absent, unreadable or
// outside its range gives the default, so that no later use indexes past a
// list or feeds a calculation nonsense.
class SectionReader {
public:
    // fSection is a view, so the text passed in must outlive the reader; the readers here are
    // given the section constants.
    SectionReader(const SettingsStore& store, std::string_view section) : fStore(store), fSection(section) {}

    std::string String(std::string_view ident, const std::string& def) const {
        return fStore.ReadString(kMonitorKey, fSection, ident, def);
    }
    // An out-of-range value gives the default, not the nearest bound, e.g. fUpdateFreq 7 with
    // range 0..4 gives d.UpdateFreq.
    int Int(std::string_view ident, int def, int lo, int hi) const {
        const int v = fStore.ReadInteger(kMonitorKey, fSection, ident, def);
        return (v < lo || v > hi) ? def : v;
    }
    bool Bool(std::string_view ident, bool def) const { return fStore.ReadBool(kMonitorKey, fSection, ident, def); }
    double Float(std::string_view ident, double def, double lo, double hi) const {
        const double v = fStore.ReadFloat(kMonitorKey, fSection, ident, def);
        return (v < lo || v > hi) ? def : v;
    }

private:
    const SettingsStore& fStore;
    std::string_view fSection;
};

class SectionWriter {
public:
    SectionWriter(SettingsStore& store, std::string_view section) : fStore(store), fSection(section) {}
    void String(std::string_view ident, std::string_view v) { fStore.WriteString(kMonitorKey, fSection, ident, v); }
    void Int(std::string_view ident, int v) { fStore.WriteInteger(kMonitorKey, fSection, ident, v); }
    void Bool(std::string_view ident, bool v) { fStore.WriteBool(kMonitorKey, fSection, ident, v); }
    void Float(std::string_view ident, double v) { fStore.WriteFloat(kMonitorKey, fSection, ident, v); }

private:
    SettingsStore& fStore;
    std::string_view fSection;
};

// The highest valid index of an item list: a list of 3 items gives 2, so the range is 0..2.
template <size_t N>
constexpr int Last(const std::array<std::string_view, N>&) {
    return static_cast<int>(N) - 1;
}

}  // namespace

int MonitorSettings::HourUpdateMs() const {
    // Clamping keeps the index in 0..4 even if UpdateFreq was set outside that range after
    // loading, e.g. 7 reads entry 4 and -1 reads entry 0.
    return kHourUpdateMs[static_cast<size_t>(std::clamp(UpdateFreq, 0, 4))];
}

int MonitorSettings::PlanetUpdateMs() const {
    return kPlanetUpdateMs[static_cast<size_t>(std::clamp(UpdatePlanets, 0, 4))];
}

HourSoundKind MonitorSettings::HourSound() const {
    // The three are one choice; should the store hold several, the last
    // loaded ("Tibetan Chimes") wins, as it does among radio buttons.
    if (Chimes) return HourSoundKind::TibetanChimes;
    if (Theme) return HourSoundKind::ThemeSounds;
    if (Beep) return HourSoundKind::SystemBeep;
    // With no flag set, chimes are chosen as well.
    return HourSoundKind::TibetanChimes;
}

// Exactly one of the three flags is set afterwards.
void MonitorSettings::SetHourSound(HourSoundKind kind) {
    Beep = kind == HourSoundKind::SystemBeep;
    Theme = kind == HourSoundKind::ThemeSounds;
    Chimes = kind == HourSoundKind::TibetanChimes;
}

// Any NodeType other than 1 shows the first item.
std::string_view MonitorSettings::NodeTypeText() const { return kNodeTypeItems[NodeType == 1 ? 1 : 0]; }

std::string_view MonitorSettings::EditModeText() const { return ReadOnly ? "Read Only" : "Edit Mode"; }

// The product folder is the base for the PDF, report and template folders. The asteroids path is
// the product folder itself.
void SetUserDefaultPaths(MonitorSettings& s, const UserFolderPaths& folders, const std::string& programFolder) {
    s.EditPdfReportDir = JoinPath(folders.Product, "Acrobat");
    s.EditReportDir = JoinPath(folders.Product, "Reports");
    s.EditTemplateDir = JoinPath(folders.Product, "Templates");
    s.EditDelineationPath = folders.HourData;
    s.EditAsteroidsPath = folders.Product;
    s.EditRootPath = programFolder;
    s.DataPath = folders.Atlas;
}

MonitorSettings LoadMonitorSettings(const SettingsStore& store, const MonitorSettings& d,
                                    const std::string& atlasDefault, bool* dataPathDefaulted, std::string* placeNote) {
    // Starting from d keeps every field this function does not read, Generated and Docking aside,
    // at its default.
    MonitorSettings s = d;
    const SectionReader m(store, kSettingsSection);
    s.Place = m.String("fPlace", d.Place);
    s.Latitude = m.String("fLatitude", d.Latitude);
    s.Longitude = m.String("fLongitude", d.Longitude);
    // The note is cleared first, so it is non-empty after the call only when the stored place was
    // replaced.
    if (placeNote) placeNote->clear();
    // The checks of a typed coordinate: a latitude past 90 or minutes past 59
    // would otherwise reach the sun search as nonsense. Name and coordinates
    // belong together, so the whole default place takes over.
    const bool latitudeBad = LatitudeTextProblem(s.Latitude).has_value();
    if (latitudeBad || LongitudeTextProblem(s.Longitude)) {
        // The note names only the latitude when both texts are bad.
        if (placeNote)
            *placeNote = "The stored " + std::string(latitudeBad ? "latitude \"" + s.Latitude : "longitude \"" + s.Longitude) +
                         "\" of \"" + s.Place + "\" does not read as a coordinate; the monitor uses " + d.Place + " (" +
                         d.Latitude + ", " + d.Longitude + ") until another place is saved.";
        s.Place = d.Place;
        s.Latitude = d.Latitude;
        s.Longitude = d.Longitude;
    }
    s.Alt = m.Int("fAlt", d.Alt, -1000, 10000);
    s.Temp = m.Int("fTemp", d.Temp, -75, 60);
    s.Press = m.Int("fPress", d.Press, 800, 1200);
    // A zone outside ±kMaxZoneHours gives the default zone hours. fZoneInfo is still read on its
    // own, without a check.
    s.TimeZone = m.Float("fTimeZone", d.TimeZone, -kMaxZoneHours, kMaxZoneHours);
    s.ZoneInfo = m.String("fZoneInfo", d.ZoneInfo);
    s.XpIcon = m.Bool("fXpIcon", d.XpIcon);
    s.UpdateFreq = m.Int("fUpdateFreq", d.UpdateFreq, 0, 4);
    s.SoundAlert = m.Bool("fSoundAlert", d.SoundAlert);
    s.Beep = m.Bool("fBeep", d.Beep);
    s.Theme = m.Bool("fTheme", d.Theme);
    s.Chimes = m.Bool("fChimes", d.Chimes);
    // Settles the three sound flags to the one choice HourSound picks. E.g. stored Beep and Chimes
    // both true leaves only Chimes, and none true turns Chimes on.
    s.SetHourSound(s.HourSound());
    s.Mute = m.Bool("fMute", d.Mute);
    s.UpdatePlanets = m.Int("fUpdatePlanets", d.UpdatePlanets, 0, 4);
    s.AlertNotify = m.Bool("fAlertNotify", d.AlertNotify);

    const SectionReader o(store, kOptionsSection);
    // Each list index is bounded by its item list through Last, so a stored index past the list's
    // end gives the default.
    s.Zodiac = o.Int("fZodiac", d.Zodiac, 0, Last(kZodiacItems));
    s.HouseSys = o.Int("fHouseSys", d.HouseSys, 0, Last(kHouseSystemItems));
    s.DefaultTab = o.Int("fDefaultTab", d.DefaultTab, 0, Last(kDefaultTabItems));
    s.Coord = o.Int("fCoord", d.Coord, 0, Last(kCoordItems));
    s.NodeType = o.Int("fNodeType", d.NodeType, 0, Last(kNodeTypeItems));
    s.ExaltNN = o.Int("fExaltNN", d.ExaltNN, 0, Last(kExaltNNItems));
    s.Orb = o.Int("fOrb", d.Orb, 1, 30);
    s.SwEphPath = o.String("fSwEphPath", d.SwEphPath);
    s.HideSwEph = o.Bool("fHideSwEph", d.HideSwEph);
    s.DateStyle = o.Int("fDateStyle", d.DateStyle, 0, Last(kDateStyleItems));
    s.TrigonType = o.Int("fTrigonType", d.TrigonType, 0, Last(kTrigonItems));
    s.BoundType = o.Int("fBoundType", d.BoundType, 0, Last(kBoundItems));
    s.VocMoonType = o.Int("fVocMoonType", d.VocMoonType, 0, Last(kVocMoonItems));
    s.GlyphHints = o.Bool("GlyphHints", d.GlyphHints);
    s.TrigonChariot = o.Bool("TrigonChariot", d.TrigonChariot);
    s.CombustRange = o.Int("CombustRange", d.CombustRange, 1, 30);
    s.UseSchmidt = o.Bool("fUseSchmidt", d.UseSchmidt);
    s.FortuneType = o.Int("fFortuneType", d.FortuneType, 0, Last(kFortuneItems));
    s.SquareView = o.Bool("SquareView", d.SquareView);
    s.EditDelineationPath = o.String("EditDelineationPath", d.EditDelineationPath);
    s.EditRootPath = o.String("EditRootPath", d.EditRootPath);
    s.EditAsteroidsPath = o.String("EditAsteroidsPath", d.EditAsteroidsPath);
    s.EditPdfReportDir = o.String("EditPdfReportDir", d.EditPdfReportDir);
    s.EditTemplateDir = o.String("EditTemplateDir", d.EditTemplateDir);
    s.EditReportDir = o.String("EditReportDir", d.EditReportDir);
    s.DataPath = o.String("DataPath", d.DataPath);
    s.ReadOnly = o.Bool("ReadOnly", d.ReadOnly);
    s.OlsonMessages = o.Bool("OlsonMessages", d.OlsonMessages);
    s.PrimaryAtlas = o.Int("PrimaryAtlas", d.PrimaryAtlas, 0, Last(kPrimaryAtlasItems));

    bool defaulted = false;
    // An empty stored or default data path takes atlasDefault, unless that is empty too, and the
    // caller learns of it through dataPathDefaulted when given.
    if (s.DataPath.empty() && !atlasDefault.empty()) {
        s.DataPath = atlasDefault;
        defaulted = true;
    }
    if (dataPathDefaulted) *dataPathDefaulted = defaulted;

    // Both are restored after the two sections are read, from the same store.
    s.Generated.Restore(store);
    s.Docking.Restore(store);
    return s;
}

void SaveMonitorSettings(SettingsStore& store, const MonitorSettings& s) {
    SectionWriter m(store, kSettingsSection);
    // The idents match those LoadMonitorSettings reads, section for section, so a save followed by
    // a load gives back the same values, except that load replaces a bad place or out-of-range
    // value with its default.
    m.String("fPlace", s.Place);
    m.String("fLatitude", s.Latitude);
    m.String("fLongitude", s.Longitude);
    m.Int("fAlt", s.Alt);
    m.Int("fTemp", s.Temp);
    m.Int("fPress", s.Press);
    m.Float("fTimeZone", s.TimeZone);
    m.String("fZoneInfo", s.ZoneInfo);
    m.Bool("fXpIcon", s.XpIcon);
    m.Int("fUpdateFreq", s.UpdateFreq);
    m.Bool("fSoundAlert", s.SoundAlert);
    m.Bool("fBeep", s.Beep);
    m.Bool("fTheme", s.Theme);
    m.Bool("fChimes", s.Chimes);
    m.Bool("fMute", s.Mute);
    m.Int("fUpdatePlanets", s.UpdatePlanets);
    m.Bool("fAlertNotify", s.AlertNotify);

    SectionWriter o(store, kOptionsSection);
    o.Int("fZodiac", s.Zodiac);
    o.Int("fHouseSys", s.HouseSys);
    o.Int("fDefaultTab", s.DefaultTab);
    o.Int("fCoord", s.Coord);
    o.Int("fNodeType", s.NodeType);
    o.Int("fExaltNN", s.ExaltNN);
    o.Int("fOrb", s.Orb);
    o.String("fSwEphPath", s.SwEphPath);
    o.Bool("fHideSwEph", s.HideSwEph);
    o.Int("fDateStyle", s.DateStyle);
    o.Int("fTrigonType", s.TrigonType);
    o.Int("fBoundType", s.BoundType);
    o.Int("fVocMoonType", s.VocMoonType);
    o.Bool("GlyphHints", s.GlyphHints);
    o.Bool("TrigonChariot", s.TrigonChariot);
    o.Int("CombustRange", s.CombustRange);
    o.Bool("fUseSchmidt", s.UseSchmidt);
    o.Int("fFortuneType", s.FortuneType);
    o.Bool("SquareView", s.SquareView);
    o.String("EditDelineationPath", s.EditDelineationPath);
    o.String("EditRootPath", s.EditRootPath);
    o.String("EditAsteroidsPath", s.EditAsteroidsPath);
    o.String("EditPdfReportDir", s.EditPdfReportDir);
    o.String("EditTemplateDir", s.EditTemplateDir);
    o.String("EditReportDir", s.EditReportDir);
    o.String("DataPath", s.DataPath);
    o.Bool("ReadOnly", s.ReadOnly);
    o.Bool("OlsonMessages", s.OlsonMessages);
    o.Int("PrimaryAtlas", s.PrimaryAtlas);

    s.Docking.Save(store);
    s.Generated.Save(store);
    // One Sync covers both sections and the Docking and Generated saves.
    store.Sync();
}

MonitorWindowPos LoadWindowPos(const SettingsStore& store, int defaultWidth, int defaultHeight) {
    MonitorWindowPos p;
    // The window idents sit under an empty key rather than kMonitorKey. Top and left take any
    // stored value, with 0 as the default.
    p.MfTop = store.ReadInteger({}, kWindowSection, "MfTop", 0);
    p.MfLeft = store.ReadInteger({}, kWindowSection, "MfLeft", 0);
    p.MfWidth = store.ReadInteger({}, kWindowSection, "MfWidth", defaultWidth);
    p.MfHeight = store.ReadInteger({}, kWindowSection, "MfHeight", defaultHeight);
    // A window with no size could never be seen again.
    if (p.MfWidth <= 0) p.MfWidth = defaultWidth;
    if (p.MfHeight <= 0) p.MfHeight = defaultHeight;
    return p;
}

void SaveWindowPos(SettingsStore& store, const MonitorWindowPos& pos) {
    store.WriteInteger({}, kWindowSection, "MfTop", pos.MfTop);
    store.WriteInteger({}, kWindowSection, "MfLeft", pos.MfLeft);
    store.WriteInteger({}, kWindowSection, "MfWidth", pos.MfWidth);
    store.WriteInteger({}, kWindowSection, "MfHeight", pos.MfHeight);
    store.Sync();
}

bool IsFirstTimeUser(const SettingsStore& store) {
    // An absent flag counts as first time, so a new store reports a first-time user.
    return store.ReadBool({}, kWindowSection, kFirstTimeUserIdent, true);
}

void SetFirstTimeUser(SettingsStore& store, bool firstTime) {
    store.WriteBool({}, kWindowSection, kFirstTimeUserIdent, firstTime);
    store.Sync();
}

std::string HourSoundFile(HourSoundKind kind, std::string_view ruler) {
    // A system beep plays no file, so it gives an empty name.
    if (kind == HourSoundKind::SystemBeep) return {};
    static constexpr std::string_view kPlanets[] = {"Saturn", "Jupiter", "Mars", "Sun", "Venus", "Mercury", "Moon"};
    // The ruler must match one of the seven names exactly, case included. Any other text, e.g.
    // "venus", gives an empty name.
    if (std::find(std::begin(kPlanets), std::end(kPlanets), ruler) == std::end(kPlanets)) return {};
    std::string name;
    // The name is lowercased, and theme sounds add '2': "Venus" gives "venus.wav" for chimes and
    // "venus2.wav" for theme sounds.
    for (char c : ruler) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (kind == HourSoundKind::ThemeSounds) name += '2';
    return name + ".wav";
}

bool HourSoundDue(double clockDays, double hourBeginsDays, int intervalMs) {
    // Non-finite times or a non-positive interval never make a sound due.
    if (!std::isfinite(clockDays) || !std::isfinite(hourBeginsDays) || intervalMs <= 0) return false;
    // An hour that began just before midnight, heard just after it.
    if (clockDays < hourBeginsDays - 0.5) clockDays += 1.0;
    const double d = (clockDays - hourBeginsDays) / 2.0;
    // Converts the interval from milliseconds to days, e.g. 60000 ms is about 0.000694 days. The
    // test is strict, so d equal to 0 is not due.
    const double i = intervalMs / 86400000.0;
    return d > 0.0 && d < i;
}

}  // namespace quorvel
