/*
 * Reads, writes and clears the retained-charts text file, which is a count line followed by one
 * fixed fourteen-value record per chart. Parsing feeds decoded text through a ChartLineReader and
 * takes each record with TakeRetainedChart, then checks the count against what the file holds.
 * Formatting writes the same fields in the same order with a ChartLineWriter, so the reading and
 * writing sides must be changed together. Writing formats everything first, then takes the user
 * file lock, re-parses any file already there so that one which does not read is kept, and
 * replaces the file atomically. Clearing also takes the lock and writes a zero count.
 */
#include "chartfiles/ChartTextRetained.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "chartfiles/ChartCheck.h"

namespace quorvel {

namespace {

// One value per line: name, year, month, day, time, place, latitude, longitude, zone, zone text,
// saved mark, type, source, notes. The parser uses it only to cap how much it reserves.
constexpr int kLinesPerRetainedChart = 14;

// Fills c from the next fourteen lines in file order and notes in `lines` where the checked values
// sit, so a later fault can name their line. It returns false at the first value that does not
// read, and the reader then holds that error.
bool TakeRetainedChart(ChartLineReader& r, int dateOrder, TBirthChartItem& c, ChartValueLines& lines) {
    std::string s;
    int i = 0;
    double x = 0;
    bool b = false;
    lines.name = r.NextLineNumber();
    if (!r.TakeText(s, "the chart name")) return false;
    c.SetChartName(std::move(s));
    // A date no calendar has is kept as written and reported; the chart is not cast.
    lines.year = r.NextLineNumber();
    // The month and day lines come straight after the year's, so their numbers are derived from it
    // rather than taken between the three reads.
    lines.month = lines.year + 1;
    lines.day = lines.year + 2;
    CalendarDate d;
    if (!r.TakeInt(d.year, "the year") || !r.TakeInt(d.month, "the month") || !r.TakeInt(d.day, "the day"))
        return false;
    // The date is rebuilt as text in the caller's order, whatever order produced the file.
    c.SetDate(FormatDateText(d, dateOrder));
    lines.time = r.NextLineNumber();
    if (!r.TakeText(s, "the time")) return false;
    c.SetTime(std::move(s));
    if (!r.TakeText(s, "the place")) return false;
    c.SetPlaceName(std::move(s));
    lines.latitude = r.NextLineNumber();
    if (!r.TakeText(s, "the latitude")) return false;
    c.SetLatitude(std::move(s));
    lines.longitude = r.NextLineNumber();
    if (!r.TakeText(s, "the longitude")) return false;
    c.SetLongitude(std::move(s));
    lines.zone = r.NextLineNumber();
    if (!r.TakeReal(x, "the time zone")) return false;
    c.SetTimeZone(x);
    if (!r.TakeText(s, "the zone text")) return false;
    c.SetZoneInfo(std::move(s));
    if (!r.TakeBool(b, "the saved mark")) return false;
    c.SetSaved(b);
    if (!r.TakeInt(i, "the chart type")) return false;
    c.SetChartType(i);
    if (!r.TakeText(s, "the source")) return false;
    // The source line is stored as the Rodden rating.
    c.SetRoddenRating(std::move(s));
    if (!r.TakeText(s, "the notes")) return false;
    c.SetNotes(std::move(s));
    // The DateStyle comes from dateOrder, not from anything in the file.
    c.SetDateStyle(DateStyleName(dateOrder));
    return true;
}

}  // namespace

std::optional<ChartFileError> ParseRetainedChartsText(std::string_view bytes, const std::string& fileLabel,
                                                      int dateOrder, TBirthChartCollection& into,
                                                      std::vector<ChartRecordProblem>* problems,
                                                      const ChartMomentRange* moments) {
    ChartLineReader r(fileLabel, DecodeText(bytes));
    if (r.AtEnd()) return r.Fault(1, "the file is empty; expected the number of charts");
    long long n = 0;
    if (!r.TakeInt(n, "the number of charts")) return r.Error();
    if (n < 0) return r.Fault(1, "'" + std::to_string(n) + "' is not a valid number of charts");
    // The reservation is capped by the lines actually left. For example, a count of 1000000 with
    // 28 lines left reserves room for only 2 more charts.
    const long long fits = static_cast<long long>(r.LinesLeft() / kLinesPerRetainedChart);
    into.Reserve(into.Count() + static_cast<int>(std::min(n, fits)));
    for (long long k = 0; k < n; ++k) {
        if (r.AtEnd())
            return r.Fault(1, "the file announces " + std::to_string(n) + " charts but holds only " +
                                  std::to_string(k));
        r.SetRecordLabel("chart " + std::to_string(k + 1));
        TBirthChartItem c;
        ChartValueLines lines;
        if (!TakeRetainedChart(r, dateOrder, c, lines)) return r.Error();
        // Only the last chart is tested this way: if the file ends there without a final line end,
        // its last value may be truncated.
        if (k == n - 1 && r.AtEnd() && !r.EndsWithLineEnd())
            return r.Fault(r.NextLineNumber() - 1, "the file ends inside chart " + std::to_string(k + 1) +
                                                       " without a line end: its last value may be cut short");
        // The problem index is the position the chart will take in `into`, so it counts any charts
        // that were there before this call.
        if (problems)
            if (auto fault = ChartValueFault(c, dateOrder, fileLabel, lines, moments))
                problems->push_back({into.Count(), std::move(*fault)});
        into.Add(std::move(c));
    }
    return CheckNothingFollows(r, n, "chart");
}

std::optional<ChartFileError> ReadRetainedCharts(const std::string& path, int dateOrder,
                                                 TBirthChartCollection& into,
                                                 std::vector<ChartRecordProblem>* problems,
                                                 const ChartMomentRange* moments) {
    std::string bytes;
    // A missing file adds nothing and is not a fault; any other read error is passed on unchanged.
    if (auto e = ReadFileBytes(path, bytes)) {
        if (e->kind == ChartFileError::Kind::NotFound) return std::nullopt;
        return e;
    }
    return ParseRetainedChartsText(bytes, path, dateOrder, into, problems, moments);
}

// If any chart's date cannot be split in dateOrder, or its zone is not finite, the whole format
// fails with a Write error naming that chart's 1-based index. In that case `bytes` is left
// untouched, because it is assigned only at the end.
std::optional<ChartFileError> FormatRetainedChartsText(const TBirthChartCollection& charts, int dateOrder,
                                                       const std::string& fileLabel, std::string& bytes) {
    ChartLineWriter w;
    // The size is an estimate for reserving only: about 160 bytes per chart plus the count line.
    w.Reserve(static_cast<size_t>(charts.Count()) * 160 + 8);
    // The count goes first, as the parser reads it.
    w.Int(charts.Count());
    int index = 0;
    for (const TBirthChartItem& c : charts) {
        ++index;
        CalendarDate d;
        std::optional<std::string> why = SplitChartDate(c, dateOrder, d);
        if (!why && !std::isfinite(c.TimeZone())) why = "the time zone is not a number";
        if (why)
            return ChartFileError{fileLabel, 0,
                                  std::string(kChartFileNotWritten) + " chart " + std::to_string(index) +
                                      " \"" + c.ChartName() + "\": " + *why,
                                  ChartFileError::Kind::Write};
        w.Text(c.ChartName());
        w.Int(d.year);
        w.Int(d.month);
        w.Int(d.day);
        w.Text(c.Time());
        w.Text(c.PlaceName());
        w.Text(c.Latitude());
        w.Text(c.Longitude());
        w.Real(c.TimeZone());
        w.Text(c.ZoneInfo());
        w.Bool(c.Saved());
        w.Int(c.ChartType());
        w.Text(c.RoddenRating());
        w.Text(c.Notes());
    }
    bytes = w.TakeBytes();
    return std::nullopt;
}

// Formatting comes before the lock, so a chart that cannot be written fails without touching the
// file. The lock comes before the check of the old file, so the check and the replacement see the
// same file.
std::optional<ChartFileError> WriteRetainedCharts(const std::string& path, const TBirthChartCollection& charts,
                                                  int dateOrder) {
    std::string bytes;
    if (auto e = FormatRetainedChartsText(charts, dateOrder, path, bytes)) return e;
    UserFileLock lock;
    if (auto e = lock.Acquire(path)) return NotWritten(e);
    // Retained charts the last session could not read back are not overwritten
    // unseen; "&Clear Retained" discards them on purpose.
    std::string old;
    if (auto e = ReadFileBytes(path, old)) {
        if (e->kind != ChartFileError::Kind::NotFound) return NotWritten(e);
    } else {
        TBirthChartCollection scratch;
        // The old file is parsed into a throwaway collection only to learn whether it reads
        // completely.
        if (auto bad = ParseRetainedChartsText(old, path, dateOrder, scratch)) return NotWritten(NotReadCompletely(*bad));
    }
    return NotWritten(WriteFileAtomically(path, bytes));
}

// Existence is tested before the lock, so a missing file needs no lock, and again after it, since
// the file may be gone once the lock is held. With an error code, an existence error counts as
// missing.
std::optional<ChartFileError> ClearRetainedCharts(const std::string& path) {
    UserFileLock lock;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    if (auto e = lock.Acquire(path)) return NotWritten(e);
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    // The single count line ends with CR LF, so the file ends with a line end as the parser
    // expects.
    return NotWritten(WriteFileAtomically(path, "0\r\n"));
}

// Only a trailing ".cht" is cut, in any letter case: "A.CHT" gives "A", ".cht" gives an empty
// name, and a three-character name is returned as it is.
std::string ChartNameWithoutCht(std::string_view name) {
    if (name.size() >= 4) {
        std::string_view tail = name.substr(name.size() - 4);
        std::string lower;
        for (char c : tail) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == ".cht") return std::string(name.substr(0, name.size() - 4));
    }
    return std::string(name);
}

}  // namespace quorvel
