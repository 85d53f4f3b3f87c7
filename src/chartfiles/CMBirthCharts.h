#pragma once
// Stored charts: the record of one chart (TBirthChartItem), collections of
// them, the component that owns one (TCMBirthCharts), and the chart file
// ".hcx" with its backup ".bak". The retained-charts file and the import of
// old ".cht" files are in ChartTextRetained.h and ChartTextImport.h.
//
// File functions never throw: they return the fault, if any, and keep in the
// collection every record read before it.
//
// Changing a chart file (adding, deleting, editing charts) goes through
// UpdateChartFile, below: it locks the file against other writers, reads it
// completely, lets the caller change the charts and replaces the file
// atomically. A file that does not read completely is never rewritten.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chartfiles/ChartText.h"
#include "chartfiles/ChartTextDate.h"

namespace quorvel {

class TCMBirthCharts;
struct ChartMomentRange;

// Chart types as stored.
inline constexpr int kChartTypeEvent = 0;
inline constexpr int kChartTypeNatal = 1;
inline constexpr int kChartTypeHorary = 2;
inline constexpr int kChartTypeTransit = 3;
inline constexpr int kChartTypeProgressed = 4;
inline constexpr int kChartTypeReturn = 5;

// "Event", "Natal", "Horary", "Transit", "Progressed"; "Return" for 5 and 6;
// empty for anything else.
std::string ChartTypeText(int chartType);

class TBirthChartItem {
public:
    double TimeZone() const { return FTimeZone; }
    void SetTimeZone(double v) { FTimeZone = v; }
    const std::string& ZoneInfo() const { return FZoneInfo; }
    void SetZoneInfo(std::string v) { FZoneInfo = std::move(v); }
    const std::string& Latitude() const { return FLatitude; }
    void SetLatitude(std::string v) { FLatitude = std::move(v); }
    const std::string& Time() const { return FTime; }
    void SetTime(std::string v) { FTime = std::move(v); }
    const std::string& ChartName() const { return FChartName; }
    void SetChartName(std::string v) { FChartName = std::move(v); }
    const std::string& Longitude() const { return FLongitude; }
    void SetLongitude(std::string v) { FLongitude = std::move(v); }
    const std::string& PlaceName() const { return FPlaceName; }
    void SetPlaceName(std::string v) { FPlaceName = std::move(v); }
    const std::string& Date() const { return FDate; }
    void SetDate(std::string v) { FDate = std::move(v); }
    const std::string& DateStyle() const { return FDateStyle; }
    void SetDateStyle(std::string v) { FDateStyle = std::move(v); }
    bool Saved() const { return FSaved; }
    void SetSaved(bool v) { FSaved = v; }
    int ChartType() const { return FChartType; }
    void SetChartType(int v) { FChartType = v; }
    double MoonDeg() const { return FMoonDeg; }
    void SetMoonDeg(double v) { FMoonDeg = v; }
    const std::string& LordOfYear() const { return FLordOfYear; }
    void SetLordOfYear(std::string v) { FLordOfYear = std::move(v); }
    const std::string& RoddenRating() const { return FRoddenRating; }
    void SetRoddenRating(std::string v) { FRoddenRating = std::move(v); }
    const std::string& DataBaseName() const { return FDataBaseName; }
    void SetDataBaseName(std::string v) { FDataBaseName = std::move(v); }
    const std::string& Notes() const { return FNotes; }
    void SetNotes(std::string v) { FNotes = std::move(v); }
    int ChartIndex() const { return FChartIndex; }
    void SetChartIndex(int v) { FChartIndex = v; }

    bool operator==(const TBirthChartItem&) const = default;

private:
    double FTimeZone = 0;
    std::string FZoneInfo;
    std::string FLatitude;
    std::string FTime;
    std::string FChartName;
    std::string FLongitude;
    std::string FPlaceName;
    std::string FDate;
    std::string FDateStyle;
    bool FSaved = false;
    int FChartType = 0;
    double FMoonDeg = 0;
    std::string FLordOfYear;
    std::string FRoddenRating;
    std::string FDataBaseName;
    std::string FNotes;
    int FChartIndex = 0;
};

// An ordered collection of chart records. Items are held by value: a
// reference from GetBirthChartItem stays good until the collection changes.
class TBirthChartCollection {
public:
    explicit TBirthChartCollection(TCMBirthCharts* owner = nullptr) : fOwner(owner) {}

    TCMBirthCharts* GetOwner() const { return fOwner; }

    TBirthChartItem& AddBirthChartItem(std::string ChartName, int ChartType, std::string DateStyle,
                                       std::string Notes, bool Saved, std::string Longitude,
                                       std::string Latitude, std::string ZoneInfo, double TimeZone,
                                       std::string Time, std::string Date, std::string PlaceName,
                                       double MoonDeg, std::string LordOfYear, std::string DataBaseName,
                                       std::string RoddenRating, int ChartIndex);
    TBirthChartItem& Add(TBirthChartItem item);

    // Throws std::out_of_range for an index outside 0..Count()-1.
    TBirthChartItem& GetBirthChartItem(int index) { return fItems.at(static_cast<size_t>(index)); }
    const TBirthChartItem& GetBirthChartItem(int index) const { return fItems.at(static_cast<size_t>(index)); }

    int Count() const { return static_cast<int>(fItems.size()); }
    bool Empty() const { return fItems.empty(); }
    void Clear() { fItems.clear(); }
    void Delete(int index) {
        GetBirthChartItem(index);  // the same range check
        fItems.erase(fItems.begin() + index);
    }
    void Reserve(int n) { fItems.reserve(static_cast<size_t>(n)); }

    // Index of the first chart with exactly this name, or -1.
    int IndexOfName(std::string_view name) const;

    std::vector<TBirthChartItem>::iterator begin() { return fItems.begin(); }
    std::vector<TBirthChartItem>::iterator end() { return fItems.end(); }
    std::vector<TBirthChartItem>::const_iterator begin() const { return fItems.begin(); }
    std::vector<TBirthChartItem>::const_iterator end() const { return fItems.end(); }

private:
    TCMBirthCharts* fOwner;
    std::vector<TBirthChartItem> fItems;
};

// The component that owns one collection of charts.
class TCMBirthCharts {
public:
    TCMBirthCharts() : fBirthChartSet(this) {}
    TCMBirthCharts(const TCMBirthCharts&) = delete;
    TCMBirthCharts& operator=(const TCMBirthCharts&) = delete;

    TBirthChartCollection& BirthChartSet() { return fBirthChartSet; }
    const TBirthChartCollection& BirthChartSet() const { return fBirthChartSet; }

private:
    TBirthChartCollection fBirthChartSet;
};

// ---- Chart file (.hcx) --------------------------------------------------
// Line 1 the number of charts, then 18 lines per chart. Dates are stored as
// year, month and day; in memory each chart's Date text is in the chart's
// own DateStyle, and dateOrder (0 month/day/year, 1 day/month/year, 2
// year/month/day) is the order of those whose style names none.

// A chart of a file with a fault ChartValueFault (ChartCheck.h) finds: a
// value chart entry would refuse, or a moment outside the ephemeris. The
// chart is kept (rewriting the file keeps it as it was), but it must not be
// cast: batches skip it and report `error`.
struct ChartRecordProblem {
    int index = 0;         // the chart's index in the collection read into
    ChartFileError error;  // file, line of the value, and what is wrong
};

// Nothing when the time zone can be a chart's: within 24 hours either way.
std::optional<std::string> ChartZoneProblem(double hoursWest);

// Appends the charts of the file to `into`. Each read chart has Saved True
// and ChartIndex 0, and its Date text in dateOrder. A missing file gives
// kChartFileNotFound; a fault gives the file and line, and the charts read
// before the faulty one stay appended. Any fault means the file was not read
// completely: a record cut short or holding text where a number belongs,
// fewer or more records than line 1 announces, not a regular file, larger
// than kMaxUserFileBytes, a last record without its final line end (a file
// cut short). Charts with impossible values are no fault: they are appended,
// and listed in `problems` when it is given (the values are only checked
// then; the moment too when `moments` is given).
std::optional<ChartFileError> ReadChartFile(const std::string& path, int dateOrder, TBirthChartCollection& into,
                                            std::vector<ChartRecordProblem>* problems = nullptr,
                                            const ChartMomentRange* moments = nullptr);
// The same over text already in memory; `fileLabel` names it in faults.
std::optional<ChartFileError> ParseChartFileText(std::string_view bytes, const std::string& fileLabel,
                                                 int dateOrder, TBirthChartCollection& into,
                                                 std::vector<ChartRecordProblem>* problems = nullptr,
                                                 const ChartMomentRange* moments = nullptr);

// Changes a chart file; the tool and every window that saves, edits or
// deletes charts of a file go through it:
//   1. takes the file's lock (UserFileLock), waiting for another writer;
//   2. reads the whole file (ReadChartFile); a missing file, one that does
//      not read completely and a read-only one are refused here, with the
//      fault, and `mutate` is not called;
//   3. calls `mutate` with the file's charts and their value problems; it
//      changes `charts` and returns true to write them, false to leave the
//      file as it is (it keeps any reason of its own);
//   4. rewrites the file atomically (WriteFileAtomically) and lets go of the
//      lock.
// On any fault the file stays as it was. Write faults carry the chart file
// manager's "Chart File not written to!".
using ChartFileMutator =
    std::function<bool(TBirthChartCollection& charts, const std::vector<ChartRecordProblem>& problems)>;
// `wait` bounds the wait for another writer (a window may want it short).
std::optional<ChartFileError> UpdateChartFile(const std::string& path, int dateOrder, const ChartFileMutator& mutate,
                                              std::chrono::milliseconds wait = kUserFileLockWait);

// Rewrites the file whole with `charts` (a "save as"), under the file's lock.
// An existing file that does not read completely is refused, as is a
// read-only one. A chart whose Date cannot be read in dateOrder, or whose
// numbers are not finite, stops the write before any byte reaches the disk;
// the old file stays as it was.
std::optional<ChartFileError> WriteChartFile(const std::string& path, const TBirthChartCollection& charts,
                                             int dateOrder);
// The file's bytes, or the fault that keeps it from being written.
std::optional<ChartFileError> FormatChartFileText(const TBirthChartCollection& charts, int dateOrder,
                                                  const std::string& fileLabel, std::string& bytes);

// A new, empty chart file: the single line "0". An existing file is left
// alone and the answer is a fault saying it exists.
std::optional<ChartFileError> CreateChartFile(const std::string& path);

// The backup's path: the file's extension (".hcx") replaced by ".bak".
std::string ChartBackupPath(const std::string& path);
// Replaces the backup by a copy of the file, under the file's lock. Only a
// file that reads completely is copied: a damaged one never replaces the
// backup (the fault says so and the backup stays as it was).
std::optional<ChartFileError> BackupChartFile(const std::string& path);
// Copies the backup over the file, under the file's lock. A missing backup
// gives the message "File <backup> could not be restored."; a backup that
// does not read completely is refused. Either way the file stays as it was.
std::optional<ChartFileError> RestoreChartFile(const std::string& path);

// A write fault in the chart file manager's words: "Chart File not written
// to! " and the reason.
std::optional<ChartFileError> NotWritten(std::optional<ChartFileError> e);

// The order of a chart's Date text: its own DateStyle, or `fallback` when
// the style names none ("American", "European", "Scientific").
int ChartDateOrder(const TBirthChartItem& chart, int fallback);
// The year, month and day of a chart's Date text in its own style (the
// fallback order when it has none), or the fault.
std::optional<std::string> SplitChartDate(const TBirthChartItem& chart, int fallbackOrder, CalendarDate& date);

}  // namespace quorvel
