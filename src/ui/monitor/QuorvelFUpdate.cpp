// The monitor update of TFormQuorvel: present moment, present sky, hour,
// alerts, sounds, texts and tray icons.
#include <QApplication>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <cmath>

#include "calculation/SwEphF.h"
#include "ui/chartentry/TimeZoneF.h"
#include "doctrine/GlyphTable.h"
#include "doctrine/Position.h"
#include "drawing/GlyphFont.h"
#include "ui/monitor/MonitorInfoPage.h"
#include "ui/monitor/QuorvelF.h"
#include "time/TimeText.h"

namespace quorvel {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr std::array<std::string_view, 12> kSignNames = {"Aries", "Taurus",  "Gemini",      "Cancer",
                                                         "Leo",   "Virgo",   "Libra",       "Scorpio",
                                                         "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

// "RoundedDeg RoundedSignStr RoundedMin" of a longitude.
QString PositionText(double longitude) {
    TPosition p;
    p.SetEcLongitude(longitude);
    return Q(p.RoundedDeg() + " " + p.RoundedSignStr() + " " + p.RoundedMin());
}

// Whether the sun event list holds an event of a kind in [from, to).
bool HasEventIn(const SunEvents& events, bool rise, double from, double to) {
    for (const SunEvent& e : events.events)
        if (e.rise == rise && e.jd >= from && e.jd < to) return true;
    return false;
}

// A tip for the tray: carriage returns become line breaks.
QString TrayText(const QString& s) {
    QString t = s;
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}
}  // namespace

int SignIndexOfLongitude(double ascendant) {
    if (!std::isfinite(ascendant)) return 0;
    double a = std::fmod(ascendant, 360.0);
    if (a < 0) a += 360.0;
    return std::clamp(static_cast<int>(std::floor(a / 30.0)), 0, 11);
}

QString RisingSignHintText(double ascendant, const QString& ascText, const QString& mcText) {
    return QString::fromUtf8(kSignNames[SignIndexOfLongitude(ascendant)].data()) + QStringLiteral(" rising, ") +
           QLatin1Char('\r') + QStringLiteral("Asc: ") + ascText + QLatin1Char('\r') + QStringLiteral("MC: ") + mcText;
}

void TFormQuorvel::SetGeoConditions() {
    fClock.SetPlace(fSettings.Latitude, fSettings.Longitude);
    if (!fServices.Hub) return;
    TCMSwephInt& se = fServices.Hub->SEIChartTr();
    const TCMDateTime& m = fClock.Moment();
    se.SetLatitude(m.DecimalLatitude());
    se.SetLongitude(m.DirectionalLong());
    se.SetHeight(fSettings.Alt);
    se.SetAtmTemp(fSettings.Temp);
    se.SetAtmPress(fSettings.Press);
}

void TFormQuorvel::FindCurrentPlanetPositions() {
    if (!fServices.Hub) return;
    ApplyHubOptions();
    fServices.Hub->GetPlanetTransits(fDateTimePS, fServices.Hub->SEIChartTr(), fServices.Hub->BirthChartTr(),
                                     fClock.Moment().JulianDate(), 1);
    fPlanetsComputed = true;
}

void TFormQuorvel::FindCurrentAngles() {
    if (!fServices.Hub) return;
    const TCMDateTime& m = fClock.Moment();
    TFormSwissEph& hub = *fServices.Hub;
    hub.GetAscMc(fSettings.HouseSys, m.TimeLST(), m.JulianDate(), m.DecimalLatitude(), m.DirectionalLong());
    TCMChartData& sky = hub.BirthChartTr();
    sky.Ascendant().SetEcLongitude(hub.AscPos());
    sky.Midheaven().SetEcLongitude(hub.McPos());
    FAscLong = sky.Ascendant().EcLongitude();
    FMcLong = sky.Midheaven().EcLongitude();
    FDescLong = sky.Ascendant().Opposite();
    FIcLong = sky.Midheaven().Opposite();
    FAscPosStr = PositionText(FAscLong);
    FMcPosStr = PositionText(FMcLong);
}

void TFormQuorvel::UpdateSiderealIconTrayStats() {
    // 1. The present moment, in the zone that holds at this instant.
    const double jd = fServices.Clock();
    fZoneHours = ZoneHoursAt(Q(fSettings.ZoneInfo), fSettings.TimeZone, jd);
    fClock.SetZoneHours(fZoneHours);
    // Sunrise and sunset come from the clock's cache: one search per day and place.
    fClock.TickAt(jd);
    const TCMDateTime& m = fClock.Moment();
    // 2. The angles of the present sky.
    FindCurrentAngles();
    // 3-4. Rise and set, sect and the hour.
    MonitorInfo info;
    info.sunrise = Q(m.SunRiseTime());
    info.sunset = Q(m.SunSetTime());
    info.tomorrowRise = Q(m.SunRiseT());
    info.yesterdaySet = Q(m.SunSetY());
    info.diurnal = m.Diurnal();
    info.goesAbout = Q(m.SectWatcher());
    info.executes = Q(m.PlanetaryHr());
    info.minElapsed = QString::number(m.MinElapsed());
    info.minRemain = QString::number(m.MinRemain());
    info.hourBegins = Q(m.PHrBegins());
    info.hourEnds = Q(m.PHrEnds());
    info.hasHours = m.HasUnequalHours();
    if (!info.hasHours) {
        // Polar day or night: nothing of another day or place may stay on
        // show. Each sun time is shown only where the Sun does rise or set.
        const SunEvents& events = fClock.Sun().EventsAround(jd, fClock.Observer());
        const double mid = m.LocalMidnightJD();
        const QString none = QStringLiteral("None");
        if (!HasEventIn(events, true, mid, mid + 1.0)) info.sunrise = none;
        if (!HasEventIn(events, false, mid, mid + 1.0)) info.sunset = none;
        if (!HasEventIn(events, true, mid + 1.0, mid + 2.0)) info.tomorrowRise = none;
        if (!HasEventIn(events, false, mid - 1.0, mid)) info.yesterdaySet = none;
        const QString dash = QStringLiteral("\u2014");
        info.goesAbout = dash;
        info.executes = QStringLiteral("No unequal hours today");
        info.minElapsed = info.minRemain = info.hourBegins = info.hourEnds = dash;
    }
    // The time lords of "my chart" (recomputed only as a period ends); before
    // the alerts, since a new period is one.
    UpdateTimeLords(jd);
    // 5. Alerts (they also choose the hour icon).
    CheckAlerts();
    // 6. The sound of a new hour.
    HourChangeSound();
    // 7. Clock texts.
    info.dateTime = Q(m.DayOfWeek() + ", " + m.LocalDate() + ", " + m.TimeLMT());
    info.gmt = Q(m.TimeGMT());
    const double lst = m.TimeLST();
    const int h = static_cast<int>(lst);
    const int mi = static_cast<int>((lst - h) * 60.0);
    const int se = static_cast<int>(((lst - h) * 60.0 - mi) * 60.0);
    info.lst = QStringLiteral("%1 h %2 m %3 s").arg(h).arg(mi).arg(se);
    info.ascendant = FAscPosStr;
    info.midheaven = FMcPosStr;
    fInfoPage->Show(info);
    // 8. The rulers' glyphs in their colours (none without unequal hours).
    const std::string day = m.HasUnequalHours() ? m.SectWatcher() : std::string();
    const std::string hour = m.HasUnequalHours() ? m.PlanetaryHr() : std::string();
    if (!m.HasUnequalHours()) {
        fInfoPage->ClearRulerGlyphs();
    } else if (day + "/" + hour != fLastRuler || fUpdateCount == 0) {
        QFont glyphFont = GlyphFont();
        glyphFont.setPixelSize(30);
        auto glyph = [&](const std::string& planet) {
            const std::string g = PlanetGlyph(planet);
            return fIcons.UsesGlyphFont() ? QString::fromUtf8(g.c_str()) : Q(GlyphToUnicode(g));
        };
        if (!fIcons.UsesGlyphFont()) glyphFont = QFont();
        fInfoPage->SetRulerGlyphs(glyph(day), fIcons.PlanetColor(day), glyph(hour), fIcons.PlanetColor(hour),
                                  glyphFont);
    }
    // 9-10. The hint, the caption and the hour icon's tip (at most 127 characters).
    fHourHint = Q(fClock.TipText(fAlertCond == 1 ? fAlertHint.toStdString() : std::string()));
    QString caption = fHourHint;
    caption.replace(QLatin1Char('\r'), QLatin1Char(' '));
    setWindowTitle(caption);
    if (fHourTray)
        fHourTray->setToolTip(TrayText(fHourHint) +
                              (fTimeLordsLine.isEmpty() ? QString() : QLatin1Char('\n') + fTimeLordsLine));
    // 11. The rising sign.
    UpdateRisingSignIcon();
    fLastRuler = day + "/" + hour;
    // The delineation follows the hour (and the place, the sect, the folder) at once.
    if (DelineationKey() != fDelineationKey) LoadDelineation();
    ++fUpdateCount;
    emit MonitorUpdated();
}

void TFormQuorvel::CheckAlerts() {
    std::array<double, 10> planets{};
    if (fServices.Hub && fPlanetsComputed) {
        TCMChartData& sky = fServices.Hub->BirthChartTr();
        for (int i = 0; i < 7; ++i) planets[i] = sky.Planet(i).EcLongitude();
        planets[7] = sky.Uranus().EcLongitude();
        planets[8] = sky.Neptune().EcLongitude();
        planets[9] = sky.Pluto().EcLongitude();
    }
    const PresentAngles angles{FAscLong, FMcLong, FDescLong, FIcLong};
    // Alerts with conditions: the windows searched ahead at the monitor's
    // place (kept until the place, the options or the conditions change).
    std::vector<ConditionState> states;
    if (fAlerts.AnyConditions()) {
        const TCMDateTime& m = fClock.Moment();
        ElectionWatchPlace place;
        place.place.latitude = m.DecimalLatitude();
        place.place.longitude = m.DirectionalLong();
        place.place.height = fSettings.Alt;
        place.place.pressure = fSettings.Press;
        place.place.temperature = fSettings.Temp;
        place.place.definition = fClock.Observer().definition;
        place.houseSystem = static_cast<THouseSystem>(fSettings.HouseSys);
        place.ephemerisPath = fServices.Hub ? fServices.Hub->Options().EphemerisPath : std::string();
        fWatch.SetPlace(place, [zone = Q(fSettings.ZoneInfo), fixed = fSettings.TimeZone](double jd) {
            return ZoneHoursAt(zone, fixed, jd);
        });
        fWatch.SetConditions(fAlerts.AllConditions());
        states = fWatch.Look(m.JulianDate());
    }
    // Without the present sky there is nothing to compare with.
    const AlertCheckResult r = fServices.Hub ? quorvel::CheckAlerts(fAlerts.Alerts(), angles, planets, fSettings.Mute,
                                                                    states)
                                             : AlertCheckResult{};
    fAlertCond = r.active ? 1 : 0;
    // A new period of "my chart" is the alert while no other is.
    if (!r.active && fClock.Moment().JulianDate() < fPeriodAlertUntil) {
        fAlertCond = 1;
        fAlertHint = fPeriodAlertHint;
    }
    // A desktop notification once each time an alert becomes the active one
    // (an alert with conditions: as they begin to hold).
    const bool conditionsAlert = r.active && !fAlerts.Conditions(r.index).empty();
    if (r.active && fSettings.AlertNotify && (conditionsAlert ? r.started : r.index != fAlertIndex))
        NotifyAlert(r.index);
    fAlertIndex = r.active ? r.index : -1;
    if (r.active) {
        fAlertHint = Q(r.hint);
        switch (r.sound) {
        case AlertSoundAction::Beep: fSounds->Beep(); break;
        case AlertSoundAction::StartSoundTimer:
            fAlertSoundFile = r.soundFile;
            if (!fAlertSoundTimer.isActive()) fAlertSoundTimer.start();
            break;
        case AlertSoundAction::StopSoundTimer: fAlertSoundTimer.stop(); break;
        case AlertSoundAction::None: break;
        }
    }
    SetHourIcon();
}

void TFormQuorvel::SetHourIcon() {
    if (!fClock.Moment().HasUnequalHours()) {
        // No hour is running: no planet's icon either.
        static const std::string kNoHour = "PROGRAM";
        if (fHourIconName == kNoHour) return;
        fHourIconName = kNoHour;
        const QIcon icon = fIcons.ProgramIcon();
        setWindowIcon(icon);
        QApplication::setWindowIcon(icon);
        if (fHourTray) fHourTray->setIcon(icon);
        return;
    }
    const std::string ruler = fClock.Moment().PlanetaryHr();
    const HourIconStyle style = fSettings.XpIcon ? HourIconStyle::Modern : HourIconStyle::Classic;
    const std::string name = HourIconName(ruler, style, fAlertCond == 1);
    // A ruler that is none of the seven keeps the icon shown before.
    if (name.empty() || name == fHourIconName) return;
    fHourIconName = name;
    const QIcon icon = fIcons.HourIcon(ruler, style, fAlertCond == 1);
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);  // the program's icon follows the hour
    if (fHourTray) fHourTray->setIcon(icon);
}

void TFormQuorvel::HourChangeSound() {
    if (!fSettings.SoundAlert) return;
    const TCMDateTime& m = fClock.Moment();
    if (!m.HasUnequalHours()) return;
    if (!HourSoundDue(m.JulianDate(), m.HourResult().begins, fSiderealUpdate.interval())) return;
    const HourSoundKind kind = fSettings.HourSound();
    if (kind == HourSoundKind::SystemBeep) {
        fSounds->Beep();
        return;
    }
    fSounds->PlayFile(Q(HourSoundFile(kind, m.PlanetaryHr())));
}

void TFormQuorvel::UpdateRisingSignIcon() {
    const int index = SignIndexOfLongitude(FAscLong);
    fRisingHint = RisingSignHintText(FAscLong, FAscPosStr, FMcPosStr);
    if (fSignTray) {
        if (index != fRisingIndex || fUpdateCount == 0) fSignTray->setIcon(fIcons.SignIcon(index));
        fSignTray->setToolTip(TrayText(fRisingHint));
    }
    fRisingIndex = index;
}

QString TFormQuorvel::DelineationKey() const {
    const TCMDateTime& m = fClock.Moment();
    if (!m.HasUnequalHours()) return QStringLiteral("none");
    return Q(fSettings.EditDelineationPath + "|" + (m.Diurnal() ? "D" : "N") + m.SectWatcher() + m.PlanetaryHr());
}

void TFormQuorvel::NotifyAlert(int index) {
    const TAlertItem& a = fAlerts.Alerts().GetAlertItem(index);
    const QString title = QStringLiteral("Quorvel: ") + Q(a.AlertName);
    if (const auto& conditions = fAlerts.Conditions(index); !conditions.empty()) {
        QString text;
        for (size_t i = 0; i < conditions.size(); ++i)
            text += (i ? QStringLiteral(" and ") : QString()) + Q(DescribeCondition(conditions[i]));
        fNotifications << title + QLatin1Char('\n') + text;
        if (fHourTray) fHourTray->showMessage(title, text, QSystemTrayIcon::Information, 10000);
        return;
    }
    QString what;
    if (a.AlertDegree >= 0)
        what = QStringLiteral("%1 %2").arg(Q(std::string(kAlertSignItems[static_cast<size_t>(a.AlertDegree / 30 % 12)])))
                   .arg(a.AlertDegree % 30);
    else if (a.TransitPlanet >= 0 && a.TransitPlanet < static_cast<int>(kAlertPlanetItems.size()))
        what = Q(std::string(kAlertPlanetItems[static_cast<size_t>(a.TransitPlanet)]));
    const int angle = std::clamp(a.AlertAngles, 0, 3);
    const QString text = (what.isEmpty() ? QString() : what + QLatin1Char(' ')) +
                         Q(std::string(kAlertAngleItems[static_cast<size_t>(angle)]));
    fNotifications << title + QLatin1Char('\n') + text;
    // The notification area shows it; without one the window caption and icon carry the alert.
    if (fHourTray) fHourTray->showMessage(title, text, QSystemTrayIcon::Information, 10000);
}

void TFormQuorvel::LoadDelineation() {
    const TCMDateTime& m = fClock.Moment();
    fDelineationKey = DelineationKey();
    if (!m.HasUnequalHours()) {
        fInfoPage->SetDelineation(QString::fromUtf8(kNoUnequalHoursMessage) + QLatin1Char('.'));
        return;
    }
    const std::string folder = fSettings.EditDelineationPath.empty() ? fServices.Folders.HourData
                                                                    : fSettings.EditDelineationPath;
    if (auto text = ReadDelineation(folder, m.Diurnal(), m.SectWatcher(), m.PlanetaryHr())) {
        fInfoPage->SetDelineation(Q(*text));
    } else {
        // Said in the memo rather than in a box: the page opens by itself whenever the monitor hides.
        fInfoPage->SetDelineation(QStringLiteral("Cannot open file \"%1\".")
                                      .arg(Q(JoinPath(folder, DelineationFileName(m.Diurnal(), m.SectWatcher(),
                                                                                   m.PlanetaryHr())))));
    }
}

}  // namespace quorvel
