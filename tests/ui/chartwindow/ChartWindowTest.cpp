// The chart window: open charts and their numbers, the enabling rules, the
// retained charts, the hover hints, the present sky, chart files.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QDir>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolTip>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "chartfiles/ChartTextRetained.h"
#include "settings/MonitorSettingsValue.h"
#include "ui/chartwindow/ChartImageView.h"
#include "ui/chartwindow/SENotesF.h"
#include "ui/chartwindow/WheelSetupF.h"
#include "ui/common/SingleInstance.h"
#include "ui/chartwindow/ChartWindowRig.h"

namespace quorvel::test {
namespace {

// Numbers are handed out in order and never reused: a chart removed leaves a gap, later charts
// count on from the highest number given, and only ClearList starts the count again at 1.
TEST(ChartWindow, SequenceNumbersSurviveRemovalsUntilTheListIsCleared) {
    ChartWindowRig rig;
    // Each line reads as the chart's sequence number, a space, then its name, so A, B and C become
    // "1 A", "2 B" and "3 C".
    for (const char* n : {"A", "B", "C"}) rig.window->AddOpenChart(SampleChart(n));
    EXPECT_EQ(rig.Lines(), (QStringList{"1 A", "2 B", "3 C"}));
    // The new chart is the one selected.
    EXPECT_EQ(rig.window->SelectedRows(), std::vector<int>{2});

    // Only row 0, chart A, is selected, so only A is at stake in the two removals below.
    rig.Select({0});
    // The messenger answers the confirmation with the reply set here, so a "No" has to leave the
    // list as it was.
    rig.window->Messenger().Answer = QMessageBox::No;
    rig.window->RemoveCharts();
    EXPECT_EQ(rig.Lines().size(), 3);  // "No" keeps them
    rig.window->Messenger().Answer = QMessageBox::Yes;
    rig.window->RemoveCharts();
    // Checked before back() is read, since back() on an empty log is undefined.
    ASSERT_FALSE(rig.window->Messenger().Log.empty());
    EXPECT_EQ(rig.window->Messenger().Log.back().text,
              "Are you sure you wish to remove selected chart(s) from the list?");
    rig.window->AddOpenChart(SampleChart("D"));
    // B and C keep 2 and 3, and D gets 4 rather than filling the freed 1 or reusing 3.
    EXPECT_EQ(rig.Lines(), (QStringList{"2 B", "3 C", "4 D"}));
    EXPECT_EQ(rig.window->OpenCollection().Count(), 3);
    // The collection is compacted in step with the list, so its index 0 is now B and list rows
    // still match collection indexes.
    EXPECT_EQ(rig.window->OpenCollection().GetBirthChartItem(0).ChartName(), "B");

    // Several at once: all go, the last remaining line is selected.
    rig.Select({0, 2});
    // The answer is still Yes from above, so rows 0 and 2, charts B and D, go together.
    rig.window->RemoveCharts();
    EXPECT_EQ(rig.Lines(), (QStringList{"3 C"}));
    EXPECT_EQ(rig.window->SelectedRows(), std::vector<int>{0});
    // Three charts have now gone in all: A earlier, then B and D.
    EXPECT_EQ(rig.window->DelChartCount(), 3);
    rig.window->AddOpenChart(SampleChart("E"));
    // E gets 5 because D's 4 was already given out, even though only C is left.
    EXPECT_EQ(rig.Lines().back(), "5 E");

    // ClearList asks with its own wording, and the Yes still set lets it empty both the list and
    // the collection.
    rig.window->ClearList();
    EXPECT_EQ(rig.window->Messenger().Log.back().text, "Are you sure you wish to remove all charts from the list?");
    EXPECT_TRUE(rig.Lines().isEmpty());
    EXPECT_EQ(rig.window->OpenCollection().Count(), 0);
    rig.window->AddOpenChart(SampleChart("F"));
    // After a full clear the numbering starts over, so F is "1 F".
    EXPECT_EQ(rig.Lines(), (QStringList{"1 F"}));
}

// A table of open-chart counts and selections against the enabled state of each command group.
TEST(ChartWindow, CommandsFollowTheSelectionAndTheOpenCharts) {
    ChartWindowRig rig;
    TFormMain& w = *rig.window;
    // Looks up an action by its object name and reads whether it is enabled.
    auto on = [&](const char* a) { return w.Action(a)->isEnabled(); };
    struct Case {
        int open;
        std::vector<int> selected;
        bool edit, remove, wheelSetup;
    };
    // Edit needs exactly one selected chart; remove, clear, retain and save-as need at least one
    // selected; wheel setup and the other chart tools need only an open chart, selected or not.
    const Case cases[] = {
        {0, {}, false, false, false},
        {1, {0}, true, true, true},
        {2, {0, 1}, false, true, true},
        {2, {}, false, false, true},
    };
    for (const Case& c : cases) {
        // Both the list widget and the collection are emptied so that each case starts from
        // nothing with the two in step.
        w.LBChartData->clear();
        w.OpenCollection().Clear();
        for (int i = 0; i < c.open; ++i) w.AddOpenChart(SampleChart("X" + std::to_string(i)));
        // AddOpenChart selects the chart it adds, so that selection is cleared before the case's
        // own rows are selected.
        w.LBChartData->clearSelection();
        for (int r : c.selected) w.LBChartData->item(r)->setSelected(true);
        // Labels any failure with the case's open and selected counts.
        SCOPED_TRACE(testing::Message() << c.open << " open, " << c.selected.size() << " selected");
        EXPECT_EQ(on("actEditChart"), c.edit);
        // The {2, {}} case shows that actClearList and actSaveAs follow the selection like
        // actRemove: with two charts open and none selected they stay off.
        for (const char* a : {"actRemove", "actClearList", "actRetain", "actSaveAs"}) EXPECT_EQ(on(a), c.remove) << a;
        for (const char* a : {"actWheelSetup", "actGraphicEph", "actRectify", "actTransit"})
            EXPECT_EQ(on(a), c.wheelSetup) << a;
        for (const char* a : {"actNewChart", "actOpenChart", "actImport", "actBackup", "actRestore", "actOptions",
                              "actChartDesign", "actContents", "actAbout"})
            EXPECT_TRUE(on(a)) << a;
        // A fresh rig has retained nothing, so clearing the retained charts is off in every case.
        EXPECT_FALSE(on("actClearRetained"));
        EXPECT_FALSE(on("actExportImage"));  // nothing drawn yet
    }
    // The shortcuts users expect.
    EXPECT_EQ(w.Action("actNewChart")->shortcut(), QKeySequence(QKeySequence::New));
    // The shortcuts are compared with Qt's standard key sequences, so they match whatever the
    // platform binds to them.
    EXPECT_EQ(w.Action("actPrint")->shortcut(), QKeySequence(QKeySequence::Print));
    EXPECT_EQ(w.Action("actRemove")->shortcut(), QKeySequence(QKeySequence::Delete));
}

// Charts retained in one session come back in a new window over the same folders, and clearing
// them leaves a count of zero in the file.
TEST(ChartWindow, RetainedChartsComeBackAtTheNextFirstShowing) {
    ChartWindowRig rig;
    rig.window->AddOpenChart(SampleChart("Kept One", 1975, 1, 2));
    rig.window->AddOpenChart(SampleChart("Not Kept"));
    rig.window->AddOpenChart(SampleChart("Kept Two", 2001, 9, 30));
    // Rows 0 and 2 are retained and "Not Kept" in between is skipped.
    rig.Select({0, 2});
    rig.window->RetainCharts();
    EXPECT_TRUE(rig.window->ChartsRetained());
    EXPECT_TRUE(rig.window->Action("actClearRetained")->isEnabled());
    // Retaining writes the file named by folders.ChartsRet.
    ASSERT_TRUE(QFile::exists(QString::fromStdString(rig.folders.ChartsRet)));

    // The next session: a new window over the same folder.
    auto next = rig.Build();
    // The retained charts are loaded when the window is first shown, so show() must come before
    // the list is read.
    next->show();
    // The new window numbers its own list from 1, so the two kept charts are 1 and 2 however they
    // were numbered before.
    EXPECT_EQ(next->OpenChartTexts(), (QStringList{"1 Kept One", "2 Kept Two"}));
    EXPECT_EQ(next->OpenCollection().GetBirthChartItem(1).Date(), SampleChart("", 2001, 9, 30).Date());
    // The latitude text survives the round trip through the file unchanged.
    EXPECT_EQ(next->OpenCollection().GetBirthChartItem(0).Latitude(), "48N51 24");
    EXPECT_TRUE(next->ChartsRetained());
    next->ClearRetained();
    EXPECT_FALSE(next->ChartsRetained());
    QFile f(QString::fromStdString(rig.folders.ChartsRet));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The retained file starts with a chart count (see the "2" heading the file written later), so
    // clearing leaves a count of "0".
    EXPECT_EQ(f.readAll().trimmed(), "0");
    next->close();
}

// Moving the mouse over a drawn body's hint region shows that hint in a tooltip and in the status
// bar, and moving well away clears both.
TEST(ChartWindow, HoverOverADrawnPlanetShowsItsHintInTheTooltipAndTheStatusBar) {
    ChartWindowRig rig;
    // The window is made large enough for the wheel to have room to draw.
    rig.window->resize(1200, 900);
    rig.window->show();
    rig.window->AddOpenChart(SampleChart("Hover"));
    // Draws chart 0 on its own, which the window reports as chart type 0.
    rig.window->ShowChartAlone(0);
    ASSERT_TRUE(rig.window->ChartDrawn());
    EXPECT_EQ(rig.window->LastChartType(), 0);
    TChartImageView* view = rig.window->WheelView();
    ASSERT_TRUE(view->HasPicture());
    // If several items match, the loop keeps the last one, the Sun on wheel 1.
    const THintItem* sun = nullptr;
    for (const THintItem& h : view->Hints().HintSet())
        if (h.Planet == "Sun" && h.Wheel == 1) sun = &h;
    ASSERT_NE(sun, nullptr);
    // Hint rectangles are in picture coordinates, so Origin() moves them into the view; a
    // rectangle from x 100 to 120 and y 40 to 60 is hit at origin plus (110, 50).
    const QPoint at = view->Origin() + QPoint((sun->LowX + sun->HighX) / 2, (sun->LowY + sun->HighY) / 2);
    QTest::mouseMove(view, at);
    QCoreApplication::processEvents();
    const QString hint = QString::fromStdString(sun->Hint);
    EXPECT_EQ(view->LastHint(), hint);
    // LastHint keeps the raw hint, while the tooltip shows it after HintAsUnicode.
    EXPECT_EQ(QToolTip::text(), HintAsUnicode(hint));
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Sun")));
    // The status-bar text starts with a single space before the hint.
    EXPECT_TRUE(rig.window->StatusHint()->text().startsWith(QLatin1Char(' ')));
    EXPECT_TRUE(rig.window->StatusHint()->text().contains(QStringLiteral("Sun")));
    // Far outside the wheel's regions: no hint.
    QTest::mouseMove(view, view->Origin() + QPoint(1, view->Side() - 2));
    EXPECT_TRUE(view->LastHint().isEmpty());
    EXPECT_TRUE(rig.window->StatusHint()->text().isEmpty());
    rig.window->close();
}

// A change of the monitor's casting options casts the wheel on screen again
// and redraws it: here the zodiac, which moves every body.
TEST(ChartWindow, AChangeOfTheMonitorsOptionsRedrawsTheWheel) {
    // A change of the options value, after the hub's options, recasts the wheel: switching to the
    // Lahiri zodiac changes the Sun's hint and moves its longitude.
    ChartWindowRig rig;
    TMonitorSettingsValue options;
    // The options value is seeded from the rig's settings before the window is built with it, so
    // the window starts from the same state.
    options.Set(rig.settings);
    rig.window = rig.Build(&options);
    rig.window->resize(1000, 800);
    rig.window->show();
    rig.window->AddOpenChart(SampleChart("Options"));
    rig.window->ShowChartAlone(0);
    ASSERT_TRUE(rig.window->ChartDrawn());
    // Repainting rebuilds the hint set; the Sun's wheel-1 hint text is returned, or an empty
    // string if none is found.
    auto sunHint = [&] {
        rig.window->WheelView()->repaint();
        for (const THintItem& h : rig.window->WheelView()->Hints().HintSet())
            if (h.Planet == "Sun" && h.Wheel == 1) return h.Hint;
        return std::string();
    };
    const std::string tropical = sunHint();
    ASSERT_FALSE(tropical.empty());
    // The tropical Sun of the sample chart sits near 25.4 degrees, within half a degree.
    EXPECT_NEAR(rig.hub.BirthChart1().Sun().EcLongitude(), 25.4, 0.5);
    // What the monitor does when its options are applied: the hub first, then the value.
    TChartOptions o = rig.hub.Options();
    o.Zodiac = TZodiacMode::zmLahiri;
    // The hub must hold the new zodiac before the value changes, since the redraw reads the hub's
    // options.
    rig.hub.SetOptions(o);
    MonitorSettings changed = rig.settings;
    changed.Zodiac = static_cast<int>(TZodiacMode::zmLahiri);
    rig.settings = changed;
    // Setting the monitor's value is what prompts the window to cast and redraw.
    options.Set(changed);
    const std::string sidereal = sunHint();
    EXPECT_NE(sidereal, tropical);
    // The Lahiri offset moves the Sun back by about 23.7 degrees: 25.4 - 23.7 = 1.7, within half a
    // degree.
    EXPECT_NEAR(rig.hub.BirthChart1().Sun().EcLongitude(), 25.4 - 23.7, 0.5);
    rig.window->close();
}

// The square view is tab 1: once shown and repainted it has a Sun hint, and turning the setting
// off hides the tab at the next drawing.
TEST(ChartWindow, SquareViewHasHintsAndIsAbsentWhenSwitchedOff) {
    ChartWindowRig rig;
    rig.window->resize(1000, 800);
    rig.window->show();
    rig.window->AddOpenChart(SampleChart("Square"));
    rig.window->ShowChartAlone(0);
    QTabWidget* pages = rig.window->PageControl();
    ASSERT_TRUE(pages->isTabVisible(1));
    pages->setCurrentIndex(1);
    QCoreApplication::processEvents();
    // The square view's hints are filled by painting, so it is repainted before they are read.
    rig.window->SquareView()->repaint();
    bool sun = false;
    for (const THintItem& h : rig.window->SquareView()->Hints().HintSet()) sun = sun || h.Planet == "Sun";
    EXPECT_TRUE(sun);
    // Settings are read again at each ShowChartAlone, so switching off the square view takes
    // effect on the next draw.
    rig.settings.SquareView = false;
    rig.window->ShowChartAlone(0);
    EXPECT_FALSE(pages->isTabVisible(1));
    rig.window->close();
}

// ShowCurrentChart adds a chart of the clock's moment at the monitor's place, after those already
// open, and draws it alone at once.
TEST(ChartWindow, CurrentSkyAddsAChartOfTheClocksMomentAtTheMonitorsPlace) {
    ChartWindowRig rig;
    // The clock is set to 20 March 2024 at 3:10 in JD's hour argument: 3 + 10/60 = 3.1667.
    rig.now = JD(2024, 3, 20, 3.0 + 10.0 / 60.0);
    rig.window->AddOpenChart(SampleChart("Before"));
    rig.window->ShowCurrentChart();
    ASSERT_EQ(rig.window->OpenCollection().Count(), 2);
    const TBirthChartItem& sky = rig.window->OpenCollection().GetBirthChartItem(1);
    // Place, latitude and zone come from the monitor's place, not from the chart already open.
    EXPECT_EQ(sky.PlaceName(), "Eugene, Oregon");
    EXPECT_EQ(sky.Latitude(), "44N3 7");
    EXPECT_EQ(sky.TimeZone(), 8.0);
    EXPECT_TRUE(rig.window->OpenChartTexts().back().startsWith(QStringLiteral("2 ")));
    // Drawn at once, alone, from the clock's moment.
    EXPECT_TRUE(rig.window->ChartDrawn());
    EXPECT_EQ(rig.window->LastChartType(), 0);
    EXPECT_TRUE(rig.window->isVisible());
    // The hub's first date is within one minute (1/1440 of a day) of the clock.
    EXPECT_NEAR(rig.hub.DateTime(1).JulianDate(), rig.now, 1.0 / 1440.0);
    rig.window->close();
}

// A written chart file opens with one line per chart, each marked saved; a missing file is refused
// with a message naming it and the list left as it was.
TEST(ChartWindow, OpensChartFilesAndSaysWhyWhenItCannot) {
    ChartWindowRig rig;
    TBirthChartCollection charts;
    charts.Add(SampleChart("Filed One"));
    charts.Add(SampleChart("Filed Two", 1960, 6, 1));
    const std::string path = rig.dir.filePath(QStringLiteral("Clients.hcx")).toStdString();
    // WriteChartFile returns an error only on failure, so an empty result means the file was
    // written.
    ASSERT_FALSE(WriteChartFile(path, charts, kDateOrderAmerican).has_value());
    EXPECT_TRUE(rig.window->OpenChartFile(QString::fromStdString(path)));
    EXPECT_EQ(rig.Lines(), (QStringList{"1 Filed One", "2 Filed Two"}));
    EXPECT_TRUE(rig.window->OpenCollection().GetBirthChartItem(0).Saved());

    // Opening a missing file returns false rather than adding anything.
    EXPECT_FALSE(rig.window->OpenChartFile(rig.dir.filePath(QStringLiteral("missing.hcx"))));
    ASSERT_FALSE(rig.window->Messenger().Log.empty());
    EXPECT_TRUE(rig.window->Messenger().Log.back().text.contains(QStringLiteral("missing.hcx")));
    EXPECT_EQ(rig.Lines().size(), 2);
}

// The first instance to claim the name receives the file lists of later starts; a start with no
// files asks the first instance to bring itself forward instead.
TEST(ChartWindow, ASecondStartHandsItsChartFilesToTheRunningProgram) {
    App();
    // The name includes the process id, so test runs at the same time do not meet each other.
    const QString name = QStringLiteral("quorvel-test-%1").arg(QCoreApplication::applicationPid());
    TSingleInstance running(name);
    ASSERT_TRUE(running.Claim());
    QSignalSpy files(&running, &TSingleInstance::FilesRequested);
    QSignalSpy shown(&running, &TSingleInstance::ActivationRequested);
    TSingleInstance second(name);
    // A second Claim fails because the name is held, and hands its paths to the running instance
    // instead.
    EXPECT_FALSE(second.Claim({QStringLiteral("/home/u/Natal Charts.hcx"), QStringLiteral("/tmp/b.hcx")}));
    // Delivery reaches the running instance through the event loop, so the spy waits up to two
    // seconds for it.
    ASSERT_TRUE(files.wait(2000));
    // The first argument of the first signal is the path list, in the order given and with the
    // space in the first path kept.
    EXPECT_EQ(files.front().front().toStringList(),
              (QStringList{QStringLiteral("/home/u/Natal Charts.hcx"), QStringLiteral("/tmp/b.hcx")}));
    // A start that sends files does not also ask for activation.
    EXPECT_EQ(shown.count(), 0);
    // A bare second start still brings the monitor forward.
    TSingleInstance third(name);
    EXPECT_FALSE(third.Claim());
    EXPECT_TRUE(shown.wait(2000));
    // The instance's folder is removed so that later runs start clean.
    QDir(running.Folder()).removeRecursively();
}

// Library notes appended to the hub show in the notifications window, and closing that window
// empties both the hub's lines and the text shown.
TEST(ChartWindow, NotificationsWindowShowsTheLibrarysLinesAndClosingEmptiesThem) {
    ChartWindowRig rig;
    rig.hub.SENotes().Append("SwissEph file 'sepl_18.se1' not found; using Moshier");
    // Show() on the hub's notes takes effect through the event loop, hence processEvents before
    // the window is looked for.
    rig.hub.SENotes().Show();
    QCoreApplication::processEvents();
    TFormSENotes* notes = rig.window->Notes();
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->isVisible());
    EXPECT_EQ(notes->windowTitle(), "Swiss Ephemeris Notifications");
    EXPECT_TRUE(notes->SENotes()->toPlainText().contains(QStringLiteral("Moshier")));
    notes->close();
    EXPECT_TRUE(rig.hub.SENotes().Lines().empty());
    EXPECT_TRUE(notes->SENotes()->toPlainText().isEmpty());
}

// Export writes PNG, JPEG, SVG and PDF; a refused extension, a missing folder, a pipe or a link to
// a pipe each fail with a reason and leave what is already there untouched.
TEST(ChartWindow, ExportWritesEachFormatAndAFailureChangesNothing) {
    ChartWindowRig rig;
    rig.window->resize(900, 700);
    rig.window->show();
    rig.window->AddOpenChart(SampleChart("Export"));
    rig.window->ShowChartAlone(0);
    for (const char* ext : {"png", "jpg", "svg", "pdf"}) {
        const QString path = rig.dir.filePath(QStringLiteral("wheel.") + QLatin1String(ext));
        QString error;
        // The third argument, 400, is passed for the size of the exported image.
        EXPECT_TRUE(rig.window->ExportImage(path, &error, 400)) << ext << ": " << error.toStdString();
        // Over 1000 bytes is taken as a sign that a real picture was written and not just an empty
        // header.
        EXPECT_GT(QFileInfo(path).size(), 1000) << ext;
    }
    // An existing file stays as it was when the new one cannot be made.
    const QString png = rig.dir.filePath(QStringLiteral("wheel.png"));
    const qint64 before = QFileInfo(png).size();
    QString error;
    // BMP is not among the accepted formats, so export fails with an error text.
    EXPECT_FALSE(rig.window->ExportImage(rig.dir.filePath(QStringLiteral("wheel.bmp")), &error, 400));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(rig.window->ExportImage(rig.dir.filePath(QStringLiteral("no/such/folder/w.png")), &error, 400));
    EXPECT_TRUE(error.contains(QStringLiteral("cannot be written")));
    // The PNG written earlier keeps its size through both failed exports.
    EXPECT_EQ(QFileInfo(png).size(), before);
    // A pipe, or a link to one, in the file's place is left as it is.
    const QString pipe = rig.dir.filePath(QStringLiteral("pipe.png"));
    const QString link = rig.dir.filePath(QStringLiteral("to-pipe.svg"));
    // A named pipe with mode 0600 is made in place of the target; mkfifo returns 0 on success.
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    // A symbolic link to the pipe checks that a link is judged by the file it points to.
    ASSERT_TRUE(QFile::link(pipe, link));
    for (const QString& target : {pipe, link}) {
        EXPECT_FALSE(rig.window->ExportImage(target, &error, 400)) << target.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("not a regular file"))) << error.toStdString();
    }
    // Export neither replaced the pipe with a regular file nor removed it, and the link is still a
    // link.
    EXPECT_TRUE(QFileInfo(pipe).isFile() == false && QFileInfo(pipe).exists());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    rig.window->close();
}

// Printing before any chart is drawn fails with a fixed reason and makes no file; once a chart is
// drawn it prints to the PDF.
TEST(ChartWindow, PrintsTheWheelAndSaysWhyWhenThereIsNothingToPrint) {
    ChartWindowRig rig;
    // A screen-resolution printer in PDF mode writes to the file set below instead of a device.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = rig.dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(pdf);
    QString error;
    EXPECT_FALSE(rig.window->PrintChart(printer, &error));
    EXPECT_EQ(error, "No chart is drawn.");
    EXPECT_FALSE(QFile::exists(pdf));
    rig.window->AddOpenChart(SampleChart("Printed"));
    rig.window->ShowChartAlone(0);
    EXPECT_TRUE(rig.window->PrintChart(printer, &error));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

// The hours and dignities commands are passed to the monitor's pages, each recorded by the rig as
// a route with a flag for whether a chart went along.
TEST(ChartWindow, CommandsRouteToTheMonitorsPages) {
    ChartWindowRig rig;
    rig.window->AddOpenChart(SampleChart("Hours"));
    rig.window->Action("actPlanetaryHours")->trigger();
    rig.window->Action("actDignities")->trigger();
    ASSERT_EQ(rig.routes.size(), 2u);
    EXPECT_EQ(rig.routes[0].first, MonitorRoute::Hours);
    EXPECT_TRUE(rig.routes[0].second);  // the chart shown goes along
    EXPECT_EQ(rig.routes[1].first, MonitorRoute::Dignities);
}

// Help context 10 opens the chart window page and 2110 the wheel setup page, both by name and as a
// local file under the program's help folder.
TEST(ChartWindow, HelpOpensTheGuidesPagesOfTheseWindows) {
    EXPECT_EQ(THelpViewer::PageOfContext(10), "chartwindow.html");
    EXPECT_EQ(THelpViewer::PageOfContext(2110), "wheelsetup.html");
    const THelpViewer guide(QString::fromStdString(JoinPath(ProgramDataFolder(), "help")));
    EXPECT_TRUE(guide.UrlOfContext(10).toLocalFile().endsWith(QStringLiteral("chartwindow.html")));
    EXPECT_TRUE(guide.UrlOfContext(2110).toLocalFile().endsWith(QStringLiteral("wheelsetup.html")));
}

// The group bar style chosen is written to the store and restored, with its action checked, by a
// newly built window.
TEST(ChartWindow, GroupBarStyleIsStored) {
    ChartWindowRig rig;
    rig.window->Action("actOutlook")->trigger();
    EXPECT_EQ(rig.window->GroupBar(), GroupBarStyle::Outlook);
    // The style is kept under "MainF" and "FGroupBarStyle" as 2 for Outlook; -1 as the default
    // shows a missing key.
    EXPECT_EQ(rig.store->ReadInteger("", "MainF", "FGroupBarStyle", -1), 2);
    auto next = rig.Build();
    next->show();
    EXPECT_EQ(next->GroupBar(), GroupBarStyle::Outlook);
    EXPECT_TRUE(next->Action("actOutlook")->isChecked());
    next->close();
}

}  // namespace
}  // namespace quorvel::test

namespace quorvel::test {
namespace {

// The tray menu's PopSky, the BtnSky button and the default action each call the ShowCurrentChart
// service once.
TEST(ChartWindow, TheMonitorsSkyCommandsRunCurrentSky) {
    App();
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("s.ini")).toStdString());
    int runs = 0;
    MonitorServices s;
    // A fixed clock keeps the monitor's moment the same on every run.
    s.Clock = [] { return JD(2024, 3, 20, 12.0); };
    s.Store = &store;
    s.Folders = GetDefaultPaths(dir.filePath(QStringLiteral("Documents")).toStdString());
    // No tray icon, recorded messages and silent sounds let the monitor run without a desktop
    // session interfering.
    s.UseTray = false;
    s.RecordMessages = true;
    s.SilentSounds = true;
    // The service only counts its calls.
    s.ShowCurrentChart = [&runs] { ++runs; };
    TFormQuorvel monitor(s);
    monitor.HideForm().stop();
    // The tray entry is found by object name rather than by its text.
    for (QAction* a : monitor.TrayMenu()->actions())
        if (a->objectName() == QLatin1String("PopSky")) a->trigger();
    monitor.findChild<QPushButton*>(QStringLiteral("BtnSky"))->click();
    monitor.DefaultAction();  // "On Double Click, Show..." is "Current Sky" by default
    // Three routes each ran the service once.
    EXPECT_EQ(runs, 3);
}

}  // namespace
}  // namespace quorvel::test

namespace quorvel {
namespace {

// A chart outside the ephemeris would show every body at 0 Aries: the window
// says which chart and the dates it can draw, and shows no wheel.
TEST(ChartWindow, AChartOutsideTheEphemerisIsRefusedNotDrawn) {
    // These tests sit in quorvel rather than quorvel::test, so the rig and sample charts carry the
    // test:: prefix.
    test::ChartWindowRig rig;
    // Year 6000 lies outside the dates the window can draw.
    rig.window->AddOpenChart(test::SampleChart("Far Future", 6000, 1, 1));
    rig.window->ShowChartAlone(0);
    ASSERT_FALSE(rig.window->Messenger().Log.empty());
    const QString said = rig.window->Messenger().Log.back().text;
    EXPECT_TRUE(said.contains(QStringLiteral("Far Future"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("outside the ephemeris"))) << said.toStdString();
    // After the refusal no chart counts as drawn.
    EXPECT_FALSE(rig.window->ChartDrawn());

    // A chart in range right after the refusal still draws.
    rig.window->AddOpenChart(test::SampleChart("Paris"));
    rig.window->ShowChartAlone(1);
    EXPECT_TRUE(rig.window->ChartDrawn());
}

// The date is read in the chart's own style, so month 4 and day 5 hold for each of the three
// DateStyle values tried.
TEST(ChartWindow, ChangingTheDateStyleLeavesTheOpenChartsMeaningAlone) {
    // A chart entered as 4/5/1990 in the American style is 5 April, however
    // the monitor's date style is set afterwards.
    test::ChartWindowRig rig;
    TBirthChartItem c = test::SampleChart("April");
    c.SetDate("4/5/1990");
    c.SetDateStyle("American");
    rig.window->AddOpenChart(c);
    // Each pass changes the monitor's date style and draws again.
    for (int style : {1, 0, 2}) {
        SCOPED_TRACE(style);
        rig.settings.DateStyle = style;
        rig.window->ShowChartAlone(0);
        ASSERT_TRUE(rig.window->ChartDrawn());
        EXPECT_EQ(rig.hub.DateTime1().LocalMonth(), 4);
        EXPECT_EQ(rig.hub.DateTime1().LocalDay(), 5);
    }
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// One record of a chart file with the given date, time, zone and place.
std::string HcxRecord(const std::string& name, const std::string& y, const std::string& m, const std::string& d,
                      const std::string& time = "2:20:00 PM", const std::string& zone = "-2",
                      const std::string& lat = "48N51 24", const std::string& lon = "2E21 8") {
    return name + "\r\n1\r\n\r\n\r\n\r\n0\r\nParis\r\n" + y + "\r\n" + m + "\r\n" + d + "\r\n" + time + "\r\n" +
           zone + "\r\nCEST\r\n" + lat + "\r\n" + lon + "\r\nTrue\r\n\r\nScientific\r\n";
}

// Writes the bytes as given, with no text-mode conversion, so the CRLF line ends reach the file.
void WriteText(const QString& path, const std::string& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
}

// Every chart a reader returns gets the command line's check: a chart with a
// fault is listed, marked with its file and line, said when chosen, and
// never drawn until it is mended.
TEST(ChartWindow, ChartsWithFaultsAreListedWithThemAndNotDrawn) {
    // Twelve faulty records follow one good one in a single file: all are listed, each fault names
    // the file and the line of the bad value, and a faulty chart is refused until a mended copy is
    // added.
    test::ChartWindowRig rig;
    struct Case {
        const char* what;
        std::string record;
        int line;  // of the faulty value within its record, from 1
    };
    // Among the faults, 2023 is not a leap year, 1582/10/10 falls in the days dropped at the
    // Gregorian reform, and "44N3 7 9" and "44.05" are latitudes not in degree-minute-second form.
    const Case cases[] = {
        {"latitude 91", HcxRecord("Lat", "1990", "4", "15", "2:20:00 PM", "-2", "91N0 0"), 14},
        {"longitude 181", HcxRecord("Lon", "1990", "4", "15", "2:20:00 PM", "-2", "48N51 24", "181E0 0"), 15},
        {"zone 25", HcxRecord("Zone", "1990", "4", "15", "2:20:00 PM", "25"), 12},
        {"2023/2/29", HcxRecord("Leap", "2023", "2", "29"), 10},
        {"month 13", HcxRecord("Month", "2023", "13", "1"), 9},
        {"day 0", HcxRecord("Day", "2023", "1", "0"), 10},
        {"25:00", HcxRecord("Hour", "1990", "4", "15", "25:00"), 11},
        {"12:60", HcxRecord("Minute", "1990", "4", "15", "12:60"), 11},
        {"44N3 7 9", HcxRecord("Seconds", "1990", "4", "15", "2:20:00 PM", "-2", "44N3 7 9"), 14},
        {"44.05", HcxRecord("Decimal", "1990", "4", "15", "2:20:00 PM", "-2", "44.05"), 14},
        {"1582/10/10", HcxRecord("Reform", "1582", "10", "10"), 10},
        {"year 9999999", HcxRecord("Far", "9999999", "1", "1"), 8},
    };
    // The first line is the record count: 12 cases plus the good one makes "13".
    std::string file = std::to_string(std::size(cases) + 1) + "\r\n" + HcxRecord("Good", "1990", "4", "15");
    for (const Case& c : cases) file += c.record;
    const QString path = rig.dir.filePath(QStringLiteral("Clients.hcx"));
    WriteText(path, file);

    TFormMain& w = *rig.window;
    EXPECT_TRUE(w.OpenChartFile(path));
    // Faulty charts are still added to the list, so all 13 are counted.
    ASSERT_EQ(w.OpenCollection().Count(), static_cast<int>(std::size(cases)) + 1);
    EXPECT_TRUE(w.ChartFault(0).isEmpty()) << w.ChartFault(0).toStdString();
    // One message for the file, naming every chart that cannot be drawn.
    ASSERT_EQ(w.Messenger().Log.size(), 1u);
    const QString opened = w.Messenger().Log.back().text;
    for (int k = 0; k < static_cast<int>(std::size(cases)); ++k) {
        const QString fault = w.ChartFault(k + 1);
        const QString where = path + QStringLiteral(", line %1:").arg(2 + 18 * (k + 1) + cases[k].line - 1);
        EXPECT_TRUE(fault.startsWith(where)) << cases[k].what << ": " << fault.toStdString();
        EXPECT_TRUE(opened.contains(fault)) << cases[k].what;
        // Every faulty line carries an icon.
        EXPECT_FALSE(w.LBChartData->item(k + 1)->icon().isNull()) << cases[k].what;

        // Drawing it is refused with the fault; nothing is drawn.
        const size_t said = w.Messenger().Log.size();
        w.ShowChartAlone(k + 1);
        EXPECT_FALSE(w.ChartDrawn()) << cases[k].what;
        // Each refused draw adds exactly one message, which includes the fault text.
        ASSERT_EQ(w.Messenger().Log.size(), said + 1) << cases[k].what;
        EXPECT_TRUE(w.Messenger().Log.back().text.contains(fault)) << cases[k].what;

        // Choosing it in the list says why too.
        emit w.LBChartData->itemClicked(w.LBChartData->item(k + 1));
        EXPECT_EQ(w.Messenger().Log.size(), said + 2) << cases[k].what;
    }
    // The good chart still draws after all the refusals.
    w.ShowChartAlone(0);
    EXPECT_TRUE(w.ChartDrawn());

    // Mended in the entry form, the chart comes back as a new line and draws.
    TBirthChartItem mended = w.OpenCollection().GetBirthChartItem(1);
    mended.SetLatitude("48N51 24");
    const int row = w.AddOpenChart(mended);
    EXPECT_TRUE(w.ChartFault(row).isEmpty()) << w.ChartFault(row).toStdString();
    w.ShowChartAlone(row);
    EXPECT_TRUE(w.ChartDrawn());
}

// The retained charts and the old chart files get the same check.
TEST(ChartWindow, RetainedAndImportedChartsGetTheSameCheck) {
    // The retained-chart file and imported .cht files go through the same check: a faulty retained
    // chart is listed but not drawn, and a bad .cht is refused by its line while the next file
    // still imports.
    test::ChartWindowRig rig;
    auto retained = [](const std::string& name, const std::string& lat) {
        return name + "\r\n1990\r\n4\r\n15\r\n2:20:00 PM\r\nParis\r\n" + lat +
               "\r\n2E21 8\r\n-2\r\nCEST\r\nTrue\r\n1\r\n\r\n\r\n";
    };
    WriteText(QString::fromStdString(rig.folders.ChartsRet),
              "2\r\n" + retained("Kept", "48N51 24") + retained("Bad", "91N0 0"));
    auto next = rig.Build();
    next->show();
    // The faulty chart is listed after the good one, not dropped.
    ASSERT_EQ(next->OpenChartTexts(), (QStringList{"1 Kept", "2 Bad"}));
    EXPECT_TRUE(next->ChartFault(0).isEmpty());
    EXPECT_TRUE(next->ChartFault(1).startsWith(QString::fromStdString(rig.folders.ChartsRet) + QStringLiteral(", line 22:")))
        << next->ChartFault(1).toStdString();
    next->ShowChartAlone(1);
    EXPECT_FALSE(next->ChartDrawn());
    next->close();

    // A .cht with a zone index the old table lacks is refused by its line;
    // the next file is imported all the same.
    const QString bad = rig.dir.filePath(QStringLiteral("bad.cht"));
    const QString good = rig.dir.filePath(QStringLiteral("good.cht"));
    const std::string tail = "\r\n44\r\nN\r\n3\r\n7\r\n123\r\nW\r\n5\r\n12\r\n";
    WriteText(bad, "Bad Zone\r\n0\r\n7:30 PM\r\n4\r\n7\r\n1976\r\n29\r\n0" + tail);
    WriteText(good, "Good Zone\r\n0\r\n7:30 PM\r\n4\r\n7\r\n1976\r\n22\r\n0" + tail);
    rig.window->ImportCharts({bad, good});
    EXPECT_EQ(rig.Lines(), (QStringList{"1 Good Zone"}));
    ASSERT_FALSE(rig.window->Messenger().Log.empty());
    EXPECT_TRUE(rig.window->Messenger().Log.back().text.startsWith(bad + QStringLiteral(", line 7:")))
        << rig.window->Messenger().Log.back().text.toStdString();
}

}  // namespace
}  // namespace quorvel
