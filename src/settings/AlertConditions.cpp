/*
 * Keeps per-alert conditions in a text file beside the alerts file, read and written with the same
 * line reader and writer as the chart files. ParseAlertConditionsText reads the entry count, then
 * each entry's seven alert values, its condition count and its condition texts, in the order
 * FormatAlertConditionsText writes them, so the two round-trip. WriteAlertConditionsFile checks
 * every entry before it takes the lock. Under the lock it refuses to replace an old file that does
 * not parse. MatchAlertConditions then pairs the entries read back with the alerts by equal
 * values.
 */
#include "settings/AlertConditions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "election/ConditionText.h"

namespace quorvel {

namespace {

// The line is taken before TakeInt consumes the value, so a range fault names the line the value
// came from; e.g. an angle of 5 fails with "5 is not a valid angle (0 to 3)".
bool TakeInRange(ChartLineReader& r, int& out, std::string_view what, int lo, int hi) {
    const int line = r.NextLineNumber();
    if (!r.TakeInt(out, what)) return false;
    if (out < lo || out > hi) {
        r.SetError(r.Fault(line, std::to_string(out) + " is not a valid " + std::string(what) + " (" +
                                     std::to_string(lo) + " to " + std::to_string(hi) + ")"));
        return false;
    }
    return true;
}

// Reads the seven alert lines in file order and stops at the first fault, which stays in the
// reader's error. The sound index is the one value with no range check.
bool TakeAlert(ChartLineReader& r, AlertRecord& a) {
    return r.TakeText(a.AlertName, "the alert name") && TakeInRange(r, a.AlertDegree, "alert degree", -1, 359) &&
           TakeInRange(r, a.AlertAngles, "angle", 0, 3) && TakeInRange(r, a.AlertType, "alert type", 0, 2) &&
           r.TakeText(a.AlertTypeString, "the alert type string") && r.TakeInt(a.AlertSound, "the sound index") &&
           TakeInRange(r, a.TransitPlanet, "transiting planet", -1, 9);
}

}  // namespace

// An empty alerts path gives an empty result; otherwise the file name replaces the last component,
// e.g. "dir/Alerts.ret" gives "dir/AlertConditions.txt".
std::string AlertConditionsPath(const std::string& alertsPath) {
    if (alertsPath.empty()) return {};
    return (std::filesystem::path(alertsPath).parent_path() / std::string(kAlertConditionsFileName)).string();
}

AlertConditionsResult ParseAlertConditionsText(std::string_view bytes, const std::string& fileLabel) {
    AlertConditionsResult result;
    ChartLineReader r(fileLabel, DecodeText(bytes));
    if (r.AtEnd()) {
        result.error = r.Fault(1, "the file is empty; expected the number of alerts with conditions");
        return result;
    }
    long long n = 0;
    if (!r.TakeInt(n, "the number of alerts with conditions")) {
        result.error = r.Error();
        return result;
    }
    // A negative count is rejected, while zero is accepted and reads no entries.
    if (n < 0) {
        result.error = r.Fault(1, "'" + std::to_string(n) + "' is not a valid number of alerts with conditions");
        return result;
    }
    for (long long k = 0; k < n; ++k) {
        if (r.AtEnd()) {
            // The message gives both numbers, e.g. "announces 3 ... but holds only 2" when the
            // text ends after two entries.
            result.error = r.Fault(1, "the file announces " + std::to_string(n) +
                                          " alerts with conditions but holds only " + std::to_string(k));
            return result;
        }
        // Record labels are 1-based, so k = 0 gives "alert 1".
        r.SetRecordLabel("alert " + std::to_string(k + 1));
        AlertConditionEntry e;
        int count = 0;
        // A condition count of 0 is refused here, so every entry read holds at least one condition
        // text.
        if (!TakeAlert(r, e.alert) || !TakeInRange(r, count, "number of conditions", 1, kMaxAlertConditions)) {
            result.error = r.Error();
            return result;
        }
        for (int c = 0; c < count; ++c) {
            const int line = r.NextLineNumber();
            std::string text, error;
            if (!r.TakeText(text, "a condition")) {
                result.error = r.Error();
                return result;
            }
            // ReadElectionCondition appends to e.conditions. Its error text is reported against
            // the line the condition came from, recorded before TakeText moved on.
            if (!ReadElectionCondition(text, e.conditions, error)) {
                result.error = r.Fault(line, error);
                return result;
            }
        }
        if (e.conditions.size() > static_cast<size_t>(kMaxAlertConditions)) {
            result.error = r.Fault(r.NextLineNumber() - 1, "more than " + std::to_string(kMaxAlertConditions) +
                                                               " conditions for one alert");
            return result;
        }
        // An entry is kept only once every line of it has read, so result.entries holds the
        // complete entries before any fault.
        result.entries.push_back(std::move(e));
    }
    // Any fault from the trailing check still leaves all n entries in place.
    result.error = CheckNothingFollows(r, n, "alert with conditions");
    return result;
}

AlertConditionsResult ReadAlertConditionsFile(const std::string& path) {
    std::string bytes;
    if (auto e = ReadFileBytes(path, bytes)) {
        // A missing file gives an empty result with no error. Any other read failure gives no
        // entries and that error.
        if (e->kind == ChartFileError::Kind::NotFound) return {};
        return {{}, e};
    }
    return ParseAlertConditionsText(bytes, path);
}

std::string FormatAlertConditionsText(const std::vector<AlertConditionEntry>& entries) {
    ChartLineWriter w;
    // The entry count comes first, then per entry the same fields in the same order TakeAlert
    // reads them.
    w.Int(static_cast<long long>(entries.size()));
    for (const AlertConditionEntry& e : entries) {
        const AlertRecord& a = e.alert;
        w.Text(a.AlertName);
        w.Int(a.AlertDegree);
        w.Int(a.AlertAngles);
        w.Int(a.AlertType);
        w.Text(a.AlertTypeString);
        w.Int(a.AlertSound);
        w.Int(a.TransitPlanet);
        w.Int(static_cast<long long>(e.conditions.size()));
        for (const ElectionCondition& c : e.conditions) w.Text(ElectionConditionText(c));
    }
    return w.TakeBytes();
}

std::optional<ChartFileError> WriteAlertConditionsFile(const std::string& path,
                                                       const std::vector<AlertConditionEntry>& entries) {
    // Prefixes every failure that means nothing changed on disk.
    auto notWritten = [](std::optional<ChartFileError> e) {
        if (e) e->message = "The alert conditions were not written: " + e->message;
        return e;
    };
    // Every entry is validated before the lock is taken or the file is touched, so one bad entry
    // leaves the file as it was. AlertRecordProblem is consulted first, and only when it finds
    // nothing is the condition count checked against 1..kMaxAlertConditions.
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t n = entries[i].conditions.size();
        std::optional<std::string> why = AlertRecordProblem(entries[i].alert);
        if (!why && (n == 0 || n > static_cast<size_t>(kMaxAlertConditions)))
            why = std::to_string(n) + " conditions (1 to " + std::to_string(kMaxAlertConditions) + ")";
        if (why)
            return notWritten(ChartFileError{path, 0,
                                             "alert " + std::to_string(i + 1) + " \"" + entries[i].alert.AlertName +
                                                 "\": " + *why,
                                             ChartFileError::Kind::Write});
    }
    UserFileLock lock;
    if (auto e = lock.Acquire(path)) return notWritten(e);
    // Conditions the monitor could not read are not overwritten unseen.
    std::string old;
    bool exists = true;
    // Only NotFound is tolerated, and it marks the file as absent so the delete below is skipped.
    // Any other read fault stops the write.
    if (auto e = ReadFileBytes(path, old)) {
        if (e->kind != ChartFileError::Kind::NotFound) return notWritten(e);
        exists = false;
    } else if (auto bad = ParseAlertConditionsText(old, path).error) {
        return notWritten(NotReadCompletely(*bad));
    }
    // With no entries the file is removed rather than written empty. A file already gone (ENOENT)
    // counts as success, and this error does not carry the "were not written" prefix.
    if (entries.empty()) {
        if (exists && std::remove(path.c_str()) != 0 && errno != ENOENT)
            return ChartFileError{path, 0,
                                  "The alert conditions file could not be deleted: " + std::string(std::strerror(errno)),
                                  ChartFileError::Kind::Write};
        return std::nullopt;
    }
    return notWritten(WriteFileAtomically(path, FormatAlertConditionsText(entries)));
}

std::vector<std::vector<ElectionCondition>> MatchAlertConditions(const std::vector<AlertRecord>& alerts,
                                                                 const std::vector<AlertConditionEntry>& entries) {
    // out has one slot per alert, and a slot stays empty when no entry matches. used lets each
    // entry serve only one alert. E.g. two equal alerts A, A and entries A(c1), A(c2) give c1 to
    // the first alert and c2 to the second.
    std::vector<std::vector<ElectionCondition>> out(alerts.size());
    std::vector<bool> used(entries.size(), false);
    for (size_t i = 0; i < alerts.size(); ++i)
        for (size_t k = 0; k < entries.size(); ++k)
            if (!used[k] && entries[k].alert == alerts[i]) {
                used[k] = true;
                out[i] = entries[k].conditions;
                break;
            }
    return out;
}

}  // namespace quorvel
