// The graphic ephemeris window: enabling rules, drawing off the UI thread,
// the heliacal preset, the pointer read-out and the click, the date field,
// pictures, printing and the stored layout.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <cstdlib>

#include "../monitor/UiTestSupport.h"
#include "graphic/GraphicEphPaint.h"
#include "settings/MonitorSettingsValue.h"
#include "ui/graphic/EphemerisF.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Reads QUORVEL_EPHE_PATH; a variable that is set but empty counts as unset and the fixed folder
// is used. The hub and the tests' own ephemeris both use this folder, so their positions agree.
std::string Folder() {
    const char* env = std::getenv("QUORVEL_EPHE_PATH");
    return env && *env ? env : "/usr/share/libswe/ephe";
}

// A hub with one chart cast in slot 1, and the window on a temporary profile.
struct Rig {
    // Holds the settings file and the Reports folder. As the first member it is destroyed last,
    // after the form and the store that write into it.
    QTemporaryDir dir;
    // Declared before the hub and the form, so the charts outlive both of them, since the hub
    // keeps a pointer to the collection.
    TBirthChartCollection charts;
    TFormSwissEph hub;
    std::unique_ptr<SettingsStore> store;
    GraphicEphemerisOptions options;
    // Filled by the form's ShowError and OpenFile hooks, so no message box or outside program is
    // needed.
    std::vector<QString> errors, opened;
    // Declared last so it is destroyed first, while the hub, store and options it points to still
    // exist.
    std::unique_ptr<TFormEphemeris> form;

    Rig() {
        // The application object must exist before any widget is built.
        App();
        // Becomes chart index 0, with a zone of -2 hours, born 1990/4/15 in Paris.
        charts.AddBirthChartItem("Test Chart", kChartTypeNatal, "Scientific", "", false, "2E21 8", "48N51 24", "CEST -2", -2.0,
                                 "2:20:00 PM", "1990/4/15", "Paris", 0, "", "", "", 0);
        TChartOptions o;
        o.EphemerisPath = Folder();
        hub.SetOptions(o);
        hub.SetOpenCollection(&charts);
        // Casts chart 0 into the hub's first slot. The window draws from that slot.
        hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), 0, 1, false);
        // The store lives in the temporary folder, so a layout saved by one test never reaches
        // another.
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("s.ini")).toStdString());
        Make();
    }
    // Builds the form on the same hub and store. StoresItsLayoutAndDial calls it again to check
    // that a new window reads back what the closed one stored.
    void Make() {
        TEphemerisServices s;
        s.Hub = &hub;
        s.Store = store.get();
        // The fixed clock and zone 0 make today read as 2024/1/1 in the date field.
        s.Clock = [] { return 2460311.0; };  // 2024/1/1 noon UT
        s.ZoneHours = 0;
        s.DateOrder = [] { return kDateOrderScientific; };
        // Pictures are exported under this folder, in its ChtImg subfolder.
        s.ReportFolder = dir.filePath(QStringLiteral("Reports")).toStdString();
        s.Options = &options;
        form = std::make_unique<TFormEphemeris>(s);
        form->ShowError = [this](const QString& t) { errors.push_back(t); };
        form->OpenFile = [this](const QString& f) {
            opened.push_back(f);
            return true;
        };
        // A fixed size keeps the pixel positions used by the pointer tests stable.
        form->resize(1000, 700);
    }
    template <class W>
    W* Get(const char* name) {
        return form->findChild<W*>(QString::fromLatin1(name));
    }
    // Arguments are combo positions. Unit 0 is years and 1 is months. Interval 0 is a quarter day,
    // 1 is daily and 3 is monthly. Dial 0 is 360, 2 is 90 and 3 is 45.
    void Settings(const char* date, int period, int unit, int interval, int dial) {
        Get<QLineEdit>("EditDate")->setText(QString::fromLatin1(date));
        Get<QSpinBox>("SETimeSpan")->setValue(period);
        Get<QComboBox>("CBTimeSpan")->setCurrentIndex(unit);
        Get<QComboBox>("CBInterval")->setCurrentIndex(interval);
        Get<QComboBox>("CBDial")->setCurrentIndex(dial);
    }
    bool Enabled(const char* action) { return form->Action(action)->isEnabled(); }
};

TEST(EphemerisWindow, DrawingIsAlwaysOfferedAndReplacesThePlot) {
    Rig r;
    r.form->show();
    EXPECT_EQ(r.Get<QLineEdit>("EditDate")->text(), "2024/1/1");
    auto state = [&] {
        return std::vector<bool>{r.Enabled("actDrawCanvas"),     r.Enabled("actDrawHeliacal"),
                                 r.Enabled("actClearCanvas"),    r.Enabled("actSaveGifImageAs"),
                                 r.Enabled("actExportGif"),      r.Enabled("actPrint"),
                                 r.Enabled("actNow"),            r.Enabled("actShowEphOptions")};
    };
    // With no plot only Draw, the heliacal preset, Now and the options are offered. Clear, save,
    // export and print need a plot.
    EXPECT_EQ(state(), (std::vector<bool>{true, true, false, false, false, false, true, true}));
    // One year in monthly steps.
    r.Settings("2024/1/1", 1, 0, 3, 2);  // a year, monthly
    r.form->actDrawCanvasExecute();
    EXPECT_EQ(state(), (std::vector<bool>{true, true, true, true, true, true, true, true}));
    ASSERT_TRUE(r.form->WaitForDrawing());
    // Twelve months with both ends counted give 13 step dates.
    EXPECT_EQ(r.form->Plot().StepDates().size(), 13u);
    EXPECT_TRUE(r.form->Plot().Complete());
    EXPECT_EQ(r.form->windowTitle(), "Graphic Ephemeris - Test Chart");
    // "&Draw" again draws the new settings in place of the old plot.
    r.Get<QSpinBox>("SETimeSpan")->setValue(2);
    r.form->actDrawCanvasExecute();
    ASSERT_TRUE(r.form->WaitForDrawing());
    // Two years monthly: 24 + 1 = 25 steps, with nothing kept from the one-year plot.
    EXPECT_EQ(r.form->Plot().StepsDone(), 25u);
    r.form->actClearCanvasExecute();
    EXPECT_EQ(state(), (std::vector<bool>{true, true, false, false, false, false, true, true}));
    // Clearing also empties the heliacal phases and the hint rectangles, so the pointer finds
    // nothing after it.
    EXPECT_EQ(r.form->Plot().Heliacal(0).HeliacalPhaseSet().Count(), 0);
    EXPECT_EQ(r.form->Plot().CMHints().Count(), 0);
}

// The chart the hub's first slot names has a fault (a zone of 25 hours):
// neither plot is drawn from it, and the fault is said.
TEST(EphemerisWindow, AChartWithAFaultIsRefusedWithItsFault) {
    Rig r;
    // Added as chart index 1 with an empty zone text and 25 hours, which the window must refuse.
    r.charts.AddBirthChartItem("Far East", kChartTypeNatal, "Scientific", "", false, "2E21 8", "48N51 24", "", 25.0,
                               "2:20:00 PM", "1990/4/15", "Paris", 0, "", "", "", 0);
    r.hub.GetBirthChartPositions(r.hub.DateTime1(), r.hub.SEIChart1(), r.hub.BirthChart1(), 1, 1, false);
    // Points slot 1 at the faulty chart. The form reads the slot each time it draws.
    r.hub.SetSlotChartIndex(1, 1);
    r.form->show();
    r.Settings("2024/1/1", 1, 0, 3, 2);
    r.form->actDrawCanvasExecute();
    // Refused before any plot is made, with exactly one message.
    EXPECT_FALSE(r.form->GraphExists());
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_TRUE(r.errors[0].startsWith("This chart cannot be drawn until it is mended (Edit Chart): \"Far East\""))
        << r.errors[0].toStdString();
    EXPECT_TRUE(r.errors[0].contains("beyond 24 hours"));
    r.form->actDrawHeliacalExecute();
    EXPECT_FALSE(r.form->GraphExists());
    // The heliacal preset is refused too, with a second message.
    EXPECT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.Get<QLineEdit>("EditDate")->text(), "2024/1/1");  // the preset changed nothing
    // The chart mended, the plot is drawn.
    r.hub.SetSlotChartIndex(1, 0);
    r.form->actDrawCanvasExecute();
    EXPECT_TRUE(r.form->GraphExists());
    ASSERT_TRUE(r.form->WaitForDrawing());
    EXPECT_EQ(r.errors.size(), 2u);
}

TEST(EphemerisWindow, ChangingTheDialRedrawsThePlotOnIt) {
    Rig r;
    r.form->show();
    r.Settings("2024/1/1", 1, 0, 3, 0);
    r.form->actDrawCanvasExecute();
    ASSERT_TRUE(r.form->WaitForDrawing());
    ASSERT_EQ(r.form->Plot().Request().Dial, 360);
    // Only the combo is changed. The window starts the redraw by itself, and WaitForDrawing waits
    // for it.
    r.Get<QComboBox>("CBDial")->setCurrentIndex(2);
    ASSERT_TRUE(r.form->WaitForDrawing());
    EXPECT_TRUE(r.form->GraphExists());
    EXPECT_EQ(r.form->Plot().Request().Dial, 90);
    EXPECT_TRUE(r.form->Plot().Complete());
}

TEST(EphemerisWindow, HoveringATransitLineNamesTheBodyDateAndLongitude) {
    Rig r;
    r.form->show();
    // Daily over 2024, so step n is n days after 1 January.
    r.Settings("2024/1/1", 1, 0, 1, 0);  // a year, daily, 360 dial
    r.form->DrawEphemeris();
    ASSERT_TRUE(r.form->WaitForDrawing());
    const TGraphicEphPlot& plot = r.form->Plot();
    // Mars on 2024/3/1 (step 60): on the line, then well away from every line.
    const double jd = plot.StepDates()[60];
    TCMSwephInt se;
    se.SetEphemerisPath(Folder());
    se.SetEphemerisPath();
    se.SetJulianDateUT(jd);
    const double mars = se.GetPlanetEcLong(4);
    // The pixel where the Mars line crosses that date, from the same graph mapping the form draws
    // with.
    const QPoint on(plot.Graph1().GetXCoord(jd), plot.Graph1().GetYCoord(mars));
    const QString hint = r.form->TransitLineHint(on);
    ASSERT_FALSE(hint.isEmpty());
    // The hint's lines are separated by carriage returns: body, date, then position.
    EXPECT_TRUE(hint.startsWith(QStringLiteral("Mars\r2024/3/1\r"))) << hint.toStdString();
    // Degrees within the sign are the whole longitude modulo 30. For example, 334.7 gives 334 % 30
    // = 4, shown as "4°".
    const int deg = static_cast<int>(mars) % 30;
    EXPECT_TRUE(hint.contains(QStringLiteral("%1%2").arg(deg).arg(QChar(0x00B0)))) << hint.toStdString();
    // Either of two neighbouring signs is accepted, so the test does not rest on the exact
    // longitude.
    EXPECT_TRUE(hint.contains(QStringLiteral("Aquarius")) || hint.contains(QStringLiteral("Pisces")));
    r.form->GraphImgMouseMove(on);
    // The mouse-move handler puts the same hint in status panel 2 and in the tooltip of the graph
    // image.
    EXPECT_TRUE(r.form->StatusText(2).contains(QStringLiteral("Mars")));
    EXPECT_FALSE(r.form->findChild<QWidget*>("GraphImg")->toolTip().isEmpty());
}

TEST(EphemerisWindow, TheHeliacalPresetSaysWhatItChanged) {
    Rig r;
    r.form->show();
    r.form->actDrawHeliacalExecute();
    const QString said = r.form->statusBar()->currentMessage();
    // 1990/3/16 is 30 days before the chart's 1990/4/15, since March has 31 days.
    EXPECT_TRUE(said.startsWith(QStringLiteral("Heliacal Phenomena: from 1990/3/16"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("2 months")));
    EXPECT_TRUE(said.contains(QStringLiteral("1/4 day")));
    // The preset starts a drawing. Waiting for it keeps the worker from outliving the Rig.
    ASSERT_TRUE(r.form->WaitForDrawing());
}

TEST(EphemerisWindow, QuarterDaysAskFirstAndDrawOnlyOnYes) {
    Rig r;
    r.form->show();
    // One month in quarter-day steps, which triggers the slow-interval question.
    r.Settings("2024/1/1", 1, 1, 0, 2);
    QString asked;
    // The hook replaces the message box. Answering No leaves no plot at all.
    r.form->AskSlowInterval = [&](const QString& q) {
        asked = q;
        return QMessageBox::No;
    };
    r.form->actDrawCanvasExecute();
    EXPECT_TRUE(asked.startsWith("Warning: using this interval setting can cause drawing to go very slowly."));
    EXPECT_FALSE(r.form->GraphExists());
    r.form->AskSlowInterval = [](const QString&) { return QMessageBox::Yes; };
    r.form->actDrawCanvasExecute();
    ASSERT_TRUE(r.form->WaitForDrawing());
    // 30 days at 4 steps a day plus the closing step: 30 × 4 + 1 = 121.
    EXPECT_EQ(r.form->Plot().StepsDone(), 121u);  // 30 days in quarter days, both ends
}

TEST(EphemerisWindow, HeliacalPresetStartsThirtyDaysBeforeTheChartWith241Steps) {
    Rig r;
    r.form->show();
    // The preset also draws in quarter days, but it must never ask about the slow interval.
    r.form->AskSlowInterval = [](const QString&) -> QMessageBox::StandardButton {
        ADD_FAILURE() << "the preset does not ask";
        return QMessageBox::No;
    };
    r.form->actDrawHeliacalExecute();
    ASSERT_TRUE(r.form->WaitForDrawing());
    const auto& steps = r.form->Plot().StepDates();
    // Two months taken as 60 days at 4 steps a day, both ends counted: 60 × 4 + 1 = 241.
    ASSERT_EQ(steps.size(), 241u);
    EXPECT_DOUBLE_EQ(steps.front(), r.hub.DateTime1().JulianDate() - 30);
    EXPECT_EQ(r.Get<QLineEdit>("EditDate")->text(), "1990/3/16");
    EXPECT_EQ(r.Get<QSpinBox>("SETimeSpan")->value(), 2);
    EXPECT_EQ(r.Get<QComboBox>("CBTimeSpan")->currentText(), "Months");
    EXPECT_EQ(r.Get<QComboBox>("CBInterval")->currentText(), "1/4 Day");
    const TGraphicEphRequest& req = r.form->Plot().Request();
    EXPECT_TRUE(req.ShowHeliacal);
    for (int i = 0; i < 11; ++i) EXPECT_FALSE(req.NatalVisible[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(req.NatalVisible[11] && req.NatalVisible[12]);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(req.TransitVisible[static_cast<std::size_t>(i)], i <= 6) << i;
    // One phase item per step in each of the six sets.
    for (int h = 0; h < 6; ++h) EXPECT_EQ(r.form->Plot().Heliacal(h).HeliacalPhaseSet().Count(), 241);
}

// The preset is for its own drawing: the options keep the natal lines, and
// the next "Draw" shows them again.
TEST(EphemerisWindow, NatalLinesReturnAfterTheHeliacalPreset) {
    Rig r;
    // The preset hides this transit line in its own request. The stored options must keep it.
    r.options.TransitVisible[1] = true;  // the transiting Moon, which the preset leaves out
    const GraphicEphemerisOptions before = r.options;
    r.form->show();
    r.form->actDrawHeliacalExecute();
    ASSERT_TRUE(r.form->WaitForDrawing());
    // The preset writes nothing back into the window's options.
    EXPECT_EQ(r.options, before);
    r.form->actClearCanvasExecute();
    // 1990/4/1, one month, daily, 360 dial: an ordinary draw after the preset.
    r.Settings("1990/4/1", 1, 1, 1, 0);
    r.form->actDrawCanvasExecute();
    ASSERT_TRUE(r.form->WaitForDrawing());
    const TGraphicEphRequest& req = r.form->Plot().Request();
    // All 13 natal lines are back, since the request is built from the untouched options.
    for (int i = 0; i < 13; ++i) EXPECT_TRUE(req.NatalVisible[static_cast<std::size_t>(i)]) << i;
    EXPECT_TRUE(req.TransitVisible[1]);
}

// Without options of its own the window follows the monitor's "&Ephemeris"
// options, and a plot on screen is drawn again when they change.
TEST(EphemerisWindow, FollowsTheMonitorsEphemerisOptions) {
    Rig r;
    TMonitorSettingsValue monitor;
    MonitorSettings m;
    m.Ephemeris.NatalVisible.fill(false);
    monitor.Set(m);
    // No Store and no Options, so the window takes its visibility from the monitor's settings
    // value.
    TEphemerisServices s;
    s.Hub = &r.hub;
    s.Clock = [] { return 2460311.0; };
    s.MonitorSettings = &monitor;
    // Built on the stack after the Rig, so it is destroyed first, while the hub it uses still
    // exists.
    TFormEphemeris form(s);
    form.resize(900, 600);
    form.show();
    form.findChild<QLineEdit*>(QStringLiteral("EditDate"))->setText(QStringLiteral("1990/4/1"));
    form.findChild<QComboBox*>(QStringLiteral("CBTimeSpan"))->setCurrentIndex(1);
    form.findChild<QComboBox*>(QStringLiteral("CBInterval"))->setCurrentIndex(1);
    form.actDrawCanvasExecute();
    ASSERT_TRUE(form.WaitForDrawing());
    EXPECT_EQ(form.Plot().Request().NatalVisible, m.Ephemeris.NatalVisible);

    m.Ephemeris.NatalVisible.fill(true);
    m.Ephemeris.TransitVisible[1] = true;
    // Setting the monitor value alone makes the plot on screen redraw.
    monitor.Set(m);
    ASSERT_TRUE(form.WaitForDrawing());
    EXPECT_TRUE(form.Plot().Complete());
    EXPECT_EQ(form.Plot().Request().NatalVisible, m.Ephemeris.NatalVisible);
    EXPECT_TRUE(form.Plot().Request().TransitVisible[1]);
}

TEST(EphemerisWindow, PointerReadOutHoverAndClickForTheTransitBar) {
    Rig r;
    // Heliacal phases give the plot hint rectangles to hover over.
    r.options.ShowHeliacal = true;
    r.form->show();
    r.Settings("2024/1/1", 1, 0, 1, 2);
    // Without a plot the pointer does nothing.
    r.form->GraphImgMouseMove(QPoint(200, 200));
    EXPECT_EQ(r.form->StatusText(0), "");
    r.form->DrawEphemeris();
    ASSERT_TRUE(r.form->WaitForDrawing());
    const TGraphicEphPlot& plot = r.form->Plot();
    // This point lies on the plot's start date and its 0-degree line, as the read-out shows.
    r.form->GraphImgMouseMove(QPoint(70, 75));
    EXPECT_EQ(r.form->StatusText(0), " Date: 2024/1/1");
    EXPECT_EQ(r.form->StatusText(1), " Degree: 0.00");
    // A point above and left of the frame reads as dashes, not as a clamped value.
    r.form->GraphImgMouseMove(QPoint(10, 5));
    EXPECT_EQ(r.form->StatusText(0), " Date: -");
    EXPECT_EQ(r.form->StatusText(1), " Degree: -");
    ASSERT_GT(plot.CMHints().Count(), 0);
    const THintItem& h = plot.CMHints().GetHintItem(0);
    // The centre of the first hint's rectangle, which lies inside that rectangle.
    r.form->GraphImgMouseMove(QPoint((h.LowX + h.HighX) / 2, (h.LowY + h.HighY) / 2));
    QString expected = QString::fromStdString(h.Hint);
    // Status panel 2 shows the hint on one line, with carriage returns turned into spaces and a
    // leading space.
    EXPECT_EQ(r.form->StatusText(2), " " + expected.replace('\r', ' '));
    EXPECT_FALSE(r.form->findChild<QWidget*>("GraphImg")->toolTip().isEmpty());

    QSignalSpy spy(r.form.get(), &TFormEphemeris::AutoChartsRequested);
    const int x = plot.Graph1().GetXCoord(plot.StepDates()[100]);
    // A click inside the plot asks for charts at the clicked date. Pixel rounding allows the
    // 0.6-day tolerance.
    r.form->GraphImgMouseUp(QPoint(x, 300));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_NEAR(spy.at(0).at(0).toDouble(), plot.StepDates()[100], 0.6);
    // A click on the start date itself, and one right of the plot's edge at XR, emit nothing. The
    // count stays 1.
    r.form->GraphImgMouseUp(QPoint(plot.Graph1().LeftMargin(), 300));  // the start itself: nothing
    r.form->GraphImgMouseUp(QPoint(plot.XR() + 5, 300));
    EXPECT_EQ(spy.count(), 1);
}

TEST(EphemerisWindow, AnUnreadableDateIsReportedAndTodayComesBack) {
    Rig r;
    r.form->show();
    const double before = r.form->StartDate().JulianDate();
    auto* edit = r.Get<QLineEdit>("EditDate");
    // An unreadable month: the message is shown and the field goes back to the last good date.
    edit->setText("2024/x/1");
    r.form->EditDateExit();
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_TRUE(r.errors[0].startsWith("Date must be in the form of x/y/z"));
    EXPECT_EQ(edit->text(), "2024/1/1");
    // The start date is left unchanged by the failed entry and carries no date exception.
    EXPECT_DOUBLE_EQ(r.form->StartDate().JulianDate(), before);
    EXPECT_FALSE(r.form->StartDate().DateException());
    // A date that parses but does not exist is refused in the same way.
    edit->setText("2024/2/31");  // no such day
    r.form->EditDateExit();
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_DOUBLE_EQ(r.form->StartDate().JulianDate(), before);
    edit->setText("2023/6/1");
    r.form->EditDateExit();
    EXPECT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.form->StartDate().LocalMonth(), 6);
}

TEST(EphemerisWindow, PicturesGoWhereTheNameSaysInTheFormatItAsksFor) {
    Rig r;
    r.form->show();
    // Three months, one of the slower intervals, on the 360 dial.
    r.Settings("2024/1/1", 3, 1, 2, 0);
    r.form->DrawEphemeris();
    ASSERT_TRUE(r.form->WaitForDrawing());
    ASSERT_TRUE(r.form->ExportImage());
    // Export writes under ReportFolder/ChtImg, named from the chart and ending in " Graph.png",
    // then opens the file through the OpenFile hook.
    const QString expected = r.dir.filePath("Reports/ChtImg/Test Chart Graph.png");
    ASSERT_EQ(r.opened.size(), 1u);
    EXPECT_EQ(r.opened[0], expected);
    QImage png(expected);
    // The picture is written at the plot's own size, not the window's.
    EXPECT_EQ(png.size(), QSize(r.form->Plot().Width(), r.form->Plot().Height()));
    // The extension picks the format: ".svg" writes SVG text.
    EXPECT_TRUE(r.form->SaveImageAs(r.dir.filePath("a.svg")));
    QFile svg(r.dir.filePath("a.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));
    // With no name given, the chooser is offered the export path. A name without an extension is
    // saved as PNG.
    r.form->ChooseSaveFile = [&](const QString& start) {
        EXPECT_EQ(start, expected);
        return r.dir.filePath("chosen");
    };
    EXPECT_TRUE(r.form->SaveImageAs());
    EXPECT_FALSE(QImage(r.dir.filePath("chosen.png")).isNull());
    EXPECT_TRUE(r.errors.empty());
    // A folder that cannot be made (a file is in the way): a message, nothing written.
    QFile blocker(r.dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(r.form->SaveImageAs(r.dir.filePath("blocker/x.png")));
    ASSERT_EQ(r.errors.size(), 1u);
    // The message begins with "cannot write" and the full target path, and it is the only error of
    // the test.
    EXPECT_TRUE(r.errors[0].startsWith("cannot write " + r.dir.filePath("blocker/x.png"))) << r.errors[0].toStdString();
}

TEST(EphemerisWindow, PrintsTheTitleLineAndThePictureBelowIt) {
    Rig r;
    r.form->show();
    r.Settings("2024/1/1", 1, 0, 3, 2);
    r.form->DrawEphemeris();
    ASSERT_TRUE(r.form->WaitForDrawing());
    // The title names the chart's type, name, date and time, and ends with the place.
    EXPECT_TRUE(r.form->PrintTitle().startsWith("Natal Chart: Test Chart, 1990/4/15, 2:20:00 PM"));
    EXPECT_TRUE(r.form->PrintTitle().endsWith(", Paris"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(r.dir.filePath("print.pdf"));
    // Paints the title and picture onto the printer. A PDF printer makes the result checkable as a
    // file.
    r.form->PaintPrintPage(&printer);
    QFile pdf(r.dir.filePath("print.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    // Wider than high: the page's width; higher than wide: the page's height, at most 0.77 of it in width.
    EXPECT_EQ(GraphPrintRect(1000, 500, 4000, 6000), QRect(0, 200, 4000, 2000));
    // A 1:2 graph takes the full 6000 height at half that width, 3000.
    EXPECT_EQ(GraphPrintRect(500, 1000, 4000, 6000), QRect(0, 200, 3000, 6000));
    EXPECT_EQ(GraphPrintRect(900, 1000, 4000, 6000), QRect(0, 200, 4636, 6000));
}

TEST(EphemerisWindow, CancelKeepsThePartDrawnAndTheWindowResponsive) {
    Rig r;
    r.form->show();
    // Ten years in quarter days: many thousands of steps, so cancelling lands mid-drawing.
    r.Settings("2024/1/1", 10, 0, 0, 2);
    r.form->AskSlowInterval = [](const QString&) { return QMessageBox::Yes; };
    r.form->actDrawCanvasExecute();
    EXPECT_TRUE(r.form->Drawing());
    // Cancelling returns at once and keeps the part already drawn.
    r.form->CancelDrawing();
    EXPECT_FALSE(r.form->Drawing());
    EXPECT_TRUE(r.form->GraphExists());
    EXPECT_LT(r.form->Plot().StepsDone(), 14610u);
    // Work still queued when the cancel came is dropped: the step count stops changing.
    QTest::qWait(50);  // late pieces of work are dropped
    const std::size_t done = r.form->Plot().StepsDone();
    QTest::qWait(50);
    EXPECT_EQ(r.form->Plot().StepsDone(), done);
    r.form->actClearCanvasExecute();
    EXPECT_FALSE(r.form->GraphExists());
}

TEST(EphemerisWindow, PixelsOfADrawnPlot) {
    Rig r;
    r.options.NatalVisible.fill(false);
    r.options.TransitVisible.fill(false);
    // Only the transiting Saturn line is drawn, so any black near its curve comes from it.
    r.options.TransitVisible[6] = true;  // Saturn alone, black on white
    r.form->show();
    r.Settings("2024/1/1", 1, 0, 1, 0);
    r.form->DrawEphemeris();
    ASSERT_TRUE(r.form->WaitForDrawing());
    const QImage img = r.form->GraphImage().convertToFormat(QImage::Format_RGB32);
    const TGraphicEphPlot& plot = r.form->Plot();
    // Logical coordinates are scaled by the image's pixel ratio before sampling.
    const qreal dpr = img.devicePixelRatio();
    // Looks at the 3 × 3 block around a point, so rounding between mapping and drawing is
    // tolerated.
    auto near = [&](int x, int y, QColor c) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (img.pixelColor(int((x + dx) * dpr), int((y + dy) * dpr)) == c) return true;
        return false;
    };
    // Saturn's curve at a few steps, the frame's corner, and white inside the plot away from the curve.
    for (std::size_t k : {10u, 100u, 200u, 300u}) {
        const double jd = plot.StepDates()[k];
        // Recomputes the transits at that date so the hub's chart holds Saturn's longitude there.
        r.hub.GetGraphicEphTransits(jd);
        const double lon = r.hub.BirthChartGr().Saturn().EcLongitude();
        EXPECT_TRUE(near(plot.Graph1().GetXCoord(jd), plot.Graph1().GetYCoord(lon), Qt::black)) << k;
        // The opposite longitude, reduced to the 360 dial, lies well away from the curve and must
        // have no black.
        const int far = plot.Graph1().GetYCoord(ReduceToDial(lon + 180, 360));
        EXPECT_FALSE(near(plot.Graph1().GetXCoord(jd), far, Qt::black)) << k;
    }
    // The frame's top-left corner is drawn black.
    EXPECT_TRUE(near(plot.X0(), plot.Graph1().TopMargin(), Qt::black));
    // Outside the frame, left of it and below it, nothing is black.
    EXPECT_FALSE(near(plot.X0() - 30, plot.YB() + 25, Qt::black));
}

TEST(EphemerisWindow, StoresItsLayoutAndDial) {
    Rig r;
    r.form->show();
    // Dial index 3 is the 45 dial.
    r.Get<QComboBox>("CBDial")->setCurrentIndex(3);
    r.form->move(40, 50);
    // Closing writes the dial index and the geometry, including the toolbar's position, to the
    // store.
    r.form->close();
    EXPECT_EQ(r.store->ReadInteger("", "EphemerisF", "DialIndex", -1), 3);
    EXPECT_NE(r.store->ReadRaw("", "EphemerisF", "tbFileTop"), std::nullopt);
    EXPECT_NE(r.store->ReadRaw("", "EphemerisF", "Width"), std::nullopt);
    // A new form on the same store reads the stored dial, so its graph already spans 45 degrees.
    r.Make();
    r.form->show();
    EXPECT_EQ(r.Get<QComboBox>("CBDial")->currentIndex(), 3);
    EXPECT_EQ(r.form->Plot().Graph1().HighDegree(), 45);
}

}  // namespace
