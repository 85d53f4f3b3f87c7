#pragma once
// The conditions of the monitor's alerts ("Venus hour and Moon not void"),
// kept in "AlertConditions.txt" beside "Alerts.ret", whose format stays as it
// is: a reader that knows only "Alerts.ret" sees an alert with conditions as
// one with neither a planet nor a degree (-1, -1), which never fires.
//
// Plain text, one value per line, CR LF, as "Alerts.ret": line 1 the number
// of entries; then per entry the seven lines of its alert exactly as in
// "Alerts.ret" (name, degree, angle, type, type string, sound index,
// transiting planet), the number of conditions, and one condition text per
// line ("hour=Venus", "moon=not-void"). An entry belongs to the alert whose
// seven values are the same, so the two files stay matched whichever alerts
// are added, removed or reordered; identical alerts are matched in order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chartfiles/AlertFile.h"
#include "election/ElectionCondition.h"

namespace quorvel {

inline constexpr std::string_view kAlertConditionsFileName = "AlertConditions.txt";
// The most conditions one alert holds.
inline constexpr int kMaxAlertConditions = 32;

struct AlertConditionEntry {
    AlertRecord alert;
    std::vector<ElectionCondition> conditions;
    bool operator==(const AlertConditionEntry&) const = default;
};

struct AlertConditionsResult {
    std::vector<AlertConditionEntry> entries;  // every entry read before a fault
    std::optional<ChartFileError> error;
};

// "AlertConditions.txt" in the folder of the alerts file.
std::string AlertConditionsPath(const std::string& alertsPath);

// A missing file holds no conditions and is no fault. Each value is checked
// as "Alerts.ret" checks it; each condition must read (ReadElectionCondition).
AlertConditionsResult ReadAlertConditionsFile(const std::string& path);
AlertConditionsResult ParseAlertConditionsText(std::string_view bytes, const std::string& fileLabel);
std::string FormatAlertConditionsText(const std::vector<AlertConditionEntry>& entries);

// Rewrites the file whole, atomically, under its lock, after reading the old
// one completely (a file that does not read is kept and the fault returned).
// No entries: the file is removed, under the same lock.
std::optional<ChartFileError> WriteAlertConditionsFile(const std::string& path,
                                                       const std::vector<AlertConditionEntry>& entries);

// The conditions of each alert, in the alerts' order (empty for an alert
// without an entry); entries no alert matches are left out.
std::vector<std::vector<ElectionCondition>> MatchAlertConditions(const std::vector<AlertRecord>& alerts,
                                                                 const std::vector<AlertConditionEntry>& entries);

}  // namespace quorvel
