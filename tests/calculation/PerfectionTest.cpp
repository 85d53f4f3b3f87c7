/*
 * Checks the aspect search, which starts from a chart's moment and steps forward (converging) or
 * backward through an ephemeris. The search ends when the aspect becomes exact or either planet
 * leaves its starting sign. A plain stepping search is kept here as a reference, and the library's
 * skipping AspectPerfects must give the same answer and step count while reading far fewer
 * moments. Both run on synthetic looping planets and on the Swiss Ephemeris adapter, with a
 * counting wrapper measuring moments. Further tests cover the adapter's kept moments, aspect names
 * by sign distance, pair order, the converging rule and EvaluateAspectPair's testimony.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

#include "calculation/Perfection.h"
#include "ephemeris/CMSwephInt.h"

namespace quorvel {
namespace {

// Planets moving at constant speed from the chart's moment.
class LinearEphemeris : public TAspectEphemeris {
public:
    // Longitude is the start longitude plus speed times days since jd0, wrapped into [0, 360). For
    // example, Moon 110 at 13 degrees a day, half a day later, is 116.5. SetJulianDateUT must be
    // called before reading.
    LinearEphemeris(double jd0, std::array<double, 7> lon, std::array<double, 7> speed)
        : fJd0(jd0), fLon(lon), fSpeed(speed) {}
    void SetJulianDateUT(double jd) override { fJd = jd; }
    double Longitude(int p) override {
        double x = std::fmod(fLon[p] + fSpeed[p] * (fJd - fJd0), 360.0);
        return x < 0 ? x + 360 : x;
    }
    double Speed(int p) override { return fSpeed[p]; }

private:
    double fJd0, fJd = 0;
    std::array<double, 7> fLon, fSpeed;
};

// Planet indices into the seven-entry arrays. kJd is the J2000 epoch.
constexpr int kSun = 0, kMoon = 1, kMars = 4, kJupiter = 5, kSaturn = 6;
constexpr double kJd = 2451545.0;

// The sign is numbered 1 to 12 from a longitude in [0, 360): 132 gives 132 / 30 = 4, so sign 5.
AspectPlanet At(int planet, double lon, double speed) {
    return {planet, lon, speed, static_cast<int>(lon / 30) + 1};
}

// ---- The plain stepping, as the search was before it learned to skip -------
// Every step is read from the ephemeris. Kept here as the reference the
// faster search must agree with, step for step.
namespace reference {

// A single wrap, so it only normalises values within one turn of [0, 360), such as differences of
// two normalised longitudes.
double Norm1(double x) {
    if (x < 0) return x + 360;
    if (x >= 360) return x - 360;
    return x;
}
// fmod can leave a tiny negative value, and adding 360 to it can round to exactly 360. The last
// guard maps that to 0 so the result stays below 360.
double Norm360(double x) {
    x = std::fmod(x, 360.0);
    if (x < 0) x += 360;
    if (!(x < 360)) x = 0;
    return x;
}
int SignOf(double lon) { return static_cast<int>(Norm360(lon) / 30.0) + 1; }
// Degree within the sign: 45 gives 15.
double DegInSign(double lon) {
    double x = Norm1(lon);
    return x - 30.0 * std::floor(x / 30.0);
}
// Days per step when the faster planet is clear of its sign's edges: an hour for the Moon, 10 days
// for index 5, 30 for index 6, and 1 day otherwise.
double FixedStep(int planet) {
    switch (planet) {
        case 1: return 1.0 / 24;
        case 5: return 10;
        case 6: return 30;
        default: return 1;
    }
}
// Days to cover m degrees: m / 24 for the Moon, 10 per degree for index 5, 30 for index 6, and
// half a day otherwise.
double DegreesToDays(int planet, double m) {
    switch (planet) {
        case 1: return m / 24;
        case 5: return 10 * m;
        case 6: return 30 * m;
        default: return m / 2;
    }
}
// A direct planet is about to leave when it is past 28.5 degrees, a retrograde one when it is at
// 1.5 or less. The speed used is the chart's, not the current one.
bool AboutToLeave(double chartSpeed, double degNow) { return chartSpeed < 0 ? degNow <= 1.5 : degNow > 28.5; }

// Each pass stops if either planet has left its chart sign, then picks a step. Away from the
// edges, the step is the fixed step of the faster planet (B on ties). Near an edge, each later
// step halves the previous one (1, 0.5, 0.25 days…). The first step near an edge converts the
// nearer planet's distance to its closer edge into days, preferring a planet about to leave. Steps
// under 0.001 days become 1. Perfection is a crossing of any aspect angle, or a change in order
// while less than 4 degrees apart.
bool AspectPerfects(TAspectEphemeris& eph, double julianDate, const AspectPlanet& a, const AspectPlanet& b,
                    bool converging, int* steps) {
    static constexpr double kAngles[] = {60, 90, 120, 180, 240, 270, 300};
    double jd = julianDate;
    eph.SetJulianDateUT(jd);
    double lonA = eph.Longitude(a.planet), lonB = eph.Longitude(b.planet);
    double vA = eph.Speed(a.planet), vB = eph.Speed(b.planet);
    // B's distance ahead of A, in [0, 360).
    double s = Norm360(lonB - lonA);
    double p = 0;
    int n = 0;
    bool result = false;
    for (; n < 200000; ++n) {
        if (SignOf(lonA) != a.sign || SignOf(lonB) != b.sign) break;
        bool bFaster = std::fabs(vB) >= std::fabs(vA);
        int fast = bFaster ? b.planet : a.planet;
        double w = DegInSign(bFaster ? lonB : lonA);
        double step;
        if (w > 1.5 && w < 28.5) {
            step = FixedStep(fast);
        } else {
            if (p != 0) {
                step = p / 2;
            } else {
                double dA = DegInSign(lonA), dB = DegInSign(lonB);
                double distA = dA > 15 ? 30 - dA : dA;
                double distB = dB > 15 ? 30 - dB : dB;
                int chosen;
                if (AboutToLeave(b.speed, dB)) chosen = b.planet;
                else if (AboutToLeave(a.speed, dA)) chosen = a.planet;
                else chosen = distB < distA ? b.planet : a.planet;
                step = DegreesToDays(chosen, std::min(distA, distB));
            }
            if (step < 0.001) step = 1;
        }
        jd += converging ? step : -step;
        eph.SetJulianDateUT(jd);
        double lonA2 = eph.Longitude(a.planet), lonB2 = eph.Longitude(b.planet);
        vA = eph.Speed(a.planet);
        vB = eph.Speed(b.planet);
        double s2 = Norm360(lonB2 - lonA2);
        // Equal longitudes at the previous step count as a change in order, so a pair that starts
        // exactly together can still perfect.
        bool orderChanged = (lonA == lonB) || ((lonA < lonB) != (lonA2 < lonB2));
        bool crossed = false;
        // For example, s = 119.8 and s2 = 120.3 straddle 120, so the trine perfected during the
        // step.
        for (double angle : kAngles)
            if ((s < angle) != (s2 < angle)) crossed = true;
        lonA = lonA2;
        lonB = lonB2;
        if ((s2 < 4 && orderChanged) || crossed) {
            result = true;
            // The step that perfects is counted, so the count always equals the number of moves
            // made.
            ++n;
            break;
        }
        s = s2;
        p = step;
    }
    // n is reported even when the loop ends because a planet left its sign or the 200000 cap was
    // reached.
    if (steps) *steps = n;
    return result;
}

}  // namespace reference

// Counts the moments an ephemeris is asked for.
class CountingEphemeris : public TAspectEphemeris {
public:
    // Only SetJulianDateUT is counted, so a moment counts once however many bodies are then read
    // at it.
    explicit CountingEphemeris(TAspectEphemeris& inner) : fInner(inner) {}
    void SetJulianDateUT(double jd) override {
        ++Moments;
        fInner.SetJulianDateUT(jd);
    }
    double Longitude(int p) override { return fInner.Longitude(p); }
    double Speed(int p) override { return fInner.Speed(p); }
    long Moments = 0;

private:
    TAspectEphemeris& fInner;
};

// Planets on epicycles: a mean motion plus a loop, so they slow, station and
// go retrograde as the real ones do (the Moon and Sun never do).
class LoopingEphemeris : public TAspectEphemeris {
public:
    // Longitude is L0 + mean·t + A·sin(ωt + φ), and speed is its derivative, mean + Aω·cos(ωt +
    // φ). A planet turns retrograde for part of its loop only when Aω exceeds its mean motion. For
    // index 6, A of 3.6 to 6 times ω = 2π/378.1 ≈ 0.01662 gives 0.060 to 0.100, which is above
    // 0.0335. For the Sun, 1.9 × 0.0172 ≈ 0.033 stays below 0.9856.
    explicit LoopingEphemeris(std::mt19937& rng) {
        // Mean motion (degrees/day), loop amplitude (degrees) and period (days).
        const double mean[7] = {0.9856, 13.176, 0.9856, 0.9856, 0.524, 0.0831, 0.0335};
        const double amp[7] = {1.9, 6.3, 22, 46, 40, 11, 6};
        const double period[7] = {365.25, 27.55, 115.9, 583.9, 779.9, 398.9, 378.1};
        std::uniform_real_distribution<double> u(0, 1);
        for (int p = 0; p < 7; ++p) {
            // The generator is drawn from in a fixed order, so each seed always yields the same
            // planets.
            fL0[p] = 360 * u(rng);
            fMean[p] = mean[p];
            fAmp[p] = amp[p] * (0.6 + 0.4 * u(rng));
            fOmega[p] = 2 * M_PI / period[p];
            fPhase[p] = 2 * M_PI * u(rng);
        }
    }
    // Time counts from 2451545.0.
    void SetJulianDateUT(double jd) override { fT = jd - 2451545.0; }
    double Longitude(int p) override {
        double x = std::fmod(fL0[p] + fMean[p] * fT + fAmp[p] * std::sin(fOmega[p] * fT + fPhase[p]), 360.0);
        return x < 0 ? x + 360 : x;
    }
    double Speed(int p) override { return fMean[p] + fAmp[p] * fOmega[p] * std::cos(fOmega[p] * fT + fPhase[p]); }

private:
    double fT = 0;
    double fL0[7], fMean[7], fAmp[7], fOmega[7], fPhase[7];
};

// Searches made, perfections found by the reference, and moments each search asked for.
struct Comparison {
    long searches = 0, perfections = 0, plainMoments = 0, fastMoments = 0;
};

// Every pair of the chart at jd, searched both ways by both searches.
void CompareAt(TAspectEphemeris& eph, double jd, Comparison& out) {
    CountingEphemeris counted(eph);
    std::array<AspectPlanet, 7> planets;
    eph.SetJulianDateUT(jd);
    for (int p = 0; p < 7; ++p) {
        double lon = eph.Longitude(p);
        planets[p] = {p, lon, eph.Speed(p), reference::SignOf(lon)};
    }
    for (const auto& pair : AspectPairs()) {
        for (bool converging : {true, false}) {
            const AspectPlanet& a = planets[pair[0]];
            const AspectPlanet& b = planets[pair[1]];
            int plainSteps = 0, fastSteps = 0, reads = 0;
            long before = counted.Moments;
            bool plain = reference::AspectPerfects(counted, jd, a, b, converging, &plainSteps);
            out.plainMoments += counted.Moments - before;
            before = counted.Moments;
            bool fast = AspectPerfects(counted, jd, a, b, converging, &fastSteps, &reads);
            out.fastMoments += counted.Moments - before;
            EXPECT_EQ(counted.Moments - before, reads);
            ++out.searches;
            out.perfections += plain;
            if (plain != fast || plainSteps != fastSteps) {
                ADD_FAILURE() << "jd " << jd << " pair " << pair[0] << "-" << pair[1] << " converging "
                              << converging << ": stepping " << plain << " in " << plainSteps
                              << " steps, skipping " << fast << " in " << fastSteps;
                return;
            }
        }
    }
}

// A fixed seed keeps the 400 random charts, within 36525 days either side of J2000, the same on
// every run. 42 searches per chart are 21 pairs times two directions. Skipping must read fewer
// than a third of the moments the reference reads.
TEST(WheelAspects, SkippingSearchAgreesWithPlainSteppingOnLoopingPlanets) {
    std::mt19937 rng(20261213);
    std::uniform_real_distribution<double> day(-36525, 36525);
    Comparison c;
    for (int chart = 0; chart < 400; ++chart) {
        LoopingEphemeris eph(rng);
        CompareAt(eph, 2451545.0 + day(rng), c);
        if (HasFailure()) return;
    }
    EXPECT_EQ(c.searches, 400 * 42);
    EXPECT_GT(c.perfections, c.searches / 5);  // both answers occur often
    EXPECT_LT(c.fastMoments * 3, c.plainMoments);
}

// 2433282.5 is 0h UT on 1 January 1950. The 0.37 × (chart % 7) days shift the time of day between
// charts.
TEST(WheelAspects, SkippingSearchAgreesWithPlainSteppingOnTheEphemeris) {
    TCMSwephInt se;
    TSwephAspectEphemeris eph(se);
    Comparison c;
    // Charts every 97.3 days from 1950 on: every phase of the inner planets'
    // loops and many of the outer ones'.
    for (int chart = 0; chart < 160; ++chart) {
        CompareAt(eph, 2433282.5 + 97.3 * chart + 0.37 * (chart % 7), c);
        if (HasFailure()) return;
    }
    EXPECT_GT(c.perfections, c.searches / 5);
    EXPECT_LT(c.fastMoments * 3, c.plainMoments);
    std::printf("[ searches %ld, moments read: stepping %ld, skipping %ld ]\n", c.searches, c.plainMoments,
                c.fastMoments);
}

// Setting a moment read before returns the kept value exactly, without moving the component, so
// the component still holds the later date. Both moments stay kept. A zodiac change on the
// component drops every kept moment, leaving only the one read after it. The sidereal Sun is about
// 23.85 degrees behind the tropical one.
TEST(WheelAspects, EphemerisAdapterKeepsMomentsUntilASettingChanges) {
    TCMSwephInt se;
    TSwephAspectEphemeris eph(se);
    eph.SetJulianDateUT(2451545.0);
    const double sun2000 = eph.Longitude(0);
    // A new moment is asked again even when the last body asked was the same one.
    eph.SetJulianDateUT(2451545.0 + 10);
    EXPECT_NEAR(eph.Longitude(0) - sun2000, 10.2, 0.1);
    EXPECT_GT(eph.Speed(0), 1.0);
    // A moment read before comes back as it was, without moving the component.
    eph.SetJulianDateUT(2451545.0);
    EXPECT_EQ(eph.Longitude(0), sun2000);
    EXPECT_EQ(se.JulianDateUT(), 2451545.0 + 10);
    EXPECT_EQ(eph.KeptMoments(), 2u);
    // Another zodiac moves the planets: nothing kept survives it.
    se.SetZodiacMode(TZodiacMode::zmLahiri);
    eph.SetJulianDateUT(2451545.0);
    EXPECT_EQ(eph.KeptMoments(), 1u);
    EXPECT_NEAR(sun2000 - eph.Longitude(0), 23.85, 0.1);
}

// The sign of the distance chooses the name: 2 is "Superior Sx" and -4 is "Inferior Tr". Distances
// 1, 5, 7 and 11 have no aspect and return empty names. Oppositions and squares count as hard,
// trines do not.
TEST(WheelAspects, NamesBySignDistance) {
    EXPECT_EQ(AspectNamesOfDistance(0).Aspect, "Conj");
    EXPECT_EQ(AspectNamesOfDistance(2).Aspect, "Superior Sx");
    EXPECT_EQ(AspectNamesOfDistance(3).ShortAspect, "Square");
    EXPECT_EQ(AspectNamesOfDistance(4).AspectGly, "\u00A3");
    EXPECT_EQ(AspectNamesOfDistance(6).Aspect, "Opp");
    EXPECT_EQ(AspectNamesOfDistance(-4).Aspect, "Inferior Tr");
    EXPECT_EQ(AspectNamesOfDistance(10).AspectGly, "\u00A6");
    for (int d : {1, 5, 7, 11}) EXPECT_TRUE(AspectNamesOfDistance(d).Aspect.empty()) << d;
    EXPECT_TRUE(IsHardAspect("Opp"));
    EXPECT_TRUE(IsHardAspect("Inferior Sq"));
    EXPECT_FALSE(IsHardAspect("Superior Tr"));
}

// 21 pairs, starting with Saturn-Jupiter and ending with index 2 and the Moon, with Saturn-Moon at
// index 5.
TEST(WheelAspects, PairOrderSaturnFirstMoonLast) {
    const auto& pairs = AspectPairs();
    EXPECT_EQ(pairs.front(), (std::array<int, 2>{kSaturn, kJupiter}));
    EXPECT_EQ(pairs[5], (std::array<int, 2>{kSaturn, kMoon}));
    EXPECT_EQ(pairs.back(), (std::array<int, 2>{2, kMoon}));
}

// Arguments are degrees within the sign, then speeds. When B is behind, the aspect converges if B
// gains on A: at 20 and 10 with speeds 0.1 and 1.0, B closes 0.9 degrees a day, so the result is
// true. At equal degrees, conjunction and opposition treat B as behind, and other aspects treat it
// as ahead.
TEST(WheelAspects, ConvergingTable) {
    struct Row {
        const char* aspect;
        double dA, dB, vA, vB;
        bool converging;
    };
    const Row rows[] = {
        // B behind
        {"Superior Tr", 20, 10, 0.1, 1.0, true},
        {"Superior Tr", 20, 10, 1.0, 0.1, false},
        {"Superior Tr", 20, 10, 1.0, -0.1, false},
        {"Superior Tr", 20, 10, -0.1, 1.0, true},
        {"Superior Tr", 20, 10, -0.5, -0.1, true},
        {"Superior Tr", 20, 10, -0.1, -0.5, false},
        // B ahead
        {"Superior Tr", 10, 20, 1.0, 0.1, true},
        {"Superior Tr", 10, 20, 0.1, 1.0, false},
        {"Superior Tr", 10, 20, 0.1, -1.0, true},
        {"Superior Tr", 10, 20, -0.1, 1.0, false},
        {"Superior Tr", 10, 20, -0.1, -0.5, true},
        // equal degrees: behind for conjunction and opposition, ahead otherwise
        {"Opp", 10, 10, 0.1, 1.0, true},
        {"Superior Sq", 10, 10, 0.1, 1.0, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AspectConverging(r.aspect, r.dA, r.dB, r.vA, r.vB), r.converging)
            << r.aspect << " " << r.dA << " " << r.dB << " " << r.vA << " " << r.vB;
}

TEST(WheelAspects, TrineWithinOrb) {
    // Saturn at 10 Aries and Jupiter at 12 Leo are four signs apart and 122 degrees apart, so the
    // trine reads as within orb (" Yes", with a leading space). With no ephemeris, no search runs.
    TAspectTestimony t = EvaluateAspectPair(At(kSaturn, 10, 0.03), At(kJupiter, 132, 0.08), nullptr, kJd);
    EXPECT_EQ(t.AspectName, "Superior Tr");
    EXPECT_EQ(t.InAspect, " Yes");
    EXPECT_FALSE(t.Perfects);  // no ephemeris, no search
}

TEST(WheelAspects, SeparatingSextileIsNotConverging) {
    LinearEphemeris eph(kJd, {0, 0, 0, 0, 85, 0, 10}, {0, 0, 0, 0, 0.7, 0, 0.03});
    // Saturn at 10 Aries and Mars at 25 Gemini are 75 degrees apart and Mars moves away from 60,
    // so the sextile separates.
    TAspectTestimony t = EvaluateAspectPair(At(kSaturn, 10, 0.03), At(kMars, 85, 0.7), &eph, kJd);
    EXPECT_EQ(t.AspectName, "Superior Sx");
    EXPECT_EQ(t.InAspect, " No");
    EXPECT_FALSE(t.Converging);
}

TEST(WheelAspects, MoonPerfectsSextileBeforeSunLeavesTaurus) {
    LinearEphemeris eph(kJd, {59, 110, 0, 0, 0, 0, 0}, {1.0, 13.0, 0, 0, 0, 0, 0});
    AspectNames names;
    // Sun at 29 Taurus, Moon at 20 Cancer, 51 degrees apart. The Moon gains 12 degrees a day,
    // reaching 60 in 0.75 day, before the Sun leaves Taurus at 1 day.
    TAspectTestimony t = EvaluateAspectPair(At(kSun, 59, 1.0), At(kMoon, 110, 13.0), &eph, kJd, &names);
    EXPECT_EQ(t.AspectName, "Superior Sx");
    EXPECT_EQ(names.ShortAspect, "Sextile");
    EXPECT_TRUE(t.Converging);
    EXPECT_TRUE(t.Perfects);
}

TEST(WheelAspects, SunLeavesItsSignFirst) {
    // Sun at 29.5 Taurus leaves in half a day; the Moon needs about 0.8 day.
    LinearEphemeris eph(kJd, {59.5, 110, 0, 0, 0, 0, 0}, {1.0, 13.0, 0, 0, 0, 0, 0});
    // 50.5 degrees apart, so the Moon needs 9.5 / 12 ≈ 0.79 day, but the Sun leaves Taurus after
    // 0.5 day.
    TAspectTestimony t = EvaluateAspectPair(At(kSun, 59.5, 1.0), At(kMoon, 110, 13.0), &eph, kJd);
    EXPECT_TRUE(t.Converging);
    EXPECT_FALSE(t.Perfects);
}

TEST(WheelAspects, ConjunctionPerfectsByOrderChange) {
    // The Moon is 5 degrees behind the Sun in Leo and gains 12 a day, so the order flips after
    // about 0.42 day, with the two closer than 4 degrees.
    LinearEphemeris eph(kJd, {130, 125, 0, 0, 0, 0, 0}, {1.0, 13.0, 0, 0, 0, 0, 0});
    TAspectTestimony t = EvaluateAspectPair(At(kSun, 130, 1.0), At(kMoon, 125, 13.0), &eph, kJd);
    EXPECT_EQ(t.AspectName, "Conj");
    EXPECT_TRUE(t.Converging);
    EXPECT_TRUE(t.Perfects);
}

TEST(WheelAspects, SlowPairsSearchInLongStepsAndEnd) {
    // Saturn and Jupiter separating from a trine: the search walks backward in
    // 30- and 10-day steps until a planet leaves its sign.
    LinearEphemeris eph(kJd, {0, 0, 0, 0, 0, 135, 15}, {0, 0, 0, 0, 0, 0.08, 0.03});
    int steps = 0;
    // Traced through the reference stepping: the pair starts exactly 120 degrees apart, and
    // Jupiter, the faster, is at 15 Leo, so the first step is 10 days back. The separation falls
    // to 119.5, crossing 120, and the search ends after one step.
    bool perfects = AspectPerfects(eph, kJd, At(kSaturn, 15, 0.03), At(kJupiter, 135, 0.08), false, &steps);
    EXPECT_TRUE(perfects);  // backward, the trine was exact
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 200);
}

TEST(WheelAspects, AverseSignsHaveNoAspect) {
    // Aries and Taurus are adjacent signs, so there is no aspect: the name is empty, the aspect
    // character is a tab, and it does not converge.
    TAspectTestimony t = EvaluateAspectPair(At(kSaturn, 10, 0.03), At(kJupiter, 40, 0.08), nullptr, kJd);
    EXPECT_TRUE(t.AspectName.empty());
    EXPECT_EQ(t.AspectChar, "\t");
    EXPECT_FALSE(t.Converging);
}

}  // namespace
}  // namespace quorvel
