#pragma once
// Entry functions of the fuzz targets over the core readers of outside text:
// date, clock and coordinate texts, the chart file (".hcx"), the ".cht"
// import, the retained charts and the alerts file. The fuzz targets and the
// ordinary regression tests call the same functions.
//
// Each returns nothing when the input was handled soundly, else what broke.
// Beyond "no crash, no undefined behaviour" they check what a reader owes its
// writer: whatever is read can be written back, and reads back the same.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "chartfiles/AlertFile.h"
#include "chartfiles/CMBirthCharts.h"
#include "chartfiles/ChartCheck.h"
#include "chartfiles/ChartTextDate.h"
#include "chartfiles/ChartTextImport.h"
#include "chartfiles/ChartTextPlace.h"
#include "chartfiles/ChartTextRetained.h"
#include "time/CMDateTime.h"
#include "time/DateText.h"
#include "time/TimeText.h"

namespace quorvel::fuzz {

using Problem = std::optional<std::string>;

// A moment-and-place object whose clock does not move, so a run repeats.
inline TCMDateTime FixedDateTime() {
    return TCMDateTime([] { return 2451545.0; });
}

// The input as one line of text: a line of a file or a field of a form
// never holds a line break.
inline std::string_view FirstLine(std::string_view input) {
    return input.substr(0, input.find_first_of("\r\n"));
}

// The date order of the readers that take one: a property of the input, so
// a saved input replays the same way.
inline int OrderOf(std::string_view input) { return static_cast<int>(input.size() % 3); }

// ---- Date texts -----------------------------------------------------------

inline Problem DateText(std::string_view input) {
    const std::string_view text = FirstLine(input);
    if (auto order = DateOrderFromStyleName(text); order && DateStyleName(*order) != text)
        return "date style '" + std::string(text) + "' is named otherwise";
    for (int order = 0; order < 3; ++order) {
        auto d = ParseDateText(text, order);
        if (!d) continue;
        DateRangeProblem(*d);
        DaysInMonth(d->year, d->month);
        // A date of the calendar reads back from its own text.
        if (d->month >= 1 && d->month <= 12 && d->day >= 1 && d->day <= 31 && std::abs(d->year) <= 99999) {
            const std::string again = FormatDateText(*d, order);
            auto back = ParseDateText(again, order);
            if (!back || !(*back == *d))
                return "date '" + std::string(text) + "' is written as '" + again + "', which reads otherwise";
        }
    }
    // The moment's own setter, in each order.
    Problem problem;
    for (int order = 0; order < 3 && !problem; ++order) {
        TCMDateTime dt = FixedDateTime();
        dt.SetDateOrder(order);
        const double before = dt.JulianDate();
        dt.SetLocalDate(text);
        if (dt.DateException() && dt.JulianDate() != before)
            problem = "a refused date '" + std::string(text) + "' changed the moment";
        else if (!std::isfinite(dt.JulianDate()))
            problem = "date '" + std::string(text) + "' gives a moment that is not a number";
    }
    return problem;
}

// ---- Clock texts ----------------------------------------------------------

inline Problem TimeText(std::string_view input) {
    const std::string_view text = FirstLine(input);
    if (auto f = ParseTimeText(text)) {
        if (!(*f >= 0.0 && *f < 1.0)) return "time '" + std::string(text) + "' is not within one day";
        // Written to the second, it reads back within a second.
        const std::string again = FormatLongTime(*f);
        auto back = ParseTimeText(again);
        if (!back) return "time '" + std::string(text) + "' is written as '" + again + "', which does not read";
        double diff = std::fabs(*back - *f) * 86400.0;
        diff = std::min(diff, 86400.0 - diff);  // 23:59:59.9996 is written as midnight
        if (diff > 1.0)
            return "time '" + std::string(text) + "' is written as '" + again + "', " + std::to_string(diff) +
                   " s away";
    }
    TCMDateTime dt = FixedDateTime();
    const double before = dt.JulianDate();
    dt.SetTimeLMT(text);
    if (dt.TimeException() && dt.JulianDate() != before)
        return "a refused time '" + std::string(text) + "' changed the moment";
    try {
        dt.SetTimeGMT(text);
    } catch (const EConvertError&) {
    }
    if (!std::isfinite(dt.JulianDate())) return "time '" + std::string(text) + "' gives a moment that is not a number";
    return std::nullopt;
}

// ---- Coordinate texts -----------------------------------------------------

inline Problem PlaceText(std::string_view input) {
    const std::string_view text = FirstLine(input);
    const bool latOk = !LatitudeTextProblem(text);
    const bool lonOk = !LongitudeTextProblem(text);
    TCMDateTime dt = FixedDateTime();
    dt.SetLatitude(text);
    dt.SetLongitude(text);
    dt.DecimalLatitude();
    dt.DirectionalLong();
    // An accepted coordinate is written by the moment as a text that is
    // accepted too and names the same place.
    if (latOk) {
        if (std::abs(dt.DecimalLatitude()) > 90) return "latitude '" + std::string(text) + "' accepted beyond 90";
        const std::string again = dt.Latitude();
        if (LatitudeTextProblem(again))
            return "latitude '" + std::string(text) + "' is written as '" + again + "', which is refused";
        TCMDateTime back = FixedDateTime();
        back.SetLatitude(again);
        if (back.DecimalLatitude() != dt.DecimalLatitude())
            return "latitude '" + std::string(text) + "' is written as '" + again + "', another place";
    }
    if (lonOk) {
        if (dt.DecimalLongitude() > 180) return "longitude '" + std::string(text) + "' accepted beyond 180";
        const std::string again = dt.Longitude();
        if (LongitudeTextProblem(again))
            return "longitude '" + std::string(text) + "' is written as '" + again + "', which is refused";
        TCMDateTime back = FixedDateTime();
        back.SetLongitude(again);
        if (back.DirectionalLong() != dt.DirectionalLong())
            return "longitude '" + std::string(text) + "' is written as '" + again + "', another place";
    }
    return std::nullopt;
}

// ---- Chart files ------------------------------------------------------------

// A fault names the file as a whole (line 0), a line of it, or the line just
// past its end (a record cut short).
inline Problem FaultLineInFile(const std::optional<ChartFileError>& e, std::string_view input) {
    if (!e) return std::nullopt;
    const auto lines = static_cast<int>(SplitLines(DecodeText(input)).size());
    if (e->line < 0 || e->line > lines + 1)
        return "a fault names line " + std::to_string(e->line) + " of a file of " + std::to_string(lines) +
               " lines: " + e->ErrorText();
    return std::nullopt;
}

// Whatever a chart reader accepted can be saved in a chart file, and that file
// reads back to itself.
inline Problem SavesAndReadsBack(const TBirthChartCollection& charts, int order, std::string_view what) {
    std::string bytes;
    if (auto e = FormatChartFileText(charts, order, "fuzz.hcx", bytes))
        return std::string(what) + " accepted a chart that cannot be saved: " + e->ErrorText();
    TBirthChartCollection again;
    if (auto e = ParseChartFileText(bytes, "fuzz.hcx", order, again))
        return std::string(what) + ": the saved file does not read: " + e->ErrorText();
    if (again.Count() != charts.Count()) return std::string(what) + ": the saved file holds another number of charts";
    std::string bytes2;
    if (FormatChartFileText(again, order, "fuzz.hcx", bytes2) || bytes2 != bytes)
        return std::string(what) + ": the saved file does not read back to itself";
    return std::nullopt;
}

inline Problem ChartFile(std::string_view input) {
    const int order = OrderOf(input);
    TBirthChartCollection charts;
    std::vector<ChartRecordProblem> problems;
    if (auto e = ParseChartFileText(input, "fuzz.hcx", order, charts, &problems)) return FaultLineInFile(e, input);
    // A chart with an impossible value is kept and reported (so rewriting the
    // file cannot drop it); the others must save and read back.
    for (auto it = problems.rbegin(); it != problems.rend(); ++it) {
        if (auto p = FaultLineInFile(it->error, input)) return p;
        if (it->index < 0 || it->index >= charts.Count()) return "a reported chart has no index in the file";
        charts.Delete(it->index);
    }
    return SavesAndReadsBack(charts, order, "the chart file reader");
}

// A refused .cht file adds nothing and names itself and a line of it; an
// imported chart has no fault and saves into a chart file that reads back,
// so an import batch never fails at the save for one of its files.
inline Problem ChtImport(std::string_view input) {
    const int order = OrderOf(input);
    TBirthChartCollection charts;
    auto e = ParseOldChartText(input, "fuzz.cht", order, charts);
    if (e && charts.Count() != 0) return "a refused .cht file added a chart: " + e->ErrorText();
    if (e && e->file != "fuzz.cht") return "a refused .cht file is not named: " + e->ErrorText();
    if (e && e->line < 1) return "a refused .cht file names no line: " + e->ErrorText();
    if (e) return FaultLineInFile(e, input);
    if (charts.Count() != 1) return "an imported .cht file gave " + std::to_string(charts.Count()) + " charts";
    if (auto fault = ChartValueFault(charts.GetBirthChartItem(0), order, "fuzz.cht", {}))
        return "an imported chart has a fault: " + fault->ErrorText();
    return SavesAndReadsBack(charts, order, "the .cht import");
}

inline Problem RetainedCharts(std::string_view input) {
    const int order = OrderOf(input);
    TBirthChartCollection charts;
    std::vector<ChartRecordProblem> problems;
    if (auto e = ParseRetainedChartsText(input, "Charts.ret", order, charts, &problems))
        return FaultLineInFile(e, input);
    // A chart with an impossible value is kept and reported; the others must
    // be written and read back.
    for (auto it = problems.rbegin(); it != problems.rend(); ++it) {
        if (auto p = FaultLineInFile(it->error, input)) return p;
        if (it->index < 0 || it->index >= charts.Count()) return "a reported chart has no index in the file";
        charts.Delete(it->index);
    }
    std::string bytes;
    if (auto e = FormatRetainedChartsText(charts, order, "Charts.ret", bytes))
        return "retained charts that read cannot be written: " + e->ErrorText();
    TBirthChartCollection again;
    if (auto e = ParseRetainedChartsText(bytes, "Charts.ret", order, again))
        return "written retained charts do not read: " + e->ErrorText();
    std::string bytes2;
    if (FormatRetainedChartsText(again, order, "Charts.ret", bytes2) || bytes2 != bytes)
        return "written retained charts do not read back to themselves";
    return std::nullopt;
}

inline Problem AlertFile(std::string_view input) {
    AlertFileResult r = ParseAlertFileText(input, "Alerts.ret");
    for (const AlertRecord& a : r.alerts)
        if (auto p = AlertRecordProblem(a)) return "the alert reader let through an alert out of range: " + *p;
    if (r.error) return FaultLineInFile(r.error, input);
    const std::string bytes = FormatAlertFileText(r.alerts);
    AlertFileResult again = ParseAlertFileText(bytes, "Alerts.ret");
    if (again.error) return "written alerts do not read: " + again.error->ErrorText();
    if (again.alerts != r.alerts) return "written alerts read back otherwise";
    return std::nullopt;
}

}  // namespace quorvel::fuzz
