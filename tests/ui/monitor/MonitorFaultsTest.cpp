// The monitor where things go wrong around it: the notification area going
// away, polar places, damaged or unreadable stored data, no help viewer; and
// what must follow the user's changes at once.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "ui/monitor/MonitorAlertsPage.h"
#include "ui/monitor/MonitorHoursPage.h"
#include "ui/monitor/MonitorInfoPage.h"
#include "ui/monitor/MonitorPage.h"

namespace quorvel {
namespace {

using test::JD;
using test::MonitorRig;

// Friday 21 June 2024, 12:30 PDT (19:30 UT).
const double kEugeneNoon = JD(2024, 6, 21, 19.5);

// Returns the default user folder paths that GetDefaultPaths derives from a "Documents" folder
// inside the rig's directory. Tests use it to reach the same hour-data and alerts files that the
// form reads during its run.
UserFolderPaths FoldersOf(const MonitorRig& rig) {
    return GetDefaultPaths(rig.dir.filePath(QStringLiteral("Documents")).toStdString());
}

// Scans every message in the messenger's log and reports whether any of them contains the given
// text, wherever it appears in the log. An empty log gives false. Other checks look only at
// Log.front() or Log.back().
bool Logged(const TMessenger& m, const QString& part) {
    for (const auto& shown : m.Log)
        if (shown.text.contains(part)) return true;
    return false;
}

// The rig's trayPresent flag decides whether a notification area exists. The test calls WatchTray
// itself instead of waiting for the TrayWatch timer, so each change of the flag takes effect at
// once.
TEST(MonitorFaults, WhenTheNotificationAreaGoesAwayTheWindowComesBack) {
    MonitorRig rig(kEugeneNoon, "PDT +7:00", 7.0, true, /*tray=*/true);
    rig.Start();
    TFormQuorvel& f = *rig.form;
    ASSERT_TRUE(f.TrayMode());
    ASSERT_FALSE(f.isVisible());
    // While the monitor lives in the tray, the TrayWatch timer keeps polling, so a vanished panel
    // is noticed without user action.
    EXPECT_TRUE(f.TrayWatch().isActive());
    // The panel goes away: the hidden monitor becomes a normal window again.
    rig.trayPresent = false;
    // A single manual poll with the tray gone must leave tray mode, drop both tray icons and show
    // the window, not minimized.
    f.WatchTray();
    EXPECT_FALSE(f.TrayMode());
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isMinimized());
    EXPECT_EQ(f.HourTray(), nullptr);
    EXPECT_EQ(f.SignTray(), nullptr);
    // Closing it now keeps it reachable: down to the task bar, not withdrawn.
    f.close();
    // The wait lets the close and the minimize it turns into be processed before the window state
    // is checked.
    QTest::qWait(20);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.isMinimized());
    // The sidereal update timer keeps running while the window is minimized, so the hour and sign
    // stay current.
    EXPECT_TRUE(f.SiderealUpdate().isActive());
    // The panel is back: two icons again, and the tip follows the hour.
    rig.trayPresent = true;
    f.WatchTray();
    EXPECT_TRUE(f.TrayMode());
    ASSERT_NE(f.HourTray(), nullptr);
    // On return to tray mode the hour icon's tooltip must equal HourHint, the same text the form
    // builds for the hour.
    EXPECT_EQ(f.HourTray()->toolTip(), f.HourHint());
    // With the tray present again, closing hides the window completely instead of minimizing it.
    f.close();
    EXPECT_FALSE(f.isVisible());
}

// The position is read before the first wait and compared after each return. While hidden in the
// tray, windowHandle must be null, meaning no native window is held.
TEST(MonitorFaults, HiddenInTheTrayTheWindowGivesUpItsWindowAndComesBackInPlace) {
    MonitorRig rig(kEugeneNoon, "PDT +7:00", 7.0, true, /*tray=*/true);
    rig.Start();
    TFormQuorvel& f = *rig.form;
    ASSERT_TRUE(f.TrayMode());
    ASSERT_FALSE(f.isVisible());
    const QPoint where = f.pos();
    QTest::qWait(20);
    // Nothing of the window system is held while the monitor sits in the tray.
    EXPECT_EQ(f.windowHandle(), nullptr);
    EXPECT_TRUE(f.SiderealUpdate().isActive());
    // Brought back from the tray, it is a whole window where it was.
    f.ShowPage(TFormQuorvel::PageHours);
    QTest::qWait(20);
    ASSERT_TRUE(f.isVisible());
    ASSERT_NE(f.windowHandle(), nullptr);
    EXPECT_EQ(f.pos(), where);
    EXPECT_FALSE(f.grab().isNull());
    // Hidden again and shown again: the same, as often as the user likes.
    f.close();
    QTest::qWait(20);
    EXPECT_EQ(f.windowHandle(), nullptr);
    f.ShowPage(TFormQuorvel::PageInfo);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.pos(), where);
}

// Longyearbyen at midsummer gives no sunrise or sunset, so no unequal hours exist. Every field
// that depends on them must show its empty form, and Eugene must restore them all.
TEST(MonitorFaults, APolarPlaceClearsEveryHourFieldAndTheIcon) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    TFormQuorvel& f = *rig.form;
    TMonitorInfoPage* info = f.InfoPage();
    // PageChanged fills the info page before the baseline. At Eugene at 19:30 UT the hour is Mars,
    // with the XPMARS icon.
    f.PageChanged();
    ASSERT_EQ(info->LblExecutes->text(), "Mars");
    ASSERT_EQ(f.HourIconShown(), "XPMARS");
    // Longyearbyen at midsummer: the Sun does not set.
    f.ShowPage(TFormQuorvel::PageMonitor);
    // Coordinates are typed as degrees, a hemisphere letter, minutes and seconds; for example
    // "78N13 23" is 78°13'23" north. ApplyClicked then recomputes everything for the new place.
    f.MonitorPage()->EditLatitude->setText("78N13 23");
    f.MonitorPage()->EditLongitude->setText("15E38 47");
    f.ApplyClicked();
    // Streaming each label's objectName names the one that failed, since the loop otherwise
    // reports every failure at the same line.
    for (QLabel* l : {info->LblSunrise, info->LblSunset, info->LblTomorrowRise, info->LblYesterdaySet})
        EXPECT_EQ(l->text(), "None") << l->objectName().toStdString();
    EXPECT_EQ(info->LblSect->text(), "No unequal hours");
    EXPECT_EQ(info->LblExecutes->text(), "No unequal hours today");
    EXPECT_TRUE(info->ImgSect->pixmap().isNull());
    EXPECT_TRUE(info->LblGoesAboutGlyph->text().isEmpty());
    EXPECT_TRUE(info->LblExecutesGlyph->text().isEmpty());
    // The hour fields use an em dash rather than "None", so they are checked apart from the
    // sun-time labels.
    for (QLabel* l : {info->LblGoesAbout, info->LblHourBegins, info->LblHourEnds, info->LblMinElapsed,
                      info->LblMinRemain})
        EXPECT_EQ(l->text(), QStringLiteral("\u2014")) << l->objectName().toStdString();
    EXPECT_TRUE(info->MemoDelineation->toPlainText().startsWith("No unequal hours")) << info->MemoDelineation->toPlainText().toStdString();
    // Without an hour, the tray falls back to the "PROGRAM" icon and the window title starts with
    // the no-hours text.
    EXPECT_EQ(f.HourIconShown(), "PROGRAM");
    EXPECT_TRUE(f.windowTitle().startsWith("No unequal hours today"));
    // Back home, everything returns.
    f.MonitorPage()->EditLatitude->setText("44N3 7");
    f.MonitorPage()->EditLongitude->setText("123W5 12");
    f.ApplyClicked();
    EXPECT_EQ(info->LblExecutes->text(), "Mars");
    EXPECT_FALSE(info->LblExecutesGlyph->text().isEmpty());
    EXPECT_EQ(f.HourIconShown(), "XPMARS");
    EXPECT_EQ(info->LblSect->text(), "Diurnal");
}

TEST(MonitorFaults, TheDelineationFollowsTheHourAtOnce) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();  // a quarter of a second: long before the refresh ten seconds after showing
    TFormQuorvel& f = *rig.form;
    TMonitorInfoPage* info = f.InfoPage();
    const std::string folder = FoldersOf(rig).HourData;
    // Reads the delineation file for the clock's current diurnal flag, sect watcher and planetary
    // hour. A failed read yields "?", which makes the comparison fail. CRLF is turned into LF
    // because the memo's text is compared with "\n" line ends.
    auto expected = [&] {
        const TCMDateTime& m = f.Clock().Moment();
        QString text = QString::fromStdString(ReadDelineation(folder, m.Diurnal(), m.SectWatcher(), m.PlanetaryHr()).value_or("?"));
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    EXPECT_FALSE(info->MemoDelineation->toPlainText().isEmpty());
    EXPECT_EQ(info->MemoDelineation->toPlainText().toStdString(), expected().toStdString());
    // Another place, applied from the "&Monitor" page: Delhi is in its night.
    f.ShowPage(TFormQuorvel::PageMonitor);
    f.MonitorPage()->EditLatitude->setText("28N36 50");
    f.MonitorPage()->EditLongitude->setText("77E12 32");
    f.ApplyClicked();
    // At 19:30 UT it is about 01:00 in Delhi, so the moment is nocturnal and the delineation must
    // switch to the night text.
    EXPECT_FALSE(f.Clock().Moment().Diurnal());
    EXPECT_EQ(info->MemoDelineation->toPlainText(), expected());
    // The next hour, on the next update.
    rig.now += 2.0 / 24.0;
    f.UpdateSiderealIconTrayStats();
    EXPECT_EQ(info->MemoDelineation->toPlainText(), expected());
}

TEST(MonitorFaults, TheHoursPageKeepsTheSearchTheUserChanged) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    TFormQuorvel& f = *rig.form;
    TMonitorHoursPage* h = f.HoursPage();
    f.ShowPage(TFormQuorvel::PageHours);
    // Today's date is kept here to compare with a fresh rig whose search fields are never touched.
    const QString today = h->EditSearchDate->text();
    // Each field is selected and retyped through QTest, as a user would, instead of being set with
    // setText.
    h->EditSearchDate->selectAll();
    QTest::keyClicks(h->EditSearchDate, "12/21/2024");
    h->EditSearchLatitude->selectAll();
    QTest::keyClicks(h->EditSearchLatitude, "47N36 32");
    h->EditSearchLongitude->selectAll();
    QTest::keyClicks(h->EditSearchLongitude, "122W19 59");
    // On failure, the message streams the last logged text and all three fields with the heading,
    // to show why FindHours refused.
    ASSERT_TRUE(h->FindHours()) << (f.Messenger().Log.empty() ? std::string() : f.Messenger().Log.back().text.toStdString())
                                << h->EditSearchDate->text().toStdString() << "|" << h->EditSearchLatitude->text().toStdString()
                                << "|" << h->EditSearchLongitude->text().toStdString() << "|" << h->STHourList->text().toStdString();
    const QString heading = h->STHourList->text();
    // Leaving for two other pages and coming back must keep the typed search and its result
    // heading.
    f.ShowPage(TFormQuorvel::PageInfo);
    f.ShowPage(TFormQuorvel::PageAbout);
    f.ShowPage(TFormQuorvel::PageHours);
    EXPECT_EQ(h->EditSearchDate->text(), "12/21/2024");
    EXPECT_EQ(h->EditSearchLatitude->text(), "47N36 32");
    EXPECT_EQ(h->EditSearchLongitude->text(), "122W19 59");
    EXPECT_EQ(h->STHourList->text(), heading);
    // Untouched, the search follows the monitor's place and today.
    MonitorRig fresh(kEugeneNoon);
    fresh.Start();
    fresh.form->ShowPage(TFormQuorvel::PageHours);
    fresh.form->ShowPage(TFormQuorvel::PageInfo);
    fresh.form->ShowPage(TFormQuorvel::PageHours);
    EXPECT_EQ(fresh.form->HoursPage()->EditSearchDate->text(), today);
    EXPECT_EQ(fresh.form->HoursPage()->EditSearchLatitude->text(), "44N3 7");
}

TEST(MonitorFaults, TheZoneChooserOpensOnTheZoneInUse) {
    struct Case {
        const char* zoneText;
        double hours;
        const char* chosen;
    };
    // Each case gives the stored zone text, its hours with east negative, and the entry the
    // chooser must select. "EST +5" must match "EST +5:00", and "Asia/Tokyo (JST)" must match
    // "Asia/Tokyo".
    const Case cases[] = {{"PDT +7:00", 7.0, "PDT +7:00"},
                          {"EST +5", 5.0, "EST +5:00"},
                          {"Europe/Paris", -2.0, "Europe/Paris"},
                          {"Asia/Tokyo (JST)", -9.0, "Asia/Tokyo"}};
    for (const Case& c : cases) {
        MonitorRig rig(kEugeneNoon, c.zoneText, c.hours);
        rig.Start();
        TFormQuorvel& f = *rig.form;
        f.ShowPage(TFormQuorvel::PageMonitor);
        // Passing false opens the chooser for the monitor's zone. Passing true, as done later,
        // opens it for the search's own zone.
        f.OpenTimeZoneChooser(false);
        ASSERT_NE(f.TimeZoneChooser(), nullptr);
        EXPECT_TRUE(f.TimeZoneChooser()->HasChoice()) << c.zoneText;
        EXPECT_EQ(f.TimeZoneChooser()->ChosenZoneText().toStdString(), c.chosen);
        // Closing the chooser and waiting lets it go before the next rig starts.
        f.TimeZoneChooser()->close();
        QTest::qWait(10);
    }
    // The search has its own zone, and the chooser opens on that one.
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    rig.form->ShowPage(TFormQuorvel::PageHours);
    rig.form->HoursPage()->ChooseSearchZone(5.0, "EST +5:00");
    rig.form->OpenTimeZoneChooser(true);
    EXPECT_EQ(rig.form->TimeZoneChooser()->ChosenZoneText(), "EST +5:00");
}

TEST(MonitorFaults, ASavedLocationKeepsItsZoneAndObserver) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    TFormQuorvel& f = *rig.form;
    f.ShowPage(TFormQuorvel::PageMonitor);
    TMonitorPage* p = f.MonitorPage();
    p->EditPlace->setText("Paris");
    p->EditLatitude->setText("48N51 24");
    p->EditLongitude->setText("2E21 8");
    p->SEAltitude->setValue(35);
    p->SETemp->setValue(-3);
    p->SEPress->setValue(990);
    // Zone, place and observer values are set before BtnAddLocation saves them as one location.
    p->SetZone(-2.0, "Europe/Paris");
    p->BtnAddLocation->click();
    // Somewhere else, then Paris again from the list.
    p->EditPlace->setText("Elsewhere");
    p->SEAltitude->setValue(1000);
    p->SETemp->setValue(30);
    p->SEPress->setValue(1100);
    // Everything is changed afterwards, so the restore can only succeed by reading the saved entry
    // back.
    p->SetZone(5.0, "EST +5:00");
    // ReloadLocations re-reads the list from the store, where Paris must be the only entry.
    p->ReloadLocations();
    ASSERT_EQ(p->LBLocations->count(), 1);
    p->LBLocations->item(0)->setSelected(true);
    p->RestoreSelectedLocation();
    EXPECT_EQ(p->EditPlace->text(), "Paris");
    EXPECT_EQ(p->SEAltitude->value(), 35);
    EXPECT_EQ(p->SETemp->value(), -3);
    EXPECT_EQ(p->SEPress->value(), 990);
    EXPECT_EQ(p->EditTimeZone->text(), "Europe/Paris");
    EXPECT_DOUBLE_EQ(p->ZoneHours(), -2.0);
    // A saved location whose latitude does not read is refused, naming it.
    rig.store->WriteString("QuorvelF\\Locations", "Broken", "fPlace", "Broken");
    rig.store->WriteString("QuorvelF\\Locations", "Broken", "fLatitude", "95N0 0");
    p->ReloadLocations();
    p->LBLocations->clearSelection();
    // first() assumes the entry was listed; an empty result here would be undefined behaviour, not
    // a test failure.
    p->LBLocations->findItems("Broken", Qt::MatchExactly).first()->setSelected(true);
    p->RestoreSelectedLocation();
    EXPECT_TRUE(f.Messenger().Log.back().text.contains("Broken"));
    EXPECT_EQ(p->EditPlace->text(), "Paris");
}

TEST(MonitorFaults, ADamagedAlertsFileIsNamedSetAsideAndTheStartGoesOn) {
    MonitorRig rig(kEugeneNoon);
    const std::string alerts = FoldersOf(rig).AlertsRet;
    std::filesystem::create_directories(std::filesystem::path(alerts).parent_path());
    {
        std::ofstream out(alerts, std::ios::binary);
        // Records are CRLF-separated lines. The trailing "xx" is where the read must fail, after
        // one alert has been read.
        out << "2\r\nfirst\r\n-1\r\n0\r\n2\r\nSilent Alert\r\n0\r\n3\r\nsecond\r\nxx\r\n";
    }
    rig.Start();
    TFormQuorvel& f = *rig.form;
    ASSERT_FALSE(f.Messenger().Log.empty());
    // The warning must be the first message, and it must name both the damaged file and the path
    // of the copy set aside.
    const auto& shown = f.Messenger().Log.front();
    EXPECT_EQ(shown.kind, TMessenger::Kind::Warning);
    EXPECT_TRUE(shown.text.contains(QString::fromStdString(alerts))) << shown.text.toStdString();
    EXPECT_FALSE(f.Alerts().DamagedCopy().empty());
    EXPECT_TRUE(shown.text.contains(QString::fromStdString(f.Alerts().DamagedCopy())));
    EXPECT_TRUE(std::filesystem::exists(f.Alerts().DamagedCopy()));
    // The program started all the same, with the alert read before the fault.
    EXPECT_GE(f.UpdateCount(), 1);
    EXPECT_EQ(f.AlertsPage()->LBAlert->count(), 1);
    // Showing the window again says nothing more.
    const size_t said = f.Messenger().Log.size();
    f.hide();
    f.show();
    EXPECT_EQ(f.Messenger().Log.size(), said);
}

TEST(MonitorFaults, AStoredPlaceThatDoesNotReadFallsBackToTheDefaultWithANote) {
    // 95° exceeds the 90° latitude limit, and "44N99 99" has minutes and seconds above 59. Both
    // are written before Start, so they are read at start-up.
    for (const char* latitude : {"95N0 0", "44N99 99"}) {
        MonitorRig rig(kEugeneNoon);
        rig.store->WriteString("QuorvelF", "Settings", "fPlace", "Atlantis");
        rig.store->WriteString("QuorvelF", "Settings", "fLatitude", latitude);
        rig.Start();
        TFormQuorvel& f = *rig.form;
        EXPECT_TRUE(Logged(f.Messenger(), QString::fromLatin1(latitude))) << latitude;
        EXPECT_EQ(f.MonitorPage()->EditPlace->text(), "Eugene, Oregon");
        EXPECT_EQ(f.MonitorPage()->EditLatitude->text(), "44N3 7");
        // A sunrise beginning "5:29:" is Eugene's on this date, which shows the fallback place is
        // also what the computation uses.
        EXPECT_TRUE(f.InfoPage()->LblSunrise->text().startsWith("5:29:")) << f.InfoPage()->LblSunrise->text().toStdString();
    }
}

TEST(MonitorFaults, HelpWithoutAViewerSaysSoAndNamesTheGuide) {
    MonitorRig rig(kEugeneNoon);
    TFormQuorvel& f = *rig.form;
    // An Opener returning false behaves as if no browser or HTML viewer could open the page.
    f.Help().Opener = [](const QUrl&) { return false; };
    f.PageControl()->setCurrentIndex(TFormQuorvel::PageAlerts);
    f.HelpClicked();
    ASSERT_FALSE(f.Messenger().Log.empty());
    const QString text = f.Messenger().Log.back().text;
    // The message is expected to hold the native-separator path of context 720, the page paired
    // with the alerts tab in this test.
    const QString page = QDir::toNativeSeparators(f.Help().UrlOfContext(720).toLocalFile());
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(text.contains(page)) << text.toStdString();
    EXPECT_TRUE(text.startsWith("No web browser or HTML viewer")) << text.toStdString();
    // A guide that is not installed names the folder looked in.
    THelpViewer missing(rig.dir.filePath(QStringLiteral("nohelp")));
    QString said;
    missing.OnFailure = [&said](const QString& t) { said = t; };
    EXPECT_FALSE(missing.ShowContext(645));
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(rig.dir.filePath(QStringLiteral("nohelp"))))) << said.toStdString();
}

TEST(MonitorFaults, AnAlertMayAlsoRaiseADesktopNotificationOnce) {
    for (bool notify : {false, true}) {
        MonitorRig rig(kEugeneNoon);
        rig.Start();
        TFormQuorvel& f = *rig.form;
        EXPECT_FALSE(f.AlertsPage()->CBAlertNotify->isChecked());  // off by default
        f.ShowPage(TFormQuorvel::PageAlerts);
        f.AlertsPage()->CBAlertNotify->setChecked(notify);
        f.ApplyClicked();
        // Applying stores the choice as "1" or "0" under fAlertNotify.
        EXPECT_EQ(rig.store->ReadRaw("QuorvelF", "Settings", "fAlertNotify"), notify ? "1" : "0");
        // A degree alert on the ascendant's present degree: true now.
        const int degree = static_cast<int>(f.AscLong());
        AlertChoice c;
        c.name = "Rising";
        c.planetAlert = false;
        c.sign = degree / 30;
        c.degree = degree % 30;
        c.type = 2;
        // Add returns an empty optional when the alert is accepted.
        ASSERT_FALSE(f.Alerts().Add(c).has_value());
        // Two updates with the condition still true must raise one notification, not one per
        // update.
        f.UpdateSiderealIconTrayStats();
        f.UpdateSiderealIconTrayStats();
        ASSERT_EQ(f.AlertCond(), 1);
        // One notification per activation, not one per update.
        ASSERT_EQ(f.Notifications().size(), notify ? 1 : 0);
        if (notify) {
            EXPECT_TRUE(f.Notifications().first().contains("Rising"));
            EXPECT_TRUE(f.Notifications().first().contains("crosses ascendant"));
        }
    }
}

}  // namespace
}  // namespace quorvel
