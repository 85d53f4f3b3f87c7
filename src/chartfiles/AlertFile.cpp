/*
 * Reads, checks and writes the monitor's alerts file: a count line, then seven lines per alert.
 * Reading goes through ChartLineReader, one record at a time through TakeAlertRecord. Its range
 * checks are the same ones AlertRecordProblem makes before any write, and neither checks the sound
 * index. Writing checks every record first, then takes the file's lock. It leaves an existing file
 * in place when that file cannot be read or does not parse completely; otherwise the new text
 * replaces the file atomically.
 */
#include "chartfiles/AlertFile.h"

namespace quorvel {

namespace {

// Entry i is the file name of sound i; the array holds exactly kAlertSoundCount names, which
// AlertSoundName's bound relies on.
constexpr std::string_view kSounds[kAlertSoundCount] = {
    "standardalert.wav", "sun.wav",       "moon.wav",      "mercury.wav",  "venus.wav",
    "mars.wav",          "jupiter.wav",   "saturn.wav",    "uranus.wav",   "neptune.wav",
    "pluto.wav",         "aries.wav",     "taurus.wav",    "gemini.wav",   "cancer.wav",
    "leo.wav",           "virgo.wav",     "libra.wav",     "scorpio.wav",  "sagittarius.wav",
    "capricorn.wav",     "aquarius.wav",  "pisces.wav",    "standardalert2.wav", "sun2.wav",
    "moon2.wav",         "mercury2.wav",  "venus2.wav",    "mars2.wav",    "jupiter2.wav",
    "saturn2.wav",       "uranus2.wav",   "neptune2.wav",  "pluto2.wav",   "sound1.wav",
    "sound2.wav",        "sound3.wav",    "sound4.wav",    "sound5.wav",   "sound6.wav",
    "sound7.wav",        "sound8.wav",    "sound9.wav"};

}  // namespace

bool TakeIntInRange(ChartLineReader& r, int& out, std::string_view what, int lo, int hi) {
    // The line is noted before the value is taken, so an error points at the value's own line. A
    // degree of 400 gives "400 is not a valid alert degree (-1 to 359)", and out still holds 400.
    const int line = r.NextLineNumber();
    if (!r.TakeInt(out, what)) return false;
    if (out < lo || out > hi) {
        r.SetError(r.Fault(line, std::to_string(out) + " is not a valid " + std::string(what) + " (" +
                                     std::to_string(lo) + " to " + std::to_string(hi) + ")"));
        return false;
    }
    return true;
}

bool TakeAlertRecord(ChartLineReader& r, AlertRecord& a) {
    // The fields are taken in WriteAlertRecord's order, and && stops at the first failure with the
    // reader's error set. The sound index is taken without a range.
    return r.TakeText(a.AlertName, "the alert name") && TakeIntInRange(r, a.AlertDegree, "alert degree", -1, 359) &&
           TakeIntInRange(r, a.AlertAngles, "angle", 0, 3) && TakeIntInRange(r, a.AlertType, "alert type", 0, 2) &&
           r.TakeText(a.AlertTypeString, "the alert type string") && r.TakeInt(a.AlertSound, "the sound index") &&
           TakeIntInRange(r, a.TransitPlanet, "transiting planet", -1, 9);
}

void WriteAlertRecord(ChartLineWriter& w, const AlertRecord& a) {
    w.Text(a.AlertName);
    w.Int(a.AlertDegree);
    w.Int(a.AlertAngles);
    w.Int(a.AlertType);
    w.Text(a.AlertTypeString);
    w.Int(a.AlertSound);
    w.Int(a.TransitPlanet);
}

std::string_view AlertSoundName(int index) {
    // Empty for any index outside 0..42.
    if (index < 0 || index >= kAlertSoundCount) return {};
    return kSounds[index];
}

AlertFileResult ParseAlertFileText(std::string_view bytes, const std::string& fileLabel) {
    AlertFileResult result;
    ChartLineReader r(fileLabel, DecodeText(bytes));
    // An empty file, a count that does not read, or a negative count ends the read with no alerts.
    if (r.AtEnd()) {
        result.error = r.Fault(1, "the file is empty; expected the number of alerts");
        return result;
    }
    long long n = 0;
    if (!r.TakeInt(n, "the number of alerts")) {
        result.error = r.Error();
        return result;
    }
    if (n < 0) {
        result.error = r.Fault(1, "'" + std::to_string(n) + "' is not a valid number of alerts");
        return result;
    }
    for (long long k = 0; k < n; ++k) {
        // A short file reports how many alerts it did hold, such as "announces 3 alerts but holds
        // only 2"; the alerts read so far stay in the result.
        if (r.AtEnd()) {
            result.error = r.Fault(1, "the file announces " + std::to_string(n) + " alerts but holds only " +
                                          std::to_string(k));
            return result;
        }
        // Later errors are labeled with the record, counting from 1.
        r.SetRecordLabel("alert " + std::to_string(k + 1));
        AlertRecord a;
        if (!TakeAlertRecord(r, a)) {
            result.error = r.Error();
            return result;
        }
        result.alerts.push_back(std::move(a));
    }
    // After the last record, anything left over is reported.
    result.error = CheckNothingFollows(r, n, "alert");
    return result;
}

AlertFileResult ReadAlertFile(const std::string& path) {
    std::string bytes;
    if (auto e = ReadFileBytes(path, bytes)) {
        // A missing file gives an empty result with no error; any other read error comes back with
        // no alerts.
        if (e->kind == ChartFileError::Kind::NotFound) return {};
        return {{}, e};
    }
    return ParseAlertFileText(bytes, path);
}

std::string FormatAlertFileText(const std::vector<AlertRecord>& alerts) {
    ChartLineWriter w;
    w.Int(static_cast<long long>(alerts.size()));
    for (const AlertRecord& a : alerts) WriteAlertRecord(w, a);
    return w.TakeBytes();
}

std::optional<std::string> AlertRecordProblem(const AlertRecord& a) {
    auto out = [](std::string_view what, int v) {
        return std::optional<std::string>(std::string(what) + " " + std::to_string(v) + " is out of range");
    };
    if (a.AlertDegree < -1 || a.AlertDegree > 359) return out("the degree", a.AlertDegree);
    if (a.AlertAngles < 0 || a.AlertAngles > 3) return out("the angle", a.AlertAngles);
    if (a.AlertType < 0 || a.AlertType > 2) return out("the type", a.AlertType);
    if (a.TransitPlanet < -1 || a.TransitPlanet > 9) return out("the planet", a.TransitPlanet);
    return std::nullopt;
}

std::optional<ChartFileError> WriteAlertFile(const std::string& path, const std::vector<AlertRecord>& alerts) {
    // All records are checked before the lock is taken or the file is read, and the first out of
    // range is named with its number counted from 1.
    for (size_t i = 0; i < alerts.size(); ++i)
        if (auto why = AlertRecordProblem(alerts[i]))
            return ChartFileError{path, 0,
                                  "The alerts were not written: alert " + std::to_string(i + 1) + " \"" +
                                      alerts[i].AlertName + "\": " + *why,
                                  ChartFileError::Kind::Write};
    auto notWritten = [](std::optional<ChartFileError> e) {
        if (e) e->message = "The alerts were not written: " + e->message;
        return e;
    };
    UserFileLock lock;
    if (auto e = lock.Acquire(path)) return notWritten(e);
    // Alerts the monitor could not read are not overwritten unseen.
    std::string old;
    // A missing file may be created. Any other read error, or an old file that does not parse
    // completely, stops the write with the file unchanged.
    if (auto e = ReadFileBytes(path, old)) {
        if (e->kind != ChartFileError::Kind::NotFound) return notWritten(e);
    } else if (auto bad = ParseAlertFileText(old, path).error) {
        return notWritten(NotReadCompletely(*bad));
    }
    return notWritten(WriteFileAtomically(path, FormatAlertFileText(alerts)));
}

}  // namespace quorvel
