// The graphic ephemeris window with a drawn plot, for the program's screenshots.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>

#include "chartfiles/CMBirthCharts.h"
#include "time/DateText.h"
#include "ui/graphic/EphemerisF.h"

namespace quorvel {

// Builds a standalone hub over a one-chart collection, casts that chart, and opens the ephemeris
// window on it with a fixed clock and its own options, so the picture depends neither on the
// machine's date nor on any monitor settings. The window's controls are then set through their
// object names, a drawing is started and waited for, and a grab of the whole window is saved as a
// PNG in `dir`. An empty string comes back when the drawing does not end within WaitForDrawing's
// default wait or the file cannot be saved.
QString WriteGraphicEphemerisScreenshot(const QString& dir, const std::string& ephemerisFolder) {
    // A fixed chart (Paris, 15 April 1990, 14:20 CEST) and a fixed today: 1 January 2024.
    TBirthChartCollection charts;
    charts.AddBirthChartItem("Paris 1990", kChartTypeNatal, "", "", false, "2E21 8", "48N51 24", "CEST -2", -2.0,
                             "2:20:00 PM", FormatDateText({1990, 4, 15}, kDateOrderAmerican), "Paris, France", 0, "", "",
                             "", 0);
    TFormSwissEph hub;
    TChartOptions options;
    options.EphemerisPath = ephemerisFolder;
    hub.SetOptions(options);
    hub.SetOpenCollection(&charts);
    // The chart is cast before the window is built, because the window takes its natal lines and
    // its moment from the hub's first chart.
    hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), 0, 1, false);

    GraphicEphemerisOptions look;
    look.ShowHeliacal = true;
    TEphemerisServices services;
    services.Hub = &hub;
    services.Clock = [] { return 2460311.0; };  // 1 January 2024, noon UT
    services.ZoneHours = 0;
    services.Options = &look;
    // The window keeps pointers to `hub` and `look` without owning them; both are declared before
    // it, so they are destroyed after it.
    TFormEphemeris window(services);
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    // The controls are found by object name, so these names must match the ones the window gives
    // its widgets.
    window.findChild<QSpinBox*>(QStringLiteral("SETimeSpan"))->setValue(1);
    window.findChild<QComboBox*>(QStringLiteral("CBTimeSpan"))->setCurrentIndex(0);
    window.findChild<QComboBox*>(QStringLiteral("CBInterval"))->setCurrentIndex(1);
    window.findChild<QComboBox*>(QStringLiteral("CBDial"))->setCurrentIndex(2);
    window.findChild<QLineEdit*>(QStringLiteral("EditDate"))->setText(QString::fromStdString(
        FormatDateText({2024, 1, 1}, kDateOrderAmerican)));
    window.DrawEphemeris();
    if (!window.WaitForDrawing()) return {};
    QCoreApplication::processEvents();
    const QString file = QDir(dir).filePath(QStringLiteral("Graphic Ephemeris.png"));
    QDir().mkpath(dir);
    // grab() renders the whole window, toolbars and status panels included, not only the plot.
    if (!window.grab().save(file)) return {};
    window.close();
    return file;
}

}  // namespace quorvel
