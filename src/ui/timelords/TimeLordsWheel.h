#pragma once
// The time-lords window's year beside the chart: the chart window's first
// chart cast again into slot 1, the year's chart into slot 2, and the
// bi-wheel shown, by the same road the transit bar and the wheel setup take.
//  - The profected chart: the natal chart with every point (planets, nodes,
//    lots, angles, cusps) carried on 30 degrees for each year of life, at the
//    year's first day; cast by the hub, no chart is added to the list.
//  - The solar return: the sky when the Sun is back at its natal longitude,
//    at the birthplace (or the monitor's place); cast by the hub like transits.
//  - The Hellenistic solar return: a return chart (kind 5) for the same
//    moment joins the open charts carrying the year's lord and the natal
//    Moon's degree, and the wheel setup's road casts it with them.
#include <QString>
#include <functional>

#include "ui/timelords/TimeLordsF.h"

namespace quorvel {

class TFormMain;
class TCMSwephInt;

// The Sun's longitude at a Julian day (UT) by a copy of `chartSky` (the
// chart's ephemeris and zodiac), as the time lords' solar returns ask it;
// throws, saying why, for a day outside the ephemeris.
std::function<double(double)> SunLongitudeOf(const TCMSwephInt& chartSky);

// Empty when the bi-wheel is shown or the chart window has said why not (a
// chart with a fault); else what went wrong.
QString ShowYearChartBeside(TFormMain& window, const TYearChartRequest& request);

// The moment (Julian day UT) the Sun comes back to its longitude at `natalJD`
// in year `age` of life, by the ephemeris of `window`'s first slot.
double SolarReturnMoment(TFormMain& window, double natalJD, int age);

}  // namespace quorvel
