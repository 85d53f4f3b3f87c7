/*
 * Tests aspect evaluation between two planets. It covers aspect names by sign distance, the fixed
 * order of planet pairs, the rule for whether an aspect converges, and whether it perfects before
 * either planet leaves its sign. EvaluateAspectPair takes two AspectPlanet records, an optional
 * ephemeris, a Julian date and an optional names out-parameter; with no ephemeris it does no
 * perfection search. LinearEphemeris moves each planet at a constant speed from a start date, so
 * the tests can be traced by hand.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "drawing/WheelConfigurations.h"

namespace quorvel {
namespace {

// Planets moving at constant speed from the chart's moment.
class LinearEphemeris : public TAspectEphemeris {
public:
    // jd0 is the moment at which the longitudes in lon hold, and speed is in degrees per day.
    LinearEphemeris(double jd0, std::array<double, 7> lon, std::array<double, 7> speed)
        : fJd0(jd0), fLon(lon), fSpeed(speed) {}
    void SetJulianDateUT(double jd) override { fJd = jd; }
    double Longitude(int p) override {
        // fmod keeps the sign of its argument, so a negative result is lifted into 0..360. For
        // example, 10 degrees moving at -1 for 20 days gives -10 and then 350.
        double x = std::fmod(fLon[p] + fSpeed[p] * (fJd - fJd0), 360.0);
        return x < 0 ? x + 360 : x;
    }
    double Speed(int p) override { return fSpeed[p]; }

private:
    // fJd is 0 until SetJulianDateUT is called, so Longitude is meaningful only after a date is
    // set.
    double fJd0, fJd = 0;
    std::array<double, 7> fLon, fSpeed;
};

// Indexes into the seven-element arrays. Indexes 2 and 3 carry no name here.
constexpr int kSun = 0, kMoon = 1, kMars = 4, kJupiter = 5, kSaturn = 6;
// The evaluation date and the ephemeris start date are the same, so no time has elapsed when the
// evaluation begins.
constexpr double kJd = 2451545.0;

// The sign is numbered 1-based by whole 30-degree spans. 59 and 59.5 give 2, 110 gives 4, 132
// gives 5 and 10 gives 1.
AspectPlanet At(int planet, double lon, double speed) {
    return {planet, lon, speed, static_cast<int>(lon / 30) + 1};
}

// A distance counts whole signs, and a negative distance gives the inferior name. 10 behaves like
// -2, and the odd distances 1, 5, 7 and 11 have no aspect name.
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

// Saturn's pairs come first, Jupiter through Moon, which makes Saturn–Moon the sixth pair. The
// list ends with the pair of index 2 and the Moon.
TEST(WheelAspects, PairOrderSaturnFirstMoonLast) {
    const auto& pairs = AspectPairs();
    EXPECT_EQ(pairs.front(), (std::array<int, 2>{kSaturn, kJupiter}));
    EXPECT_EQ(pairs[5], (std::array<int, 2>{kSaturn, kMoon}));
    EXPECT_EQ(pairs.back(), (std::array<int, 2>{2, kMoon}));
}

// dA and dB are the two planets' positions and vA and vB their speeds. In the first row B is 10
// degrees behind A and moves at 1.0 against A's 0.1, so it closes the gap and the aspect
// converges.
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
    // The failure message repeats the whole row.
    for (const Row& r : rows)
        EXPECT_EQ(AspectConverging(r.aspect, r.dA, r.dB, r.vA, r.vB), r.converging)
            << r.aspect << " " << r.dA << " " << r.dB << " " << r.vA << " " << r.vB;
}

// Saturn at 10 (sign 1) and Jupiter at 132 (sign 5) are four signs apart, a trine, and 10 against
// 12 degrees within their signs is close enough to count as in aspect. The reply text carries a
// leading space.
TEST(WheelAspects, TrineWithinOrb) {
    TAspectTestimony t = EvaluateAspectPair(At(kSaturn, 10, 0.03), At(kJupiter, 132, 0.08), nullptr, kJd);
    EXPECT_EQ(t.AspectName, "Superior Tr");
    EXPECT_EQ(t.InAspect, " Yes");
    EXPECT_FALSE(t.Perfects);  // no ephemeris, no search
}

// Mars at 85 (sign 3) is two signs after Saturn at 10, a sextile. It stands 15 degrees further on
// within its sign and moves faster, so the gap only widens.
TEST(WheelAspects, SeparatingSextileIsNotConverging) {
    LinearEphemeris eph(kJd, {0, 0, 0, 0, 85, 0, 10}, {0, 0, 0, 0, 0.7, 0, 0.03});
    TAspectTestimony t = EvaluateAspectPair(At(kSaturn, 10, 0.03), At(kMars, 85, 0.7), &eph, kJd);
    EXPECT_EQ(t.AspectName, "Superior Sx");
    EXPECT_EQ(t.InAspect, " No");
    EXPECT_FALSE(t.Converging);
}

// The Sun is at 29 of its sign and the Moon at 20, two signs later. The Moon gains 12 degrees a
// day, so it closes the 9-degree gap in 0.75 day, before the Sun leaves its sign after 1 day.
TEST(WheelAspects, MoonPerfectsSextileBeforeSunLeavesTaurus) {
    LinearEphemeris eph(kJd, {59, 110, 0, 0, 0, 0, 0}, {1.0, 13.0, 0, 0, 0, 0, 0});
    AspectNames names;
    TAspectTestimony t = EvaluateAspectPair(At(kSun, 59, 1.0), At(kMoon, 110, 13.0), &eph, kJd, &names);
    EXPECT_EQ(t.AspectName, "Superior Sx");
    EXPECT_EQ(names.ShortAspect, "Sextile");
    EXPECT_TRUE(t.Converging);
    EXPECT_TRUE(t.Perfects);
}

TEST(WheelAspects, SunLeavesItsSignFirst) {
    // Sun at 29.5 Taurus leaves in half a day; the Moon needs about 0.8 day.
    LinearEphemeris eph(kJd, {59.5, 110, 0, 0, 0, 0, 0}, {1.0, 13.0, 0, 0, 0, 0, 0});
    TAspectTestimony t = EvaluateAspectPair(At(kSun, 59.5, 1.0), At(kMoon, 110, 13.0), &eph, kJd);
    EXPECT_TRUE(t.Converging);
    // The aspect still converges, but the Sun changes sign first, so it never perfects.
    EXPECT_FALSE(t.Perfects);
}

// Both planets are in sign 5, with the Moon 5 degrees behind and gaining 12 a day. The Moon passes
// the Sun after about 0.42 day, long before either planet leaves the sign.
TEST(WheelAspects, ConjunctionPerfectsByOrderChange) {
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
    // steps reports how many ephemeris steps the search took. The bound of 200 shows that the long
    // steps keep a slow pair's search short.
    bool perfects = AspectPerfects(eph, kJd, At(kSaturn, 15, 0.03), At(kJupiter, 135, 0.08), false, &steps);
    EXPECT_TRUE(perfects);  // backward, the trine was exact
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 200);
}

// Signs 1 and 2 are adjacent, a distance of 1, which has no aspect. The aspect character is then a
// tab.
TEST(WheelAspects, AverseSignsHaveNoAspect) {
    TAspectTestimony t = EvaluateAspectPair(At(kSaturn, 10, 0.03), At(kJupiter, 40, 0.08), nullptr, kJd);
    EXPECT_TRUE(t.AspectName.empty());
    EXPECT_EQ(t.AspectChar, "\t");
    EXPECT_FALSE(t.Converging);
}

}  // namespace
}  // namespace quorvel
