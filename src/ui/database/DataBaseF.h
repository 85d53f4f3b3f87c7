#pragma once
// TFormDataBase: the chart database ("Chart Database"). It lists the charts
// of a registered chart file (or of all of them: "Open All Files"), shows a
// chart's details, searches one file or all files by name, opens charts into
// the chart window and deletes charts from their file. Every row knows the
// file it came from, so a deletion only ever rewrites that file. Reading and
// searching large files runs on a worker thread with a busy indicator. What
// was read is kept (ChartFileCache.h): a search reads only files changed since.
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "chartfiles/CMBirthCharts.h"
#include "ui/common/UtilitiesF.h"
#include "ui/database/ChartFileCache.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTableView;

namespace quorvel {

class SettingsStore;

// One row: the chart and the file it was read from, seen where the file's
// charts are kept (no copy). The column texts are made when asked for, so
// 100 000 rows cost no 600 000 strings.
struct TChartRow {
    const TBirthChartItem& chart;
    const QString& file;
};

// The column texts of a chart: "Name", "Date", "Time", "Julian Date" (of the
// local date and time, shortest form), "Type", "Source".
std::array<QString, 6> ChartRowTexts(const TBirthChartItem& chart);
QString ChartColumnText(const TBirthChartItem& chart, int column);
// The details the memo shows for one chart.
QString ChartDetailsText(const TBirthChartItem& chart);

// The Moon degree as the database writes it: 23 characters, " 1.23450000000000E+0001"
// (a sign or space, one digit, a point, 14 digits, "E", the exponent's sign and four digits).
std::string FormatMoonDegree23(double value);
// Deletes every chart named in `names` from the chart file, under its lock,
// after reading it completely; the file is replaced whole, the Moon degrees
// in the 23-character form. Any fault leaves the file as it was. `deleted`
// gets the number of charts removed.
std::optional<ChartFileError> DeleteChartsFromFile(const std::string& path, const std::set<std::string>& names,
                                                   int dateOrder, int* deleted = nullptr);

// The rows of a list: charts of files as read, each row a reference to one
// (a file's index and the chart's); sorting orders the column's text.
class TChartListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    struct Ref {
        std::uint32_t source = 0;  // in Sources()
        std::uint32_t index = 0;   // of the chart in that file's charts
    };
    void SetRows(std::vector<TChartFileChartsPtr> sources, std::vector<Ref> rows);
    // Every chart of the files, file after file.
    void SetAll(std::vector<TChartFileChartsPtr> sources);
    const std::vector<TChartFileChartsPtr>& Sources() const { return fSources; }
    // The rows in the order they were read (not the shown order).
    const std::vector<Ref>& Refs() const { return fRows; }
    TChartRow RowOf(const Ref& ref) const {
        const TChartFileCharts& s = *fSources[ref.source];
        return {s.charts[ref.index], s.file};
    }
    // The row shown at position r.
    TChartRow Row(int r) const { return RowOf(fRows.at(static_cast<size_t>(fOrder.at(static_cast<size_t>(r))))); }
    // The text of column c of the row shown at position r.
    QString Text(int r, int c) const { return ChartColumnText(Row(r).chart, c); }
    // A copy of the chart shown at position r, numbered by that position.
    TBirthChartItem ChartCopy(int r) const;
    // Where each row (in the order read) is shown.
    std::vector<int> ShownRows() const;
    // Removes the rows for which `drop` says so.
    void RemoveIf(const std::function<bool(const TChartRow&)>& drop);

private:
    const TBirthChartItem& ChartAt(size_t i) const { return RowOf(fRows[i]).chart; }
    std::vector<TChartFileChartsPtr> fSources;
    std::vector<Ref> fRows;
    std::vector<int> fOrder;  // shown position -> index in fRows; sorting moves only these
};

struct DataBaseServices {
    SettingsStore* Store = nullptr;
    // Adds copies of the charts to the chart window's open charts.
    std::function<void(const std::vector<TBirthChartItem>& charts)> OpenCharts;
    std::function<void(int context)> Help;
    // The order of the date texts of charts whose record names no date style
    // (the monitor's date style); American when not given.
    std::function<int()> DateOrder;
    bool RecordMessages = false;
};

class TFormDataBase : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kAllFiles = "Open All Files";
    static constexpr int kHelpContext = 2160;

    explicit TFormDataBase(DataBaseServices services, QWidget* parent = nullptr);
    ~TFormDataBase() override;

    QComboBox* CBFileList = nullptr;
    QTableView* ListViewCharts = nullptr;
    QTableView* ListViewFound = nullptr;
    QPlainTextEdit* MemoChartData = nullptr;
    QLineEdit* EditSearch = nullptr;
    QCheckBox* CBCaseSensitive = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnSearchAll = nullptr;
    QPushButton* btnOpenResult = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    QLabel* LblCharts = nullptr;
    QLabel* LblSelected = nullptr;
    QLabel* LblFoundCharts = nullptr;
    QLabel* LblFoundSelected = nullptr;
    QProgressBar* Progress = nullptr;
    QSplitter* SplitMain = nullptr;

    TChartListModel& Charts() { return fCharts; }
    TChartListModel& Found() { return fFound; }
    TMessenger& Messenger() { return fMessenger; }

    // The file list again: "Open All Files" and the registered files.
    void LoadFileList();
    // Loads entry `index` of the file list (0: every registered file).
    void LoadEntry(int index);
    void Search();
    void SearchAll();
    void OpenSelected();
    void OpenResult();
    void DeleteSelected();
    // Shows the details of a row of the charts list (or of the results list).
    void ShowDetails(int row, bool found = false);
    // True while a worker reads or searches.
    bool Busy() const { return fWorker.joinable(); }
    // Waits for the worker and takes its result (tests, benchmarks).
    void WaitIdle();
    // Files of the last load or search that no longer exist.
    const QStringList& MissingFiles() const { return fMissing; }
    // How many times a chart file was read so far (an unchanged file is read once).
    int FilesRead() const { return fCache.Reads(); }
    void StoreSettings();
    // The files changed on disk (restored, written): the list and the chosen entry read again.
    void Reload();
    // "&Help" and F1: the guide's page on this window.
    void ShowHelp();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    struct Loaded;
    void RestoreSettings();
    void UpdateButtons();
    void UpdateCounters();
    // Reads `files` on the worker; `done` takes the rows on the UI thread.
    // With `filter`, only charts whose name contains it are kept.
    void StartRead(QStringList files, std::function<void(Loaded&)> done, QString filter = {},
                   bool caseSensitive = false);
    void Finish(std::shared_ptr<Loaded> result, unsigned generation);
    void ShowFound(const TChartListModel& rows);
    std::vector<int> SelectedRows(QTableView* view) const;
    bool Matches(const QString& name, const QString& text, bool caseSensitive) const;

    DataBaseServices fServices;
    int Order() const { return fServices.DateOrder ? fServices.DateOrder() : 0; }
    TMessenger fMessenger;
    TChartFileCache fCache;
    TChartListModel fCharts;
    TChartListModel fFound;
    std::thread fWorker;
    std::atomic<unsigned> fGeneration{0};
    std::function<void(Loaded&)> fDone;
    std::shared_ptr<Loaded> fPending;
    QStringList fMissing;
    bool fRestored = false;
};

}  // namespace quorvel
