// An alert with conditions, made on the "&Alerts" page from the lists, fires
// as its conditions begin to hold: at the start the electional search finds.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QCheckBox>
#include <filesystem>

#include "UiTestSupport.h"
#include "election/ElectionSearch.h"
#include "ui/monitor/MonitorAlertsPage.h"

namespace quorvel {
namespace {

using test::JD;
using test::MonitorRig;

// One second as a fraction of a day, in Julian-day units.
constexpr double kSec = 1.0 / 86400.0;

TEST(ConditionAlert, MadeFromTheListsItFiresOnceWhereTheSearchFindsTheStart) {
    MonitorRig rig(JD(2024, 6, 21, 19.5));
    rig.Start();
    TFormQuorvel& f = *rig.form;
    f.ShowPage(TFormQuorvel::PageAlerts);
    TMonitorAlertsPage& page = *f.AlertsPage();
    // Notifications are switched on and applied before the alert is made, so its firing shows in
    // Notifications().
    page.CBAlertNotify->setChecked(true);
    f.ApplyClicked();

    page.RBConditionsAlert->setChecked(true);
    // Choosing a conditions alert disables the angle list, which is used only by other alert
    // kinds.
    EXPECT_FALSE(page.CBAngle->isEnabled());
    page.EditAlertName->setText(QStringLiteral("Venus moment"));
    // Type index 2 is the silent kind, as the list text shows.
    page.CBAlertType->setCurrentIndex(2);
    // No condition yet: refused.
    page.BtnAdd->click();
    EXPECT_TRUE(f.Alerts().Alerts().Empty());
    page.CBConditionKind->setCurrentIndex(page.CBConditionKind->findText(QStringLiteral("Hour ruled by the planet")));
    page.CBConditionPlanet->setCurrentText(QStringLiteral("Venus"));
    // The chosen kind and planet are turned into the condition's text form.
    EXPECT_EQ(page.ConditionTextChosen(), QStringLiteral("hour=Venus"));
    page.BtnAddCondition->click();
    page.CBConditionKind->setCurrentIndex(page.CBConditionKind->findText(QStringLiteral("Moon not void of course")));
    // This kind takes no planet, so the planet list is disabled.
    EXPECT_FALSE(page.CBConditionPlanet->isEnabled());
    page.BtnAddCondition->click();
    // A combust Sun is no condition: said, nothing added.
    page.CBConditionKind->setCurrentIndex(page.CBConditionKind->findText(QStringLiteral("Planet not combust")));
    page.CBConditionPlanet->setCurrentText(QStringLiteral("Sun"));
    page.BtnAddCondition->click();
    // The Sun-combust choice is refused, so two conditions remain.
    ASSERT_EQ(page.LBConditions->count(), 2);
    page.BtnAdd->click();
    ASSERT_EQ(f.Alerts().Alerts().Count(), 1);
    EXPECT_EQ(page.LBAlert->item(0)->text(),
              QStringLiteral("Venus moment, Silent Alert when Venus hour and Moon not void of course"));
    // Adding the alert empties the condition list for the next one.
    EXPECT_EQ(page.LBConditions->count(), 0);
    // The conditions are written to their own file.
    EXPECT_TRUE(std::filesystem::exists(f.Alerts().ConditionsPath()));

    // The search, at the monitor's place, from now.
    const TCMDateTime& m = f.Clock().Moment();
    // The search is set up like the monitor's: the same place, atmosphere, house system and
    // observer.
    ElectionRequest rq;
    rq.conditions = f.Alerts().Conditions(0);
    rq.place.latitude = m.DecimalLatitude();
    rq.place.longitude = m.DirectionalLong();
    rq.place.height = f.Settings().Alt;
    rq.place.pressure = f.Settings().Press;
    rq.place.temperature = f.Settings().Temp;
    rq.place.definition = f.Clock().Observer().definition;
    rq.houseSystem = static_cast<THouseSystem>(f.Settings().HouseSys);
    // A fixed zone of 7 hours for any date.
    rq.zoneAt = [](double) { return 7.0; };
    // From a minute after now, over a day and a half, stopping at the first window found.
    rq.fromJD = rig.now + 60 * kSec;
    rq.toJD = rig.now + 1.5;
    rq.limit = 1;
    TCMSwephInt sei;
    sei.SetEphemerisPath();
    const ElectionResult r = FindElectionWindows(rq, sei);
    ASSERT_TRUE(r.valid) << r.error;
    ASSERT_EQ(r.windows.size(), 1u);
    const double start = r.windows[0].start;

    const int before = f.Notifications().size();
    // Times before the start: 30 seconds after now, a minute before the start and a second before
    // it. None of them fires.
    for (double t : {rig.now + 30 * kSec, start - 60 * kSec, start - kSec}) {
        rig.now = t;
        f.UpdateSiderealIconTrayStats();
        EXPECT_EQ(f.AlertCond(), 0);
    }
    EXPECT_EQ(f.Notifications().size(), before);
    // Exactly at the window's start the alert becomes active and raises one notification.
    rig.now = start;
    f.UpdateSiderealIconTrayStats();
    EXPECT_EQ(f.AlertCond(), 1);
    EXPECT_EQ(f.AlertHint(), QStringLiteral("Venus moment"));
    ASSERT_EQ(f.Notifications().size(), before + 1);
    EXPECT_TRUE(f.Notifications().last().contains(QStringLiteral("Venus hour and Moon not void of course")));
    EXPECT_TRUE(f.HourHint().startsWith(QStringLiteral("Venus moment")));
    // Once: later updates inside the window keep it active and raise nothing.
    for (double later : {10.0, 70.0}) {
        rig.now = start + later * kSec;
        f.UpdateSiderealIconTrayStats();
        EXPECT_EQ(f.AlertCond(), 1);
    }
    EXPECT_EQ(f.Notifications().size(), before + 1);
    // A second past the window's end the alert is cleared.
    rig.now = r.windows[0].end + kSec;
    f.UpdateSiderealIconTrayStats();
    EXPECT_EQ(f.AlertCond(), 0);
}

}  // namespace
}  // namespace quorvel
