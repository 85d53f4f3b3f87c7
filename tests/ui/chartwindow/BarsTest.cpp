// The rectification bar and the transit stepping bar in the chart window's
// top bar: steps over midnight, the "Auto" rule, generated charts per step,
// transits before the chart's moment, animation stopping with the focus.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include "chartfiles/ChartTextDate.h"
#include "ui/chartwindow/ChartWindowRig.h"
#include "ui/common/WidgetNaming.h"
#include "ui/chartwindow/RectifyF.h"
#include "ui/chartwindow/TLTransitsF.h"
#include "ui/database/DataBaseF.h"
#include "ui/database/SaveChartF.h"
#include <QDir>

namespace quorvel::test {
namespace {

// Every bar test starts from one open chart at noon on 4/15/1990 in Paris, so steps of minutes,
// hours and days land on round times.
struct BarsRig : ChartWindowRig {
    BarsRig() {
        TBirthChartItem c = SampleChart("Noon", 1990, 4, 15);
        c.SetTime("12:00:00 PM");
        window->AddOpenChart(c);
        window->show();
    }
    // Opens the bar the way the window's tool-window command does. The result is cast to the bar's
    // type, which gives null if something else is held under that title, so callers assert it is
    // not null.
    TFormRectify* Rectify() {
        EXPECT_TRUE(window->ShowToolWindow(QStringLiteral("Rectify")));
        return qobject_cast<TFormRectify*>(window->ToolWindow(QStringLiteral("Rectify")));
    }
    TFormTLTransits* Transits() {
        window->Action("actTransit")->trigger();  // as the menu does: at the present moment
        return qobject_cast<TFormTLTransits*>(window->ToolWindow(QStringLiteral("Transit Toolbar")));
    }
};

TEST(RectifyBar, OneMinuteUpFromNoonRedrawsOnlyWithAuto) {
    BarsRig rig;
    TFormRectify* bar = rig.Rectify();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->CBAuto->isChecked());  // the default
    EXPECT_EQ(bar->EditDate->text(), QStringLiteral("4/15/1990"));
    EXPECT_EQ(bar->EditTime->text(), QStringLiteral("12:00:00 PM"));
    bar->CBAuto->setChecked(false);
    // The default passed is true, so reading false proves that unchecking the box wrote to the
    // store at once and the key was not simply missing.
    EXPECT_FALSE(rig.store->ReadBool("", "RectifyF", "Auto", true));
    // With Auto off, a step only moves the fields. Nothing is cast until Auto is back on.
    bar->StepTime(true);
    EXPECT_EQ(bar->EditTime->text(), QStringLiteral("12:01:00 PM"));
    EXPECT_FALSE(rig.window->ChartDrawn());
    bar->CBAuto->setChecked(true);
    bar->StepTime(true);
    EXPECT_EQ(bar->EditTime->text(), QStringLiteral("12:02:00 PM"));
    EXPECT_TRUE(rig.window->ChartDrawn());
}

TEST(RectifyBar, StepsOverMidnightChangeTheDate) {
    BarsRig rig;
    TFormRectify* bar = rig.Rectify();
    bar->CBAuto->setChecked(false);
    bar->CBIncrement->setCurrentText(QStringLiteral("1 hour"));
    // Twelve one-hour steps from 12:00 PM reach 12:00 AM, which the bar counts as the next day,
    // 4/16/1990. One step back returns to 11:00 PM on 4/15.
    for (int i = 0; i < 12; ++i) bar->StepTime(true);
    EXPECT_EQ(bar->EditDate->text(), QStringLiteral("4/16/1990"));
    EXPECT_EQ(bar->EditTime->text(), QStringLiteral("12:00:00 AM"));
    bar->StepTime(false);
    EXPECT_EQ(bar->EditDate->text(), QStringLiteral("4/15/1990"));
    EXPECT_EQ(bar->EditTime->text(), QStringLiteral("11:00:00 PM"));
    bar->StepDate(false);
    EXPECT_EQ(bar->EditDate->text(), QStringLiteral("4/14/1990"));
}

TEST(RectifyBar, ATypedDateThatDoesNotReadIsReportedAndReplaced) {
    BarsRig rig;
    TFormRectify* bar = rig.Rectify();
    bar->EditDate->setText(QStringLiteral("44/44"));
    // A date that cannot be read makes CommitDate return false. It logs a message naming the date
    // order and puts a readable date back into the field.
    EXPECT_FALSE(bar->CommitDate());
    EXPECT_EQ(rig.window->Messenger().Log.back().text,
              Q(DateFieldMessage("cannot read the date '44/44': cannot read the day, month and year; American dates "
                                 "are month/day/year, such as 4/15/1990")));
    EXPECT_EQ(bar->EditDate->text(), QStringLiteral("3/20/2024"));  // the rig's today, at the chart's zone
    // A date no calendar has is refused, not rolled over into March.
    bar->EditDate->setText(QStringLiteral("2/31/1990"));
    EXPECT_FALSE(bar->CommitDate());
    EXPECT_EQ(rig.window->Messenger().Log.back().text, Q(DateFieldMessage("no day 31 in February 1990 (2/31/1990)")));
    // The first argument picks one of two key sets. With true, 'B' is accepted and 'x' is refused;
    // with false, 'p' is accepted and '/' is refused.
    EXPECT_TRUE(TDateTimeKeyFilter::Accepts(true, QLatin1Char('B')));
    EXPECT_FALSE(TDateTimeKeyFilter::Accepts(true, QLatin1Char('x')));
    EXPECT_TRUE(TDateTimeKeyFilter::Accepts(false, QLatin1Char('p')));
    EXPECT_FALSE(TDateTimeKeyFilter::Accepts(false, QLatin1Char('/')));
}

TEST(TransitBar, AStepDrawsTheQuadWheelWithThreeGeneratedChartsAndNothingWithNone) {
    BarsRig rig;
    // The ShownCount of 4 below is the chart plus these three generated charts.
    ASSERT_EQ(rig.settings.Generated.Selected().size(), 3u);
    TFormTLTransits* bar = rig.Transits();
    ASSERT_NE(bar, nullptr);
    // The bar opens at the rig's fixed present moment, and one forward step adds one to the Julian
    // date, a whole day.
    EXPECT_DOUBLE_EQ(bar->JulianDate(), rig.now);
    bar->Step(true);
    EXPECT_DOUBLE_EQ(bar->JulianDate(), rig.now + 1);
    EXPECT_TRUE(rig.window->ChartDrawn());
    EXPECT_EQ(rig.window->ShownCount(), 4);
    EXPECT_EQ(rig.window->LastChartType(), 3);

    // This second rig has its own folder and store. The settings lambda copies rig.settings at
    // each call, so clearing the generated list after construction still reaches its window.
    BarsRig none;
    none.settings.Generated.Clear();
    TFormTLTransits* bar2 = none.Transits();
    EXPECT_FALSE(bar2->CalculateAutoCharts(bar2->JulianDate()));
    bar2->Step(false);
    EXPECT_FALSE(none.window->ChartDrawn());
}

// A chart with a fault (here a zone of 25 hours) is refused by both bars
// with its fault and never cast: each would step from a moment or place the
// chart does not name.
TEST(Bars, AChartWithAFaultIsRefusedWithItsFault) {
    ChartWindowRig rig;
    TBirthChartItem c = SampleChart("Far East");
    c.SetTimeZone(25.0);
    rig.window->AddOpenChart(c);
    rig.window->show();
    const QString fault = rig.window->ChartFault(0);
    ASSERT_FALSE(fault.isEmpty());
    auto& log = rig.window->Messenger().Log;
    // Each check looks only at the last message and then empties the log, so the next check sees
    // only what the next action reports. It also requires that nothing was drawn.
    auto refused = [&] {
        const bool said = !log.empty() && log.back().text.contains(fault);
        log.clear();
        return said && !rig.window->ChartDrawn();
    };
    rig.window->Action("actTransit")->trigger();
    auto* transits = qobject_cast<TFormTLTransits*>(rig.window->ToolWindow(QStringLiteral("Transit Toolbar")));
    ASSERT_NE(transits, nullptr);
    transits->Step(true);
    EXPECT_TRUE(refused());

    ASSERT_TRUE(rig.window->ShowToolWindow(QStringLiteral("Rectify")));
    auto* rectify = qobject_cast<TFormRectify*>(rig.window->ToolWindow(QStringLiteral("Rectify")));
    ASSERT_NE(rectify, nullptr);
    // Merely showing the rectification bar already tries to cast the chart and reports the fault.
    EXPECT_TRUE(refused());
    EXPECT_TRUE(rectify->EditDate->text().isEmpty());  // no moment of its own to show
    rectify->StepTime(true);                            // "Auto" casts at each step
    EXPECT_TRUE(refused());
    // KeepMoment is refused as well, so no moment is written back into the faulty chart.
    rectify->KeepMoment();
    EXPECT_TRUE(refused());
    EXPECT_EQ(rig.window->OpenCollection().GetBirthChartItem(0).Date(), "4/15/1990");  // nothing written into it
    // With the rectification bar up the transit bar steps from its moment: refused as well.
    transits->Step(true);
    EXPECT_TRUE(refused());
}

TEST(TransitBar, BothBarsSitSideBySideInTheTopBar) {
    BarsRig rig;
    // At 2400 pixels both bars fit on one line.
    rig.window->resize(2400, 800);
    TFormRectify* r = rig.Rectify();
    TFormTLTransits* t = rig.Transits();
    auto* rb = qobject_cast<QToolBar*>(r->parentWidget());
    auto* tb = qobject_cast<QToolBar*>(t->parentWidget());
    ASSERT_TRUE(rb && tb);
    EXPECT_EQ(rig.window->toolBarArea(rb), Qt::TopToolBarArea);
    EXPECT_EQ(rig.window->toolBarArea(tb), Qt::TopToolBarArea);
    EXPECT_TRUE(rig.window->toolBarBreak(rb));   // a line of their own below the commands
    EXPECT_FALSE(rig.window->toolBarBreak(tb));  // beside the rectification bar
    // Closing the bar hides its tool bar along with it, and showing the bar again brings both
    // back.
    r->btnClose->click();
    EXPECT_FALSE(r->isVisible());
    EXPECT_FALSE(rb->isVisible());
    rig.Rectify();
    EXPECT_TRUE(r->isVisible());
    EXPECT_TRUE(rb->isVisible());
}

TEST(TransitBar, ANarrowWindowPutsTheSecondBarOnALineBelow) {
    BarsRig rig;
    rig.window->resize(2400, 800);
    TFormRectify* r = rig.Rectify();
    TFormTLTransits* t = rig.Transits();
    auto* rb = qobject_cast<QToolBar*>(r->parentWidget());
    auto* tb = qobject_cast<QToolBar*>(t->parentWidget());
    ASSERT_TRUE(rb && tb);
    const int both = rb->sizeHint().width() + tb->sizeHint().width();
    // The least width is that of the wider bar, not of the two together.
    EXPECT_LT(rig.window->minimumWidth(), both);
    EXPECT_LE(rig.window->minimumWidth(),
              std::max(rb->sizeHint().width(), tb->sizeHint().width()) + 60);
    // The window is made narrower than both by up to 200 pixels, but never below its least width.
    // For example, bars of 700 and 600 give both = 1300 and narrow = 1100, unless the minimum is
    // larger.
    const int narrow = std::max(rig.window->minimumWidth(), both - 200);
    rig.window->resize(narrow, 800);
    // The tool bar layout reacts to the resize through events, so those are handled before the
    // break is checked.
    QApplication::processEvents();
    EXPECT_EQ(rig.window->width(), narrow);
    EXPECT_TRUE(rig.window->toolBarBreak(tb));
    // Once the bars sit on separate lines, neither reaches past the window's right edge.
    EXPECT_LE(tb->geometry().right(), rig.window->width());
    EXPECT_LE(rb->geometry().right(), rig.window->width());
    // Wide again: side by side.
    rig.window->resize(2400, 800);
    QApplication::processEvents();
    EXPECT_FALSE(rig.window->toolBarBreak(tb));
}

TEST(ChartWindowTools, ADockedToolLeavesTheWheelTheLargerShare) {
    BarsRig rig;
    rig.window->resize(1200, 800);
    rig.window->Action("actOpenChart")->trigger();
    // Handling events lets the dock take its size before it is measured.
    QApplication::processEvents();
    QDockWidget* d = rig.window->DockOf(QStringLiteral("Chart Database"));
    ASSERT_NE(d, nullptr);
    ASSERT_FALSE(d->isFloating());
    EXPECT_LE(d->width(), 560);
    EXPECT_GT(rig.window->centralWidget()->width(), d->width());
}

TEST(TransitBar, ShowCurrentTransitsBeforeTheChartUsesTheChartsMoment) {
    BarsRig rig;
    TFormTLTransits* bar = rig.Transits();
    // This is the bar's Julian date before the edits; the date and time typed next are never
    // committed.
    const double stepped = bar->JulianDate();
    bar->EditDate->setText(QStringLiteral("1/1/1950"));
    bar->EditTime->setText(QStringLiteral("12:00:00 PM"));
    // Shows transits for the chart's own moment and rewrites the fields in the monitor's zone,
    // leaving the bar's Julian date unchanged.
    bar->ShowCurrentTransits();
    // 12:00 CEST is 10:00 UT, 2:00 AM at the monitor's zone (PST +8).
    EXPECT_EQ(bar->EditDate->text(), QStringLiteral("4/15/1990"));
    EXPECT_EQ(bar->EditTime->text(), QStringLiteral("2:00:00 AM"));
    EXPECT_DOUBLE_EQ(bar->JulianDate(), stepped);
    EXPECT_EQ(rig.window->ShownCount(), 4);
    EXPECT_TRUE(bar->btnShowTransits->toolTip().startsWith(QStringLiteral("Show current transits for 4/15/1990")));
}

TEST(TransitBar, AnimationStopsWhenTheBarLosesTheFocus) {
    BarsRig rig;
    TFormTLTransits* bar = rig.Transits();
    // Focus changes count only in the active window, so the window is made active before focus
    // moves.
    QApplication::setActiveWindow(rig.window.get());
    bar->EditDate->setFocus();
    bar->StartAnimation(true);
    EXPECT_TRUE(bar->Animating());
    EXPECT_FALSE(bar->btnForeward->isEnabled());
    EXPECT_TRUE(bar->btnStop->isEnabled());
    EXPECT_DOUBLE_EQ(bar->JulianDate(), rig.now + 1);  // one step at once
    // Focus inside the bar keeps it going; elsewhere stops it.
    bar->EditTime->setFocus();
    EXPECT_TRUE(bar->Animating());
    // Focus on the chart list, outside the bar, stops the animation and swaps the enabled buttons
    // back.
    rig.window->LBChartData->setFocus();
    EXPECT_FALSE(bar->Animating());
    EXPECT_TRUE(bar->btnForeward->isEnabled());
    EXPECT_FALSE(bar->btnStop->isEnabled());
    // A backward animation is started and the bar is closed at once; closing stops its timer.
    bar->StartAnimation(false);
    bar->btnClose->click();
    EXPECT_FALSE(bar->TransitTimer->isActive());
}

TEST(ChartWindowTools, FileWindowsDockOrFloatAsTheDockedListSays) {
    BarsRig rig;
    rig.window->Action("actOpenChart")->trigger();
    auto* db = qobject_cast<TFormDataBase*>(rig.window->ToolWindow(QStringLiteral("Chart Database")));
    ASSERT_NE(db, nullptr);
    ASSERT_NE(rig.window->DockOf(QStringLiteral("Chart Database")), nullptr);
    EXPECT_FALSE(db->isWindow());
    rig.window->Action("actSaveAs")->trigger();
    auto* fm = qobject_cast<TFormSaveChart*>(rig.window->ToolWindow(QStringLiteral("Chart File Manager")));
    ASSERT_NE(fm, nullptr);
    EXPECT_TRUE(fm->isWindow());  // the design default lets the manager float
    // The manager saves what the chart window has selected.
    const QString file = QDir(rig.dir.path()).filePath(QStringLiteral("Saved.hcx"));
    // An empty chart file is created in the rig's folder and registered in the fresh store. It is
    // then the only entry, at index 0 after LoadFileList.
    ASSERT_FALSE(CreateChartFile(file.toStdString()));
    RegisterChartFile(*rig.store, file);
    fm->LoadFileList();
    fm->ChooseFile(0);
    // The manager saves the window's selected chart, the rig's single noon chart, so the message
    // counts one.
    fm->SaveSelectedCharts();
    EXPECT_EQ(fm->Messenger().Log.back().text, QStringLiteral("1 chart was saved."));
}

}  // namespace
}  // namespace quorvel::test
