#include "chartfiles/CMBirthCharts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace quorvel {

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
    for (size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i].ChartName() == name) return static_cast<int>(i);
    return -1;
}

std::optional<ChartFileError> NotWritten(std::optional<ChartFileError> e) {
    if (e) e->message = std::string(kChartFileNotWritten) + " " + e->message;
    return e;
}

// ---- Dates --------------------------------------------------------------

bool TakeChartDate(ChartLineReader& reader, int dateOrder, std::string& dateText) {
    const int yearLine = reader.NextLineNumber();
    CalendarDate d;
    if (!reader.TakeInt(d.year, "the year") || !reader.TakeInt(d.month, "the month") ||
        !reader.TakeInt(d.day, "the day"))
        return false;
    if (auto problem = DateRangeProblem(d)) {
        int line = yearLine + 2;  // the day
        if (d.month < 1 || d.month > 12)
            line = yearLine + 1;
        else if (d.year < -4712)
            line = yearLine;
        reader.SetError(reader.Fault(line, *problem));
        return false;
    }
    dateText = FormatDateText(d, dateOrder);
    // A year too long for the date text (which is read to 13 characters)
    // could never be written back: refuse it here rather than on saving.
    if (auto back = ParseDateText(dateText, dateOrder); !back || !(*back == d)) {
        reader.SetError(reader.Fault(yearLine, "This year does not exist in any calendar"));
        return false;
    }
    return true;
}

std::optional<std::string> SplitChartDate(const TBirthChartItem& chart, int dateOrder, CalendarDate& date) {
    auto d = ParseDateText(chart.Date(), dateOrder);
    if (!d) return "'" + chart.Date() + "' is not a date in the " + DateStyleName(dateOrder) + " style";
    if (auto problem = DateRangeProblem(*d)) return "'" + chart.Date() + "': " + *problem;
    date = *d;
    return std::nullopt;
}

// ---- Chart file -------------------------------------------------------------

namespace {

constexpr int kLinesPerChart = 18;

std::string ChartLabel(int index) { return "chart " + std::to_string(index + 1); }

bool TakeChart(ChartLineReader& r, int dateOrder, TBirthChartItem& c) {
    std::string s;
    int i = 0;
    double x = 0;
    std::string_view ignored;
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
    if (!TakeChartDate(r, dateOrder, s)) return false;
    c.SetDate(std::move(s));
    if (!r.TakeText(s, "the time")) return false;
    c.SetTime(std::move(s));
    if (!r.TakeReal(x, "the time zone")) return false;
    c.SetTimeZone(x);
    if (!r.TakeText(s, "the zone text")) return false;
    c.SetZoneInfo(std::move(s));
    if (!r.TakeText(s, "the latitude")) return false;
    c.SetLatitude(std::move(s));
    if (!r.TakeText(s, "the longitude")) return false;
    c.SetLongitude(std::move(s));
    if (!r.TakeRaw(ignored, "the saved mark")) return false;  // always "True"; charts read here are saved
    c.SetSaved(true);
    if (!r.TakeText(s, "the notes")) return false;
    c.SetNotes(std::move(s));
    if (!r.TakeText(s, "the date style")) return false;
    c.SetDateStyle(std::move(s));
    c.SetChartIndex(0);
    return true;
}

std::optional<ChartFileError> ParseDecodedChartFile(std::string text, const std::string& fileLabel, int dateOrder,
                                                    TBirthChartCollection& into) {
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
        if (!TakeChart(r, dateOrder, c)) return r.Error();
        into.Add(std::move(c));
    }
    return std::nullopt;
}

}  // namespace

std::optional<ChartFileError> ParseChartFileText(std::string_view bytes, const std::string& fileLabel,
                                                 int dateOrder, TBirthChartCollection& into) {
    return ParseDecodedChartFile(DecodeText(bytes), fileLabel, dateOrder, into);
}

std::optional<ChartFileError> ReadChartFile(const std::string& path, int dateOrder,
                                            TBirthChartCollection& into) {
    std::string bytes;
    if (auto e = ReadFileBytes(path, bytes)) return e;
    return ParseDecodedChartFile(DecodeOwnedText(std::move(bytes)), path, dateOrder, into);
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
    w.Reserve(static_cast<size_t>(charts.Count()) * 220 + 8);
    w.Int(charts.Count());
    int index = 0;
    for (const TBirthChartItem& c : charts) {
        CalendarDate d;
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

std::optional<ChartFileError> WriteChartFile(const std::string& path, const TBirthChartCollection& charts,
                                             int dateOrder) {
    std::string bytes;
    if (auto e = FormatChartFileText(charts, dateOrder, path, bytes)) return e;
    return NotWritten(WriteFileAtomically(path, bytes));
}

std::optional<ChartFileError> CreateChartFile(const std::string& path) {
    return NotWritten(WriteFileAtomically(path, "0\r\n"));
}

// ---- Backup -----------------------------------------------------------------

std::string ChartBackupPath(const std::string& path) {
    std::filesystem::path p(path);
    p.replace_extension(".bak");
    return p.string();
}

std::optional<ChartFileError> BackupChartFile(const std::string& path) {
    std::string bytes;
    if (auto e = ReadFileBytes(path, bytes)) return e;
    return NotWritten(WriteFileAtomically(ChartBackupPath(path), bytes));
}

std::optional<ChartFileError> RestoreChartFile(const std::string& path) {
    const std::string backup = ChartBackupPath(path);
    std::string bytes;
    if (auto e = ReadFileBytes(backup, bytes)) {
        e->file = path;
        e->message = "File " + backup + " could not be restored.";
        return e;
    }
    return NotWritten(WriteFileAtomically(path, bytes));
}

}  // namespace quorvel
