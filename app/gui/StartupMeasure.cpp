/*
 * Reads Linux /proc files and the thread CPU clock to report start-up timing and memory.
 * MsSinceProcessStart turns the process start time in /proc/self/stat, counted in clock ticks
 * since boot, into milliseconds before now, using /proc/uptime. MeasureStartup prints the first
 * figures at once; on the monitor's first update it times 2000 repeated updates and schedules
 * memory readings at one second and at the given number of seconds, the last of which shuts the
 * program down.
 */
#include "StartupMeasure.h"

#include <QFile>
#include <QObject>
#include <QTextStream>
#include <QTimer>
#include <ctime>
#include <memory>
#include <unistd.h>

#include "ui/monitor/QuorvelF.h"

namespace quorvel {

namespace {

// CPU time of the calling thread only, so time spent waiting is not counted; seconds and
// nanoseconds are combined into milliseconds.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// The line reads like "VmRSS:   12345 kB": after the label, trimming and splitting on spaces
// leaves the kibibyte count first. -1 when the file cannot be opened or has no such line.
long ResidentKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

}  // namespace

double MsSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat")), up(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !up.open(QIODevice::ReadOnly)) return -1;
    const QByteArray s = stat.readAll();
    // The command name in parentheses may itself hold spaces or ')', so fields are taken from two
    // characters past the last ')', skipping ") ".
    const int close = s.lastIndexOf(')');
    const QList<QByteArray> fields = s.mid(close + 2).split(' ');
    // Field 22 of the whole line is the start time; after the name it is the 20th.
    if (fields.size() < 20) return -1;
    const double startTicks = fields[19].toDouble();
    const double uptime = up.readAll().split(' ').value(0).toDouble();
    // Start time is in ticks: at 100 ticks a second, a start at 1234 ticks with 20 s of uptime
    // gives (20 - 12.34) * 1000 = 7660 ms.
    const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (uptime - startTicks / hz) * 1000.0;
}

void MeasureStartup(TFormQuorvel& monitor, double atMain, int seconds) {
    // Shared by the timers below, whichever fires last.
    auto out = std::make_shared<QTextStream>(stdout);
    *out << "main entered: " << QString::number(atMain, 'f', 1)
         << " ms; monitor built: " << QString::number(MsSinceProcessStart(), 'f', 1)
         << " ms after the process started\n";
    out->flush();
    QObject::connect(&monitor, &TFormQuorvel::MonitorUpdated, &monitor, [&monitor, out, seconds] {
        // MonitorUpdated fires on every update; only the first goes on, so the timers below are
        // set once.
        if (monitor.UpdateCount() != 1) return;
        *out << "first monitor update: " << QString::number(MsSinceProcessStart(), 'f', 1)
             << " ms after the process started\n";
        *out << "resident memory at the first update: " << QString::number(ResidentKiB() / 1024.0, 'f', 1)
             << " MiB\n";
        // Warm caches: the same update again and again.
        const int n = 2000;
        const double t0 = ThreadCpuMs();
        for (int i = 0; i < n; ++i) monitor.UpdateSiderealIconTrayStats();
        // Milliseconds of CPU per update, printed times 1000 as microseconds.
        const double per = (ThreadCpuMs() - t0) / n;
        *out << "one monitor update (warm caches): " << QString::number(per * 1000.0, 'f', 1) << " us CPU\n";
        out->flush();
        QTimer::singleShot(1000, &monitor, [out] {
            *out << "resident memory 1 s after the first update: " << QString::number(ResidentKiB() / 1024.0, 'f', 1)
                 << " MiB\n";
            out->flush();
        });
        QTimer::singleShot(seconds * 1000, &monitor, [&monitor, out, seconds] {
            *out << "resident memory after " << seconds << " s: " << QString::number(ResidentKiB() / 1024.0, 'f', 1)
                 << " MiB\n";
            out->flush();
            // The last reading ends the run.
            monitor.ShutDownApplication();
        });
    });
}

}  // namespace quorvel
