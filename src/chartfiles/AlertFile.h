#pragma once
// The alerts file "Alerts.ret": the alerts of the monitor as plain values.
// Line 1 the number of alerts, then seven lines per alert: name, degree,
// angle, type, type string, sound index, transiting planet.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chartfiles/ChartText.h"

namespace quorvel {

struct AlertRecord {
    std::string AlertName;
    int AlertDegree = -1;     // 0..359 for a degree alert, -1 for a planet alert
    int TransitPlanet = -1;   // 0 Sun .. 9 Pluto for a planet alert, -1 for a degree alert
    int AlertSound = 0;       // index in the sound list
    std::string AlertTypeString;  // "System Beep", a sound file name, or "Silent Alert"
    int AlertType = 0;        // 0 system beep, 1 theme sound, 2 silent
    int AlertAngles = 0;      // 0 ascendant, 1 midheaven, 2 descendant, 3 imum coeli
    bool operator==(const AlertRecord&) const = default;
};

struct AlertFileResult {
    std::vector<AlertRecord> alerts;     // every alert read before a fault
    std::optional<ChartFileError> error;
};

// A missing file holds no alerts and is no fault. Values outside the ranges
// above (the sound index excepted) are faults, so that no later use can
// index past its tables.
AlertFileResult ReadAlertFile(const std::string& path);
AlertFileResult ParseAlertFileText(std::string_view bytes, const std::string& fileLabel);

// Nothing when the record can be stored; else what is out of range.
std::optional<std::string> AlertRecordProblem(const AlertRecord& alert);

// Rewrites the file whole, atomically, under the file's lock; a record out of
// range stops the write. An existing file that does not read completely is
// kept (the fault says so; the monitor sets it aside first), as is a
// read-only one.
std::optional<ChartFileError> WriteAlertFile(const std::string& path, const std::vector<AlertRecord>& alerts);
std::string FormatAlertFileText(const std::vector<AlertRecord>& alerts);

// One alert's seven lines, for files that keep alerts among other lines:
// taken with the checks ReadAlertFile makes (false, the reader's error set),
// and written as WriteAlertFile writes them.
bool TakeAlertRecord(ChartLineReader& r, AlertRecord& alert);
void WriteAlertRecord(ChartLineWriter& w, const AlertRecord& alert);
// A whole number line within lo..hi; false, the reader's error set, outside.
bool TakeIntInRange(ChartLineReader& r, int& out, std::string_view what, int lo, int hi);

// The sound list: 43 file names, "standardalert.wav" to "sound9.wav".
inline constexpr int kAlertSoundCount = 43;
// The file name of a sound index; empty outside 0..42.
std::string_view AlertSoundName(int index);

}  // namespace quorvel
