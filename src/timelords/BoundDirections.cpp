/*
 * Produces circumambulation periods for each requested point. Every bound start and every
 * planetary body or ray becomes an arc of oblique ascension ahead of the point at birth, and each
 * arc becomes a date at TCMAscensions::kDaysPerDegree days per degree after the birth moment. The
 * bounds, sorted by arc and opened by the bound holding the point, give the level-1 periods. A
 * second sorted list of rays is walked in step with them, so each bound carries the last ray
 * passed as its partner and, at level 2, is cut at every ray met inside it.
 */
#include "timelords/BoundDirections.h"

#include <algorithm>
#include <array>
#include <vector>

#include "doctrine/CMAscensions.h"
#include "doctrine/DoctrineTables.h"
#include "timelords/PeriodMaking.h"

namespace quorvel {

namespace {

// Longitude offsets of the eight rays from a planet, matched index by index with kRayWord; 0 is
// the body itself.
constexpr std::array<double, 8> kRayOffset = {0, 60, 90, 120, 180, 240, 270, 300};
constexpr std::array<std::string_view, 8> kRayWord = {"body",         "superior sextile", "superior square",
                                                      "superior trine", "opposition",     "inferior trine",
                                                      "inferior square", "inferior sextile"};

// An arc ahead of the point and what is met there: either a bound (lord and sign, no ray word) or
// a planet's ray (planet and ray word).
struct Meeting {
    double arc;  // degrees of oblique ascension from the point
    std::string_view lord;
    std::string_view how;
    int sign = 0;
};

// The number of bound starts on the whole circle, compared below with how many starts kept a
// positive arc.
int BoundStartCount(BoundSystem system, bool diurnal) {
    int n = 0;
    for (int sign = 1; sign <= 12; ++sign) n += static_cast<int>(BoundsOfSign(system, sign, diurnal).size());
    return n;
}

}  // namespace

TTimeLordPeriods BoundDirections(const TTimeLordChart& chart, const TTimeLordOptions& options) {
    TTimeLordPeriods out;
    // The obliquity of the birth; sign boundaries of the chart's own zodiac
    // are moved to the tropical frame by the sidereal offset.
    TCMAscensions asc;
    asc.SetGeoLatitude(chart.latitude);
    asc.SetStartJD(chart.jdUT);
    asc.SetAllEntered(true);
    // The oblique ascension of a chart longitude after the sidereal offset moves it into the
    // tropical frame.
    auto oa = [&](double longitude) { return asc.ObliqueAscension(WrapDegrees(longitude + chart.siderealOffset), 0.0); };
    // An out-of-range bound system is clamped to the nearest of 0..3.
    const auto system = static_cast<BoundSystem>(std::clamp(chart.boundSystem, 0, 3));
    const double daysPerDegree = TCMAscensions::kDaysPerDegree;

    for (std::string_view asked : options.directedPoints) {
        const std::string_view point = CanonicalPointName(asked);
        double longitude = 0;
        // Unknown names, and points the chart cannot place, are skipped without output.
        if (point.empty() || !PointLongitude(chart, point, longitude)) continue;
        longitude = WrapDegrees(longitude);
        const double oaPoint = oa(longitude);

        // The bounds met, in order of arc; the one holding the point first.
        std::vector<Meeting> bounds;
        for (int sign = 1; sign <= 12; ++sign) {
            int from = 0;
            for (const Bound& b : BoundsOfSign(system, sign, chart.diurnal)) {
                // Each bound starts where the previous one in its sign ended, the first at the
                // sign's 0°. A start exactly at the point (arc 0) is left out, because the bound
                // inserted at arc 0 below already covers it.
                const double arc = WrapDegrees(oa(30.0 * (sign - 1) + from) - oaPoint);
                if (arc > 0) bounds.push_back({arc, b.lord, {}, sign});
                from = b.end;
            }
        }
        std::stable_sort(bounds.begin(), bounds.end(), [](const Meeting& a, const Meeting& b) { return a.arc < b.arc; });
        // The start of the bound holding the point comes last, a full circle
        // on: there the list ends rather than repeating its first bound.
        double circle = 360.0;
        // When no start fell exactly on the point, every start is in the list, and the largest arc
        // is the holding bound's own start just behind the point. If that start is 2° of ascension
        // behind, its arc is 358 and the sequence ends there; otherwise the list closes at 360.
        if (bounds.size() == static_cast<std::size_t>(BoundStartCount(system, chart.diurnal))) {
            circle = bounds.back().arc;
            bounds.pop_back();
        }
        bounds.insert(bounds.begin(),
                      Meeting{0.0, BoundLordAt(system, longitude, chart.diurnal), {}, SignOfLongitude(longitude)});

        // Fifty-six meetings: each of the seven planets' body and its seven rays.
        std::vector<Meeting> rays;
        for (int p = 0; p < 7; ++p)
            for (std::size_t a = 0; a < kRayOffset.size(); ++a)
                rays.push_back({WrapDegrees(oa(chart.planet[p] + kRayOffset[a]) - oaPoint), kPlanetNames[p], kRayWord[a]});
        std::stable_sort(rays.begin(), rays.end(), [](const Meeting& a, const Meeting& b) { return a.arc < b.arc; });
        // At birth the last ray the point passed is the one furthest on.
        Meeting partner = rays.back();
        // Rays at arc 0 lie exactly on the point at birth and count as already met, so the last of
        // them replaces the partner.
        std::size_t nextRay = 0;
        while (nextRay < rays.size() && rays[nextRay].arc == 0) partner = rays[nextRay++];

        for (std::size_t i = 0; i < bounds.size(); ++i) {
            const double start = chart.jdUT + bounds[i].arc * daysPerDegree;
            // Bounds are in order of arc, so once one starts after the window, no later one can
            // reach into it.
            if (start > options.toJD) break;
            const double endArc = i + 1 < bounds.size() ? bounds[i + 1].arc : circle;
            const double end = chart.jdUT + endArc * daysPerDegree;
            // A bound ending before the window still moves the partner past the rays inside it, so
            // the first bound shown gets the right partner.
            if (end <= options.fromJD) {
                while (nextRay < rays.size() && rays[nextRay].arc < endArc) partner = rays[nextRay++];
                continue;
            }
            // The level-1 period carries the partner in force at the bound's start.
            TTimeLordPeriod& b = AddPeriod(out, chart, TTimeLordTechnique::Bounds, point, 1, start, end);
            b.lord = bounds[i].lord;
            b.sign = bounds[i].sign;
            b.partner = partner.lord;
            b.aspect = partner.how;
            double segStart = bounds[i].arc;
            while (true) {
                // A ray exactly at endArc belongs to the next bound, because the test is strict.
                const bool met = nextRay < rays.size() && rays[nextRay].arc < endArc;
                const double segEnd = met ? rays[nextRay].arc : endArc;
                // Zero-length pieces, from a ray at the bound's start or two rays at one arc,
                // produce no period, but the partner still moves on.
                if (options.levels >= 2 && segEnd > segStart) {
                    const double s = chart.jdUT + segStart * daysPerDegree;
                    const double e = chart.jdUT + segEnd * daysPerDegree;
                    if (Overlaps(s, e, options)) {
                        TTimeLordPeriod& q = AddPeriod(out, chart, TTimeLordTechnique::Bounds, point, 2, s, e);
                        q.lord = bounds[i].lord;
                        q.sign = bounds[i].sign;
                        q.partner = partner.lord;
                        q.aspect = partner.how;
                    }
                }
                if (!met) break;
                partner = rays[nextRay++];
                segStart = segEnd;
            }
        }
    }
    return out;
}

}  // namespace quorvel
