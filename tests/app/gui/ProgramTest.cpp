// The program as main() builds it, on a temporary profile.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ProgramScreenshots.h"
#include "QuorvelProgram.h"
#include "calculation/SwEphF.h"
#include "settings/MonitorSettingsValue.h"
#include "settings/UserFolders.h"
#include "time/CMDateTime.h"
#include "ui/chartwindow/MainF.h"
#include "ui/common/UtilitiesF.h"
#include "ui/designer/ChartDesignF.h"
#include "ui/graphic/EphemerisF.h"
#include "ui/monitor/QuorvelF.h"
#include "ui/monitor/UiTestSupport.h"
#include "ui/election/FindMomentF.h"
#include "ui/timelords/TimeLordsF.h"
#include "chartfiles/CMBirthCharts.h"
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace quorvel {
namespace {

// Builds the whole program on a temporary folder for each test. Members are destroyed in the
// reverse order of declaration, so the program goes before `dir` and its folder are removed.
struct ProgramRig {
    QTemporaryDir dir;
    std::unique_ptr<TQuorvelProgram> program;
    ProgramRig() {
        test::App();
        ProgramOptions o;
        o.SettingsFile = dir.filePath(QStringLiteral("settings.ini")).toStdString();
        o.Folders = GetDefaultPaths(dir.filePath(QStringLiteral("Documents")).toStdString());
        // The product folder is made before the program is built, so the program starts with it
        // already present.
        QDir().mkpath(QString::fromStdString(o.Folders->Product));
        // A fixed clock gives every run the same present sky: day 20.5 of March 2024 is 12:00 UT.
        o.Clock = [] { return CalendarToJD(2024, 3, 20.5); };  // noon UT
        o.UseTray = false;
        // Messages are logged rather than shown, so no dialog waits for a click during a test.
        o.RecordMessages = true;
        program = std::make_unique<TQuorvelProgram>(o);
    }
};

// The chart window is built lazily: the monitor's routine update leaves it unbuilt, and only a
// menu action that needs it builds it.
TEST(Program, TheWorkbenchIsBuiltOnFirstUseFromTheMonitor) {
    ProgramRig rig;
    // Following the hours never builds the chart window or the designer.
    rig.program->Monitor().UpdateSiderealIconTrayStats();
    EXPECT_FALSE(rig.program->WorkbenchBuilt());
    // "&Sky..." casts the present sky in it.
    auto* sky = rig.program->Monitor().findChild<QAction*>(QStringLiteral("PopSky"));
    ASSERT_NE(sky, nullptr);
    sky->trigger();
    ASSERT_TRUE(rig.program->WorkbenchBuilt());
    EXPECT_TRUE(rig.program->Workbench().ChartDrawn());
}

TEST(Program, DesignAndOptionsReachEveryWindowDrawnWithThem) {
    ProgramRig rig;
    TFormMain& window = rig.program->Workbench();
    ASSERT_TRUE(window.ShowToolWindow(QStringLiteral("Graphic Ephemeris")));
    TFormEphemeris* graph = rig.program->GraphicEphemeris();
    ASSERT_NE(graph, nullptr);
    // A design applied in the designer colours the graph as well as the wheels.
    TFormChartDesign& designer = rig.program->Designer();
    constexpr TColor kTeal = 0x00808000;
    // All 70 colour choices get the same colour, so the check holds whichever choice the
    // background reads.
    for (int i = 0; i < 70; ++i) designer.SetColorChoice(i, kTeal);
    designer.UpdateWheels(-1);
    EXPECT_EQ(graph->Colors().Background, kTeal);
    EXPECT_EQ(designer.UniWheel().BackgroundColor, kTeal);
    // The monitor's options as applied reach the graph's own.
    MonitorSettings s = rig.program->MonitorSettingsValue().Value();
    // Flipping the flag makes the new value differ from the old one, whatever the profile started
    // with.
    s.Ephemeris.ShowHeliacal = !s.Ephemeris.ShowHeliacal;
    rig.program->MonitorSettingsValue().Set(s);
    EXPECT_EQ(graph->Options().ShowHeliacal, s.Ephemeris.ShowHeliacal);
    window.close();
}

// The monitor and the chart window each keep their own hub, so a cast in one never moves the
// other's charts.
TEST(Program, TheMonitorAndTheWorkbenchEachCastWithAHubOfTheirOwn) {
    ProgramRig rig;
    ASSERT_NE(&rig.program->Hub(), &rig.program->WorkbenchHub());
    TFormMain& window = rig.program->Workbench();
    window.ShowCurrentChart();
    ASSERT_TRUE(window.ChartDrawn());
    // The moment of the chart on screen, which the monitor's own updates below must leave
    // unchanged.
    const double drawn = rig.program->WorkbenchHub().DateTime1().JulianDate();
    // The monitor's updates of the present sky leave the chart on screen alone.
    rig.program->Monitor().FindCurrentPlanetPositions();
    rig.program->Monitor().UpdateSiderealIconTrayStats();
    EXPECT_EQ(rig.program->WorkbenchHub().DateTime1().JulianDate(), drawn);
    // The monitor's options as applied reach the workbench's caster.
    MonitorSettings s = rig.program->Monitor().Settings();
    // Switching between house systems 0 and 3 always gives a value different from the current one.
    // Only the chart window's hub is expected to take it.
    s.HouseSys = s.HouseSys == 0 ? 3 : 0;
    rig.program->MonitorSettingsValue().Set(s);
    EXPECT_EQ(static_cast<int>(rig.program->WorkbenchHub().Options().HouseSystem), s.HouseSys);
    EXPECT_NE(static_cast<int>(rig.program->Hub().Options().HouseSystem), s.HouseSys);
    window.close();
}

// Tells whether the multimedia library is loaded by reading the process's memory map. On a system
// without `/proc/self/maps` the open fails and the answer is false.
bool AudioLibrariesMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

TEST(Program, TheAudioLibrariesWaitForTheFirstSound) {
    ProgramRig rig;
    rig.program->Monitor().UpdateSiderealIconTrayStats();
    EXPECT_FALSE(AudioLibrariesMapped());
    // An empty file named chime.wav in the rig's folder is all the sound player is given to play.
    QFile wav(rig.dir.filePath(QStringLiteral("chime.wav")));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.close();
    TSoundPlayer sounds({rig.dir.path()});
    EXPECT_TRUE(sounds.PlayFile(QStringLiteral("chime.wav")));
    EXPECT_TRUE(sounds.AudioLoaded());
    EXPECT_TRUE(AudioLibrariesMapped());
}

// The time-lords window reads the chart on screen each time a wheel is drawn, and does not keep
// the chart it was opened with.
TEST(Program, TheTimeLordsFollowTheChartOnScreen) {
    ProgramRig rig;
    TFormMain& window = rig.program->Workbench();
    window.ShowCurrentChart();
    ASSERT_TRUE(window.ChartDrawn());
    window.Action("actTimeLords")->trigger();
    TFormTimeLords* lords = rig.program->TimeLords();
    ASSERT_NE(lords, nullptr);
    const double first = lords->Periods().front().startJD;
    // The first period starts at the birth moment of the drawn chart; the tolerance of 1e-6 day is
    // under a tenth of a second.
    EXPECT_NEAR(first, rig.program->WorkbenchHub().DateTime1().JulianDate(), 1e-6);
    // Another chart drawn: the periods start from its birth.
    TBirthChartItem c;
    c.SetChartName("Paris Sample");
    c.SetChartType(kChartTypeNatal);
    c.SetDate("4/15/1990");
    c.SetDateStyle("American");
    c.SetTime("2:20:00 PM");
    c.SetLatitude("48N51 24");
    c.SetLongitude("2E21 8");
    // A zone of -2 here means two hours ahead of UT: 14:20 local time becomes 12:20 UT, which is
    // 15 + 12/24 + 20/1440 in the expected Julian day below.
    c.SetTimeZone(-2.0);
    c.SetZoneInfo("CEST -2");
    const int row = window.AddOpenChart(c);
    window.DrawWheel(1, {row, 0, 0, 0}, 0, 0);
    EXPECT_NEAR(lords->Periods().front().startJD, CalendarToJD(1990, 4, 15.0 + 12.0 / 24 + 20.0 / 1440), 1e-6);
    EXPECT_TRUE(lords->LblChart->text().contains("Paris Sample"));
    // A year of its profections opens beside it in the bi-wheel.
    ASSERT_TRUE(lords->ShowYear(lords->PeriodItem(0)));
    EXPECT_EQ(window.ShownCount(), 2);
    EXPECT_EQ(rig.program->WorkbenchHub().BirthChart(2).ChartName(), "Profected Chart");
    window.close();
}

// A double click on a found window adds a chart for its start to the open charts and draws it.
TEST(Program, FindMomentCastsAWindowsStartIntoTheChartWindow) {
    ProgramRig rig;
    TFormMain& window = rig.program->Workbench();
    window.Action("actFindMoment")->trigger();
    TFormFindMoment* find = rig.program->FindMoment();
    ASSERT_NE(find, nullptr);
    // Docked beside the wheel, as the other tool windows the docking options do not list.
    ASSERT_NE(window.DockOf(QStringLiteral("Find Moment")), nullptr);
    EXPECT_FALSE(window.DockOf(QStringLiteral("Find Moment"))->isFloating());
    // The monitor's place by default; the range from the program's clock.
    EXPECT_EQ(find->EditPlace->text(), QString::fromStdString(rig.program->Monitor().Settings().Place));
    find->AddCondition(CondHourRuler{EPlanet::Venus});
    // Setting the end date to the start date, with no end time, narrows the search to its first
    // day.
    find->EditToDate->setText(find->EditFromDate->text());
    find->EditToTime->clear();
    ASSERT_TRUE(find->Find());
    // The search runs in the background; the test waits up to 60000 ms for it.
    ASSERT_TRUE(find->WaitForSearch(60000));
    ASSERT_FALSE(find->Result().windows.empty());
    const int before = window.OpenCollection().Count();
    emit find->TblResults->cellDoubleClicked(0, 0);
    ASSERT_EQ(window.OpenCollection().Count(), before + 1);
    EXPECT_TRUE(window.ChartDrawn());
    const TBirthChartItem& c = window.OpenCollection().GetBirthChartItem(before);
    // `rfind(prefix, 0) == 0` checks that the name starts with the prefix.
    EXPECT_EQ(c.ChartName().rfind("Venus hour ", 0), 0u) << c.ChartName();
    // A tolerance of 1.5/86400 day allows a second and a half between the drawn moment and the
    // window's start.
    EXPECT_NEAR(rig.program->WorkbenchHub().DateTime1().JulianDate(), find->Result().windows[0].start, 1.5 / 86400);
    // Asked again: the same chart drawn, no copy added.
    emit find->TblResults->cellDoubleClicked(0, 0);
    EXPECT_EQ(window.OpenCollection().Count(), before + 1);
    window.close();
}

// Every expected screenshot must appear among the files returned, and each must be over 1000 bytes
// so that an empty or blank image fails.
TEST(Program, TheScreenshotModeDrawsEveryWindowFamily) {
    ProgramRig rig;
    const QString folder = rig.dir.filePath(QStringLiteral("shots"));
    const QStringList files = WriteProgramScreenshots(*rig.program, folder);
    for (const char* name : {"0-monitor.png", "icons.png", "export-editor.png", "Chart Window - quad.png",
                             "Chart File Manager.png", "Chart Database.png", "Import Preview.png",
                             "Chart Window - bars.png", "Chart Window - time lords.png", "Time Lords.png",
                             "Chart Window - find moment.png", "Find Moment.png",
                             "Chart Window - profected year.png"}) {
        SCOPED_TRACE(name);
        const QString file = QDir(folder).filePath(QString::fromLatin1(name));
        EXPECT_TRUE(files.contains(file));
        EXPECT_GT(QFileInfo(file).size(), 1000);
    }
    rig.program->Workbench().close();
}

}  // namespace
}  // namespace quorvel
