// quorvel: the planetary-hours monitor and the chart window. Builds the
// program's objects, hands them to the windows and runs the event loop.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <memory>

#include "atlas/Atlas.h"
#include "calculation/SwEphF.h"
#include "drawing/GlyphFont.h"
#include "ui/graphic/EphemerisF.h"
#include "graphic/GraphicEphSource.h"
#include "ui/chartwindow/ChartDrawing.h"
#include "ui/chartwindow/ChartImageView.h"
#include "ui/chartwindow/MainF.h"
#include "ui/monitor/MonitorHoursPage.h"
#include "Screenshots.h"
#include "ui/chartwindow/DoEditorF.h"
#include "ui/designer/ChartDesignF.h"
#include "ui/chartentry/TimeZoneF.h"
#include "ui/monitor/MonitorOptionsPage.h"
#include "ui/monitor/QuorvelF.h"
#include "settings/MonitorSettingsValue.h"
#include "settings/SettingsStore.h"
#include "chartfiles/CMBirthCharts.h"
#include "time/CMDateTime.h"
#include "ui/chartwindow/TLTransitsF.h"
#include "ui/database/DataBaseF.h"
#include "ui/database/SaveChartF.h"
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include "ui/common/SingleInstance.h"
#include "settings/UserFolders.h"
#include "time/CMDateTime.h"

#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION "0.0.0"
#endif

namespace {

// Milliseconds since the kernel started this process (before main ran).
double MsSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat")), up(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !up.open(QIODevice::ReadOnly)) return -1;
    const QByteArray s = stat.readAll();
    const int close = s.lastIndexOf(')');
    const QList<QByteArray> fields = s.mid(close + 2).split(' ');
    // Field 22 of the whole line is the start time; after the name it is the 20th.
    if (fields.size() < 20) return -1;
    const double startTicks = fields[19].toDouble();
    const double uptime = up.readAll().split(' ').value(0).toDouble();
    const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (uptime - startTicks / hz) * 1000.0;
}

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

long ResidentKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

}  // namespace

namespace {

// The chart file manager and the chart database on a temporary profile (the
// user's registered files are left alone), and the chart window with both
// stepping bars in its top bar.
QStringList WriteChartFileScreenshots(quorvel::TFormMain& window, const QString& folder) {
    using namespace quorvel;
    QStringList written;
    auto save = [&](QWidget& w, const QString& name) {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
        if (w.grab().save(file)) written << file;
    };
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("s.ini")).toStdString());
    TBirthChartCollection sample;
    for (int r = 0; r < window.OpenCollection().Count() && r < 6; ++r) sample.Add(window.OpenCollection().GetBirthChartItem(r));
    const QString clients = dir.filePath(QStringLiteral("Clients.hcx"));
    const QString events = dir.filePath(QStringLiteral("Events.hcx"));
    WriteChartFile(clients.toStdString(), sample, kDateOrderAmerican);
    CreateChartFile(events.toStdString());
    RegisterChartFile(store, clients);
    RegisterChartFile(store, events);

    SaveChartServices fm;
    fm.Store = &store;
    fm.DefaultFolder = dir.path();
    fm.Documents = dir.path();
    fm.RecordMessages = true;
    TFormSaveChart manager(fm);
    manager.show();
    manager.LBFiles->setCurrentRow(0);
    manager.EditFileName->setText(QStringLiteral("Horary"));
    save(manager, QStringLiteral("Chart File Manager"));
    manager.hide();

    DataBaseServices ds;
    ds.Store = &store;
    ds.RecordMessages = true;
    TFormDataBase db(ds);
    db.resize(900, 620);
    db.show();
    db.WaitIdle();
    if (db.Charts().rowCount() > 0) {
        db.ListViewCharts->selectRow(0);
        db.ShowDetails(0);
    }
    if (!sample.Empty()) db.EditSearch->setText(QString::fromStdString(sample.GetBirthChartItem(0).ChartName()).left(2));
    db.SearchAll();
    db.WaitIdle();
    save(db, QStringLiteral("Chart Database"));
    db.hide();

    window.resize(1800, 1000);  // both bars on their line
    window.ShowToolWindow(QStringLiteral("Rectify"));
    window.Action("actTransit")->trigger();
    if (auto* bar = qobject_cast<TFormTLTransits*>(window.ToolWindow(QStringLiteral("Transit Toolbar")))) bar->Step(true);
    save(window, QStringLiteral("Chart Window - bars"));
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    const double atMain = MsSinceProcessStart();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel Lite"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quorvel Lite"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("quorvel"));
    // The monitor lives on in the tray with every window closed.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Planetary hours monitor"));
    cli.addHelpOption();
    cli.addVersionOption();
    QCommandLineOption measure(QStringLiteral("measure-startup"),
                               QStringLiteral("Print start-up time, update cost and resident memory after <seconds> "
                                              "(default 60), then quit."),
                               QStringLiteral("seconds"), QStringLiteral("60"));
    QCommandLineOption noTray(QStringLiteral("no-tray"),
                              QStringLiteral("Run as a window, as on a desktop without a notification area."));
    QCommandLineOption settingsFile(QStringLiteral("settings"), QStringLiteral("Use this settings file."),
                                    QStringLiteral("file"));
    QCommandLineOption shots(QStringLiteral("screenshots"),
                             QStringLiteral("Write a picture of every page of the monitor window into <folder>, then "
                                            "quit."),
                             QStringLiteral("folder"));
    cli.addOption(shots);
    cli.addOption(measure);
    cli.addOption(noTray);
    cli.addOption(settingsFile);
    cli.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Chart files (.hcx) to open in the chart window."),
                              QStringLiteral("[FILE.hcx...]"));
    cli.process(app);
    QStringList chartFiles;
    for (const QString& f : cli.positionalArguments()) chartFiles << QFileInfo(f).absoluteFilePath();
    const bool measuring = cli.isSet(measure) || qEnvironmentVariableIsSet("QUORVEL_MEASURE_STARTUP");
    const bool shooting = cli.isSet(shots);

    quorvel::TSingleInstance instance(quorvel::TSingleInstance::DefaultName());
    // The running program comes to the front, or opens the files it is handed.
    if (!measuring && !shooting && !instance.Claim(500, chartFiles)) return 0;

    quorvel::LoadGlyphFont();
    auto store = cli.isSet(settingsFile) ? std::make_unique<quorvel::SettingsStore>(cli.value(settingsFile).toStdString())
                                         : std::make_unique<quorvel::SettingsStore>();
    quorvel::TFormSwissEph hub;

    // The monitor's settings as applied, followed by the windows that draw with them.
    quorvel::TMonitorSettingsValue monitorSettings;
    quorvel::MonitorServices services;
    services.SettingsValue = &monitorSettings;
    services.Clock = quorvel::SystemNowJulianDate;
    services.Store = store.get();
    services.Hub = &hub;
    services.Folders = quorvel::GetDefaultPaths(quorvel::GetUserDir());
    services.ProgramFolder = QCoreApplication::applicationDirPath().toStdString();
    services.DataFolder = quorvel::ProgramDataFolder(services.ProgramFolder);
    services.Version = QStringLiteral(QUORVEL_VERSION);
    services.AutostartExec = QCoreApplication::applicationFilePath();
    services.UseTray = !cli.isSet(noTray) && !shooting;
    // The atlas of places is read on first use: the built-in one takes a moment.
    std::unique_ptr<quorvel::TAtlas> atlas;
    services.Atlas = [&atlas]() -> const quorvel::TAtlas* {
        if (!atlas) atlas = std::make_unique<quorvel::TAtlas>(quorvel::OpenAtlas(quorvel::UserAtlasPath()));
        return atlas.get();
    };
    std::unique_ptr<quorvel::TFormMain> chartWindow;
    services.ShowCurrentChart = [&chartWindow] {
        if (chartWindow) chartWindow->ShowCurrentChart();
    };
    services.ConfirmQuit = [&chartWindow] { return !chartWindow || chartWindow->ConfirmQuit(); };

    // The export editor docks into the chart window like the other tool windows.
    services.HostExportEditor = [&chartWindow](QWidget* editor) {
        if (chartWindow) chartWindow->AddToolWindow(QStringLiteral("Export Editor"), editor);
    };
    quorvel::TFormQuorvel monitor(services);
    QObject::connect(&instance, &quorvel::TSingleInstance::ActivationRequested, &monitor,
                     [&monitor] { monitor.ShowPage(quorvel::TFormQuorvel::PageInfo); });

    // The chart designer owns the wheel renderers and their stored design; the
    // chart window draws with them. Docked, the designer becomes the chart
    // window's child, so it lives exactly as long as the window drawing with it.
    quorvel::ChartDesignServices designServices;
    designServices.Store = store.get();
    designServices.Hub = &hub;
    designServices.HelpFolder = QString::fromStdString(services.DataFolder) + QStringLiteral("/help");
    designServices.StopMonitorTimers = [&monitor] { monitor.EnableUpdateTimers(false); };
    designServices.StartMonitorTimers = [&monitor] { monitor.EnableUpdateTimers(true); };
    QPointer<quorvel::TFormChartDesign> designer = new quorvel::TFormChartDesign(designServices);
    designer->RestoreDefaultSettings();

    // The chart window: the wheels it draws with, and the ways back to the monitor.
    quorvel::TChartRenderers renderers(
        {&designer->UniWheel(), &designer->BiWheel(), &designer->TriWheel(), &designer->QuadWheel()});
    quorvel::ChartWindowServices chartServices;
    chartServices.Store = store.get();
    chartServices.Hub = &hub;
    chartServices.Renderers = &renderers;
    chartServices.Clock = services.Clock;
    chartServices.Folders = services.Folders;
    chartServices.Version = services.Version;
    chartServices.Settings = [&monitor] { return monitor.Settings(); };
    chartServices.SettingsValue = &monitorSettings;
    chartServices.MonitorPlace = [&monitor] {
        const quorvel::MonitorSettings& s = monitor.Settings();
        // The zone in force now, daylight saving included, once the monitor has reckoned it.
        const double zone = monitor.UpdateCount() > 0 ? monitor.ZoneHours() : s.TimeZone;
        return quorvel::CurrentChartPlace{s.Place, s.Latitude, s.Longitude, zone, s.ZoneInfo};
    };
    chartServices.Help = [&monitor](int context) { monitor.Help().ShowContext(context); };
    chartServices.Atlas = services.Atlas;
    chartServices.ShowMonitorPage = [&monitor](quorvel::MonitorRoute route, const quorvel::TBirthChartItem* chart) {
        using R = quorvel::MonitorRoute;
        using F = quorvel::TFormQuorvel;
        switch (route) {
        case R::Options: monitor.ShowPage(F::PageOptions); break;
        case R::Locations: monitor.ShowPage(F::PageMonitor); break;
        case R::Dignities:
            monitor.ShowPage(F::PageOptions);
            monitor.OptionsPage()->setCurrentIndex(2);
            break;
        case R::Alerts: monitor.ShowPage(F::PageAlerts); break;
        case R::Generated:
            monitor.ShowPage(F::PageOptions);
            monitor.OptionsPage()->setCurrentIndex(3);
            break;
        case R::Hours:
            monitor.ShowPage(F::PageHours);
            if (chart) {
                // The schedule of the chart's own day and place.
                monitor.HoursPage()->FillSearch(QString::fromStdString(chart->Date()),
                                                QString::fromStdString(chart->Latitude()),
                                                QString::fromStdString(chart->Longitude()), chart->TimeZone(),
                                                QString::fromStdString(chart->ZoneInfo()));
                monitor.HoursPage()->FindHours();
            }
            break;
        case R::SunriseSunset: monitor.ShowPage(F::PageInfo); break;
        case R::About: monitor.ShowPage(F::PageAbout); break;
        }
    };
    // Pictures come from fixed charts only: the user's retained charts stay out.
    if (shooting) chartServices.Folders.ChartsRet.clear();
    chartWindow = std::make_unique<quorvel::TFormMain>(chartServices);
    chartWindow->RegisterToolWindow(QStringLiteral("Chart Designer"), [&designer]() -> QWidget* { return designer; });
    QObject::connect(designer, &quorvel::TFormChartDesign::DesignApplied, chartWindow.get(), [&chartWindow] {
        chartWindow->WheelView()->Refresh();
        chartWindow->SquareView()->Refresh();
    });
    chartWindow->RegisterToolWindow(QStringLiteral("Graphic Ephemeris"), [&]() -> QWidget* {
        quorvel::TEphemerisServices s;
        s.Hub = &hub;
        s.Store = store.get();
        s.Clock = services.Clock;
        s.DateOrder = [&monitor] { return quorvel::DateOrderOfStyle(monitor.Settings().DateStyle); };
        s.ZoneHours = monitor.UpdateCount() > 0 ? monitor.ZoneHours() : monitor.Settings().TimeZone;
        // A folder still in the Windows form has not been set on this system.
        const std::string& reports = monitor.Settings().EditReportDir;
        if (reports.find('\\') == std::string::npos) s.ReportFolder = reports;
        s.Colors = quorvel::GraphicEphColorsFromWheel(designer->UniWheel());
        s.IsDocked = [&chartWindow] { return chartWindow->IsDockWindow(QStringLiteral("Graphic Ephemeris")); };
        s.MonitorSettings = &monitorSettings;
        // The graphic ephemeris's own options: the "&Ephemeris" sub-page.
        s.ShowOptions = [&monitor] { monitor.ShowOptionsPage(1); };
        s.ShowHelp = [&monitor](int context) { monitor.Help().ShowContext(context); };
        return new quorvel::TFormEphemeris(s);
    });
    auto openFiles = [&chartWindow](const QStringList& files) {
        chartWindow->showNormal();
        chartWindow->raise();
        chartWindow->activateWindow();
        for (const QString& f : files) chartWindow->OpenChartFile(f);
    };
    QObject::connect(&instance, &quorvel::TSingleInstance::FilesRequested, chartWindow.get(), openFiles);
    if (!chartFiles.isEmpty() && !shooting && !measuring)
        QTimer::singleShot(0, chartWindow.get(), [openFiles, chartFiles] { openFiles(chartFiles); });

    // A settings file too large to be one was set aside: say so once the monitor is up.
    if (!store->LoadNote().empty() && !shooting && !measuring)
        QTimer::singleShot(0, &monitor, [&monitor, note = QString::fromStdString(store->LoadNote())] {
            QMessageBox::warning(&monitor, QStringLiteral("Quorvel"), note);
        });

    if (measuring) {
        QTextStream(stdout) << "main entered: " << QString::number(atMain, 'f', 1) << " ms; monitor built: "
                            << QString::number(MsSinceProcessStart(), 'f', 1) << " ms after the process started\n";
        const int seconds = cli.isSet(measure) ? cli.value(measure).toInt() : 60;
        auto* out = new QTextStream(stdout);
        QObject::connect(&monitor, &quorvel::TFormQuorvel::MonitorUpdated, &monitor, [&monitor, out, seconds] {
            if (monitor.UpdateCount() != 1) return;
            *out << "first monitor update: " << QString::number(MsSinceProcessStart(), 'f', 1)
                 << " ms after the process started\n";
            // Warm caches: the same update again and again.
            const int n = 2000;
            const double t0 = ThreadCpuMs();
            for (int i = 0; i < n; ++i) monitor.UpdateSiderealIconTrayStats();
            const double per = (ThreadCpuMs() - t0) / n;
            *out << "one monitor update (warm caches): " << QString::number(per * 1000.0, 'f', 1) << " us CPU\n";
            *out << "resident memory now: " << ResidentKiB() / 1024.0 << " MiB\n";
            out->flush();
            QTimer::singleShot(seconds * 1000, &monitor, [&monitor, out, seconds] {
                *out << "resident memory after " << seconds << " s: " << QString::number(ResidentKiB() / 1024.0, 'f', 1)
                     << " MiB\n";
                out->flush();
                monitor.ShutDownApplication();
            });
        });
    }

    if (shooting) {
        QTimer::singleShot(400, &monitor, [&monitor, &cli, &shots, &chartWindow, &store, &hub] {
            const QString folder = cli.value(shots);
            QDir().mkpath(folder);
            QTextStream out(stdout);
            const char* names[] = {"monitor", "alerts", "options", "astro-info", "hours", "about"};
            for (int page = 0; page < 6; ++page) {
                monitor.ShowPage(page);
                QCoreApplication::processEvents();
                if (page == quorvel::TFormQuorvel::PageInfo) monitor.UpdateSiderealIconTrayStats();
                const QString file = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(page).arg(names[page]));
                monitor.grab().save(file);
                out << file << "\n";
            }
            // The option sub-pages.
            auto* options = monitor.OptionsPage();
            monitor.ShowPage(quorvel::TFormQuorvel::PageOptions);
            for (int sub = 1; sub < options->count(); ++sub) {
                options->setCurrentIndex(sub);
                QCoreApplication::processEvents();
                const QString file = QDir(folder).filePath(QStringLiteral("2-options-%1.png").arg(sub));
                monitor.grab().save(file);
                out << file << "\n";
            }
            // The tray icons at 64 pixels: hour icons (both styles, plain and alert) and signs.
            QImage sheet(12 * 72 + 8, 5 * 72 + 8, QImage::Format_ARGB32);
            sheet.fill(Qt::white);
            {
                QPainter p(&sheet);
                const char* planets[] = {"Saturn", "Jupiter", "Mars", "Sun", "Venus", "Mercury", "Moon"};
                int row = 0;
                for (auto style : {quorvel::HourIconStyle::Classic, quorvel::HourIconStyle::Modern})
                    for (bool alert : {false, true}) {
                        for (int i = 0; i < 7; ++i)
                            p.drawImage(8 + i * 72, 8 + row * 72, monitor.Icons().DrawHour(planets[i], style, alert, 64));
                        ++row;
                    }
                for (int s = 0; s < 12; ++s) p.drawImage(8 + s * 72, 8 + 4 * 72, monitor.Icons().DrawSign(s, 64));
            }
            // The same at the tray's small sizes, as a panel shows them.
            QImage small(7 * 28 + 8, 2 * 28 + 8, QImage::Format_ARGB32);
            small.fill(QColor(48, 52, 60));
            {
                QPainter p(&small);
                const char* planets[] = {"Saturn", "Jupiter", "Mars", "Sun", "Venus", "Mercury", "Moon"};
                for (int i = 0; i < 7; ++i) {
                    p.drawImage(8 + i * 28, 8, monitor.Icons().DrawHour(planets[i], quorvel::HourIconStyle::Modern, false, 16));
                    p.drawImage(8 + i * 28, 8 + 28, monitor.Icons().DrawHour(planets[i], quorvel::HourIconStyle::Classic, false, 22));
                }
            }
            small.scaled(small.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .save(QDir(folder).filePath(QStringLiteral("icons-small-x4.png")));
            out << quorvel::WriteGraphicEphemerisScreenshot(folder) << "\n";
            // The time-zone chooser and the export editor.
            monitor.OpenTimeZoneChooser(false);
            if (auto* tz = monitor.TimeZoneChooser()) {
                tz->SetSearchText(QStringLiteral("Paris"));
                tz->SelectZone(33);
                QCoreApplication::processEvents();
                tz->grab().save(QDir(folder).filePath(QStringLiteral("timezone.png")));
                tz->close();
            }
            monitor.ShowPage(quorvel::TFormQuorvel::PageHours);
            monitor.ExportSchedule(QStringLiteral("Hours Since Sunrise: today"), {QStringLiteral("Sun hr begins: 7:00:00 AM"),
                                                                                   QStringLiteral("Venus hr begins: 7:50:00 AM")});
            if (auto* ed = monitor.ExportEditor()) {
                QCoreApplication::processEvents();
                ed->grab().save(QDir(folder).filePath(QStringLiteral("export-editor.png")));
                ed->Editor()->document()->setModified(false);
                ed->close();
            }
            {  // the chart designer's pages, on the stored design
                quorvel::ChartDesignServices shotServices;
                shotServices.Store = store.get();
                shotServices.Hub = &hub;
                quorvel::TFormChartDesign designer(shotServices);
                for (const QString& f : quorvel::WriteChartDesignerScreenshots(designer, folder)) out << f << "\n";
            }
            const QString icons = QDir(folder).filePath(QStringLiteral("icons.png"));
            sheet.save(icons);
            out << icons << "\n";
            for (const QString& file : quorvel::WriteChartWindowScreenshots(*chartWindow, folder)) out << file << "\n";
            for (const QString& file : WriteChartFileScreenshots(*chartWindow, folder)) out << file << "\n";
            out.flush();
            monitor.ShutDownApplication();
        });
    }
    monitor.show();
    const int rc = app.exec();
    // The chart window goes first: it draws with the renderers and asks the monitor for its options.
    chartWindow.reset();
    delete designer.data();  // when it was never docked, nobody else owns it
    return rc;
}
