/*
 * Reads one old chart file into a TBirthChartItem. ParseOldChartText decodes the bytes and takes
 * the name, then picks the layout from the second line. The eight-line layout has a year-first
 * date and plain texts; the sixteen-line layout has day, month and year lines, a zone index, a
 * daylight-saving mark and coordinates in four parts each. It records the line of each value in
 * ChartValueLines so ChartValueFault can name it. The chart is added only when no fault arises.
 * ImportOldChartFile reads the file with a smaller size limit and rewords the not-found message.
 */
#include "chartfiles/ChartTextImport.h"

#include "chartfiles/ChartCheck.h"
#include "chartfiles/ChartTextPlace.h"
#include "chartfiles/ChartTextRetained.h"
#include "chartfiles/ChartTextDate.h"
#include "time/TimeText.h"

namespace quorvel {

namespace {

// Strips only spaces and tabs at both ends.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Degrees, direction letter, minutes and seconds on four lines.
bool TakeCoordinateParts(ChartLineReader& r, bool latitude, std::string& text) {
    const char* what = latitude ? "the latitude" : "the longitude";
    int deg = 0, min = 0, sec = 0;
    std::string letter;
    if (!r.TakeInt(deg, what) || !r.TakeText(letter, what) || !r.TakeInt(min, what) ||
        !r.TakeInt(sec, what))
        return false;
    text = CoordinateText(deg, Trim(letter), min, sec);
    return true;
}

}  // namespace

// The table has kOldZoneCount entries; index 16 is 0 hours and index 22 is 5.
double OldZoneHours(int index) {
    static constexpr double kHours[kOldZoneCount] = {-12, -11, -10, -9.5, -9, -8, -7.5, -7, -6.5, -6,
                                          -5.5, -5,  -4,  -3,   -2, -1, 0,    1,  2,    3,
                                          3.5,  4,   5,   6,    7,  8,  9,    10, 10.5};
    if (index < 0 || index >= kOldZoneCount) return 11;
    return kHours[index];
}

std::string OldZoneText(double hours) {
    // FormatRealText writes no sign for a positive value, so "+" is added: 5 gives "Zone +5", 0
    // gives "Zone +0", and -5.5 gives "Zone -5.5".
    return hours >= 0 ? "Zone +" + FormatRealText(hours) : "Zone " + FormatRealText(hours);
}

std::optional<ChartFileError> ParseOldChartText(std::string_view bytes, const std::string& fileLabel,
                                                int dateOrder, TBirthChartCollection& into,
                                                const ChartMomentRange* moments) {
    ChartLineReader r(fileLabel, DecodeText(bytes));
    // A decoded text with no lines has nothing to read.
    if (r.AtEnd()) return r.Fault(1, "the file is empty; expected the chart name");
    r.SetRecordLabel("the chart");
    TBirthChartItem c;
    ChartValueLines lines;
    std::string s;
    lines.name = 1;
    r.TakeText(s, "the chart name");
    c.SetChartName(ChartNameWithoutCht(s));
    std::string_view second;
    // The line is taken raw, so its separators can be inspected before it is known to be a date.
    if (!r.TakeRaw(second, "the date")) return r.Error();

    CalendarDate date;
    if (second.find('/') != std::string_view::npos || second.find('.') != std::string_view::npos) {
        // Eight lines: date, time, place, latitude, longitude, zone, zone text.
        auto d = ParseDateText(second, kDateOrderScientific);
        if (!d) return r.Fault(2, "'" + std::string(second) + "': " + std::string(kDateFormatMessage));
        date = *d;
        lines.year = lines.month = lines.day = 2;
        // Each line number is taken before its value is read, so a fault found later by
        // ChartValueFault points at that value's line.
        lines.time = r.NextLineNumber();
        if (!r.TakeText(s, "the time")) return r.Error();
        c.SetTime(s);
        if (!r.TakeText(s, "the place")) return r.Error();
        c.SetPlaceName(s);
        lines.latitude = r.NextLineNumber();
        if (!r.TakeText(s, "the latitude")) return r.Error();
        c.SetLatitude(s);
        lines.longitude = r.NextLineNumber();
        if (!r.TakeText(s, "the longitude")) return r.Error();
        c.SetLongitude(s);
        double zone = 0;
        lines.zone = r.NextLineNumber();
        if (!r.TakeReal(zone, "the time zone")) return r.Error();
        c.SetTimeZone(zone);
        if (!r.TakeText(s, "the zone text")) return r.Error();
        c.SetZoneInfo(s);
    } else {
        // Sixteen lines: time, day, month, year, zone index, daylight saving,
        // then latitude and longitude in four parts each.
        lines.time = r.NextLineNumber();
        if (!r.TakeText(s, "the time")) return r.Error();
        c.SetTime(s);
        lines.day = r.NextLineNumber();
        // Day, month and year occupy consecutive lines, so the month and year lines follow from
        // the day's.
        lines.month = lines.day + 1;
        lines.year = lines.day + 2;
        if (!r.TakeInt(date.day, "the day") || !r.TakeInt(date.month, "the month") ||
            !r.TakeInt(date.year, "the year"))
            return r.Error();
        int zoneIndex = 0;
        lines.zone = r.NextLineNumber();
        if (!r.TakeInt(zoneIndex, "the zone")) return r.Error();
        // Refused here, so the fallback value 11 of OldZoneHours is never used by the reader.
        if (zoneIndex < 0 || zoneIndex >= kOldZoneCount)
            return r.Fault(lines.zone, "'" + std::to_string(zoneIndex) + "' is not a time zone of an old chart file (0 to " +
                                           std::to_string(kOldZoneCount - 1) + ")");
        std::string_view dst;
        if (!r.TakeRaw(dst, "the daylight-saving mark")) return r.Error();
        double zone = OldZoneHours(zoneIndex);
        // Only the mark "1" subtracts an hour. Index 22 (5 hours) with the mark gives 4 and "Zone
        // +4"; any other mark leaves the zone as it is.
        if (Trim(dst) == "1") zone -= 1;
        c.SetTimeZone(zone);
        c.SetZoneInfo(OldZoneText(zone));
        lines.latitude = r.NextLineNumber();
        if (!TakeCoordinateParts(r, true, s)) return r.Error();
        c.SetLatitude(s);
        lines.longitude = r.NextLineNumber();
        if (!TakeCoordinateParts(r, false, s)) return r.Error();
        c.SetLongitude(s);
    }
    // The Date text and DateStyle are written in the caller's order, whichever layout the file
    // had.
    c.SetDate(FormatDateText(date, dateOrder));
    c.SetDateStyle(DateStyleName(dateOrder));
    c.SetChartType(kChartTypeNatal);
    c.SetSaved(true);
    // The one check every chart read from a file gets; a chart with a fault
    // is not imported.
    if (auto fault = ChartValueFault(c, dateOrder, fileLabel, lines, moments)) return fault;
    // Reached only without a fault, so a failed file adds nothing to `into`.
    into.Add(std::move(c));
    return std::nullopt;
}

std::optional<ChartFileError> ImportOldChartFile(const std::string& path, int dateOrder,
                                                 TBirthChartCollection& into, const ChartMomentRange* moments) {
    std::string bytes;
    if (auto e = ReadFileBytes(path, bytes, kMaxOldChartFileBytes)) {
        // Replaces the chart manager's kChartFileNotFound text, which speaks of a file chosen from
        // a list.
        if (e->kind == ChartFileError::Kind::NotFound) e->message = "the file does not exist";
        return e;
    }
    // The path serves as the file label in every fault message.
    return ParseOldChartText(bytes, path, dateOrder, into, moments);
}

}  // namespace quorvel
