#pragma once
// TFormMain: the chart window. It keeps the open charts (numbered as they
// are added), shows the chosen wheel ("&Chart View") and the square chart
// ("S&quare View"), hosts the tool windows as docks (or lets them float, as
// the monitor's "Docked" list says), and routes to the monitor's pages.
// Closing it only hides it; the program runs on in the tray.
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "chartfiles/CMBirthCharts.h"
#include "chartfiles/ChartCheck.h"
#include "drawing/SquareF.h"
#include "ui/chartwindow/ChartServices.h"
#include "ui/common/UtilitiesF.h"

class QAction;
class QDockWidget;
class QLabel;
class QListWidget;
class QSplitter;
class QTabWidget;
class QToolBar;
class QPrinter;
class QPainter;

namespace quorvel {

class TFormChartImport;

class TChartImageView;
class TFormNewChart;
class TFormSENotes;
class TFormWheelSetup;

// The group bar's looks, stored as "FGroupBarStyle".
enum class GroupBarStyle { Category = 0, TaskList = 1, Outlook = 2 };

// "Event Chart", "Natal Chart", ... as the list's hint names the kinds.
QString ChartKindText(int chartType);
// The list's hint for a chart: name, kind, saved mark; date, time, zone; place; coordinates.
QString ChartListHint(const TBirthChartItem& chart);

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(ChartWindowServices services, QWidget* parent = nullptr);
    ~TFormMain() override;

    // ---- Open charts ----------------------------------------------------------
    TBirthChartCollection& OpenCollection() { return fOpen.BirthChartSet(); }
    const TBirthChartCollection& OpenCollection() const { return fOpen.BirthChartSet(); }
    QListWidget* LBChartData = nullptr;
    // Every adding path ends here: the chart joins the list with the next
    // sequence number. Returns its row. A chart with a fault (ChartValueFault:
    // a value chart entry refuses, a moment outside the ephemeris) is listed
    // marked, with the fault, and is not drawn until it is mended in the entry
    // form; `fault` is the reader's, naming file and line, else the chart is
    // checked here.
    int AddOpenChart(const TBirthChartItem& chart);
    int AddOpenChart(const TBirthChartItem& chart, const std::optional<ChartFileError>& fault);
    // The fault of the chart at `row`, empty when it may be drawn.
    QString ChartFault(int row) const;
    // Adds the charts of a chart file (".hcx"); false, with the reason shown, when it cannot be read.
    bool OpenChartFile(const QString& path);
    std::vector<int> SelectedRows() const;
    int DelChartCount() const { return FDelChartCount; }
    bool ChartsRetained() const { return FChartsRetained; }
    // Names of the open charts a user made and never saved (the present sky
    // and the charts cast from others are not counted).
    QStringList UnsavedChartNames() const;
    // Before the program ends: asks to save the charts not saved. True when
    // the program may end (nothing to save, or the user discards them); Save
    // selects them and opens the saving window, and the program stays.
    bool ConfirmQuit();
    int LastChartType() const { return FLastChartType; }
    bool ChartDrawn() const { return fChartDrawn; }
    // The list texts in order (what the wheel setup offers).
    QStringList OpenChartTexts() const;

    // ---- Commands ---------------------------------------------------------------
    QAction* Action(const char* objectName) const;
    void NewChart();
    void EditChart();
    void RemoveCharts();
    void ClearList();
    void RetainCharts();
    void ClearRetained();
    void ShowWheelSetup();
    void ImportCharts(const QStringList& files);
    // "Import Charts...": an AAF or CSV file (chosen, or `source`) shown in a
    // preview whose Import adds its charts to the open charts. The preview
    // deletes itself when closed; nothing when none opens.
    TFormChartImport* ImportExchangeCharts(const QString& source = {});
    // "Export Charts...": the selected charts (all when none is selected)
    // written as AAF, CSV or JSON lines by the file's extension (chosen, or
    // `target`). False, with the reason in `message`, when nothing was written.
    bool ExportOpenCharts(const QString& target, QString* message = nullptr);
    // Restores "Charts.ret" (once, at the first showing).
    void RestoreRetainedCharts();
    // The present moment at the monitor's place as a new chart, drawn at once.
    void ShowCurrentChart();
    // A double click: the chart at `row` alone in a single wheel.
    void ShowChartAlone(int row);
    // Casts the display slots and shows the wheel (what the wheel setup's "&View" runs).
    void DrawWheel(int count, const std::array<int, 4>& index, int horizonIndex, int houseNumIndex);
    // The enabling rules of every command.
    void UpdateActions();
    // Writes the view in front (wheel or square) to PNG, JPEG, SVG or PDF by
    // the file's extension. False, with the reason, when nothing was written.
    bool ExportImage(const QString& path, QString* error, int side = 0);
    // Paints the view in front onto a printer's page.
    bool PrintChart(QPrinter& printer, QString* error);

    // ---- Tool windows -------------------------------------------------------------
    // True when the window's name is in the monitor's "Docked" list.
    bool IsDockWindow(const QString& name) const;
    // Adds a tool window by its name ("Chart Designer", "Graphic Ephemeris",
    // "Chart File Manager", "Chart Database", "New and Edit Chart", "Export
    // Editor"; "Rectify" and "Transit Toolbar" go into the top bar): docked
    // as a tab of the dock area when the docked list names it, else floating.
    // The window keeps the widget; showing it again reuses the same dock.
    void AddToolWindow(const QString& name, QWidget* window);
    // Tool windows built on demand by their command.
    void RegisterToolWindow(const QString& name, std::function<QWidget*()> factory);
    QWidget* ToolWindow(const QString& name) const;
    QDockWidget* DockOf(const QString& name) const;
    // Shows the named tool window (built on first use); false when none is registered.
    bool ShowToolWindow(const QString& name);

    // ---- For the stepping bars -------------------------------------------------------
    const ChartWindowServices& Services() const { return fServices; }
    // The open chart the bars work on (list row): that of display slot 0, else the selected one.
    int FirstChartRow() const;
    // That chart cast into the hub's first slot; false when none can be (a
    // chart with a fault is refused, the fault said).
    bool CastFirstChart();
    // Says why the bars' chart cannot be cast; false when it has no fault.
    bool TellFirstChartFault() { return TellChartFault(FirstChartRow()); }
    // Lays out and shows the wheel of `count` charts the hub already holds
    // (0: as many as shown now); the last-chart-type follows.
    void ShowCastWheel(int count);
    int ShownCount() const { return fShownCount; }
    // The open chart in the first wheel slot (list row).
    int FirstShownIndex() const { return fDisplayIndex[0]; }
    // The open chart at `row` takes a new date and time and is marked not saved.
    void SetChartMoment(int row, const std::string& date, const std::string& time);
    // The transit bar shown, set to `julianDate`, and the generated charts cast for it.
    void CastTransitsFor(double julianDate);
    // Docked windows already up gathered as tabs of the dock area.
    void CheckFormVisibility();
    // The file manager's and database's windows, stepping bars (built on first use).
    void RegisterBuiltInTools();

    // ---- Looks --------------------------------------------------------------------
    GroupBarStyle GroupBar() const { return fGroupBarStyle; }
    void SetGroupBarStyle(GroupBarStyle style);
    TChartImageView* WheelView() const { return fWheelView; }
    TChartImageView* SquareView() const { return fSquareView; }
    QTabWidget* PageControl() const { return fPages; }
    QLabel* StatusHint() const { return fStatusHint; }
    TFormWheelSetup* WheelSetup() const { return fWheelSetup; }
    TFormNewChart* NewChartForm();
    TFormSENotes* Notes() const { return fNotes; }
    TMessenger& Messenger() { return fMessenger; }
    // Shows a hint in the status bar (glyph font), as the views and the commands do.
    void ShowStatusHint(const QString& hint);
    void SaveLayout();
    void RestoreLayout();

signals:
    void ChartsChanged();
    // A chart was cast and drawn (a new chart, a step of a bar).
    void ChartShown();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildWindow();
    void BuildGroupBar();
    void FormShow();
    void ListClicked();
    // The ephemeris range the charts are checked against (none without a hub).
    std::optional<ChartMomentRange> CastableMoments() const;
    // Says why a chart with a fault is not drawn; false when it has none.
    bool TellChartFault(int row);
    // Adds charts a reader returned, each with its fault from `problems`.
    void AddReadCharts(const TBirthChartCollection& charts, const std::vector<ChartRecordProblem>& problems);
    void UpdateSquareTab();
    void SelectRow(int row);
    void ExportImageDialog();
    void PrintDialog();
    void BackupOrRestore(bool restore);
    void ShowWindow(const QString& name, QWidget* window, bool dock);
    // The stepping bars side by side, or one below the other in a narrow window.
    void ArrangeTopBars();
    // Width of a tool window docked beside the wheel for the first time.
    int DefaultDockWidth() const;
    MonitorSettings Settings() const;
    QImage RenderSquare(int side, qreal dpr, TCMHints& hints);
    // Paints the view in front in a square of `side` logical pixels.
    void PaintShown(QPainter& painter, int side);

    ChartWindowServices fServices;
    TMessenger fMessenger;
    TCMBirthCharts fOpen;
    int FDelChartCount = 0;
    bool FChartsRetained = false;
    int FLastChartType = 0;
    bool FFirstRun = true;
    bool fChartDrawn = false;
    bool fFirstShowing = true;
    bool fRetainedRestored = false;
    bool fAddingCurrentSky = false;
    GroupBarStyle fGroupBarStyle = GroupBarStyle::Category;
    std::array<int, 4> fDisplayIndex{{0, 0, 0, 0}};
    int fShownCount = 1;
    TSquareInfo fSquareInfo;  // the first chart of the wheel shown, as it was drawn

    std::map<QString, QAction*> fActions;
    QTabWidget* fPages = nullptr;
    TChartImageView* fWheelView = nullptr;
    TChartImageView* fSquareView = nullptr;
    QWidget* fSquarePage = nullptr;
    QSplitter* fSplit = nullptr;
    QWidget* fLeftPanel = nullptr;
    QWidget* fGroupBar = nullptr;
    QLabel* fStatusHint = nullptr;
    QToolBar* fToolBar = nullptr;
    QToolBar* fTopBar = nullptr;
    bool fArrangingBars = false;
    TFormWheelSetup* fWheelSetup = nullptr;
    TFormSENotes* fNotes = nullptr;
    QPointer<TFormNewChart> fNewChart;
    std::map<QString, QPointer<QWidget>> fTools;
    std::map<QString, QPointer<QDockWidget>> fDocks;
    std::map<QString, std::function<QWidget*()>> fFactories;
};

}  // namespace quorvel
