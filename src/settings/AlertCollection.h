#pragma once
// The monitor's alerts: the collection, the editor's rules for adding,
// deleting and clearing (with the alerts file kept in step), and the check
// run on every monitor update against the present angles. Sounds are only
// named here; the window plays them.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chartfiles/AlertFile.h"
#include "election/ElectionCondition.h"
#include "election/ElectionWatch.h"

namespace quorvel {

using TAlertItem = AlertRecord;

inline constexpr std::string_view kAlertNameMissing = "You forgot to type in an alert name";
inline constexpr std::string_view kRemoveSelectedAlertsQuestion =
    "Are you sure you wish to remove selected alert(s) from the list?";
inline constexpr std::string_view kRemoveAllAlertsQuestion = "Are you sure you wish to remove all alerts from the list?";
inline constexpr std::string_view kAlertConditionsMissing = "Add at least one condition to the alert";
inline constexpr std::string_view kAlertSoundMissing = "The requested alert sound can not be found.";
inline constexpr std::string_view kSystemBeepText = "System Beep";
inline constexpr std::string_view kSilentAlertText = "Silent Alert";
inline constexpr int kAlertSoundTimerMs = 30000;

// The choices of the "&Alerts" page.
inline constexpr std::array<std::string_view, 10> kAlertPlanetItems = {
    "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};
inline constexpr std::array<std::string_view, 12> kAlertSignItems = {
    "Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo",
    "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
inline constexpr std::array<std::string_view, 4> kAlertAngleItems = {
    "crosses ascendant", "crosses midheaven", "crosses descendant", "crosses imum coeli"};
inline constexpr std::array<std::string_view, 3> kAlertTypeItems = {"System Beep", "Theme Sound",
                                                                    "Silent Tray Icon Alert only"};

// The file a sound index plays: its list entry, "standardalert.wav" outside 0..42.
std::string AlertSoundToPlay(int soundIndex);
// The type string of a new alert: "System Beep" (type 0), the sound's file
// name (type 1; empty outside 0..42), "Silent Alert" (type 2).
std::string AlertTypeText(int alertType, int soundIndex);

// TAlertCollection: the alerts in the order they were added.
class TAlertCollection {
public:
    int Count() const { return static_cast<int>(fItems.size()); }
    bool Empty() const { return fItems.empty(); }
    const TAlertItem& GetAlertItem(int index) const { return fItems.at(static_cast<size_t>(index)); }
    const std::vector<TAlertItem>& Items() const { return fItems; }

    TAlertItem& AddAlertItem(std::string_view AlertName, int AlertDegree, int TransitPlanet, int AlertSound,
                             std::string_view AlertTypeString, int AlertType, int AlertAngles);
    // False when the index is out of range.
    bool Delete(int index);
    void Clear() { fItems.clear(); }

    // The list line of an alert: its name, ", ", its type string.
    std::string ListLine(int index) const;
    std::vector<std::string> ListLines() const;

private:
    std::vector<TAlertItem> fItems;
};

// What the "&Alerts" page holds when "Add" is pressed.
struct AlertChoice {
    std::string name;       // "Name for Alert:"
    bool planetAlert = true;  // "Transiting Planet crosses an Angle", else "Specific Degree crosses an Angle"
    int planet = 0;         // 0 Sun .. 9 Pluto
    int sign = 0;           // 0 Aries .. 11 Pisces
    int degree = 0;         // 0..29 within the sign
    int angle = 0;          // 0 ascendant .. 3 imum coeli
    int type = 1;           // 0 beep, 1 theme sound (the page's default), 2 silent
    int sound = 0;          // index in the sound list
    // "All these conditions start to hold" instead of a planet or degree:
    // the alert fires when all of them begin to hold together.
    bool conditionsAlert = false;
    std::vector<ElectionCondition> conditions;
};

// The collection and its file, changed together: every addition or
// deletion rewrites "Alerts.ret" whole, clearing deletes it.
class AlertBook {
public:
    explicit AlertBook(std::string filePath);

    const TAlertCollection& Alerts() const { return fAlerts; }
    const std::string& FilePath() const { return fPath; }
    // "AlertConditions.txt" beside the alerts file.
    const std::string& ConditionsPath() const { return fConditionsPath; }
    // The conditions of an alert (none for a planet or degree alert), and of
    // every alert in the list's order.
    const std::vector<ElectionCondition>& Conditions(int index) const { return fConditions.at(static_cast<size_t>(index)); }
    const std::vector<std::vector<ElectionCondition>>& AllConditions() const { return fConditions; }
    bool AnyConditions() const;
    // The list line: as the collection's, and for an alert with conditions
    // " when " and the conditions in words joined by " and ".
    std::string ListLine(int index) const;
    std::vector<std::string> ListLines() const;
    // What to tell the user of a conditions file that did not read at the
    // last Load (empty: it read, or there was none).
    const std::string& ConditionsProblem() const { return fConditionsProblem; }

    // Empties the collection and reads the file (a missing file leaves it
    // empty). A fault keeps the alerts read before it and is returned. A
    // damaged file is never overwritten: it is renamed aside (DamagedCopy(),
    // "Alerts.ret.damaged-YYYYMMDD-HHMMSS") and the alerts read before the
    // fault are written to a fresh file. A file that cannot be read or set
    // aside stays as it is and is not rewritten this run.
    std::optional<ChartFileError> Load();
    // Where the last Load put a damaged file; empty when it did not.
    const std::string& DamagedCopy() const { return fDamagedCopy; }
    // What to tell the user of a fault returned by Load: the file, the
    // fault, what is monitored and where the damaged file is.
    std::string LoadProblemText(const ChartFileError& error) const;

    // "Add": kAlertNameMissing (nothing added) when the name is empty, else
    // the alert is added and the file rewritten. A file fault leaves the
    // alert listed (it is monitored this run) and is returned in *fileError.
    std::optional<std::string_view> Add(const AlertChoice& choice, std::optional<ChartFileError>* fileError = nullptr);

    // "Delete ...": with exactly one alert listed it is "Clear ..." instead.
    bool DeleteMeansClear() const { return fAlerts.Count() == 1; }
    std::string_view DeletePrompt() const {
        return DeleteMeansClear() ? kRemoveAllAlertsQuestion : kRemoveSelectedAlertsQuestion;
    }
    // After Yes: removes the alerts at the selected rows and rewrites the file.
    std::optional<ChartFileError> DeleteSelected(const std::vector<int>& rows);
    // "Clear ..." after Yes: empties the collection and deletes the file.
    std::optional<ChartFileError> Clear();

    // Button states: "Delete ..." needs a selection, "Clear ..." a non-empty list.
    bool ClearEnabled() const { return !fAlerts.Empty(); }
    static bool DeleteEnabled(bool anythingSelected) { return anythingSelected; }

private:
    std::optional<ChartFileError> Rewrite() const;
    std::optional<ChartFileError> RewriteConditions() const;
    void LoadConditions();
    TAlertCollection fAlerts;
    std::vector<std::vector<ElectionCondition>> fConditions;  // one per alert
    std::string fPath;
    std::string fConditionsPath;
    std::string fConditionsProblem;
    bool fKeepConditionsFile = false;
    std::string fDamagedCopy;
    bool fKeepFile = false;  // a file that could not be read or set aside
};

// The present angles, longitudes in degrees.
struct PresentAngles {
    double Asc = 0.0;
    double Mc = 0.0;
    double Desc = 180.0;
    double Ic = 180.0;
    // The descendant and imum coeli opposite the ascendant and midheaven.
    static PresentAngles FromAscMc(double asc, double mc);
    double Of(int angle) const;  // 0 ascendant, 1 midheaven, 2 descendant, 3 imum coeli
};

enum class AlertSoundAction {
    None,             // no sound (no alert, a silent alert, or the sound timer left alone)
    Beep,             // the system beep, now
    StartSoundTimer,  // arm the 30 s sound timer with soundFile (a running timer stays as it is)
    StopSoundTimer,   // muted: stop the pending sound
};

struct AlertCheckResult {
    bool active = false;     // AlertCond = 1; the alert variant of the hour icon
    int index = -1;          // the alert that fired
    std::string hint;        // FAlertHint: the alert's name
    AlertSoundAction sound = AlertSoundAction::None;
    std::string soundFile;   // for StartSoundTimer
    bool started = false;    // an alert with conditions whose conditions began to hold at this check
};

// The alert check of one monitor update. planetLongitudes holds the present
// sky's Sun .. Pluto (0..9). Alerts are visited in order; each compares the
// whole degree of its angle with the whole degree of its planet, or with
// its degree; the first that matches fires and ends the check.
// An alert with conditions is active while its state (conditionStates, by
// the alerts' index; none: no such alert) is not NotHolding, and sounds only
// when its conditions have just Started.
AlertCheckResult CheckAlerts(const TAlertCollection& alerts, const PresentAngles& angles,
                             const std::array<double, 10>& planetLongitudes, bool muted,
                             const std::vector<ConditionState>& conditionStates = {});

// The whole degree 0..359 of a longitude (any real; -1 when not finite).
int WholeDegree(double longitude);

}  // namespace quorvel
