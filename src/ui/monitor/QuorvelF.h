#pragma once
// TFormQuorvel: the planetary-hours monitor. It lives in the notification
// area as two icons (the ruler of the running hour and the rising sign);
// its window holds the monitor's settings, alerts, options, the present
// astronomical data, the schedule of hours and the About page. Where the
// desktop has no notification area it stays a normal window instead.
#include <QMainWindow>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/chartentry/TimeZoneF.h"
#include "ui/chartwindow/DoEditorF.h"
#include "election/ElectionWatch.h"
#include "calculation/SwEphF.h"
#include "timelords/TimeLordsToday.h"
#include "settings/AlertCollection.h"
#include "ui/monitor/HourIcons.h"
#include "hours/HourSchedule.h"
#include "settings/Locations.h"
#include "settings/MonitorSettings.h"
#include "settings/UserFolders.h"
#include "ui/common/UtilitiesF.h"

class QTabWidget;
class QPushButton;
class QMenu;
class QAction;

namespace quorvel {

class TAtlas;

class SettingsStore;
class TFormSwissEph;
class TMonitorPage;
class TMonitorAlertsPage;
class TMonitorOptionsPage;
class TMonitorInfoPage;
class TMonitorHoursPage;
class TMonitorAboutPage;
class TMonitorSettingsValue;

// Sign 0 (Aries) .. 11 (Pisces) of a longitude; lower bounds inclusive.
int SignIndexOfLongitude(double longitude);
// The rising-sign icon's tip: "Taurus rising, " CR "Asc: ..." CR "MC: ...".
QString RisingSignHintText(double ascendant, const QString& ascText, const QString& mcText);

// What main() builds and hands to the monitor.
struct MonitorServices {
    std::function<double()> Clock;  // the present moment, Julian date UT
    // The atlas of places (opened on first use): the monitor page's place
    // field and the first run's guess at home. None: places are typed.
    std::function<const TAtlas*()> Atlas;
    SettingsStore* Store = nullptr;
    TFormSwissEph* Hub = nullptr;   // the present sky; none: no angles, planets or alerts
    // Told the settings each time they are applied, for the windows that follow them.
    TMonitorSettingsValue* SettingsValue = nullptr;
    UserFolderPaths Folders;        // below the user's documents folder
    std::string DataFolder;         // the program's installed data (sounds, delineations, help)
    std::string ProgramFolder;
    QString Version = QStringLiteral("8.0.0");
    QString AutostartFolder;        // ~/.config/autostart
    QString AutostartExec = QStringLiteral("quorvel");
    // False: behave as on a desktop without a notification area.
    bool UseTray = true;
    // Tests: take the notification area as present even where the platform has none.
    bool AssumeTray = false;
    // Whether the desktop has a notification area now, asked every few
    // seconds (tests switch it); empty: ask the platform (or AssumeTray).
    std::function<bool()> TrayAvailable;
    // Message boxes recorded instead of shown (tests).
    bool RecordMessages = false;
    bool SilentSounds = false;
    // "Current Sky": the present moment as a new chart in the chart window (none: not built).
    std::function<void()> ShowCurrentChart;
    // Shows the export editor as the chart window hosts its tool windows,
    // docked or floating as the "Docked" list says (none: a window of its own).
    std::function<void(QWidget* editor)> HostExportEditor;
    // Asked before "Exit" ends the program (open charts not saved); false
    // keeps it running. None: nothing to ask.
    std::function<bool()> ConfirmQuit;
};

class TFormQuorvel : public QMainWindow {
    Q_OBJECT
public:
    enum Page { PageMonitor = 0, PageAlerts = 1, PageOptions = 2, PageInfo = 3, PageHours = 4, PageAbout = 5 };

    explicit TFormQuorvel(MonitorServices services, QWidget* parent = nullptr);
    ~TFormQuorvel() override;

    // ---- The monitor --------------------------------------------------------
    // One monitor update: the moment, angles, sun times, hour, alerts, sound, texts, icons.
    void UpdateSiderealIconTrayStats();
    void SetGeoConditions();
    void FindCurrentPlanetPositions();
    void FindCurrentAngles();
    // "&X" and "E&xit": stops the timers and ends the program.
    void ShutDownApplication();
    // "Exit" of the window and the tray: ends the program once nothing unsaved is lost.
    void RequestExit();

    // ---- Window and pages -----------------------------------------------------
    // The tray menu's page commands: show, bring to the front, select the page.
    void ShowPage(int page);
    // The "&Options" page opened at one of its sub-pages ("&Ephemeris" is 1).
    void ShowOptionsPage(int subPage);
    // The double-click rule of both icons ("On Double Click, Show...").
    void DefaultAction();
    // Runs the page-change action of the page now in front.
    void PageChanged();
    void EnableUpdateTimers(bool on);
    bool TrayMode() const { return fTrayMode; }
    // Follows the notification area: into the tray when one appears, back to
    // a normal window when it goes away (the program stays reachable).
    void WatchTray();
    QTimer& TrayWatch() { return fTrayWatch; }

    // ---- Settings ---------------------------------------------------------------
    void SaveSettings();     // controls -> store, then applied
    void RestoreSettings();  // store -> controls, then applied
    void SaveFormPos();
    void RestoreFormPos();   // also runs the first-run set-up
    void OKClicked();
    void CancelClicked();
    void ApplyClicked();
    void HelpClicked();
    // The help context of the page in front (0: none).
    int HelpContext() const;

    // ---- State (read by tests and by the other windows) -------------------------
    const MonitorSettings& Settings() const { return fSettings; }
    const QString& HourHint() const { return fHourHint; }
    const QString& AlertHint() const { return fAlertHint; }
    int AlertCond() const { return fAlertCond; }
    QString RisingSignHint() const { return fRisingHint; }
    int RisingSignIndex() const { return fRisingIndex; }
    std::string HourIconShown() const { return fHourIconName; }
    double AscLong() const { return FAscLong; }
    double McLong() const { return FMcLong; }
    double ZoneHours() const { return fZoneHours; }
    TPlanetaryHourClock& Clock() { return fClock; }
    const TPlanetaryHourClock& Clock() const { return fClock; }
    TMessenger& Messenger() { return fMessenger; }
    TSoundPlayer& Sounds() { return *fSounds; }
    THelpViewer& Help() { return fHelp; }
    AlertBook& Alerts() { return fAlerts; }
    // The windows in which the alerts' conditions hold, searched ahead.
    const TElectionWatch& ConditionWatch() const { return fWatch; }
    THourIcons& Icons() { return fIcons; }
    QTabWidget* PageControl() const { return fPages; }
    TMonitorPage* MonitorPage() const { return fMonitorPage; }
    TMonitorAlertsPage* AlertsPage() const { return fAlertsPage; }
    TMonitorOptionsPage* OptionsPage() const { return fOptionsPage; }
    TMonitorInfoPage* InfoPage() const { return fInfoPage; }
    TMonitorHoursPage* HoursPage() const { return fHoursPage; }
    TMonitorAboutPage* AboutPage() const { return fAboutPage; }
    QTimer& SiderealUpdate() { return fSiderealUpdate; }
    QTimer& PlanetUpdate() { return fPlanetUpdate; }
    QTimer& HideForm() { return fHideForm; }
    QTimer& ShowFormTimer() { return fShowFormTimer; }
    QTimer& AlertSoundTimer() { return fAlertSoundTimer; }
    QMenu* TrayMenu() const { return fTrayMenu; }
    QSystemTrayIcon* HourTray() const { return fHourTray; }
    QSystemTrayIcon* SignTray() const { return fSignTray; }
    TFormExportEdit* ExportEditor() const { return fExportEditor; }
    TFormTimeZone* TimeZoneChooser() const { return fTimeZone; }
    bool FirstShowing() const { return fFirstShowing; }
    int UpdateCount() const { return fUpdateCount; }
    // Desktop notifications raised by alerts ("title\ntext"), in order.
    const QStringList& Notifications() const { return fNotifications; }

    // ---- "My chart": the time lords of one stored chart ----------------------
    // Names the chart (a chart file and a chart's name in it; an empty file:
    // none) and stores it with the monitor's settings (section "MyChart").
    // It is cast at the next update, and again only when the file changes.
    void SetMyChart(const std::string& file, const std::string& name);
    const std::string& MyChartFile() const { return fMyChartFile; }
    const std::string& MyChartName() const { return fMyChartName; }
    // The alert raised when one of the periods changes (stored too).
    void SetTimeLordAlert(bool on);
    const TTodayLords& TodayTimeLords() const { return fToday; }
    // The line shown on "Astro &Info" and in the hour icon's tip (empty: no chart).
    const QString& TimeLordsLine() const { return fTimeLordsLine; }
    int MyChartCasts() const { return fMyChartCasts; }
    // "My &Chart...": a chart file, then a chart of it.
    void ChooseMyChart();

    // The zone chooser for the monitor's place or the schedule search.
    void OpenTimeZoneChooser(bool forSearch);
    // Exports the schedule into the Export Editor (created on first use).
    void ExportSchedule(const QString& heading, const QStringList& lines);

signals:
    void MonitorUpdated();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void BuildWindow();
    void BuildTray();
    void CreateTrayIcons();
    void FormShow();
    void HideMonitor();
    void HideFormTimer();
    void ShowFormTimerFired();
    void ApplySettings();
    void ApplyHubOptions();
    void CheckAlerts();
    void SetHourIcon();
    void HourChangeSound();
    void UpdateRisingSignIcon();
    void LoadDelineation();
    // What the delineation shown belongs to: folder, sect, day and hour rulers.
    QString DelineationKey() const;
    bool TrayPresent() const;
    void LeaveTray();
    void NotifyAlert(int index);
    void UpdateTimeLords(double jd);
    void AlertNewPeriod(double jd, const TTodayLords& next);
    void CastMyChart();
    void LoadInfoText();
    void MuteToggled(bool on);
    MonitorSettings DefaultSettings() const;
    QString TodayText() const;

    MonitorServices fServices;
    SettingsStore& fStore;
    MonitorSettings fSettings;
    TPlanetaryHourClock fClock;
    TMessenger fMessenger;
    TSoundPlayer* fSounds = nullptr;
    THelpViewer fHelp;
    THourIcons fIcons;
    AlertBook fAlerts;
    TElectionWatch fWatch;
    std::string fMyChartFile, fMyChartName, fMyChartKey;
    TChartOptions fMyChartOptions;  // those it was cast with
    std::optional<TTimeLordChart> fMyChart;
    TTodayLords fToday;
    double fTodayFrom = 0.0;
    QString fTimeLordsLine;
    bool fTimeLordAlert = false;
    // A new period is the monitor's alert (icon and tip) until this moment (UT).
    double fPeriodAlertUntil = 0.0;
    QString fPeriodAlertHint;
    int fMyChartCasts = 0;
    LocationList fLocations;
    TCMDateTime fDateTimePS;  // the moment of the present sky's planets

    QTimer fSiderealUpdate, fPlanetUpdate, fHideForm, fShowFormTimer, fAlertSoundTimer, fTrayWatch;
    std::string fAlertSoundFile;

    QTabWidget* fPages = nullptr;
    TMonitorPage* fMonitorPage = nullptr;
    TMonitorAlertsPage* fAlertsPage = nullptr;
    TMonitorOptionsPage* fOptionsPage = nullptr;
    TMonitorInfoPage* fInfoPage = nullptr;
    TMonitorHoursPage* fHoursPage = nullptr;
    TMonitorAboutPage* fAboutPage = nullptr;
    QPushButton* fBtnCancel = nullptr;

    bool fTrayMode = false;
    QSystemTrayIcon* fHourTray = nullptr;
    QSystemTrayIcon* fSignTray = nullptr;
    QMenu* fTrayMenu = nullptr;
    QPointer<TFormTimeZone> fTimeZone;
    QPointer<TFormExportEdit> fExportEditor;

    bool fFirstShowing = true;
    bool fShuttingDown = false;
    bool fPlanetsComputed = false;
    int fUpdateCount = 0;
    QString fHourHint, fAlertHint, fRisingHint;
    int fAlertCond = 0;
    int fRisingIndex = 0;
    std::string fHourIconName;
    std::string fLastRuler;
    QString fDelineationKey;
    QString fLastPlaceNote;
    int fAlertIndex = -1;  // the alert active at the last check, -1 none
    QStringList fNotifications;
    double fZoneHours = 0.0;
    double FAscLong = 0, FMcLong = 0, FDescLong = 180, FIcLong = 180;
    QString FAscPosStr, FMcPosStr;
};

}  // namespace quorvel
