// TFormMain: the open charts, the chart commands, the retained charts, the
// present sky and the drawing of the chosen wheel.
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>

#include "calculation/EphemerisMoments.h"
#include "calculation/SwEphF.h"
#include "settings/MonitorSettings.h"
#include "chartfiles/ChartTextImport.h"
#include "chartfiles/ChartTextRetained.h"
#include "time/CMDateTime.h"
#include "ui/chartentry/NewChartF.h"
#include "ui/chartwindow/ChartDrawing.h"
#include "ui/chartwindow/ChartImageView.h"
#include "ui/chartwindow/MainF.h"
#include "ui/database/SaveChartF.h"
#include "ui/chartwindow/WheelSetupF.h"

namespace quorvel {

namespace {
// Converts a std::string from the chart items to a QString through fromStdString, which reads it
// as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// Numbers 0 to 5 each have their own name; any other value, negative ones included, falls to the
// default and reads "Hellenistic Solar Return".
QString ChartKindText(int chartType) {
    switch (chartType) {
    case 0: return QStringLiteral("Event Chart");
    case 1: return QStringLiteral("Natal Chart");
    case 2: return QStringLiteral("Horary Chart");
    case 3: return QStringLiteral("Transit Chart");
    case 4: return QStringLiteral("Progressed Chart");
    case 5: return QStringLiteral("Planetary Return Chart");
    default: return QStringLiteral("Hellenistic Solar Return");
    }
}

// The parts are joined with '\r' as line breaks, giving four lines: name, kind and saved mark;
// date, time and zone; place; latitude and longitude. ListClicked turns each '\r' into '\n' before
// it becomes the tooltip.
QString ChartListHint(const TBirthChartItem& c) {
    return Q(c.ChartName()) + QStringLiteral(", ") + ChartKindText(c.ChartType()) + QStringLiteral(", ") +
           (c.Saved() ? QStringLiteral("Saved") : QStringLiteral("Not Saved")) + QLatin1Char('\r') + Q(c.Date()) +
           QStringLiteral(", ") + Q(c.Time()) + QStringLiteral(", ") + Q(c.ZoneInfo()) + QLatin1Char('\r') +
           Q(c.PlaceName()) + QLatin1Char('\r') + Q(c.Latitude()) + QStringLiteral(", ") + Q(c.Longitude());
}

// Each text is the list line itself, "<sequence number> <name>", so the number is included, as in
// "4 Mars Return".
QStringList TFormMain::OpenChartTexts() const {
    QStringList texts;
    for (int r = 0; r < LBChartData->count(); ++r) texts << LBChartData->item(r)->text();
    return texts;
}

// Rows come back in ascending order. RemoveCharts sorts them the other way before deleting, and
// ListClicked takes the last one as the row to describe.
std::vector<int> TFormMain::SelectedRows() const {
    std::vector<int> rows;
    for (int r = 0; r < LBChartData->count(); ++r)
        if (LBChartData->item(r)->isSelected()) rows.push_back(r);
    return rows;
}

// The old selection is cleared before the bounds check, so a row of -1 or one past the end leaves
// nothing selected. RemoveCharts relies on this when the list has been emptied.
void TFormMain::SelectRow(int row) {
    LBChartData->clearSelection();
    if (row < 0 || row >= LBChartData->count()) return;
    LBChartData->setCurrentRow(row);
    LBChartData->item(row)->setSelected(true);
}

namespace {
// The fault of a listed chart travels with its line.
constexpr int kFaultRole = Qt::UserRole + 1;
}  // namespace

// The range comes from the hub's first chart slot. Without a hub the callers pass a null range
// pointer on to the checks and readers.
std::optional<ChartMomentRange> TFormMain::CastableMoments() const {
    if (!fServices.Hub) return std::nullopt;
    return EphemerisMoments(fServices.Hub->SEIChart1());
}

// Charts added without a reader's verdict are checked here, against the date order of the current
// date style and the castable range. The result, fault or none, goes to the two-argument overload.
int TFormMain::AddOpenChart(const TBirthChartItem& chart) {
    const auto moments = CastableMoments();
    return AddOpenChart(chart, ChartValueFault(chart, DateOrderOfStyle(Settings().DateStyle), "", {}, moments ? &*moments : nullptr));
}

// The list row and the collection index stay parallel because both are appended here in the same
// order. Example: after four charts are added and one is removed, Count is 3 and FDelChartCount is
// 1, so the next chart is numbered 5.
int TFormMain::AddOpenChart(const TBirthChartItem& chart, const std::optional<ChartFileError>& fault) {
    // Numbers are not reused after removals until the list is cleared.
    const int number = OpenCollection().Count() + FDelChartCount + 1;
    OpenCollection().Add(chart);
    auto* item = new QListWidgetItem(QString::number(number) + QLatin1Char(' ') + Q(chart.ChartName()));
    // The fault text is kept on the item under kFaultRole, which ChartFault reads back. The
    // warning icon and the disabled text colour mark the line in the list.
    if (fault) {
        item->setData(kFaultRole, Q(fault->ErrorText()));
        item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
        item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    }
    LBChartData->addItem(item);
    const int row = LBChartData->count() - 1;
    // The new row becomes the only selection, so ListClicked shows its hint and UpdateActions
    // enables the commands that need a selection.
    SelectRow(row);
    ListClicked();
    UpdateActions();
    emit ChartsChanged();
    return row;
}

// A row out of range yields an empty string, the same as a chart without a fault. TellChartFault
// therefore returns false for -1.
QString TFormMain::ChartFault(int row) const {
    if (row < 0 || row >= LBChartData->count()) return {};
    return LBChartData->item(row)->data(kFaultRole).toString();
}

// True means the refusal has already been shown to the user, so the caller should stop rather than
// cast the chart.
bool TFormMain::TellChartFault(int row) {
    const QString fault = ChartFault(row);
    if (fault.isEmpty()) return false;
    fMessenger.Error(Q(ChartFaultRefusal(fault.toStdString())));
    return true;
}

// Only the last selected row is described. Its fault is added to the tooltip and also shown in the
// status bar, but a row without a fault leaves the status bar as it is.
void TFormMain::ListClicked() {
    const auto rows = SelectedRows();
    if (rows.empty()) {
        LBChartData->setToolTip(QString());
        return;
    }
    QString hint = ChartListHint(OpenCollection().GetBirthChartItem(rows.back()));
    const QString fault = ChartFault(rows.back());
    if (!fault.isEmpty()) hint += QStringLiteral("\rCannot be drawn: ") + fault;
    LBChartData->setToolTip(hint.replace(QLatin1Char('\r'), QLatin1Char('\n')));
    if (!fault.isEmpty()) ShowStatusHint(QStringLiteral("Cannot be drawn: ") + fault);
}

// Each name must match an action built by BuildActions, because the result of Action is used
// without a null check. Editing needs exactly one selected row; saving, removing, clearing and
// retaining need at least one; the chart tools only need an open chart.
void TFormMain::UpdateActions() {
    const int selected = static_cast<int>(SelectedRows().size());
    const bool open = OpenCollection().Count() > 0;
    Action("actEditChart")->setEnabled(selected == 1);
    for (const char* n : {"actSaveAs", "actRemove", "actClearList", "actRetain"}) Action(n)->setEnabled(selected > 0);
    Action("actClearRetained")->setEnabled(FChartsRetained);
    Action("actExportCharts")->setEnabled(open);
    for (const char* n : {"actWheelSetup", "actGraphicEph", "actRectify", "actTransit", "actTimeLords"})
        Action(n)->setEnabled(open);
    // Export and print need a picture to give.
    Action("actExportImage")->setEnabled(fChartDrawn);
    Action("actPrint")->setEnabled(fChartDrawn);
}

// The form is built on first use. The QPointer becomes null if the form is destroyed, and the next
// call then builds a fresh one. Settings is passed as a lambda, so the form reads the current
// settings each time it needs them.
TFormNewChart* TFormMain::NewChartForm() {
    if (!fNewChart) {
        NewChartServices s;
        s.Store = fServices.Store;
        s.Hub = fServices.Hub;
        s.Clock = fServices.Clock;
        s.Settings = [this] { return Settings(); };
        s.Help = fServices.Help;
        s.RecordMessages = fServices.RecordMessages;
        s.Atlas = fServices.Atlas;
        fNewChart = new TFormNewChart(s, this);
        fNewChart->setObjectName(QStringLiteral("FormNewChart"));
        // A chart just entered is drawn at once (the present sky draws itself).
        connect(fNewChart, &TFormNewChart::ChartEntered, this, [this](const TBirthChartItem& chart) {
            // While ShowCurrentChart is adding the present sky, drawing is left to it, because it
            // may first fold the new chart into an older present sky.
            const int row = AddOpenChart(chart);
            if (!fAddingCurrentSky) ShowChartAlone(row);
        });
        // A docked form that closes takes its dock with it.
        connect(fNewChart, &QDialog::finished, this, [this] {
            if (QDockWidget* d = DockOf(QStringLiteral("New and Edit Chart"))) d->hide();
        });
    }
    return fNewChart;
}

void TFormMain::NewChart() {
    TFormNewChart* form = NewChartForm();
    form->PrepareNew();
    AddToolWindow(QStringLiteral("New and Edit Chart"), form);
}

// With no selection or a multiple selection, nothing happens. The action is disabled in those
// cases too.
void TFormMain::EditChart() {
    const auto rows = SelectedRows();
    if (rows.size() != 1) return;
    TFormNewChart* form = NewChartForm();
    form->PrepareEdit(OpenCollection().GetBirthChartItem(rows.front()));
    AddToolWindow(QStringLiteral("New and Edit Chart"), form);
}

void TFormMain::RemoveCharts() {
    auto rows = SelectedRows();
    if (rows.empty()) return;
    if (fMessenger.Question(QStringLiteral("Are you sure you wish to remove selected chart(s) from the list?")) !=
        QMessageBox::Yes)
        return;
    // From the end, so the rows still to go keep their numbers.
    std::sort(rows.rbegin(), rows.rend());
    // Example: with rows 1 and 3 selected, row 3 goes first. Deleting row 1 first would move the
    // other chart to row 2. Each removal adds to FDelChartCount, so sequence numbers are not
    // handed out twice.
    for (int r : rows) {
        delete LBChartData->takeItem(r);
        OpenCollection().Delete(r);
        ++FDelChartCount;
    }
    SelectRow(LBChartData->count() - 1);
    ListClicked();
    UpdateActions();
    emit ChartsChanged();
}

// The guard needs a selection even though every chart is removed. Resetting FDelChartCount makes
// numbering start again at 1.
void TFormMain::ClearList() {
    if (SelectedRows().empty()) return;
    if (fMessenger.Question(QStringLiteral("Are you sure you wish to remove all charts from the list?")) !=
        QMessageBox::Yes)
        return;
    LBChartData->clear();
    OpenCollection().Clear();
    FDelChartCount = 0;
    ListClicked();
    UpdateActions();
    emit ChartsChanged();
}

// Only the selected charts are written, and they replace the file's previous contents. If the
// write fails, FChartsRetained keeps its old value.
void TFormMain::RetainCharts() {
    const auto rows = SelectedRows();
    if (rows.empty()) return;
    if (fMessenger.Question(QStringLiteral("Do you wish to retain selected chart(s) for your next session?\r"
                                           "(This will overwrite previously retained charts.)")) != QMessageBox::Yes)
        return;
    TBirthChartCollection keep;
    for (int r : rows) keep.Add(OpenCollection().GetBirthChartItem(r));
    if (auto e = WriteRetainedCharts(fServices.Folders.ChartsRet, keep, DateOrderOfStyle(Settings().DateStyle))) {
        fMessenger.Error(Q(e->ErrorText()));
        return;
    }
    FChartsRetained = keep.Count() > 0;
    UpdateActions();
}

void TFormMain::ClearRetained() {
    if (fMessenger.Question(QStringLiteral("Are you sure you wish to remove all retained charts?")) != QMessageBox::Yes)
        return;
    if (auto e = ClearRetainedCharts(fServices.Folders.ChartsRet)) {
        fMessenger.Error(Q(e->ErrorText()));
        return;
    }
    FChartsRetained = false;
    UpdateActions();
}

// The flag is set before any early return, so the restore is not tried again even when no retained
// file path is configured. A missing file is the normal first-run case and is not reported. Any
// other read error is reported after the charts read before it have been listed.
void TFormMain::RestoreRetainedCharts() {
    fRetainedRestored = true;
    if (fServices.Folders.ChartsRet.empty()) return;
    TBirthChartCollection charts;
    std::vector<ChartRecordProblem> problems;
    const auto moments = CastableMoments();
    auto e = ReadRetainedCharts(fServices.Folders.ChartsRet, DateOrderOfStyle(Settings().DateStyle), charts, &problems,
                                moments ? &*moments : nullptr);
    // The charts read before a fault still come back; the fault is told.
    AddReadCharts(charts, problems);
    FChartsRetained = charts.Count() > 0;
    if (e && e->kind != ChartFileError::Kind::NotFound) fMessenger.Error(Q(e->ErrorText()));
    UpdateActions();
}

// With no files given and RecordMessages set, no dialog opens and nothing is imported. Charts from
// these files are added with no fault mark and are not checked here. Charts read before a file's
// error are still added.
void TFormMain::ImportCharts(const QStringList& given) {
    QStringList files = given;
    if (files.isEmpty()) {
        if (fServices.RecordMessages) return;
        files = QFileDialog::getOpenFileNames(this, QStringLiteral("Import Charts"), Q(fServices.Folders.Files),
                                              QStringLiteral("Old chart files (*.cht);;All files (*)"));
    }
    QStringList faults;
    const auto moments = CastableMoments();
    for (const QString& f : files) {
        TBirthChartCollection one;
        // A refused file is named with its line; the others are imported.
        if (auto e = ImportOldChartFile(f.toStdString(), DateOrderOfStyle(Settings().DateStyle), one, moments ? &*moments : nullptr))
            faults << Q(e->ErrorText());
        for (const TBirthChartItem& c : one) AddOpenChart(c, std::nullopt);
    }
    if (!faults.isEmpty()) fMessenger.Error(faults.join(QLatin1Char('\n')));
}

// Problems are matched to charts by index. An index outside the batch is ignored, and when two
// problems share an index the later one wins. Example: three charts with a problem at index 1 add
// two clean lines and one marked line, followed by a single message that begins "1 chart cannot be
// drawn".
void TFormMain::AddReadCharts(const TBirthChartCollection& charts, const std::vector<ChartRecordProblem>& problems) {
    std::vector<const ChartFileError*> faultOf(static_cast<std::size_t>(charts.Count()), nullptr);
    for (const auto& p : problems)
        if (p.index >= 0 && p.index < charts.Count()) faultOf[static_cast<std::size_t>(p.index)] = &p.error;
    QStringList said;
    for (int i = 0; i < charts.Count(); ++i) {
        const ChartFileError* fault = faultOf[static_cast<std::size_t>(i)];
        AddOpenChart(charts.GetBirthChartItem(i), fault ? std::optional<ChartFileError>(*fault) : std::nullopt);
        if (fault) said << Q(fault->ErrorText());
    }
    // Listed, marked, and said once for the whole file.
    if (!said.isEmpty())
        fMessenger.Error((said.size() == 1 ? QStringLiteral("1 chart cannot be drawn")
                                           : QStringLiteral("%1 charts cannot be drawn").arg(said.size())) +
                         QStringLiteral(" until mended in the entry form (Edit Chart):\n") + said.join(QLatin1Char('\n')));
}

// Charts read before an error are listed anyway, so false can be returned after some charts were
// added.
bool TFormMain::OpenChartFile(const QString& path) {
    TBirthChartCollection charts;
    std::vector<ChartRecordProblem> problems;
    const auto moments = CastableMoments();
    auto e = ReadChartFile(path.toStdString(), DateOrderOfStyle(Settings().DateStyle), charts, &problems, moments ? &*moments : nullptr);
    AddReadCharts(charts, problems);
    if (e) {
        fMessenger.Error(e->kind == ChartFileError::Kind::NotFound
                             ? QStringLiteral("Chart File not found: %1").arg(path)
                             : Q(e->ErrorText()));
        return false;
    }
    return true;
}

// The manager is shown, and built if needed, before Backup or Restore is called. If the registered
// window is not a TFormSaveChart, nothing further happens.
void TFormMain::BackupOrRestore(bool restore) {
    if (!ShowToolWindow(QStringLiteral("Chart File Manager"))) return;
    if (auto* m = qobject_cast<TFormSaveChart*>(ToolWindow(QStringLiteral("Chart File Manager"))))
        restore ? m->Restore() : m->Backup();
}

// Only natal, event and horary charts count, and a chart named "Current Transits" is always left
// out.
QStringList TFormMain::UnsavedChartNames() const {
    QStringList names;
    for (int r = 0; r < OpenCollection().Count(); ++r) {
        const TBirthChartItem& c = OpenCollection().GetBirthChartItem(r);
        const bool made = c.ChartType() == kChartTypeNatal || c.ChartType() == kChartTypeEvent ||
                          c.ChartType() == kChartTypeHorary;
        if (!c.Saved() && made && c.ChartName() != "Current Transits") names << Q(c.ChartName());
    }
    return names;
}

// Discard lets the program end. Any answer other than Save or Discard keeps it running. Save
// selects the unsaved charts by name, so a saved chart with the same name is selected as well.
// Quitting is allowed only if triggering the save left nothing unsaved.
bool TFormMain::ConfirmQuit() {
    const QStringList names = UnsavedChartNames();
    if (names.isEmpty()) return true;
    const auto answer = fMessenger.AskToSave(QStringLiteral("Save changes to the open charts?\n\nNot saved: %1")
                                                 .arg(names.join(QStringLiteral(", "))));
    if (answer == QMessageBox::Discard) return true;
    if (answer != QMessageBox::Save) return false;
    LBChartData->clearSelection();
    for (int r = 0; r < OpenCollection().Count(); ++r)
        if (names.contains(Q(OpenCollection().GetBirthChartItem(r).ChartName())))
            LBChartData->item(r)->setSelected(true);
    showNormal();
    raise();
    Action("actSaveAs")->trigger();
    return UnsavedChartNames().isEmpty();
}

// The setup runs modally, and exec returns only when it closes. Its "&View" leads to DrawWheel.
void TFormMain::ShowWheelSetup() {
    if (OpenCollection().Count() == 0) return;
    fWheelSetup->Prepare();
    fWheelSetup->exec();
}

// The row goes to the wheel setup as the only chart of a single wheel, and the setup's uni-wheel
// display then draws it.
void TFormMain::ShowChartAlone(int row) {
    if (row < 0 || row >= OpenCollection().Count()) return;
    fWheelSetup->SetWheelCount(1);
    fWheelSetup->SetChartDisplayIndex(0, row);
    fWheelSetup->DisplayUniWheel();
}

void TFormMain::ShowCurrentChart() {
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    CurrentChartPlace place;
    if (fServices.MonitorPlace) {
        place = fServices.MonitorPlace();
    } else {
        const MonitorSettings s = Settings();
        place = {s.Place, s.Latitude, s.Longitude, s.TimeZone, s.ZoneInfo};
    }
    // The form is not prepared anew: a chart half-typed in it stays as it is.
    TFormNewChart* form = NewChartForm();
    // Comparing counts shows whether the form actually entered a chart; a refused entry adds
    // nothing.
    const int before = OpenCollection().Count();
    fAddingCurrentSky = true;
    form->AddCurrentChart(place);
    fAddingCurrentSky = false;
    if (OpenCollection().Count() == before) return;  // nothing entered: nothing to draw
    int row = OpenCollection().Count() - 1;
    // One present sky in the list, brought up to date, rather than a new frozen one each time.
    const TBirthChartItem sky = OpenCollection().GetBirthChartItem(row);
    // The first earlier unsaved chart with the same name, place and notes is overwritten by the
    // new sky, and the new row is dropped. That row is not counted in FDelChartCount, so its
    // number is reused. The kept line still shows its old number.
    for (int r = 0; r < row; ++r) {
        const TBirthChartItem& c = OpenCollection().GetBirthChartItem(r);
        if (c.Saved() || c.ChartName() != sky.ChartName() || c.PlaceName() != sky.PlaceName() ||
            c.Notes() != sky.Notes())
            continue;
        OpenCollection().GetBirthChartItem(r) = sky;
        delete LBChartData->takeItem(row);
        OpenCollection().Delete(row);
        row = r;
        SelectRow(row);
        UpdateActions();
        emit ChartsChanged();
        break;
    }
    ShowChartAlone(row);
    ListClicked();
}

// Every index in use must be a valid row, or nothing is drawn. A chart with a fault clears the
// drawn state, so exporting and printing are disabled until another chart is drawn.
void TFormMain::DrawWheel(int count, const std::array<int, 4>& index, int horizonIndex, int houseNumIndex) {
    if (!fServices.Hub || !fServices.Renderers || count < 1) return;
    count = std::min(count, 4);
    TFormSwissEph& hub = *fServices.Hub;
    const MonitorSettings settings = Settings();
    hub.SetOpenCollection(&OpenCollection());
    for (int i = 0; i < count; ++i)
        if (index[static_cast<std::size_t>(i)] < 0 || index[static_cast<std::size_t>(i)] >= OpenCollection().Count())
            return;
    // A chart with a fault is not cast: it would be drawn at a moment or
    // place other than the one it names. The hub's slots keep naming the
    // charts last cast, which the other windows read.
    for (int i = 0; i < count; ++i) {
        if (!TellChartFault(index[static_cast<std::size_t>(i)])) continue;
        fChartDrawn = false;
        fWheelView->Refresh();
        fSquareView->Invalidate();
        UpdateActions();
        return;
    }
    // Hub slots are numbered from 1, so display slot i is cast into hub slot i + 1.
    for (int i = 0; i < count; ++i) hub.SetSlotChartIndex(i + 1, index[static_cast<std::size_t>(i)]);
    fDisplayIndex = index;
    const TBirthChartItem& first = OpenCollection().GetBirthChartItem(index[0]);
    fSquareInfo = {first.ChartName(), first.Date(), first.Time(), first.ZoneInfo(), first.PlaceName(),
                   first.Latitude(), first.Longitude()};
    try {
        hub.RunChartWheelDisplay(count);
    } catch (const std::exception& e) {
        // A chart that cannot be cast leaves the picture as it was.
        fMessenger.Error(QStringLiteral("The chart could not be cast: %1").arg(QString::fromLocal8Bit(e.what())));
        return;
    }
    // Outside the ephemeris every body would stand at 0 Aries: say so and draw nothing.
    for (int k = 1; k <= count; ++k) {
        TCMSwephInt& sei = hub.SEIChart(k);
        if (sei.InSupportedRange(hub.DateTime(k).JulianDate())) continue;
        const TBirthChartItem& chart = OpenCollection().GetBirthChartItem(index[static_cast<std::size_t>(k - 1)]);
        fMessenger.Error(QString::fromStdString(
            sei.OutOfRangeMessage("\"" + chart.ChartName() + "\" (" + chart.Date() + " " + chart.Time() + ")")));
        fChartDrawn = false;
        fWheelView->Refresh();
        fSquareView->Invalidate();
        UpdateActions();
        return;
    }
    // FLastChartType is the wheel size minus one; for example, a bi-wheel gives 1. The square view
    // is only invalidated when the setting shows it.
    fServices.Renderers->Prepare(count, hub, settings, horizonIndex, houseNumIndex);
    fShownCount = count;
    FLastChartType = count - 1;
    fChartDrawn = true;
    if (!isVisible()) show();
    UpdateSquareTab();
    fWheelView->Refresh();
    if (settings.SquareView) fSquareView->Invalidate();
    UpdateActions();
    emit ChartShown();
}

// An empty image comes back when nothing is drawn or a service is missing. Otherwise the square
// uses fSquareInfo, which was taken from the first chart at the last successful DrawWheel.
QImage TFormMain::RenderSquare(int side, qreal dpr, TCMHints& hints) {
    if (!fChartDrawn || !fServices.Renderers || !fServices.Hub) return {};
    return fServices.Renderers->RenderSquare(side, dpr, *fServices.Hub, fSquareInfo, &hints);
}

}  // namespace quorvel
