#include "calculation/Perfection.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ephemeris/CMSwephInt.h"

namespace quorvel {

TSwephAspectEphemeris::Settings TSwephAspectEphemeris::CurrentSettings() const {
    return {fSe.EphemerisPath(), static_cast<int>(fSe.ZodiacMode()), fSe.Heliocentric(), fSe.Topocentric(),
            fSe.Equatorial(), fSe.Latitude(), fSe.Longitude(), fSe.Height()};
}

void TSwephAspectEphemeris::SetJulianDateUT(double jd) {
    // Positions read under other settings (zodiac, observer, ...) are not
    // these; a long session does not keep every moment it ever read.
    Settings now = CurrentSettings();
    if (!(now == fSettings) || fMoments.size() > kMaxMoments) {
        fMoments.clear();
        fSettings = std::move(now);
    }
    fJd = jd;
    fMoment = &fMoments[jd];
}

void TSwephAspectEphemeris::Fetch(int planet) {
    if (!(fSe.JulianDateUT() == fJd)) fSe.SetJulianDateUT(fJd);
    // The component keeps the last body's position whatever the moment, so
    // it is told to ask again; longitude and speed come from one computation.
    fSe.InitializePlanets();
    Moment& m = *fMoment;
    m.Longitude[static_cast<size_t>(planet)] = fSe.GetPlanetEcLong(planet);
    m.Speed[static_cast<size_t>(planet)] = fSe.GetPlanetSpeed(planet);
    m.Known[static_cast<size_t>(planet)] = true;
}

double TSwephAspectEphemeris::Longitude(int planet) {
    if (planet < 0 || planet >= kCachedBodies || !fMoment) return Uncached(planet)[0];
    if (!fMoment->Known[static_cast<size_t>(planet)]) Fetch(planet);
    return fMoment->Longitude[static_cast<size_t>(planet)];
}

double TSwephAspectEphemeris::Speed(int planet) {
    if (planet < 0 || planet >= kCachedBodies || !fMoment) return Uncached(planet)[1];
    if (!fMoment->Known[static_cast<size_t>(planet)]) Fetch(planet);
    return fMoment->Speed[static_cast<size_t>(planet)];
}

std::array<double, 2> TSwephAspectEphemeris::Uncached(int planet) {
    fSe.SetJulianDateUT(fJd);
    fSe.InitializePlanets();
    return {fSe.GetPlanetEcLong(planet), fSe.GetPlanetSpeed(planet)};
}

namespace {

constexpr int kMoon = 1, kJupiter = 5, kSaturn = 6;

double Norm1(double x) {
    if (x < 0) return x + 360;
    if (x >= 360) return x - 360;
    return x;
}

double Norm360(double x) {
    x = std::fmod(x, 360.0);
    if (x < 0) x += 360;
    if (!(x < 360)) x = 0;  // also NaN
    return x;
}

int SignOf(double lon) { return static_cast<int>(Norm360(lon) / 30.0) + 1; }
double DegInSign(double lon) {
    double x = Norm1(lon);
    return x - 30.0 * std::floor(x / 30.0);
}

// Days for a fixed step of the faster planet.
double FixedStep(int planet) {
    switch (planet) {
        case kMoon: return 1.0 / 24;
        case kJupiter: return 10;
        case kSaturn: return 30;
        default: return 1;  // Sun, Mercury, Venus, Mars
    }
}

// Days for planet p to cover m degrees, roughly.
double DegreesToDays(int planet, double m) {
    switch (planet) {
        case kMoon: return m / 24;
        case kJupiter: return 10 * m;
        case kSaturn: return 30 * m;
        default: return m / 2;
    }
}

// A planet is about to leave its sign in the direction it moves (direction as
// at the chart's moment, degree as now).
bool AboutToLeave(double chartSpeed, double degNow) {
    return chartSpeed < 0 ? degNow <= 1.5 : degNow > 28.5;
}

// Even without a sign change a search ends: every step moves at least 0.001
// day and a sign lasts a few years at most; this bound guards against an
// ephemeris that answers nonsense (NaN, a frozen planet).
constexpr int kMaxSteps = 200000;

}  // namespace

AspectNames AspectNamesOfDistance(int d) {
    d = ((d % 12) + 12) % 12;
    switch (d) {
        case 0: return {"Conj", "Conj", "\u00A0"};
        case 2: return {"Superior Sx", "Sextile", "\u00A6"};
        case 3: return {"Superior Sq", "Square", "\u00A2"};
        case 4: return {"Superior Tr", "Trine", "\u00A3"};
        case 6: return {"Opp", "Opp", "\u00A1"};
        case 8: return {"Inferior Tr", "Trine", "\u00A3"};
        case 9: return {"Inferior Sq", "Square", "\u00A2"};
        case 10: return {"Inferior Sx", "Sextile", "\u00A6"};
        default: return {};
    }
}

bool IsHardAspect(const std::string& aspect) {
    return aspect == "Inferior Sq" || aspect == "Opp" || aspect == "Superior Sq";
}

bool AspectConverging(const std::string& aspect, double dA, double dB, double vA, double vB) {
    bool conjOrOpp = aspect == "Conj" || aspect == "Opp";
    bool behind = conjOrOpp ? dB <= dA : dB < dA;
    bool aRetro = vA < 0, bRetro = vB < 0;
    if (behind) {
        if (!aRetro && !bRetro) return vA < vB;
        if (!aRetro && bRetro) return false;
        if (aRetro && !bRetro) return true;
        return std::fabs(vA) >= std::fabs(vB);
    }
    if (!aRetro && !bRetro) return vA >= vB;
    if (!aRetro && bRetro) return true;
    if (aRetro && !bRetro) return false;
    return std::fabs(vA) < std::fabs(vB);
}

namespace {

// Both planets at one moment, read in the order the search always read them.
struct PairSample {
    double jd = 0, lonA = 0, lonB = 0, vA = 0, vB = 0;
};

PairSample Evaluate(TAspectEphemeris& eph, double jd, int pa, int pb) {
    eph.SetJulianDateUT(jd);
    PairSample x;
    x.jd = jd;
    x.lonA = eph.Longitude(pa);
    x.lonB = eph.Longitude(pb);
    x.vA = eph.Speed(pa);
    x.vB = eph.Speed(pb);
    return x;
}

bool Finite(const PairSample& x) {
    return std::isfinite(x.lonA) && std::isfinite(x.lonB) && std::isfinite(x.vA) && std::isfinite(x.vB);
}

// The step rule: a fixed step by the faster planet away from sign
// boundaries, halving steps near one.
double StepLength(const AspectPlanet& a, const AspectPlanet& b, const PairSample& x, double p) {
    bool bFaster = std::fabs(x.vB) >= std::fabs(x.vA);
    int fast = bFaster ? b.planet : a.planet;
    double w = DegInSign(bFaster ? x.lonB : x.lonA);
    if (w > 1.5 && w < 28.5) return FixedStep(fast);
    double step;
    if (p != 0) {
        step = p / 2;
    } else {
        double dA = DegInSign(x.lonA), dB = DegInSign(x.lonB);
        double distA = dA > 15 ? 30 - dA : dA;
        double distB = dB > 15 ? 30 - dB : dB;
        int chosen;
        if (AboutToLeave(b.speed, dB)) chosen = b.planet;
        else if (AboutToLeave(a.speed, dA)) chosen = a.planet;
        else chosen = distB < distA ? b.planet : a.planet;
        step = DegreesToDays(chosen, std::min(distA, distB));
    }
    if (step < 0.001) step = 1;
    return step;
}

constexpr double kAngles[] = {60, 90, 120, 180, 240, 270, 300};

// The perfection test between two consecutive samples.
bool Perfected(const PairSample& x, const PairSample& y) {
    double s = Norm360(x.lonB - x.lonA), s2 = Norm360(y.lonB - y.lonA);
    bool orderChanged = (x.lonA == x.lonB) || ((x.lonA < x.lonB) != (y.lonA < y.lonB));
    bool crossed = false;
    for (double angle : kAngles)
        if ((s < angle) != (s2 < angle)) crossed = true;
    return (s2 < 4 && orderChanged) || crossed;
}

// ---- Skipping samples --------------------------------------------------------
// Between two real samples the planets' paths are smooth; a cubic through
// both longitudes and speeds is far closer to them than the margins below.
// A run of samples is skipped only when every decision the stepping takes at
// them (the sign test, the faster planet, the step rule's zone, the
// perfection test) is clear by a margin, so the samples that are read are
// the very moments the plain stepping reads, and the answer and the step
// count are the plain stepping's.

constexpr double kMargin = 0.05;       // degrees
constexpr double kSpeedMargin = 0.06;  // degrees per day
constexpr int kMaxRun = 64;            // samples planned ahead at most

bool InSignClearly(double lon, int sign, double margin) {
    if (!std::isfinite(lon)) return false;
    double x = Norm360(lon), lo = 30.0 * (sign - 1);
    return x - lo > margin && lo + 30 - x > margin;
}

bool InSignsClearly(const PairSample& x, const AspectPlanet& a, const AspectPlanet& b, double margin) {
    return InSignClearly(x.lonA, a.sign, margin) && InSignClearly(x.lonB, b.sign, margin);
}

// The faster planet and the zone of the step rule cannot flip near x.
bool StepRuleClear(const PairSample& x, double margin, double speedMargin) {
    if (!Finite(x)) return false;
    if (!(std::fabs(std::fabs(x.vB) - std::fabs(x.vA)) > speedMargin)) return false;
    bool bFaster = std::fabs(x.vB) >= std::fabs(x.vA);
    double w = DegInSign(bFaster ? x.lonB : x.lonA);
    return std::fabs(w - 1.5) > margin && std::fabs(w - 28.5) > margin;
}

// Neither half of the perfection test can fire between x and y.
bool NoPerfectionClearly(const PairSample& x, const PairSample& y, double margin) {
    if (!Finite(x) || !Finite(y)) return false;
    double s = Norm360(x.lonB - x.lonA), s2 = Norm360(y.lonB - y.lonA);
    for (double angle : kAngles)
        if (!(std::fabs(s - angle) > margin && std::fabs(s2 - angle) > margin && (s < angle) == (s2 < angle)))
            return false;
    if (s2 < 4 + margin) {
        double dx = x.lonB - x.lonA, dy = y.lonB - y.lonA;
        if (!(std::fabs(dx) > margin && std::fabs(dy) > margin && (dx > 0) == (dy > 0))) return false;
    }
    return true;
}

double Unwrapped(double from, double to) {
    double d = std::fmod(to - from, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return from + d;
}

// Cubic Hermite interpolation of both planets between real samples c and r.
PairSample Interpolate(const PairSample& c, const PairSample& r, double jd) {
    const double h = r.jd - c.jd, u = (jd - c.jd) / h;
    const double u2 = u * u, u3 = u2 * u;
    const double h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    const double d00 = (6 * u2 - 6 * u) / h, d10 = 3 * u2 - 4 * u + 1, d01 = (-6 * u2 + 6 * u) / h,
                 d11 = 3 * u2 - 2 * u;
    auto lon = [&](double l0, double v0, double l1, double v1) {
        l1 = Unwrapped(l0, l1);
        return h00 * l0 + h10 * h * v0 + h01 * l1 + h11 * h * v1;
    };
    auto speed = [&](double l0, double v0, double l1, double v1) {
        l1 = Unwrapped(l0, l1);
        return d00 * l0 + d10 * v0 + d01 * l1 + d11 * v1;
    };
    PairSample x;
    x.jd = jd;
    x.lonA = lon(c.lonA, c.vA, r.lonA, r.vA);
    x.lonB = lon(c.lonB, c.vB, r.lonB, r.vB);
    x.vA = speed(c.lonA, c.vA, r.lonA, r.vA);
    x.vB = speed(c.lonB, c.vB, r.lonB, r.vB);
    return x;
}

// Where the planets will be, by their speeds and accelerations at c.
PairSample Extrapolate(const PairSample& c, double accA, double accB, double jd) {
    const double t = jd - c.jd;
    PairSample x;
    x.jd = jd;
    x.lonA = c.lonA + c.vA * t + 0.5 * accA * t * t;
    x.lonB = c.lonB + c.vB * t + 0.5 * accB * t * t;
    x.vA = c.vA + accA * t;
    x.vB = c.vB + accB * t;
    return x;
}

// How far ahead a run may reach, by the faster planet: the cubic stays
// within a small fraction of the margins over these spans.
double RunHorizonDays(int fast) {
    switch (fast) {
        case kMoon: return 1.0;
        case kJupiter: return 60;
        case kSaturn: return 90;
        default: return 6;  // Sun, Mercury, Venus, Mars
    }
}

}  // namespace

bool AspectPerfects(TAspectEphemeris& eph, double julianDate, const AspectPlanet& a, const AspectPlanet& b,
                    bool converging, int* steps, int* evaluations) {
    PairSample c = Evaluate(eph, julianDate, a.planet, b.planet);
    PairSample prev;
    bool havePrev = false;
    int reads = 1;
    double p = 0;
    int n = 0;
    bool result = false;
    double horizonScale = 1.0;
    std::array<double, kMaxRun + 1> runJd{}, runStep{};
    std::array<PairSample, kMaxRun + 1> runModel{};

    while (n < kMaxSteps) {
        if (SignOf(c.lonA) != a.sign || SignOf(c.lonB) != b.sign) break;

        // Plan a run of samples from c on the extrapolated paths.
        int k = 0;
        if (Finite(c)) {
            double accA = 0, accB = 0;
            if (havePrev && c.jd != prev.jd) {
                accA = (c.vA - prev.vA) / (c.jd - prev.jd);
                accB = (c.vB - prev.vB) / (c.jd - prev.jd);
            }
            const int fast = std::fabs(c.vB) >= std::fabs(c.vA) ? b.planet : a.planet;
            const double horizon = RunHorizonDays(fast) * horizonScale;
            PairSample x = c;
            double jd = c.jd, px = p;
            runJd[0] = c.jd;
            runModel[0] = c;
            while (k < kMaxRun && n + k + 1 <= kMaxSteps) {
                if (k > 0 && !StepRuleClear(x, kMargin, kSpeedMargin)) break;
                const double step = StepLength(a, b, x, px);
                double next = jd;
                next += converging ? step : -step;
                if (std::fabs(next - c.jd) > horizon) break;
                PairSample y = Extrapolate(c, accA, accB, next);
                if (!InSignsClearly(y, a, b, kMargin) || !NoPerfectionClearly(x, y, kMargin)) break;
                ++k;
                runJd[k] = next;
                runStep[k] = step;
                runModel[k] = y;
                x = y;
                jd = next;
                px = step;
            }
        }

        if (k >= 2) {
            // Read the last sample of the run and check every skipped one on the
            // cubic through the real ends, with half the margin.
            PairSample r = Evaluate(eph, runJd[k], a.planet, b.planet);
            ++reads;
            // (Whether r itself is still in the signs is the loop's own test, next.)
            bool clear = Finite(r);
            PairSample x = c;
            for (int i = 1; clear && i <= k; ++i) {
                PairSample y = i == k ? r : Interpolate(c, r, runJd[i]);
                if (i < k) {
                    clear = InSignsClearly(y, a, b, kMargin / 2) &&
                            StepRuleClear(y, kMargin / 2, kSpeedMargin / 2) &&
                            StepLength(a, b, y, runStep[i]) == runStep[i + 1];
                }
                clear = clear && NoPerfectionClearly(x, y, kMargin / 2);
                x = y;
            }
            if (clear) {
                prev = c;
                havePrev = true;
                c = r;
                p = runStep[k];
                n += k;
                continue;
            }
            // The paths bent more than planned: shorter runs from here on.
            horizonScale *= 0.5;
        }

        // One plain step.
        const double step = StepLength(a, b, c, p);
        double jd = c.jd;
        jd += converging ? step : -step;
        PairSample y = Evaluate(eph, jd, a.planet, b.planet);
        ++reads;
        if (Perfected(c, y)) {
            result = true;
            ++n;
            break;
        }
        prev = c;
        havePrev = true;
        c = y;
        p = step;
        ++n;
    }
    if (steps) *steps = n;
    if (evaluations) *evaluations = reads;
    return result;
}

TAspectTestimony EvaluateAspectPair(const AspectPlanet& a, const AspectPlanet& b, TAspectEphemeris* eph,
                                    double julianDate, AspectNames* namesOut) {
    TAspectTestimony t;
    double dA = DegInSign(a.longitude), dB = DegInSign(b.longitude);
    AspectNames names = AspectNamesOfDistance(b.sign - a.sign);
    t.InAspect = std::fabs(dA - dB) <= 3 ? " Yes" : " No";
    t.Orb = dB - dA;
    if (!names.Aspect.empty()) {
        t.Converging = AspectConverging(names.Aspect, dA, dB, a.speed, b.speed);
        t.AspectName = names.Aspect;
        t.AspectChar = names.AspectGly;
    }
    t.Perfects = eph ? AspectPerfects(*eph, julianDate, a, b, t.Converging) : false;
    if (namesOut) *namesOut = names;
    return t;
}

const std::array<std::array<int, 2>, 21>& AspectPairs() {
    // Saturn, Jupiter, Mars, Sun, Venus, Mercury, Moon as planet numbers.
    static const std::array<std::array<int, 2>, 21> pairs = [] {
        const int order[7] = {6, 5, 4, 0, 3, 2, 1};
        std::array<std::array<int, 2>, 21> out{};
        int k = 0;
        for (int i = 0; i < 7; ++i)
            for (int j = i + 1; j < 7; ++j) out[k++] = {order[i], order[j]};
        return out;
    }();
    return pairs;
}

}  // namespace quorvel
