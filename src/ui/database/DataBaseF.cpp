/*
 * Runs the chart database window and its list models. Chart files are read on a worker thread
 * through a TChartFileCache. Each read returns to the GUI thread in Finish, which applies it only
 * if its generation is still the newest. TChartListModel shows charts as references into shared
 * per-file results, with a separate shown order, so sorting never copies charts. Deleting rewrites
 * each affected file under its lock, drops it from the cache and prunes both lists; layout and
 * options go to the settings store on hide.
 */
#include "ui/database/DataBaseF.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "settings/SettingsStore.h"
#include "time/CMDateTime.h"
#include "time/TimeText.h"
#include "ui/database/SaveChartF.h"
#include "ui/common/WidgetNaming.h"
#include "ui/common/WindowPlacement.h"

namespace quorvel {

namespace {
// Settings section for this window's column widths, splitter, size, place and search option.
constexpr std::string_view kSection = "DataBaseF";
// Header labels, ColumnKey and the sort share this column order, so the six entries must line up.
constexpr std::array<const char*, 6> kColumns = {"Name", "Date", "Time", "Julian Date", "Type", "Source"};
// Column widths used when no stored width exists.
constexpr std::array<int, 6> kDesignWidths = {150, 120, 90, 110, 80, 80};
}  // namespace

namespace {
// Empty when the date does not split or the time does not parse; the parsed time is added to the
// day before conversion.
std::string JulianDateText(const TBirthChartItem& c) {
    CalendarDate d;
    const auto time = ParseTimeText(c.Time());
    // Charts read from files carry their own date style.
    if (SplitChartDate(c, kDateOrderAmerican, d) || !time) return {};
    return FormatRealText(CalendarToJDOn(d.year, d.month, d.day + *time, d.day));
}

// The column's text as the bytes the sort compares (UTF-8 orders as the characters do).
std::string ColumnKey(const TBirthChartItem& c, int column) {
    // Column 5 and any out-of-range column fall to the source rating.
    switch (column) {
    case 0: return c.ChartName();
    case 1: return c.Date();
    case 2: return c.Time();
    case 3: return JulianDateText(c);
    case 4: return ChartTypeText(c.ChartType());
    default: return c.RoddenRating();
    }
}

// The date, time and Julian date columns order by the moment, not by their
// text ("1/15/1985" < "7/4/1985" < "4/15/1990"); unreadable ones come first.
std::optional<double> MomentKey(const TBirthChartItem& c, int column) {
    // Unreadable values give nothing, and an empty optional compares below every value, so they
    // come first ascending and last descending.
    const auto time = ParseTimeText(c.Time());
    // The time column sorts by the parsed time alone.
    if (column == 2) return time ? std::optional<double>(*time) : std::nullopt;
    CalendarDate d;
    if (SplitChartDate(c, kDateOrderAmerican, d) || !time) return std::nullopt;
    // Date and Julian date columns both sort by the full moment, so charts of one day are also
    // ordered by time.
    return CalendarToJDOn(d.year, d.month, d.day + *time, d.day);
}
}  // namespace

QString ChartColumnText(const TBirthChartItem& c, int column) { return Q(ColumnKey(c, column)); }

std::array<QString, 6> ChartRowTexts(const TBirthChartItem& c) {
    std::array<QString, 6> t;
    for (int i = 0; i < 6; ++i) t[static_cast<size_t>(i)] = ChartColumnText(c, i);
    return t;
}

// Seven lines: name; date, time and zone; place; latitude and longitude; type; source; notes.
QString ChartDetailsText(const TBirthChartItem& c) {
    QStringList lines;
    lines << Q(c.ChartName());
    lines << Q(c.Date()) + QStringLiteral(", ") + Q(c.Time()) + QStringLiteral(", ") + Q(c.ZoneInfo());
    lines << Q(c.PlaceName());
    lines << Q(c.Latitude()) + QStringLiteral(", ") + Q(c.Longitude());
    lines << Q(ChartTypeText(c.ChartType()));
    lines << Q(c.RoddenRating());
    lines << Q(c.Notes());
    return lines.join(QLatin1Char('\n'));
}

// Fixed 23-character form: a sign or space, 16 mantissa characters, E, an exponent sign and four
// digits; 12.345 gives " 1.23450000000000E+0001", -0.5 gives "-5.00000000000000E-0001".
std::string FormatMoonDegree23(double value) {
    // Zero, NaN and infinities all give the zero text.
    if (value == 0 || !std::isfinite(value)) return " 0.00000000000000E+0000";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14E", std::fabs(value));  // "1.23450000000000E+01"
    std::string text(buf);
    const auto e = text.find('E');
    // The exponent is reparsed so it can be widened to four digits, whatever width snprintf used.
    const int exponent = std::atoi(text.c_str() + e + 1);
    char out[64];
    std::snprintf(out, sizeof out, "%c%sE%c%04d", value < 0 ? '-' : ' ', text.substr(0, e).c_str(),
                  exponent < 0 ? '-' : '+', std::abs(exponent));
    return out;
}

// Removes every chart whose name is in names, so all charts sharing a name go together; the lock
// is held from read to write, and *deleted stays 0 unless the file was rewritten.
std::optional<ChartFileError> DeleteChartsFromFile(const std::string& path, const std::set<std::string>& names,
                                                   int dateOrder, int* deleted) {
    if (deleted) *deleted = 0;
    UserFileLock lock;
    // A lock failure is reported as a not-written error.
    if (auto e = lock.Acquire(path)) return NotWritten(e);
    TBirthChartCollection charts;
    // A file that does not read completely is never rewritten.
    if (auto e = ReadChartFile(path, dateOrder, charts)) return e;
    TBirthChartCollection keep;
    for (TBirthChartItem& c : charts)
        if (!names.count(c.ChartName())) keep.Add(std::move(c));
    const int removed = charts.Count() - keep.Count();
    // With no matching name, the file is left alone and success is returned.
    if (removed == 0) return std::nullopt;
    std::string bytes;
    if (auto e = FormatChartFileText(keep, dateOrder, path, bytes)) return e;
    // Line 1 holds the count, then 18 lines a chart; the Moon degree is the sixth.
    std::string out;
    out.reserve(bytes.size() + static_cast<size_t>(keep.Count()) * 24);
    size_t pos = 0;
    int line = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) end = bytes.size();
        if (line >= 1 && (line - 1) % 18 == 5)
            out += FormatMoonDegree23(keep.GetBirthChartItem((line - 1) / 18).MoonDeg());
        else
            out.append(bytes, pos, end - pos);
        out += "\r\n";
        // Every line is written back with CRLF; a final line without one gains it.
        pos = end + 2;
        ++line;
    }
    // Written atomically, so a failure leaves the old file whole.
    if (auto e = NotWritten(WriteFileAtomically(path, out))) return e;
    if (deleted) *deleted = removed;
    return std::nullopt;
}

// ---- Model ------------------------------------------------------------------

int TChartListModel::rowCount(const QModelIndex& parent) const {
    // fOrder maps shown rows to fRows indexes; the list is flat, so child indexes have no rows.
    return parent.isValid() ? 0 : static_cast<int>(fOrder.size());
}
int TChartListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 6; }

QVariant TChartListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TChartRow& r = Row(index.row());
    if (role == Qt::DisplayRole) return ChartColumnText(r.chart, index.column());
    // The tooltip names the chart's file, which tells rows apart when all files are listed.
    if (role == Qt::ToolTipRole) return r.file;
    return {};
}

QVariant TChartListModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6)
        return QString::fromLatin1(kColumns[static_cast<size_t>(section)]);
    return {};
}

// The copy carries its shown row as its chart index.
TBirthChartItem TChartListModel::ChartCopy(int r) const {
    TBirthChartItem c = Row(r).chart;
    c.SetChartIndex(r);
    return c;
}

// Inverse of fOrder, giving the shown row of each fRows index: fOrder {2,0,1} gives {1,2,0}.
std::vector<int> TChartListModel::ShownRows() const {
    std::vector<int> shown(fRows.size());
    for (size_t r = 0; r < fOrder.size(); ++r) shown[static_cast<size_t>(fOrder[r])] = static_cast<int>(r);
    return shown;
}

void TChartListModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= 6) return;
    // A layout change rather than a reset, so views keep selection and current item through the
    // persistent indexes remapped below.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> beforeData;
    beforeData.reserve(static_cast<size_t>(before.size()));
    // Remembers which fRows entry each persistent index pointed at before fOrder changes.
    for (const QModelIndex& i : before) beforeData.push_back(fOrder[static_cast<size_t>(i.row())]);
    // Keys made once, side by side: the comparisons then stay in the cache.
    if (column >= 1 && column <= 3) {
        std::vector<std::optional<double>> keys(fRows.size());
        for (size_t i = 0; i < fRows.size(); ++i) keys[i] = MomentKey(ChartAt(i), column);
        // stable_sort keeps the previous order for equal keys, so ties keep the order of the last
        // sort.
        std::stable_sort(fOrder.begin(), fOrder.end(), [&](int a, int b) {
            const auto& x = keys[static_cast<size_t>(a)];
            const auto& y = keys[static_cast<size_t>(b)];
            // Descending swaps the operands instead of negating, keeping a strict weak order.
            return order == Qt::AscendingOrder ? x < y : y < x;
        });
    } else {
        std::vector<std::string> keys(fRows.size());
        for (size_t i = 0; i < fRows.size(); ++i) keys[i] = ColumnKey(ChartAt(i), column);
        std::stable_sort(fOrder.begin(), fOrder.end(), [&](int a, int b) {
            const int k = keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]);
            // A plain byte comparison is case-sensitive, so uppercase ASCII names sort before
            // lowercase ones.
            return order == Qt::AscendingOrder ? k < 0 : k > 0;
        });
    }
    if (!before.isEmpty()) {
        // Persistent indexes (the selection) follow their rows.
        std::vector<int> where(fRows.size());
        // where maps each fRows index to its new shown row.
        for (size_t i = 0; i < fOrder.size(); ++i) where[static_cast<size_t>(fOrder[i])] = static_cast<int>(i);
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype k = 0; k < before.size(); ++k)
            after << index(where[static_cast<size_t>(beforeData[static_cast<size_t>(k)])], before[k].column());
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// A full reset: sources are held so every Ref stays valid, and the shown order starts as the
// stored order.
void TChartListModel::SetRows(std::vector<TChartFileChartsPtr> sources, std::vector<Ref> rows) {
    beginResetModel();
    fSources = std::move(sources);
    fRows = std::move(rows);
    fOrder.resize(fRows.size());
    for (size_t i = 0; i < fOrder.size(); ++i) fOrder[i] = static_cast<int>(i);
    endResetModel();
}

void TChartListModel::SetAll(std::vector<TChartFileChartsPtr> sources) {
    std::vector<Ref> rows;
    size_t n = 0;
    // Each Ref is a pair of file and chart indexes, in file order then chart order; no chart is
    // copied.
    for (const auto& s : sources) n += s->charts.size();
    rows.reserve(n);
    for (size_t f = 0; f < sources.size(); ++f)
        for (size_t i = 0; i < sources[f]->charts.size(); ++i)
            rows.push_back({static_cast<std::uint32_t>(f), static_cast<std::uint32_t>(i)});
    SetRows(std::move(sources), std::move(rows));
}

void TChartListModel::RemoveIf(const std::function<bool(const TChartRow&)>& drop) {
    // The shown order stays.
    std::vector<Ref> keep;
    keep.reserve(fOrder.size());
    // Walking fOrder builds the kept rows in shown order, which SetRows then takes as stored
    // order, so the view's order survives the reset.
    for (int i : fOrder)
        if (!drop(RowOf(fRows[static_cast<size_t>(i)]))) keep.push_back(fRows[static_cast<size_t>(i)]);
    // Sources are kept whole, even for files whose every chart was dropped.
    SetRows(fSources, std::move(keep));
}

// ---- Window -------------------------------------------------------------------

struct TFormDataBase::Loaded {
    std::vector<TChartFileChartsPtr> sources;
    std::vector<TChartListModel::Ref> rows;  // with a filter: the charts it kept
    // Files that were not regular files when read.
    QStringList missing;
    // Read errors of the files that did load.
    QStringList faults;
};

namespace {
QTableView* MakeList(QWidget* parent, const char* name, QAbstractItemModel* model) {
    auto* v = Named(new QTableView(parent), name);
    v->setModel(model);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->setSortingEnabled(true);
    v->horizontalHeader()->setSortIndicatorShown(true);
    // -1 shows no sort indicator, matching the stored order the model starts in.
    v->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    v->verticalHeader()->hide();
    // Rows of one height: the view never measures 100 000 rows.
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font height plus six pixels.
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
    v->setWordWrap(false);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return v;
}
}  // namespace

TFormDataBase::TFormDataBase(DataBaseServices services, QWidget* parent)
    : QWidget(parent), fServices(std::move(services)), fMessenger(this) {
    setObjectName(QStringLiteral("FormDataBase"));
    setWindowTitle(QStringLiteral("Chart Database"));
    // When the services ask for recording, every message of this window is logged without a box.
    fMessenger.Recording = fServices.RecordMessages;

    CBFileList = Named(new QComboBox(this), "CBFileList", QStringLiteral("The chart file to browse"));
    CBFileList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBFileList->setMinimumContentsLength(30);
    ListViewCharts = MakeList(this, "ListViewCharts", &fCharts);
    ListViewFound = MakeList(this, "ListViewFound", &fFound);
    MemoChartData = Named(new QPlainTextEdit(this), "MemoChartData");
    MemoChartData->setReadOnly(true);
    EditSearch = Named(new QLineEdit(this), "EditSearch", QStringLiteral("Text in the chart names to look for"));
    CBCaseSensitive = Named(new QCheckBox(QStringLiteral("Case Sensitive Search"), this), "CBCaseSensitive");
    btnOpen = Named(new QPushButton(QStringLiteral("&Open"), this), "btnOpen",
                    QStringLiteral("Open the selected charts in the chart window"));
    btnDelete = Named(new QPushButton(QStringLiteral("&Delete"), this), "btnDelete",
                      QStringLiteral("Delete the selected charts from their file"));
    btnSearch = Named(new QPushButton(QStringLiteral("&Search"), this), "btnSearch",
                      QStringLiteral("Search the chosen file"));
    btnSearchAll = Named(new QPushButton(QStringLiteral("Search &All"), this), "btnSearchAll",
                         QStringLiteral("Search every registered file"));
    btnOpenResult = Named(new QPushButton(QStringLiteral("Open &Result"), this), "btnOpenResult",
                          QStringLiteral("Open the selected results in the chart window"));
    btnCancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), "btnCancel", QStringLiteral("Close"));
    btnHelp = Named(new QPushButton(QStringLiteral("&Help"), this), "btnHelp", QStringLiteral("The guide's page on the chart database"));
    LblCharts = Named(new QLabel(this), "LblCharts");
    LblSelected = Named(new QLabel(this), "LblSelected");
    LblFoundCharts = Named(new QLabel(this), "LblFoundCharts");
    LblFoundSelected = Named(new QLabel(this), "LblFoundSelected");
    Progress = Named(new QProgressBar(this), "Progress");
    // A 0 to 0 range shows a busy bar with no percentage.
    Progress->setRange(0, 0);
    Progress->setMaximumHeight(12);
    Progress->setTextVisible(false);
    Progress->hide();

    auto* upper = new QWidget(this);
    auto* ul = new QVBoxLayout(upper);
    ul->setContentsMargins(0, 0, 0, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Chart file:"), upper));
    fileRow->addWidget(CBFileList, 1);
    ul->addLayout(fileRow);
    auto* chartsRow = new QHBoxLayout;
    chartsRow->addWidget(ListViewCharts, 3);
    chartsRow->addWidget(MemoChartData, 2);
    ul->addLayout(chartsRow, 1);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(LblCharts);
    countRow->addWidget(LblSelected);
    countRow->addStretch();
    for (QPushButton* b : {btnOpen, btnDelete}) countRow->addWidget(b);
    ul->addLayout(countRow);

    auto* lower = new QWidget(this);
    auto* ll = new QVBoxLayout(lower);
    ll->setContentsMargins(0, 0, 0, 0);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Search:"), lower));
    searchRow->addWidget(EditSearch, 1);
    searchRow->addWidget(CBCaseSensitive);
    searchRow->addWidget(btnSearch);
    searchRow->addWidget(btnSearchAll);
    ll->addLayout(searchRow);
    ll->addWidget(ListViewFound, 1);
    auto* foundRow = new QHBoxLayout;
    foundRow->addWidget(LblFoundCharts);
    foundRow->addWidget(LblFoundSelected);
    foundRow->addStretch();
    foundRow->addWidget(btnOpenResult);
    foundRow->addWidget(btnCancel);
    foundRow->addWidget(btnHelp);
    ll->addLayout(foundRow);

    SplitMain = Named(new QSplitter(Qt::Vertical, this), "SplitMain");
    SplitMain->addWidget(upper);
    SplitMain->addWidget(lower);
    auto* top = new QVBoxLayout(this);
    top->addWidget(SplitMain, 1);
    top->addWidget(Progress);
    resize(760, 560);

    // activated fires only on a user's choice, not on the setCurrentIndex calls made while the
    // list is rebuilt.
    connect(CBFileList, &QComboBox::activated, this, [this](int i) { LoadEntry(i); });
    connect(ListViewCharts->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        UpdateButtons();
        UpdateCounters();
    });
    connect(ListViewFound->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        UpdateButtons();
        UpdateCounters();
    });
    // pressed gives the shown row, which ShowDetails reads through the model.
    connect(ListViewCharts, &QTableView::pressed, this, [this](const QModelIndex& i) { ShowDetails(i.row()); });
    connect(ListViewFound, &QTableView::pressed, this, [this](const QModelIndex& i) { ShowDetails(i.row(), true); });
    connect(ListViewCharts, &QTableView::doubleClicked, this, [this] { OpenSelected(); });
    connect(ListViewFound, &QTableView::doubleClicked, this, [this] { OpenResult(); });
    connect(EditSearch, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(EditSearch, &QLineEdit::returnPressed, this, [this] {
        if (!EditSearch->text().isEmpty()) Search();
    });
    connect(btnOpen, &QPushButton::clicked, this, [this] { OpenSelected(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { Search(); });
    connect(btnSearchAll, &QPushButton::clicked, this, [this] { SearchAll(); });
    connect(btnOpenResult, &QPushButton::clicked, this, [this] { OpenResult(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelp(); });
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this, [this] { ShowHelp(); });
    // F1 works with focus anywhere inside this form, even when it is embedded.
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    // The found list keeps the charts list's column widths.
    connect(ListViewCharts->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int i, int, int w) { ListViewFound->setColumnWidth(i, w); });

    // Settings and the file list are prepared here, but no chart file is read until the first
    // showEvent.
    RestoreSettings();
    LoadFileList();
    UpdateButtons();
    UpdateCounters();
}

TFormDataBase::~TFormDataBase() {
    // Bumping the generation makes the worker stop at its next file; once this object is gone, Qt
    // drops any queued Finish aimed at it.
    ++fGeneration;
    if (fWorker.joinable()) fWorker.join();
}

void TFormDataBase::ShowHelp() {
    if (fServices.Help) fServices.Help(kHelpContext);
}

void TFormDataBase::Reload() {
    LoadFileList();
    // Before the first showing only the list is rebuilt, so the first show still does the loading.
    if (fRestored) LoadEntry(CBFileList->currentIndex());
}

void TFormDataBase::RestoreSettings() {
    for (int i = 0; i < 6; ++i) {
        int w = kDesignWidths[static_cast<size_t>(i)];
        // Widths are clamped to 20..2000 so a damaged setting cannot hide a column or make it
        // enormous.
        if (fServices.Store) w = fServices.Store->ReadInteger("", kSection, "Col" + std::to_string(i) + "Width", w);
        ListViewCharts->setColumnWidth(i, std::clamp(w, 20, 2000));
        ListViewFound->setColumnWidth(i, std::clamp(w, 20, 2000));
    }
    if (!fServices.Store) return;
    CBCaseSensitive->setChecked(fServices.Store->ReadBool("", kSection, "CaseSensitive", false));
    const int split = fServices.Store->ReadInteger("", kSection, "SplitMainPosition", 0);
    // The lower pane gets the rest of the height, at least 100.
    if (split > 0) SplitMain->setSizes({split, std::max(100, height() - split)});
    const int w = fServices.Store->ReadInteger("", kSection, "Width", 0);
    const int h = fServices.Store->ReadInteger("", kSection, "Height", 0);
    // Sizes of 200x150 or smaller are ignored and the design size stays.
    if (w > 200 && h > 150) resize(w, h);
}

void TFormDataBase::StoreSettings() {
    if (!fServices.Store) return;
    SettingsStore& s = *fServices.Store;
    // Only the chart list's widths are stored, because the found list mirrors them.
    for (int i = 0; i < 6; ++i) s.WriteInteger("", kSection, "Col" + std::to_string(i) + "Width", ListViewCharts->columnWidth(i));
    s.WriteBool("", kSection, "CaseSensitive", CBCaseSensitive->isChecked());
    if (!SplitMain->sizes().isEmpty()) s.WriteInteger("", kSection, "SplitMainPosition", SplitMain->sizes().first());
    // Place and size are stored only when the form is its own window.
    if (isWindow()) {
        s.WriteInteger("", kSection, "Top", geometry().y());
        s.WriteInteger("", kSection, "Left", geometry().x());
        s.WriteInteger("", kSection, "Width", width());
        s.WriteInteger("", kSection, "Height", height());
    }
    s.Sync();
}

void TFormDataBase::LoadFileList() {
    // Entry 0 is the all-files item with empty data; the chosen file is remembered by its path.
    const QString current = CBFileList->currentIndex() > 0 ? CBFileList->currentData().toString() : QString();
    CBFileList->clear();
    CBFileList->addItem(QString::fromLatin1(kAllFiles), QString());
    const QStringList files = fServices.Store ? RegisteredChartFiles(*fServices.Store) : QStringList{};
    for (const QString& f : files) {
        const bool missing = !QFileInfo(f).isFile();
        // Missing files stay listed with a marker, while their data is still the bare path.
        CBFileList->addItem(missing ? f + QStringLiteral("  (missing)") : f, f);
    }
    // findData gives -1 when the file is no longer registered, which falls back to all files.
    const int again = current.isEmpty() ? 0 : std::max(0, CBFileList->findData(current));
    CBFileList->setCurrentIndex(again);
}

std::vector<int> TFormDataBase::SelectedRows(QTableView* view) const {
    std::vector<int> rows;
    for (const QModelIndex& i : view->selectionModel()->selectedRows()) rows.push_back(i.row());
    // Selection comes in click order; sorting gives the shown rows in list order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TFormDataBase::UpdateButtons() {
    const bool busy = Busy();
    const bool charts = ListViewCharts->selectionModel()->hasSelection();
    // Opening works during a read; deleting and searching wait, since they use or change the
    // loaded lists.
    btnOpen->setEnabled(charts);
    btnDelete->setEnabled(charts && !busy);
    btnSearch->setEnabled(!EditSearch->text().isEmpty() && !busy);
    btnSearchAll->setEnabled(!EditSearch->text().isEmpty() && !busy);
    btnOpenResult->setEnabled(ListViewFound->selectionModel()->hasSelection());
}

void TFormDataBase::UpdateCounters() {
    LblCharts->setText(QStringLiteral("Charts: %1").arg(fCharts.rowCount()));
    LblSelected->setText(QStringLiteral("Selected: %1").arg(ListViewCharts->selectionModel()->selectedRows().size()));
    LblFoundCharts->setText(QStringLiteral("Charts: %1").arg(fFound.rowCount()));
    LblFoundSelected->setText(QStringLiteral("Selected: %1").arg(ListViewFound->selectionModel()->selectedRows().size()));
}

void TFormDataBase::StartRead(QStringList files, std::function<void(Loaded&)> done, QString filter,
                              bool caseSensitive) {
    // A newer request wins: the older result is dropped when it arrives.
    const unsigned gen = ++fGeneration;
    if (fWorker.joinable()) fWorker.join();
    fDone = std::move(done);
    Progress->show();
    UpdateButtons();
    const int order = Order();
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // files and filter are copied into the thread; the cache is the only shared state, and it
    // locks itself.
    fWorker = std::thread([this, files = std::move(files), gen, order, filter, cs] {
        auto result = std::make_shared<Loaded>();
        for (const QString& f : files) {
            if (fGeneration != gen) return;
            // Read again only when changed on disk since it was last read.
            TChartFileChartsPtr read = fCache.Charts(f, order);
            if (!read) {
                result->missing << f;
                continue;
            }
            result->faults << read->faults;
            const auto source = static_cast<std::uint32_t>(result->sources.size());
            result->sources.push_back(read);
            // Without a filter only sources are collected and rows stays empty; LoadEntry lists
            // them all through SetAll.
            if (filter.isEmpty()) continue;
            for (size_t i = 0; i < read->charts.size(); ++i)
                if (Q(read->charts[i].ChartName()).contains(filter, cs))
                    result->rows.push_back({source, static_cast<std::uint32_t>(i)});
        }
        // Queued to the GUI thread with this as context; the shared result makes the capture
        // cheap.
        QMetaObject::invokeMethod(this, [this, result, gen] { Finish(result, gen); }, Qt::QueuedConnection);
    });
}

void TFormDataBase::Finish(std::shared_ptr<Loaded> result, unsigned generation) {
    // A stale result is dropped without touching the progress bar, which now belongs to the newer
    // request.
    if (generation != fGeneration) return;
    if (fWorker.joinable()) fWorker.join();
    Progress->hide();
    // Moved out before the call, so a callback that starts another read installs its own fDone,
    // which is not then cleared.
    auto done = std::move(fDone);
    fDone = nullptr;
    fMissing = result->missing;
    if (done) done(*result);
    UpdateButtons();
    UpdateCounters();
}

void TFormDataBase::WaitIdle() {
    if (fWorker.joinable()) fWorker.join();
    // After the join, the queued Finish is delivered at once instead of waiting for the event
    // loop.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TFormDataBase::LoadEntry(int index) {
    if (index < 0 || index >= CBFileList->count()) return;
    CBFileList->setCurrentIndex(index);
    // The list empties at once; the new rows arrive in Finish.
    fCharts.SetRows({}, {});
    MemoChartData->clear();
    ListViewCharts->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    QStringList files;
    const bool all = index == 0;
    // Index 0 means every registered file, entries 1 to count-1.
    if (all) {
        for (int i = 1; i < CBFileList->count(); ++i) files << CBFileList->itemData(i).toString();
    } else {
        files << CBFileList->itemData(index).toString();
    }
    StartRead(files, [this, all](Loaded& r) {
        fCharts.SetAll(std::move(r.sources));
        // A chosen file that is gone says so; missing files among all only show in the counter line.
        if (!all && !r.missing.isEmpty()) fMessenger.Error(Q(kChartFileNotFound));
        if (!r.faults.isEmpty()) fMessenger.Error(r.faults.join(QLatin1Char('\n')));
        if (all && !r.missing.isEmpty())
            LblCharts->setToolTip(QStringLiteral("Missing files:\n") + r.missing.join(QLatin1Char('\n')));
        else
            LblCharts->setToolTip({});
    });
    // Counters show zero rows until Finish updates them again.
    UpdateCounters();
}

bool TFormDataBase::Matches(const QString& name, const QString& text, bool caseSensitive) const {
    return name.contains(text, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void TFormDataBase::ShowFound(const TChartListModel& rows) {
    const QString text = EditSearch->text();
    const bool cs = CBCaseSensitive->isChecked();
    std::vector<TChartListModel::Ref> found;
    // Searches the loaded list's rows in stored order and shares its sources; no file is read
    // again.
    for (const TChartListModel::Ref& r : rows.Refs())
        if (Matches(Q(rows.RowOf(r).chart.ChartName()), text, cs)) found.push_back(r);
    fFound.SetRows(rows.Sources(), std::move(found));
    ListViewFound->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    UpdateCounters();
}

void TFormDataBase::Search() {
    // Ignored while a read runs, because fCharts may be about to be replaced.
    if (EditSearch->text().isEmpty() || Busy()) return;
    ShowFound(fCharts);
}

void TFormDataBase::SearchAll() {
    if (EditSearch->text().isEmpty() || Busy()) return;
    QStringList files;
    for (int i = 1; i < CBFileList->count(); ++i) files << CBFileList->itemData(i).toString();
    // Every registered file goes through the cache again, and the worker filters by name, so only
    // matches reach the found list.
    StartRead(
        files,
        [this](Loaded& r) {
            fFound.SetRows(std::move(r.sources), std::move(r.rows));
            ListViewFound->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
            if (!r.faults.isEmpty()) fMessenger.Error(r.faults.join(QLatin1Char('\n')));
        },
        EditSearch->text(), CBCaseSensitive->isChecked());
}

void TFormDataBase::ShowDetails(int row, bool found) {
    const TChartListModel& m = found ? fFound : fCharts;
    if (row < 0 || row >= m.rowCount()) return;
    const TChartRow pressed = m.Row(row);
    QStringList parts;
    if (found) {
        // A found row shows just that chart.
        parts << ChartDetailsText(pressed.chart);
    } else {
        // Every chart of that file with the pressed name.
        for (const TChartListModel::Ref& ref : m.Refs()) {
            const TChartRow r = m.RowOf(ref);
            if (r.file == pressed.file && r.chart.ChartName() == pressed.chart.ChartName())
                parts << ChartDetailsText(r.chart);
        }
    }
    MemoChartData->setPlainText(parts.join(QStringLiteral("\n\n")));
}

void TFormDataBase::OpenSelected() {
    std::vector<TBirthChartItem> charts;
    const auto selected = SelectedRows(ListViewCharts);
    if (selected.empty()) return;
    // Refs are in stored order, so shown maps each one to the shown row ChartCopy expects.
    const std::vector<int> shown = fCharts.ShownRows();
    for (int row : selected) {
        const TChartRow sel = fCharts.Row(row);
        for (size_t i = 0; i < fCharts.Refs().size(); ++i) {
            const TChartRow r = fCharts.RowOf(fCharts.Refs()[i]);
            // Every chart with the selected row's file and name is opened, in stored order.
            if (r.file == sel.file && r.chart.ChartName() == sel.chart.ChartName()) charts.push_back(fCharts.ChartCopy(shown[i]));
        }
    }
    if (!charts.empty() && fServices.OpenCharts) fServices.OpenCharts(charts);
}

void TFormDataBase::OpenResult() {
    std::vector<TBirthChartItem> charts;
    // Found rows open one by one, without gathering charts of the same name.
    for (int row : SelectedRows(ListViewFound)) charts.push_back(fFound.ChartCopy(row));
    if (!charts.empty() && fServices.OpenCharts) fServices.OpenCharts(charts);
}

void TFormDataBase::DeleteSelected() {
    const auto rows = SelectedRows(ListViewCharts);
    if (rows.empty() || Busy()) return;
    // With Recording set, Answer decides; anything but Yes cancels.
    if (fMessenger.Question(QStringLiteral("Are you sure you wish to delete the selected chart(s)?")) != QMessageBox::Yes)
        return;
    // Names to delete, per file: each file is rewritten only with its own charts.
    std::map<QString, std::set<std::string>> byFile;
    // Deletion is by name, so every chart of that name in that file goes, not only the selected
    // rows.
    for (int row : rows) byFile[fCharts.Row(row).file].insert(fCharts.Row(row).chart.ChartName());
    std::set<QString> written;
    for (auto& [file, names] : byFile) {
        auto e = DeleteChartsFromFile(file.toStdString(), names, Order());
        // The file is forgotten even on failure, so the next read goes back to disk.
        fCache.Forget(file);
        if (e) {
            fMessenger.Error(e->kind == ChartFileError::Kind::NotFound ? Q(kChartFileNotFound) : Q(e->ErrorText()));
            continue;
        }
        written.insert(file);
    }
    // Only rows of files that were rewritten disappear; a file that failed keeps its rows.
    auto gone = [&](const TChartRow& r) {
        auto it = byFile.find(r.file);
        return written.count(r.file) && it != byFile.end() && it->second.count(r.chart.ChartName());
    };
    fCharts.RemoveIf(gone);
    // The found list may hold the same charts, so the same rule prunes it.
    fFound.RemoveIf(gone);
    MemoChartData->clear();
    UpdateButtons();
    UpdateCounters();
}

void TFormDataBase::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Floating: where it was last left (only places still on a screen).
    if (isWindow() && fServices.Store && fServices.Store->ValueExists("", kSection, "Left")) {
        const QPoint at(fServices.Store->ReadInteger("", kSection, "Left", 0), fServices.Store->ReadInteger("", kSection, "Top", 0));
        PlaceWindow(*this, QRect(at, size()));
    }
    // The registered files again each time; the first showing loads the first entry.
    LoadFileList();
    // fRestored limits loading the first entry to the first showing.
    if (!fRestored) {
        fRestored = true;
        LoadEntry(CBFileList->currentIndex());
    }
}

void TFormDataBase::hideEvent(QHideEvent* e) {
    // Settings are stored on every hide, whether it comes from closing or hiding.
    StoreSettings();
    QWidget::hideEvent(e);
}

void TFormDataBase::closeEvent(QCloseEvent* e) {
    StoreSettings();
    // When embedded in a parent, closing the form closes that container too.
    if (parentWidget() && !isWindow()) parentWidget()->close();
    QWidget::closeEvent(e);
}

}  // namespace quorvel
