/*
 * Supplies the aspect logic for a chart wheel. The ephemeris wrapper forwards a moment and
 * per-planet longitude and speed queries to fSe, and small helpers fold longitudes into a sign
 * number and a degree within the sign. The public functions name the aspect from the count of
 * signs between two planets, judge whether it is converging, and step the ephemeris through time
 * to see whether the aspect perfects before either planet changes sign. EvaluateAspectPair runs
 * these steps for one pair, and AspectPairs lists 21 ordered pairs of planet numbers.
 */
#include "drawing/WheelConfigurations.h"

#include <algorithm>
#include <cmath>

#include "ephemeris/CMSwephInt.h"

namespace quorvel {

void TSwephAspectEphemeris::SetJulianDateUT(double jd) { fSe.SetJulianDateUT(jd); }
double TSwephAspectEphemeris::Longitude(int planet) { return fSe.GetPlanetEcLong(planet); }
double TSwephAspectEphemeris::Speed(int planet) { return fSe.GetPlanetSpeed(planet); }

namespace {

constexpr int kSun = 0, kMoon = 1, kJupiter = 5, kSaturn = 6;

// Corrects a single wrap only, so the input must lie in [-360, 720): -10 becomes 350 and 365
// becomes 5, but -400 would stay negative.
double Norm1(double x) {
    if (x < 0) return x + 360;
    if (x >= 360) return x - 360;
    return x;
}

// Handles any magnitude: -370 gives fmod -10, then 350. A tiny negative plus 360 can round to
// exactly 360, and NaN fails every comparison, so both end as 0.
double Norm360(double x) {
    x = std::fmod(x, 360.0);
    if (x < 0) x += 360;
    if (!(x < 360)) x = 0;  // also NaN
    return x;
}

// Signs are numbered from 1: 45 degrees gives 1.5, truncated to 1, plus 1, which is sign 2.
int SignOf(double lon) { return static_cast<int>(Norm360(lon) / 30.0) + 1; }
// 359.5 gives 29.5 and 365 folds to 5. Because Norm1 only undoes one wrap, longitudes far outside
// a circle are not fully reduced here.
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
    // A retrograde planet leaves through the start of its sign, so it is near the exit below 1.5
    // degrees. A direct planet leaves through the end, so it is near the exit above 28.5 degrees.
    return chartSpeed < 0 ? degNow <= 1.5 : degNow > 28.5;
}

// Even without a sign change a search ends: every step moves at least 0.001
// day and a sign lasts a few years at most; this bound guards against an
// ephemeris that answers nonsense (NaN, a frozen planet).
constexpr int kMaxSteps = 200000;

}  // namespace

// The distance is first brought into 0..11, so -3 gives 9 and names an inferior square. The
// distances 1, 5, 7 and 11 return empty names, which callers read as no aspect.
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

// The conjunction and the trines and sextiles count as soft, because only the two squares and the
// opposition are listed here.
bool IsHardAspect(const std::string& aspect) {
    return aspect == "Inferior Sq" || aspect == "Opp" || aspect == "Superior Sq";
}

// B is behind when its degree in the sign is below A's; for a conjunction or an opposition, equal
// degrees also count as behind. The motions then decide. For example, with both planets direct and
// B behind, vA 1 and vB 13 give true, because B closes on A. With B behind but retrograde and A
// direct, the pair moves apart. When both are retrograde, the one with the larger absolute speed
// decides.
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

// Moves forward in time when converging and backward otherwise. It reports true once the
// separation crosses one of the listed angles, or passes through zero. It reports false when
// either planet leaves the sign recorded in its AspectPlanet, or after kMaxSteps. When steps is
// given, it receives the number of ephemeris moves taken.
bool AspectPerfects(TAspectEphemeris& eph, double julianDate, const AspectPlanet& a, const AspectPlanet& b,
                    bool converging, int* steps) {
    static constexpr double kAngles[] = {60, 90, 120, 180, 240, 270, 300};
    double jd = julianDate;
    eph.SetJulianDateUT(jd);
    double lonA = eph.Longitude(a.planet), lonB = eph.Longitude(b.planet);
    double vA = eph.Speed(a.planet), vB = eph.Speed(b.planet);
    // s is B's lead over A in [0, 360). It is compared with each new sample to detect a crossing.
    double s = Norm360(lonB - lonA);
    double p = 0;
    int n = 0;
    bool result = false;
    for (; n < kMaxSteps; ++n) {
        // The signs are those stored in the AspectPlanet, not those of the starting longitudes, so
        // a start already outside them returns false after zero steps.
        if (SignOf(lonA) != a.sign || SignOf(lonB) != b.sign) break;
        bool bFaster = std::fabs(vB) >= std::fabs(vA);
        int fast = bFaster ? b.planet : a.planet;
        double w = DegInSign(bFaster ? lonB : lonA);
        double step;
        // Away from the sign edges the faster planet sets a fixed step. Near an edge the step
        // shrinks so the search does not jump past the moment of a sign change.
        if (w > 1.5 && w < 28.5) {
            step = FixedStep(fast);
        } else {
            // p holds the previous step, so each further step near an edge halves it. For the Moon
            // that goes 1/24 day, then 1/48, and so on.
            if (p != 0) {
                step = p / 2;
            } else {
                double dA = DegInSign(lonA), dB = DegInSign(lonB);
                // Distance to the nearer edge of the sign: 27 degrees gives 3, and 2 gives 2.
                double distA = dA > 15 ? 30 - dA : dA;
                double distB = dB > 15 ? 30 - dB : dB;
                int chosen;
                if (AboutToLeave(b.speed, dB)) chosen = b.planet;
                else if (AboutToLeave(a.speed, dA)) chosen = a.planet;
                else chosen = distB < distA ? b.planet : a.planet;
                step = DegreesToDays(chosen, std::min(distA, distB));
            }
            // Keeps every step at least 0.001 day; smaller steps are replaced with a whole day.
            if (step < 0.001) step = 1;
        }
        jd += converging ? step : -step;
        eph.SetJulianDateUT(jd);
        double lonA2 = eph.Longitude(a.planet), lonB2 = eph.Longitude(b.planet);
        vA = eph.Speed(a.planet);
        vB = eph.Speed(b.planet);
        double s2 = Norm360(lonB2 - lonA2);
        // Equal longitudes before the step count as a change of order, so a conjunction that is
        // exact at the sample is still caught.
        bool orderChanged = (lonA == lonB) || ((lonA < lonB) != (lonA2 < lonB2));
        bool crossed = false;
        // A crossing is any angle that lies between the old and new separation. For example, s
        // 119.5 and s2 120.3 cross 120.
        for (double angle : kAngles)
            if ((s < angle) != (s2 < angle)) crossed = true;
        lonA = lonA2;
        lonB = lonB2;
        // A conjunction wraps the separation from near 360 to near 0 rather than crossing a listed
        // angle. A small s2 together with a swap in the longitude order marks that case.
        if ((s2 < 4 && orderChanged) || crossed) {
            result = true;
            // Counts the step that found the perfection, which the break would otherwise leave out
            // of n.
            ++n;
            break;
        }
        s = s2;
        p = step;
    }
    if (steps) *steps = n;
    return result;
}

// Orb is B's degree minus A's, signed. InAspect is " Yes" within 3 degrees, with the leading space
// kept. Converging, AspectName and AspectChar keep the defaults of TAspectTestimony when the sign
// distance names no aspect. Perfects is false when no ephemeris is given.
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

// Built once and kept in a static. For the seven planets, each pair puts the one earlier in the
// order first, so the pairs run from {6, 5} to {2, 1}; 7 taken 2 at a time gives 21.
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
