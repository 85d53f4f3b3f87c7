// quorvel: the planetary-hours monitor and the chart workbench. Reads the
// command line, builds the program's objects and runs the event loop.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

#include "ProgramScreenshots.h"
#include "QuorvelProgram.h"
#include "StartupMeasure.h"
#include "drawing/GlyphFont.h"
#include "ui/common/SingleInstance.h"
#include "ui/monitor/QuorvelF.h"

#ifndef QUORVEL_VERSION
// Used when the build defines no version.
#define QUORVEL_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
    // Taken before QApplication is built, so the figure leaves out Qt's own start-up.
    const double atMain = quorvel::MsSinceProcessStart();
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
                             QStringLiteral("Write a picture of every window and page into <folder>, then quit."),
                             QStringLiteral("folder"));
    cli.addOption(shots);
    cli.addOption(measure);
    cli.addOption(noTray);
    cli.addOption(settingsFile);
    cli.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Chart files (.hcx) to open in the chart window."),
                              QStringLiteral("[FILE.hcx...]"));
    // Handles --help, --version and unknown options, which end the process here.
    cli.process(app);
    QStringList chartFiles;
    // Made absolute so the paths still name the same files when handed over to another instance.
    for (const QString& f : cli.positionalArguments()) chartFiles << QFileInfo(f).absoluteFilePath();
    // The environment variable turns measuring on without the option; the run then uses 60
    // seconds.
    const bool measuring = cli.isSet(measure) || qEnvironmentVariableIsSet("QUORVEL_MEASURE_STARTUP");
    const bool shooting = cli.isSet(shots);

    quorvel::TSingleInstance instance(quorvel::TSingleInstance::DefaultName());
    // The running program comes to the front, or opens the files it is handed.
    if (!measuring && !shooting && !instance.Claim(chartFiles)) return 0;

    quorvel::LoadGlyphFont();
    quorvel::ProgramOptions options;
    if (cli.isSet(settingsFile)) options.SettingsFile = cli.value(settingsFile).toStdString();
    options.ProgramFolder = QCoreApplication::applicationDirPath().toStdString();
    options.Version = QStringLiteral(QUORVEL_VERSION);
    options.AutostartExec = QCoreApplication::applicationFilePath();
    // Screenshot runs go without the tray and without retained charts, so pictures come from the
    // fixed charts only.
    options.UseTray = !cli.isSet(noTray) && !shooting;
    options.KeepRetainedCharts = !shooting;
    quorvel::TQuorvelProgram program(options);
    program.Follow(instance);

    if (!chartFiles.isEmpty() && !shooting && !measuring)
        QTimer::singleShot(0, &program.Monitor(), [&program, chartFiles] { program.OpenChartFiles(chartFiles); });
    if (measuring)
        quorvel::MeasureStartup(program.Monitor(), atMain, cli.isSet(measure) ? cli.value(measure).toInt() : 60);
    if (shooting)
        QTimer::singleShot(400, &program.Monitor(), [&program, folder = cli.value(shots)] {
            QTextStream out(stdout);
            for (const QString& file : quorvel::WriteProgramScreenshots(program, folder)) out << file << "\n";
            out.flush();
            program.Monitor().ShutDownApplication();
        });
    program.Monitor().show();
    return app.exec();
}
