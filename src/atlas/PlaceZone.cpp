/*
 * Turns an IANA zone name plus either a local wall-clock reading or a universal instant into a
 * ZoneReading, using Qt's time-zone data. The local path first reads the wall clock as if it were
 * UTC (WallSeconds). It then tests each offset seen near that moment to find which ones give the
 * wall clock back: one reading is Ok, two mean the hour was repeated (Overlap) and none mean it
 * was skipped (Gap). Both paths fall back to local mean time from the longitude before the zone's
 * earliest recorded transition. The zone-table reader finds a zone's principal city, and
 * PrincipalPlaceOfZone passes those coordinates to the atlas.
 */
#include "atlas/PlaceZone.h"

#include "atlas/Atlas.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

namespace quorvel {

namespace {

// Subtracting this integer day number turns a QDate-style Julian day into a count of days since
// the Unix epoch.
constexpr long long kUnixEpochJulianDay = 2440588;  // 1970-01-01

// Seconds since 1970 of a local wall-clock reading taken as if it were UTC.
double WallSeconds(long long julianDay, double secondsOfDay) {
    // Example: day 2440589, the day after the epoch, at 3600 seconds gives 86400 + 3600 = 90000.
    return static_cast<double>(julianDay - kUnixEpochJulianDay) * 86400.0 + secondsOfDay;
}

QDateTime Instant(double unixSeconds) {
    // Floors to whole milliseconds, so a negative fraction moves to the earlier instant; every
    // offset lookup in this file goes through this UTC QDateTime.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(unixSeconds * 1000.0)), QTimeZone::utc());
}

std::string Abbreviation(const QTimeZone& tz, const QDateTime& at) {
    const std::string a = tz.abbreviation(at).toStdString();
    // tzdata writes some zones' abbreviations as numbers ("+0530"): the offset text says it already.
    if (a.empty() || a[0] == '+' || a[0] == '-') return {};
    return a;
}

ZoneReading Reading(const QTimeZone& tz, int offsetSeconds, double unixSeconds) {
    ZoneReading r;
    r.Status = ZoneReadingStatus::Ok;
    // Qt counts offsets in seconds east positive, while the program's hours are west positive, so
    // 7200 seconds becomes -2.
    r.HoursWest = -offsetSeconds / 3600.0;
    const QDateTime at = Instant(unixSeconds);
    r.Daylight = tz.isDaylightTime(at);
    r.ZoneText = ZoneOffsetText(r.HoursWest, Abbreviation(tz, at));
    return r;
}

std::string ClockText(double secondsOfDay) {
    const long long s = std::llround(secondsOfDay);
    // Example: 3661.6 seconds rounds to 3662 and prints 1:01:02; the hour is taken modulo 24.
    const int h = static_cast<int>(s / 3600 % 24), m = static_cast<int>(s / 60 % 60), sec = static_cast<int>(s % 60);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", h, m, sec);
    return buf;
}

}  // namespace

std::string ZoneOffsetText(double hoursWest, std::string_view abbreviation) {
    // Works in whole rounded minutes of the absolute value so the sign is applied only once: -5.5
    // hours gives 330 minutes, printed -5:30.
    const long long minutes = std::llround(std::fabs(hoursWest) * 60.0);
    // A zero offset gets no sign and prints 0:00; positive hours west get '+', following the
    // program's west-positive zone.
    std::string text = (minutes == 0 ? "" : (hoursWest > 0 ? "+" : "-")) + std::to_string(minutes / 60) + ":" +
                       (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60);
    return abbreviation.empty() ? text : std::string(abbreviation) + " " + text;
}

ZoneReading ZoneForLocalTime(std::string_view ianaZone, double longitudeEast, long long localJulianDay,
                             double secondsOfDay, DstChoice choice) {
    ZoneReading result;
    const QByteArray id(ianaZone.data(), static_cast<qsizetype>(ianaZone.size()));
    const QTimeZone tz(id);
    // An empty name, or one Qt cannot find, returns UnknownZone with a message and no HoursWest.
    if (ianaZone.empty() || !tz.isValid()) {
        result.Status = ZoneReadingStatus::UnknownZone;
        result.Message = "unknown time zone \"" + std::string(ianaZone) + "\"";
        return result;
    }
    const double wall = WallSeconds(localJulianDay, secondsOfDay);

    // Before the first change of offset the zone's data only know the mean
    // time of its reference city; the place's own longitude is better.
    // A zone that never changed ("UTC", "Etc/GMT+8") has one reading at any date.
    const QDateTime first = tz.nextTransition(Instant(-1.0e11)).atUtc;
    if (!first.isValid()) return Reading(tz, tz.offsetFromUtc(Instant(wall)), wall);
    // The wall clock is converted to UTC with the offset found at the wall reading itself, and the
    // result is compared with the first transition. Earlier moments get LMT at 15 degrees per
    // hour, so 30 degrees east gives -2 hours west.
    if (wall - tz.offsetFromUtc(Instant(wall)) < first.toMSecsSinceEpoch() / 1000.0) {
        result.Status = ZoneReadingStatus::Lmt;
        result.HoursWest = -longitudeEast / 15.0;
        result.ZoneText = "LMT";
        return result;
    }

    // Every offset in force near the moment; a reading is an offset that
    // gives back the same wall clock.
    std::set<int> offsets{tz.offsetFromUtc(Instant(wall - 2 * 86400.0)), tz.offsetFromUtc(Instant(wall + 2 * 86400.0)),
                          tz.offsetFromUtc(Instant(wall))};
    for (const auto& t : tz.transitions(Instant(wall - 2 * 86400.0), Instant(wall + 2 * 86400.0))) {
        offsets.insert(t.offsetFromUtc);
        offsets.insert(tz.offsetFromUtc(t.atUtc.addSecs(-1)));
    }
    std::vector<ZoneReading> readings;
    for (int off : offsets) {
        // An offset counts only if the instant it implies really has that offset. Example: with
        // offsets 3600 and 7200 and clocks going back at 01:00 UTC, wall 02:30 gives 00:30 UTC
        // under 7200 and 01:30 UTC under 3600; both agree, so there are two readings. When clocks
        // go forward, the same test fails for both and none remain.
        const double utc = wall - off;
        if (tz.offsetFromUtc(Instant(utc)) == off) readings.push_back(Reading(tz, off, utc));
    }
    // "Daylight-saving" is the reading with the larger offset, as people mean
    // it: tzdata marks Irish winter time as the saving one (negative saving).
    std::sort(readings.begin(), readings.end(),
              [](const ZoneReading& a, const ZoneReading& b) { return a.HoursWest > b.HoursWest; });
    // After the sort the front holds the smallest offset (largest HoursWest) and the back holds
    // the largest offset.
    if (readings.size() == 1) return readings[0];

    const std::string when = ClockText(secondsOfDay) + " on " +
                             QDate::fromJulianDay(localJulianDay).toString(Qt::ISODate).toStdString();
    // Two or more readings mean an overlap; an empty list falls through to the gap handling below.
    if (readings.size() >= 2) {
        // Repeated: the smaller offset first, the larger second.
        if (choice == DstChoice::On) return readings.back();
        if (choice == DstChoice::Off) return readings.front();
        // Ask returns the two extremes as Choices. The message names the larger offset first
        // because that reading comes first in time when clocks go back.
        result.Status = ZoneReadingStatus::Overlap;
        result.Choices = {readings.front(), readings.back()};
        result.Message = when + " occurs twice in " + std::string(ianaZone) + " (" + readings.back().ZoneText +
                         ", then " + readings.front().ZoneText + "): the clocks were put back";
        return result;
    }
    // Skipped: read the wall clock with the offset before the change or after it.
    const int before = tz.offsetFromUtc(Instant(wall - 86400.0 / 2 - 3 * 3600.0));
    const int after = tz.offsetFromUtc(Instant(wall + 86400.0 / 2));
    // The names and daylight flags come from either side of the change: the
    // skipped moment itself belongs to neither.
    ZoneReading a = Reading(tz, before, wall - 86400.0), b = Reading(tz, after, wall + 86400.0);
    a.HoursWest = -before / 3600.0;
    b.HoursWest = -after / 3600.0;
    // Ordered as in the overlap case: a keeps the smaller offset (larger HoursWest) and b the
    // larger, so On picks b.
    if (a.HoursWest < b.HoursWest) std::swap(a, b);
    if (choice == DstChoice::On) return b;
    if (choice == DstChoice::Off) return a;
    // Both sides' offsets go back to the caller, who chooses which one the wall clock is read
    // with.
    result.Status = ZoneReadingStatus::Gap;
    result.Choices = {a, b};
    result.Message = when + " does not exist in " + std::string(ianaZone) + ": the clocks were put forward";
    return result;
}

ZoneReading ZoneAtInstant(std::string_view ianaZone, double longitudeEast, double jdUT) {
    ZoneReading result;
    const QTimeZone tz(QByteArray(ianaZone.data(), static_cast<qsizetype>(ianaZone.size())));
    // A non-finite date is refused like an unknown zone, and Status stays at its default of
    // UnknownZone.
    if (ianaZone.empty() || !tz.isValid() || !std::isfinite(jdUT)) {
        result.Message = "unknown time zone \"" + std::string(ianaZone) + "\"";
        return result;
    }
    // 2440587.5 is the Julian date of 1970-01-01 00:00 UT, so jdUT 2440588.0 gives 43200 seconds.
    const double utc = (jdUT - 2440587.5) * 86400.0;
    const QDateTime first = tz.nextTransition(Instant(-1.0e11)).atUtc;
    // Unlike the local path, a zone with no transitions skips the LMT test and uses its fixed
    // offset below.
    if (first.isValid() && utc < first.toMSecsSinceEpoch() / 1000.0) {
        result.Status = ZoneReadingStatus::Lmt;
        result.HoursWest = -longitudeEast / 15.0;
        result.ZoneText = "LMT";
        return result;
    }
    return Reading(tz, tz.offsetFromUtc(Instant(utc)), utc);
}

std::string SystemZoneId() { return QTimeZone::systemTimeZoneId().toStdString(); }

std::optional<AtlasPlace> PrincipalPlaceOfZone(const TAtlas& atlas, std::string_view ianaZone) {
    double latitude = 0, longitude = 0;
    // zone1970.tab is tried first, then the older zone.tab for zones listed only there; if both
    // fail, no place is returned.
    if (!ZonePrincipalCity(ianaZone, latitude, longitude) &&
        !ZonePrincipalCity(ianaZone, latitude, longitude, "/usr/share/zoneinfo/zone.tab"))
        return std::nullopt;
    // The principal city's coordinates go to the atlas's Nearest, so the answer is an atlas place
    // rather than the city itself.
    return atlas.Nearest(latitude, longitude);
}

bool ZonePrincipalCity(std::string_view ianaZone, double& latitude, double& longitude, const std::string& zoneTable) {
    std::ifstream in(zoneTable);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // codes <TAB> +DDMM+DDDMM or +DDMMSS+DDDMMSS <TAB> zone ...
        const auto t1 = line.find('\t');
        // The fields are country codes, coordinates and zone name; lines with fewer than two tabs
        // are skipped.
        const auto t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos) continue;
        const auto t3 = line.find('\t', t2 + 1);
        // The third field must equal the zone exactly; it ends at the next tab or at the end of
        // the line.
        if (line.substr(t2 + 1, t3 == std::string::npos ? std::string::npos : t3 - t2 - 1) != ianaZone) continue;
        const std::string c = line.substr(t1 + 1, t2 - t1 - 1);
        // Searching from index 1 skips the latitude's own sign, so the split falls at the
        // longitude's sign: +4852+00220 splits into +4852 and +00220.
        const auto split = c.find_first_of("+-", 1);
        // The first matching line decides the result: malformed coordinates there return false
        // without looking further.
        if (split == std::string::npos) return false;
        auto read = [](const std::string& s, int degreeDigits, double& out) {
            if (s.size() < static_cast<size_t>(1 + degreeDigits + 2)) return false;
            const double sign = s[0] == '-' ? -1 : 1;
            const double d = std::stod(s.substr(1, degreeDigits));
            const double m = std::stod(s.substr(1 + degreeDigits, 2));
            // Example: +4852 gives 48 + 52/60 = 48.8667 and +00220 gives 2 + 20/60 = 2.3333;
            // seconds are read only when four digits follow the degrees.
            const double sec = s.size() >= static_cast<size_t>(1 + degreeDigits + 4) ? std::stod(s.substr(3 + degreeDigits, 2)) : 0;
            out = sign * (d + m / 60 + sec / 3600);
            return true;
        };
        // std::stod throws on non-numeric text, and any such failure is reported as false.
        try {
            return read(c.substr(0, split), 2, latitude) && read(c.substr(split), 3, longitude);
        } catch (...) {
            return false;
        }
    }
    // Reached when the file cannot be opened or no line names the zone.
    return false;
}

}  // namespace quorvel
