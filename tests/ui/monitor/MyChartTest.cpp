// "My chart": the monitor shows the time lords of one stored chart, cast once,
// and can alert when one of its periods changes.
#include <QCheckBox>
#include <QLabel>

#include "UiTestSupport.h"
#include "chartfiles/CMBirthCharts.h"
#include "time/DateText.h"
#include "timelords/TimeLordsToday.h"
#include "ui/common/HubOptions.h"
#include "ui/monitor/MonitorInfoPage.h"

namespace quorvel {
namespace {

using test::JD;
using test::MonitorRig;

// rig.now and period boundaries are Julian days, so one second is 1 / 86400.
constexpr double kSec = 1.0 / 86400.0;

// Writes one natal chart, born 15 April 1990 in Paris with zone hours -2.0 at the given time, to
// Mine.hcx. Calling it again overwrites the file. It uses EXPECT because gtest's ASSERT cannot be
// used in a function that returns a value.
std::string WriteChart(const MonitorRig& rig, const std::string& time) {
    TBirthChartCollection charts;
    charts.AddBirthChartItem("Test Chart", kChartTypeNatal, "Scientific", "", false, "2E21 8", "48N51 24", "CEST -2",
                             -2.0, time, "1990/4/15", "Paris", 0, "", "", "", 0);
    const std::string path = rig.dir.filePath(QStringLiteral("Mine.hcx")).toStdString();
    EXPECT_FALSE(WriteChartFile(path, charts, kDateOrderScientific).has_value());
    return path;
}

// The chart cast as the time-lords window is handed it.
TTimeLordChart CastAlone(const std::string& path, const TFormQuorvel& f) {
    TBirthChartCollection charts;
    EXPECT_FALSE(ReadChartFile(path, kDateOrderScientific, charts).has_value());
    TFormSwissEph hub;
    // The hub gets the window's own settings and zone, so this separate cast sees the same options
    // as the monitor's.
    ApplyMonitorOptions(hub, f.Settings(), f.ZoneHours());
    hub.SetOpenCollection(&charts);
    hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), 0, 1, false);
    return TimeLordChartOf(hub.BirthChart1(), hub.DateTime1().TimeZone(), hub.DateTime1().DecimalLatitude());
}

TEST(MyChart, TheDaysTimeLordsOfTheChartCastOnce) {
    MonitorRig rig(JD(2024, 6, 21, 19.5));
    rig.Start();
    TFormQuorvel& f = *rig.form;
    // Before a chart is chosen, the time-lords line is empty and the label reads "No chart
    // chosen".
    EXPECT_TRUE(f.TimeLordsLine().isEmpty());
    EXPECT_EQ(f.InfoPage()->LblMyChart->text(), QStringLiteral("No chart chosen"));
    const std::string path = WriteChart(rig, "2:20:00 PM");
    f.SetMyChart(path, "Test Chart");
    EXPECT_EQ(rig.store->ReadString("QuorvelF", "MyChart", "Name", ""), "Test Chart");
    // Two updates must produce only one cast, because the cast is reused while nothing changes.
    f.UpdateSiderealIconTrayStats();
    f.UpdateSiderealIconTrayStats();
    EXPECT_EQ(f.MyChartCasts(), 1);

    // The expected lords are computed outside the window from the same file at the same moment.
    const TTodayLords expected = TodayLords(CastAlone(path, f), rig.now);
    ASSERT_TRUE(expected.valid);
    EXPECT_EQ(f.TodayTimeLords(), expected);
    EXPECT_EQ(f.TimeLordsLine().toStdString(), TodayLordsText(expected));
    EXPECT_EQ(f.InfoPage()->LblTimeLords->text(), f.TimeLordsLine());
    EXPECT_EQ(f.InfoPage()->LblMyChart->text(), QStringLiteral("Test Chart"));

    // A changed file is cast again; an unchanged one never.
    WriteChart(rig, "3:20:00 PM");
    // After the rewrite the clock moves a minute. The next update casts again and the one after
    // does not.
    rig.now += 60 * kSec;
    f.UpdateSiderealIconTrayStats();
    EXPECT_EQ(f.MyChartCasts(), 2);
    f.UpdateSiderealIconTrayStats();
    EXPECT_EQ(f.MyChartCasts(), 2);

    // Stored with the monitor's settings, and read back with them.
    f.SetTimeLordAlert(true);
    EXPECT_TRUE(f.InfoPage()->CBTimeLordAlert->isChecked());
    EXPECT_TRUE(rig.store->ReadBool("QuorvelF", "MyChart", "AlertOnChange", false));
    // Clearing the chart empties the line. The name and file are then written straight into the
    // store, and RestoreSettings must bring both back.
    f.SetMyChart("", "");
    EXPECT_TRUE(f.TimeLordsLine().isEmpty());
    rig.store->WriteString("QuorvelF", "MyChart", "File", path);
    rig.store->WriteString("QuorvelF", "MyChart", "Name", "Test Chart");
    f.RestoreSettings();
    f.UpdateSiderealIconTrayStats();
    EXPECT_EQ(f.MyChartName(), "Test Chart");
    EXPECT_EQ(f.TimeLordsLine().toStdString(), TodayLordsText(TodayLords(CastAlone(path, f), rig.now)));
}

TEST(MyChart, APeriodChangeAlertsOnceAtTheBoundary) {
    MonitorRig rig(JD(2024, 6, 21, 19.5));
    rig.Start();
    TFormQuorvel& f = *rig.form;
    f.SetMyChart(WriteChart(rig, "2:20:00 PM"), "Test Chart");
    f.SetTimeLordAlert(true);
    QStringList played;
    f.Sounds().OnPlay = [&played](const QString& what) { played << what; };
    f.UpdateSiderealIconTrayStats();
    // changesAt is the Julian day of the next period change, which must lie after now.
    const double boundary = f.TodayTimeLords().changesAt;
    ASSERT_GT(boundary, rig.now);
    const int before = f.Notifications().size();
    rig.now = boundary - kSec;
    f.UpdateSiderealIconTrayStats();
    // One second before the boundary, no notification and no alert icon.
    EXPECT_EQ(f.Notifications().size(), before);
    EXPECT_EQ(f.AlertCond(), 0);
    played.clear();  // the hours' own sounds so far
    rig.now = boundary;
    f.UpdateSiderealIconTrayStats();
    // At the boundary there is exactly one new notification, and changesAt moves on to a later
    // boundary.
    ASSERT_EQ(f.Notifications().size(), before + 1);
    EXPECT_TRUE(f.Notifications().last().contains(QStringLiteral("A new period")));
    EXPECT_GT(f.TodayTimeLords().changesAt, boundary);
    // Like the other alerts: the alert sound once, the alert icon and the hint in the tip.
    EXPECT_EQ(played, QStringList{QString::fromStdString(AlertSoundToPlay(0))});
    EXPECT_EQ(f.AlertCond(), 1);
    EXPECT_EQ(f.AlertHint(), QStringLiteral("New period for Test Chart"));
    EXPECT_TRUE(f.HourHint().contains(QStringLiteral("New period for Test Chart"))) << f.HourHint().toStdString();
    played.clear();
    rig.now = boundary + 10 * kSec;
    f.UpdateSiderealIconTrayStats();
    // Ten seconds later nothing repeats, but the alert icon stays.
    EXPECT_EQ(f.Notifications().size(), before + 1);
    EXPECT_TRUE(played.isEmpty()) << played.join(",").toStdString();
    EXPECT_EQ(f.AlertCond(), 1);
    // An hour later the icon is the hour's again.
    rig.now = boundary + 3601 * kSec;
    f.UpdateSiderealIconTrayStats();
    // At 3601 seconds past the boundary, the icon condition is back to 0.
    EXPECT_EQ(f.AlertCond(), 0);
}

// Every option the cast reads casts "my chart" again; the line follows it.
TEST(MyChart, CastAgainWhenAnOptionOfTheCastChanges) {
    MonitorRig rig(JD(2024, 6, 21, 19.5));
    rig.Start();
    TFormQuorvel& f = *rig.form;
    f.SetMyChart(WriteChart(rig, "2:20:00 PM"), "Test Chart");
    f.UpdateSiderealIconTrayStats();
    int casts = f.MyChartCasts();
    ASSERT_GE(casts, 1);
    const struct {
        const char* ident;
        int value;
    } changes[] = {{"fZodiac", 2}, {"fNodeType", 1}, {"fBoundType", 1}, {"fHouseSys", 13}};
    for (const auto& c : changes) {
        SCOPED_TRACE(c.ident);
        rig.store->WriteInteger("QuorvelF", "Options", c.ident, c.value);
        f.RestoreSettings();
        rig.now += 60 * kSec;
        f.UpdateSiderealIconTrayStats();
        EXPECT_EQ(f.MyChartCasts(), casts + 1);
        casts = f.MyChartCasts();
        f.UpdateSiderealIconTrayStats();
        EXPECT_EQ(f.MyChartCasts(), casts);
    }
    // The sidereal chart's bounds and lots are those of the cast with the same options.
    ASSERT_EQ(f.Settings().Zodiac, 2);
    ASSERT_EQ(f.Settings().BoundType, 1);
    TBirthChartCollection charts;
    ASSERT_FALSE(ReadChartFile(f.MyChartFile(), kDateOrderScientific, charts).has_value());
    TFormSwissEph hub;
    ApplyMonitorOptions(hub, f.Settings(), f.ZoneHours());
    hub.SetOpenCollection(&charts);
    hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), 0, 1, false);
    // Unlike CastAlone, this cast passes the ayanamsa of the sidereal chart as a fourth argument,
    // so the lords are worked out on sidereal positions.
    const TTimeLordChart sidereal = TimeLordChartOf(hub.BirthChart1(), hub.DateTime1().TimeZone(),
                                                    hub.DateTime1().DecimalLatitude(), hub.SEIChart1().GetAyanamsa());
    EXPECT_EQ(f.TodayTimeLords(), TodayLords(sidereal, rig.now));
}

}  // namespace
}  // namespace quorvel
