/*
 * Runs the main monitor window: a tab control with the monitor, alerts, options, info, hours and
 * about pages, an OK/Cancel/Apply button row, and up to two tray icons sharing one menu. Settings
 * go from the store through RestoreSettings into fSettings and the pages, and come back through
 * SaveSettings. ApplySettings pushes fSettings into the timers, the clock and the hub. Timers
 * drive the work: a one-shot hides the window soon after creation, repeating timers refresh the
 * hour stats and planet positions, and page changes stop or start them so that editing is not
 * disturbed. Closing only hides or minimises the window; RequestExit and ShutDownApplication end
 * the program.
 */
#include "ui/monitor/QuorvelF.h"

#include <QSignalBlocker>

#include "ui/common/HubOptions.h"

#include <QGuiApplication>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QTimeZone>
#include <QWindowStateChangeEvent>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "calculation/SwEphF.h"
#include "chartfiles/ChartTextDate.h"
#include "ui/chartentry/TimeZoneF.h"
#include "ui/chartwindow/DoEditorF.h"
#include "ui/common/WindowPlacement.h"
#include "drawing/GlyphFont.h"
#include "ui/monitor/MonitorAboutPage.h"
#include "ui/monitor/MonitorAlertsPage.h"
#include "ui/monitor/MonitorHoursPage.h"
#include "ui/monitor/MonitorInfoPage.h"
#include "ui/monitor/MonitorListsPages.h"
#include "ui/monitor/MonitorOptionsPage.h"
#include "ui/monitor/MonitorPage.h"
#include "settings/MonitorSettingsValue.h"
#include "settings/SettingsStore.h"
#include "time/CMDateTime.h"

namespace quorvel {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Opens the chooser on the zone in use: an IANA zone (or the computer's)
// in the search list, a classic zone by its text, its abbreviation and
// offset, or else the first classic zone of the same offset.
void SelectZoneInUse(TFormTimeZone& chooser, const QString& zoneText, double hoursWest) {
    // Blank text leaves the chooser on whatever it already shows.
    const QString text = zoneText.trimmed();
    if (text.isEmpty()) return;
    if (ZoneTextFollowsZone(text)) {
        // The system prefix stands for the computer's zone id; any other following text gives its
        // first word as the id.
        const QString id = text.startsWith(QLatin1String(kSystemZonePrefix))
                               ? QString::fromUtf8(QTimeZone::systemTimeZoneId())
                               : text.section(QLatin1Char(' '), 0, 0);
        chooser.SetSearchText(id);
        chooser.SelectIana(id);
        // Stops only when the chooser really selected that id; otherwise the search is cleared and
        // the classic table is tried.
        if (chooser.HasChoice() && chooser.ChosenZoneText() == id) return;
        // A name the zone list does not hold (an alias such as "Etc/UTC"):
        // the classic zone of the same offset instead.
        chooser.SetSearchText(QString());
    }
    const QString abbreviation = text.section(QLatin1Char(' '), 0, 0);
    // The LMT entry is matched on its abbreviation alone, without the offset test.
    if (abbreviation == QLatin1String(kTimeZones[kLmtZoneIndex].abbreviation)) {
        chooser.SelectZone(kLmtZoneIndex);
        return;
    }
    // Offsets are compared within 1e-6 hours, so fractional values such as 5.5 still match after
    // arithmetic.
    auto sameOffset = [hoursWest](const TimeZoneEntry& z) { return std::fabs(z.hours - hoursWest) < 1e-6; };
    int byAbbreviation = -1, byOffset = -1;
    // Only entries below kLmtZoneIndex are scanned. An exact text match wins at once; otherwise
    // the first entry with the same abbreviation and offset is used, then the first with the same
    // offset. With no match at all the chooser keeps its selection.
    for (int i = 0; i < kLmtZoneIndex; ++i) {
        const TimeZoneEntry& z = kTimeZones[i];
        if (text == QLatin1String(z.zoneText)) {
            chooser.SelectZone(i);
            return;
        }
        if (byAbbreviation < 0 && abbreviation == QLatin1String(z.abbreviation) && sameOffset(z)) byAbbreviation = i;
        if (byOffset < 0 && sameOffset(z)) byOffset = i;
    }
    if (byAbbreviation >= 0)
        chooser.SelectZone(byAbbreviation);
    else if (byOffset >= 0)
        chooser.SelectZone(byOffset);
}
}  // namespace

// The order matters: the hide timer starts first so its 100 ms count from creation, the window,
// info text and tray are built before the timers are wired, and ApplySettings runs last on the
// defaults, because the store is only read at the first showing.
TFormQuorvel::TFormQuorvel(MonitorServices services, QWidget* parent)
    : QMainWindow(parent),
      fServices(std::move(services)),
      fStore(*fServices.Store),
      fClock(fServices.Clock),
      fMessenger(this),
      fHelp(Q(JoinPath(fServices.DataFolder, "help"))),
      fIcons(GlyphFont().family()),
      fAlerts(fServices.Folders.AlertsRet),
      fLocations(*fServices.Store),
      fDateTimePS(fServices.Clock) {
    setObjectName(QStringLiteral("FormQuorvel"));
    setWindowTitle(QStringLiteral("Quorvel"));
    // Counted from the window's creation, not from the end of its building:
    // the first update (and the tray's hour) comes no later than it must.
    fHideForm.setInterval(100);
    // Exactly then: a coarse timer may fire up to 5 ms late.
    fHideForm.setTimerType(Qt::PreciseTimer);
    fHideForm.setSingleShot(true);
    fHideForm.start();
    fMessenger.Recording = fServices.RecordMessages;
    // Sounds are looked up in the data folder's sound folder and in the current folder.
    QStringList soundFolders{Q(SoundFolder(fServices.DataFolder)), QDir::currentPath()};
    fSounds = new TSoundPlayer(soundFolders, this);
    fSounds->Silent = fServices.SilentSounds;
    // These defaults hold until RestoreSettings reads the store when the window is first shown.
    fSettings = DefaultSettings();
    // Tray mode needs both the request and a tray that is present now; WatchTray can switch it
    // later.
    fTrayMode = fServices.UseTray && TrayPresent();
    fHelp.OnFailure = [this](const QString& text) { fMessenger.Error(text); };

    BuildWindow();
    LoadInfoText();
    BuildTray();

    // Timers, as at creation: the hour update runs, the planets wait for the
    // first showing (the hiding timer runs since the start above).
    fSiderealUpdate.setInterval(10000);
    fPlanetUpdate.setInterval(5000);
    fShowFormTimer.setInterval(10000);
    fShowFormTimer.setSingleShot(true);
    fAlertSoundTimer.setInterval(kAlertSoundTimerMs);
    fAlertSoundTimer.setSingleShot(true);
    connect(&fSiderealUpdate, &QTimer::timeout, this, &TFormQuorvel::UpdateSiderealIconTrayStats);
    connect(&fPlanetUpdate, &QTimer::timeout, this, &TFormQuorvel::FindCurrentPlanetPositions);
    connect(&fHideForm, &QTimer::timeout, this, &TFormQuorvel::HideFormTimer);
    connect(&fShowFormTimer, &QTimer::timeout, this, &TFormQuorvel::ShowFormTimerFired);
    connect(&fAlertSoundTimer, &QTimer::timeout, this,
            [this] { fSounds->PlayFile(Q(fAlertSoundFile)); });
    // Only the hour update starts here; the planet timer starts through EnableUpdateTimers(true)
    // once the window hides or the info page is chosen.
    fSiderealUpdate.start();
    ApplySettings();
}

// Hides the tray icons on destruction; the window place is saved only after a first showing,
// because FormShow is what clears fFirstShowing.
TFormQuorvel::~TFormQuorvel() {
    if (fHourTray) fHourTray->hide();
    if (fSignTray) fSignTray->hide();
    if (!fFirstShowing) SaveFormPos();
}

// The system zone text is the default, and its hour offset is worked out at the clock's present
// moment, or at a fixed day when no clock is given, with the built-in default passed along.
MonitorSettings TFormQuorvel::DefaultSettings() const {
    MonitorSettings d;
    // The present moment keeps the computer's zone until another is chosen.
    d.ZoneInfo = SystemZoneText().toStdString();
    d.TimeZone = ZoneHoursAt(SystemZoneText(), d.TimeZone, fServices.Clock ? fServices.Clock() : 2451545.0);
    return d;
}

void TFormQuorvel::BuildWindow() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    fPages = new QTabWidget(central);
    fPages->setObjectName(QStringLiteral("PageControl"));
    // The page shares fLocations and the messenger; AttachAtlas does nothing when no atlas
    // callable was given.
    fMonitorPage = new TMonitorPage(fLocations, fMessenger, fPages);
    fMonitorPage->AttachAtlas(fServices.Atlas);
    fAlertsPage = new TMonitorAlertsPage(fAlerts, fMessenger, *fSounds, fPages);
    fOptionsPage = new TMonitorOptionsPage(fStore, fMessenger, fPages);
    fOptionsPage->ProgramFolder = Q(fServices.ProgramFolder);
    fInfoPage = new TMonitorInfoPage(fPages);
    fHoursPage = new TMonitorHoursPage(fMessenger, fIcons, fPages);
    fAboutPage = new TMonitorAboutPage(fPages);
    fPages->addTab(fMonitorPage, QStringLiteral("&Monitor"));
    fPages->addTab(fAlertsPage, QStringLiteral("&Alerts"));
    fPages->addTab(fOptionsPage, QStringLiteral("&Options"));
    fPages->addTab(fInfoPage, QStringLiteral("Astro &Info"));
    fPages->addTab(fHoursPage, QStringLiteral("&Hours"));
    fPages->addTab(fAboutPage, QStringLiteral("A&bout"));
    // The tab order above must match the Page constants used by ShowPage, PageChanged and
    // HelpContext.
    fPages->setCurrentIndex(PageInfo);
    layout->addWidget(fPages, 1);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& text, const char* name, const QString& tip) {
        auto* b = new QPushButton(text, central);
        b->setObjectName(QString::fromLatin1(name));
        b->setStatusTip(tip);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* ok = button(QStringLiteral("O&K"), "BtnOK", QStringLiteral("Save the settings and hide the window"));
    fBtnCancel = button(QStringLiteral("&Cancel"), "BtnCancel",
                        QStringLiteral("Restore the saved settings and hide the window"));
    QPushButton* apply = button(QStringLiteral("A&pply"), "BtnApply", QStringLiteral("Save the settings"));
    QPushButton* help = button(QStringLiteral("Help"), "BtnHelp", QStringLiteral("Open the guide at this page"));
    QPushButton* sky = button(QStringLiteral("&Sky..."), "BtnSky", QStringLiteral("The present sky as a chart"));
    // Sky is usable only when a current-chart callback exists, and the click handler checks it
    // again.
    sky->setEnabled(static_cast<bool>(fServices.ShowCurrentChart));
    buttons->addStretch();
    QPushButton* exitButton =
        button(QStringLiteral("&X"), "BtnExit", QStringLiteral("Exit application - Remove from system tray."));
    layout->addLayout(buttons);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));

    connect(ok, &QPushButton::clicked, this, &TFormQuorvel::OKClicked);
    connect(fBtnCancel, &QPushButton::clicked, this, &TFormQuorvel::CancelClicked);
    connect(apply, &QPushButton::clicked, this, &TFormQuorvel::ApplyClicked);
    connect(help, &QPushButton::clicked, this, &TFormQuorvel::HelpClicked);
    connect(sky, &QPushButton::clicked, this, [this] {
        if (fServices.ShowCurrentChart) fServices.ShowCurrentChart();
    });
    connect(exitButton, &QPushButton::clicked, this, &TFormQuorvel::RequestExit);
    connect(fPages, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
    connect(fMonitorPage, &TMonitorPage::ZoneButtonClicked, this, [this] { OpenTimeZoneChooser(false); });
    connect(fMonitorPage, &TMonitorPage::MuteToggled, this, &TFormQuorvel::MuteToggled);
    connect(fHoursPage, &TMonitorHoursPage::ZoneButtonClicked, this, [this] { OpenTimeZoneChooser(true); });
    connect(fHoursPage, &TMonitorHoursPage::ExportRequested, this, &TFormQuorvel::ExportSchedule);
    connect(fAlertsPage, &TMonitorAlertsPage::EditingStarted, this, [this] { EnableUpdateTimers(false); });
    connect(fInfoPage, &TMonitorInfoPage::MyChartRequested, this, &TFormQuorvel::ChooseMyChart);
    connect(fInfoPage, &TMonitorInfoPage::TimeLordAlertToggled, this, &TFormQuorvel::SetTimeLordAlert);
    // Stores the option fields first so that unsaved edits survive, resets the paths, refills the
    // fields, then saves every setting.
    connect(fOptionsPage, &TMonitorOptionsPage::SeekPathsClicked, this, [this] {
        fOptionsPage->Store(fSettings);
        SetUserDefaultPaths(fSettings, fServices.Folders, fServices.ProgramFolder);
        fOptionsPage->Load(fSettings);
        SaveSettings();
        fMessenger.Note(QStringLiteral("Default paths have been updated."));
    });
    // These callbacks are read each time they are used, so the hours page follows the clock and
    // date style as they stand then.
    fHoursPage->TodayText = [this] { return TodayText(); };
    fHoursPage->DateOrder = [this] { return DateOrderOfStyle(fSettings.DateStyle); };
    resize(sizeHint().expandedTo(QSize(760, 540)));
}

void TFormQuorvel::BuildTray() {
    fTrayMenu = new QMenu(this);
    fTrayMenu->setObjectName(QStringLiteral("PopupMenu"));
    auto add = [this](const QString& text, const char* name, int page) {
        QAction* a = fTrayMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        // Each menu entry opens its page through ShowPage, which also brings the window forward.
        connect(a, &QAction::triggered, this, [this, page] { ShowPage(page); });
    };
    add(QStringLiteral("&Monitor..."), "PopMonitor", PageMonitor);
    add(QStringLiteral("&Alerts..."), "PopAlerts", PageAlerts);
    add(QStringLiteral("&Options..."), "PopOptions", PageOptions);
    add(QStringLiteral("Astro &Info..."), "PopAstroInfo", PageInfo);
    add(QStringLiteral("&Hours..."), "PopHours", PageHours);
    fTrayMenu->addSeparator();
    QAction* skyAction = fTrayMenu->addAction(QStringLiteral("&Sky..."));
    skyAction->setObjectName(QStringLiteral("PopSky"));
    skyAction->setEnabled(static_cast<bool>(fServices.ShowCurrentChart));
    connect(skyAction, &QAction::triggered, this, [this] {
        if (fServices.ShowCurrentChart) fServices.ShowCurrentChart();
    });
    fTrayMenu->addSeparator();
    add(QStringLiteral("A&bout..."), "PopAbout", PageAbout);
    QAction* exitAction = fTrayMenu->addAction(QStringLiteral("E&xit"));
    exitAction->setObjectName(QStringLiteral("PopExit"));
    connect(exitAction, &QAction::triggered, this, &TFormQuorvel::RequestExit);

    setWindowIcon(fIcons.ProgramIcon());
    // Icons are made only in tray mode, and the 3-second watch below can create or drop them
    // later.
    if (fTrayMode) CreateTrayIcons();
    if (fServices.UseTray) {
        // The panel that holds the notification area may come up after the
        // monitor (started with the session), restart, or go away for good:
        // the monitor follows it for as long as it runs.
        fTrayWatch.setInterval(3000);
        connect(&fTrayWatch, &QTimer::timeout, this, &TFormQuorvel::WatchTray);
        fTrayWatch.start();
    }
}

bool TFormQuorvel::TrayPresent() const {
    // An injected TrayAvailable test takes precedence; otherwise AssumeTray or Qt's own check
    // decides.
    if (fServices.TrayAvailable) return fServices.TrayAvailable();
    return fServices.AssumeTray || QSystemTrayIcon::isSystemTrayAvailable();
}

void TFormQuorvel::WatchTray() {
    if (fShuttingDown || !fServices.UseTray) return;
    const bool present = TrayPresent();
    // Acts only on a change. A new tray gets icons, fHourIconName is cleared and an update runs at
    // once to fill them; a vanished tray makes the monitor leave tray mode.
    if (present && !fTrayMode) {
        fTrayMode = true;
        CreateTrayIcons();
        fHourIconName.clear();
        UpdateSiderealIconTrayStats();
    } else if (!present && fTrayMode) {
        LeaveTray();
    }
}

void TFormQuorvel::LeaveTray() {
    // Icons in a notification area that is gone cannot be clicked: the
    // window is the way back to the monitor now, and closing it minimises.
    fTrayMode = false;
    // Loops over pointers to the members so that each can be nulled; deleteLater defers the
    // deletion until control returns to the event loop.
    for (QSystemTrayIcon** icon : {&fHourTray, &fSignTray}) {
        if (!*icon) continue;
        (*icon)->hide();
        (*icon)->setContextMenu(nullptr);
        (*icon)->deleteLater();
        *icon = nullptr;
    }
    if (!isVisible() || isMinimized()) showNormal();
}

void TFormQuorvel::CreateTrayIcons() {
    const QIcon programIcon = fIcons.ProgramIcon();
    // Both icons start with generic images and share fTrayMenu; only a double click runs
    // DefaultAction.
    fHourTray = new QSystemTrayIcon(programIcon, this);
    fHourTray->setObjectName(QStringLiteral("HourTrayIcon"));
    fHourTray->setToolTip(QStringLiteral("Quorvel initializing..."));
    fHourTray->setContextMenu(fTrayMenu);
    fSignTray = new QSystemTrayIcon(fIcons.SignIcon(0), this);
    fSignTray->setObjectName(QStringLiteral("SignTrayIcon"));
    fSignTray->setContextMenu(fTrayMenu);
    auto activated = [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick) DefaultAction();
    };
    connect(fHourTray, &QSystemTrayIcon::activated, this, activated);
    connect(fSignTray, &QSystemTrayIcon::activated, this, activated);
    // The menu opens with the monitor brought forward, as the tray's owner.
    connect(fTrayMenu, &QMenu::aboutToShow, this, [this] {
        if (isVisible()) activateWindow();
    });
    fHourTray->show();
    fSignTray->show();
}

void TFormQuorvel::LoadInfoText() {
    // The installed copy first, then the current folder.
    QStringList places;
    // The data folder is tried only when it is set; the first file that opens fills the about
    // page, and an error is shown only when neither file opens.
    if (!fServices.DataFolder.empty()) places << Q(JoinPath(fServices.DataFolder, "Info.txt"));
    places << QDir::current().filePath(QStringLiteral("Info.txt"));
    for (const QString& path : places) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            fAboutPage->SetInfoText(QString::fromUtf8(f.readAll()));
            return;
        }
    }
    fMessenger.Error(QStringLiteral("Info.txt for the About Tab cannot be located."));
}

// ---- Showing and hiding -----------------------------------------------------

void TFormQuorvel::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Only non-spontaneous show events, those from the program's own show calls rather than from
    // the window system, run FormShow.
    if (!e->spontaneous()) FormShow();
}

// Every showing rereads the window place, the settings and the alerts from disk, and starts the
// 10-second timer; the hub options are applied here only on the first showing.
void TFormQuorvel::FormShow() {
    fAboutPage->ShowVersion(QuorvelVersionInfo(fServices.Version));
    EnsureUserFolders(fServices.Folders, fServices.DataFolder);
    RestoreFormPos();
    RestoreSettings();
    fMonitorPage->EnableSoundChoices();
    // A damaged alerts file is said, with its name, without holding up the start.
    if (auto e = fAlerts.Load()) fMessenger.Warning(Q(fAlerts.LoadProblemText(*e)));
    if (!fAlerts.ConditionsProblem().empty()) fMessenger.Warning(Q(fAlerts.ConditionsProblem()));
    fAlertsPage->ShowAlerts();
    fShowFormTimer.start();
    if (fFirstShowing) {
        ApplyHubOptions();
        fFirstShowing = false;
    }
}

void TFormQuorvel::HideFormTimer() {
    // Without a notification area the window is the only way back to the monitor: it stays.
    if (fTrayMode) HideMonitor();
    UpdateSiderealIconTrayStats();
    fHideForm.stop();
    // The planets of the present sky (for the alerts) follow at once rather
    // than ten seconds later, but after the first update is on screen.
    if (!fPlanetsComputed) {
        // singleShot(0) queues the planet step behind the current event, so the hour update
        // reaches the screen first; the flag is checked again in case another path has computed
        // the planets meanwhile.
        QTimer::singleShot(0, this, [this] {
            if (fPlanetsComputed) return;
            SetGeoConditions();
            FindCurrentPlanetPositions();
        });
    }
}

void TFormQuorvel::ShowFormTimerFired() {
    SetGeoConditions();
    FindCurrentPlanetPositions();
    UpdateSiderealIconTrayStats();
    // The page's timer rule again, but not its resets: ten seconds after the
    // window opened the user may be half-way through an alert or a search.
    const int page = fPages->currentIndex();
    // Example: on the hours page editing is true and the update timers stop, while on the info
    // page they run and the delineation is loaded.
    const bool editing = page == PageMonitor || page == PageAlerts || page == PageOptions || page == PageHours;
    EnableUpdateTimers(!editing);
    if (page == PageInfo) LoadDelineation();
    fShowFormTimer.stop();
}

// Saves the place, returns to the info page and lets the timers run, then hides in tray mode or
// minimises otherwise.
void TFormQuorvel::HideMonitor() {
    SaveFormPos();
    fPages->setCurrentIndex(PageInfo);
    EnableUpdateTimers(true);
    if (fTrayMode) {
        hide();
        // In the tray the window may stay hidden for days: its window-system
        // resources (a window-sized picture among them) go until it is shown again.
        QTimer::singleShot(0, this, [this] {
            // Skipped when the window was shown again, the program is closing or no native window
            // exists. destroy(true, false) frees this native window but not native children, and
            // Qt makes a new one on the next show.
            if (isVisible() || fShuttingDown || !testAttribute(Qt::WA_WState_Created)) return;
            destroy(true, false);
#ifdef __GLIBC__
            // The C library keeps freed pages for later; a tray program gives them back.
            malloc_trim(0);
#endif
        });
    } else {
        showMinimized();
    }
}

void TFormQuorvel::closeEvent(QCloseEvent* e) {
    // Only a shutdown lets the close go through; ShutDownApplication sets the flag before it calls
    // close().
    if (fShuttingDown) {
        e->accept();
        return;
    }
    // Closing never ends the monitor: into the tray, or down to the task bar without one.
    e->ignore();
    HideMonitor();
}

void TFormQuorvel::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Minimising acts like hiding: the info page comes forward and the timers run again.
    if (e->type() == QEvent::WindowStateChange && isMinimized() && !fShuttingDown) {
        // Minimised, the window is out of the way: the monitor runs as when hidden.
        if (fPages->currentIndex() != PageInfo) fPages->setCurrentIndex(PageInfo);
        EnableUpdateTimers(true);
    }
}

void TFormQuorvel::RequestExit() {
    // A ConfirmQuit callback that returns false keeps the program running.
    if (fServices.ConfirmQuit && !fServices.ConfirmQuit()) return;
    ShutDownApplication();
}

void TFormQuorvel::ShutDownApplication() {
    // Set first, so that close() below is accepted and WatchTray and the deferred destroy do
    // nothing.
    fShuttingDown = true;
    fSiderealUpdate.stop();
    fPlanetUpdate.stop();
    fAlertSoundTimer.stop();
    fShowFormTimer.stop();
    if (!fFirstShowing) SaveFormPos();
    fStore.Sync();
    if (fHourTray) fHourTray->hide();
    if (fSignTray) fSignTray->hide();
    close();
    QApplication::quit();
}

void TFormQuorvel::ShowPage(int page) {
    showNormal();
    raise();
    activateWindow();
    // Options always opens on its first sub-page. Choosing the current page again emits no
    // currentChanged, so for the alerts page PageChanged is called directly to reset the editor.
    if (page == PageOptions) fOptionsPage->setCurrentIndex(0);
    if (fPages->currentIndex() == page) {
        if (page == PageAlerts) PageChanged();
    } else {
        fPages->setCurrentIndex(page);
    }
}

void TFormQuorvel::ShowOptionsPage(int subPage) {
    ShowPage(PageOptions);
    // ShowPage has already chosen sub-page 0, and an out-of-range subPage leaves it there.
    if (subPage >= 0 && subPage < fOptionsPage->count()) fOptionsPage->setCurrentIndex(subPage);
}

void TFormQuorvel::DefaultAction() {
    // DefaultTab 0 shows the chart when a callback exists, 2 shows the hours page, and any other
    // value, including 0 without a chart, shows the info page.
    if (fSettings.DefaultTab == 0 && fServices.ShowCurrentChart) {
        fServices.ShowCurrentChart();
        return;
    }
    // Without a chart window "Current Sky" shows the astronomical data.
    ShowPage(fSettings.DefaultTab == 2 ? PageHours : PageInfo);
}

void TFormQuorvel::EnableUpdateTimers(bool on) {
    if (on) {
        fSiderealUpdate.start();
        fPlanetUpdate.start();
    } else {
        fSiderealUpdate.stop();
        // Stopping also cancels a pending alert sound, while starting does not bring it back.
        fAlertSoundTimer.stop();
        fPlanetUpdate.stop();
    }
}

void TFormQuorvel::PageChanged() {
    switch (fPages->currentIndex()) {
    case PageMonitor:
        EnableUpdateTimers(false);
        // The monitor page rereads the saved locations each time it is chosen.
        fMonitorPage->ReloadLocations();
        break;
    case PageAlerts:
    case PageOptions:
        EnableUpdateTimers(false);
        // The alerts and options pages both reset the alerts editor.
        fAlertsPage->ResetEditor();
        break;
    case PageInfo:
        EnableUpdateTimers(true);
        LoadDelineation();
        break;
    case PageHours: {
        EnableUpdateTimers(false);
        // A search the user changed stays until the user changes it again.
        if (!fHoursPage->SearchChosen())
            fHoursPage->FillSearch(TodayText(), Q(fSettings.Latitude), Q(fSettings.Longitude), fZoneHours,
                                   Q(fSettings.ZoneInfo));
        // The observer values are set on every visit, even when the user's own search is kept.
        fHoursPage->SetObserver(fSettings.Alt, fSettings.Temp, fSettings.Press);
        fHoursPage->FindHours();
        break;
    }
    default:
        EnableUpdateTimers(true);
        break;
    }
}

int TFormQuorvel::HelpContext() const {
    switch (fPages->currentIndex()) {
    case PageAlerts: return 720;
    case PageOptions: {
        static constexpr int kContexts[] = {210, 475, 290, 535};
        const int sub = fOptionsPage->currentIndex();
        // Only the first four options sub-pages have a context; others give 0, and HelpClicked
        // then opens nothing.
        return sub >= 0 && sub < 4 ? kContexts[sub] : 0;
    }
    default: return 645;
    }
}

void TFormQuorvel::HelpClicked() {
    if (const int context = HelpContext()) fHelp.ShowContext(context);
}

// ---- Settings -----------------------------------------------------------------

void TFormQuorvel::SaveSettings() {
    // Both pages write into fSettings, then the alert flag is added, and the whole is written and
    // synced.
    fMonitorPage->Store(fSettings);
    fOptionsPage->Store(fSettings);
    fSettings.AlertNotify = fAlertsPage->CBAlertNotify->isChecked();
    SaveMonitorSettings(fStore, fSettings);
    fStore.Sync();
    fBtnCancel->setEnabled(true);
    // Start-at-login is not part of MonitorSettings: the check box is applied to an autostart
    // entry in the configured folder, or in the default one when none is set.
    TAutostartEntry(fServices.AutostartFolder.isEmpty() ? TAutostartEntry::DefaultFolder() : fServices.AutostartFolder,
                    fServices.AutostartExec)
        .Apply(fOptionsPage->CBStartAtLogin->isChecked());
    ApplySettings();
    // What the settings change (place, zone, delineations) shows at once.
    UpdateSiderealIconTrayStats();
}

void TFormQuorvel::RestoreSettings() {
    bool dataPathDefaulted = false;
    std::string placeNote;
    fSettings =
        LoadMonitorSettings(fStore, DefaultSettings(), fServices.Folders.Atlas, &dataPathDefaulted, &placeNote);
    // Said once per run and fault, not on every showing.
    if (!placeNote.empty() && Q(placeNote) != fLastPlaceNote) fMessenger.Warning(Q(placeNote));
    fLastPlaceNote = Q(placeNote);
    fMonitorPage->Load(fSettings);
    fOptionsPage->Load(fSettings);
    fAlertsPage->CBAlertNotify->setChecked(fSettings.AlertNotify);
    // "My chart": kept in a section of its own beside the monitor's settings.
    fMyChartFile = fStore.ReadString("QuorvelF", "MyChart", "File", "");
    fMyChartName = fStore.ReadString("QuorvelF", "MyChart", "Name", "");
    // A chart file without a name is dropped.
    if (fMyChartName.empty()) fMyChartFile.clear();
    fTimeLordAlert = fStore.ReadBool("QuorvelF", "MyChart", "AlertOnChange", false);
    {
        // The blocker keeps this load from emitting TimeLordAlertToggled and so calling
        // SetTimeLordAlert.
        const QSignalBlocker block(fInfoPage->CBTimeLordAlert);
        fInfoPage->CBTimeLordAlert->setChecked(fTimeLordAlert);
    }
    fOptionsPage->CBStartAtLogin->setChecked(
        TAutostartEntry(fServices.AutostartFolder.isEmpty() ? TAutostartEntry::DefaultFolder()
                                                            : fServices.AutostartFolder,
                        fServices.AutostartExec)
            .Exists());
    // When the loader had to fill in the data path, the filled value is written back at once.
    if (dataPathDefaulted) {
        SaveMonitorSettings(fStore, fSettings);
        fStore.Sync();
    }
    ApplySettings();
}

void TFormQuorvel::ApplySettings() {
    // Only fSettings is read here, never the controls, so this is also safe to call on the
    // defaults in the constructor.
    fSiderealUpdate.setInterval(fSettings.HourUpdateMs());
    fPlanetUpdate.setInterval(fSettings.PlanetUpdateMs());
    fClock.SetPlace(fSettings.Latitude, fSettings.Longitude);
    // The observer's existing definition is kept while its altitude, pressure and temperature
    // change.
    fClock.SetObserverDetails(fSettings.Alt, fSettings.Press, fSettings.Temp, fClock.Observer().definition);
    // The monitor's own clock writes its date in the style now chosen.
    fClock.Moment().SetDateOrder(DateOrderOfStyle(fSettings.DateStyle));
    // Before the first showing the hub is left alone, because FormShow applies the hub options
    // then.
    if (!fFirstShowing) ApplyHubOptions();
    if (fServices.SettingsValue) fServices.SettingsValue->Set(fSettings);
}

void TFormQuorvel::ApplyHubOptions() {
    if (fServices.Hub) ApplyMonitorOptions(*fServices.Hub, fSettings, fZoneHours);
}

void TFormQuorvel::SaveFormPos() {
    MonitorWindowPos p;
    // normalGeometry keeps the restored size of a maximised or minimised window; geometry is used
    // when it is not valid.
    const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
    p.MfTop = g.top();
    p.MfLeft = g.left();
    p.MfWidth = g.width();
    p.MfHeight = g.height();
    SaveWindowPos(fStore, p);
}

void TFormQuorvel::RestoreFormPos() {
    const QSize want = sizeHint().expandedTo(QSize(760, 540));
    const MonitorWindowPos p = LoadWindowPos(fStore, want.width(), want.height());
    // First start: centred; a stored place comes back whole on a screen.
    if (fStore.ValueExists({}, kWindowSection, "MfLeft"))
        PlaceWindow(*this, QRect(p.MfLeft, p.MfTop, p.MfWidth, p.MfHeight));
    else
        PlaceWindowCentred(*this, QSize(p.MfWidth, p.MfHeight));
    // What is stored already (a profile from before the first-run mark) is kept.
    std::string placeNote;
    MonitorSettings first = LoadMonitorSettings(fStore, DefaultSettings(), fServices.Folders.Atlas, nullptr, &placeNote);
    // The atlas is fetched only for a first-time user.
    const TAtlas* atlas = fServices.Atlas && IsFirstTimeUser(fStore) ? fServices.Atlas() : nullptr;
    if (RunFirstTimeSetup(fStore, fServices.Folders, fServices.ProgramFolder, first, atlas,
                          QTimeZone::systemTimeZoneId().toStdString())) {
        // When the set-up reports that it ran, the store is synced and a place note not yet shown
        // is given.
        fStore.Sync();
        // The set-up stored the default place in place of the one that did not read: say so now.
        if (!placeNote.empty() && Q(placeNote) != fLastPlaceNote) fMessenger.Warning(Q(placeNote));
        fLastPlaceNote = Q(placeNote);
    }
}

void TFormQuorvel::OKClicked() {
    SaveSettings();
    HideMonitor();
}

void TFormQuorvel::CancelClicked() {
    // Rereading the store drops unsaved edits on every page before the refresh and the hiding.
    RestoreSettings();
    UpdateSiderealIconTrayStats();
    HideMonitor();
}

void TFormQuorvel::ApplyClicked() {
    SaveSettings();
    fMessenger.Note(QStringLiteral("Settings have been applied."));
}

void TFormQuorvel::MuteToggled(bool on) {
    // Muting takes effect at once, before the settings are saved.
    fSettings.Mute = on;
    if (on)
        fAlertSoundTimer.stop();
    else if (!fAlertSoundFile.empty() && fAlertCond == 1)
        fAlertSoundTimer.start();
}

QString TFormQuorvel::TodayText() const {
    // The date is the local calendar day of the monitor's clock, in the date order chosen in the
    // settings.
    const TCMDateTime& m = fClock.Moment();
    return Q(FormatDateText(CalendarDate{m.LocalYear(), m.LocalMonth(), m.LocalDay()},
                                DateOrderOfStyle(fSettings.DateStyle)));
}

// ---- Other windows -----------------------------------------------------------

void TFormQuorvel::OpenTimeZoneChooser(bool forSearch) {
    // Closing the chooser destroys it; each use makes a fresh one.
    if (!fTimeZone) {
        fTimeZone = new TFormTimeZone(fServices.Clock, this);
        fTimeZone->setAttribute(Qt::WA_DeleteOnClose);
        // One connection sends the chosen zone by client: a search zone to the hours page, the
        // default location to the monitor page, and any other client is ignored.
        connect(fTimeZone, &TFormTimeZone::ZoneChosen, this,
                [this](double hours, const QString& text, TimeZoneClient client) {
                    if (client == TimeZoneClient::Search) {
                        fHoursPage->ChooseSearchZone(hours, text);
                    } else if (client == TimeZoneClient::DefaultLoc) {
                        fMonitorPage->SetZone(hours, text);
                    }
                });
    }
    // The client is set on every opening, so one chooser serves both callers.
    fTimeZone->SetClient(forSearch ? TimeZoneClient::Search : TimeZoneClient::DefaultLoc);
    fTimeZone->SetSecLongitude(fClock.Moment().SecondsLongitude());
    if (forSearch)
        SelectZoneInUse(*fTimeZone, fHoursPage->EditSearchZone->text(), fHoursPage->SearchZone());
    else
        SelectZoneInUse(*fTimeZone, fMonitorPage->EditTimeZone->text(), fMonitorPage->ZoneHours());
    fTimeZone->show();
    fTimeZone->raise();
}

void TFormQuorvel::ExportSchedule(const QString& heading, const QStringList& lines) {
    if (!fExportEditor) {
        // Made without a parent, so the editor is a free window, and it is built only once.
        fExportEditor = new TFormExportEdit(nullptr);
        fExportEditor->setAttribute(Qt::WA_DeleteOnClose);
        fExportEditor->setWindowIcon(windowIcon());
        SettingsIniFile ini(fStore, "");
        ExportEditorLook look;
        look.fontName = Q(ini.ReadString("DoEditorF", "FontName", GlyphFont().family().toStdString()));
        look.fontSize = ini.ReadInteger("DoEditorF", "FontSize", 10);
        look.fontColor = QColor(Q(ini.ReadString("DoEditorF", "FontColor", "#000000")));
        // A colour text that does not parse falls back to black.
        if (!look.fontColor.isValid()) look.fontColor = Qt::black;
        fExportEditor->ApplyLook(look);
        connect(fExportEditor, &TFormExportEdit::LookChanged, this, [this](const ExportEditorLook& l) {
            SettingsIniFile ini(fStore, "");
            ini.WriteString("DoEditorF", "FontName", l.fontName.toStdString());
            ini.WriteInteger("DoEditorF", "FontSize", l.fontSize);
            ini.WriteString("DoEditorF", "FontColor", l.fontColor.name().toStdString());
            fStore.Sync();
        });
        // Floating, it comes back where it was last closed (kept on a screen).
        if (ini.ReadInteger("DoEditorF", "Width", 0) > 0) {
            // Width and height have floors of 300 and 200. The saved place is used only if a
            // screen lies 20 pixels inside its top-left corner, so an editor saved on a screen now
            // gone opens at the default place.
            const QRect was(ini.ReadInteger("DoEditorF", "Left", 0), ini.ReadInteger("DoEditorF", "Top", 0),
                            std::max(300, ini.ReadInteger("DoEditorF", "Width", 640)),
                            std::max(200, ini.ReadInteger("DoEditorF", "Height", 480)));
            if (QGuiApplication::screenAt(was.topLeft() + QPoint(20, 20))) {
                fExportEditor->resize(was.size());
                fExportEditor->move(was.topLeft());
            }
        }
        connect(fExportEditor, &TFormExportEdit::Closed, this, [this] {
            // Skipped when the editor has been placed inside a host and is no longer a window.
            if (!fExportEditor || !fExportEditor->isWindow()) return;
            SettingsIniFile ini(fStore, "");
            // The frame's corner, as move() takes it back.
            const QRect g = fExportEditor->geometry();
            // x() and y() include the frame, while geometry() gives the inner size, which matches
            // what move() and resize() take back.
            ini.WriteInteger("DoEditorF", "Top", fExportEditor->y());
            ini.WriteInteger("DoEditorF", "Left", fExportEditor->x());
            ini.WriteInteger("DoEditorF", "Width", g.width());
            ini.WriteInteger("DoEditorF", "Height", g.height());
            fStore.Sync();
        });
    }
    fExportEditor->ListPlanetaryHours(heading, lines);
    // A host callback takes the editor in place of showing it as its own window.
    if (fServices.HostExportEditor) {
        fServices.HostExportEditor(fExportEditor);
        return;
    }
    fExportEditor->show();
    fExportEditor->raise();
}

}  // namespace quorvel
