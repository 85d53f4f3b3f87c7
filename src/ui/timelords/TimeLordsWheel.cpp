#include "ui/timelords/TimeLordsWheel.h"

#include <QTabWidget>
#include <memory>
#include <stdexcept>

#include "atlas/ZoneText.h"
#include "calculation/SwEphF.h"
#include "chartfiles/CMBirthCharts.h"
#include "ephemeris/CMSwephInt.h"
#include "time/CMDateTime.h"
#include "timelords/TimeLordPeriod.h"
#include "ui/chartwindow/ChartImageView.h"
#include "ui/chartwindow/MainF.h"
#include "ui/chartwindow/WheelSetupF.h"

namespace quorvel {

namespace {

constexpr int kYearSlot = 2;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The birthplace of a stored chart as the hub takes a place.
THubPlace PlaceOf(const TBirthChartItem& chart, int dateOrder) {
    return THubPlace{chart.Latitude(), chart.Longitude(), chart.TimeZone(), chart.PlaceName(), chart.ZoneInfo(),
                     dateOrder};
}

// The place with the zone in force at `jd` (a named zone follows daylight saving).
THubPlace At(THubPlace place, double jd) {
    place.TimeZone = ZoneHoursAt(Q(place.ZoneText), place.TimeZone, jd);
    return place;
}

// Gives the hub its own place back however the cast ends.
struct PlaceBack {
    TFormSwissEph& hub;
    THubPlace place;
    ~PlaceBack() { hub.SetMonitorPlace(place); }
};

}  // namespace

std::function<double(double)> SunLongitudeOf(const TCMSwephInt& chartSky) {
    // A copy: the chart's own instance keeps the moment it was cast for.
    auto sky = std::make_shared<TCMSwephInt>(chartSky);
    sky->SetForceCalculation(true);
    return [sky](double jd) {
        if (!sky->InSupportedRange(jd)) throw std::runtime_error(sky->OutOfRangeMessage("the solar return"));
        sky->SetJulianDateUT(jd);
        return sky->GetPlanetEcLong(Body::Sun);
    };
}

double SolarReturnMoment(TFormMain& window, double natalJD, int age) {
    TTimeLordChart c;
    c.jdUT = natalJD;
    TTimeLordOptions o;
    o.yearStart = TYearStart::SolarReturn;
    o.sunLongitude = SunLongitudeOf(window.Services().Hub->SEIChart1());
    return YearStartJD(c, o, age);
}

QString ShowYearChartBeside(TFormMain& window, const TYearChartRequest& r) {
    if (!window.Services().Hub) return QStringLiteral("No chart can be cast here.");
    // The chart on screen cast again into the first slot (a chart with a fault says why not).
    if (window.OpenCollection().Count() == 0 || !window.CastFirstChart())
        return window.OpenCollection().Count() == 0 ? QStringLiteral("Draw a chart first: the year opens beside it.")
                                                    : QString();
    TFormSwissEph& hub = *window.Services().Hub;
    const int natalRow = window.FirstShownIndex();
    const TBirthChartItem natal = window.OpenCollection().GetBirthChartItem(natalRow);
    const double natalJD = hub.DateTime1().JulianDate();
    const THubPlace monitor = hub.MonitorPlace();
    const THubPlace birthplace = PlaceOf(natal, monitor.DateOrder);
    const THubPlace& returnPlace = r.AtMonitorPlace ? monitor : birthplace;
    if (!window.isVisible()) window.show();
    window.PageControl()->setCurrentWidget(window.WheelView());

    try {
        if (r.Kind == TYearChartKind::Profected || r.Kind == TYearChartKind::SolarReturn) {
            PlaceBack back{hub, monitor};
            const bool profected = r.Kind == TYearChartKind::Profected;
            const double jd = profected ? r.StartJD : SolarReturnMoment(window, natalJD, r.Age);
            hub.SetMonitorPlace(At(profected ? birthplace : returnPlace, jd));
            if (profected)
                hub.GetProfectedPositions(hub.DateTime(kYearSlot), hub.SEIChart(kYearSlot), hub.BirthChart(kYearSlot),
                                          jd, r.Age, kYearSlot);
            else
                hub.GetSolarReturnPositions(hub.DateTime(kYearSlot), hub.SEIChart(kYearSlot),
                                            hub.BirthChart(kYearSlot), jd, kYearSlot);
            window.ShowCastWheel(2);
            return {};
        }

        // The Hellenistic solar return is a stored return chart: it carries the
        // year's lord and the natal Moon's degree, which its cast reads.
        const double jd = SolarReturnMoment(window, natalJD, r.Age);
        const THubPlace place = At(returnPlace, jd);
        const int order = ChartDateOrder(natal, monitor.DateOrder);
        TCMDateTime moment;
        moment.SetDateOrder(order);
        moment.SetTimeZone(place.TimeZone);
        moment.SetJulianDate(jd);
        TBirthChartItem ret;
        ret.SetChartName(natal.ChartName() + " - Hellenistic Solar Return " + std::to_string(moment.LocalYear()));
        ret.SetChartType(kChartTypeReturn);
        ret.SetDateStyle(natal.DateStyle());
        ret.SetDate(moment.LocalDate());
        ret.SetTime(moment.TimeLMT());
        ret.SetTimeZone(place.TimeZone);
        ret.SetZoneInfo(place.ZoneText);
        ret.SetPlaceName(place.PlaceName);
        ret.SetLatitude(place.Latitude);
        ret.SetLongitude(place.Longitude);
        ret.SetMoonDeg(hub.BirthChart1().Moon().EcLongitude());
        ret.SetLordOfYear(r.Lord);
        ret.SetRoddenRating(natal.RoddenRating());
        ret.SetNotes("Year " + std::to_string(r.Age + 1) + " of life of " + natal.ChartName() + ", lord of the year " +
                     r.Lord);
        ret.SetSaved(false);
        // The same return asked for again is drawn from the list, not added twice.
        int row = -1;
        for (int i = 0; i < window.OpenCollection().Count() && row < 0; ++i) {
            const TBirthChartItem& c = window.OpenCollection().GetBirthChartItem(i);
            if (c.ChartType() == kChartTypeReturn && c.ChartName() == ret.ChartName() && c.Date() == ret.Date() &&
                c.Time() == ret.Time() && c.LordOfYear() == ret.LordOfYear() && c.MoonDeg() == ret.MoonDeg() &&
                c.Latitude() == ret.Latitude() && c.Longitude() == ret.Longitude())
                row = i;
        }
        if (row < 0) row = window.AddOpenChart(ret);
        const int horizon = window.WheelSetup() ? window.WheelSetup()->HorizonIndex() : 0;
        const int houseNum = window.WheelSetup() ? window.WheelSetup()->HouseNumIndex() : 0;
        if (TFormWheelSetup* setup = window.WheelSetup()) {
            setup->SetWheelCount(2);
            setup->SetChartDisplayIndex(0, natalRow);
            setup->SetChartDisplayIndex(1, row);
        }
        window.DrawWheel(2, {natalRow, row, 0, 0}, horizon, houseNum);
        // A fault of the new chart has been said by the chart window.
        return {};
    } catch (const std::exception& e) {
        return QStringLiteral("The year's chart could not be cast: %1").arg(QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace quorvel
