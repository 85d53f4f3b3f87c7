/*
 * Checks the heliacal phase texts that TCMHeliacal works out from a planet's name, the Sun's
 * longitude, the planet's longitude and a retrograde flag. SetPhase sets four texts, which
 * PhaseInf, CycleInf, DirInf and SpeedInf then read. Because these texts persist between calls, a
 * distance that matches no case leaves the previous answer in place. The phase collection reached
 * through HeliacalPhaseSet keeps its added items by index.
 */
#include "calculation/CMHeliacal.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvel;

// The rows mix superior, inferior and lunar cases, as well as the edges of the distance bands. For
// Saturn, 15 degrees from the Sun is still "Under Beams" and 90 is still "Fast", while 90.5 is
// "Slow". Sun at 0 gives "Oriental", but Sun at 359 gives "Occidental". The Moon has no direction
// or speed and reads "-" for both.
TEST(CMHeliacal, PhasesByKindOfPlanet) {
    struct Case {
        const char* planet; double sun, planetDeg; bool retro;
        const char* phase; const char* cycle; const char* dir; const char* speed;
    } cases[] = {
        {"Mars", 100, 95, false, "Heliacal Set", "Under Beams", "Oriental", "Fast"},
        {"Jupiter", 10, 190, false, "Acronical Set", "Curtailed Passage", "Curtailed Passage", "Slow"},
        {"Venus", 0, 30, true, "Heliacal Rise", "Feminine", "Occidental", "Slow"},
        {"Venus", 0, 30, false, "Heliacal Rise", "Feminine", "Occidental", "Fast"},
        {"Moon", 190, 10, false, "Heliacal Rise", "Curtailed Passage", "-", "-"},
        // Bounds are closed at the top: 15 is still under the beams, 90 still fast.
        {"Saturn", 15, 0, false, "Heliacal Set", "Under Beams", "Oriental", "Fast"},
        {"Saturn", 90, 0, false, "Heliacal Rise", "Masculine", "Oriental", "Fast"},
        {"Saturn", 90.5, 0, false, "Heliacal Rise", "Masculine", "Oriental", "Slow"},
        {"Saturn", 0, 0, false, "Heliacal Set", "Under Beams", "Oriental", "Fast"},
        {"Saturn", 359, 0, false, "Heliacal Set", "Under Beams", "Occidental", "Fast"},
        {"Mercury", 350, 0, true, "Heliacal Set", "Under Beams", "Occidental", "Slow"},
    };
    for (const auto& c : cases) {
        // A fresh object for each row, because texts left from an earlier SetPhase would otherwise
        // show through in a row whose distance sets nothing.
        TCMHeliacal h;
        h.SetPhase(c.planet, c.sun, c.planetDeg, c.retro);
        // The trace shows the Sun's longitude minus the planet's, the distance that chooses each
        // band.
        SCOPED_TRACE(std::string(c.planet) + " " + std::to_string(c.sun - c.planetDeg));
        EXPECT_EQ(h.PhaseInf(), c.phase);
        EXPECT_EQ(h.CycleInf(), c.cycle);
        EXPECT_EQ(h.DirInf(), c.dir);
        EXPECT_EQ(h.SpeedInf(), c.speed);
    }
}

// The second call's 100-degree distance matches no Venus band, so the texts from the 20-degree
// call remain. A NaN Sun longitude fails every comparison, so it changes nothing either.
TEST(CMHeliacal, UncoveredDistanceKeepsTheLastAnswer) {
    TCMHeliacal h;
    h.SetPhase("Venus", 20, 0, false);
    h.SetPhase("Venus", 100, 0, false);  // an inferior planet is never 100 deg from the Sun
    EXPECT_EQ(h.PhaseInf(), "Heliacal Rise");
    EXPECT_EQ(h.CycleInf(), "Masculine");
    h.SetPhase("Mars", std::nan(""), 0, false);
    EXPECT_EQ(h.CycleInf(), "Masculine");
}

TEST(CMHeliacal, CollectionKeepsItsItems) {
    TCMHeliacal h;
    // One added item gives a count of 1. Index 1 is then past the end and throws
    // std::out_of_range.
    h.HeliacalPhaseSet().AddHeliacalPhaseItem("Heliacal Rise", "Masculine", "Oriental", "Fast", "Mars", 2451545.0);
    ASSERT_EQ(h.HeliacalPhaseSet().Count(), 1);
    EXPECT_EQ(h.HeliacalPhaseSet().GetHeliacalPhaseItem(0).Planet(), "Mars");
    EXPECT_DOUBLE_EQ(h.HeliacalPhaseSet().GetHeliacalPhaseItem(0).JulianDate(), 2451545.0);
    EXPECT_THROW(h.HeliacalPhaseSet().GetHeliacalPhaseItem(1), std::out_of_range);
}
