// "My chart" of TFormQuorvel: the stored chart whose time lords the monitor
// shows (lord of the year, firdaria, releasing from Spirit), cast once.
#include <QCheckBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QSystemTrayIcon>
#include <filesystem>

#include "calculation/SwEphF.h"
#include "chartfiles/CMBirthCharts.h"
#include "settings/SettingsStore.h"
#include "ui/common/HubOptions.h"
#include "ui/monitor/MonitorInfoPage.h"
#include "ui/monitor/QuorvelF.h"

namespace quorvel {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
constexpr std::string_view kMyChartSection = "MyChart";
// One twenty-fourth of a day, so a new period stays the alert for one hour: at jd 2460000.5 it
// lasts until about 2460000.5417.
constexpr double kPeriodAlertDays = 1.0 / 24.0;  // how long a new period stays the alert
}  // namespace

// An empty name also clears the file, and an empty file clears the name, so the pair is stored
// either set or empty. Clearing the key and fToday makes the next UpdateTimeLords cast again
// without raising a period alert. Without a clock the cast waits for the next update.
void TFormQuorvel::SetMyChart(const std::string& file, const std::string& name) {
    fMyChartFile = name.empty() ? std::string() : file;
    fMyChartName = fMyChartFile.empty() ? std::string() : name;
    fStore.WriteString("QuorvelF", kMyChartSection, "File", fMyChartFile);
    fStore.WriteString("QuorvelF", kMyChartSection, "Name", fMyChartName);
    fMyChartKey.clear();
    fToday = {};
    fPeriodAlertUntil = 0.0;
    if (fServices.Clock) UpdateTimeLords(fServices.Clock());
}

void TFormQuorvel::SetTimeLordAlert(bool on) {
    fTimeLordAlert = on;
    fStore.WriteBool("QuorvelF", kMyChartSection, "AlertOnChange", on);
    // The box is set only when it differs, so a call made from the box's own change leaves it as
    // it is.
    if (fInfoPage->CBTimeLordAlert->isChecked() != on) fInfoPage->CBTimeLordAlert->setChecked(on);
}

void TFormQuorvel::ChooseMyChart() {
    // The dialog opens at the last chart file, or at the user's chart files folder when none is
    // named.
    const QString start = fMyChartFile.empty() ? Q(fServices.Folders.Files) : Q(fMyChartFile);
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("My Chart"), start,
                                                      QStringLiteral("Chart files (*.hcx);;All files (*)"));
    if (file.isEmpty()) return;
    TBirthChartCollection charts;
    const auto e = ReadChartFile(file.toStdString(), DateOrderOfStyle(fSettings.DateStyle), charts);
    // The check is on the charts read, not on the error: a file read in part still offers its
    // charts, and the error text is shown only when nothing was read.
    if (charts.Empty()) {
        fMessenger.Error(e ? Q(e->ErrorText()) : QStringLiteral("The chart file holds no chart."));
        return;
    }
    QStringList names;
    for (int i = 0; i < charts.Count(); ++i) names << Q(charts.GetBirthChartItem(i).ChartName());
    bool ok = false;
    const QString name = QInputDialog::getItem(this, QStringLiteral("My Chart"), QStringLiteral("Chart:"), names, 0,
                                               false, &ok);
    if (ok && !name.isEmpty()) SetMyChart(file.toStdString(), name.toStdString());
}

// Every attempt, failed or not, is counted in fMyChartCasts. On failure fMyChart stays empty and
// fTimeLordsLine holds the reason, which UpdateTimeLords then shows unchanged.
void TFormQuorvel::CastMyChart() {
    fMyChart.reset();
    ++fMyChartCasts;
    TBirthChartCollection charts;
    const auto e = ReadChartFile(fMyChartFile, DateOrderOfStyle(fSettings.DateStyle), charts);
    const int index = charts.IndexOfName(fMyChartName);
    if (index < 0) {
        fTimeLordsLine = e ? Q(e->ErrorText())
                           : QStringLiteral("No chart named \"%1\" in %2").arg(Q(fMyChartName), Q(fMyChartFile));
        return;
    }
    try {
        // A local hub, set to the monitor's options and zone, computes the natal chart apart from
        // the present sky's hub in the services.
        TFormSwissEph hub;
        ApplyMonitorOptions(hub, fSettings, fZoneHours);
        hub.SetOpenCollection(&charts);
        hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), index, 1, false);
        const TCMDateTime& natal = hub.DateTime1();
        hub.SetOpenCollection(nullptr);
        if (natal.DateException() || natal.TimeException() || natal.LatException() || natal.LongException()) {
            fTimeLordsLine = QStringLiteral("The moment or place of \"%1\" cannot be read").arg(Q(fMyChartName));
            return;
        }
        // The ayanamsa is passed only for a sidereal zodiac; a tropical cast gets 0.
        const bool sidereal = hub.Options().Zodiac != TZodiacMode::zmTropical;
        fMyChart = TimeLordChartOf(hub.BirthChart1(), natal.TimeZone(), natal.DecimalLatitude(),
                                   sidereal ? hub.SEIChart1().GetAyanamsa() : 0.0);
    } catch (const std::exception& x) {
        fTimeLordsLine = QStringLiteral("\"%1\" cannot be cast: %2").arg(Q(fMyChartName), QString::fromUtf8(x.what()));
    }
}

void TFormQuorvel::AlertNewPeriod(double jd, const TTodayLords& next) {
    const QString title = QStringLiteral("Quorvel: ") + Q(fMyChartName);
    const QString text = QStringLiteral("A new period: ") + Q(TodayLordsText(next));
    fNotifications << title + QLatin1Char('\n') + text;
    // Outside tray mode there is no hour icon, so the alert is only recorded in fNotifications;
    // the balloon stays for 10000 ms.
    if (fHourTray) fHourTray->showMessage(title, text, QSystemTrayIcon::Information, 10000);
    // As the other alerts: the alert icon and the hint in the tip for a while,
    // and the alert sound once (none when muted; a beep when the sound is missing).
    fPeriodAlertUntil = jd + kPeriodAlertDays;
    fPeriodAlertHint = QStringLiteral("New period for ") + Q(fMyChartName);
    // When muted, neither the sound nor the beep plays; the beep stands in only when the file
    // cannot be played.
    if (!fSettings.Mute && !fSounds->PlayFile(Q(AlertSoundToPlay(0)))) fSounds->Beep();
}

void TFormQuorvel::UpdateTimeLords(double jd) {
    if (fMyChartFile.empty()) {
        fMyChart.reset();
        fMyChartKey.clear();
        fTimeLordsLine.clear();
        fInfoPage->SetTimeLords(QString(), QString());
        return;
    }
    // Cast again only when the chart named, its file, the order its dates are
    // read in or an option of the cast (zodiac, houses, nodes, lots, bounds...) changes.
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(fMyChartFile, ec);
    const auto size = std::filesystem::file_size(fMyChartFile, ec);
    // When the size cannot be read, stamp and size enter the key as 0, so a missing file keeps one
    // key and is not cast again at every update.
    const std::string key = fMyChartFile + '\n' + fMyChartName + '\n' +
                            std::to_string(ec ? 0 : stamp.time_since_epoch().count()) + '\n' +
                            std::to_string(ec ? 0 : size) + '\n' + std::to_string(DateOrderOfStyle(fSettings.DateStyle));
    const TChartOptions options = ChartOptionsOf(fSettings, TChartOptions{});
    // A changed cast option recasts as well as a changed file, name or date order.
    if (key != fMyChartKey || !(options == fMyChartOptions)) {
        fMyChartKey = key;
        fMyChartOptions = options;
        fToday = {};
        CastMyChart();
    }
    if (fMyChart) {
        // The line changes only when one of its periods ends (or time runs back).
        if (!fToday.valid || jd >= fToday.changesAt || jd < fTodayFrom) {
            const TTodayLords next = TodayLords(*fMyChart, jd);
            // The alert needs an earlier valid line and time crossing its end, so neither a fresh
            // cast nor a clock run back alerts, and only when the periods truly differ.
            if (fTimeLordAlert && fToday.valid && next.valid && jd >= fToday.changesAt && PeriodsDiffer(fToday, next))
                AlertNewPeriod(jd, next);
            fToday = next;
            fTodayFrom = jd;
        }
        fTimeLordsLine = Q(TodayLordsText(fToday));
    }
    // After a failed cast the chart's name is shown with the reason in place of the lords.
    fInfoPage->SetTimeLords(Q(fMyChartName), fTimeLordsLine);
}

}  // namespace quorvel
