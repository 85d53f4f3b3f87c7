/*
 * Keeps the running planetary hour of a place and builds the twelve-hour schedule of a chosen day
 * or night. For the running hour, each tick takes a moment, sets the zone and time on the stored
 * TCMDateTime, and gets sunrises and sunsets from TSunEventSource. That source searches the
 * ephemeris again only when the place or its details change, when it has no search yet, or when
 * the moment is more than half a day from the last search. RequestHourSchedule works on its own
 * with a caller's TCMSwephInt. It finds the local date's sunrise, sunset and next sunrise, rejects
 * polar cases, and divides the span into twelve equal hours whose rulers come from TCMPlanetHour.
 */
#include "hours/HourSchedule.h"

#include <cmath>

#include "time/TimeText.h"

namespace quorvel {

const char* const kNoUnequalHoursMessage =
    "No unequal hours: the Sun does not both rise and set at this place on this day";

namespace {
// The search reaches a day further than a reuse does, so every moment served from a search still
// has a full day of events on either side of it.
constexpr double kSpan = 1.5;     // days searched on either side
constexpr double kReuse = 0.5;    // days a search serves on either side of its centre
constexpr double kAfterEvent = 0.05;  // restart a little after an event found
}  // namespace

// The ephemeris path is set once here; the observer is copied into the ephemeris on each Search
// instead.
TSunEventSource::TSunEventSource() { fSei.SetEphemerisPath(); }

void TSunEventSource::Search(double jdUT) {
    // The ephemeris is set from the stored observer on every search, so the events always belong
    // to the place and details last given to EventsAround.
    fSei.SetLatitude(fObserver.latitude);
    fSei.SetLongitude(fObserver.longitude);
    fSei.SetHeight(fObserver.height);
    fSei.SetAtmPress(fObserver.pressure);
    fSei.SetAtmTemp(fObserver.temperature);
    fSei.SetSunriseDefinition(fObserver.definition);
    // Only rises and sets are stored, all rises first and then all sets. Each group is in time
    // order, but the list as a whole is not.
    fEvents.events.clear();
    // A search that finds no event still counts as done, so a polar day or night is not searched
    // again on every tick.
    fEvents.searched = true;
    const double from = jdUT - kSpan, to = jdUT + kSpan;
    for (int event : {kEventRise, kEventSet}) {
        double cursor = from;
        // A handful of events at most; the bound keeps a broken answer from looping.
        for (int guard = 0; guard < 8 && cursor <= to; ++guard) {
            RiseSetResult r = fSei.FindRiseSet(cursor, Body::Sun, event);
            ++fCalls;
            // A result that is not strictly after the cursor would not move it forward, so it is
            // treated like no event. In a polar night the cursor steps from -1.5 to -0.5, 0.5 and
            // 1.5 days, then passes `to` after four tries.
            if (r.status != RiseSetStatus::Found || !(r.jd > cursor)) {
                cursor += 1.0;  // polar day or night on that date: try the next
                continue;
            }
            fEvents.events.push_back({r.jd, event == kEventRise});
            // The first event past the range is kept, so the span has an event bounding its end.
            if (r.jd > to) break;
            // Restarting 0.05 day (72 minutes) after the event keeps the same event from being
            // found again.
            cursor = r.jd + kAfterEvent;
        }
    }
    fCentre = jdUT;
    fValid = true;
}

const SunEvents& TSunEventSource::EventsAround(double jdUT, const SunObserver& observer) {
    // Example: after a search centred on 2460000.0, a moment at 2460000.4 reuses it, while one at
    // 2460000.6, or any change in the observer, causes a new search.
    if (!fValid || !(observer == fObserver) || std::fabs(jdUT - fCentre) > kReuse) {
        // The observer is stored before Search, because Search reads fObserver.
        fObserver = observer;
        Search(jdUT);
    }
    return fEvents;
}

TPlanetaryHourClock::TPlanetaryHourClock(std::function<double()> clock)
    : fClock(std::move(clock)), fMoment(fClock) {}

bool TPlanetaryHourClock::SetPlace(const std::string& latitude, const std::string& longitude) {
    // The texts are tried on a copy first, so an unreadable latitude or longitude leaves the
    // moment and the observer unchanged.
    TCMDateTime probe = fMoment;
    probe.SetLatitude(latitude);
    probe.SetLongitude(longitude);
    if (probe.LatException() || probe.LongException()) return false;
    fMoment.SetLatitude(latitude);
    fMoment.SetLongitude(longitude);
    // A changed observer differs from the one of the last search, so the next tick searches again.
    fObserver.latitude = fMoment.DecimalLatitude();
    fObserver.longitude = fMoment.DirectionalLong();
    return true;
}

void TPlanetaryHourClock::SetObserverDetails(int height, double pressure, double temperature,
                                             TSunriseDefinition definition) {
    fObserver.height = height;
    fObserver.pressure = pressure;
    fObserver.temperature = temperature;
    fObserver.definition = definition;
}

void TPlanetaryHourClock::Tick() { TickAt(fClock()); }

void TPlanetaryHourClock::TickAt(double jdUT) {
    // The zone is applied on each tick because SetZoneHours only stores it. The time must be set
    // before the sun events and both before CalculateAll.
    fMoment.SetTimeZone(fZoneHours);
    fMoment.SetJulianDate(jdUT);
    fMoment.SetSunEvents(fSun.EventsAround(jdUT, fObserver));
    fMoment.CalculateAll();  // ends with the planetary hour
}

std::string TPlanetaryHourClock::TipText(const std::string& alertText) const {
    std::string hour;
    if (fMoment.HasUnequalHours()) {
        hour = fMoment.PlanetaryHr() + " Hour: " + std::to_string(fMoment.MinElapsed()) + " minutes down, " +
               std::to_string(fMoment.MinRemain()) + " minutes to go";
    } else {
        hour = "No unequal hours today";
    }
    // With no alert the hour text gets a trailing space; with one, the alert comes first,
    // separated by " \r".
    std::string tip = alertText.empty() ? hour + " " : alertText + " \r" + hour;
    if (tip.size() > 127) {
        tip.resize(127);
        // Never leave half a UTF-8 character at the cut.
        while (!tip.empty() && (static_cast<unsigned char>(tip.back()) & 0xC0) == 0x80) tip.pop_back();
        if (!tip.empty() && (static_cast<unsigned char>(tip.back()) & 0x80)) tip.pop_back();
    }
    return tip;
}

HourScheduleResult RequestHourSchedule(const HourScheduleRequest& rq, TCMSwephInt& sei) {
    HourScheduleResult out;
    out.kind = rq.night ? "Night" : "Day";
    TCMDateTime search;
    search.SetDateOrder(rq.dateOrder);
    search.SetTimeZone(rq.zoneHours);
    search.SetLatitude(rq.latitude);
    search.SetLongitude(rq.longitude);
    // When both coordinates are unreadable, only the latitude is reported.
    if (search.LatException() || search.LongException()) {
        out.error = search.LatException() ? "Unreadable latitude: " + rq.latitude
                                          : "Unreadable longitude: " + rq.longitude;
        return out;
    }
    // Local noon of the date gives the moment the ephemeris is set to.
    search.SetLDateTime(rq.year, rq.month, rq.day, "12:00:00 PM");
    sei.SetLatitude(search.DecimalLatitude());
    sei.SetLongitude(search.DirectionalLong());
    sei.SetHeight(rq.height);
    sei.SetAtmPress(rq.pressure);
    sei.SetAtmTemp(rq.temperature);
    sei.SetSunriseDefinition(rq.definition);
    sei.SetJulianDateUT(search.JulianDate());
    out.definition = sei.SunriseDefinitionText();

    // Midnight is set and calculated before the weekday and date text are read, so both belong to
    // the requested date. The noon that follows bounds the sunrise and sunset search together with
    // it.
    search.SetLDateTime(rq.year, rq.month, rq.day, "12:00:00 AM");
    search.CalculateAll();
    out.weekday = search.DayOfWeek();
    out.dateText = search.LocalDate();
    sei.SetJulianMidnight(search.JulianDate());
    search.SetLDateTime(rq.year, rq.month, rq.day, "12:00:00 PM");
    sei.SetJulianNoon(search.JulianDate());
    sei.GetSunriseSunset();

    auto localText = [&rq](double jd) {
        // With zoneAt, each instant is written in the offset in force at that instant, so times on
        // either side of a change of clocks each use their own offset.
        return ClockTextOfJulianDate(jd, rq.zoneAt ? rq.zoneAt(jd) : rq.zoneHours);
    };
    const bool haveRise = sei.SunriseStatus() == RiseSetStatus::Found;
    const bool haveSet = sei.SunsetStatus() == RiseSetStatus::Found;
    const bool haveRiseT = sei.SunriseTStatus() == RiseSetStatus::Found;
    double rise = sei.Sunrise(), set = sei.Sunset(), riseT = sei.SunriseT();
    // Where the Sun rose before the previous midnight, the first rising after
    // midnight is the next day's: take the one that precedes this sunset.
    if (haveRise && haveSet && rise > set) {
        // Searching from a day before the sunset finds that day's rising. It replaces the first
        // rising only when it precedes the sunset.
        RiseSetResult r = sei.FindRiseSet(set - 1.0, Body::Sun, kEventRise);
        if (r.status == RiseSetStatus::Found && r.jd < set) rise = r.jd;
    }
    // An event that was not found leaves its text empty and its Julian date 0.
    if (haveRise) out.sunrise = localText(rise), out.sunriseJD = rise;
    if (haveSet) out.sunset = localText(set), out.sunsetJD = set;
    if (haveRiseT) out.sunriseTomorrow = localText(riseT), out.sunriseTomorrowJD = riseT;

    const double start = rq.night ? set : rise;
    const double end = rq.night ? riseT : set;
    const bool bounded = rq.night ? (haveSet && haveRiseT) : (haveRise && haveSet);
    // A day or night of no length or of a whole day or more is a polar one.
    if (!bounded || !(end - start > 0.0) || end - start >= 1.0) {
        out.error = kNoUnequalHoursMessage;
        return out;
    }

    int weekday = WeekdayIndex(out.weekday);
    std::string first(rq.night ? FirstNightRulerOfWeekday(weekday) : DayRulerOfWeekday(weekday));
    TCMPlanetHour hours;
    hours.SetTimeSunrise(out.sunrise);
    hours.SetTimeSunset(out.sunset);
    // A bounded night always has a next sunrise, so the sunrise stands in only for a day schedule,
    // which does not use it.
    hours.SetTimeSunriseT(out.sunriseTomorrow.empty() ? out.sunrise : out.sunriseTomorrow);
    hours.SetGoesAbout(first);
    hours.DoPlanetaryHours(!rq.night);
    const double length = (end - start) / 12.0;
    for (int k = 1; k <= 12; ++k) {
        HourScheduleRow row;
        row.hour = k;
        row.ruler = hours.GetPlanetHrExe(k);
        // Example: with a start of 2460000.2 and a length of 0.05, hour 3 begins at 2460000.3.
        // TCMPlanetHour supplies only the rulers.
        row.beginsJD = start + (k - 1) * length;
        // Written from the moment itself, by the rule of every clock text,
        // not from the whole-second texts of sunrise and sunset.
        row.begins = localText(row.beginsJD);
        out.lines.push_back(row.ruler + " hr begins: " + row.begins);
        out.hours.push_back(std::move(row));
    }
    out.heading = std::string(rq.night ? "Hours Since Sunset: " : "Hours Since Sunrise: ") + out.dateText;
    out.valid = true;
    return out;
}

}  // namespace quorvel
