/*
 * Builds and wires together the windows of the GUI program: the monitor at once, and the chart
 * window, its hub, the designer, the atlas and the tool windows only when first asked for. Each
 * window gets a services struct whose lambdas capture this, so every window reaches the others
 * through the program at call time rather than holding them. The chart window depends on the
 * designer, whose four wheels become the renderers, so Workbench always builds Designer first. The
 * destructor takes things apart in the reverse order. The monitor's options are copied onto the
 * workbench hub once when the workbench is built, and again each time the monitor settings value
 * reports a change.
 */
#include "QuorvelProgram.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

#include "atlas/Atlas.h"
#include "calculation/SwEphF.h"
#include "chartfiles/CMBirthCharts.h"
#include "graphic/GraphicEphSource.h"
#include "settings/MonitorSettingsValue.h"
#include "settings/SettingsStore.h"
#include "time/CMDateTime.h"
#include "time/DateText.h"
#include "ui/chartwindow/ChartDrawing.h"
#include "ui/chartwindow/ChartImageView.h"
#include "ui/chartwindow/MainF.h"
#include "ui/common/HubOptions.h"
#include "ui/common/SingleInstance.h"
#include "ui/designer/ChartDesignF.h"
#include "ui/election/FindMomentF.h"
#include "ui/graphic/EphemerisF.h"
#include "ui/monitor/MonitorHoursPage.h"
#include "ui/monitor/MonitorOptionsPage.h"
#include "ui/monitor/QuorvelF.h"
#include "ui/timelords/TimeLordsF.h"
#include "ui/timelords/TimeLordsWheel.h"

namespace quorvel {

TQuorvelProgram::TQuorvelProgram(ProgramOptions options) : fOptions(std::move(options)) {
    // With no clock given, the system's current Julian date is used. The same clock function is
    // handed to the monitor, the chart window and each tool window.
    if (!fOptions.Clock) fOptions.Clock = SystemNowJulianDate;
    // A default-constructed store when no settings file is named; otherwise a store on that file.
    fStore = fOptions.SettingsFile.empty() ? std::make_unique<SettingsStore>()
                                           : std::make_unique<SettingsStore>(fOptions.SettingsFile);
    fHub = std::make_unique<TFormSwissEph>();
    fMonitorSettings = std::make_unique<TMonitorSettingsValue>();
    fFolders = fOptions.Folders ? *fOptions.Folders : GetDefaultPaths(GetUserDir());

    MonitorServices services;
    services.SettingsValue = fMonitorSettings.get();
    services.Clock = fOptions.Clock;
    services.Store = fStore.get();
    services.Hub = fHub.get();
    services.Folders = fFolders;
    services.ProgramFolder = fOptions.ProgramFolder;
    // The data folder is derived from the program folder; the designer's help folder below is its
    // "help" subfolder.
    services.DataFolder = ProgramDataFolder(fOptions.ProgramFolder);
    // The version and autostart command replace the services' own values only when given
    // non-empty.
    if (!fOptions.Version.isEmpty()) services.Version = fOptions.Version;
    if (!fOptions.AutostartExec.isEmpty()) services.AutostartExec = fOptions.AutostartExec;
    services.UseTray = fOptions.UseTray;
    services.RecordMessages = fOptions.RecordMessages;
    // When messages are being recorded, sounds are silenced as well.
    services.SilentSounds = fOptions.RecordMessages;
    services.Atlas = [this] { return Atlas(); };
    services.ShowCurrentChart = [this] { Workbench().ShowCurrentChart(); };
    // Nothing to ask about when the workbench was never opened.
    services.ConfirmQuit = [this] { return !fChartWindow || fChartWindow->ConfirmQuit(); };
    // The export editor docks into the chart window like the other tool windows.
    services.HostExportEditor = [this](QWidget* editor) {
        Workbench().AddToolWindow(QStringLiteral("Export Editor"), editor);
    };
    fMonitor = std::make_unique<TFormQuorvel>(services);

    // A settings file too large to be one was set aside: say so once the monitor is up.
    if (!fStore->LoadNote().empty() && !fOptions.RecordMessages)
        QTimer::singleShot(0, fMonitor.get(), [this, note = QString::fromStdString(fStore->LoadNote())] {
            QMessageBox::warning(fMonitor.get(), QStringLiteral("Quorvel"), note);
        });
}

// A hub of its own, created on first call and distinct from fHub, which the monitor uses;
// Workbench copies the monitor's options onto it.
TFormSwissEph& TQuorvelProgram::WorkbenchHub() {
    if (!fWorkbenchHub) fWorkbenchHub = std::make_unique<TFormSwissEph>();
    return *fWorkbenchHub;
}

const TAtlas* TQuorvelProgram::Atlas() {
    // The atlas file is opened on the first call and kept; the monitor, the chart window and Find
    // Moment all share it through their Atlas lambdas.
    if (!fAtlas) fAtlas = std::make_unique<TAtlas>(OpenAtlas(UserAtlasPath()));
    return fAtlas.get();
}

TQuorvelProgram::~TQuorvelProgram() {
    // The chart window goes first: it draws with the renderers and asks the
    // monitor for its options. A designer never docked has no other owner.
    fChartWindow.reset();
    // The renderers point at the designer's wheels, so they go before the designer is deleted.
    fRenderers.reset();
    delete fDesigner.data();
}

TFormChartDesign& TQuorvelProgram::Designer() {
    if (fDesigner) return *fDesigner;
    // The chart designer owns the wheel renderers and their stored design.
    ChartDesignServices s;
    s.Store = fStore.get();
    s.Hub = &WorkbenchHub();
    // The help folder is the data folder's "help" subfolder.
    s.HelpFolder = QString::fromStdString(ProgramDataFolder(fOptions.ProgramFolder)) + QStringLiteral("/help");
    s.RecordMessages = fOptions.RecordMessages;
    // The designer can pause and resume the monitor's update timers through these callbacks.
    s.StopMonitorTimers = [this] { fMonitor->EnableUpdateTimers(false); };
    s.StartMonitorTimers = [this] { fMonitor->EnableUpdateTimers(true); };
    fDesigner = new TFormChartDesign(s);
    // Defaults are restored right after construction, before the designer is returned or
    // connected.
    fDesigner->RestoreDefaultSettings();
    // The monitor is the context object, so this connection ends if the monitor is destroyed
    // first.
    QObject::connect(fDesigner, &TFormChartDesign::DesignApplied, fMonitor.get(), [this] { DesignApplied(); });
    return *fDesigner;
}

TFormMain& TQuorvelProgram::Workbench() {
    if (fChartWindow) return *fChartWindow;
    // The designer is created, if it does not already exist, before the renderers, since they are
    // its uni-, bi-, tri- and quad-wheel in that order.
    TFormChartDesign& designer = Designer();
    fRenderers = std::make_unique<TChartRenderers>(std::array<TCMDrawWheel*, 4>{
        &designer.UniWheel(), &designer.BiWheel(), &designer.TriWheel(), &designer.QuadWheel()});

    // The workbench casts with the monitor's options as applied, and again
    // whenever they change: this runs before the chart window recasts.
    auto follow = [this](const MonitorSettings& m) {
        // The zone is the one the monitor reckoned once it has updated at least once. Before that,
        // it is the zone stored in the settings.
        ApplyMonitorOptions(WorkbenchHub(), m, fMonitor->UpdateCount() > 0 ? fMonitor->ZoneHours() : m.TimeZone);
    };
    // Applied once now, so the workbench hub matches the monitor before the chart window is built.
    follow(fMonitor->Settings());
    // Connected before the chart window exists, so on each change Qt calls this slot ahead of any
    // slot the chart window connects later.
    QObject::connect(fMonitorSettings.get(), &TMonitorSettingsValue::changed, fMonitor.get(), follow);

    ChartWindowServices s;
    s.Store = fStore.get();
    s.Hub = &WorkbenchHub();
    s.Renderers = fRenderers.get();
    s.Clock = fOptions.Clock;
    s.Folders = fFolders;
    // Pictures come from fixed charts only: the user's retained charts stay out.
    if (!fOptions.KeepRetainedCharts) s.Folders.ChartsRet.clear();
    if (!fOptions.Version.isEmpty()) s.Version = fOptions.Version;
    s.RecordMessages = fOptions.RecordMessages;
    s.Settings = [this] { return fMonitor->Settings(); };
    s.SettingsValue = fMonitorSettings.get();
    s.MonitorPlace = [this] {
        const MonitorSettings& m = fMonitor->Settings();
        // The zone in force now, daylight saving included, once the monitor has reckoned it.
        const double zone = fMonitor->UpdateCount() > 0 ? fMonitor->ZoneHours() : m.TimeZone;
        return CurrentChartPlace{m.Place, m.Latitude, m.Longitude, zone, m.ZoneInfo};
    };
    s.Help = [this](int context) { fMonitor->Help().ShowContext(context); };
    s.Atlas = [this] { return Atlas(); };
    s.ShowMonitorPage = [this](MonitorRoute route, const TBirthChartItem* chart) {
        TFormQuorvel& m = *fMonitor;
        switch (route) {
        case MonitorRoute::Options: m.ShowPage(TFormQuorvel::PageOptions); break;
        case MonitorRoute::Locations: m.ShowPage(TFormQuorvel::PageMonitor); break;
        case MonitorRoute::Dignities:
            m.ShowPage(TFormQuorvel::PageOptions);
            // Dignities and Generated open the options page on its sub-pages 2 and 3.
            m.OptionsPage()->setCurrentIndex(2);
            break;
        case MonitorRoute::Alerts: m.ShowPage(TFormQuorvel::PageAlerts); break;
        case MonitorRoute::Generated:
            m.ShowPage(TFormQuorvel::PageOptions);
            m.OptionsPage()->setCurrentIndex(3);
            break;
        case MonitorRoute::Hours:
            m.ShowPage(TFormQuorvel::PageHours);
            // Without a chart, only the hours page is shown. With one, its search fields are
            // filled from the chart and the search is run.
            if (chart) {
                // The schedule of the chart's own day and place.
                m.HoursPage()->FillSearch(QString::fromStdString(chart->Date()), QString::fromStdString(chart->Latitude()),
                                          QString::fromStdString(chart->Longitude()), chart->TimeZone(),
                                          QString::fromStdString(chart->ZoneInfo()));
                m.HoursPage()->FindHours();
            }
            break;
        case MonitorRoute::SunriseSunset: m.ShowPage(TFormQuorvel::PageInfo); break;
        case MonitorRoute::About: m.ShowPage(TFormQuorvel::PageAbout); break;
        }
    };
    fChartWindow = std::make_unique<TFormMain>(s);
    // The designer factory hands back the same designer each time; the other three factories build
    // a new window on each call.
    fChartWindow->RegisterToolWindow(QStringLiteral("Chart Designer"), [this]() -> QWidget* { return &Designer(); });
    fChartWindow->RegisterToolWindow(QStringLiteral("Graphic Ephemeris"), [this] { return MakeGraphicEphemeris(); });
    fChartWindow->RegisterToolWindow(QStringLiteral("Time Lords"), [this] { return MakeTimeLords(); });
    fChartWindow->RegisterToolWindow(QStringLiteral("Find Moment"), [this] { return MakeFindMoment(); });
    return *fChartWindow;
}

QWidget* TQuorvelProgram::MakeGraphicEphemeris() {
    TEphemerisServices s;
    s.Hub = &WorkbenchHub();
    s.Store = fStore.get();
    s.Clock = fOptions.Clock;
    s.DateOrder = [this] { return DateOrderOfStyle(fMonitor->Settings().DateStyle); };
    // The zone is read once, when the window is made, whereas the date order is read afresh on
    // every call.
    s.ZoneHours = fMonitor->UpdateCount() > 0 ? fMonitor->ZoneHours() : fMonitor->Settings().TimeZone;
    // A folder still in the Windows form has not been set on this system.
    const std::string& reports = fMonitor->Settings().EditReportDir;
    if (reports.find('\\') == std::string::npos) s.ReportFolder = reports;
    // The initial colours come from the designer's single wheel; DesignApplied passes on later
    // changes.
    s.Colors = GraphicEphColorsFromWheel(Designer().UniWheel());
    s.IsDocked = [this] { return fChartWindow && fChartWindow->IsDockWindow(QStringLiteral("Graphic Ephemeris")); };
    s.MonitorSettings = fMonitorSettings.get();
    // The graphic ephemeris's own options: the "&Ephemeris" sub-page.
    s.ShowOptions = [this] { fMonitor->ShowOptionsPage(1); };
    s.ShowHelp = [this](int context) { fMonitor->Help().ShowContext(context); };
    fEphemeris = new TFormEphemeris(s);
    return fEphemeris;
}

QWidget* TQuorvelProgram::MakeTimeLords() {
    TimeLordsServices s;
    s.Clock = fOptions.Clock;
    s.DateOrder = [this] { return DateOrderOfStyle(fMonitor->Settings().DateStyle); };
    s.RecordMessages = fOptions.RecordMessages;
    // The chart on screen is the workbench's chart 1, as last cast.
    s.Chart = [this]() -> std::optional<TimeLordSubject> {
        // No subject until the chart window exists and has drawn a chart.
        if (!fChartWindow || !fChartWindow->ChartDrawn()) return std::nullopt;
        TFormSwissEph& hub = WorkbenchHub();
        // The ayanamsa is passed only for a sidereal zodiac; for the tropical zodiac it is 0.0.
        const bool sidereal = hub.Options().Zodiac != TZodiacMode::zmTropical;
        return TimeLordSubject{TimeLordChartOf(hub.BirthChart1(), hub.DateTime1().TimeZone(),
                                               hub.DateTime1().DecimalLatitude(),
                                               sidereal ? hub.SEIChart1().GetAyanamsa() : 0.0),
                               QString::fromStdString(hub.BirthChart1().ChartName()), SunLongitudeOf(hub.SEIChart1())};
    };
    // A year of the profections opens beside that chart in the chart window.
    s.ShowYearChart = [this](const TYearChartRequest& r) { return ShowYearChartBeside(Workbench(), r); };
    auto* w = new TFormTimeLords(s);
    // The factory is registered only after fChartWindow is set, so a sender exists here. Each time
    // a chart is shown, the time lords refresh.
    QObject::connect(fChartWindow.get(), &TFormMain::ChartShown, w, &TFormTimeLords::Refresh);
    fTimeLords = w;
    return w;
}

TFormTimeLords* TQuorvelProgram::TimeLords() const { return fTimeLords.data(); }

QWidget* TQuorvelProgram::MakeFindMoment() {
    FindMomentServices s;
    s.Clock = fOptions.Clock;
    s.Settings = [this] { return fMonitor->Settings(); };
    s.Atlas = [this] { return Atlas(); };
    s.Help = [this](int context) { fMonitor->Help().ShowContext(context); };
    s.RecordMessages = fOptions.RecordMessages;
    // A window's chart joins the open charts and is drawn alone, as a chart just
    // entered is; asked again, the same unsaved chart is drawn rather than a copy.
    s.CastChart = [this](const TBirthChartItem& chart) {
        TFormMain& w = Workbench();
        for (int r = 0; r < w.OpenCollection().Count(); ++r) {
            const TBirthChartItem& o = w.OpenCollection().GetBirthChartItem(r);
            // A match needs an unsaved open chart with the same name, date, time, latitude,
            // longitude and zone. A saved chart never matches, so casting one again adds a new
            // open chart.
            if (!o.Saved() && o.ChartName() == chart.ChartName() && o.Date() == chart.Date() &&
                o.Time() == chart.Time() && o.Latitude() == chart.Latitude() && o.Longitude() == chart.Longitude() &&
                o.TimeZone() == chart.TimeZone()) {
                w.ShowChartAlone(r);
                return;
            }
        }
        // Otherwise the chart is added to the open charts and the index AddOpenChart returns is
        // drawn alone.
        w.ShowChartAlone(w.AddOpenChart(chart));
    };
    fFindMoment = new TFormFindMoment(s);
    return fFindMoment;
}

TFormFindMoment* TQuorvelProgram::FindMoment() const { return fFindMoment.data(); }

TFormEphemeris* TQuorvelProgram::GraphicEphemeris() const { return fEphemeris.data(); }

void TQuorvelProgram::DesignApplied() {
    // Every window drawn in the design follows it at once.
    if (fChartWindow) {
        // Both the wheel view and the square view are redrawn, whichever one is showing.
        fChartWindow->WheelView()->Refresh();
        fChartWindow->SquareView()->Refresh();
    }
    // The graphic ephemeris, when it exists, takes its colours again from the new single-wheel
    // design.
    if (fEphemeris) fEphemeris->FollowColors(GraphicEphColorsFromWheel(fDesigner->UniWheel()));
}

void TQuorvelProgram::OpenChartFiles(const QStringList& files) {
    // The workbench is built if needed, restored from minimised and brought to the front before
    // the files open in the order given.
    TFormMain& w = Workbench();
    w.showNormal();
    w.raise();
    w.activateWindow();
    for (const QString& f : files) w.OpenChartFile(f);
}

void TQuorvelProgram::Follow(TSingleInstance& instance) {
    // Both connections use the monitor as their context. A plain activation request shows the
    // monitor's info page; a request with files opens them in the workbench.
    QObject::connect(&instance, &TSingleInstance::ActivationRequested, fMonitor.get(),
                     [this] { fMonitor->ShowPage(TFormQuorvel::PageInfo); });
    QObject::connect(&instance, &TSingleInstance::FilesRequested, fMonitor.get(),
                     [this](const QStringList& files) { OpenChartFiles(files); });
}

}  // namespace quorvel
