/*
 * Exercises TCMChartData's lot computation. CalculateHermeticLots derives Fortune, Spirit and the
 * lots built on them from planet longitudes, sect and the SetValensFortune, SetUseSchmidt and
 * SetUseValensErosNec options. CalculateLots additionally evaluates the extended catalogue on the
 * same chart. Each test fills a chart from a Sky, sets sect and options, and only then calculates
 * and reads the lot points. Beyond longitudes, the tests check formula, author, topic and
 * description texts, houses counted from Fortune, and the sign text of lot points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "doctrine/CMChartData.h"
#include "doctrine/DoctrineTables.h"

using namespace quorvel;

namespace {

// With Asc 0, Sun 100 and Moon 10, the day Fortune is 0 + 10 - 100 = -90, which is 270, and Spirit
// is 90. These values drive most of the expectations below.
struct Sky {
    double asc = 0, sun = 100, moon = 10, mercury = 50, venus = 70, mars = 200, jupiter = 250, saturn = 300;
};

// The Ascendant is written both to the Ascendant point and through SetAscendantDeg, and sect is
// set before the longitudes.
void Fill(TCMChartData& c, const Sky& s, bool diurnal) {
    c.SetIsDiurnal(diurnal);
    c.Ascendant().SetEcLongitude(s.asc);
    c.SetAscendantDeg(s.asc);
    c.Sun().SetEcLongitude(s.sun);
    c.Moon().SetEcLongitude(s.moon);
    c.Mercury().SetEcLongitude(s.mercury);
    c.Venus().SetEcLongitude(s.venus);
    c.Mars().SetEcLongitude(s.mars);
    c.Jupiter().SetEcLongitude(s.jupiter);
    c.Saturn().SetEcLongitude(s.saturn);
}

}  // namespace

TEST(HermeticLots, DayChartOfThePart) {
    TCMChartData c;
    Fill(c, Sky{}, true);
    c.CalculateHermeticLots();
    EXPECT_DOUBLE_EQ(c.Fortune().EcLongitude(), 270);
    EXPECT_DOUBLE_EQ(c.Spirit().EcLongitude(), 90);
    // Exalt is Asc + 19 Aries - Sun = 19 - 100 = -81, which is 279.
    EXPECT_DOUBLE_EQ(c.Exalt().EcLongitude(), 279);
    // Asc + Fortune - Spirit is 180, and the reverse, -180, is also 180.
    EXPECT_DOUBLE_EQ(c.Basis().EcLongitude(), 180);  // d1 = d2 = 180
    EXPECT_EQ(c.Fortune().LongFormula(), "Lot[D] = Asc + Moon - Sun");
    EXPECT_EQ(c.Fortune().Formula(), "Lot[D] = \u00E8 + \u00D1 - \u00D0");
    EXPECT_EQ(c.Fortune().Author(), "All");
    EXPECT_EQ(c.Fortune().Topic(), "Fortune (tucheh)");
    EXPECT_EQ(c.Spirit().Description(), "Pertains to action and reputation, travel or sojourns");
    EXPECT_EQ(c.Exalt().Formula(), "Lot[D] = \u00E8 + 19 \u00C0 - \u00D0");
    EXPECT_EQ(c.Basis().Formula(), "Lot = \u00E8 + \u00EC - \u00EB (or reverse)");
    // Houses counted from Fortune follow the new Fortune (Capricorn).
    EXPECT_EQ(c.Context().FortuneSign, 10);
    // Fortune at 270 is in Capricorn, sign 10, and Saturn at 300 is in Aquarius, the 2nd sign from
    // it.
    EXPECT_EQ(c.Saturn().FortuneHouse(), 2);
    // Texts of the lot points are current.
    EXPECT_EQ(c.Fortune().SignStr(), "Cp");
}

TEST(HermeticLots, NightFormulasAndValensFortune) {
    struct Case {
        double moon;  // Ascendant at 0
        bool valens;
        double fortune;
        const char *author, *longFormula;
    };
    const Case cases[] = {
        {190, false, 0 + 100 - 190 + 360, "All", "Lot[N] = Asc + Sun - Moon"},
        {180, true, 100 - 180 + 360, "Valens", "Lot[N] = Asc + Sun - Moon"},        // exactly opposite: above
        {179.9, true, 179.9 - 100, "Valens", "Lot[N] = Asc + Moon - Sun"},          // below: day formula
        {30, true, 30 - 100 + 360, "Valens", "Lot[N] = Asc + Moon - Sun"},
    };
    // By night without the option, a Moon at 190 gives 270. With SetValensFortune, a Moon at 180
    // or more keeps the night formula and gives 280. Moons at 179.9 and 30 switch to the day
    // formula, giving 79.9 and 290, and the author changes whenever the option is on.
    for (const Case& k : cases) {
        TCMChartData c;
        Sky s;
        s.moon = k.moon;
        Fill(c, s, false);
        c.SetValensFortune(k.valens);
        c.CalculateHermeticLots();
        EXPECT_NEAR(c.Fortune().EcLongitude(), k.fortune, 1e-9) << k.moon;
        EXPECT_EQ(c.Fortune().Author(), k.author) << k.moon;
        EXPECT_EQ(c.Fortune().LongFormula(), k.longFormula) << k.moon;
        // The description changes only when the option moved Fortune to the day formula, which is
        // recognised here by "Moon - Sun".
        const bool dayFormula = std::string(k.longFormula).find("Moon - Sun") != std::string::npos;
        EXPECT_EQ(c.Fortune().Description(), k.valens && dayFormula
                                                 ? "Valens says use day formula when Moon is below horizon"
                                                 : "Pertains to health, bodily injury, finances");
    }
    TCMChartData c;
    Fill(c, Sky{}, false);
    c.CalculateHermeticLots();
    // The glyph formula pads the number 3 to two characters, while the long formula does not.
    EXPECT_DOUBLE_EQ(c.Exalt().EcLongitude(), 23);  // 0 + 33 - 10
    EXPECT_EQ(c.Exalt().Formula(), "Lot[N] = \u00E8 +  3 \u00C1 - \u00D1");
    EXPECT_EQ(c.Exalt().LongFormula(), "Lot[N] = Asc + 3 Taurus - Moon");
}

TEST(HermeticLots, FortuneAndSpiritAreSymmetricAboutTheAscendant) {
    for (double asc : {0.0, 17.3, 123.0, 359.0}) {
        for (bool day : {true, false}) {
            for (bool valens : {false, true}) {
                TCMChartData c;
                Sky s;
                s.asc = asc;
                s.sun = 211.7;
                s.moon = 33.4;
                Fill(c, s, day);
                c.SetValensFortune(valens);
                c.CalculateHermeticLots();
                // Every sect and option mix must keep Fortune + Spirit equal to twice the
                // Ascendant modulo a turn. min(sum, 360 - sum) treats a sum just under 360 as near
                // 0.
                const double sum = NormalizeDegrees(c.Fortune().EcLongitude() + c.Spirit().EcLongitude() - 2 * asc);
                EXPECT_NEAR(std::min(sum, 360 - sum), 0.0, 1e-9);
                // Basis always falls below the horizon.
                EXPECT_LE(NormalizeDegrees(c.Basis().EcLongitude() - asc), 180.0);
            }
        }
    }
}

TEST(HermeticLots, TheFiveLotsByOption) {
    // Ascendant 0, Sun 100, Moon 10: by day Fortune 270, Spirit 90; by night Fortune 90, Spirit 270.
    // Mercury 50, Venus 70, Mars 200, Jupiter 250, Saturn 300.
    struct Case {
        bool day, schmidt, valensEN;
        double necessity, eros, courage, victory, nemesis;
        const char *necessityFormula, *erosAuthor, *victoryTopic;
    };
    // Values omit the Ascendant at 0 and are wrapped at comparison, so day Necessity is 270 - 50 =
    // 220. Without SetUseSchmidt, night swaps each formula's last two terms, with Fortune 90 and
    // Spirit 270. The SetUseValensErosNec option turns Necessity into Asc + Fortune - Spirit and
    // Eros into its reverse.
    const Case cases[] = {
        {true, false, false, 270 - 50, 70 - 90, 270 - 200, 250 - 90, 270 - 300, "Lot[D] = Asc + Fortune - Mercury",
         "All", "Victory (nikeh)"},
        {true, false, true, 270 - 90, 90 - 270, 270 - 200, 250 - 90, 270 - 300, "Lot[D] = Asc + Fortune - Spirit",
         "All", "Victory (nikeh)"},
        {false, false, false, 50 - 90, 270 - 70, 200 - 90, 270 - 250, 300 - 90, "Lot[N] = Asc + Mercury - Fortune",
         "Paulus", "Victory"},
        {false, false, true, 270 - 90, 90 - 270, 200 - 90, 270 - 250, 300 - 90, "Lot[N] = Asc + Spirit - Fortune",
         "Valens", "Victory"},
        // Schmidt: the same formulas by day and by night (Fortune/Spirit still follow the sect).
        {true, true, false, 50 - 270, 70 - 90, 200 - 270, 250 - 90, 300 - 270, "Lot = Asc + Mercury - Fortune", "All",
         "Victory (nikeh)"},
        {false, true, true, 90 - 270, 270 - 90, 200 - 90, 250 - 270, 300 - 90, "Lot[D/N] = Asc + Fortune - Spirit",
         "Valens", "Victory (nikeh)"},
    };
    for (const Case& k : cases) {
        TCMChartData c;
        Fill(c, Sky{}, k.day);
        c.SetUseSchmidt(k.schmidt);
        c.SetUseValensErosNec(k.valensEN);
        c.CalculateHermeticLots();
        // Labels failures with sect and options, since one loop covers all six cases.
        const std::string tag = std::string(k.day ? "day" : "night") + (k.schmidt ? " schmidt" : "") +
                                (k.valensEN ? " valens" : "");
        EXPECT_DOUBLE_EQ(c.Necessity().EcLongitude(), NormalizeDegrees(k.necessity)) << tag;
        EXPECT_DOUBLE_EQ(c.Eros().EcLongitude(), NormalizeDegrees(k.eros)) << tag;
        EXPECT_DOUBLE_EQ(c.Courage().EcLongitude(), NormalizeDegrees(k.courage)) << tag;
        EXPECT_DOUBLE_EQ(c.Victory().EcLongitude(), NormalizeDegrees(k.victory)) << tag;
        EXPECT_DOUBLE_EQ(c.Nemesis().EcLongitude(), NormalizeDegrees(k.nemesis)) << tag;
        EXPECT_EQ(c.Necessity().LongFormula(), k.necessityFormula) << tag;
        EXPECT_EQ(c.Eros().Author(), k.erosAuthor) << tag;
        EXPECT_EQ(c.Victory().Topic(), k.victoryTopic) << tag;
    }
    // Under SetUseSchmidt, Courage's text carries no sect label in either its long or its glyph
    // form.
    TCMChartData c;
    Fill(c, Sky{}, true);
    c.SetUseSchmidt(true);
    c.CalculateHermeticLots();
    EXPECT_EQ(c.Courage().LongFormula(), "Lot = Asc + Mars - Fortune");
    EXPECT_EQ(c.Courage().Formula(), "Lot = \u00E8 + \u00D4 - \u00EC");
    TCMChartData n;
    Fill(n, Sky{}, false);
    n.CalculateHermeticLots();
    EXPECT_EQ(n.Nemesis().Description(), "Lot based on \u00D6");
}

// CalculateLots evaluates the catalogue against this chart's own Fortune and Spirit, as the Eros3
// check confirms. ChangeLeo by day is Leo 120 + Moon 40 - Sun 100 = 60. Lot(name) returns a
// pointer.
TEST(ExtendedLotsInChart, CatalogueRunsAfterTheHermeticLots) {
    TCMChartData c;
    Sky s;
    s.asc = 10;
    s.moon = 40;
    Fill(c, s, true);
    c.CalculateLots();
    const TLot* changeLeo = c.Lot("ChangeLeo");
    ASSERT_NE(changeLeo, nullptr);
    EXPECT_DOUBLE_EQ(changeLeo->EcLongitude(), 60);  // 120 + 40 - 100
    EXPECT_EQ(changeLeo->Topic(), "Change, Turning (tropeh)");
    // Lots built on Fortune see this chart's Fortune.
    const TLot* eros3 = c.Lot("Eros3");
    ASSERT_NE(eros3, nullptr);
    EXPECT_DOUBLE_EQ(eros3->EcLongitude(),
                     NormalizeDegrees(10 + c.Fortune().EcLongitude() - c.Spirit().EcLongitude()));
    EXPECT_FALSE(c.Lot("Wealth2")->LongFormula().empty());
}
