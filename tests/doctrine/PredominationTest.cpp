/*
 * Tests the chart-level doctrine queries of TCMChartData on hand-placed charts. Each test sets
 * sect, the Ascendant and the lights through Place or the setters, then calls a Find or Calculate
 * step before reading its results, and calls it again after moving planets, as the triplicity test
 * does with FindTrigonLords. The cases cover the predominator chosen from busy places and by the
 * strict rule, the domicile and joint masters, the helmsman, the lord of Fortune, triplicity
 * lords, spear-bearers and the planets looking upon the Moon.
 */
#include <gtest/gtest.h>

#include "doctrine/CMChartData.h"

using namespace quorvel;

namespace {

// A chart with the Ascendant in Aries (whole-sign house h is sign h).
void Place(TCMChartData& c, bool diurnal, int sunHouse, int moonHouse) {
    c.SetIsDiurnal(diurnal);
    // The Ascendant point and the chart's Ascendant degree both get 5, so the two cannot disagree.
    c.Ascendant().SetEcLongitude(5);
    c.SetAscendantDeg(5);
    // The Sun sits 10° and the Moon 20° into their signs, so house n is sign n; sunHouse 10 gives
    // 30·9 + 10 = 280, Capricorn 10.
    c.Sun().SetEcLongitude(30.0 * (sunHouse - 1) + 10);
    c.Moon().SetEcLongitude(30.0 * (moonHouse - 1) + 20);
}

}  // namespace

// With no busy place the answer is Asc by day and by night. With 4 and 10 both busy the sect light
// wins: Sun by day, Moon by night. Busy places 1 and 2 hold neither light (Sun in 10, Moon in 4),
// so Asc.
TEST(Predomination, PredominatorFromTheBusyPlaces) {
    struct Case {
        bool diurnal;
        std::vector<int> busy;
        const char* predominator;
    };
    const Case cases[] = {
        {true, {}, "Asc"},         {false, {}, "Asc"},       {true, {10}, "Sun"},   {true, {4}, "Moon"},
        {true, {4, 10}, "Sun"},    {false, {4, 10}, "Moon"}, {false, {10}, "Sun"},  {false, {1, 2}, "Asc"},
    };
    // A fresh chart per case keeps busy flags from one case out of the next.
    for (const Case& k : cases) {
        TCMChartData c;
        Place(c, k.diurnal, 10, 4);
        for (int h : k.busy) c.SetBusyPlace(h, true);
        c.FindPredominator();
        EXPECT_EQ(c.Predominator(), k.predominator);
    }
}

// The names pin the rule case by case: by day Sun in 8 with Moon in 1 is Uncertain, while Sun in 5
// with Moon in 9 falls to Asc. By night Moon in 11 wins, and Sun 4 with Moon 3 gives Sun.
TEST(Predomination, StrictRule) {
    struct Case {
        bool diurnal;
        int sun, moon;
        const char* predominator;
    };
    const Case cases[] = {
        {true, 10, 5, "Sun"},       {true, 11, 5, "Sun"},     {true, 8, 1, "Uncertain"},  // Sun in the 8th
        {true, 5, 2, "Moon"},       {true, 5, 9, "Asc"},      {true, 5, 5, "Uncertain"},
        {false, 5, 11, "Moon"},     {false, 4, 3, "Sun"},     {false, 6, 12, "Asc"},
        {false, 5, 6, "Uncertain"}, {false, 1, 2, "Uncertain"},
    };
    for (const Case& k : cases) {
        TCMChartData c;
        Place(c, k.diurnal, k.sun, k.moon);
        c.FindStrictPredominator();
        EXPECT_EQ(c.Predominator(), k.predominator) << k.diurnal << " " << k.sun << " " << k.moon;
    }
}

TEST(Predomination, MastersHelmsmanAndLordOfFortune) {
    TCMChartData c;
    Place(c, true, 10, 4);  // Sun 280 (Capricorn 10), Moon 110 (Cancer 20)
    c.SetPredominator("Sun");
    // Capricorn is ruled by Saturn, so a Sun predominator gives Saturn as domicile master.
    EXPECT_EQ(c.DomicileMaster(), "Saturn");
    EXPECT_EQ(c.JointDomMaster(), "Jupiter");  // Capricorn 10: Jupiter 7-14
    c.SetPredominator("Moon");
    EXPECT_EQ(c.DomicileMaster(), "Moon");
    EXPECT_EQ(c.JointDomMaster(), "Jupiter");  // Cancer 20: Jupiter 19-26
    c.SetPredominator("Asc");
    EXPECT_EQ(c.DomicileMaster(), "Mars");
    EXPECT_EQ(c.JointDomMaster(), "Jupiter");  // Aries 5

    // With Asc predominating in Aries, the helmsman is the Aries lord Mars.
    EXPECT_EQ(c.Helmsman(), "Mars");
    c.Mars().SetEcLongitude(35);  // house 2: averse
    EXPECT_FALSE(c.HelmsmanAtHelm());
    c.Mars().SetEcLongitude(65);  // house 3
    EXPECT_TRUE(c.HelmsmanAtHelm());

    c.CalculateHermeticLots();  // Fortune = 5 + 110 - 280 = 195, Libra: house 7, lord Venus
    EXPECT_TRUE(c.WWConfigured());
    c.Venus().SetEcLongitude(155);  // Virgo: house 6, and 12th from Fortune
    // Venus in Virgo is sixth from Aries and twelfth from Fortune in Libra, so both checks fail.
    // In Sagittarius it is ninth and third, and both pass.
    EXPECT_FALSE(c.WWProviderConfigured());
    EXPECT_FALSE(c.WWLordSeeFortune());
    c.Venus().SetEcLongitude(245);  // Sagittarius: house 9, 3rd from Fortune
    EXPECT_TRUE(c.WWProviderConfigured());
    EXPECT_TRUE(c.WWLordSeeFortune());
}

TEST(Predomination, TriplicityLordsOfTheSectLight) {
    struct Case {
        bool diurnal;
        int trigonType;
        double light;
        const char *first, *second, *third;
    };
    const Case cases[] = {
        {true, 0, 100, "Venus", "Mars", "Moon"},
        {true, 1, 100, "Mars", "Venus", "Moon"},   // water by day, Ptolemy: Mars first
        {false, 0, 100, "Mars", "Venus", "Moon"},
        {true, 0, 10, "Sun", "Jupiter", "Saturn"},
        {false, 0, 10, "Jupiter", "Sun", "Saturn"},
        {false, 1, 70, "Mercury", "Saturn", "Jupiter"},
    };
    for (const Case& k : cases) {
        TCMChartData c;
        c.SetIsDiurnal(k.diurnal);
        c.SetTrigonType(k.trigonType);
        (k.diurnal ? c.Sun() : c.Moon()).SetEcLongitude(k.light);
        // Only the sect light is placed. Its sign gives the three lords: 100 is Cancer (water) and
        // 10 is Aries (fire).
        c.FindTrigonLords();
        EXPECT_EQ(c.TrigonLord1Name(), k.first);
        EXPECT_EQ(c.TrigonLord2Name(), k.second);
        EXPECT_EQ(c.TrigonLord3Name(), k.third);
    }
    TCMChartData c;
    c.SetTrigonType(1);
    // This takes a longitude directly rather than a light: 250 is Sagittarius, fire, so Sun comes
    // first under type 1, and 100, Cancer, gives Mars.
    c.FindTriplicityLords(250);
    EXPECT_EQ(c.TriplicityLord1(), "Sun");
    c.FindTriplicityLords(100);
    EXPECT_EQ(c.TriplicityLord1(), "Mars");

    // Connection and cosmic state of the lords.
    c.SetIsDiurnal(true);
    c.Ascendant().SetEcLongitude(0);
    c.SetAscendantDeg(0);
    c.Sun().SetEcLongitude(10);
    c.Jupiter().SetEcLongitude(95);  // house 4
    c.Saturn().SetEcLongitude(35);   // house 2
    // This is rerun after the planets are placed, so connection and cosmic state follow the new
    // houses: Sun in 1 and Jupiter in 4 are Pivot and Connected, while Saturn in 2 is
    // Post-Ascension and Disconnected.
    c.FindTrigonLords();
    EXPECT_EQ(c.Trigon1Connect(), "Connected");
    EXPECT_EQ(c.Trigon2Connect(), "Connected");
    EXPECT_EQ(c.Trigon3Connect(), "Disconnected");
    EXPECT_EQ(c.Trigon1CS(), "Pivot");
    EXPECT_EQ(c.Trigon2CS(), "Pivot");
    EXPECT_EQ(c.Trigon3CS(), "Post-Ascension");
}

TEST(Predomination, SpearBearersAndPlanetsLookingUponTheMoon) {
    TCMChartData c;
    c.Sun().SetEcLongitude(200);
    c.Moon().SetEcLongitude(100);
    c.Saturn().SetEcLongitude(80);    // 120 before the Sun: d = 240
    c.Jupiter().SetEcLongitude(319.9);  // 119.9 after the Sun
    c.Mercury().SetEcLongitude(108);    // 8 after the Moon
    c.Venus().SetEcLongitude(108.1);
    c.Mars().SetEcLongitude(10);  // 90 before the Moon
    // Both edges are pinned to a tenth of a degree: Saturn at an exact trine before the Sun counts
    // and Jupiter 0.1 short of one does not, and Mercury 8 after the Moon counts while Venus at
    // 8.1 does not.
    c.FindSpearBearers();
    EXPECT_TRUE(c.Saturn().SpearBearingSun());
    EXPECT_FALSE(c.Jupiter().SpearBearingSun());
    EXPECT_TRUE(c.Mercury().SpearBearingMoon());
    EXPECT_FALSE(c.Venus().SpearBearingMoon());

    struct Case {
        const char* planet;
        double lon;
        bool looks;
    };
    const Case cases[] = {
        {"Mars", 193, true},     // square within 3
        {"Mars", 193.5, false},  // 3.5
        {"Mars", 7, true},       // waning square
        {"Mars", 100, false},    // conjunction does not count
        {"Saturn", 280, true},   // opposition
        {"Sun", 172, true},      // 12 from an exact sextile
        {"Sun", 174, false},     // 14
    };
    // Each case moves one planet on the shared chart and reruns the search. With the Moon at 100,
    // Mars at 193 is 93 away, within 3 of a square, and fails at 3.5. The Sun at 172 is 72 away,
    // 12 from a sextile, and still counts.
    for (const Case& k : cases) {
        c.PlanetByName(k.planet)->SetEcLongitude(k.lon);
        c.FindPlanetsLookingUponMoon();
        EXPECT_EQ(c.PlanetByName(k.planet)->LookUponMoon(), k.looks) << k.planet << " " << k.lon;
        // The Moon is never reported as looking upon itself.
        EXPECT_FALSE(c.Moon().LookUponMoon());
    }
}
