// The monitor window: start-up, the update, timers per page, pages' controls,
// first run, no notification area.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSystemTrayIcon>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/chartwindow/DoEditorF.h"
#include "ui/monitor/MonitorAboutPage.h"
#include "ui/monitor/MonitorAlertsPage.h"
#include "ui/monitor/MonitorHoursPage.h"
#include "ui/monitor/MonitorInfoPage.h"
#include "ui/monitor/MonitorListsPages.h"
#include "ui/monitor/MonitorOptionsPage.h"
#include "ui/monitor/MonitorPage.h"
#include "time/PlanetaryHourEngine.h"

namespace quorvel {
namespace {

using test::JD;
using test::MonitorRig;

// Friday 21 June 2024, 12:30 PDT (19:30 UT), at the default place, Eugene.
const double kEugeneNoon = JD(2024, 6, 21, 19.5);

// Start with an empty second rig argument runs the first-run path on an empty profile. The flag is
// read back with "?" as its fallback, so a missing key fails the check instead of passing as "0".
TEST(MonitorWindow, FirstRunOnAnEmptyProfile) {
    MonitorRig rig(kEugeneNoon, "");
    rig.Start();
    SettingsStore& store = *rig.store;
    EXPECT_EQ(store.ReadString("", "QuorvelF", "Q8FirstTimeUser", "?"), "0");
    // The six category chart files, registered and made as empty chart files.
    const UserFolderPaths folders = GetDefaultPaths(rig.dir.filePath(QStringLiteral("Documents")).toStdString());
    // Each name in kCategoryChartFiles must be registered under SaveChartF/Files, keyed and valued
    // by its full path in the default Files folder, and must also exist on disk there.
    for (auto name : kCategoryChartFiles) {
        const std::string path = JoinPath(folders.Files, name);
        EXPECT_EQ(store.ReadString("SaveChartF", "Files", path, ""), path);
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path))) << path;
    }
    // HourData is the folder the Options page shows as the delineation path. After first run it
    // must hold DSaturnMars.txt.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(JoinPath(folders.HourData, "DSaturnMars.txt"))));
    // The pages show the defaults; the zone follows the computer's.
    TMonitorPage* page = rig.form->MonitorPage();
    EXPECT_EQ(page->EditPlace->text(), "Eugene, Oregon");
    // Coordinates are written as degrees, hemisphere letter, minutes and seconds. For example,
    // "44N3 7" reads as 44 degrees 3 minutes 7 seconds north, which is the same order as the
    // "DD^MM_SS" form in the latitude message.
    EXPECT_EQ(page->EditLatitude->text(), "44N3 7");
    EXPECT_EQ(page->EditLongitude->text(), "123W5 12");
    // With no stored zone, the field only has to start with "System". The rest of it comes from
    // the host's own zone, so it is not compared.
    EXPECT_TRUE(page->EditTimeZone->text().startsWith("System"));
    EXPECT_EQ(page->CBUpdateFreq->currentText(), "Every 10 Seconds");
    EXPECT_TRUE(page->RBChimes->isChecked());
    EXPECT_EQ(rig.form->OptionsPage()->EditDelineationPath->text().toStdString(), folders.HourData);
    // The default "Every 10 Seconds" choice shows up as a 10000 ms sidereal timer. Choosing index
    // 0 gives 1000 ms instead (see SettingsRoundTripThroughTheWindow).
    EXPECT_EQ(rig.form->SiderealUpdate().interval(), 10000);
    // Nothing went wrong on the way.
    for (const auto& m : rig.form->Messenger().Log) ADD_FAILURE() << m.text.toStdString();
}

TEST(MonitorWindow, UpdateShowsTheHourOfAKnownPlaceAndMoment) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    TMonitorInfoPage* info = rig.form->InfoPage();
    EXPECT_EQ(info->LblGoesAbout->text(), "Venus");  // Friday
    // Sunrise at 5:29 and sunset at 8:58 PM give a day of about 929 minutes, so each of its twelve
    // hours lasts about 77.4 minutes. At 12:30, about 421 minutes have passed since sunrise, and
    // 421 / 77.4 is about 5.4, which falls in the sixth hour. Counting six along from Venus gives
    // Mars.
    EXPECT_EQ(info->LblExecutes->text(), "Mars");    // sixth hour of the day
    EXPECT_EQ(info->LblSect->text(), "Diurnal");
    EXPECT_EQ(info->SectPicture(), "DIURNAL");
    EXPECT_TRUE(info->LblDateTime->text().startsWith("Friday, ")) << info->LblDateTime->text().toStdString();
    EXPECT_TRUE(info->LblDateTime->text().endsWith("12:30:00 PM"));
    // LblGMT shows universal time. Local 12:30 PM plus the 7 hours of PDT gives 7:30 PM.
    EXPECT_EQ(info->LblGMT->text(), "7:30:00 PM");
    // Only the hour and minute of sunrise and sunset are fixed. The seconds are left to the
    // precision of the sun search.
    EXPECT_TRUE(info->LblSunrise->text().startsWith("5:29:")) << info->LblSunrise->text().toStdString();
    EXPECT_TRUE(info->LblSunset->text().startsWith("8:58:")) << info->LblSunset->text().toStdString();
    // Local sidereal time is only checked for its "h ... s" shape, not for a value.
    EXPECT_TRUE(info->LblLST->text().contains(" h ") && info->LblLST->text().endsWith(" s"));
    // Caption and hint agree; the hint reads as the tray tip.
    const QString hint = rig.form->HourHint();
    // The hint names the ruler of the current hour first and ends with the minutes left in that
    // hour. The same string must be the window caption.
    EXPECT_TRUE(hint.startsWith("Mars Hour: ")) << hint.toStdString();
    EXPECT_TRUE(hint.endsWith(" minutes to go "));
    EXPECT_EQ(rig.form->windowTitle(), hint);
    // XPMARS is the Mars-hour icon while fXpIcon is at its default. With fXpIcon off, the same
    // hour shows ARES instead (see ClassicIconsWhenTheOptionIsOff).
    EXPECT_EQ(rig.form->HourIconShown(), "XPMARS");
    // The rising sign follows the present ascendant.
    EXPECT_EQ(rig.form->RisingSignIndex(), SignIndexOfLongitude(rig.form->AscLong()));
    // The window's rising-sign hint breaks its line with "\r". The tray tip in
    // WithNotificationAreaItHidesIntoTwoIcons is checked with "\n".
    EXPECT_TRUE(rig.form->RisingSignHint().contains(" rising, \rAsc: "));
    // The delineation of the pair shown.
    rig.form->PageChanged();
    EXPECT_FALSE(info->MemoDelineation->toPlainText().isEmpty());
    EXPECT_FALSE(info->MemoDelineation->toPlainText().startsWith("Cannot open"));
}

// RiseSetCalls counts sunrise and sunset searches. Fifty updates ten seconds apart cover 500
// seconds of the same day at the same place, so the count taken after Start must stay the same.
TEST(MonitorWindow, SunTimesAreSearchedOncePerDayAndPlace) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    const long calls = rig.form->Clock().Sun().RiseSetCalls();
    for (int i = 0; i < 50; ++i) {
        // rig.now is a Julian day, so 10 / 86400 advances it by ten seconds.
        rig.now += 10.0 / 86400.0;
        rig.form->UpdateSiderealIconTrayStats();
    }
    EXPECT_EQ(rig.form->Clock().Sun().RiseSetCalls(), calls);
}

TEST(MonitorWindow, UpdateTimersStopOnTheEditingPagesAndStartAgain) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    TFormQuorvel& f = *rig.form;
    // This is an ASSERT because the loop treats Info both as the starting page and as the page it
    // returns to.
    ASSERT_EQ(f.PageControl()->currentIndex(), TFormQuorvel::PageInfo);
    EXPECT_TRUE(f.SiderealUpdate().isActive());
    for (int page : {TFormQuorvel::PageMonitor, TFormQuorvel::PageAlerts, TFormQuorvel::PageOptions,
                     TFormQuorvel::PageHours}) {
        f.PageControl()->setCurrentIndex(page);
        EXPECT_FALSE(f.SiderealUpdate().isActive()) << page;
        EXPECT_FALSE(f.PlanetUpdate().isActive()) << page;
        // The alert sound timer is only required to stop on editing pages. It is not checked after
        // returning to Info.
        EXPECT_FALSE(f.AlertSoundTimer().isActive()) << page;
        f.PageControl()->setCurrentIndex(TFormQuorvel::PageInfo);
        EXPECT_TRUE(f.SiderealUpdate().isActive()) << page;
        EXPECT_TRUE(f.PlanetUpdate().isActive()) << page;
    }
    // The About page is no editing page; "O&K" leaves the timers running.
    f.PageControl()->setCurrentIndex(TFormQuorvel::PageAbout);
    EXPECT_TRUE(f.SiderealUpdate().isActive());
    f.PageControl()->setCurrentIndex(TFormQuorvel::PageOptions);
    // OK on the Options page applies the changes, goes back to Info and leaves the sidereal timer
    // running.
    f.OKClicked();
    EXPECT_TRUE(f.SiderealUpdate().isActive());
    EXPECT_EQ(f.PageControl()->currentIndex(), TFormQuorvel::PageInfo);
}

TEST(MonitorWindow, WithoutNotificationAreaTheWindowStaysAndCloseMinimises) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    TFormQuorvel& f = *rig.form;
    EXPECT_FALSE(f.TrayMode());
    // With no notification area, no hour icon is created, so HourTray stays null.
    EXPECT_EQ(f.HourTray(), nullptr);
    // The start-up timer ran the first update but did not hide the window.
    EXPECT_GE(f.UpdateCount(), 1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.HideForm().isActive());
    // The close box keeps the program: the window goes down to the task bar.
    f.PageControl()->setCurrentIndex(TFormQuorvel::PageMonitor);
    // Closing from an editing page does not end the program. The short wait lets queued events
    // run; afterwards the window is minimised but still visible, it is back on Info, and the
    // sidereal timer is running again.
    f.close();
    QTest::qWait(20);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.isMinimized());
    EXPECT_EQ(f.PageControl()->currentIndex(), TFormQuorvel::PageInfo);
    EXPECT_TRUE(f.SiderealUpdate().isActive());
    // "&X" ends it.
    f.findChild<QPushButton*>("BtnExit")->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.SiderealUpdate().isActive());
    EXPECT_FALSE(f.PlanetUpdate().isActive());
}

TEST(MonitorWindow, TipNeverOver127CharactersWithALongActiveAlert) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    TFormQuorvel& f = *rig.form;
    // A degree alert on the present ascendant's degree, with a very long name.
    const int asc = WholeDegree(f.AscLong());
    AlertChoice c;
    // This name is 200 'A' characters plus " crossing", 209 characters in all, so the hint has to
    // be cut to fit 127 bytes.
    c.name = std::string(200, 'A') + " crossing";
    c.planetAlert = false;
    c.sign = asc / 30;
    c.degree = asc % 30;
    c.angle = 0;
    c.type = 2;  // silent
    // Add and Clear are required to return an empty optional here. A filled optional would make
    // the assertion stop the test.
    ASSERT_FALSE(f.Alerts().Add(c).has_value());
    f.UpdateSiderealIconTrayStats();
    // An active alert sets AlertCond to 1 and puts an "A" in front of the hour icon's name.
    EXPECT_EQ(f.AlertCond(), 1);
    EXPECT_EQ(f.HourIconShown(), "AXPMARS");
    // The limit is counted in UTF-8 bytes, not characters. The "AAAA" start shows that the alert
    // name leads the hint.
    EXPECT_LE(f.HourHint().toUtf8().size(), 127);
    EXPECT_TRUE(f.HourHint().startsWith("AAAA"));
    // A ruler name of several bytes per character is never cut in half.
    c.name = std::string(60, '\xC3') + "";
    std::string accented;
    // Seventy two-byte characters make 140 bytes, over the limit. A cut after an odd byte would
    // split a character, and decoding it would produce the replacement character that the next
    // check rules out.
    for (int i = 0; i < 70; ++i) accented += "\xC3\xA9";  // é
    c.name = accented;
    // Clearing before adding again leaves the accented alert as the only active one.
    ASSERT_TRUE(f.Alerts().Clear() == std::nullopt);
    ASSERT_FALSE(f.Alerts().Add(c).has_value());
    f.UpdateSiderealIconTrayStats();
    EXPECT_LE(f.HourHint().toUtf8().size(), 127);
    EXPECT_FALSE(f.HourHint().contains(QChar::ReplacementCharacter));
    // Clearing the alerts brings back the plain icon.
    ASSERT_TRUE(f.Alerts().Clear() == std::nullopt);
    f.UpdateSiderealIconTrayStats();
    // With no alerts left, AlertCond returns to 0 and the icon loses its "A" prefix.
    EXPECT_EQ(f.AlertCond(), 0);
    EXPECT_EQ(f.HourIconShown(), "XPMARS");
}

TEST(MonitorWindow, ClassicIconsWhenTheOptionIsOff) {
    MonitorRig rig(kEugeneNoon);
    // The option is written before Start so that it is read at start-up. The Mars hour then shows
    // the classic ARES icon.
    rig.store->WriteBool("QuorvelF", "Settings", "fXpIcon", false);
    rig.Start();
    EXPECT_EQ(rig.form->HourIconShown(), "ARES");
}

TEST(MonitorWindow, HoursPageListsTheScheduleOfAKnownPlaceAndDate) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    TFormQuorvel& f = *rig.form;
    f.ShowPage(TFormQuorvel::PageHours);
    TMonitorHoursPage* h = f.HoursPage();
    // Filled from the monitor's place and today.
    EXPECT_EQ(h->EditSearchLatitude->text(), "44N3 7");
    EXPECT_EQ(h->EditSearchLongitude->text(), "123W5 12");
    // The search zone has the same sign as the monitor's: the hours added to local time to get
    // universal time. For example, 12:30 plus 7 gives 19:30 UT for PDT.
    EXPECT_DOUBLE_EQ(h->SearchZone(), 7.0);
    ASSERT_EQ(h->LVHours->topLevelItemCount(), 12);
    // Each hour takes the next planet in the order Saturn, Jupiter, Mars, Sun, Venus, Mercury,
    // Moon, wrapping around. Starting from Venus, Friday's ruler, the twelve day hours run as
    // listed.
    const char* day[] = {"Venus", "Mercury", "Moon", "Saturn", "Jupiter", "Mars",
                         "Sun",   "Venus",   "Mercury", "Moon", "Saturn", "Jupiter"};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(h->LVHours->topLevelItem(k)->text(0), day[k]) << k;
    EXPECT_TRUE(h->LVHours->topLevelItem(0)->text(1).startsWith("5:29:"));
    EXPECT_TRUE(h->STHourList->text().startsWith("Hours Since Sunrise: "));
    EXPECT_TRUE(h->BtnExport->isEnabled());
    // Lines() holds the export text, one "X hr begins: time" line per hour.
    EXPECT_TRUE(h->Lines().first().startsWith("Venus hr begins: 5:29:"));
    // The night after it: Friday's first night hour is Mars; hours run past midnight.
    h->RBNight->setChecked(true);
    ASSERT_EQ(h->LVHours->topLevelItemCount(), 12);
    EXPECT_EQ(h->LVHours->topLevelItem(0)->text(0), "Mars");
    EXPECT_TRUE(h->LVHours->topLevelItem(0)->text(1).startsWith("8:58:"));
    // The last night hour starts after midnight and before the next sunrise, so its time ends in
    // AM.
    EXPECT_TRUE(h->LVHours->topLevelItem(11)->text(1).endsWith("AM"));
    EXPECT_TRUE(h->STHourList->text().startsWith("Hours Since Sunset: "));
    // A date that does not read: the message, and today's date back in the field.
    h->EditSearchDate->setText("31/31/31/31");
    EXPECT_FALSE(h->FindHours());
    EXPECT_TRUE(f.Messenger().Log.back().text.startsWith("Date must be in the form of x/y/z"));
    EXPECT_EQ(h->EditSearchDate->text(), "6/21/2024");
    // Exported into the editor: heading, empty line, the twelve lines, empty line.
    h->FindHours();
    h->BtnExport->click();
    ASSERT_NE(f.ExportEditor(), nullptr);
    const QStringList text = f.ExportEditor()->PlainText().split('\n');
    // The export has a heading, an empty line, twelve hour lines and an empty line, 15 rows in all
    // (0 to 14). The check uses GE because a trailing newline gives split an extra empty item.
    ASSERT_GE(text.size(), 15);
    EXPECT_EQ(text[0], h->Heading());
    EXPECT_EQ(text[1], "");
    EXPECT_TRUE(text[2].startsWith("Mars hr begins: "));
    EXPECT_EQ(text[14], "");
    // The document is marked unmodified before close, so the editor closes with no pending edits.
    f.ExportEditor()->Editor()->document()->setModified(false);
    f.ExportEditor()->close();
}

TEST(MonitorWindow, SettingsRoundTripThroughTheWindow) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    TFormQuorvel& f = *rig.form;
    f.ShowPage(TFormQuorvel::PageMonitor);
    // Index 0 is stored as fUpdateFreq "0" and gives a 1000 ms sidereal timer.
    f.MonitorPage()->CBUpdateFreq->setCurrentIndex(0);
    // RBTheme and RBChimes are exclusive, so checking the theme stores fTheme "1" and fChimes "0".
    f.MonitorPage()->RBTheme->setChecked(true);
    f.OptionsPage()->CBHouseSys->setCurrentIndex(0);
    // Start-at-login is kept as autostart/quorvel.desktop under the rig's folder. It is written on
    // Apply and removed by SaveSettings once the box is unchecked.
    f.OptionsPage()->CBStartAtLogin->setChecked(true);
    f.ApplyClicked();
    EXPECT_EQ(f.Messenger().Log.back().text, "Settings have been applied.");
    EXPECT_EQ(f.Messenger().Log.back().kind, TMessenger::Kind::Note);
    EXPECT_EQ(rig.store->ReadString("QuorvelF", "Settings", "fUpdateFreq", ""), "0");
    EXPECT_EQ(rig.store->ReadString("QuorvelF", "Settings", "fTheme", ""), "1");
    EXPECT_EQ(rig.store->ReadString("QuorvelF", "Settings", "fChimes", ""), "0");
    EXPECT_EQ(rig.store->ReadString("QuorvelF", "Options", "fHouseSys", ""), "0");
    EXPECT_EQ(f.SiderealUpdate().interval(), 1000);
    EXPECT_TRUE(QFileInfo::exists(rig.dir.filePath("autostart/quorvel.desktop")));
    // "&Cancel" brings back what is stored.
    f.ShowPage(TFormQuorvel::PageMonitor);
    // Cancel drops the unapplied index 4 and reloads the stored 0.
    f.MonitorPage()->CBUpdateFreq->setCurrentIndex(4);
    f.CancelClicked();
    EXPECT_EQ(f.MonitorPage()->CBUpdateFreq->currentIndex(), 0);
    f.OptionsPage()->CBStartAtLogin->setChecked(false);
    f.SaveSettings();
    EXPECT_FALSE(QFileInfo::exists(rig.dir.filePath("autostart/quorvel.desktop")));
}

TEST(MonitorWindow, SavedLocationsAndTheirMessages) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    TFormQuorvel& f = *rig.form;
    f.ShowPage(TFormQuorvel::PageMonitor);
    TMonitorPage* p = f.MonitorPage();
    // The first add saves the place now in the fields. Adding again under the same name is refused
    // and the count stays at one.
    p->BtnAddLocation->click();
    ASSERT_EQ(p->LBLocations->count(), 1);
    p->BtnAddLocation->click();
    EXPECT_EQ(f.Messenger().Log.back().text, "You need to type in a unique place name");
    EXPECT_EQ(p->LBLocations->count(), 1);
    p->EditPlace->setText("London");
    p->EditLatitude->setText("51N30 26");
    p->EditLongitude->setText("0W7 39");
    // The different name "London" is accepted, which makes two saved places.
    p->BtnAddLocation->click();
    ASSERT_EQ(p->LBLocations->count(), 2);
    p->LBLocations->clearSelection();
    // Remove with nothing selected only logs a message.
    p->BtnRemoveLocation->click();
    EXPECT_EQ(f.Messenger().Log.back().text, "You need to select a location to remove");
    // Choosing a saved place fills the fields.
    p->LBLocations->item(0)->setSelected(true);
    // Restoring the selected entry copies its saved place back into the fields.
    p->RestoreSelectedLocation();
    EXPECT_EQ(p->EditPlace->text(), "Eugene, Oregon");
    // The preset Yes answers the confirmation. The question text is logged last and the entry
    // goes.
    f.Messenger().Answer = QMessageBox::Yes;
    p->BtnRemoveLocation->click();
    EXPECT_EQ(f.Messenger().Log.back().text, "Are you sure you wish to delete this location?");
    EXPECT_EQ(p->LBLocations->count(), 1);
    // Reopening the page lists what is stored.
    p->ReloadLocations();
    EXPECT_EQ(p->LBLocations->count(), 1);
    // A latitude that does not read is refused and reset.
    p->EditLatitude->setText("95N0");
    // CheckLatitude refuses "95N0", returns false and logs the format message.
    EXPECT_FALSE(p->CheckLatitude());
    EXPECT_TRUE(f.Messenger().Log.back().text.startsWith("Latitude must be in the form of DD^MM_SS"));
}

TEST(MonitorWindow, GeneratedListRefusesAFourthByEveryRoute) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    TFormQuorvel& f = *rig.form;
    TGeneratedPage* g = f.OptionsPage()->GeneratedPage;
    // The selected list starts full at three with one item spare, so any route that moves the
    // spare would make four.
    ASSERT_EQ(g->LBSelected->count(), 3);
    ASSERT_EQ(g->LBUnSelected->count(), 1);
    const std::string limit = "A maximum of 3 Auto-Generated charts can be displayed at a time";
    // Button.
    g->LBUnSelected->item(0)->setSelected(true);
    g->BtnSelect->click();
    EXPECT_EQ(f.Messenger().Log.back().text.toStdString(), limit);
    // Double-click.
    f.Messenger().Log.clear();
    // Emitting the signal directly stands in for a real double-click.
    emit g->LBUnSelected->itemDoubleClicked(g->LBUnSelected->item(0));
    ASSERT_FALSE(f.Messenger().Log.empty());
    EXPECT_EQ(f.Messenger().Log.back().text.toStdString(), limit);
    // Drag.
    f.Messenger().Log.clear();
    g->LBUnSelected->item(0)->setSelected(true);
    // DropFrom drops the source list's selected items at row 0 of the target, standing in for a
    // drag. The refused drop leaves the count at three.
    g->LBSelected->DropFrom(g->LBUnSelected, 0);
    ASSERT_FALSE(f.Messenger().Log.empty());
    EXPECT_EQ(f.Messenger().Log.back().text.toStdString(), limit);
    EXPECT_EQ(g->LBSelected->count(), 3);
    // Dragging within a list reorders it.
    g->LBSelected->clearSelection();
    g->LBSelected->item(2)->setSelected(true);
    const QString moved = g->LBSelected->item(2)->text();
    // A drop within the same list moves item 2 to the top without changing the count.
    g->LBSelected->DropFrom(g->LBSelected, 0);
    EXPECT_EQ(g->LBSelected->item(0)->text(), moved);
    // "Clear Selected List".
    g->BtnClear->click();
    EXPECT_EQ(g->LBSelected->count(), 0);
    // Clear moves all three back, so the unselected list holds 1 + 3 = 4.
    EXPECT_EQ(g->LBUnSelected->count(), 4);
}

TEST(MonitorWindow, DockingListsReset) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    TDockingPage* d = rig.form->OptionsPage()->DockingPage;
    EXPECT_EQ(d->LBFloat->count(), 1);
    EXPECT_EQ(d->LBDocked->count(), 5);
    // Reset moves everything to docked: 1 floating plus 5 docked gives 6 docked.
    d->BtnReset->click();
    EXPECT_EQ(d->LBFloat->count(), 0);
    EXPECT_EQ(d->LBDocked->count(), 6);
    d->LBDocked->item(0)->setSelected(true);
    // Float moves the selected docked item to the floating list.
    d->BtnFloat->click();
    EXPECT_EQ(d->LBFloat->count(), 1);
}

TEST(MonitorWindow, AlertsPageAddDeleteClear) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    TFormQuorvel& f = *rig.form;
    f.ShowPage(TFormQuorvel::PageAlerts);
    TMonitorAlertsPage* a = f.AlertsPage();
    EXPECT_EQ(a->CBPlanet->currentText(), "Sun");
    EXPECT_EQ(a->CBAngle->currentText(), "crosses ascendant");
    EXPECT_TRUE(a->LBSounds->isEnabled());  // "Theme Sound" by default
    EXPECT_FALSE(a->BtnClear->isEnabled());
    a->BtnAdd->click();
    EXPECT_EQ(f.Messenger().Log.back().text, "You forgot to type in an alert name");
    EXPECT_EQ(a->LBAlert->count(), 0);
    a->EditAlertName->setText("Mars rising");
    a->CBPlanet->setCurrentIndex(4);
    a->LBSounds->setCurrentRow(5);
    a->BtnAdd->click();
    ASSERT_EQ(a->LBAlert->count(), 1);
    EXPECT_EQ(a->LBAlert->item(0)->text(), "Mars rising, mars.wav");
    EXPECT_TRUE(a->BtnClear->isEnabled());
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(rig.form->Alerts().FilePath())));
    a->CBAlertType->setCurrentIndex(2);
    EXPECT_FALSE(a->LBSounds->isEnabled());
    a->EditAlertName->setText("Quiet");
    a->BtnAdd->click();
    ASSERT_EQ(a->LBAlert->count(), 2);
    EXPECT_EQ(a->LBAlert->item(1)->text(), "Quiet, Silent Alert");
    // The page reopened reads the file back.
    f.CancelClicked();
    f.ShowPage(TFormQuorvel::PageAlerts);
    ASSERT_EQ(a->LBAlert->count(), 2);
    a->LBAlert->item(1)->setSelected(true);
    f.Messenger().Answer = QMessageBox::Yes;
    a->BtnDelete->click();
    EXPECT_EQ(f.Messenger().Log.back().text, "Are you sure you wish to remove selected alert(s) from the list?");
    EXPECT_EQ(a->LBAlert->count(), 1);
    // Deleting the only alert asks the "remove all" question and deletes the file.
    a->LBAlert->item(0)->setSelected(true);
    a->BtnDelete->click();
    EXPECT_EQ(f.Messenger().Log.back().text, "Are you sure you wish to remove all alerts from the list?");
    EXPECT_EQ(a->LBAlert->count(), 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(rig.form->Alerts().FilePath())));
}

TEST(MonitorWindow, HelpContextsOfThePages) {
    MonitorRig rig(kEugeneNoon);
    // Start is not called: the help context depends only on the current page and the Options tab.
    TFormQuorvel& f = *rig.form;
    f.PageControl()->setCurrentIndex(TFormQuorvel::PageAlerts);
    EXPECT_EQ(f.HelpContext(), 720);
    f.PageControl()->setCurrentIndex(TFormQuorvel::PageOptions);
    // There are seven Options tabs, and the last three all give context 0.
    const int expected[] = {210, 475, 290, 535, 0, 0, 0};
    for (int i = 0; i < 7; ++i) {
        f.OptionsPage()->setCurrentIndex(i);
        EXPECT_EQ(f.HelpContext(), expected[i]) << i;
    }
    // The Monitor, Info, Hours and About pages share one context.
    for (int page : {TFormQuorvel::PageMonitor, TFormQuorvel::PageInfo, TFormQuorvel::PageHours,
                     TFormQuorvel::PageAbout}) {
        f.PageControl()->setCurrentIndex(page);
        EXPECT_EQ(f.HelpContext(), 645);
    }
    // Each context opens a page of the bundled guide.
    QUrl opened;
    // The replaced opener records the URL and reports success, so ShowContext opens nothing
    // outside the test.
    f.Help().Opener = [&opened](const QUrl& u) {
        opened = u;
        return true;
    };
    for (int context : {720, 210, 475, 290, 535, 645}) {
        opened.clear();
        EXPECT_TRUE(f.Help().ShowContext(context));
        EXPECT_TRUE(opened.isLocalFile() && QFileInfo::exists(opened.toLocalFile())) << context;
        // The opened file must exist and be named as PageOfContext says, so the context table and
        // the bundled guide agree.
        EXPECT_EQ(QFileInfo(opened.toLocalFile()).fileName(), THelpViewer::PageOfContext(context));
    }
}

TEST(MonitorWindow, AboutPageShowsTheVersionAndInfoText) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    TMonitorAboutPage* about = rig.form->AboutPage();
    EXPECT_FALSE(about->MemoAbout->toPlainText().isEmpty());
    const QStringList lines = about->MemoInfo->toPlainText().split('\n');
    ASSERT_GE(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith("VersionInfoSize = "));
    EXPECT_EQ(about->LblVersion->text(), lines[4] + " " + lines[3]);
    EXPECT_EQ(about->LblCopyright->text(), lines[5]);
}

TEST(MonitorWindow, TrayMenuOrder) {
    MonitorRig rig(kEugeneNoon);
    QStringList texts;
    // Separators are written as "-" so that the whole menu compares as one list.
    for (QAction* a : rig.form->TrayMenu()->actions()) texts << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(texts, (QStringList{"&Monitor...", "&Alerts...", "&Options...", "Astro &Info...", "&Hours...", "-",
                                  "&Sky...", "-", "A&bout...", "E&xit"}));
    // The double-click falls back to "Astro Info" while there is no chart window.
    rig.form->PageControl()->setCurrentIndex(TFormQuorvel::PageAbout);
    // With no chart window, the default action opens Astro Info.
    rig.form->DefaultAction();
    EXPECT_EQ(rig.form->PageControl()->currentIndex(), TFormQuorvel::PageInfo);
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(MonitorWindow, HoursOfAnotherSeasonUseThatSeasonsOffset) {
    // Today is in summer (daylight saving); the schedule asked for is in winter.
    MonitorRig rig(kEugeneNoon, "America/Los_Angeles", 7.0);
    rig.Start();
    TFormQuorvel& f = *rig.form;
    EXPECT_DOUBLE_EQ(f.ZoneHours(), 7.0);
    f.ShowPage(TFormQuorvel::PageHours);
    TMonitorHoursPage* h = f.HoursPage();
    h->EditSearchDate->setText("12/21/2024");
    // This is an ASSERT because the row read below exists only after a successful search.
    ASSERT_TRUE(h->FindHours());
    // Sunrise in Eugene on the winter solstice is near 7:46 AM standard time.
    EXPECT_TRUE(h->LVHours->topLevelItem(0)->text(1).startsWith("7:4")) << h->LVHours->topLevelItem(0)->text(1).toStdString();
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(MonitorWindow, ZoneChosenInTheChooserIsFollowed) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    TFormQuorvel& f = *rig.form;
    f.ShowPage(TFormQuorvel::PageMonitor);
    // Passing false opens the chooser for the monitor's zone; passing true (further on) opens it
    // for the Hours page's search zone.
    f.OpenTimeZoneChooser(false);
    ASSERT_NE(f.TimeZoneChooser(), nullptr);
    f.TimeZoneChooser()->SetSearchText("Paris");
    f.TimeZoneChooser()->SelectIana("Europe/Paris");
    // Transfer writes the chosen zone name into the monitor's zone field.
    f.TimeZoneChooser()->Transfer();
    EXPECT_EQ(f.MonitorPage()->EditTimeZone->text(), "Europe/Paris");
    // Closing the chooser destroys it.
    QTest::qWait(20);
    EXPECT_EQ(f.TimeZoneChooser(), nullptr);
    f.OKClicked();
    f.UpdateSiderealIconTrayStats();
    // Paris is UT+2 in June, which is -2 in this sign convention.
    EXPECT_DOUBLE_EQ(f.ZoneHours(), -2.0);  // Paris in June
    rig.now = JD(2024, 12, 21, 12.0);
    f.UpdateSiderealIconTrayStats();
    EXPECT_DOUBLE_EQ(f.ZoneHours(), -1.0);  // and in December
    // In December Paris is -1, so 12:00 UT minus -1 gives 13:00, shown as 1:00 PM.
    EXPECT_TRUE(f.InfoPage()->LblDateTime->text().endsWith("1:00:00 PM"));
    // The schedule search has its own zone.
    f.ShowPage(TFormQuorvel::PageHours);
    f.OpenTimeZoneChooser(true);
    // The test expects entry 33 to give a search zone of 5 hours shown as "EST +5:00". Only the
    // Hours page changes; the monitor keeps Europe/Paris.
    f.TimeZoneChooser()->SelectZone(33);
    f.TimeZoneChooser()->Transfer();
    EXPECT_DOUBLE_EQ(f.HoursPage()->SearchZone(), 5.0);
    EXPECT_EQ(f.HoursPage()->EditSearchZone->text(), "EST +5:00");
    EXPECT_EQ(f.MonitorPage()->EditTimeZone->text(), "Europe/Paris");
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(MonitorWindow, TheRefreshAfterShowingKeepsWorkInProgress) {
    MonitorRig rig(kEugeneNoon);
    rig.Start();
    TFormQuorvel& f = *rig.form;
    f.ShowPage(TFormQuorvel::PageHours);
    f.HoursPage()->EditSearchDate->setText("1/1/2000");
    f.ShowPage(TFormQuorvel::PageAlerts);
    f.AlertsPage()->CBPlanet->setCurrentIndex(4);
    // A zero interval fires on the next event-loop pass, and the wait lets that refresh run. The
    // refresh must keep unapplied edits on both pages.
    f.ShowFormTimer().start(0);
    QTest::qWait(30);
    EXPECT_EQ(f.AlertsPage()->CBPlanet->currentIndex(), 4);
    EXPECT_EQ(f.HoursPage()->EditSearchDate->text(), "1/1/2000");
    // The Alerts page is still current and is an editing page, so the refresh does not restart the
    // sidereal timer.
    EXPECT_FALSE(f.SiderealUpdate().isActive());
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(MonitorWindow, WithNotificationAreaItHidesIntoTwoIcons) {
    // The last argument asks for a notification area; the zone text and the 7 hours match the
    // other tests.
    MonitorRig rig(kEugeneNoon, "PDT +7:00", 7.0, true, /*tray=*/true);
    rig.Start();
    TFormQuorvel& f = *rig.form;
    ASSERT_TRUE(f.TrayMode());
    // A fraction of a second after start: no window, two icons, caption = hint.
    EXPECT_FALSE(f.isVisible());
    ASSERT_NE(f.HourTray(), nullptr);
    ASSERT_NE(f.SignTray(), nullptr);
    EXPECT_EQ(f.windowTitle(), f.HourHint());
    EXPECT_EQ(f.HourTray()->toolTip(), f.HourHint());
    // The rising-sign tip breaks its line with "\n".
    EXPECT_TRUE(f.SignTray()->toolTip().contains(" rising, \nAsc: "));
    EXPECT_EQ(f.HourTray()->contextMenu(), f.TrayMenu());
    EXPECT_EQ(f.SignTray()->contextMenu(), f.TrayMenu());
    EXPECT_TRUE(f.SiderealUpdate().isActive());
    // A double-click opens the default page; the close box hides into the tray again.
    emit f.SignTray()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.PageControl()->currentIndex(), TFormQuorvel::PageInfo);
    f.ShowPage(TFormQuorvel::PageOptions);
    EXPECT_FALSE(f.SiderealUpdate().isActive());
    // Closing from an editing page hides into the tray, restarts the sidereal timer and goes back
    // to Info.
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.SiderealUpdate().isActive());
    EXPECT_EQ(f.PageControl()->currentIndex(), TFormQuorvel::PageInfo);
    // "E&xit" from the menu ends it.
    f.TrayMenu()->actions().last()->trigger();
    EXPECT_FALSE(f.SiderealUpdate().isActive());
    EXPECT_FALSE(f.HourTray()->isVisible());
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(MonitorWindow, DoubleClickChoiceOffersCurrentSkyItsDefault) {
    test::MonitorRig rig(JD(2024, 6, 21, 19.5));
    rig.Start();
    TFormQuorvel& f = *rig.form;
    QComboBox* choice = f.OptionsPage()->CBDefaultTab;
    QStringList items;
    for (int i = 0; i < choice->count(); ++i) items << choice->itemText(i);
    EXPECT_EQ(items, (QStringList{QStringLiteral("Current Sky"), QStringLiteral("Astro Info"), QStringLiteral("Hours")}));
    EXPECT_EQ(choice->currentText(), QStringLiteral("Current Sky"));
    // Index 2 is "Hours" and is stored as "2"; choosing index 0 stores "0" again.
    choice->setCurrentIndex(2);
    f.ApplyClicked();
    EXPECT_EQ(rig.store->ReadString("QuorvelF", "Options", "fDefaultTab", ""), "2");
    choice->setCurrentIndex(0);
    f.ApplyClicked();
    EXPECT_EQ(rig.store->ReadString("QuorvelF", "Options", "fDefaultTab", ""), "0");
}

TEST(MonitorWindow, TheGraphicEphemerisOptionsOpenAtTheEphemerisPage) {
    test::MonitorRig rig(JD(2024, 6, 21, 19.5));
    rig.Start();
    TFormQuorvel& f = *rig.form;
    // ShowOptionsPage(1) opens the Ephemeris tab. ShowPage for Options goes back to the first tab,
    // General.
    f.ShowOptionsPage(1);
    EXPECT_EQ(f.OptionsPage()->tabText(f.OptionsPage()->currentIndex()), QStringLiteral("&Ephemeris"));
    // The plain "&Options" command still opens the first page.
    f.ShowPage(TFormQuorvel::PageOptions);
    EXPECT_EQ(f.OptionsPage()->tabText(f.OptionsPage()->currentIndex()), QStringLiteral("&General"));
}

}  // namespace
}  // namespace quorvel
