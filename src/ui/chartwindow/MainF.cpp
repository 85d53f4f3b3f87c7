/*
 * Main chart window that lists the open charts, shows the drawn wheel and an optional square view,
 * and routes every command to a chart operation, a tool window or a monitor page through the
 * callbacks held in fServices. The constructor builds the actions from a table first, and all
 * later steps find them by object name: the splitter and list, the menus and tool bar, then the
 * group bar, which holds the same shared QAction objects. Tool windows come from registered
 * factories and are built on first use. Each one is then shown docked, floating, or as a top tool
 * bar of its own, and ArrangeTopBars keeps the two stepping bars side by side or stacked. The
 * layout is read from the settings store on the first programmatic showing and written back on
 * every close, which hides the window without destroying it.
 */
#include "ui/chartwindow/MainF.h"

#include <QAction>
#include <algorithm>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "calculation/SwEphF.h"
#include "drawing/GlyphFont.h"
#include "settings/MonitorLists.h"
#include "settings/MonitorSettingsValue.h"
#include "settings/SettingsStore.h"
#include "ui/chartentry/NewChartF.h"
#include "ui/chartwindow/ChartDrawing.h"
#include "ui/chartwindow/ChartImageView.h"
#include "ui/chartwindow/TLTransitsF.h"
#include "ui/chartwindow/SENotesF.h"
#include "ui/chartwindow/WheelSetupF.h"
#include "ui/designer/ChartDesignF.h"
#include "ui/graphic/EphemerisF.h"
#include "ui/common/WindowPlacement.h"

namespace quorvel {

namespace {
// Settings section under which every layout value of this window is read and written.
constexpr std::string_view kSection = "MainF";  // of the product key
// Topic number handed to fServices.Help by the Contents command.
constexpr int kHelpContents = 10;

// One row of the action table: object name, menu text with its '&' accelerator, status tip, and a
// standard icon, where SP_CustomBase means no icon at all.
struct ActionSpec {
    const char* name;
    const char* text;
    const char* tip;
    QStyle::StandardPixmap icon;
};

// The command groups of the group bar, in order.
struct GroupSpec {
    const char* title;
    // Object names from the action table in BuildActions; each name must be there, because the
    // group bar passes the result of Action() straight to setDefaultAction.
    std::vector<const char*> actions;
};
// Function-local static: the table is built on the first call and shared by every later rebuild of
// the group bar.
const std::vector<GroupSpec>& Groups() {
    static const std::vector<GroupSpec> groups = {
        {"Chart",
         {"actNewChart", "actEditChart", "actOpenChart", "actSaveAs", "actImport", "actBackup", "actRestore",
          "actRemove", "actClearList", "actRetain", "actClearRetained", "actWheelSetup", "actExportImage",
          "actPrint"}},
        {"Edit", {"actChartDesign", "actOptions", "actLocations", "actDignities", "actAlerts", "actGenerated"}},
        {"View", {"actPlanetaryHours", "actSunriseSunset"}},
        {"Utilities", {"actGraphicEph", "actRectify", "actTransit", "actTimeLords", "actFindMoment"}},
    };
    return groups;
}
}  // namespace

// The build steps run in a fixed order. BuildActions must come first, because the window, the
// menus and the group bar all look actions up by name. BuildGroupBar must follow BuildWindow,
// because it adds to the layout of the left panel that BuildWindow creates.
TFormMain::TFormMain(ChartWindowServices services, QWidget* parent)
    : QMainWindow(parent), fServices(std::move(services)), fMessenger(this) {
    // A top-level window with its own task-bar entry, whatever the monitor does.
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Quorvel %1 Lite").arg(fServices.Version));
    setDockOptions(QMainWindow::AllowTabbedDocks | QMainWindow::AnimatedDocks | QMainWindow::GroupedDragging);
    // Closing this window does not count towards quitting the application, so the program keeps
    // running with the window hidden.
    setAttribute(Qt::WA_QuitOnClose, false);
    fMessenger.Recording = fServices.RecordMessages;

    BuildActions();
    BuildWindow();
    BuildMenus();
    BuildGroupBar();

    // The wheel setup form never sees this window directly: it asks for open charts and settings,
    // and draws, only through these callbacks, each of which captures this.
    WheelSetupServices ws;
    ws.Store = fServices.Store;
    ws.OpenCharts = [this] { return OpenChartTexts(); };
    ws.Settings = [this] { return Settings(); };
    ws.Draw = [this](int count, const std::array<int, 4>& index, int horizon, int houseNum) {
        DrawWheel(count, index, horizon, houseNum);
    };
    ws.Help = fServices.Help;
    ws.RecordMessages = fServices.RecordMessages;
    // Parented to this window, so the form is destroyed with it.
    fWheelSetup = new TFormWheelSetup(ws, this);
    if (fServices.Hub) fNotes = new TFormSENotes(*fServices.Hub, this);
    // Runs before UpdateActions, so the first enabling of the commands already sees the registered
    // tools.
    RegisterBuiltInTools();
    UpdateActions();
    // House system, zodiac and the other casting options: the wheel on screen
    // is cast again with them.
    if (fServices.SettingsValue)
        connect(fServices.SettingsValue, &TMonitorSettingsValue::changed, this, [this] {
            // Nothing to redraw while no chart is drawn; otherwise the same count and display
            // index are cast again with the setup form's current horizon and house numbering.
            if (!fChartDrawn) return;
            DrawWheel(fShownCount, fDisplayIndex, fWheelSetup->HorizonIndex(), fWheelSetup->HouseNumIndex());
        });
}

// The hub is handed a null open collection before this window goes away.
TFormMain::~TFormMain() {
    // The docks hold tool windows built elsewhere: they go with the window.
    if (fServices.Hub) fServices.Hub->SetOpenCollection(nullptr);
}

// With no settings callback, a default-constructed MonitorSettings is returned.
MonitorSettings TFormMain::Settings() const { return fServices.Settings ? fServices.Settings() : MonitorSettings{}; }

// Map lookup by object name; an unknown name gives nullptr, and the callers in this class
// dereference the result directly, so each name they pass must be in the action table.
QAction* TFormMain::Action(const char* objectName) const {
    auto it = fActions.find(QString::fromLatin1(objectName));
    return it == fActions.end() ? nullptr : it->second;
}

void TFormMain::BuildActions() {
    // The table's order is the order of creation only: fActions is keyed by object name, and the
    // menus, tool bar and group bar each list their own order.
    static const ActionSpec kSpecs[] = {
        {"actNewChart", "&New...", "Enter a new chart", QStyle::SP_FileIcon},
        {"actEditChart", "&Edit...", "Edit the selected chart", QStyle::SP_FileDialogDetailedView},
        {"actOpenChart", "&Open...", "Open charts from the chart database", QStyle::SP_DialogOpenButton},
        {"actSaveAs", "&Save As...", "Save the selected charts to a chart file", QStyle::SP_DialogSaveButton},
        {"actImport", "&Import...", "Import old chart files (.cht)", QStyle::SP_ArrowDown},
        {"actImportCharts", "Import C&harts...", "Import charts from AAF or CSV files, with a preview",
         QStyle::SP_ArrowDown},
        {"actExportCharts", "E&xport Charts...", "Write the selected charts (all when none is) as AAF, CSV or JSON lines",
         QStyle::SP_ArrowUp},
        {"actBackup", "&Backup", "Back up a chart file", QStyle::SP_DriveHDIcon},
        {"actRestore", "&Restore", "Restore a chart file from its backup", QStyle::SP_BrowserReload},
        {"actRemove", "&Remove", "Remove the selected charts from the list", QStyle::SP_TrashIcon},
        {"actClearList", "Clear &List", "Remove all charts from the list", QStyle::SP_DialogResetButton},
        {"actRetain", "Re&tain", "Reopen the selected charts at the next start", QStyle::SP_DialogApplyButton},
        {"actClearRetained", "&Clear Retained", "Forget the retained charts", QStyle::SP_DialogDiscardButton},
        {"actWheelSetup", "Wheel Setup...", "Combine open charts into a wheel", QStyle::SP_DesktopIcon},
        {"actExportImage", "Export Image...", "Write the chart shown to PNG, JPEG, SVG or PDF",
         QStyle::SP_DialogSaveButton},
        {"actPrint", "Print...", "Print the chart shown", QStyle::SP_FileDialogContentsView},
        {"actClose", "Cl&ose", "Close the chart window", QStyle::SP_DialogCloseButton},
        {"actChartDesign", "Chart Design...", "The look of the wheels", QStyle::SP_DesktopIcon},
        {"actOptions", "&Options...", "The monitor's options", QStyle::SP_FileDialogListView},
        {"actLocations", "&Monitored Locations...", "The monitor's place", QStyle::SP_DirHomeIcon},
        {"actDignities", "&Dignities...", "The dignity options", QStyle::SP_FileDialogInfoView},
        {"actAlerts", "&Alerts...", "The monitor's alerts", QStyle::SP_MessageBoxWarning},
        {"actGenerated", "&Generated...", "The generated charts", QStyle::SP_FileDialogNewFolder},
        {"actPlanetaryHours", "&Planetary Hours...", "The hours of the chart's day and place",
         QStyle::SP_FileDialogContentsView},
        {"actSunriseSunset", "&Sunrise and Sunset", "The present astronomical data", QStyle::SP_ArrowUp},
        {"actGraphicEph", "&Graphic Ephemeris...", "Longitudes against time", QStyle::SP_ComputerIcon},
        {"actRectify", "&Rectify...", "Move the chart's moment step by step", QStyle::SP_MediaSeekForward},
        {"actTransit", "Transit Toolbar...", "Step the transits", QStyle::SP_MediaPlay},
        {"actTimeLords", "&Time Lords...", "Profections, firdaria, releasing and the bounds of the chart shown",
         QStyle::SP_FileDialogDetailedView},
        {"actFindMoment", "&Find Moment...", "The windows of a range of dates in which chosen conditions all hold",
         QStyle::SP_FileDialogContentsView},
        {"actCategory", "Category", "Group bar: categories", QStyle::SP_CustomBase},
        {"actTaskList", "Task List", "Group bar: task list", QStyle::SP_CustomBase},
        {"actOutlook", "Outlook", "Group bar: large buttons", QStyle::SP_CustomBase},
        {"actContents", "&Contents", "The guide", QStyle::SP_DialogHelpButton},
        {"actAbout", "&About", "About Quorvel", QStyle::SP_MessageBoxInformation},
    };
    for (const ActionSpec& s : kSpecs) {
        auto* a = new QAction(QString::fromLatin1(s.text), this);
        a->setObjectName(QString::fromLatin1(s.name));
        a->setStatusTip(QString::fromLatin1(s.tip));
        // The tool tip is the menu text with the accelerator marks and the ellipsis taken out, so
        // "&Save As..." becomes "Save As" and "Import C&harts..." becomes "Import Charts". The
        // outer QString is a copy, because remove() changes the string in place.
        a->setToolTip(QString(QString::fromLatin1(s.text)).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
        // SP_CustomBase marks the three group bar style actions, which appear only as checkable
        // menu items.
        if (s.icon != QStyle::SP_CustomBase) a->setIcon(style()->standardIcon(s.icon));
        fActions[a->objectName()] = a;
    }
    Action("actNewChart")->setShortcut(QKeySequence::New);
    Action("actEditChart")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    Action("actOpenChart")->setShortcut(QKeySequence::Open);
    Action("actRemove")->setShortcut(QKeySequence::Delete);
    Action("actWheelSetup")->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    Action("actExportImage")->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    Action("actPrint")->setShortcut(QKeySequence::Print);
    Action("actClose")->setShortcut(QKeySequence::Close);
    Action("actContents")->setShortcut(QKeySequence::HelpContents);
    // Del belongs to the list: a text field of a docked window keeps its own.
    Action("actRemove")->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    // Each connection uses this window as its context, so it ends when the window is destroyed;
    // the generic lambda accepts any of the slot lambdas below.
    auto on = [this](const char* name, auto fn) { connect(Action(name), &QAction::triggered, this, fn); };
    on("actNewChart", [this] { NewChart(); });
    on("actEditChart", [this] { EditChart(); });
    on("actOpenChart", [this] { ShowToolWindow(QStringLiteral("Chart Database")); });
    on("actSaveAs", [this] { ShowToolWindow(QStringLiteral("Chart File Manager")); });
    on("actImport", [this] { ImportCharts({}); });
    on("actImportCharts", [this] { ImportExchangeCharts(); });
    on("actExportCharts", [this] { ExportOpenCharts({}); });
    on("actBackup", [this] { BackupOrRestore(false); });
    on("actRestore", [this] { BackupOrRestore(true); });
    on("actRemove", [this] { RemoveCharts(); });
    on("actClearList", [this] { ClearList(); });
    on("actRetain", [this] { RetainCharts(); });
    on("actClearRetained", [this] { ClearRetained(); });
    on("actWheelSetup", [this] { ShowWheelSetup(); });
    on("actExportImage", [this] { ExportImageDialog(); });
    on("actPrint", [this] { PrintDialog(); });
    on("actClose", [this] { close(); });
    // The name is a string literal with static storage, so the slot can keep the raw pointer. The
    // message appears when no factory is registered for that name or the factory returns nothing.
    auto tool = [this, &on](const char* action, const char* name) {
        on(action, [this, name] {
            if (!ShowToolWindow(QString::fromLatin1(name)))
                fMessenger.Information(QStringLiteral("The %1 is not part of this build.").arg(QString::fromLatin1(name)));
        });
    };
    tool("actChartDesign", "Chart Designer");
    tool("actGraphicEph", "Graphic Ephemeris");
    tool("actRectify", "Rectify");
    tool("actTimeLords", "Time Lords");
    tool("actFindMoment", "Find Moment");
    on("actTransit", [this] {
        // If the bar cannot be shown, the date is left alone.
        if (!ShowToolWindow(QStringLiteral("Transit Toolbar"))) return;
        // Each showing starts at the present moment.
        if (auto* bar = qobject_cast<TFormTLTransits*>(ToolWindow(QStringLiteral("Transit Toolbar"))))
            bar->UpdateDate(fServices.Clock ? fServices.Clock() : SystemNowJulianDate());
    });
    // Routes a command to a monitor page along with a chart. The chart is the first shown one
    // while a chart is drawn and that index is valid; otherwise it is the last entry of the
    // selected rows; otherwise it is null. For example, with nothing drawn and rows {1, 3}
    // selected, chart 3 is passed.
    auto route = [this, &on](const char* action, MonitorRoute r) {
        on(action, [this, r] {
            // Without a monitor page callback the command does nothing.
            if (!fServices.ShowMonitorPage) return;
            // The hours are those of the chart on screen; with none drawn, of the selected one.
            const auto rows = SelectedRows();
            const int shown = FirstShownIndex();
            const TBirthChartItem* chart = nullptr;
            if (fChartDrawn && shown >= 0 && shown < OpenCollection().Count())
                chart = &OpenCollection().GetBirthChartItem(shown);
            else if (!rows.empty())
                chart = &OpenCollection().GetBirthChartItem(rows.back());
            fServices.ShowMonitorPage(r, chart);
        });
    };
    route("actOptions", MonitorRoute::Options);
    route("actLocations", MonitorRoute::Locations);
    route("actDignities", MonitorRoute::Dignities);
    route("actAlerts", MonitorRoute::Alerts);
    route("actGenerated", MonitorRoute::Generated);
    route("actPlanetaryHours", MonitorRoute::Hours);
    route("actSunriseSunset", MonitorRoute::SunriseSunset);
    route("actAbout", MonitorRoute::About);
    on("actContents", [this] {
        if (fServices.Help) fServices.Help(kHelpContents);
    });
    // QActionGroup is exclusive by default, so exactly one style stays checked. Index i is cast to
    // GroupBarStyle, and SetGroupBarStyle maps the value back to these same three names, so the
    // enum values 0 to 2 must keep this order.
    auto* styles = new QActionGroup(this);
    const char* styleNames[] = {"actCategory", "actTaskList", "actOutlook"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = Action(styleNames[i]);
        a->setCheckable(true);
        styles->addAction(a);
        on(styleNames[i], [this, i] { SetGroupBarStyle(static_cast<GroupBarStyle>(i)); });
    }
    // The initial check, made before any stored style is read; RestoreLayout later applies the
    // stored style through SetGroupBarStyle.
    Action("actCategory")->setChecked(true);
}

// Menus, the tool bar and the group bar all hold the same QAction objects, so enabling, checking
// or relabelling one action shows everywhere at once. Import Charts and Export Charts appear only
// in the Database submenu.
void TFormMain::BuildMenus() {
    QMenu* chart = menuBar()->addMenu(QStringLiteral("&Chart"));
    chart->setObjectName(QStringLiteral("MenuChart"));
    chart->addAction(Action("actNewChart"));
    chart->addAction(Action("actEditChart"));
    QMenu* db = chart->addMenu(QStringLiteral("&Database"));
    db->setObjectName(QStringLiteral("MenuDatabase"));
    for (const char* n : {"actOpenChart", "actImport", "actImportCharts", "actExportCharts", "actBackup", "actRestore"})
        db->addAction(Action(n));
    chart->addAction(Action("actSaveAs"));
    chart->addSeparator();
    chart->addAction(Action("actRemove"));
    chart->addAction(Action("actClearList"));
    chart->addSeparator();
    chart->addAction(Action("actRetain"));
    chart->addAction(Action("actClearRetained"));
    chart->addSeparator();
    chart->addAction(Action("actWheelSetup"));
    chart->addAction(Action("actExportImage"));
    chart->addAction(Action("actPrint"));
    chart->addSeparator();
    chart->addAction(Action("actClose"));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    for (const char* n : {"actChartDesign", "actOptions", "actLocations", "actDignities", "actAlerts", "actGenerated"})
        edit->addAction(Action(n));
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(Action("actPlanetaryHours"));
    view->addAction(Action("actSunriseSunset"));
    view->addSeparator();
    QMenu* groupBar = view->addMenu(QStringLiteral("&Group Bar Style"));
    for (const char* n : {"actCategory", "actTaskList", "actOutlook"}) groupBar->addAction(Action(n));
    QMenu* utilities = menuBar()->addMenu(QStringLiteral("&Utilities"));
    for (const char* n : {"actGraphicEph", "actRectify", "actTransit", "actTimeLords", "actFindMoment"})
        utilities->addAction(Action(n));
    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    help->addAction(Action("actContents"));
    help->addAction(Action("actAbout"));

    // The command bar sits in the top area. AddToolWindow later puts a line break before the first
    // stepping bar, so the stepping bars sit on a line below it.
    fToolBar = addToolBar(QStringLiteral("Chart"));
    fToolBar->setObjectName(QStringLiteral("ToolBar"));
    for (const char* n : {"actNewChart", "actEditChart", "actOpenChart", "actSaveAs", "actRemove", "actClearList",
                          "actRetain", "actClearRetained", "actWheelSetup", "actImport"})
        fToolBar->addAction(Action(n));
    fToolBar->addSeparator();
    fToolBar->addAction(Action("actExportImage"));
    fToolBar->addAction(Action("actPrint"));
}

// Left side of the splitter: the open-charts list above the group bar, which BuildGroupBar adds to
// this same layout later. Right side: tabs for the wheel view and the square view.
void TFormMain::BuildWindow() {
    fSplit = new QSplitter(Qt::Horizontal, this);
    fSplit->setObjectName(QStringLiteral("RzSplitMain"));
    fLeftPanel = new QWidget(fSplit);
    fLeftPanel->setObjectName(QStringLiteral("RzSizePnlGroupBar"));
    auto* left = new QVBoxLayout(fLeftPanel);
    left->setContentsMargins(2, 2, 2, 2);
    auto* listLabel = new QLabel(QStringLiteral("Open Charts"), fLeftPanel);
    LBChartData = new QListWidget(fLeftPanel);
    LBChartData->setObjectName(QStringLiteral("LBChartData"));
    LBChartData->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listLabel->setBuddy(LBChartData);
    left->addWidget(listLabel);
    left->addWidget(LBChartData, 2);
    // Del removes charts while the list has the focus.
    LBChartData->addAction(Action("actRemove"));

    fPages = new QTabWidget(fSplit);
    fPages->setObjectName(QStringLiteral("PageControl"));
    fWheelView = new TChartImageView(fPages);
    fWheelView->setObjectName(QStringLiteral("ImgChart"));
    // The square view sits inside a page of its own, and UpdateSquareTab shows or hides the tab by
    // finding that page.
    fSquarePage = new QWidget(fPages);
    auto* squareLayout = new QVBoxLayout(fSquarePage);
    squareLayout->setContentsMargins(0, 0, 0, 0);
    fSquareView = new TChartImageView(fSquarePage);
    fSquareView->setObjectName(QStringLiteral("ImgSquare"));
    squareLayout->addWidget(fSquareView);
    fPages->addTab(fWheelView, QStringLiteral("&Chart View"));
    fPages->addTab(fSquarePage, QStringLiteral("S&quare View"));
    fSplit->addWidget(fLeftPanel);
    fSplit->addWidget(fPages);
    fSplit->setStretchFactor(1, 1);
    // Starting sizes only; RestoreLayout replaces them with the stored panel width.
    fSplit->setSizes({240, 760});
    setCentralWidget(fSplit);

    fStatusHint = new QLabel(this);
    fStatusHint->setObjectName(QStringLiteral("StatusHint"));
    QFont glyph = GlyphFont();
    // pointSize() is -1 when the font is sized in pixels, so the hint font falls back to 10 points
    // in that case.
    glyph.setPointSize(font().pointSize() > 0 ? font().pointSize() + 1 : 10);
    fStatusHint->setFont(glyph);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->addWidget(fStatusHint, 1);

    connect(fWheelView, &TChartImageView::HintChanged, this, &TFormMain::ShowStatusHint);
    connect(fSquareView, &TChartImageView::HintChanged, this, &TFormMain::ShowStatusHint);
    // A selection change first refreshes the enabled commands, then lets ListClicked act on the
    // new selection.
    connect(LBChartData, &QListWidget::itemSelectionChanged, this, [this] {
        UpdateActions();
        ListClicked();
    });
    // Choosing a chart that cannot be drawn says why; a double click or Enter
    // on a line draws that chart alone (the click before has said why a chart
    // with a fault is not drawn).
    connect(LBChartData, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { TellChartFault(LBChartData->row(item)); });
    connect(LBChartData, &QListWidget::activated, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        // An empty fault text means the chart can be drawn.
        if (ChartFault(index.row()).isEmpty())
            ShowChartAlone(index.row());
        else
            TellChartFault(index.row());
    });
    // Command hints go to the status bar too, a space before each.
    for (auto& [name, action] : fActions)
        connect(action, &QAction::hovered, this, [this, a = action] { ShowStatusHint(a->statusTip()); });

    // The wheel view renders an empty image while no chart is drawn or no renderers exist;
    // otherwise the shared renderer draws the shown charts at the side and pixel ratio the view
    // asks for.
    fWheelView->SetRenderer([this](int side, qreal dpr, TCMHints& hints) -> QImage {
        if (!fChartDrawn || !fServices.Renderers) return {};
        return fServices.Renderers->RenderWheel(fShownCount, side, dpr, &hints);
    });
    fSquareView->SetRenderer([this](int side, qreal dpr, TCMHints& hints) { return RenderSquare(side, dpr, hints); });
    if (fServices.Renderers) {
        const TColor bg = fServices.Renderers->UniWheel().BackgroundColor;
        // TColor packs red in the low byte, green in the next byte and blue in bits 16 to 23, so
        // 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
        const QColor c(int(bg & 0xFF), int((bg >> 8) & 0xFF), int((bg >> 16) & 0xFF));
        fWheelView->SetBackground(c);
        fSquareView->SetBackground(c);
    }
}

// Replaces the group bar with one in the current style. The old bar is hidden at once and deleted
// later from the event loop; when it is destroyed it also drops out of the layout.
void TFormMain::BuildGroupBar() {
    if (fGroupBar) {
        fGroupBar->hide();
        fGroupBar->deleteLater();
    }
    // This cast relies on the left panel's layout being the QVBoxLayout made in BuildWindow.
    auto* layout = static_cast<QVBoxLayout*>(fLeftPanel->layout());
    // Large buttons put the text under a 32-pixel icon; small buttons put it beside a 16-pixel
    // icon. Every button fills the width and keeps a fixed height.
    auto button = [this](QWidget* parent, const char* action, bool large) {
        auto* b = new QToolButton(parent);
        b->setDefaultAction(Action(action));
        b->setAutoRaise(true);
        b->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
        b->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return b;
    };
    // The task-list style is one scrolling column holding every group. The category and Outlook
    // styles use a tool box that shows one group at a time, and Outlook wraps each page in a
    // scroll area because its large buttons can outgrow the page.
    if (fGroupBarStyle == GroupBarStyle::TaskList) {
        // Every group open at once, one heading each.
        auto* scroll = new QScrollArea(fLeftPanel);
        scroll->setWidgetResizable(true);
        auto* inner = new QWidget(scroll);
        auto* v = new QVBoxLayout(inner);
        v->setSpacing(1);
        for (const GroupSpec& g : Groups()) {
            auto* head = new QLabel(QStringLiteral("<b>%1</b>").arg(QString::fromLatin1(g.title)), inner);
            v->addWidget(head);
            for (const char* a : g.actions) v->addWidget(button(inner, a, false));
        }
        v->addStretch();
        scroll->setWidget(inner);
        fGroupBar = scroll;
    } else {
        const bool large = fGroupBarStyle == GroupBarStyle::Outlook;
        auto* box = new QToolBox(fLeftPanel);
        for (const GroupSpec& g : Groups()) {
            auto* page = new QWidget(box);
            auto* v = new QVBoxLayout(page);
            v->setSpacing(large ? 6 : 1);
            for (const char* a : g.actions) v->addWidget(button(page, a, large));
            v->addStretch();
            if (large) {
                auto* scroll = new QScrollArea(box);
                scroll->setWidgetResizable(true);
                scroll->setFrameShape(QFrame::NoFrame);
                scroll->setWidget(page);
                box->addItem(scroll, QString::fromLatin1(g.title));
            } else {
                box->addItem(page, QString::fromLatin1(g.title));
            }
        }
        fGroupBar = box;
    }
    fGroupBar->setObjectName(QStringLiteral("RzGroupBar"));
    // Stretch 3 against the list's 2 gives the group bar three fifths of any spare height.
    layout->addWidget(fGroupBar, 3);
}

// Called both by the style actions and by RestoreLayout. The bar is rebuilt only when the style
// differs or no bar exists yet, but the check mark and the stored value are always updated. The
// style must be 0 to 2, because it indexes the names array.
void TFormMain::SetGroupBarStyle(GroupBarStyle style) {
    const bool changed = style != fGroupBarStyle || !fGroupBar;
    fGroupBarStyle = style;
    const char* names[] = {"actCategory", "actTaskList", "actOutlook"};
    Action(names[static_cast<int>(style)])->setChecked(true);
    if (changed) BuildGroupBar();
    if (fServices.Store) fServices.Store->WriteInteger("", kSection, "FGroupBarStyle", static_cast<int>(style));
}

// Each line break becomes two spaces, and "\r\n" is replaced first so that it also yields two
// spaces rather than four. For example, "Sun\r\nMoon" shows as " Sun  Moon"; an empty hint clears
// the label without adding a leading space.
void TFormMain::ShowStatusHint(const QString& hint) {
    QString text = hint;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    text.replace(QLatin1Char('\r'), QStringLiteral("  "));
    text.replace(QLatin1Char('\n'), QStringLiteral("  "));
    fStatusHint->setText(text.isEmpty() ? QString() : QStringLiteral(" ") + text);
}

// ---- Layout, showing, closing ------------------------------------------------------

void TFormMain::RestoreLayout() {
    // Without a settings store the window keeps its built-in layout.
    if (!fServices.Store) return;
    SettingsStore& s = *fServices.Store;
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1280, 800);
    // The default size is four fifths of the primary screen's available area, with a minimum of
    // 400 by 300. A 1920 by 1040 area gives 1536 by 832; with no primary screen, a 1280 by 800
    // area gives 1024 by 640.
    const int w = s.ReadInteger("", kSection, "MfWidth", screen.width() * 4 / 5);
    const int h = s.ReadInteger("", kSection, "MfHeight", screen.height() * 4 / 5);
    // First start: centred; a stored place comes back whole on a screen (one since
    // removed, or a scale factor since changed, brings it back on the nearest).
    if (s.ValueExists("", kSection, "MfLeft"))
        PlaceWindow(*this, QRect(s.ReadInteger("", kSection, "MfLeft", 0), s.ReadInteger("", kSection, "MfTop", 0),
                                 std::max(400, w), std::max(300, h)));
    else
        PlaceWindowCentred(*this, QSize(std::max(400, w), std::max(300, h)));
    const QRect r = geometry();
    const int panel = s.ReadInteger("", kSection, "RzSizePnlGroupBarWidth", 240);
    const int split = s.ReadInteger("", kSection, "RzSplitMainPosition", screen.width() / 2);
    // The panel width is clamped to 120 to 600, and the wheel side gets the rest of the window, at
    // least 200 pixels. A 1000-pixel window with a stored panel of 240 gives {240, 760}.
    fSplit->setSizes({std::clamp(panel, 120, 600), std::max(200, r.width() - panel)});
    // The dock state is base64 text, exactly as SaveLayout writes it.
    if (auto state = s.ReadRaw("", kSection, "DockState"))
        restoreState(QByteArray::fromBase64(QByteArray::fromStdString(*state)));
    // Each docked tool gets the width to the right of the stored splitter edge, at least 150
    // pixels. A 1200-pixel window with an edge of 900 gives 300. Floating docks are left alone.
    if (!fDocks.empty() && split > 0) {
        QList<QDockWidget*> docks;
        QList<int> widths;
        for (auto& [n, d] : fDocks)
            if (d && !d->isFloating()) {
                docks << d;
                widths << std::max(150, r.width() - split);
            }
        if (!docks.isEmpty()) resizeDocks(docks, widths, Qt::Horizontal);
    }
    const int style = s.ReadInteger("", kSection, "FGroupBarStyle", 0);
    // Clamping keeps a damaged stored value from indexing past the three style names.
    SetGroupBarStyle(static_cast<GroupBarStyle>(std::clamp(style, 0, 2)));
    const bool firstTime = s.ReadBool("", kSection, "FirstTimeUser", true);
    if (firstTime) {
        fPages->setCurrentIndex(0);
        s.WriteBool("", kSection, "FirstTimeUser", false);
    } else {
        // The default of 2 is not a valid index for the two tabs, so a missing value falls back to
        // the wheel page, just as a hidden tab does.
        const int page = s.ReadInteger("", kSection, "FPageIndex", 2);
        // The hidden pages are never shown: the wheel stands in for them.
        fPages->setCurrentIndex(page >= 0 && page < fPages->count() && fPages->isTabVisible(page) ? page : 0);
    }
}

void TFormMain::SaveLayout() {
    if (!fServices.Store) return;
    SettingsStore& s = *fServices.Store;
    // For a maximized or minimized window, normalGeometry holds the restored size. Plain geometry
    // is used only when normalGeometry is invalid.
    const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
    s.WriteInteger("", kSection, "MfTop", g.top());
    s.WriteInteger("", kSection, "MfLeft", g.left());
    s.WriteInteger("", kSection, "MfWidth", g.width());
    s.WriteInteger("", kSection, "MfHeight", g.height());
    s.WriteInteger("", kSection, "RzSizePnlGroupBarWidth", fLeftPanel->width());
    // The splitter's right edge in window coordinates; RestoreLayout subtracts it from the window
    // width to size the docks.
    s.WriteInteger("", kSection, "RzSplitMainPosition", fSplit->geometry().right());
    s.WriteInteger("", kSection, "FPageIndex", fPages->currentIndex());
    s.WriteInteger("", kSection, "FGroupBarStyle", static_cast<int>(fGroupBarStyle));
    s.WriteString("", kSection, "DockState", saveState().toBase64().toStdString());
    // Sync writes all of the values above to the store at once.
    s.Sync();
}

void TFormMain::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Spontaneous show events come from the window system, for example when the window is restored
    // from the task bar; only show calls made by the program run FormShow.
    if (!e->spontaneous()) FormShow();
}

// The layout is restored only once. The renderers are bound to the hub again whenever a resize has
// set FFirstRun since the last showing. Retained charts are reopened until fRetainedRestored is
// set. The square tab and the commands are refreshed on every showing.
void TFormMain::FormShow() {
    if (fFirstShowing) {
        RestoreLayout();
        fFirstShowing = false;
    }
    if (FFirstRun) {
        if (fServices.Renderers && fServices.Hub) fServices.Renderers->BindCharts(*fServices.Hub);
        FFirstRun = false;
    }
    if (!fRetainedRestored) RestoreRetainedCharts();
    UpdateSquareTab();
    UpdateActions();
}

void TFormMain::closeEvent(QCloseEvent* e) {
    SaveLayout();
    // The layout is saved before the event is accepted, so every close writes it.
    e->accept();  // hidden, not destroyed: the charts stay open
}

void TFormMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Marks the renderers for rebinding at the next programmatic showing.
    FFirstRun = true;
    ArrangeTopBars();
}

void TFormMain::ArrangeTopBars() {
    // Guard against re-entry: inserting a break, invalidating the layout or setting the minimum
    // width can resize the window, and resizeEvent calls back into this method.
    if (fArrangingBars) return;
    fArrangingBars = true;
    QToolBar* second = nullptr;
    // Finds a visible stepping bar other than fTopBar, the first one created.
    for (const char* n : {"TopBar Rectify", "TopBar Transit Toolbar"})
        if (auto* bar = findChild<QToolBar*>(QString::fromLatin1(n), Qt::FindDirectChildrenOnly))
            if (bar != fTopBar && !bar->isHidden()) second = bar;
    if (!fTopBar || fTopBar->isHidden() || !second) {
        // One bar or none: the layout's own minimum.
        if (second && toolBarBreak(second)) removeToolBarBreak(second);
        setMinimumWidth(0);
        fArrangingBars = false;
        return;
    }
    // Both stepping bars: side by side while the window is wide enough, the
    // second on a line of its own below when it is not, so the bars never set
    // the window's least width to their sum.
    if (!toolBarBreak(second)) insertToolBarBreak(second);
    layout()->invalidate();
    const int stacked = layout()->minimumSize().width();
    // Width for both bars on one line: both size hints, two layout spacings and 8 pixels. Hints of
    // 500 and 400 with a spacing of 6 give 920. A window 1000 wide with a stacked minimum of 600
    // removes the break; a window 800 wide keeps the bars stacked.
    const int sideBySide = fTopBar->sizeHint().width() + second->sizeHint().width() + 2 * layout()->spacing() + 8;
    if (width() >= std::max(stacked, sideBySide)) removeToolBarBreak(second);
    // The least width is the stacked width, never the sum of the bars, and at least 1.
    setMinimumWidth(std::max(1, stacked));
    fArrangingBars = false;
}

void TFormMain::UpdateSquareTab() {
    // The square tab follows the SquareView setting on each showing.
    const bool on = Settings().SquareView;
    fPages->setTabVisible(fPages->indexOf(fSquarePage), on);
}

// ---- Tool windows ----------------------------------------------------------------

bool TFormMain::IsDockWindow(const QString& name) const {
    // A tool window the docking options do not list ("Time Lords", "Find Moment") docks.
    const std::string n = name.toStdString();
    if (std::find(kDockWindowNames.begin(), kDockWindowNames.end(), n) == kDockWindowNames.end()) return true;
    // Names in the docking list follow the Docking settings; names outside it have already been
    // made docking windows above.
    return Settings().Docking.IsDocked(n);
}

void TFormMain::RegisterToolWindow(const QString& name, std::function<QWidget*()> factory) {
    // Replaces any earlier factory for the same name. The factory runs only when ShowToolWindow
    // finds no window already built under that name.
    fFactories[name] = std::move(factory);
}

QWidget* TFormMain::ToolWindow(const QString& name) const {
    auto it = fTools.find(name);
    return it == fTools.end() ? nullptr : it->second.data();
}

QDockWidget* TFormMain::DockOf(const QString& name) const {
    auto it = fDocks.find(name);
    return it == fDocks.end() ? nullptr : it->second.data();
}

// A window already built is reused, so each name is built at most once while its window lasts.
// Returns false when no usable factory exists or the factory returns null.
bool TFormMain::ShowToolWindow(const QString& name) {
    if (QWidget* w = ToolWindow(name)) {
        AddToolWindow(name, w);
        return true;
    }
    auto f = fFactories.find(name);
    if (f == fFactories.end() || !f->second) return false;
    QWidget* w = f->second();
    if (!w) return false;
    AddToolWindow(name, w);
    return true;
}

void TFormMain::AddToolWindow(const QString& name, QWidget* window) {
    if (!window) return;
    // The window is recorded first, so later lookups by name find it whichever way it is shown.
    fTools[name] = window;
    // A click on a date of the graphic ephemeris: the transit bar casts for that moment.
    if (auto* eph = qobject_cast<TFormEphemeris*>(window))
        connect(eph, &TFormEphemeris::AutoChartsRequested, this, &TFormMain::CastTransitsFor, Qt::UniqueConnection);
    // The designer draws its previews with the monitor's confines, at the size of the wheel page.
    if (auto* designer = qobject_cast<TFormChartDesign*>(window)) {
        const int bound = Settings().BoundType;
        // Values outside 0 to 2 are not passed on, and the designer keeps its own bound type.
        if (bound >= 0 && bound <= 2) designer->SetMonitorBoundType(static_cast<TBoundType>(bound));
        // The side is read when the designer asks for it, so it follows later resizes of the wheel
        // page; without a view it is 0.
        designer->SetWheelPageHeight([this] { return fWheelView ? fWheelView->Side() : 0; });
    }
    if (name == QLatin1String("Rectify") || name == QLatin1String("Transit Toolbar")) {
        // Each stepping bar is a tool bar of its own in the top area, side by
        // side on one line below the command bar; closing hides its tool bar.
        const QString barName = QStringLiteral("TopBar ") + name;
        auto* bar = findChild<QToolBar*>(barName, Qt::FindDirectChildrenOnly);
        // Each stepping bar is created once and found again by its object name here and in
        // ArrangeTopBars.
        if (!bar) {
            bar = new QToolBar(name, this);
            bar->setObjectName(barName);
            // The first bar starts a line below the commands; the second joins it.
            if (!fTopBar) addToolBarBreak(Qt::TopToolBarArea);
            addToolBar(Qt::TopToolBarArea, bar);
            if (!fTopBar) fTopBar = bar;
        }
        // The window is moved into the bar only once. Turning its flags into Qt::Widget makes a
        // top-level window a child widget of the bar.
        if (window->parentWidget() != bar) {
            window->setWindowFlags(Qt::Widget);
            bar->addWidget(window);
        }
        // The widget action that addWidget created is made visible again, because closing a
        // stepping bar can leave it hidden.
        for (QAction* a : bar->actions())
            if (bar->widgetForAction(a) == window) a->setVisible(true);
        bar->show();
        window->show();
        ArrangeTopBars();
        return;
    }
    ShowWindow(name, window, IsDockWindow(name));
}

int TFormMain::DefaultDockWidth() const {
    // Two fifths of the window width, clamped to 320 to 560: a width of 1000 gives 400, 700 gives
    // 320, and 1600 gives 560.
    return std::clamp(width() * 2 / 5, 320, 560);
}

// Tabifies every visible, non-floating docked tool into the first such one, taken in the fixed
// order of this list.
void TFormMain::CheckFormVisibility() {
    // Docked windows already up share the dock area as tabs.
    QDockWidget* first = nullptr;
    for (const char* n : {"Chart Designer", "Chart File Manager", "Chart Database", "New and Edit Chart",
                          "Graphic Ephemeris", "Export Editor", "Time Lords", "Find Moment"}) {
        QDockWidget* d = DockOf(QString::fromLatin1(n));
        if (!d || !d->isVisible() || d->isFloating() || !IsDockWindow(QString::fromLatin1(n))) continue;
        if (first && first != d) tabifyDockWidget(first, d);
        if (!first) first = d;
    }
}

void TFormMain::ShowWindow(const QString& name, QWidget* window, bool dock) {
    QDockWidget* d = DockOf(name);
    if (dock) {
        CheckFormVisibility();
        // The dock is created once per name and is not deleted on close, so it can be shown again
        // with the same window inside.
        if (!d) {
            d = new QDockWidget(name, this);
            d->setObjectName(QStringLiteral("Dock ") + name);
            d->setAttribute(Qt::WA_DeleteOnClose, false);
            fDocks[name] = d;
        }
        if (d->widget() != window) {
            window->setWindowFlags(Qt::Widget);
            d->setWidget(window);
        }
        // Tabbed with the docks already shown; the first takes the right side.
        QDockWidget* other = nullptr;
        for (auto& [n, od] : fDocks)
            if (od && od != d && od->isVisible() && !od->isFloating()) {
                other = od;
                break;
            }
        // NoDockWidgetArea means the dock is not in the main window yet: it is either new or was
        // removed by the floating branch below.
        const bool added = dockWidgetArea(d) == Qt::NoDockWidgetArea;
        if (added) addDockWidget(Qt::RightDockWidgetArea, d);
        if (other) tabifyDockWidget(other, d);
        // A tool docked beside the wheel takes a part of the window, not its own
        // preferred width: the wheel keeps the larger share.
        // Tabbed with a dock squeezed to a strip, the pair is widened too.
        if (added && (!other || other->width() < DefaultDockWidth() / 2))
            resizeDocks({d}, {DefaultDockWidth()}, Qt::Horizontal);
        // Brings back a dock the user had dragged out to float.
        d->setFloating(false);
        d->show();
        window->show();
        d->raise();
        return;
    }
    // Floating: an ordinary window of its own.
    if (d && d->widget() == window) {
        d->setWidget(nullptr);
        removeDockWidget(d);
        d->hide();
    }
    // With this window as parent and the Qt::Window flag, the tool is a separate top-level window
    // that is still destroyed with this one.
    window->setParent(this, Qt::Window);
    window->showNormal();
    window->raise();
    window->activateWindow();
}

}  // namespace quorvel
