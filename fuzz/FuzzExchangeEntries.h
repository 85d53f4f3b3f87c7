#pragma once
// Entry functions of the fuzz targets over the exchange readers (AAF and
// CSV). Besides "no crash, no undefined behaviour" they check what an import
// owes the user: every chart taken saves in a chart file and reads back; a
// skipped record names a line of the input; writing the charts in the same
// format and reading that again gives the same charts, none skipped.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCoreEntries.h"
#include "chartfiles/ChartExchangeAaf.h"
#include "chartfiles/ChartExchangeCsv.h"

namespace quorvel::fuzz {

inline Problem SkipsNameLines(const ExchangeImport& r, std::string_view input) {
    // Lines end with LF, CR LF or (in CSV) a lone CR; count every ending.
    int lines = 1;
    for (size_t i = 0; i < input.size(); ++i)
        lines += input[i] == '\n' || (input[i] == '\r' && (i + 1 == input.size() || input[i + 1] != '\n'));
    for (const auto& s : r.skipped)
        if (s.line < 1 || s.line > lines + 1)
            return "a skipped record names line " + std::to_string(s.line) + " of " + std::to_string(lines);
    if (r.lines.size() != static_cast<size_t>(r.charts.Count())) return "a chart without its line";
    return std::nullopt;
}

inline Problem SameCharts(const TBirthChartCollection& a, const TBirthChartCollection& b, int order,
                          std::string_view what) {
    if (a.Count() != b.Count())
        return std::string(what) + ": written and read again gives " + std::to_string(b.Count()) + " of " +
               std::to_string(a.Count()) + " charts";
    for (int i = 0; i < a.Count(); ++i) {
        ExchangeFields fa, fb;
        if (TakeChartApart(a.GetBirthChartItem(i), order, fa) || TakeChartApart(b.GetBirthChartItem(i), order, fb))
            return std::string(what) + ": a chart read cannot be taken apart";
        if (std::fabs(fa.JulianDayUT() - fb.JulianDayUT()) > 1e-9 || fa.zoneSecondsWest != fb.zoneSecondsWest ||
            a.GetBirthChartItem(i).Latitude() != b.GetBirthChartItem(i).Latitude() ||
            a.GetBirthChartItem(i).Longitude() != b.GetBirthChartItem(i).Longitude())
            return std::string(what) + ": chart " + std::to_string(i + 1) + " changed its moment, zone or place";
    }
    return std::nullopt;
}

inline Problem AafImport(std::string_view input) {
    const int order = OrderOf(input);
    ExchangeImport r = ParseAafText(input, order);
    if (auto p = SkipsNameLines(r, input)) return p;
    if (auto p = SavesAndReadsBack(r.charts, order, "the AAF import")) return p;
    std::vector<ExchangeSkip> notWritten;
    const std::string again = FormatAafText(r.charts, order, notWritten);
    if (!notWritten.empty()) return "an imported chart cannot be written as AAF: " + notWritten[0].reason;
    ExchangeImport r2 = ParseAafText(again, order);
    if (!r2.skipped.empty()) return "written AAF does not read: " + r2.skipped[0].reason;
    return SameCharts(r.charts, r2.charts, order, "AAF");
}

inline Problem CsvImport(std::string_view input) {
    const int order = OrderOf(input);
    CsvExchangeOptions options;
    options.zoneWestPositive = input.size() % 2 == 1;
    // A fixed resolver: one name is a zone, the rest are not.
    options.zoneByName = [](std::string_view name, const CalendarDate&, int) -> std::optional<int> {
        if (name == "Europe/Paris") return -3600;
        return std::nullopt;
    };
    ExchangeImport r = ParseCsvText(input, order, options);
    if (auto p = SkipsNameLines(r, input)) return p;
    if (auto p = SavesAndReadsBack(r.charts, order, "the CSV import")) return p;
    std::vector<ExchangeSkip> notWritten;
    const std::string again = FormatCsvText(r.charts, order, notWritten, options);
    if (!notWritten.empty()) return "an imported chart cannot be written as CSV: " + notWritten[0].reason;
    ExchangeImport r2 = ParseCsvText(again, order, options);
    if (!r2.skipped.empty()) return "written CSV does not read: " + r2.skipped[0].reason;
    if (auto p = SameCharts(r.charts, r2.charts, order, "CSV")) return p;
    for (int i = 0; i < r.charts.Count(); ++i) {
        const auto& a = r.charts.GetBirthChartItem(i);
        const auto& b = r2.charts.GetBirthChartItem(i);
        if (a.ChartName() != b.ChartName() || a.PlaceName() != b.PlaceName() || a.Notes() != b.Notes() ||
            a.RoddenRating() != b.RoddenRating() || a.ChartType() != b.ChartType() || a.ZoneInfo() != b.ZoneInfo())
            return "CSV: chart " + std::to_string(i + 1) + " changed a text field when written and read again";
    }
    return std::nullopt;
}

}  // namespace quorvel::fuzz
