/*
 * Checks the properties each TPlanet of a TCMChartData reports. These are speed class, retrograde
 * state, sect and medieval sect, Mercury's sect across 0 Aries, chariot, joy, wind and dignity
 * score. Each case builds a fresh chart and sets sect, options and longitudes first. Properties
 * that depend on other bodies are filled in by calls such as SetAboveHorizonFromAscendant,
 * FindMercurySectStatus, FindHeliacalState, FindRiseWithSect and FindLunarApplication. Chariot,
 * joy, wind and score are read straight after a longitude or option change, and
 * LunarApplicationText is tested as a standalone mapping from degrees to a band name.
 */
#include <gtest/gtest.h>

#include "doctrine/CMChartData.h"
#include "doctrine/DoctrineTables.h"

using namespace quorvel;

TEST(Planet, FastSlowAndRetrograde) {
    TCMChartData c;
    // A speed equal to the threshold already counts as Fast, and one 0.1% below it counts as Slow.
    for (int i = 0; i < 7; ++i) {
        TPlanet& p = c.Planet(i);
        const double t = PlanetSpeedThreshold(p.Name());
        p.SetSpeed(t);
        EXPECT_EQ(p.Fast(), "Fast") << p.Name();
        p.SetSpeed(t * 0.999);
        EXPECT_EQ(p.Fast(), "Slow") << p.Name();
    }
    // A stationary body is not retrograde; only a negative speed makes a body retrograde, the node
    // included.
    c.Moon().SetSpeed(0);
    EXPECT_FALSE(c.Moon().Retrograde());
    c.Moon().SetSpeed(-0.01);
    EXPECT_TRUE(c.Moon().Retrograde());
    c.Uranus().SetSpeed(0.0117339);
    EXPECT_EQ(c.Uranus().Fast(), "Fast");
    c.Chiron().SetSpeed(0.0039664);  // any other body uses Pluto's threshold
    EXPECT_EQ(c.Chiron().Fast(), "Fast");
    c.NorthNode().SetSpeed(-0.05);
    EXPECT_TRUE(c.NorthNode().Retrograde());
}

TEST(Planet, SectRuleWithTheHorizon) {
    struct Case {
        const char* planet;
        bool diurnal;
        double lon;  // Ascendant at 0: 180..360 is above the horizon
        const char *status, *medieval;
    };
    const Case cases[] = {
        {"Sun", true, 200, "In Favor", "Hayz"},          // Libra, odd, above
        {"Sun", true, 230, "In Favor", "Mixed"},         // Scorpio, even
        {"Sun", true, 10, "In Favor", "Mixed"},          // below
        {"Saturn", false, 200, "Contrary", "Mixed"},     // odd sign by night
        {"Saturn", false, 230, "Contrary", "Ex Conditione"},
        {"Moon", false, 230, "In Favor", "Hayz"},
        {"Mars", true, 200, "Contrary", "Ex Conditione"},
        {"Venus", true, 230, "Contrary", "Mixed"},
    };
    // OfTheSect is true exactly when the status is "In Favor". A day Sun above the horizon in odd
    // Libra is Hayz, but in even Scorpio or below the horizon it is only Mixed.
    for (const Case& k : cases) {
        TCMChartData c;
        c.SetIsDiurnal(k.diurnal);
        c.Ascendant().SetEcLongitude(0);
        c.SetAscendantDeg(0);
        TPlanet& p = *c.PlanetByName(k.planet);
        p.SetEcLongitude(k.lon);
        // Called after the longitude is set, so with Asc 0, 200 and 230 count as above the horizon
        // and 10 as below.
        c.SetAboveHorizonFromAscendant();
        EXPECT_EQ(p.SectStatus(), k.status) << k.planet << " " << k.lon;
        EXPECT_EQ(p.OfTheSect(), std::string(k.status) == "In Favor");
        EXPECT_EQ(p.MedievalSect(), k.medieval) << k.planet << " " << k.lon;
    }
}

TEST(Planet, MercuryRuleAcrossZeroAries) {
    struct Case {
        double sun, mercury;
        bool diurnal;
        bool modify;
        double saturn;
        const char* status;
    };
    const Case cases[] = {
        {1, 359, true, false, 100, "In Favor"},    // raw a = -358 -> 2: morning
        {359, 1, false, false, 100, "In Favor"},   // raw a = 358 -> -2: evening
        {359, 1, true, false, 100, "Contrary"},
        {50, 50, true, false, 100, "In Favor"},    // conjunct counts as morning
        {50, 50, false, false, 100, "Contrary"},
        // Saturn just ahead of an evening Mercury in its sign draws it into the day sect.
        {40, 50, true, true, 52, "In Favor"},
        {40, 50, true, true, 54, "Contrary"},
        {40, 50, true, false, 52, "Contrary"},
    };
    // Sun 1 less Mercury 359 wraps to 2, which is morning and In Favor by day. 359 less 1 wraps to
    // -2, which is evening and In Favor by night. With SetModifyMercurySect, an evening day
    // Mercury at 50 turns In Favor when Saturn is at 52, but not at 54, and never with the option
    // off.
    for (const Case& k : cases) {
        TCMChartData c;
        c.SetIsDiurnal(k.diurnal);
        c.SetModifyMercurySect(k.modify);
        c.Sun().SetEcLongitude(k.sun);
        c.Mercury().SetEcLongitude(k.mercury);
        c.Saturn().SetEcLongitude(k.saturn);
        c.FindMercurySectStatus();
        EXPECT_EQ(c.Mercury().SectStatus(), k.status) << k.sun << " " << k.mercury << " " << k.saturn;
    }
    // Medieval sect of Mercury: evening by day, below the horizon in an even sign.
    TCMChartData c;
    c.SetIsDiurnal(true);
    c.Ascendant().SetEcLongitude(0);
    c.Sun().SetEcLongitude(35);
    c.Mercury().SetEcLongitude(45);  // Taurus, below
    c.SetAboveHorizonFromAscendant();
    c.FindMercurySectStatus();
    EXPECT_EQ(c.Mercury().MedievalSect(), "Ex Conditione");
}

TEST(Planet, ChariotJoyAndWind) {
    TCMChartData c;
    // Chariot, joy and wind need no extra call. Each read reflects the latest longitude and
    // options, including the trigon option switched on later.
    c.SetIsDiurnal(true);
    c.SetAscendantDeg(0);
    c.Mars().SetEcLongitude(10);  // own domicile
    EXPECT_TRUE(c.Mars().InChariot());
    EXPECT_EQ(c.Mars().ChariotStatus(), "Yes");
    c.Venus().SetEcLongitude(10);  // Venus bound of Aries 6-12 (Egyptian)
    EXPECT_TRUE(c.Venus().InChariot());
    c.Sun().SetEcLongitude(130);  // Leo: domicile
    EXPECT_TRUE(c.Sun().InChariot());
    c.Jupiter().SetEcLongitude(250);  // Sagittarius 10: domicile
    EXPECT_TRUE(c.Jupiter().InChariot());
    c.Saturn().SetEcLongitude(130);  // Leo 10: Venus bound; Saturn participates in fire only
    EXPECT_FALSE(c.Saturn().InChariot());
    c.Sun().SetEcLongitude(250);  // Sagittarius 10: day triplicity lord of fire
    EXPECT_FALSE(c.Sun().InChariot());
    // Only with this option does a triplicity lord count as in its chariot, such as the Sun in
    // Sagittarius by day.
    c.SetIncludeTrigonChariot(true);
    EXPECT_TRUE(c.Sun().InChariot());

    c.Jupiter().SetEcLongitude(305);  // Aquarius: 11th from Aries
    EXPECT_TRUE(c.Jupiter().InJoy());
    // Jupiter in Capricorn, the 10th sign from Aries, is not in its joy.
    c.Jupiter().SetEcLongitude(275);
    EXPECT_FALSE(c.Jupiter().InJoy());

    struct Wind {
        double lon;
        const char *primary, *dir;
    };
    // Bands are 90° wide and start at 19, 109, 199 and 289. [289, 19) across 0 is Ascending North,
    // [19, 109) is Descending North, [109, 199) is Descending South and [199, 289) is Ascending
    // South. 18.9 and 108.9 confirm that each start opens its own band.
    const Wind winds[] = {{19, "Descending North", "North"},  {109, "Descending South", "South"},
                          {199, "Ascending South", "South"},  {289, "Ascending North", "North"},
                          {18.9, "Ascending North", "North"}, {108.9, "Descending North", "North"}};
    for (const Wind& w : winds) {
        c.Sun().SetEcLongitude(w.lon);
        EXPECT_EQ(c.Sun().WindPrimary(), w.primary) << w.lon;
        EXPECT_EQ(c.Sun().WindPrimaryDir(), w.dir) << w.lon;
    }
}

TEST(Planet, DignityScore) {
    struct Case {
        const char* planet;
        double lon;
        bool subtract;
        int peregrine;
        const char* score;
    };
    // Score is text, with "p" appended for a peregrine body. The Moon in Aries 10 by day scores 0,
    // and SetPeregrineDeduction subtracts 5 more. Mars in Libra 10 with debilities scores -8,
    // which is the deduction of 3 plus 5 for the detriment.
    const Case cases[] = {
        {"Mars", 10, false, 0, "5"},
        {"Saturn", 10, false, 0, "3"},
        {"Saturn", 10, true, 0, "-1"},  // 3 less 4 for the fall
        {"Sun", 10, false, 0, "8"},
        {"Moon", 10, false, 0, "0p"},   // nothing in Aries 10 by day
        {"Moon", 10, false, 5, "-5p"},
        {"Venus", 190, true, 0, "5"},   // Libra 10: domicile 5, no debility
        {"Mars", 190, true, 3, "-8p"},  // Libra 10: peregrine, detriment
    };
    for (const Case& k : cases) {
        TCMChartData c;
        c.SetIsDiurnal(true);
        c.SetSubtractDebilities(k.subtract);
        c.SetPeregrineDeduction(k.peregrine);
        TPlanet& p = *c.PlanetByName(k.planet);
        p.SetEcLongitude(k.lon);
        EXPECT_EQ(p.Score(), k.score) << k.planet << " " << k.lon;
    }
}

TEST(Planet, SearchesOfTheChart) {
    TCMChartData c;
    c.Sun().SetEcLongitude(358);
    c.Moon().SetEcLongitude(100);
    c.Mercury().SetEcLongitude(2);   // 4° across 0 Aries
    c.Venus().SetEcLongitude(340);   // 18°
    c.Mars().SetEcLongitude(13);     // exactly 15°
    c.Jupiter().SetEcLongitude(200);
    c.Saturn().SetEcLongitude(100);
    // Distances are taken around the circle. Mercury at 2 is 4 from a Sun at 358, and Mars at
    // exactly 15 still counts as under the beams. Venus at 18 is not, and the Sun itself is not
    // either.
    c.FindHeliacalState();
    EXPECT_TRUE(c.Mercury().UnderBeams());
    EXPECT_FALSE(c.Venus().UnderBeams());
    EXPECT_TRUE(c.Mars().UnderBeams());
    EXPECT_FALSE(c.Sun().UnderBeams());
    // The other side of 0 Aries.
    c.Sun().SetEcLongitude(3);
    c.Mercury().SetEcLongitude(350);
    // Sun 3 and Mercury 350 are 13 apart across 0.
    c.FindHeliacalState();
    EXPECT_TRUE(c.Mercury().UnderBeams());

    c.FindRiseWithSect();
    EXPECT_TRUE(c.Mars().RiseWithSect());     // 15 after the Sun
    EXPECT_FALSE(c.Venus().RiseWithSect());   // 342
    EXPECT_TRUE(c.Jupiter().RiseWithSect());  // 202 after the Sun
    // The Moon reports "n/a" for itself. Saturn, on the Moon at 100, is Separated, like the 0
    // entry of LunarApplicationText.
    c.FindLunarApplication();
    EXPECT_EQ(c.Moon().LunarApplication(), "n/a");
    EXPECT_EQ(c.Saturn().LunarApplication(), "Separated");  // conjunct
}

TEST(Planet, LunarApplicationBands) {
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {{0, "Separated"},     {13, "Separating"},  {13.5, "Separated"}, {47, "Separated"},
                          {47.01, "Applying"},  {60, "Applying"},    {60.01, "Separating"}, {75, "Separated"},
                          {180, "Applying"},    {193, "Separating"}, {200, "Separated"},  {240, "Applying"},
                          {313, "Separating"},  {330, "Separated"},  {347, "Separated"},  {347.5, "Applying"}};
    // The entries sit on or just past band edges. 47 is Separated while 47.01 is Applying, and 60
    // is Applying while 60.01 is Separating, so those edges close a band from above. The pairs 13
    // and 13.5, and 347 and 347.5, bracket two further edges.
    for (const Case& k : cases) EXPECT_EQ(LunarApplicationText(k.x), k.text) << k.x;
}
