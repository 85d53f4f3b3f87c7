/*
 * Finds the spans of time in which every condition of a request holds. FindElectionWindows checks
 * the request, sorts the conditions cheapest first and walks the range in chunks. In each chunk a
 * TChunkSearch narrows a domain one condition at a time, and each condition's spans are
 * intersected with what is left. Edges are found as crossings of target degrees on a time grid.
 * Readings come through TElectionEphemeris, which keeps the last moment asked for each body and
 * for the houses. Windows cut by a chunk's end are joined, slivers shorter than a second are
 * dropped, and each window is described just after its start.
 */
#include "election/ElectionSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "election/ElectionDignity.h"
#include "time/PlanetaryHourEngine.h"

namespace quorvel {

namespace {

// Grid steps (days) that no event can fall between unseen: the Moon moves at
// most about 15.5 degrees a day, less than the 30 degrees between the
// degrees it is watched for, and gains at most 16.5 degrees a day on
// another planet; a planet's stations lie weeks apart, and it is monotone
// between them (a station found is put on the grid). The Ascendant only grows
// and never turns a whole circle in an hour outside the polar circles.
constexpr double kMoonStep = 0.5;
constexpr double kPlanetStep = 1.0;
constexpr double kAscendantStep = 1.0 / 24.0;
// Around a chunk, so that the ingress before a perfection and the sunrise
// before a night are in hand.
constexpr double kMoonMargin = 3.0;
// Risings and settings are sought two days beyond each end of the chunk, so that the hours running
// at the chunk's edges are complete.
constexpr double kSunMargin = 2.0;
// A search with a limit walks the range in chunks and stops when it has enough.
constexpr double kChunkDays = 30.0;
// Polar circles: beyond them the Ascendant jumps and is refused.
constexpr double kAscendantLatitudeLimit = 66.0;

// The separations at which the Moon perfects an aspect, with both sides of the circle listed.
// kAspectOfTarget gives the aspect for the same index: index 5, at 240 degrees, is a trine.
constexpr std::array<double, 8> kAspectTargets = {0, 60, 90, 120, 180, 240, 270, 300};
constexpr std::array<EAspect, 8> kAspectOfTarget = {EAspect::Conjunction, EAspect::Sextile,  EAspect::Square,
                                                    EAspect::Trine,       EAspect::Opposition, EAspect::Trine,
                                                    EAspect::Square,      EAspect::Sextile};

// The sign starts 0, 30, .., 330, used as crossing targets for ingresses.
std::vector<double> SignCusps() {
    std::vector<double> v;
    for (int k = 0; k < 12; ++k) v.push_back(30.0 * k);
    return v;
}

// The ephemeris as the search reads it: a planet's longitude and speed, the
// Ascendant, each moment's answer kept for the next question about it.
class TElectionEphemeris {
public:
    // Sets the place and every mode on the shared ephemeris object, so each new TElectionEphemeris
    // overrides whatever settings an earlier user left on it.
    TElectionEphemeris(TCMSwephInt& sei, const ElectionPlace& place,
                       THouseSystem houses = THouseSystem::hsPlacidus)
        : fSei(sei), fWholeSigns(houses == THouseSystem::hsWholeSign) {
        // Whole signs are not handed to the ephemeris. Porphyry is asked for instead, and Houses
        // keeps only its Ascendant when it builds the whole-sign cusps.
        fSei.SetHouseSystem(fWholeSigns ? THouseSystem::hsPorphyry : houses);
        fSei.SetEphemerisPath();
        fSei.SetUseJDEntered(true);
        fSei.SetZodiacMode(TZodiacMode::zmTropical);
        fSei.SetHeliocentric(false);
        fSei.SetTopocentric(false);
        fSei.SetEquatorial(false);
        fSei.SetLatitude(place.latitude);
        fSei.SetLongitude(place.longitude);
        fSei.SetHeight(place.height);
        fSei.SetAtmPress(place.pressure);
        fSei.SetAtmTemp(place.temperature);
        fSei.SetSunriseDefinition(place.definition);
    }

    struct State {
        // t starts as NaN, which compares unequal to every time, so the first question about a
        // body always reads the ephemeris.
        double t = NAN, lon = 0.0, speed = 0.0;
    };
    const State& Body(int body, double t) {
        State& s = fBodies[static_cast<size_t>(body)];
        // Only one moment is kept per body. Asking for the same body at two times in turn reads
        // the ephemeris each time, setting its date and initializing the planets again.
        if (s.t != t) {
            fSei.SetJulianDateUT(t);
            fSei.InitializePlanets();
            s.lon = fSei.GetPlanetEcLong(body);
            s.speed = fSei.GetPlanetSpeed(body);
            s.t = t;
        }
        return s;
    }
    double Longitude(int body, double t) { return Body(body, t).lon; }
    double Speed(int body, double t) { return Body(body, t).speed; }
    double Ascendant(double t) {
        Houses(t);
        return fAsc;
    }
    // Cusps 1..12 (index 0 unused); with whole signs, the starts of the signs
    // from the rising sign on.
    const std::array<double, 13>& Cusps(double t) {
        Houses(t);
        return fCusps;
    }
    TCMSwephInt& Sei() { return fSei; }

private:
    void Houses(double t) {
        // The houses are cached the same way, under their own single time.
        if (fAscT == t) return;
        fSei.SetJulianDateUT(t);
        fSei.ComputeHouses(false);
        fAsc = fSei.Ascendant();
        // The first degree of the rising sign: an Ascendant of 95.3 gives 90, and cusp k is then
        // 90 + 30(k-1). Cusp 12 becomes 420, which is left unwrapped; HouseKind only compares
        // cusps through Wrap360.
        const double first = 30.0 * std::floor(fAsc / 30.0);
        for (int k = 1; k <= 12; ++k) fCusps[k] = fWholeSigns ? first + 30.0 * (k - 1) : fSei.GetHouseCusp(k);
        fAscT = t;
    }

    TCMSwephInt& fSei;
    bool fWholeSigns = false;
    std::array<State, kElectionPlanets> fBodies{};
    double fAscT = NAN, fAsc = 0.0;
    std::array<double, 13> fCusps{};
};

// One run of twelve unequal hours, from a rising to a setting or the reverse, with the day's ruler
// and the ruler of its first hour as names.
struct HourSpan {
    double start = 0.0, end = 0.0;
    bool diurnal = false;
    std::string dayRuler, firstRuler;
};

// The moment the Moon's longitude less the planet's reaches `target` (0..300 degrees), with the
// aspect that target stands for.
struct Perfection {
    double t = 0.0;
    int planet = 0;
    EAspect aspect{};
    double target = 0.0;
};

// One chunk of the range: the edges of each kind are found once, on demand.
class TChunkSearch {
public:
    // Keeps references to the ephemeris and the request, so the chunk must not outlive either of
    // them.
    TChunkSearch(TElectionEphemeris& eph, const ElectionRequest& rq, double from, double to)
        : fEph(eph), fRq(rq), fFrom(from), fTo(to) {}

    SpanList Apply(const ElectionCondition& c, const SpanList& domain);
    const std::vector<HourSpan>& Hours();
    const std::vector<double>& MoonIngresses();
    const std::vector<Perfection>& Perfections();
    SpanList NotVoid(double orb = 0.0);

private:
    // Where holds(the body's longitude) is true, with edges where the body
    // reaches one of the target degrees.
    SpanList BodyLongitude(int body, const std::vector<double>& targets, const std::function<bool(double)>& holds,
                           double from, double to);
    SpanList BodyInSigns(int body, SignSet signs, double from, double to);
    SpanList AscendantSpans(const std::vector<double>& targets, const std::function<bool(double)>& holds,
                            const SpanList& domain);
    SpanList Applying(const CondMoonApplying& c);
    // When the Moon came within `orb` degrees of a perfection.
    double OrbEntry(const Perfection& p, double orb);
    // Where holds(separation, its rate) is true, the separation being the
    // longitude of `a` less that of `b` (degrees, -180 to 180) with edges at
    // the target separations.
    SpanList HouseKind(const CondHouseKind& c, const SpanList& domain);
    SpanList Separation(int a, int b, const std::vector<double>& targets,
                        const std::function<bool(double, double)>& holds, double from, double to);
    double ZoneAt(double jd) const {
        // Without a zone function, the offset is the place's longitude over 15 degrees per hour,
        // negated: a longitude of 30 gives -2.
        return fRq.zoneAt ? fRq.zoneAt(jd) : -fRq.place.longitude / 15.0;
    }

    TElectionEphemeris& fEph;
    const ElectionRequest& fRq;
    double fFrom, fTo;
    // Each of these is empty until it is first asked for, then kept for the life of the chunk.
    std::optional<std::vector<HourSpan>> fHours;
    std::optional<std::vector<double>> fIngresses;
    std::optional<std::vector<Perfection>> fPerfections;
};

// Risings and settings are found separately over the widened chunk and then merged into time
// order. Each neighbouring rising and setting are handed, with the events around them, to
// FindRunningHour at their midpoint, and the running hour's sequence becomes one HourSpan.
const std::vector<HourSpan>& TChunkSearch::Hours() {
    if (fHours) return *fHours;
    fHours.emplace();
    SunEvents events;
    events.searched = true;
    const double from = fFrom - kSunMargin, to = fTo + kSunMargin;
    for (int kind : {kEventRise, kEventSet}) {
        double cursor = from;
        while (cursor <= to) {
            RiseSetResult r = fEph.Sei().FindRiseSet(cursor, Body::Sun, kind);
            // With no event found, or none after the cursor, the search moves on a whole day, so
            // the loop still ends.
            if (r.status != RiseSetStatus::Found || !(r.jd > cursor)) {
                cursor += 1.0;  // polar day or night: try the next day
                continue;
            }
            events.events.push_back({r.jd, kind == kEventRise});
            // Starting again 0.05 day (72 minutes) past the event keeps the same event from being
            // found twice.
            cursor = r.jd + 0.05;
        }
    }
    std::sort(events.events.begin(), events.events.end(),
              [](const SunEvent& a, const SunEvent& b) { return a.jd < b.jd; });
    const auto& ev = events.events;
    for (size_t i = 0; i + 1 < ev.size(); ++i) {
        // Two risings or two settings in a row leave no rising and setting pair to divide between
        // them.
        if (ev[i].rise == ev[i + 1].rise) continue;  // no unequal hours in between
        // The running hour's rules decide the rulers, as the monitor's clock does.
        SunEvents around;
        around.searched = true;
        // Hands over the events from i-3 through i+2, cut at the list's ends.
        for (size_t j = i >= 3 ? i - 3 : 0; j < std::min(ev.size(), i + 3); ++j) around.events.push_back(ev[j]);
        const double mid = 0.5 * (ev[i].jd + ev[i + 1].jd);
        PlanetaryHourResult r = FindRunningHour(mid, ZoneAt(mid), around);
        // When no valid hour comes back, that stretch has no hours, and hour and day conditions
        // never hold in it.
        if (!r.valid) continue;
        fHours->push_back({r.sequenceStart, r.sequenceEnd, r.diurnal, r.dayRuler, r.firstRuler});
    }
    return *fHours;
}

const std::vector<double>& TChunkSearch::MoonIngresses() {
    if (fIngresses) return *fIngresses;
    fIngresses.emplace();
    auto lon = [this](double t) { return fEph.Longitude(Body::Moon, t); };
    // The widened range puts the ingress that precedes a perfection near the chunk's start into
    // the list.
    for (const auto& c : AngleCrossings(lon, TimeGrid(fFrom - kMoonMargin, fTo + kMoonMargin, kMoonStep), SignCusps()))
        fIngresses->push_back(c.t);
    return *fIngresses;
}

const std::vector<Perfection>& TChunkSearch::Perfections() {
    if (fPerfections) return *fPerfections;
    fPerfections.emplace();
    // All the planets are sampled on this one grid of half days.
    const std::vector<double> grid = TimeGrid(fFrom - kMoonMargin, fTo + kMoonMargin, kMoonStep);
    const std::vector<double> targets(kAspectTargets.begin(), kAspectTargets.end());
    for (int p = 0; p < kElectionPlanets; ++p) {
        if (p == Body::Moon) continue;
        // The difference is left unwrapped; c.target is an index into targets, which is why
        // kAspectOfTarget is read with it too.
        auto elongation = [this, p](double t) {
            return fEph.Longitude(Body::Moon, t) - fEph.Longitude(p, t);
        };
        for (const auto& c : AngleCrossings(elongation, grid, targets))
            fPerfections->push_back({c.t, p, kAspectOfTarget[static_cast<size_t>(c.target)], targets[c.target]});
    }
    // Merges the planets' perfections into one time order.
    std::sort(fPerfections->begin(), fPerfections->end(),
              [](const Perfection& a, const Perfection& b) { return a.t < b.t; });
    return *fPerfections;
}

// g is the signed distance from exact plus the orb, so it is zero where the Moon is still `orb`
// degrees short. At the perfection itself g equals orb.
double TChunkSearch::OrbEntry(const Perfection& p, double orb) {
    // The Moon gains at least 9.5 degrees a day on any planet.
    const int planet = p.planet;
    const double target = p.target;
    auto g = [this, planet, target, orb](double t) {
        return Wrap180(fEph.Longitude(Body::Moon, t) - fEph.Longitude(planet, t) - target) + orb;
    };
    // Since the Moon gains at least 9.5 degrees a day, orb/9 days before the perfection it is more
    // than orb degrees short, so g is negative there and a root lies between. An orb of 3 starts
    // about 0.343 days back.
    const double a = p.t - orb / 9.0 - 0.01;
    return RefineRoot(g, a, g(a), p.t, orb);
}

// The Moon is not void from the ingress before a perfection until the
// perfection; with an orb, from the ingress before it comes within the orb.
SpanList TChunkSearch::NotVoid(double orb) {
    const auto& ingresses = MoonIngresses();
    SpanList spans;
    for (const Perfection& p : Perfections()) {
        const double reached = orb > 0 ? OrbEntry(p, orb) : p.t;
        // upper_bound finds the first ingress after `reached`, so the one before it is the last
        // ingress at or before that moment. With none in the list, the span starts at the widened
        // chunk start.
        auto it = std::upper_bound(ingresses.begin(), ingresses.end(), reached);
        const double since = it == ingresses.begin() ? fFrom - kMoonMargin : *(it - 1);
        // The span starts at that ingress, so with an orb it may begin in the sign before the one
        // in which the perfection happens.
        spans.push_back({since, p.t});
    }
    // Overlapping spans from different perfections are joined and clipped to the chunk.
    return IntersectSpans(UniteSpans(std::move(spans)), {{fFrom, fTo}});
}

SpanList TChunkSearch::Applying(const CondMoonApplying& c) {
    const auto& ingresses = MoonIngresses();
    SpanList spans;
    for (const Perfection& p : Perfections()) {
        // Without a planet, either benefic qualifies.
        const bool planet = c.planet ? p.planet == static_cast<int>(*c.planet)
                                     : (p.planet == Body::Venus || p.planet == Body::Jupiter);
        if (!planet || !(c.aspects & AspectBit(p.aspect))) continue;
        auto it = std::upper_bound(ingresses.begin(), ingresses.end(), p.t);
        double since = it == ingresses.begin() ? fFrom - kMoonMargin : *(it - 1);
        // The orb moves the start to the orb entry, but never before the ingress, so the
        // perfection still has to fall within the same sign.
        if (c.orb > 0 && c.orb < 30) since = std::max(since, OrbEntry(p, c.orb));
        spans.push_back({since, p.t});
    }
    return IntersectSpans(UniteSpans(std::move(spans)), {{fFrom, fTo}});
}

SpanList TChunkSearch::BodyLongitude(int body, const std::vector<double>& targets,
                                     const std::function<bool(double)>& holds, double from, double to) {
    auto lon = [this, body](double t) { return fEph.Longitude(body, t); };
    std::vector<double> grid;
    // The Sun and the Moon never station, so a plain grid is used for them.
    if (body == Body::Sun || body == Body::Moon) {
        grid = TimeGrid(from, to, body == Body::Moon ? kMoonStep : kPlanetStep);
    } else {
        // Monotone between stations: put them on the grid.
        auto speed = [this, body](double t) { return fEph.Speed(body, t); };
        // The speed's roots (the stations) are added to the grid, which makes the longitude
        // monotone between any two grid points.
        grid = TimeGrid(from, to, kPlanetStep, ScalarRoots(speed, TimeGrid(from, to, kPlanetStep)));
    }
    std::vector<double> edges;
    for (const auto& c : AngleCrossings(lon, grid, targets)) edges.push_back(c.t);
    // The spans are those in which holds is true of the longitude, with edges only at the
    // crossings found.
    return SpansWhere(edges, from, to, [&](double t) { return holds(lon(t)); });
}

SpanList TChunkSearch::BodyInSigns(int body, SignSet signs, double from, double to) {
    return BodyLongitude(body, SignCusps(), [signs](double lon) { return HasSign(signs, ElectionSignOf(lon)); },
                         from, to);
}

SpanList TChunkSearch::Separation(int a, int b, const std::vector<double>& targets,
                                  const std::function<bool(double, double)>& holds, double from, double to) {
    // The separation is unwrapped here; holds receives it through Wrap180, so 350 is passed as
    // -10.
    auto separation = [this, a, b](double t) { return fEph.Longitude(a, t) - fEph.Longitude(b, t); };
    auto rate = [this, a, b](double t) { return fEph.Speed(a, t) - fEph.Speed(b, t); };
    // Any pair that includes the Moon is sampled at the Moon's finer step.
    const double step = a == Body::Moon || b == Body::Moon ? kMoonStep : kPlanetStep;
    // Monotone between the turns of the separation (a greatest elongation, a
    // planet's station seen from the other): put them on the grid.
    const std::vector<double> grid = TimeGrid(from, to, step, ScalarRoots(rate, TimeGrid(from, to, step)));
    std::vector<double> edges;
    for (const auto& x : AngleCrossings(separation, grid, targets)) edges.push_back(x.t);
    return SpansWhere(edges, from, to, [&](double t) { return holds(Wrap180(separation(t)), rate(t)); });
}

SpanList TChunkSearch::HouseKind(const CondHouseKind& c, const SpanList& domain) {
    const int body = static_cast<int>(c.planet);
    // The house is the k whose forward distance from cusp k to the planet is less than the width
    // of that house. With cusp 10 at 100 and cusp 11 at 125, a planet at 110 gives 10 < 25, so
    // house 10. If no house matches, the answer is 1.
    auto house = [this, body](double t) {
        const auto& cusp = fEph.Cusps(t);
        const double lon = fEph.Longitude(body, t);
        for (int k = 1; k <= 12; ++k)
            if (Wrap360(lon - cusp[k]) < Wrap360(cusp[k == 12 ? 1 : k + 1] - cusp[k])) return k;
        return 1;
    };
    // Matches (house - 1) % 3: houses 1, 4, 7 and 10 give 0 (angular), and house 8 gives 7 % 3 = 1
    // (succedent).
    const int kind = static_cast<int>(c.kind);
    SpanList out;
    for (const TimeSpan& s : domain) {
        // An hourly grid is built for each domain span only, since the Ascendant is the costliest
        // reading.
        const std::vector<double> grid = TimeGrid(s.start, s.end, kAscendantStep);
        std::vector<double> edges;
        if (fRq.houseSystem == THouseSystem::hsWholeSign) {
            // The houses are the signs from the rising one: they change when
            // the Ascendant or the planet enters a sign.
            auto asc = [this](double t) { return fEph.Ascendant(t); };
            for (const auto& x : AngleCrossings(asc, grid, SignCusps(), true)) edges.push_back(x.t);
            auto lon = [this, body](double t) { return fEph.Longitude(body, t); };
            for (const auto& x : AngleCrossings(lon, grid, SignCusps())) edges.push_back(x.t);
        } else {
            // Each cusp turns with the sky far faster than any planet moves:
            // the cusp's distance ahead of the planet only grows.
            for (int k = 1; k <= 12; ++k) {
                auto ahead = [this, body, k](double t) { return fEph.Cusps(t)[k] - fEph.Longitude(body, t); };
                // Cusp k reaching the planet's longitude is the moment the planet passes from one
                // house to the next.
                for (const auto& x : AngleCrossings(ahead, grid, {0.0}, true)) edges.push_back(x.t);
            }
        }
        // The edges come from several crossing searches, so they are sorted before use.
        std::sort(edges.begin(), edges.end());
        for (const TimeSpan& w : SpansWhere(edges, s.start, s.end, [&](double t) { return (house(t) - 1) % 3 == kind; }))
            out.push_back(w);
    }
    return out;
}

SpanList TChunkSearch::AscendantSpans(const std::vector<double>& targets, const std::function<bool(double)>& holds,
                                      const SpanList& domain) {
    auto asc = [this](double t) { return fEph.Ascendant(t); };
    SpanList out;
    for (const TimeSpan& s : domain) {
        std::vector<double> edges;
        // Edges are sought only inside the spans that are still in the domain.
        for (const auto& c : AngleCrossings(asc, TimeGrid(s.start, s.end, kAscendantStep), targets, true))
            edges.push_back(c.t);
        for (const TimeSpan& w : SpansWhere(edges, s.start, s.end, [&](double t) { return holds(asc(t)); }))
            out.push_back(w);
    }
    return out;
}

SpanList TChunkSearch::Apply(const ElectionCondition& cond, const SpanList& domain) {
    if (domain.empty()) return {};
    const double from = domain.front().start, to = domain.back().end;
    struct Visitor {
        TChunkSearch& s;
        const SpanList& domain;
        double from, to;

        SpanList operator()(const CondHourRuler& c) const {
            SpanList out;
            const std::string_view ruler = ElectionPlanetName(c.planet);
            for (const HourSpan& h : s.Hours()) {
                // Runs of hours that lie wholly outside the range are skipped.
                if (h.end <= from || h.start >= to) continue;
                // One unequal hour: a 12-hour daytime gives hours of 1 hour each.
                const double len = (h.end - h.start) / 12.0;
                for (const ScheduledHour& k : HourSequence(h.start, h.end, h.firstRuler))
                    if (k.ruler == ruler) out.push_back({k.begins, k.hour == 12 ? h.end : k.begins + len});
            }
            return UniteSpans(std::move(out));
        }
        SpanList operator()(const CondDayRuler& c) const {
            SpanList out;
            for (const HourSpan& h : s.Hours())
                if (h.dayRuler == ElectionPlanetName(c.planet)) out.push_back({h.start, h.end});
            return UniteSpans(std::move(out));
        }
        SpanList operator()(const CondDayHours& c) const {
            SpanList out;
            for (const HourSpan& h : s.Hours())
                if (h.diurnal == c.day) out.push_back({h.start, h.end});
            return UniteSpans(std::move(out));
        }
        SpanList operator()(const CondMoonInSigns& c) const { return s.BodyInSigns(Body::Moon, c.signs, from, to); }
        SpanList operator()(const CondMoonPhase& c) const {
            auto elongation = [this](double t) {
                return s.fEph.Longitude(Body::Moon, t) - s.fEph.Longitude(Body::Sun, t);
            };
            std::vector<double> edges;
            // The phase can only change at the new Moon (0) and at the full Moon (180).
            for (const auto& x : AngleCrossings(elongation, TimeGrid(from, to, kMoonStep), {0.0, 180.0}))
                edges.push_back(x.t);
            const bool waxing = c.waxing;
            return SpansWhere(edges, from, to,
                              [&](double t) { return (Wrap360(elongation(t)) < 180.0) == waxing; });
        }
        SpanList operator()(const CondMoonVoid& c) const {
            SpanList notVoid = s.NotVoid(c.orb);
            // The complement is taken over the whole chunk; Apply then cuts it down to the domain.
            return c.isVoid ? ComplementSpans(notVoid, s.fFrom, s.fTo) : notVoid;
        }
        SpanList operator()(const CondMoonApplying& c) const { return s.Applying(c); }
        SpanList operator()(const CondRisingSign& c) const {
            const SignSet signs = c.signs;
            return s.AscendantSpans(SignCusps(), [signs](double a) { return HasSign(signs, ElectionSignOf(a)); },
                                    domain);
        }
        SpanList operator()(const CondAscendantRange& c) const {
            // width is the forward arc from `from` to `to`. For 350 to 10, a = 350 and width = 20,
            // and an Ascendant of 5 gives Wrap360(-345) = 15 < 20, so it holds.
            const double a = Wrap360(c.from), width = Wrap360(c.to - c.from);
            return s.AscendantSpans({a, Wrap360(c.to)}, [a, width](double x) { return Wrap360(x - a) < width; },
                                    domain);
        }
        SpanList operator()(const CondDirect& c) const {
            const int body = static_cast<int>(c.planet);
            auto speed = [this, body](double t) { return s.fEph.Speed(body, t); };
            // The stations are the only edges. A speed of exactly zero counts as direct.
            return SpansWhere(ScalarRoots(speed, TimeGrid(from, to, kPlanetStep)), from, to,
                              [&](double t) { return speed(t) >= 0.0; });
        }
        SpanList operator()(const CondNotCombust& c) const {
            return s.Separation(static_cast<int>(c.planet), Body::Sun,
                                {kCombustOrb, -kCombustOrb, kCazimiOrb, -kCazimiOrb}, [](double d, double) {
                                    const double e = std::fabs(d);
                                    return !(e > kCazimiOrb && e < kCombustOrb);
                                }, from, to);
        }
        SpanList operator()(const CondNotUnderBeams& c) const {
            return s.Separation(static_cast<int>(c.planet), Body::Sun, {kBeamsOrb, -kBeamsOrb},
                                [](double d, double) { return std::fabs(d) > kBeamsOrb; }, from, to);
        }
        SpanList operator()(const CondAspect& c) const {
            // Each aspect asked for adds its exact separations and the orb on either side of them.
            // A trine with orb 6 gives 114, 120, 126, 234, 240 and 246.
            std::vector<double> targets, exact;
            for (size_t k = 0; k < kAspectTargets.size(); ++k) {
                if (!(c.aspects & AspectBit(kAspectOfTarget[k]))) continue;
                exact.push_back(kAspectTargets[k]);
                for (double edge : {kAspectTargets[k] - c.orb, kAspectTargets[k], kAspectTargets[k] + c.orb})
                    targets.push_back(edge);
            }
            const double orb = c.orb;
            const bool applying = c.applyingOnly;
            return s.Separation(static_cast<int>(c.first), static_cast<int>(c.second), targets,
                                [exact, orb, applying](double d, double rate) {
                                    for (double x : exact) {
                                        const double off = Wrap180(d - x);
                                        // Opposite signs of the offset and the rate mean the
                                        // distance from exact is shrinking: an offset of +2 with a
                                        // rate of -0.5 is applying.
                                        if (std::fabs(off) <= orb && (!applying || off * rate < 0)) return true;
                                    }
                                    return false;
                                }, from, to);
        }
        SpanList operator()(const CondHouseKind& c) const { return s.HouseKind(c, domain); }
        SpanList operator()(const CondDignityScore& c) const {
            const EPlanet planet = c.planet;
            const int minimum = c.minimum;
            // The boundaries are shared by all planets, so some edges may leave the score
            // unchanged.
            return s.BodyLongitude(static_cast<int>(planet), DignityBoundaries(), [planet, minimum](double lon) {
                return ElectionDignityScore(planet, lon) >= minimum;
            }, from, to);
        }
        SpanList operator()(const CondDignified& c) const {
            // Asking for neither domicile nor exaltation leaves no signs, so the condition never
            // holds.
            const SignSet signs = static_cast<SignSet>((c.domicile ? DomicileSigns(c.planet) : 0) |
                                                       (c.exaltation ? ExaltationSigns(c.planet) : 0));
            return s.BodyInSigns(static_cast<int>(c.planet), signs, from, to);
        }
    };
    // Every result is intersected with the domain, so the domain can only shrink.
    return IntersectSpans(domain, std::visit(Visitor{*this, domain, from, to}, cond));
}

// Cheapest first: the hours cost a few risings and settings, the planets a
// reading a day, the Moon's course a few a day, the Ascendant many an hour.
int CostRank(const ElectionCondition& c) {
    if (std::holds_alternative<CondHourRuler>(c) || std::holds_alternative<CondDayRuler>(c) ||
        std::holds_alternative<CondDayHours>(c))
        return 0;
    if (std::holds_alternative<CondDirect>(c) || std::holds_alternative<CondDignified>(c) ||
        std::holds_alternative<CondNotCombust>(c) || std::holds_alternative<CondNotUnderBeams>(c) ||
        std::holds_alternative<CondAspect>(c) || std::holds_alternative<CondDignityScore>(c))
        return 1;
    if (std::holds_alternative<CondMoonInSigns>(c) || std::holds_alternative<CondMoonPhase>(c)) return 2;
    if (std::holds_alternative<CondMoonVoid>(c) || std::holds_alternative<CondMoonApplying>(c)) return 3;
    // Rank 4 covers the Ascendant's conditions: rising sign, Ascendant range and house kind.
    return 4;
}

SpanList SearchChunk(TElectionEphemeris& eph, const ElectionRequest& rq, const std::vector<ElectionCondition>& ordered,
                     double from, double to) {
    TChunkSearch chunk(eph, rq, from, to);
    SpanList domain{{from, to}};
    // stable_sort leaves equal ranks in the order the request gave, and each condition only
    // searches what the ones before it left.
    for (const auto& c : ordered) {
        domain = chunk.Apply(c, domain);
        // Once nothing is left, the costlier conditions are not computed at all.
        if (domain.empty()) break;
    }
    return domain;
}

}  // namespace

// Rounds to whole seconds and drops leading zero units but keeps the ones inside: 3725 gives "1 h
// 2 min 5 s", and 86405 gives "1 d 0 h 0 min 5 s".
std::string ElectionDurationText(double seconds) {
    long s = std::lround(seconds);
    const long d = s / 86400, h = s % 86400 / 3600, m = s % 3600 / 60;
    s %= 60;
    std::string out;
    if (d) out += std::to_string(d) + " d ";
    if (d || h) out += std::to_string(h) + " h ";
    if (d || h || m) out += std::to_string(m) + " min ";
    return out + std::to_string(s) + " s";
}

// Returns the first problem found, in the order checked, or an empty string when the request can
// be searched.
std::string ElectionRequestProblem(const ElectionRequest& rq, TCMSwephInt& sei) {
    if (!std::isfinite(rq.fromJD) || !std::isfinite(rq.toJD)) return "the range of dates is not readable";
    if (rq.toJD < rq.fromJD) return "the end of the range comes before its start";
    // Once the order check has passed, only an end equal to the start reaches this line.
    if (!(rq.toJD > rq.fromJD)) return "the range of dates is empty";
    if (rq.conditions.empty()) return "no condition given: say what must hold";
    // The negated form also rejects a NaN coordinate.
    if (!(std::fabs(rq.place.latitude) <= 90.0) || !(std::fabs(rq.place.longitude) <= 180.0))
        return "the place's coordinates are out of range";
    // The path is set before the supported range is read.
    sei.SetEphemerisPath();
    const EphemerisRange& range = sei.SupportedRange();
    if (!range.Contains(rq.fromJD) || !range.Contains(rq.toJD))
        return "the range lies beyond the ephemeris, which covers " + range.Text();
    for (const auto& c : rq.conditions) {
        if (const auto* x = std::get_if<CondNotCombust>(&c); x && x->planet == EPlanet::Sun)
            return "the Sun cannot be combust";
        if (const auto* x = std::get_if<CondMoonApplying>(&c)) {
            if (x->planet == EPlanet::Moon) return "the Moon cannot apply to itself";
            if ((x->aspects & kAllAspects) == 0) return "no aspect given for the Moon's application";
            if (!(x->orb >= 0 && x->orb < 30)) return "the orb of an application is from 0 to 30 degrees";
        }
        if (const auto* x = std::get_if<CondMoonVoid>(&c); x && !(x->orb >= 0 && x->orb < 30))
            return "the orb of the Moon's course is from 0 to 30 degrees";
        if (const auto* x = std::get_if<CondNotUnderBeams>(&c); x && x->planet == EPlanet::Sun)
            return "the Sun cannot be under its own beams";
        if (const auto* x = std::get_if<CondAspect>(&c)) {
            if (x->first == x->second) return "an aspect needs two different planets";
            if ((x->aspects & kAllAspects) == 0) return "no aspect given between the two planets";
            if (!(x->orb > 0 && x->orb < 30)) return "the orb of an aspect is above 0 and below 30 degrees";
        }
        if (const auto* x = std::get_if<CondMoonInSigns>(&c); x && (x->signs & kAllSigns) == 0)
            return "no sign given for the Moon";
        if (const auto* x = std::get_if<CondAscendantRange>(&c);
            x && (!std::isfinite(x->from) || !std::isfinite(x->to) || Wrap360(x->to - x->from) == 0.0))
            return "the Ascendant's range is empty";
        const bool ascendant = std::holds_alternative<CondRisingSign>(c) ||
                               std::holds_alternative<CondAscendantRange>(c) || std::holds_alternative<CondHouseKind>(c);
        if (const auto* x = std::get_if<CondRisingSign>(&c); x && (x->signs & kAllSigns) == 0)
            return "no rising sign given";
        // The latitude limit applies only to conditions that read the Ascendant or the houses.
        if (ascendant && std::fabs(rq.place.latitude) > kAscendantLatitudeLimit)
            return "the rising sign and the houses are not searched beyond the polar circles, where the Ascendant jumps";
    }
    return {};
}

namespace {

ElectionMoment Describe(double jd, TChunkSearch& around, TElectionEphemeris& eph) {
    ElectionMoment m;
    const auto& hours = around.Hours();
    // Finds the last hour run that starts at or before jd, then requires jd to fall before its
    // end.
    auto it = std::upper_bound(hours.begin(), hours.end(), jd,
                               [](double t, const HourSpan& h) { return t < h.start; });
    if (it != hours.begin() && jd < (it - 1)->end) {
        const HourSpan& h = *(it - 1);
        m.dayRuler = h.dayRuler;
        m.dayHours = h.diurnal;
        const double len = (h.end - h.start) / 12.0;
        // The hour number is the elapsed time over the hour's length, plus one, kept within 1..12.
        // The two checks below then move k when floating-point division puts a moment at the very
        // start of an hour into the hour before or after.
        int k = std::clamp(static_cast<int>(std::floor((jd - h.start) / len)) + 1, 1, 12);
        // An hour's start belongs to it, however the division rounds.
        if (k < 12 && jd >= h.start + k * len) ++k;
        if (k > 1 && jd < h.start + (k - 1) * len) --k;
        m.hourRuler = ChaldeanRuler(h.firstRuler, k);
    }
    m.moonLongitude = eph.Longitude(Body::Moon, jd);
    m.moonSign = ElectionSignOf(m.moonLongitude);
    // Waxing by the same test as the phase condition.
    m.moonWaxing = Wrap360(m.moonLongitude - eph.Longitude(Body::Sun, jd)) < 180.0;
    m.ascendant = eph.Ascendant(jd);
    m.risingSign = ElectionSignOf(m.ascendant);
    return m;
}

}  // namespace

ElectionMoment DescribeElectionMoment(double jd, const ElectionRequest& rq, TCMSwephInt& sei) {
    TElectionEphemeris eph(sei, rq.place, rq.houseSystem);
    // A window of 0.01 day on either side is enough, since Hours widens it by two days anyway.
    TChunkSearch around(eph, rq, jd - 0.01, jd + 0.01);
    return Describe(jd, around, eph);
}

ElectionResult FindElectionWindows(const ElectionRequest& rq, TCMSwephInt& sei) {
    ElectionResult out;
    out.error = ElectionRequestProblem(rq, sei);
    if (!out.error.empty()) return out;
    std::vector<ElectionCondition> ordered = rq.conditions;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return CostRank(a) < CostRank(b); });
    TElectionEphemeris eph(sei, rq.place, rq.houseSystem);
    SpanList found;
    // Without a limit the whole range is one chunk; with one, chunks are
    // searched in turn until enough whole windows are in hand.
    const double chunk = rq.limit > 0 ? kChunkDays : rq.toJD - rq.fromJD;
    // Counts the windows of at least a second that end before `before`. A window that touches the
    // chunk's end may still grow in the next chunk, so it is not counted yet.
    auto whole = [&found](double before) {
        size_t n = 0;
        for (const TimeSpan& s : found)
            if (s.end < before && s.Length() >= kSecondJD) ++n;
        return n;
    };
    double cursor = rq.fromJD;
    while (cursor < rq.toJD) {
        const double end = std::min(rq.toJD, cursor + chunk);
        SpanList part = SearchChunk(eph, rq, ordered, cursor, end);
        found.insert(found.end(), part.begin(), part.end());
        // Joining also merges windows found twice or touching across chunks.
        found = UniteSpans(std::move(found));  // joins a window cut by the chunk's end
        cursor = end;
        out.searchedTo = end;
        // Stops once enough whole windows are in hand; later chunks are never read.
        if (rq.limit > 0 && whole(end) >= static_cast<size_t>(rq.limit)) break;
    }
    // The search's resolution is the second: shorter slivers are no windows.
    TChunkSearch context(eph, rq, rq.fromJD, out.searchedTo);
    for (const TimeSpan& s : found) {
        if (s.Length() < kSecondJD) continue;
        // More windows were found than the limit allows: the rest are dropped and the limit is
        // marked as reached.
        if (rq.limit > 0 && out.windows.size() >= static_cast<size_t>(rq.limit)) {
            out.limitReached = true;
            break;
        }
        ElectionWindow w;
        w.start = s.start;
        w.end = s.end;
        // A second in, where every condition holds whichever way the edge's
        // last fraction of a second was rounded.
        w.atStart = Describe(std::min(s.start + kSecondJD, 0.5 * (s.start + s.end)), context, eph);
        out.windows.push_back(std::move(w));
    }
    // Reaching the limit exactly, with part of the range still unsearched, also counts as the
    // limit reached.
    if (rq.limit > 0 && out.windows.size() >= static_cast<size_t>(rq.limit) && out.searchedTo < rq.toJD)
        out.limitReached = true;
    out.valid = true;
    return out;
}

SpanList MoonNotVoidSpans(double fromJD, double toJD, TCMSwephInt& sei, double orb) {
    ElectionRequest rq;
    // Uses a default-constructed request for the place, the zone and the house system.
    TElectionEphemeris eph(sei, rq.place);
    TChunkSearch chunk(eph, rq, fromJD, toJD);
    return chunk.NotVoid(orb);
}

}  // namespace quorvel
