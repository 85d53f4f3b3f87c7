#include "time/PlanetaryHourEngine.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {
// Day rulers: the Sun on Sunday, the Moon on Monday, ...
constexpr std::array<std::string_view, 7> kDayRulers = {"Sun",     "Moon",  "Mars", "Mercury",
                                                        "Jupiter", "Venus", "Saturn"};
}  // namespace

int ChaldeanIndex(std::string_view planet) {
    for (size_t i = 0; i < kChaldeanOrder.size(); ++i)
        if (kChaldeanOrder[i] == planet) return static_cast<int>(i);
    return -1;
}

std::string ChaldeanRuler(std::string_view first, int hour) {
    int i = ChaldeanIndex(first);
    if (i < 0) return {};
    int k = ((i + hour - 1) % 7 + 7) % 7;
    return std::string(kChaldeanOrder[k]);
}

int WeekdayIndex(std::string_view weekday) {
    for (size_t i = 0; i < kWeekdayNames.size(); ++i)
        if (kWeekdayNames[i] == weekday) return static_cast<int>(i);
    return -1;
}

std::string_view DayRulerOfWeekday(int weekday) {
    if (weekday < 0 || weekday > 6) return {};
    return kDayRulers[weekday];
}

std::string_view FirstNightRulerOfWeekday(int weekday) {
    if (weekday < 0 || weekday > 6) return {};
    // The thirteenth hour counted from the day ruler.
    return kChaldeanOrder[(ChaldeanIndex(kDayRulers[weekday]) + 12) % 7];
}

int WeekdayOfMoment(double jdUT, double zoneHours) {
    double n = std::floor(jdUT + 1.5 - zoneHours / 24.0);
    int w = static_cast<int>(std::fmod(n, 7.0));
    return w < 0 ? w + 7 : w;
}

PlanetaryHourResult FindRunningHour(double jdUT, double zoneHours, const SunEvents& input) {
    PlanetaryHourResult r;
    std::vector<SunEvent> ev = input.events;
    std::sort(ev.begin(), ev.end(), [](const SunEvent& a, const SunEvent& b) { return a.jd < b.jd; });
    // Overlapping searches find the same event twice.
    ev.erase(std::unique(ev.begin(), ev.end(),
                         [](const SunEvent& a, const SunEvent& b) {
                             return a.rise == b.rise && std::fabs(a.jd - b.jd) < 1.0 / 1440.0;
                         }),
             ev.end());

    // The last event at or before the moment and the first after it.
    int prev = -1;
    for (size_t i = 0; i < ev.size(); ++i)
        if (ev[i].jd <= jdUT) prev = static_cast<int>(i);
    if (prev < 0) return r;
    int next = -1;
    for (size_t i = prev + 1; i < ev.size(); ++i)
        if (ev[i].rise != ev[prev].rise && ev[i].jd > jdUT) { next = static_cast<int>(i); break; }
    if (next < 0) return r;
    // A second event of the same kind in between means the list is not a clean
    // alternation (a missing event): no trustworthy bounds.
    for (int i = prev + 1; i < next; ++i)
        if (ev[i].rise == ev[prev].rise) return r;

    const SunEvent& open = ev[prev];
    r.diurnal = open.rise;
    r.sequenceStart = open.jd;
    r.sequenceEnd = ev[next].jd;
    r.hourLength = (r.sequenceEnd - r.sequenceStart) / 12.0;
    if (!(r.hourLength > 0.0)) return r;

    // The planetary day runs from sunrise to sunrise: its weekday is that of
    // the sunrise that opened it. For a night without that sunrise in the list,
    // the sunset's own civil date serves.
    double dayOpen = open.jd;
    if (!open.rise) {
        for (int i = prev - 1; i >= 0; --i)
            if (ev[i].rise) { dayOpen = ev[i].jd; break; }
    }
    r.dayWeekday = WeekdayOfMoment(dayOpen, zoneHours);
    r.dayRuler = std::string(DayRulerOfWeekday(r.dayWeekday));
    r.firstRuler = std::string(r.diurnal ? DayRulerOfWeekday(r.dayWeekday)
                                         : FirstNightRulerOfWeekday(r.dayWeekday));

    int k = static_cast<int>(std::floor((jdUT - r.sequenceStart) / r.hourLength)) + 1;
    k = std::clamp(k, 1, 12);
    // Floating error right at a boundary: the start of an hour belongs to it.
    if (k < 12 && jdUT >= r.sequenceStart + k * r.hourLength) ++k;
    if (k > 1 && jdUT < r.sequenceStart + (k - 1) * r.hourLength) --k;
    r.hour = k;
    r.begins = r.sequenceStart + (k - 1) * r.hourLength;
    r.ends = k == 12 ? r.sequenceEnd : r.sequenceStart + k * r.hourLength;
    r.hourRuler = ChaldeanRuler(r.firstRuler, k);
    r.elapsedMinutes = (jdUT - r.begins) * 1440.0;
    r.remainingMinutes = (r.ends - jdUT) * 1440.0;
    r.valid = true;
    return r;
}

std::array<ScheduledHour, 12> HourSequence(double start, double end, std::string_view firstRuler) {
    std::array<ScheduledHour, 12> out{};
    double len = (end - start) / 12.0;
    for (int k = 1; k <= 12; ++k) {
        out[k - 1].hour = k;
        out[k - 1].ruler = ChaldeanRuler(firstRuler, k);
        out[k - 1].begins = start + (k - 1) * len;
    }
    return out;
}

}  // namespace quorvel
