#include "chartfiles/ChartTextImport.h"

#include "chartfiles/ChartTextPlace.h"
#include "chartfiles/ChartTextRetained.h"
#include "chartfiles/ChartTextDate.h"
#include "time/TimeText.h"

namespace quorvel {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool TakeTime(ChartLineReader& r, std::string& out) {
    const int line = r.NextLineNumber();
    if (!r.TakeText(out, "the time")) return false;
    if (!ParseTimeText(out)) {
        r.SetError(r.Fault(line, "'" + out + "': " + std::string(kTimeFormatMessage)));
        return false;
    }
    return true;
}

// Degrees, direction letter, minutes and seconds on four lines.
bool TakeCoordinateParts(ChartLineReader& r, bool latitude, std::string& text) {
    const int line = r.NextLineNumber();
    const char* what = latitude ? "the latitude" : "the longitude";
    int deg = 0, min = 0, sec = 0;
    std::string letter;
    if (!r.TakeInt(deg, what) || !r.TakeText(letter, what) || !r.TakeInt(min, what) ||
        !r.TakeInt(sec, what))
        return false;
    text = CoordinateText(deg, Trim(letter), min, sec);
    auto problem = latitude ? LatitudeTextProblem(text) : LongitudeTextProblem(text);
    if (problem) {
        r.SetError(r.Fault(line, "'" + text + "': " + *problem));
        return false;
    }
    return true;
}

bool TakeCoordinateText(ChartLineReader& r, bool latitude, std::string& text) {
    const int line = r.NextLineNumber();
    if (!r.TakeText(text, latitude ? "the latitude" : "the longitude")) return false;
    auto problem = latitude ? LatitudeTextProblem(text) : LongitudeTextProblem(text);
    if (problem) {
        r.SetError(r.Fault(line, "'" + text + "': " + *problem));
        return false;
    }
    return true;
}

bool CheckDate(ChartLineReader& r, int line, const CalendarDate& d) {
    if (auto problem = DateRangeProblem(d)) {
        r.SetError(r.Fault(line, *problem));
        return false;
    }
    return true;
}

}  // namespace

double OldZoneHours(int index) {
    static constexpr double kHours[29] = {-12, -11, -10, -9.5, -9, -8, -7.5, -7, -6.5, -6,
                                          -5.5, -5,  -4,  -3,   -2, -1, 0,    1,  2,    3,
                                          3.5,  4,   5,   6,    7,  8,  9,    10, 10.5};
    if (index < 0 || index > 28) return 11;
    return kHours[index];
}

std::string OldZoneText(double hours) {
    return hours >= 0 ? "Zone +" + FormatRealText(hours) : "Zone " + FormatRealText(hours);
}

std::optional<ChartFileError> ParseOldChartText(std::string_view bytes, const std::string& fileLabel,
                                                int dateOrder, TBirthChartCollection& into) {
    ChartLineReader r(fileLabel, DecodeText(bytes));
    if (r.AtEnd()) return r.Fault(1, "the file is empty; expected the chart name");
    r.SetRecordLabel("the chart");
    TBirthChartItem c;
    std::string s;
    r.TakeText(s, "the chart name");
    c.SetChartName(ChartNameWithoutCht(s));
    if (Trim(c.ChartName()).empty()) return r.Fault(1, "the chart has no name");
    std::string_view second;
    if (!r.TakeRaw(second, "the date")) return r.Error();

    CalendarDate date;
    if (second.find('/') != std::string_view::npos || second.find('.') != std::string_view::npos) {
        // Eight lines: date, time, place, latitude, longitude, zone, zone text.
        auto d = ParseDateText(second, kDateOrderScientific);
        if (!d) return r.Fault(2, "'" + std::string(second) + "': " + std::string(kDateFormatMessage));
        if (!CheckDate(r, 2, *d)) return r.Error();
        date = *d;
        if (!TakeTime(r, s)) return r.Error();
        c.SetTime(s);
        if (!r.TakeText(s, "the place")) return r.Error();
        c.SetPlaceName(s);
        if (!TakeCoordinateText(r, true, s)) return r.Error();
        c.SetLatitude(s);
        if (!TakeCoordinateText(r, false, s)) return r.Error();
        c.SetLongitude(s);
        double zone = 0;
        const int zoneLine = r.NextLineNumber();
        if (!r.TakeReal(zone, "the time zone")) return r.Error();
        if (auto problem = ChartZoneProblem(zone)) return r.Fault(zoneLine, *problem);
        c.SetTimeZone(zone);
        if (!r.TakeText(s, "the zone text")) return r.Error();
        c.SetZoneInfo(s);
    } else {
        // Sixteen lines: time, day, month, year, zone index, daylight saving,
        // then latitude and longitude in four parts each.
        if (!TakeTime(r, s)) return r.Error();
        c.SetTime(s);
        const int dayLine = r.NextLineNumber();
        if (!r.TakeInt(date.day, "the day") || !r.TakeInt(date.month, "the month") ||
            !r.TakeInt(date.year, "the year"))
            return r.Error();
        if (!CheckDate(r, dayLine, date)) return r.Error();
        int zoneIndex = 0;
        if (!r.TakeInt(zoneIndex, "the zone")) return r.Error();
        std::string_view dst;
        if (!r.TakeRaw(dst, "the daylight-saving mark")) return r.Error();
        double zone = OldZoneHours(zoneIndex);
        if (Trim(dst) == "1") zone -= 1;
        c.SetTimeZone(zone);
        c.SetZoneInfo(OldZoneText(zone));
        if (!TakeCoordinateParts(r, true, s)) return r.Error();
        c.SetLatitude(s);
        if (!TakeCoordinateParts(r, false, s)) return r.Error();
        c.SetLongitude(s);
    }
    c.SetDate(FormatDateText(date, dateOrder));
    c.SetDateStyle(DateStyleName(dateOrder));
    c.SetChartType(kChartTypeNatal);
    c.SetSaved(true);
    into.Add(std::move(c));
    return std::nullopt;
}

std::optional<ChartFileError> ImportOldChartFile(const std::string& path, int dateOrder,
                                                 TBirthChartCollection& into) {
    std::string bytes;
    if (auto e = ReadFileBytes(path, bytes, kMaxOldChartFileBytes)) {
        if (e->kind == ChartFileError::Kind::NotFound) e->message = "the file does not exist";
        return e;
    }
    return ParseOldChartText(bytes, path, dateOrder, into);
}

}  // namespace quorvel
