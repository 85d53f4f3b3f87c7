// The chart window's tool windows kept in step with the wheel: a chart just
// entered or opened is drawn, Enter draws and submits, the rectified moment is
// shown and can be kept, the present sky is one chart and spares the entry
// form, the planetary hours follow the chart on screen.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

#include "ui/chartentry/NewChartF.h"
#include "ui/chartwindow/ChartImageView.h"
#include "ui/chartwindow/ChartWindowRig.h"
#include "ui/chartwindow/RectifyF.h"
#include "ui/chartwindow/TLTransitsF.h"
#include "ui/graphic/EphemerisF.h"
#include "ui/database/DataBaseF.h"
#include "ui/designer/ChartDesignF.h"
#include "ui/database/SaveChartF.h"

namespace quorvel::test {
namespace {

// The rig with its window shown at a fixed size, so the wheel and docked forms are laid out before
// each test.
struct StepRig : ChartWindowRig {
    StepRig() {
        window->resize(1100, 800);
        window->show();
    }
    // The name of the chart drawn in the first wheel slot.
    std::string Drawn() { return hub.BirthChart1().ChartName(); }
    // Opens the entry form through NewChart and fills in a London chart without submitting it; the
    // caller decides how it is entered.
    TFormNewChart* FillEntryForm(const QString& name) {
        window->NewChart();
        TFormNewChart* form = window->NewChartForm();
        form->EditName()->setText(name);
        form->EditDate()->setText(QStringLiteral("12/10/1815"));
        form->EditTime()->setText(QStringLiteral("1:00:00 PM"));
        form->EditPlace()->setText(QStringLiteral("London"));
        form->EditLatitude()->setText(QStringLiteral("51N30 0"));
        form->EditLongitude()->setText(QStringLiteral("0W7 0"));
        return form;
    }
};

// A chart entered from the docked entry form is added and drawn in slot 1, whether by the OK
// button or by Return in a field.
TEST(InStep, AChartEnteredWithOkOrEnterInTheDockedFormIsDrawn) {
    StepRig rig;
    rig.window->AddOpenChart(SampleChart("Before"));
    rig.window->ShowChartAlone(0);
    ASSERT_EQ(rig.Drawn(), "Before");
    TFormNewChart* form = rig.FillEntryForm(QStringLiteral("Ada"));
    // The form sits in a dock rather than in a top-level window of its own.
    ASSERT_NE(rig.window->DockOf(QStringLiteral("New and Edit Chart")), nullptr);
    ASSERT_FALSE(form->isWindow());
    form->findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
    // Two lines: "Before" and the chart just entered.
    EXPECT_EQ(rig.Lines().size(), 2);
    EXPECT_EQ(rig.Drawn(), "Ada");
    // Enter in a field of the docked form enters the chart as "&OK" does.
    form = rig.FillEntryForm(QStringLiteral("Byron"));
    form->EditName()->setFocus();
    // Return in the name field counts as OK.
    QTest::keyClick(form->EditName(), Qt::Key_Return);
    EXPECT_EQ(rig.Lines().size(), 3);
    EXPECT_EQ(rig.Drawn(), "Byron");
    rig.window->close();
}

// Both Return and the keypad's Enter on the list's current row draw that chart.
TEST(InStep, EnterOnAnOpenChartsLineDrawsIt) {
    StepRig rig;
    rig.window->AddOpenChart(SampleChart("First"));
    rig.window->AddOpenChart(SampleChart("Second", 1991));
    rig.window->LBChartData->setFocus();
    rig.window->LBChartData->setCurrentRow(0);
    QTest::keyClick(rig.window->LBChartData, Qt::Key_Return);
    ASSERT_TRUE(rig.window->ChartDrawn());
    EXPECT_EQ(rig.Drawn(), "First");
    rig.window->LBChartData->setCurrentRow(1);
    QTest::keyClick(rig.window->LBChartData, Qt::Key_Enter);
    EXPECT_EQ(rig.Drawn(), "Second");
    rig.window->close();
}

// A chart opened from the database window is added as one line and drawn at once.
TEST(InStep, ChartsOpenedFromTheDatabaseAreDrawn) {
    StepRig rig;
    TBirthChartCollection charts;
    charts.Add(SampleChart("Stored"));
    const QString file = rig.dir.filePath(QStringLiteral("Stored.hcx"));
    // The write result is empty on success, so false here means the file was written.
    ASSERT_FALSE(WriteChartFile(file.toStdString(), charts, kDateOrderAmerican));
    // Registering the file is what makes the database window list its charts.
    RegisterChartFile(*rig.store, file);
    rig.window->Action("actOpenChart")->trigger();
    auto* db = qobject_cast<TFormDataBase*>(rig.window->ToolWindow(QStringLiteral("Chart Database")));
    ASSERT_NE(db, nullptr);
    // The form is waited on until idle before its rows are read.
    db->WaitIdle();
    ASSERT_EQ(db->Charts().rowCount(), 1);
    db->ListViewCharts->selectRow(0);
    db->btnOpen->click();
    ASSERT_EQ(rig.Lines().size(), 1);
    EXPECT_TRUE(rig.window->ChartDrawn());
    EXPECT_EQ(rig.Drawn(), "Stored");
    rig.window->close();
}

// A restore started from the chart window reloads the database window's rows: 2 before and 1
// after, matching the backup.
TEST(InStep, ARestoreThroughTheChartWindowRefreshesTheDatabase) {
    StepRig rig;
    TBirthChartCollection charts;
    charts.Add(SampleChart("One"));
    const QString file = rig.dir.filePath(QStringLiteral("Kept.hcx"));
    ASSERT_FALSE(WriteChartFile(file.toStdString(), charts, kDateOrderAmerican));
    RegisterChartFile(*rig.store, file);
    // The backup is taken while the file holds one chart; the update then adds "Two", so the file
    // holds two until it is restored.
    ASSERT_FALSE(BackupChartFile(file.toStdString()));
    ASSERT_FALSE(UpdateChartFile(file.toStdString(), kDateOrderAmerican, [](TBirthChartCollection& c, const auto&) {
        c.Add(SampleChart("Two"));
        return true;
    }));
    rig.window->Action("actOpenChart")->trigger();
    auto* db = qobject_cast<TFormDataBase*>(rig.window->ToolWindow(QStringLiteral("Chart Database")));
    ASSERT_NE(db, nullptr);
    db->WaitIdle();
    ASSERT_EQ(db->Charts().rowCount(), 2);
    rig.window->Action("actRestore")->trigger();
    db->WaitIdle();
    EXPECT_EQ(db->Charts().rowCount(), 1);
    rig.window->close();
}

// A rectify step changes the drawn time; "Update chart" leaves the stored chart alone, while
// "Keep" writes the new time into it and clears its saved mark.
TEST(InStep, TheWheelTellsTheRectifiedMomentWhichCanBeKeptInTheChart) {
    StepRig rig;
    TBirthChartItem c = SampleChart("Noon");
    c.SetTime("12:00:00 PM");
    // The chart is marked saved so that keeping can be seen to clear it.
    c.SetSaved(true);
    rig.window->AddOpenChart(c);
    rig.window->ShowChartAlone(0);
    ASSERT_TRUE(rig.window->ShowToolWindow(QStringLiteral("Rectify")));
    auto* bar = qobject_cast<TFormRectify*>(rig.window->ToolWindow(QStringLiteral("Rectify")));
    ASSERT_NE(bar, nullptr);
    bar->CBAuto->setChecked(true);
    // With CBAuto checked, one forward step moves the drawn time from 12:00 to 12:01.
    bar->StepTime(true);
    // The information block reads its texts from the chart drawn.
    EXPECT_EQ(rig.hub.BirthChart1().ChartTime(), "12:01:00 PM");
    // A direct render of slot 1 shows that the wheel's information block takes the stepped time as
    // well.
    rig.renderers.RenderWheel(1, 400, 1.0, nullptr);
    EXPECT_EQ(rig.renderers.UniWheel().PlanetWheels[0].ChartTime, "12:01:00 PM");
    // "Update chart" leaves the stored chart alone.
    bar->btnUpdate->click();
    EXPECT_EQ(rig.window->OpenCollection().GetBirthChartItem(0).Time(), "12:00:00 PM");
    bar->btnKeep->click();
    const TBirthChartItem& kept = rig.window->OpenCollection().GetBirthChartItem(0);
    EXPECT_EQ(kept.Time(), "12:01:00 PM");
    EXPECT_EQ(kept.Date(), c.Date());
    // The kept chart differs from the file it came from, so it is no longer marked saved.
    EXPECT_FALSE(kept.Saved());
    // Drawn again from the list, the kept moment stays.
    rig.window->ShowChartAlone(0);
    EXPECT_EQ(rig.hub.BirthChart1().ChartTime(), "12:01:00 PM");
    rig.window->close();
}

// Repeated current-sky commands update one unsaved sky chart rather than add more, never touch the
// half-filled entry form, and start a new chart once the sky is marked saved.
TEST(InStep, CurrentSkyRefreshesOneChartAndSparesAHalfTypedEntry) {
    StepRig rig;
    TFormNewChart* form = rig.FillEntryForm(QStringLiteral("Half typed"));
    // A partial date that must survive the sky commands.
    form->EditDate()->setText(QStringLiteral("3/1/19"));
    rig.now = JD(2024, 3, 20, 3.0);
    rig.window->ShowCurrentChart();
    ASSERT_EQ(rig.Lines().size(), 1);
    const std::string first = rig.window->OpenCollection().GetBirthChartItem(0).Time();
    // One hour later, 1/24 of a day, so the refreshed chart's time has to differ.
    rig.now += 1.0 / 24;
    rig.window->ShowCurrentChart();
    // One present sky, brought up to date and drawn.
    ASSERT_EQ(rig.Lines().size(), 1);
    EXPECT_NE(rig.window->OpenCollection().GetBirthChartItem(0).Time(), first);
    EXPECT_NEAR(rig.hub.DateTime(1).JulianDate(), rig.now, 1.0 / 1440.0);
    EXPECT_EQ(form->EditName()->text(), QStringLiteral("Half typed"));
    EXPECT_EQ(form->EditDate()->text(), QStringLiteral("3/1/19"));
    // A saved sky is the user's: the next one is a chart of its own.
    rig.window->OpenCollection().GetBirthChartItem(0).SetSaved(true);
    rig.window->ShowCurrentChart();
    EXPECT_EQ(rig.Lines().size(), 2);
    rig.window->close();
}

// The hours page is given the chart drawn on screen, not the one selected in the list.
TEST(InStep, PlanetaryHoursAreThoseOfTheChartOnScreen) {
    StepRig rig;
    std::vector<std::string> asked;
    // A window of its own is built so the page callback can record the name of the chart passed,
    // or an empty name if none is.
    ChartWindowServices s;
    s.Store = rig.store.get();
    s.Hub = &rig.hub;
    s.Renderers = &rig.renderers;
    s.Clock = [&rig] { return rig.now; };
    s.Folders = rig.folders;
    s.Settings = [&rig] { return rig.settings; };
    s.ShowMonitorPage = [&asked](MonitorRoute, const TBirthChartItem* chart) {
        asked.push_back(chart ? chart->ChartName() : std::string());
    };
    s.RecordMessages = true;
    TFormMain window(s);
    window.show();
    window.AddOpenChart(SampleChart("Shown"));
    window.AddOpenChart(SampleChart("Selected", 1991));
    // Chart 0 is drawn while row 1 is current, so the two differ.
    window.ShowChartAlone(0);
    window.LBChartData->setCurrentRow(1);
    window.Action("actPlanetaryHours")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Shown");
    window.close();
}

// Progressions are cast at the natal place, and transits at the monitor's place in the zone in
// force at their moment, with the monitor's saved place put back afterwards.
TEST(InStep, ProgressionsAtTheNatalPlaceAndEveryMomentInTheZoneThenInForce) {
    StepRig rig;
    rig.settings.ZoneInfo = "America/Los_Angeles";
    // The saved zone is 8 hours, standard time, while the moments below fall under daylight saving
    // at 7 hours.
    rig.settings.TimeZone = 8.0;  // as saved in winter
    THubPlace eugene;
    eugene.ZoneText = "America/Los_Angeles";
    rig.hub.SetMonitorPlace(eugene);
    rig.window->AddOpenChart(SampleChart("Paris noon"));
    rig.window->ShowChartAlone(0);
    // The three generated charts switched on here fill slots 2, 3 and 4, checked below.
    ASSERT_EQ(rig.settings.Generated.Selected(),
              (std::vector<std::string>{"Secondary Progressions", "Tertiary Progressions", "Transits"}));
    rig.window->Action("actTransit")->trigger();
    auto* bar = qobject_cast<TFormTLTransits*>(rig.window->ToolWindow(QStringLiteral("Transit Toolbar")));
    ASSERT_NE(bar, nullptr);
    // 1 July 2024, 19:00 UT: noon in Eugene under daylight saving, not 11 AM.
    const double july = JD(2024, 7, 1, 19.0);
    bar->UpdateDate(july);
    EXPECT_EQ(bar->EditDate->text(), QStringLiteral("7/1/2024"));
    EXPECT_EQ(bar->EditTime->text(), QStringLiteral("12:00:00 PM"));
    ASSERT_TRUE(bar->CalculateAutoCharts(july));
    // Slots 2 and 3 stay in Paris: 48N51 24 is 48 + 51/60 + 24/3600, about 48.857 degrees.
    for (int slot : {2, 3}) {
        EXPECT_EQ(rig.hub.BirthChart(slot).ChartPlace(), "Paris, France") << slot;
        EXPECT_EQ(rig.hub.BirthChart(slot).ChartLatitude(), "48N51 24") << slot;
        EXPECT_NEAR(rig.hub.SEIChart(slot).Latitude(), 48.856, 0.01) << slot;
    }
    EXPECT_EQ(rig.hub.BirthChart(4).ChartPlace(), "Eugene, Oregon");
    EXPECT_EQ(rig.hub.BirthChart(4).ChartTime(), "12:00:00 PM");
    // The transit chart in slot 4 uses 7 hours, the daylight offset for that date.
    EXPECT_DOUBLE_EQ(rig.hub.DateTime(4).TimeZone(), 7.0);
    // The monitor's place is the hub's again afterwards.
    EXPECT_EQ(rig.hub.MonitorPlace().PlaceName, "Eugene, Oregon");
    // Casting leaves the monitor's place with its saved 8-hour zone.
    EXPECT_DOUBLE_EQ(rig.hub.MonitorPlace().TimeZone, 8.0);
    // A moment typed in summer is read in summer time.
    bar->EditDate->setText(QStringLiteral("7/2/2024"));
    bar->EditTime->setText(QStringLiteral("12:00:00 PM"));
    bar->ShowCurrentTransits();
    // 12:00 typed for 2 July is read as summer time: 12 + 7 = 19:00 UT.
    EXPECT_NEAR(rig.hub.DateTime(4).JulianDate(), JD(2024, 7, 2, 19.0), 1e-6);
    rig.window->close();
}

// Releasing the mouse over a date in the graphic ephemeris opens the transit bar for that date and
// draws its charts.
TEST(InStep, AReleaseOnADateOfTheGraphicEphemerisCastsTheTransitBarForIt) {
    StepRig rig;
    rig.window->AddOpenChart(SampleChart("Natal"));
    rig.window->ShowChartAlone(0);
    // A factory is registered so the window builds this ephemeris with the rig's hub and clock.
    rig.window->RegisterToolWindow(QStringLiteral("Graphic Ephemeris"), [&rig]() -> QWidget* {
        TEphemerisServices s;
        s.Hub = &rig.hub;
        s.Clock = [&rig] { return rig.now; };
        return new TFormEphemeris(s);
    });
    rig.window->Action("actGraphicEph")->trigger();
    auto* eph = qobject_cast<TFormEphemeris*>(rig.window->ToolWindow(QStringLiteral("Graphic Ephemeris")));
    ASSERT_NE(eph, nullptr);
    eph->findChild<QComboBox*>(QStringLiteral("CBInterval"))->setCurrentIndex(3);  // monthly
    eph->DrawEphemeris();
    ASSERT_TRUE(eph->WaitForDrawing());
    // The seventh plotted date is the target, and its x coordinate is taken from the graph.
    const double when = eph->Plot().StepDates()[6];
    auto* image = eph->findChild<QWidget*>(QStringLiteral("GraphImg"));
    ASSERT_NE(image, nullptr);
    // The release is at that date's x; the y of 200 is within the image.
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(eph->Plot().Graph1().GetXCoord(when), 200));
    auto* bar = qobject_cast<TFormTLTransits*>(rig.window->ToolWindow(QStringLiteral("Transit Toolbar")));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    // The bar's date is within 0.6 of a day of the plotted step.
    EXPECT_NEAR(bar->JulianDate(), when, 0.6);
    // Four charts are reported shown, and slot 4 holds the bar's moment exactly.
    EXPECT_EQ(rig.window->ShownCount(), 4);
    EXPECT_NEAR(rig.hub.DateTime(4).JulianDate(), bar->JulianDate(), 1e-9);
    rig.window->close();
}

// The floating entry form comes back at its last size and place after a spell docked, and showing
// it again does not move it.
TEST(InStep, TheFloatingEntryFormComesBackWhereItWasLeftEachTime) {
    StepRig rig;
    // Moves "New and Edit Chart" between the floating and docked lists of the docking settings.
    auto setDocked = [&rig](bool docked) {
        DockingLists& d = rig.settings.Docking;
        if (docked) {
            for (int i = 0; i < static_cast<int>(d.Floating().size()); ++i)
                if (d.Floating()[static_cast<std::size_t>(i)] == "New and Edit Chart") d.Dock({i});
        } else {
            for (int i = 0; i < static_cast<int>(d.Docked().size()); ++i)
                if (d.Docked()[static_cast<std::size_t>(i)] == "New and Edit Chart") d.Float({i});
        }
    };
    setDocked(false);
    rig.window->NewChart();
    TFormNewChart* form = rig.window->NewChartForm();
    ASSERT_TRUE(form->isWindow());
    form->resize(520, 470);
    form->move(110, 60);
    form->hide();
    setDocked(true);
    rig.window->NewChart();
    ASSERT_FALSE(form->isWindow());
    form->hide();
    setDocked(false);
    rig.window->NewChart();
    ASSERT_TRUE(form->isWindow());
    // Where it was left, give or take the window frame the placement allows for.
    const QPoint back = form->pos();
    // Placement may differ by a few pixels for the window frame, so up to 4 in summed x and y
    // distance is allowed.
    EXPECT_LE((back - QPoint(110, 60)).manhattanLength(), 4) << back.x() << "," << back.y();
    EXPECT_EQ(form->size(), QSize(520, 470));
    // And it does not creep by the frame on each showing.
    form->hide();
    rig.window->NewChart();
    // A second showing lands exactly where the first did, so the frame allowance is not added
    // twice.
    EXPECT_EQ(form->pos(), back);
    rig.window->close();
}

// Every house number and every cusp other than 1 and 10 has a hint, and hovering over the fifth
// cusp or over an aspect line shows its text in the view and the status bar.
TEST(InStep, EveryCuspHouseNumberAndAspectLineAnswersTheMouse) {
    StepRig rig;
    rig.settings.HouseSys = 2;  // quadrant houses: twelve cusps with their notes
    rig.window->AddOpenChart(SampleChart("Hover"));
    rig.window->ShowChartAlone(0);
    TChartImageView* view = rig.window->WheelView();
    ASSERT_TRUE(view->HasPicture());
    std::set<std::string> labels;
    const THintItem* aspect = nullptr;
    const THintItem* fifth = nullptr;
    std::vector<const THintItem*> line;
    for (const THintItem& h : view->Hints().HintSet()) {
        labels.insert(h.Planet);
        if (h.Planet == "Cusp 5") fifth = &h;
        // Aspect-line hints are told apart by "\rOrb: " in their text; one line can be split
        // across several hint items that share the same text.
        if (h.Hint.find("\rOrb: ") != std::string::npos) line.push_back(&h);
    }
    // A point a third of the way along the first aspect line.
    std::vector<const THintItem*> first;
    for (const THintItem* h : line)
        if (h->Hint == line.front()->Hint) first.push_back(h);
    // The items of the first line are taken and the one a third of the way along is used: with 9
    // items, index 3.
    if (!first.empty()) aspect = first[first.size() / 3];
    for (int i = 1; i <= 12; ++i) {
        EXPECT_TRUE(labels.count("House " + std::to_string(i))) << i;
        // Cusps 1 and 10 are not checked for a "Cusp" label.
        if (i != 1 && i != 10) {
            EXPECT_TRUE(labels.count("Cusp " + std::to_string(i))) << i;
        }
    }
    ASSERT_NE(fifth, nullptr);
    ASSERT_NE(aspect, nullptr);
    auto hover = [&](const THintItem& h) {
        QTest::mouseMove(view, view->Origin() + QPoint((h.LowX + h.HighX) / 2, (h.LowY + h.HighY) / 2));
        QCoreApplication::processEvents();
        return view->LastHint();
    };
    EXPECT_TRUE(hover(*fifth).startsWith(QStringLiteral("5th House Cusp: "))) << view->LastHint().toStdString();
    EXPECT_TRUE(rig.window->StatusHint()->text().contains(QStringLiteral("5th House Cusp")));
    const QString onLine = hover(*aspect);
    EXPECT_TRUE(onLine.contains(QStringLiteral("Orb: "))) << onLine.toStdString();
    EXPECT_TRUE(onLine.contains(QStringLiteral("Applying")) || onLine.contains(QStringLiteral("Separating")));
    rig.window->close();
}

// The designer takes the monitor's bound type and sizes its wheel canvas to the chart window's
// wheel view.
TEST(InStep, TheDesignerTakesTheMonitorsConfinesAndTheWheelPagesSize) {
    StepRig rig;
    // Bound type 1 is Ptolemy, checked on all four of the designer's wheels.
    rig.settings.BoundType = 1;  // Ptolemy
    ChartDesignServices s;
    s.Store = rig.store.get();
    s.RecordMessages = true;
    auto* designer = new TFormChartDesign(s);
    // The factory returns the designer made above, so the window shows that same object.
    rig.window->RegisterToolWindow(QStringLiteral("Chart Designer"), [designer]() -> QWidget* { return designer; });
    rig.window->Action("actChartDesign")->trigger();
    ASSERT_EQ(rig.window->ToolWindow(QStringLiteral("Chart Designer")), designer);
    for (TCMDrawWheel* w : {&designer->UniWheel(), &designer->QuadWheel(), &designer->TimeWheel(), &designer->PartWheel()})
        EXPECT_EQ(w->BoundType(), TBoundType::btPtolemy);
    designer->UpdateWheels(0);
    // After UpdateWheels the uni-wheel canvas is as wide as the side of the wheel view.
    EXPECT_EQ(designer->UniWheel().CanvasWidth(), rig.window->WheelView()->Side());
    rig.window->close();
}

}  // namespace
}  // namespace quorvel::test
