// The running planetary hour of a TCMDateTime.
#include <cmath>

#include "time/CMDateTime.h"
#include "time/TimeText.h"

namespace quorvel {

namespace {
// First event of a kind at or after `from`, as a local clock fraction; keeps
// `current` when the list has none.
double LocalTimeOfFirst(const SunEvents& ev, bool rise, double from, double zoneDays, double current) {
    const SunEvent* best = nullptr;
    for (const auto& e : ev.events)
        if (e.rise == rise && e.jd >= from && (!best || e.jd < best->jd)) best = &e;
    if (!best) return current;
    double local = best->jd + 0.5 - zoneDays;
    return local - std::floor(local);
}
// Whole minutes, truncated, after rounding to the millisecond: differences of
// Julian dates carry tens of microseconds of noise, which must not turn
// 30 minutes into 29.
int WholeMinutes(double minutes) {
    double ms = std::round(minutes * 60000.0);
    return static_cast<int>(std::trunc(ms / 60000.0));
}
}  // namespace

void TCMDateTime::SetRiseAndSetTimes(std::string_view Sunrise, std::string_view Sunset,
                                     std::string_view SunriseT, std::string_view SunsetY) {
    double rise = TimeTextToFraction(Sunrise);
    double set = TimeTextToFraction(Sunset);
    double riseT = TimeTextToFraction(SunriseT);
    double setY = TimeTextToFraction(SunsetY);
    fSunRise = rise;
    fSunSet = set;
    fTRise = riseT;
    fYSet = setY;
    fSunEvents = SunEvents{};  // the texts take over
}

void TCMDateTime::SetSunEvents(const SunEvents& events) {
    fSunEvents = events;
    fSunEvents.searched = true;
    // Keep the four clock texts in step with the events, as the ephemeris
    // search of the local day would find them.
    double mid = LocalMidnightJD();
    fSunRise = LocalTimeOfFirst(events, true, mid, fTimeZone, fSunRise);
    fSunSet = LocalTimeOfFirst(events, false, mid + 0.5, fTimeZone, fSunSet);
    fTRise = LocalTimeOfFirst(events, true, mid + 1.0, fTimeZone, fTRise);
    fYSet = LocalTimeOfFirst(events, false, mid - 0.5, fTimeZone, fYSet);
}

void TCMDateTime::FindPlanetaryHour() {
    const std::string before = fExecutes;
    SunEvents ev = fSunEvents;
    if (!ev.searched) {
        // The four clock times belong to the local date: yesterday's sunset,
        // today's sunrise and sunset, tomorrow's sunrise.
        double mid = LocalMidnightJD();
        ev.events = {{mid - 1.0 + fYSet, false}, {mid + fSunRise, true},
                     {mid + fSunSet, false},     {mid + 1.0 + fTRise, true}};
    }
    fHourResult = FindRunningHour(fJDTime, fTimeZone * 24.0, ev);
    fHasHours = fHourResult.valid;
    if (fHasHours) {
        FDiurnal = fHourResult.diurnal;
        fHour = fHourResult.hour;
        fGoesAbout = fHourResult.dayRuler;
        fExecutes = fHourResult.hourRuler;
        fHrBegins = FormatLongTime(fHourResult.begins + 0.5 - fTimeZone);
        fHrEnds = FormatLongTime(fHourResult.ends + 0.5 - fTimeZone);
        fElapsed = WholeMinutes(fHourResult.elapsedMinutes);
        fRemain = WholeMinutes(fHourResult.remainingMinutes);
    } else {
        // Polar day or night: no unequal hours. The civil weekday still names
        // the day's ruler; there is no running hour to name.
        FDiurnal = false;
        fHour = 0;
        fGoesAbout = std::string(DayRulerOfWeekday(WeekdayOfMoment(fJDTime, fTimeZone * 24.0)));
        fExecutes.clear();
        fHrBegins.clear();
        fHrEnds.clear();
        fElapsed = fRemain = 0;
    }
    if (fExecutes != before) DoHandOver();
}

std::string TCMDateTime::SunRiseTime() const { return FormatLongTime(fSunRise); }
std::string TCMDateTime::SunSetTime() const { return FormatLongTime(fSunSet); }
std::string TCMDateTime::SunSetY() const { return FormatLongTime(fYSet); }
std::string TCMDateTime::SunRiseT() const { return FormatLongTime(fTRise); }
std::string TCMDateTime::SectWatcher() const { return fGoesAbout; }
std::string TCMDateTime::PlanetaryHr() const { return fExecutes; }
std::string TCMDateTime::PHrBegins() const { return fHrBegins; }
std::string TCMDateTime::PHrEnds() const { return fHrEnds; }

// An hour that began before midnight read against a clock past midnight
// comes out a day off; fold it back.
int TCMDateTime::MinElapsed() const { return fElapsed < -1000 ? fElapsed + 1440 : fElapsed; }
int TCMDateTime::MinRemain() const { return fRemain > 1000 ? fRemain - 1440 : fRemain; }

}  // namespace quorvel
