#include "hours/CMPlanetHour.h"

#include <cmath>

#include "time/PlanetaryHourEngine.h"
#include "time/TimeText.h"

namespace quorvel {

namespace {
// A day or a night lasts more than nothing and less than a whole day; a
// sunset after local midnight reads as an earlier clock time than the
// sunrise, so the span wraps once.
double Span(double from, double to) {
    double d = to - from;
    d -= std::floor(d);
    return d == 0.0 ? 1.0 : d;
}
}  // namespace

void TCMPlanetHour::SetTimeSunrise(std::string_view text) { fTimeSunrise = TimeTextToFraction(text); }
void TCMPlanetHour::SetTimeSunset(std::string_view text) { fTimeSunset = TimeTextToFraction(text); }
void TCMPlanetHour::SetTimeSunriseT(std::string_view text) { fTimeSunriseT = TimeTextToFraction(text); }

void TCMPlanetHour::SetTimes(double sunrise, double sunset, double sunriseT) {
    fTimeSunrise = sunrise;
    fTimeSunset = sunset;
    fTimeSunriseT = sunriseT;
}

void TCMPlanetHour::DoPlanetaryHours(bool DoDayHours) {
    double start = DoDayHours ? fTimeSunrise : fTimeSunset;
    fHourLength = (DoDayHours ? Span(fTimeSunrise, fTimeSunset) : Span(fTimeSunset, fTimeSunriseT)) / 12.0;
    bool known = ChaldeanIndex(fGoesAbout) >= 0;
    for (int k = 1; k <= 12; ++k) {
        fSchedule[k - 1].start = start + (k - 1) * fHourLength;
        if (known) fSchedule[k - 1].ruler = ChaldeanRuler(fGoesAbout, k);
    }
}

std::string TCMPlanetHour::GetPlanetHrExe(int Hour) const {
    if (Hour < 1 || Hour > 12) return {};
    return fSchedule[Hour - 1].ruler;
}

double TCMPlanetHour::GetPlanetHrStart(int Hour) const {
    if (Hour < 1 || Hour > 12) return 0.5;
    return fSchedule[Hour - 1].start;
}

std::string TCMPlanetHour::GetPlanetHrStartT(int Hour) const { return FormatLongTime(GetPlanetHrStart(Hour)); }

}  // namespace quorvel
