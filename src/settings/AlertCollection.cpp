/*
 * Holds the monitor's alerts and keeps a list of conditions for each alert, index for index, in
 * AlertBook. Load reads the alerts file and then the conditions file, matching conditions to the
 * alerts read. A format fault renames the file aside and rewrites what was read, while other
 * faults set a keep flag that blocks every later rewrite. Add, DeleteSelected and Clear change the
 * collection and the conditions together and then rewrite the alerts file and, after it, the
 * conditions file. CheckAlerts runs on each update and returns the first alert that is active,
 * with the sound action the window should take.
 */
#include "settings/AlertCollection.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>

#include "election/ConditionText.h"
#include "settings/AlertConditions.h"
#include "settings/SettingsStore.h"

namespace quorvel {

std::string AlertSoundToPlay(int soundIndex) {
    const std::string_view name = AlertSoundName(soundIndex);
    // An index whose name is empty falls back to the name at index 0. Example: index 99 plays
    // entry 0's file.
    return name.empty() ? std::string(AlertSoundName(0)) : std::string(name);
}

std::string AlertTypeText(int alertType, int soundIndex) {
    switch (alertType) {
        case 0: return std::string(kSystemBeepText);
        // Type 1 uses the name without the fallback, so an unknown sound index gives an empty type
        // string. Any type other than 0 or 1 is silent.
        case 1: return std::string(AlertSoundName(soundIndex));
        default: return std::string(kSilentAlertText);
    }
}

TAlertItem& TAlertCollection::AddAlertItem(std::string_view AlertName, int AlertDegree, int TransitPlanet,
                                           int AlertSound, std::string_view AlertTypeString, int AlertType,
                                           int AlertAngles) {
    TAlertItem item;
    item.AlertName = std::string(AlertName);
    item.AlertDegree = AlertDegree;
    item.TransitPlanet = TransitPlanet;
    item.AlertSound = AlertSound;
    item.AlertTypeString = std::string(AlertTypeString);
    item.AlertType = AlertType;
    item.AlertAngles = AlertAngles;
    fItems.push_back(std::move(item));
    // The reference stays valid only until the vector next grows or erases.
    return fItems.back();
}

bool TAlertCollection::Delete(int index) {
    if (index < 0 || index >= Count()) return false;
    // Later alerts move down one index, so callers must erase the matching conditions entry at the
    // same index.
    fItems.erase(fItems.begin() + index);
    return true;
}

std::string TAlertCollection::ListLine(int index) const {
    const TAlertItem& a = GetAlertItem(index);
    return a.AlertName + ", " + a.AlertTypeString;
}

std::vector<std::string> TAlertCollection::ListLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < Count(); ++i) lines.push_back(ListLine(i));
    return lines;
}

// ---- The book: collection and file together ----

AlertBook::AlertBook(std::string filePath)
    : fPath(std::move(filePath)), fConditionsPath(AlertConditionsPath(fPath)) {}

bool AlertBook::AnyConditions() const {
    for (const auto& c : fConditions)
        if (!c.empty()) return true;
    return false;
}

std::string AlertBook::ListLine(int index) const {
    std::string line = fAlerts.ListLine(index);
    const auto& conditions = Conditions(index);
    // Example: conditions A and B give "name, type when A and B"; an alert without conditions
    // keeps the collection's line.
    for (size_t i = 0; i < conditions.size(); ++i) line += (i ? " and " : " when ") + DescribeCondition(conditions[i]);
    return line;
}

std::vector<std::string> AlertBook::ListLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < fAlerts.Count(); ++i) lines.push_back(ListLine(i));
    return lines;
}

void AlertBook::LoadConditions() {
    fConditionsProblem.clear();
    fKeepConditionsFile = false;
    AlertConditionsResult r = ReadAlertConditionsFile(fConditionsPath);
    // Matching needs the alerts already loaded, so this runs after Load fills the collection. The
    // matched conditions are kept even when the file reports a fault.
    fConditions = MatchAlertConditions(fAlerts.Items(), r.entries);
    if (!r.error) return;
    fConditionsProblem = "The alert conditions file cannot be read completely: " + r.error->ErrorText() + ".";
    // Only a format fault renames the file aside; any other fault keeps it and blocks its rewrite
    // this run.
    if (r.error->kind != ChartFileError::Kind::Format) {
        fKeepConditionsFile = true;
        fConditionsProblem += " The file is left as it is and is not rewritten while the program runs.";
        return;
    }
    // Set aside as a damaged "Alerts.ret" is; what was read stays.
    const std::string aside = DamagedFileName(fConditionsPath);
    std::error_code ec;
    std::filesystem::rename(fConditionsPath, aside, ec);
    if (ec) {
        fKeepConditionsFile = true;
        fConditionsProblem += " The file is left as it is and is not rewritten while the program runs.";
        return;
    }
    fConditionsProblem += " The damaged file was kept as \"" + aside + "\".";
    // A fresh conditions file is written only when some alert has conditions.
    if (AnyConditions())
        if (auto e = RewriteConditions()) fConditionsProblem += " (" + e->ErrorText() + ")";
}

std::optional<ChartFileError> AlertBook::Load() {
    fAlerts.Clear();
    fDamagedCopy.clear();
    fKeepFile = false;
    AlertFileResult r = ReadAlertFile(fPath);
    for (const AlertRecord& a : r.alerts)
        fAlerts.AddAlertItem(a.AlertName, a.AlertDegree, a.TransitPlanet, a.AlertSound, a.AlertTypeString,
                             a.AlertType, a.AlertAngles);
    // Conditions are loaded before the alerts file's fault is handled, so they are matched to the
    // alerts read before the fault.
    LoadConditions();
    if (!r.error) return std::nullopt;
    if (r.error->kind != ChartFileError::Kind::Format) {
        // Unreadable (permissions, not a file): nothing to set aside, nothing to overwrite.
        fKeepFile = true;
        return r.error;
    }
    const std::string aside = DamagedFileName(fPath);
    std::error_code ec;
    std::filesystem::rename(fPath, aside, ec);
    if (ec) {
        fKeepFile = true;
        r.error->message += " (the file could not be set aside: " + ec.message() + ")";
        return r.error;
    }
    // LoadProblemText names this copy only when the rename succeeded.
    fDamagedCopy = aside;
    // What was read stays monitored, and is kept for the next start.
    if (!fAlerts.Empty()) {
        if (auto e = Rewrite()) r.error->message += " (" + e->ErrorText() + ")";
    }
    return r.error;
}

std::string AlertBook::LoadProblemText(const ChartFileError& e) const {
    std::string text = "The alerts file cannot be read completely: " + e.ErrorText() + ".";
    const int n = fAlerts.Count();
    text += n == 0 ? " No alert is monitored." :
            n == 1 ? " The 1 alert read before the fault is monitored." :
                     " The " + std::to_string(n) + " alerts read before the fault are monitored.";
    if (!fDamagedCopy.empty())
        text += " The damaged file was kept as \"" + fDamagedCopy + "\".";
    else if (fKeepFile)
        text += " The file is left as it is and is not rewritten while the program runs.";
    return text;
}

std::optional<std::string_view> AlertBook::Add(const AlertChoice& c, std::optional<ChartFileError>* fileError) {
    // Cleared first, so a caller sees no fault unless this call's rewrite returns one.
    if (fileError) fileError->reset();
    if (c.name.empty()) return kAlertNameMissing;
    // The page's choices are bounded lists; a value outside them would make
    // a record the file cannot hold, so it is brought inside.
    auto within = [](int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); };
    const int type = within(c.type, 0, 2);
    const int angle = within(c.angle, 0, 3);
    int degree = -1;
    int planet = -1;
    if (c.conditionsAlert) {
        if (c.conditions.empty()) return kAlertConditionsMissing;
        // Too many conditions returns the same text as none.
        if (c.conditions.size() > static_cast<size_t>(kMaxAlertConditions)) return kAlertConditionsMissing;
    } else if (c.planetAlert) {
        planet = within(c.planet, 0, 9);
    } else {
        degree = within(c.sign, 0, 11) * 30 + within(c.degree, 0, 29);
    }
    // An alert with conditions has neither planet nor degree in "Alerts.ret"
    // (and the first angle), so a reader of that file alone never fires it.
    fAlerts.AddAlertItem(c.name, degree, planet, c.sound, AlertTypeText(type, c.sound), type,
                         c.conditionsAlert ? 0 : angle);
    // Pushed in step with the collection, keeping one conditions entry per alert.
    fConditions.push_back(c.conditionsAlert ? c.conditions : std::vector<ElectionCondition>{});
    // A write fault does not undo the addition; the alert stays listed and checked.
    auto e = Rewrite();
    if (fileError) *fileError = e;
    return std::nullopt;
}

std::optional<ChartFileError> AlertBook::DeleteSelected(const std::vector<int>& rows) {
    // The set drops duplicates and rows out of range and orders the rest.
    std::set<int> chosen;
    for (int r : rows)
        if (r >= 0 && r < fAlerts.Count()) chosen.insert(r);
    if (chosen.empty()) return std::nullopt;
    // Erasing from the highest row down keeps the lower rows' indices valid. Example: rows
    // {1,3,3,7} with five alerts erase 3 and then 1.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        fAlerts.Delete(*it);
        fConditions.erase(fConditions.begin() + *it);
    }
    return Rewrite();
}

std::optional<ChartFileError> AlertBook::Clear() {
    fAlerts.Clear();
    fConditions.clear();
    // With fKeepFile, Rewrite returns its fault without writing, so the file is neither rewritten
    // nor deleted.
    if (fKeepFile) return Rewrite();  // the fault, not a deletion of what could not be read
    // The conditions file is rewritten with no entries before the alerts file is removed. A kept
    // conditions file stops the clear here, before any deletion.
    if (auto e = RewriteConditions()) return e;
    // A file that is already missing counts as deleted.
    if (std::remove(fPath.c_str()) != 0 && errno != ENOENT)
        return ChartFileError{fPath, 0, "The alerts file could not be deleted: " + std::string(std::strerror(errno)),
                              ChartFileError::Kind::Write};
    return std::nullopt;
}

std::optional<ChartFileError> AlertBook::Rewrite() const {
    if (fKeepFile)
        return ChartFileError{fPath, 0, "not rewritten: the file could not be read completely and is kept as it is",
                              ChartFileError::Kind::Write};
    // The conditions file is written only after the alerts file was written without a fault.
    if (auto e = WriteAlertFile(fPath, fAlerts.Items())) return e;
    return RewriteConditions();
}

std::optional<ChartFileError> AlertBook::RewriteConditions() const {
    if (fKeepConditionsFile)
        return ChartFileError{fConditionsPath, 0,
                              "not rewritten: the file could not be read completely and is kept as it is",
                              ChartFileError::Kind::Write};
    std::vector<AlertConditionEntry> entries;
    for (int i = 0; i < fAlerts.Count(); ++i)
        if (!fConditions[static_cast<size_t>(i)].empty())
            entries.push_back({fAlerts.GetAlertItem(i), fConditions[static_cast<size_t>(i)]});
    return WriteAlertConditionsFile(fConditionsPath, entries);
}

// ---- The check ----

PresentAngles PresentAngles::FromAscMc(double asc, double mc) {
    PresentAngles a;
    a.Asc = asc;
    a.Mc = mc;
    // The sums may exceed 360; WholeDegree brings them into range. Example: an ascendant of 200
    // gives a descendant of 380, read as degree 20.
    a.Desc = asc + 180.0;
    a.Ic = mc + 180.0;
    return a;
}

double PresentAngles::Of(int angle) const {
    switch (angle) {
        case 0: return Asc;
        case 1: return Mc;
        case 2: return Desc;
        case 3: return Ic;
        // A NaN makes WholeDegree return -1, and CheckAlerts then skips the alert.
        default: return NAN;
    }
}

int WholeDegree(double longitude) {
    if (!std::isfinite(longitude)) return -1;
    // fmod keeps the sign, so negatives are shifted up. Example: -0.5 becomes 359.5, degree 359. A
    // tiny negative such as -1e-20 becomes 360.0, which the last line turns into 0.
    double x = std::fmod(longitude, 360.0);
    if (x < 0) x += 360.0;
    const int d = static_cast<int>(std::floor(x));
    return d >= 360 ? d - 360 : d;
}

AlertCheckResult CheckAlerts(const TAlertCollection& alerts, const PresentAngles& angles,
                             const std::array<double, 10>& planetLongitudes, bool muted,
                             const std::vector<ConditionState>& conditionStates) {
    AlertCheckResult r;
    for (int i = 0; i < alerts.Count(); ++i) {
        const TAlertItem& a = alerts.GetAlertItem(i);
        const ConditionState state =
            static_cast<size_t>(i) < conditionStates.size() ? conditionStates[static_cast<size_t>(i)]
                                                            : ConditionState::NotHolding;
        if (state != ConditionState::NotHolding) {
            r.active = true;
            r.index = i;
            r.hint = a.AlertName;
            r.started = state == ConditionState::Started;
            // Once, as the conditions begin to hold; not on every update while they do.
            if (muted) r.sound = AlertSoundAction::StopSoundTimer;
            else if (!r.started) r.sound = AlertSoundAction::None;
            else if (a.AlertType == 0) r.sound = AlertSoundAction::Beep;
            else if (a.AlertType == 1) {
                r.sound = AlertSoundAction::StartSoundTimer;
                r.soundFile = AlertSoundToPlay(a.AlertSound);
            }
            return r;
        }
        const int A = WholeDegree(angles.Of(a.AlertAngles));
        if (A < 0) continue;
        bool fires = false;
        // Example: Mars at 134.7 and an ascendant at 134.2 are both whole degree 134, so a Mars
        // alert on the ascendant fires.
        if (a.AlertDegree < 0) {
            if (a.TransitPlanet >= 0 && a.TransitPlanet < 10)
                fires = WholeDegree(planetLongitudes[static_cast<size_t>(a.TransitPlanet)]) == A;
        } else {
            fires = a.AlertDegree == A;
        }
        if (!fires) continue;
        r.active = true;
        r.index = i;
        r.hint = a.AlertName;
        // Muting stops a pending sound even for a beep alert; type 2 leaves the action None.
        if (muted) {
            r.sound = AlertSoundAction::StopSoundTimer;
        } else if (a.AlertType == 0) {
            r.sound = AlertSoundAction::Beep;
        } else if (a.AlertType == 1) {
            r.sound = AlertSoundAction::StartSoundTimer;
            r.soundFile = AlertSoundToPlay(a.AlertSound);
        }
        return r;
    }
    return r;
}

}  // namespace quorvel
