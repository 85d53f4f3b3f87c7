/*
 * Keeps the chart collection and the chart file's text form: a count line, then 18 lines per
 * chart. Reading parses each record with TakeChart into a TBirthChartItem, optionally noting
 * checked values that have a problem together with the file lines they came from. Writing formats
 * the charts back in the same order, checking each chart's date and numbers before any byte is
 * produced. Each change to a file takes that file's lock and writes through WriteFileAtomically.
 * Update and write leave an existing file that does not read completely as it is. Backup and
 * restore copy bytes only after they parse.
 */
#include "chartfiles/CMBirthCharts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "chartfiles/ChartTextDate.h"
#include "chartfiles/ChartCheck.h"
#include "chartfiles/ChartTextPlace.h"
#include "time/TimeText.h"

namespace quorvel {

// Types 5 and 6 both read "Return"; any other unknown type gives an empty text.
std::string ChartTypeText(int chartType) {
    switch (chartType) {
        case 0: return "Event";
        case 1: return "Natal";
        case 2: return "Horary";
        case 3: return "Transit";
        case 4: return "Progressed";
        case 5:
        case 6: return "Return";
        default: return "";
    }
}

// ---- Collection -----------------------------------------------------------

TBirthChartItem& TBirthChartCollection::AddBirthChartItem(
    std::string ChartName, int ChartType, std::string DateStyle, std::string Notes, bool Saved,
    std::string Longitude, std::string Latitude, std::string ZoneInfo, double TimeZone, std::string Time,
    std::string Date, std::string PlaceName, double MoonDeg, std::string LordOfYear, std::string DataBaseName,
    std::string RoddenRating, int ChartIndex) {
    // Each argument goes to its setter, and the item is appended through Add, which returns the
    // stored item.
    TBirthChartItem item;
    item.SetChartName(std::move(ChartName));
    item.SetChartType(ChartType);
    item.SetDateStyle(std::move(DateStyle));
    item.SetNotes(std::move(Notes));
    item.SetSaved(Saved);
    item.SetLongitude(std::move(Longitude));
    item.SetLatitude(std::move(Latitude));
    item.SetZoneInfo(std::move(ZoneInfo));
    item.SetTimeZone(TimeZone);
    item.SetTime(std::move(Time));
    item.SetDate(std::move(Date));
    item.SetPlaceName(std::move(PlaceName));
    item.SetMoonDeg(MoonDeg);
    item.SetLordOfYear(std::move(LordOfYear));
    item.SetDataBaseName(std::move(DataBaseName));
    item.SetRoddenRating(std::move(RoddenRating));
    item.SetChartIndex(ChartIndex);
    return Add(std::move(item));
}

TBirthChartItem& TBirthChartCollection::Add(TBirthChartItem item) {
    fItems.push_back(std::move(item));
    return fItems.back();
}

int TBirthChartCollection::IndexOfName(std::string_view name) const {
    // The first chart whose name matches exactly, or -1 when none does.
    for (size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i].ChartName() == name) return static_cast<int>(i);
    return -1;
}

std::optional<ChartFileError> NotWritten(std::optional<ChartFileError> e) {
    // Prefixes the not-written text to an error; no error passes through as none.
    if (e) e->message = std::string(kChartFileNotWritten) + " " + e->message;
    return e;
}

// ---- Dates --------------------------------------------------------------

int ChartDateOrder(const TBirthChartItem& chart, int fallback) {
    // The chart's style name decides the order; a name that is not a known style falls back.
    return DateOrderFromStyleName(chart.DateStyle()).value_or(fallback);
}

std::optional<std::string> SplitChartDate(const TBirthChartItem& chart, int fallbackOrder, CalendarDate& date) {
    const int dateOrder = ChartDateOrder(chart, fallbackOrder);
    // The date text is parsed in the chart's own order, then range-checked; on either failure date
    // is left untouched and the text is quoted in the reason.
    auto d = ParseDateText(chart.Date(), dateOrder);
    if (!d) return "'" + chart.Date() + "' is not a date in the " + DateStyleName(dateOrder) + " style";
    if (auto problem = DateRangeProblem(*d)) return "'" + chart.Date() + "': " + *problem;
    date = *d;
    return std::nullopt;
}

std::optional<std::string> ChartZoneProblem(double hoursWest) {
    // Accepts a finite offset from -24 to 24 hours inclusive; NaN or infinity fails the finite
    // test.
    if (!std::isfinite(hoursWest) || hoursWest < -24 || hoursWest > 24)
        return "the time zone " + FormatRealText(hoursWest) + " lies beyond 24 hours either way";
    return std::nullopt;
}

// ---- Chart file -------------------------------------------------------------

namespace {

// One record is this many lines, as TakeChart reads them and FormatChartFileText writes them.
constexpr int kLinesPerChart = 18;

std::string ChartLabel(int index) { return "chart " + std::to_string(index + 1); }

// Reads one record; `lines` gets the line of each value that is checked.
bool TakeChart(ChartLineReader& r, int dateOrder, TBirthChartItem& c, ChartValueLines& lines) {
    std::string s;
    int i = 0;
    double x = 0;
    std::string_view ignored;
    // Only the lines of values ChartValueFault checks are noted. Month and day lie on the two
    // lines after the year, so their numbers are derived from it.
    lines.name = r.NextLineNumber();
    if (!r.TakeText(s, "the chart name")) return false;
    c.SetChartName(std::move(s));
    if (!r.TakeInt(i, "the chart type")) return false;
    c.SetChartType(i);
    if (!r.TakeText(s, "the source")) return false;
    c.SetRoddenRating(std::move(s));
    if (!r.TakeText(s, "the chart file path")) return false;
    c.SetDataBaseName(std::move(s));
    if (!r.TakeText(s, "the lord of the year")) return false;
    c.SetLordOfYear(std::move(s));
    if (!r.TakeReal(x, "the Moon degree")) return false;
    c.SetMoonDeg(x);
    if (!r.TakeText(s, "the place")) return false;
    c.SetPlaceName(std::move(s));
    // A date no calendar has is kept as written; the chart is not cast.
    lines.year = r.NextLineNumber();
    lines.month = lines.year + 1;
    lines.day = lines.year + 2;
    CalendarDate d;
    if (!r.TakeInt(d.year, "the year") || !r.TakeInt(d.month, "the month") || !r.TakeInt(d.day, "the day"))
        return false;
    lines.time = r.NextLineNumber();
    if (!r.TakeText(s, "the time")) return false;
    c.SetTime(std::move(s));
    lines.zone = r.NextLineNumber();
    if (!r.TakeReal(x, "the time zone")) return false;
    c.SetTimeZone(x);
    if (!r.TakeText(s, "the zone text")) return false;
    c.SetZoneInfo(std::move(s));
    lines.latitude = r.NextLineNumber();
    if (!r.TakeText(s, "the latitude")) return false;
    c.SetLatitude(std::move(s));
    lines.longitude = r.NextLineNumber();
    if (!r.TakeText(s, "the longitude")) return false;
    c.SetLongitude(std::move(s));
    // The saved mark is read without being checked.
    if (!r.TakeRaw(ignored, "the saved mark")) return false;  // always "True"; charts read here are saved
    c.SetSaved(true);
    if (!r.TakeText(s, "the notes")) return false;
    c.SetNotes(std::move(s));
    if (!r.TakeText(s, "the date style")) return false;
    c.SetDateStyle(std::move(s));
    // The Date text in the chart's own style (dateOrder when it names none).
    c.SetDate(FormatDateText(d, ChartDateOrder(c, dateOrder)));
    c.SetChartIndex(0);
    return true;
}

std::optional<ChartFileError> ParseDecodedChartFile(std::string text, const std::string& fileLabel, int dateOrder,
                                                    TBirthChartCollection& into,
                                                    std::vector<ChartRecordProblem>* problems,
                                                    const ChartMomentRange* moments) {
    ChartLineReader r(fileLabel, std::move(text));
    if (r.AtEnd()) return r.Fault(1, "the file is empty; expected the number of charts");
    long long n = 0;
    if (!r.TakeInt(n, "the number of charts")) return r.Error();
    if (n < 0) return r.Fault(1, "'" + std::to_string(n) + "' is not a valid number of charts");

    // Reserve only what the file can hold, whatever its first line claims.
    const long long fits = static_cast<long long>(r.LinesLeft() / kLinesPerChart);
    into.Reserve(into.Count() + static_cast<int>(std::min(n, fits)));
    for (long long k = 0; k < n; ++k) {
        if (r.AtEnd())
            return r.Fault(1, "the file announces " + std::to_string(n) + " charts but holds only " +
                                  std::to_string(k));
        r.SetRecordLabel(ChartLabel(static_cast<int>(k)));
        TBirthChartItem c;
        ChartValueLines lines;
        // Charts already read stay in into when a later record fails.
        if (!TakeChart(r, dateOrder, c, lines)) return r.Error();
        // A file cut inside its last value (the date style) still reads;
        // the missing line end and a style no chart has show the cut. Old
        // files without the last line end but with a whole style still read.
        if (k == n - 1 && r.AtEnd() && !r.EndsWithLineEnd() && !DateOrderFromStyleName(c.DateStyle()))
            return r.Fault(r.NextLineNumber() - 1, "the file ends inside " + ChartLabel(static_cast<int>(k)) +
                                                       " without a line end: its last value may be cut short");
        // A problem is tied to the index the chart will have in into, which counts charts already
        // there before this file.
        if (problems)
            if (auto fault = ChartValueFault(c, dateOrder, fileLabel, lines, moments))
                problems->push_back({into.Count(), std::move(*fault)});
        into.Add(std::move(c));
    }
    // After the last record, anything left over is reported.
    return CheckNothingFollows(r, n, "chart");
}

}  // namespace

std::optional<ChartFileError> ParseChartFileText(std::string_view bytes, const std::string& fileLabel,
                                                 int dateOrder, TBirthChartCollection& into,
                                                 std::vector<ChartRecordProblem>* problems,
                                                 const ChartMomentRange* moments) {
    return ParseDecodedChartFile(DecodeText(bytes), fileLabel, dateOrder, into, problems, moments);
}

std::optional<ChartFileError> ReadChartFile(const std::string& path, int dateOrder, TBirthChartCollection& into,
                                            std::vector<ChartRecordProblem>* problems,
                                            const ChartMomentRange* moments) {
    std::string bytes;
    // Read errors, not-found among them, come back as they are.
    if (auto e = ReadFileBytes(path, bytes)) return e;
    return ParseDecodedChartFile(DecodeOwnedText(std::move(bytes)), path, dateOrder, into, problems, moments);
}

std::optional<ChartFileError> FormatChartFileText(const TBirthChartCollection& charts, int dateOrder,
                                                  const std::string& fileLabel, std::string& bytes) {
    auto fault = [&](int index, const TBirthChartItem& c, const std::string& why) {
        return ChartFileError{fileLabel, 0,
                              std::string(kChartFileNotWritten) + " " + ChartLabel(index) + " \"" +
                                  c.ChartName() + "\": " + why,
                              ChartFileError::Kind::Write};
    };
    ChartLineWriter w;
    // Room is reserved at about 220 bytes per chart.
    w.Reserve(static_cast<size_t>(charts.Count()) * 220 + 8);
    w.Int(charts.Count());
    int index = 0;
    for (const TBirthChartItem& c : charts) {
        CalendarDate d;
        // Each chart's date is split in its own order before its lines are written; the first
        // chart that fails stops the formatting, and bytes is left untouched.
        if (auto why = SplitChartDate(c, dateOrder, d)) return fault(index, c, *why);
        if (!std::isfinite(c.TimeZone())) return fault(index, c, "the time zone is not a number");
        if (!std::isfinite(c.MoonDeg())) return fault(index, c, "the Moon degree is not a number");
        w.Text(c.ChartName());
        w.Int(c.ChartType());
        w.Text(c.RoddenRating());
        w.Text(c.DataBaseName());
        w.Text(c.LordOfYear());
        w.Real(c.MoonDeg());
        w.Text(c.PlaceName());
        // The year, month and day lines come from the parsed date, not the date text.
        w.Int(d.year);
        w.Int(d.month);
        w.Int(d.day);
        w.Text(c.Time());
        w.Real(c.TimeZone());
        w.Text(c.ZoneInfo());
        w.Text(c.Latitude());
        w.Text(c.Longitude());
        w.Bool(true);  // a chart in a chart file is saved
        w.Text(c.Notes());
        w.Text(c.DateStyle());
        ++index;
    }
    bytes = w.TakeBytes();
    return std::nullopt;
}

namespace {

// The old file, which must read completely before anything replaces it. A
// missing file is only allowed when `mayBeNew`.
std::optional<ChartFileError> ReadWholeOldFile(const std::string& path, int dateOrder, bool mayBeNew,
                                               TBirthChartCollection& charts,
                                               std::vector<ChartRecordProblem>* problems) {
    // The old charts and their problems go into the given collection. A missing file passes only
    // when mayBeNew; any other error is reported as not read completely.
    auto e = ReadChartFile(path, dateOrder, charts, problems);
    if (!e) return std::nullopt;
    if (e->kind == ChartFileError::Kind::NotFound) {
        if (mayBeNew) return std::nullopt;
        return e;
    }
    return NotReadCompletely(*e);
}

}  // namespace

std::optional<ChartFileError> UpdateChartFile(const std::string& path, int dateOrder, const ChartFileMutator& mutate,
                                              std::chrono::milliseconds wait) {
    UserFileLock lock;
    // When the lock cannot be taken and the file does not exist, not-found is reported instead of
    // the lock error.
    if (auto e = lock.Acquire(path, wait)) {
        // No lock beside a file in a folder that does not exist: the file is missing.
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            return ChartFileError{path, 0, std::string(kChartFileNotFound), ChartFileError::Kind::NotFound};
        return NotWritten(e);
    }
    TBirthChartCollection charts;
    std::vector<ChartRecordProblem> problems;
    // The file must already exist and read completely before the mutator sees it.
    if (auto e = ReadWholeOldFile(path, dateOrder, false, charts, &problems)) return e;
    if (auto e = ReplaceProblem(path)) return NotWritten(e);
    // A mutator that returns false ends the update with nothing written and no error.
    if (!mutate(charts, problems)) return std::nullopt;
    std::string bytes;
    if (auto e = FormatChartFileText(charts, dateOrder, path, bytes)) return e;
    return NotWritten(WriteFileAtomically(path, bytes));
}

std::optional<ChartFileError> WriteChartFile(const std::string& path, const TBirthChartCollection& charts,
                                             int dateOrder) {
    std::string bytes;
    // Formatting comes before the lock, so a chart that cannot be written stops the call before
    // the file is touched.
    if (auto e = FormatChartFileText(charts, dateOrder, path, bytes)) return e;
    UserFileLock lock;
    if (auto e = lock.Acquire(path)) return NotWritten(e);
    TBirthChartCollection old;
    // An existing old file must read completely; its charts are then discarded.
    if (auto e = ReadWholeOldFile(path, dateOrder, true, old, nullptr)) return e;
    return NotWritten(WriteFileAtomically(path, bytes));
}

std::optional<ChartFileError> CreateChartFile(const std::string& path) {
    UserFileLock lock;
    if (auto e = lock.Acquire(path)) return NotWritten(e);
    std::error_code ec;
    // symlink_status counts a link as existing even if it points nowhere.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return ChartFileError{path, 0, "The file already exists; it was left as it is.", ChartFileError::Kind::Write};
    // A count of zero with a line end: a chart file with no charts.
    return NotWritten(WriteFileAtomically(path, "0\r\n"));
}

// ---- Backup -----------------------------------------------------------------

std::string ChartBackupPath(const std::string& path) {
    std::filesystem::path p(path);
    // "charts.dat" becomes "charts.bak"; a path with no extension gets ".bak" added.
    p.replace_extension(".bak");
    return p.string();
}

std::optional<ChartFileError> BackupChartFile(const std::string& path) {
    UserFileLock lock;
    if (auto e = lock.Acquire(path)) return NotWritten(e);
    std::string bytes;
    // The file must exist and parse completely in the scientific date order; its bytes are then
    // copied as they are.
    if (auto e = ReadFileBytes(path, bytes)) return e;
    TBirthChartCollection charts;
    if (auto e = ParseChartFileText(bytes, path, kDateOrderScientific, charts)) {
        e->message += "; it does not read completely, so it was not copied and the backup " +
                      ChartBackupPath(path) + " was left as it is.";
        return e;
    }
    return NotWritten(WriteFileAtomically(ChartBackupPath(path), bytes));
}

std::optional<ChartFileError> RestoreChartFile(const std::string& path) {
    UserFileLock lock;
    if (auto e = lock.Acquire(path)) return NotWritten(e);
    const std::string backup = ChartBackupPath(path);
    std::string bytes;
    if (auto e = ReadFileBytes(backup, bytes)) {
        // A missing backup is reported against the chart file, with a message naming the backup.
        if (e->kind == ChartFileError::Kind::NotFound) {
            e->file = path;
            e->message = "File " + backup + " could not be restored.";
        } else {
            e->message += " " + path + " was left as it is.";
        }
        return e;
    }
    TBirthChartCollection charts;
    // The backup must parse completely before its bytes replace the file.
    if (auto e = ParseChartFileText(bytes, backup, kDateOrderScientific, charts)) {
        e->message += "; the backup does not read completely, so " + path + " was left as it is.";
        return e;
    }
    return NotWritten(WriteFileAtomically(path, bytes));
}

}  // namespace quorvel
