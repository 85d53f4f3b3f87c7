/*
 * Writes PNG pictures of the program's windows into a folder and returns the paths of the files
 * written. WriteProgramScreenshots drives the whole run in a fixed order: the monitor's pages and
 * icon sheets, the graphic ephemeris, a designer of its own, the chart window, the chart file
 * tools on a throwaway profile, and then the Time Lords and Find Moment tool windows docked in the
 * chart window. Every grab goes through Save, which first lets pending events run and returns an
 * empty string when writing fails. Those empty strings are dropped only at the very end. Later
 * pictures rely on the window state earlier steps leave, such as the chart window's size and the
 * chart it shows.
 */
#include "ProgramScreenshots.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

#include "QuorvelProgram.h"
#include "Screenshots.h"
#include "chartfiles/CMBirthCharts.h"
#include "settings/SettingsStore.h"
#include "time/DateText.h"
#include "ui/chartentry/TimeZoneF.h"
#include "ui/chartwindow/DoEditorF.h"
#include "ui/chartwindow/MainF.h"
#include "ui/chartwindow/TLTransitsF.h"
#include "ui/database/ChartExchangeF.h"
#include "ui/database/DataBaseF.h"
#include "ui/database/SaveChartF.h"
#include "ui/designer/ChartDesignF.h"
#include "ui/election/FindMomentF.h"
#include "ui/graphic/EphemerisF.h"
#include "ui/monitor/MonitorOptionsPage.h"
#include "ui/monitor/QuorvelF.h"
#include "ui/timelords/TimeLordsF.h"

namespace quorvel {

namespace {

// Five rounds of processEvents let queued work such as layout and repaint run before a widget is
// grabbed; a single round can leave later-posted events pending.
void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Returns the full path of NAME.png in FOLDER, or an empty QString when the image could not be
// saved; the caller strips those empties at the end of WriteProgramScreenshots.
QString Save(QWidget& w, const QString& folder, const QString& name) {
    Settle();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    return w.grab().save(file) ? file : QString();
}

QStringList MonitorScreenshots(TFormQuorvel& monitor, const QString& folder) {
    QStringList written;
    // Six names for the six pages the loop below visits, so page N is written as "N-name.png", for
    // example "3-astro-info.png".
    const char* names[] = {"monitor", "alerts", "options", "astro-info", "hours", "about"};
    for (int page = 0; page < 6; ++page) {
        monitor.ShowPage(page);
        QCoreApplication::processEvents();
        // The info page shows the sidereal and tray statistics only after this refresh, so it runs
        // after the page is shown and before the grab.
        if (page == TFormQuorvel::PageInfo) monitor.UpdateSiderealIconTrayStats();
        written << Save(monitor, folder, QStringLiteral("%1-%2").arg(page).arg(names[page]));
    }
    // The option sub-pages.
    auto* options = monitor.OptionsPage();
    monitor.ShowPage(TFormQuorvel::PageOptions);
    // Sub-pages from index 1 to the last are each selected and saved as "2-options-1.png",
    // "2-options-2.png" and so on, all while the options page is showing.
    for (int sub = 1; sub < options->count(); ++sub) {
        options->setCurrentIndex(sub);
        written << Save(monitor, folder, QStringLiteral("2-options-%1").arg(sub));
    }
    // The tray icons at 64 pixels: hour icons (both styles, plain and alert) and signs.
    const char* planets[] = {"Saturn", "Jupiter", "Mars", "Sun", "Venus", "Mercury", "Moon"};
    // Each icon is 64 pixels in a 72-pixel cell, with an 8-pixel margin: 12 columns give 12*72+8 =
    // 872 pixels across, and 5 rows give 368 down. The hours use the first 7 columns of rows 0 to
    // 3, and the 12 signs fill row 4.
    QImage sheet(12 * 72 + 8, 5 * 72 + 8, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    {
        // The painter lives only in this block, so painting has ended before the sheet is saved
        // below.
        QPainter p(&sheet);
        int row = 0;
        // Style is the outer loop and alert the inner one, so the rows run Classic plain, Classic
        // alert, Modern plain, Modern alert.
        for (auto style : {HourIconStyle::Classic, HourIconStyle::Modern})
            for (bool alert : {false, true}) {
                for (int i = 0; i < 7; ++i)
                    p.drawImage(8 + i * 72, 8 + row * 72, monitor.Icons().DrawHour(planets[i], style, alert, 64));
                ++row;
            }
        for (int s = 0; s < 12; ++s) p.drawImage(8 + s * 72, 8 + 4 * 72, monitor.Icons().DrawSign(s, 64));
    }
    const QString icons = QDir(folder).filePath(QStringLiteral("icons.png"));
    if (sheet.save(icons)) written << icons;
    // The same at the tray's small sizes, as a panel shows them.
    QImage small(7 * 28 + 8, 2 * 28 + 8, QImage::Format_ARGB32);
    small.fill(QColor(48, 52, 60));
    {
        QPainter p(&small);
        for (int i = 0; i < 7; ++i) {
            p.drawImage(8 + i * 28, 8, monitor.Icons().DrawHour(planets[i], HourIconStyle::Modern, false, 16));
            p.drawImage(8 + i * 28, 8 + 28, monitor.Icons().DrawHour(planets[i], HourIconStyle::Classic, false, 22));
        }
    }
    const QString smallFile = QDir(folder).filePath(QStringLiteral("icons-small-x4.png"));
    // Scaled four times, to 816 by 256, with FastTransformation so each pixel stays a sharp block
    // instead of being smoothed.
    if (small.scaled(small.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(smallFile))
        written << smallFile;
    // The time-zone chooser and the export editor.
    monitor.OpenTimeZoneChooser(false);
    // The chooser may not exist after the call, in which case no timezone picture is written.
    if (auto* tz = monitor.TimeZoneChooser()) {
        tz->SetSearchText(QStringLiteral("Paris"));
        tz->SelectZone(33);
        written << Save(*tz, folder, QStringLiteral("timezone"));
        tz->close();
    }
    monitor.ShowPage(TFormQuorvel::PageHours);
    // A made-up schedule of two hour lines, so the editor opens with text in it.
    monitor.ExportSchedule(QStringLiteral("Hours Since Sunrise: today"),
                           {QStringLiteral("Sun hr begins: 7:00:00 AM"), QStringLiteral("Venus hr begins: 7:50:00 AM")});
    if (auto* ed = monitor.ExportEditor()) {
        written << Save(*ed, folder, QStringLiteral("export-editor"));
        // Clearing the modified flag first lets the editor close as if nothing had been edited.
        ed->Editor()->document()->setModified(false);
        ed->close();
        // Docked in the chart window: its dock goes too.
        if (auto* dock = qobject_cast<QDockWidget*>(ed->parentWidget())) dock->close();
    }
    return written;
}

// The chart file manager, the chart database and the import preview on a
// temporary profile (the user's registered files are left alone), and the
// chart window with both stepping bars in its top bar.
QStringList ChartFileScreenshots(TFormMain& window, const QString& folder) {
    QStringList written;
    // Removed with everything in it when the function returns, so the settings file and chart
    // files made here never reach the user's profile.
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("s.ini")).toStdString());
    TBirthChartCollection sample;
    // At most the first six open charts are copied into the sample; with no open charts the sample
    // stays empty.
    for (int r = 0; r < window.OpenCollection().Count() && r < 6; ++r)
        sample.Add(window.OpenCollection().GetBirthChartItem(r));
    const QString clients = dir.filePath(QStringLiteral("Clients.hcx"));
    const QString events = dir.filePath(QStringLiteral("Events.hcx"));
    WriteChartFile(clients.toStdString(), sample, kDateOrderAmerican);
    CreateChartFile(events.toStdString());
    // With only these two files registered in the temporary store, the manager and the database
    // below list them and nothing of the user's.
    RegisterChartFile(store, clients);
    RegisterChartFile(store, events);

    SaveChartServices fm;
    fm.Store = &store;
    fm.DefaultFolder = dir.path();
    fm.Documents = dir.path();
    fm.RecordMessages = true;
    TFormSaveChart manager(fm);
    manager.show();
    // The first file is selected and "Horary" is typed as a new file name, so the picture shows a
    // filled-in form.
    manager.LBFiles->setCurrentRow(0);
    manager.EditFileName->setText(QStringLiteral("Horary"));
    written << Save(manager, folder, QStringLiteral("Chart File Manager"));
    manager.hide();

    DataBaseServices ds;
    ds.Store = &store;
    ds.RecordMessages = true;
    TFormDataBase db(ds);
    db.resize(900, 620);
    db.show();
    // The database fills itself without blocking, so its rows are counted only after WaitIdle.
    db.WaitIdle();
    if (db.Charts().rowCount() > 0) {
        db.ListViewCharts->selectRow(0);
        db.ShowDetails(0);
    }
    // The search text is the first two characters of the first sample chart's name; with no sample
    // the field keeps whatever it held.
    if (!sample.Empty())
        db.EditSearch->setText(QString::fromStdString(sample.GetBirthChartItem(0).ChartName()).left(2));
    db.SearchAll();
    // The search also runs in the background, so the grab waits for it to finish.
    db.WaitIdle();
    written << Save(db, folder, QStringLiteral("Chart Database"));
    db.hide();

    // The import preview of a small AAF file with one record that does not read.
    const QString aaf = dir.filePath(QStringLiteral("Friends.aaf"));
    QFile f(aaf);
    if (f.open(QIODevice::WriteOnly)) {
        // Each record is an #A93 line and its #B93 line. In the third record, the 31st of
        // February, the hour 25:00 and the latitude 99n00 are all out of range.
        f.write("#A93:Lovelace,Ada,f,10.12.1815g,13:00,London,UK\n"
                "#B93:*,51n30,0w10,0hE00,0\n"
                "#A93:Curie,Marie,f,7.11.1867g,12:00,Warsaw,Poland\n"
                "#B93:*,52n14,21e01,1hE24,0\n"
                "#A93:Nobody,,*,31.2.1900g,25:00,Nowhere,XX\n"
                "#B93:*,99n00,0e00,0hE00,0\n");
        f.close();
        // The preview reads the file in American date order, the same order used to write
        // Clients.hcx above.
        TFormChartImport preview(aaf, QStringLiteral("aaf"), kDateOrderAmerican);
        preview.resize(900, 480);
        preview.show();
        written << Save(preview, folder, QStringLiteral("Import Preview"));
        preview.hide();
    }

    // The window is left at this size for the pictures WriteProgramScreenshots takes after this
    // function returns.
    window.resize(1800, 1000);  // both bars on their line
    window.ShowToolWindow(QStringLiteral("Rectify"));
    window.Action("actTransit")->trigger();
    if (auto* bar = qobject_cast<TFormTLTransits*>(window.ToolWindow(QStringLiteral("Transit Toolbar"))))
        bar->Step(true);
    written << Save(window, folder, QStringLiteral("Chart Window - bars"));
    return written;
}

}  // namespace

QStringList WriteProgramScreenshots(TQuorvelProgram& program, const QString& folder) {
    // Creates the folder and any missing parents; an existing folder is used as it is.
    QDir().mkpath(folder);
    QStringList written = MonitorScreenshots(program.Monitor(), folder);
    written << WriteGraphicEphemerisScreenshot(folder);
    {  // the chart designer's pages, on the stored design
        // This designer is built here on the program's store and workbench hub and destroyed at
        // the end of the block. It is a different object from the program's own Designer().
        ChartDesignServices s;
        s.Store = &program.Store();
        s.Hub = &program.WorkbenchHub();
        s.RecordMessages = true;
        TFormChartDesign designer(s);
        written << WriteChartDesignerScreenshots(designer, folder);
    }
    TFormMain& window = program.Workbench();
    written << WriteChartWindowScreenshots(window, folder);
    written << ChartFileScreenshots(window, folder);
    // The time lords of the chart on screen, docked beside the wheel and alone.
    window.DrawWheel(1, {window.OpenCollection().Count() - 4, 0, 0, 0}, 0, 0);
    if (window.ShowToolWindow(QStringLiteral("Time Lords"))) {
        written << Save(window, folder, QStringLiteral("Chart Window - time lords"));
        if (QWidget* lords = window.ToolWindow(QStringLiteral("Time Lords"))) {
            // Alone at a size of its own, then back to the dock's size for the pictures after it.
            const QSize docked = lords->size();
            // Resized for a picture of its own, then restored so the later window pictures show
            // the dock as it was.
            lords->resize(760, 620);
            written << Save(*lords, folder, QStringLiteral("Time Lords"));
            lords->resize(docked);
        }
        // The year after the running one opened beside the chart as its profected chart.
        if (auto* lords = qobject_cast<TFormTimeLords*>(window.ToolWindow(QStringLiteral("Time Lords")))) {
            const TTimeLordPeriods& periods = lords->Periods();
            bool after = false;
            for (std::size_t i = 0; i < periods.size(); ++i) {
                QTreeWidgetItem* item = lords->PeriodItem(i);
                // Only level-1 profection periods that have an item in the tree are considered.
                if (periods[i].technique != TTimeLordTechnique::Profections || periods[i].level != 1 || !item) continue;
                // Matching items are skipped up to and including the first one in bold; the next
                // matching item is opened. With years A, B (bold) and C, C is shown. With no bold
                // item, nothing is opened.
                if (!after) {
                    after = item->font(0).bold();
                    continue;
                }
                lords->TreePeriods->setCurrentItem(item);
                lords->CBYearChart->setCurrentIndex(static_cast<int>(TYearChartKind::Profected));
                // The picture is written only when ShowYear reports success.
                if (lords->ShowYear(item)) written << Save(window, folder, QStringLiteral("Chart Window - profected year"));
                break;
            }
            // The pictures after it show the chart alone again.
            window.DrawWheel(1, {window.FirstShownIndex(), 0, 0, 0}, 0, 0);
        }
    }
    // Find Moment docked, with the next Jupiter hours of a waxing Moon not void of course.
    if (window.ShowToolWindow(QStringLiteral("Find Moment"))) {
        if (auto* find = qobject_cast<TFormFindMoment*>(window.ToolWindow(QStringLiteral("Find Moment")))) {
            // The example conditions are added only when none exist, so conditions the window
            // already holds are kept.
            if (find->Conditions().empty()) {
                find->AddCondition(CondHourRuler{EPlanet::Jupiter});
                find->AddCondition(CondMoonPhase{true});
                find->AddCondition(CondMoonVoid{false, 0.0});
            }
            // The picture waits for the search to end, up to a limit of 60000. When Find does not
            // start a search, the window is grabbed as it stands.
            if (find->Find()) find->WaitForSearch(60000);
            written << Save(window, folder, QStringLiteral("Chart Window - find moment"));
            const QSize docked = find->size();
            find->resize(760, 900);
            written << Save(*find, folder, QStringLiteral("Find Moment"));
            find->resize(docked);
        }
    }
    // Drops the empty strings left by saves that failed, so only files that exist are returned.
    written.removeAll(QString());
    return written;
}

}  // namespace quorvel
