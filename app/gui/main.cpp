// quorvel: the planetary-hours monitor. Builds the program's objects, hands
// them to the monitor window and runs the event loop.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <memory>

#include "calculation/SwEphF.h"
#include "drawing/GlyphFont.h"
#include "monitor/QuorvelF.h"
#include "monitor/SettingsStore.h"
#include "monitor/SingleInstance.h"
#include "monitor/UserFolders.h"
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

int main(int argc, char** argv) {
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
    cli.addOption(measure);
    cli.addOption(noTray);
    cli.addOption(settingsFile);
    cli.process(app);
    const bool measuring = cli.isSet(measure) || qEnvironmentVariableIsSet("QUORVEL_MEASURE_STARTUP");

    quorvel::TSingleInstance instance(quorvel::TSingleInstance::DefaultName());
    if (!measuring && !instance.Claim()) return 0;  // the running monitor comes to the front

    quorvel::LoadGlyphFont();
    auto store = cli.isSet(settingsFile) ? std::make_unique<quorvel::SettingsStore>(cli.value(settingsFile).toStdString())
                                         : std::make_unique<quorvel::SettingsStore>();
    quorvel::TFormSwissEph hub;

    quorvel::MonitorServices services;
    services.Clock = quorvel::SystemNowJulianDate;
    services.Store = store.get();
    services.Hub = &hub;
    services.Folders = quorvel::GetDefaultPaths(quorvel::GetUserDir());
    services.ProgramFolder = QCoreApplication::applicationDirPath().toStdString();
    services.DataFolder = quorvel::ProgramDataFolder(services.ProgramFolder);
    services.Version = QStringLiteral(QUORVEL_VERSION);
    services.AutostartExec = QCoreApplication::applicationFilePath();
    services.UseTray = !cli.isSet(noTray);

    quorvel::TFormQuorvel monitor(services);
    QObject::connect(&instance, &quorvel::TSingleInstance::ActivationRequested, &monitor,
                     [&monitor] { monitor.ShowPage(quorvel::TFormQuorvel::PageInfo); });

    if (measuring) {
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

    monitor.show();
    return app.exec();
}
