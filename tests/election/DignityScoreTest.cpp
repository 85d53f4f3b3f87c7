/*
 * Tests ElectionDignityScore, the score of a planet at an ecliptic longitude, against a worked
 * degree. It checks that every change of score falls on one of DignityBoundaries, and compares the
 * election windows for a Moon score condition with a per-second reading.
 */
#include "election/ElectionDignity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "election/ElectionSearch.h"

using namespace quorvel;

namespace {

// The expected numbers weight domicile 5, exaltation 4, triplicity 3, bound 2 and decan 1.
TEST(DignityScore, ScoresOfTheWorkedDegree) {
    // 10 degrees Aries: Mars's domicile, the Sun's exaltation and fiery
    // triplicity, Venus's bound, the Sun's decan.
    EXPECT_EQ(ElectionDignityScore(EPlanet::Mars, 10.0), 5);
    EXPECT_EQ(ElectionDignityScore(EPlanet::Sun, 10.0), 4 + 3 + 1);
    EXPECT_EQ(ElectionDignityScore(EPlanet::Jupiter, 10.0), 3);
    EXPECT_EQ(ElectionDignityScore(EPlanet::Saturn, 10.0), 3);
    EXPECT_EQ(ElectionDignityScore(EPlanet::Venus, 10.0), 2);
    EXPECT_EQ(ElectionDignityScore(EPlanet::Moon, 10.0), 0);
    // Every change of any score falls on one of the boundaries.
    const std::vector<double> edges = DignityBoundaries();
    // Steps of 0.1 degree starting at 0.05 keep the samples between tenths. A change between x and
    // x + 0.1 must have a boundary e or e + 360 in (x, x + 0.1]; the e + 360 form covers the step
    // past 360.
    for (int p = 0; p < kElectionPlanets; ++p)
        for (double x = 0.05; x < 360.0; x += 0.1) {
            const auto planet = static_cast<EPlanet>(p);
            if (ElectionDignityScore(planet, x) == ElectionDignityScore(planet, x + 0.1)) continue;
            bool between = false;
            for (double e : edges)
                for (double at : {e, e + 360.0}) between = between || (at > x && at <= x + 0.1);
            EXPECT_TRUE(between) << ElectionPlanetName(planet) << " at " << x;
        }
}

// Runs the search over half a day for a Moon score of at least 1. It then reads the Moon's
// longitude (body 1) each second for 43200 seconds and compares the runs where the score holds
// with the windows found.
TEST(DignityScore, WindowsAgreeWithASecondBySecondReading) {
    const double from = 2460482.5, to = from + 0.5;  // 2024/6/21, twelve hours
    TCMSwephInt sei;
    ElectionRequest rq;
    rq.conditions = {CondDignityScore{EPlanet::Moon, 1}};
    rq.fromJD = from;
    rq.toJD = to;
    ElectionResult r = FindElectionWindows(rq, sei);
    ASSERT_TRUE(r.valid) << r.error;
    TCMSwephInt brute;
    brute.SetEphemerisPath();
    brute.SetUseJDEntered(true);
    const double sec = 1.0 / 86400.0;
    SpanList runs;
    bool open = false;
    for (long s = 0; s < 43200; ++s) {
        const double t = from + s * sec;
        brute.SetJulianDateUT(t);
        brute.InitializePlanets();
        const bool holds = ElectionDignityScore(EPlanet::Moon, brute.GetPlanetEcLong(1)) >= 1;
        if (holds && !open) runs.push_back({t, t + sec});
        else if (holds) runs.back().end = t + sec;
        open = holds;
    }
    ASSERT_FALSE(runs.empty());
    // The reading must not be one run covering the whole range, so at least one edge gets tested.
    EXPECT_FALSE(runs.size() == 1 && runs[0].start == from && runs[0].end >= to - 1.5 * sec);
    ASSERT_EQ(r.windows.size(), runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        // Edges at the ends of the range are not compared. An inner edge should lie half a second
        // before the first true second (or after the last), within 0.75 s.
        if (runs[i].start > from) {
            EXPECT_NEAR(r.windows[i].start, runs[i].start - 0.5 * sec, 0.75 * sec);
        }
        if (runs[i].end < to - 1.5 * sec) {
            EXPECT_NEAR(r.windows[i].end, runs[i].end - 0.5 * sec, 0.75 * sec);
        }
    }
}

}  // namespace
