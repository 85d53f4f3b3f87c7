/*
 * Exercises TCMChartData, a chart of named points (planets, outer bodies, sign middles, angles and
 * lots) that share one context of settings. Setting the Ascendant or Midheaven derives the
 * opposite angles and whole-sign numbers at once. Chart-wide settings such as confine type, glyph
 * use and sect reach each point's texts. Tests also check that two charts keep separate state. A
 * TPosition built from a chart's ContextPtr answers house and trigon questions for that chart,
 * while an unbound one falls back to defaults.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "doctrine/CMChartData.h"

using namespace quorvel;

TEST(ChartData, ConstructionNamesAndPlacesThePoints) {
    TCMChartData c;
    EXPECT_EQ(c.Sun().Name(), "Sun");
    EXPECT_EQ(c.Saturn().Name(), "Saturn");
    EXPECT_EQ(c.Zeus().Name(), "Zeus");
    EXPECT_EQ(c.OuterPlanets().size(), 17u);
    EXPECT_EQ(c.OuterPlanet("Chiron"), &c.Chiron());
    // Unknown names give nullptr rather than throwing.
    EXPECT_EQ(c.OuterPlanet("Nibiru"), nullptr);
    for (int s = 1; s <= 12; ++s) {
        // Sign s has its middle 15 degrees past its start, e.g. Leo (5) at 135.
        EXPECT_DOUBLE_EQ(c.SignMiddle(s).EcLongitude(), 30.0 * (s - 1) + 15);
        EXPECT_EQ(c.SignMiddle(s).Degree(), "15");  // texts computed at once
    }
    EXPECT_EQ(c.Capricorn15().Domicile(), "Saturn");
    EXPECT_DOUBLE_EQ(c.CMBRange(), 8.5);
    EXPECT_DOUBLE_EQ(c.USBRange(), 17.0);
    // Every lot of the hermetic set and of the catalogue can be read by name.
    EXPECT_EQ(c.Lot("Fortune"), &c.Fortune());
    EXPECT_EQ(c.Lot("Nemesis"), &c.Nemesis());
    ASSERT_NE(c.Lot("Wealth2"), nullptr);
    EXPECT_EQ(c.Lot("Wealth2")->Name(), "Wealth2");
    EXPECT_EQ(c.Lot("NoSuchLot"), nullptr);
    // 9 hermetic lots plus 154 catalogue lots.
    EXPECT_EQ(c.Lots().size(), 9u + 154u);
    // A chart whose lots never ran has them at 0 with empty texts.
    EXPECT_DOUBLE_EQ(c.Fortune().EcLongitude(), 0.0);
    EXPECT_EQ(c.Fortune().Topic(), "");
}

TEST(ChartData, AngleSettersDeriveTheOtherAnglesAndSigns) {
    struct Case {
        double asc;
        double desc, peak, valley;
        int ascSign, tenth, fourth, descSign, ariesHouse, piscesHouse;
    };
    // Peak is asc - 90 and Valley asc + 90, both wrapped. For 350 that gives Descendant 170, Peak
    // 260 and Valley 80. With the Ascendant in Pisces, Aries is the 2nd house and Pisces the 1st.
    const Case cases[] = {
        {10, 190, 280, 100, 1, 10, 4, 7, 1, 12},
        {350, 170, 260, 80, 12, 9, 3, 6, 2, 1},
    };
    for (const Case& k : cases) {
        TCMChartData c;
        c.SetAscendantDeg(k.asc);
        EXPECT_DOUBLE_EQ(c.Descendant().EcLongitude(), k.desc);
        EXPECT_DOUBLE_EQ(c.Peak().EcLongitude(), k.peak);
        EXPECT_DOUBLE_EQ(c.Valley().EcLongitude(), k.valley);
        EXPECT_EQ(c.AscSign(), k.ascSign);
        EXPECT_EQ(c.TenthFromAsc(), k.tenth);
        EXPECT_EQ(c.FourthFromAsc(), k.fourth);
        EXPECT_EQ(c.DescSign(), k.descSign);
        EXPECT_EQ(c.AriesHouse(), k.ariesHouse);
        EXPECT_EQ(c.PiscesHouse(), k.piscesHouse);
    }
    TCMChartData c;
    c.SetAscendantDeg(10);
    // The derived angles' texts are current at once.
    EXPECT_EQ(c.Descendant().SignStr(), "Li");
    EXPECT_EQ(c.Descendant().Degree(), "10");
    c.SetMidheavenDeg(280);
    EXPECT_EQ(c.MCSign(), 10);
    EXPECT_EQ(c.ICSign(), 4);
    EXPECT_DOUBLE_EQ(c.ImumCoeli().EcLongitude(), 100);
}

TEST(ChartData, SettingsAreRangeCheckedAndReachThePoints) {
    TCMChartData c;
    // An out-of-range value leaves the setting at 0.
    c.SetConfineType(7);
    EXPECT_EQ(c.ConfineType(), 0);
    c.Mars().SetEcLongitude(29.5);
    EXPECT_EQ(c.Mars().Confine(), "Saturn");  // Egyptian
    c.SetConfineType(1);
    EXPECT_EQ(c.Mars().Confine(), "Saturn");  // Ptolemy: Saturn 26-30 as well
    c.Mars().SetEcLongitude(13);
    EXPECT_EQ(c.Mars().Confine(), "Venus");
    c.SetTrigonType(5);
    EXPECT_EQ(c.TrigonType(), 0);
    // The glyph setting changes Mars' glyph at 285 without any other call.
    c.SetEuroGlyph(true);
    c.Mars().SetEcLongitude(285);
    EXPECT_EQ(c.Mars().Glyph(), "\u00C9");
    c.SetUseGlyph(true);
    EXPECT_EQ(c.Mars().Domicile(), "\u00D6");
}

TEST(ChartData, SecondChartDoesNotChangeTheFirst) {
    TCMChartData a, b;
    a.SetIsDiurnal(true);
    a.SetAscendantDeg(0);
    a.Ascendant().SetEcLongitude(0);
    a.Sun().SetEcLongitude(100);
    a.Moon().SetEcLongitude(10);
    a.Mercury().SetEcLongitude(104);
    a.CalculateHermeticLots();

    // Reading the first chart, then filling another with different settings.
    const std::string trigon = a.Mercury().Trigon();
    const int house = a.Mercury().TopicalHouse();
    const std::string combust = a.Mercury().Combust();
    const int fortuneHouse = a.Mercury().FortuneHouse();
    b.SetIsDiurnal(false);
    b.SetUseGlyph(true);
    b.SetAscendantDeg(200);
    b.Sun().SetEcLongitude(300);
    b.Ascendant().SetEcLongitude(200);
    b.CalculateHermeticLots();

    EXPECT_EQ(a.Mercury().Trigon(), trigon);
    EXPECT_EQ(a.Mercury().TopicalHouse(), house);
    EXPECT_EQ(a.Mercury().Combust(), combust);
    EXPECT_EQ(a.Mercury().FortuneHouse(), fortuneHouse);
    // Mercury stands 4 degrees from the Sun.
    EXPECT_EQ(combust, "cmb");
    EXPECT_EQ(trigon, "Venus");  // water by day, Dorotheus
    EXPECT_EQ(b.Mercury().TopicalHouse(), 7);  // Mercury left at 0 Aries, Ascendant in Libra
}

TEST(ChartData, DynamicHousesAndBusyPlaces) {
    TCMChartData c;
    // Cusps at 350, 20, 50 and so on. NormalizeDegrees turns 380 into 20.
    for (int i = 1; i <= 12; ++i) c.SetDynamicHouse(i, NormalizeDegrees(350 + 30.0 * (i - 1)));
    EXPECT_DOUBLE_EQ(c.GetDynamicHouse(2), 20);
    c.Venus().SetEcLongitude(5);
    // 5 lies between cusp 1 at 350 and cusp 2 at 20, across 0.
    EXPECT_EQ(c.Venus().DynamicalHouse(), 1);
    // House indices run 1..12. 0 and 13 throw.
    EXPECT_THROW(c.GetDynamicHouse(0), std::out_of_range);
    EXPECT_THROW(c.SetDynamicHouse(13, 1.0), std::out_of_range);

    c.SetBusyPlace(3, true);
    c.SetBusyPlace(3, false);
    EXPECT_FALSE(c.GetBusyPlace(3));
    EXPECT_TRUE(c.InChremaHouse(3));
    EXPECT_EQ(c.ChremaHouse(), std::vector<int>{3});
    // Busy-place indices are limited to 1..12 as well.
    EXPECT_THROW(c.GetBusyPlace(13), std::out_of_range);
}

TEST(ChartData, SignHelpers) {
    // Longitudes outside 0..360, including 360 itself, give 0 rather than wrapping.
    EXPECT_EQ(TCMChartData::SignOfLongitude(359.99), 12);
    EXPECT_EQ(TCMChartData::SignOfLongitude(360), 0);
    EXPECT_DOUBLE_EQ(TCMChartData::SignStartLongitude(1, false), 0);
    EXPECT_DOUBLE_EQ(TCMChartData::SignStartLongitude(13, true), 15);
    EXPECT_DOUBLE_EQ(TCMChartData::SignStartLongitude(12, false), 330);
    const char* rulers[] = {"Mars", "Venus", "Mercury", "Moon", "Sun", "Mercury",
                            "Venus", "Mars", "Jupiter", "Saturn", "Saturn", "Jupiter"};
    // Counting from Aries, the n-th sign's domicile ruler.
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(TCMChartData::RulerOfSignFrom(1, n), rulers[n - 1]);
    // The count wraps past Pisces.
    EXPECT_EQ(TCMChartData::RulerOfSignFrom(12, 2), "Mars");  // the 2nd from Pisces is Aries
}

TEST(ChartData, AboveHorizonFromTheAscendant) {
    TCMChartData c;
    c.Ascendant().SetEcLongitude(100);
    c.SetAscendantDeg(100);
    c.Sun().SetEcLongitude(280);    // distance 180: on the Descendant, counted above
    c.Moon().SetEcLongitude(279);   // 179: below
    c.Mars().SetEcLongitude(90);    // 350: above
    c.Venus().SetEcLongitude(100);  // 0: rising, below
    // Distance is counted forward from the Ascendant. 180 counts as above, while 0 and 179 count
    // as below.
    c.SetAboveHorizonFromAscendant();
    EXPECT_TRUE(c.Sun().AboveHorizon());
    EXPECT_FALSE(c.Moon().AboveHorizon());
    EXPECT_TRUE(c.Mars().AboveHorizon());
    EXPECT_FALSE(c.Venus().AboveHorizon());
    EXPECT_TRUE(c.Descendant().AboveHorizon());
}

TEST(ChartData, OutsidePointBoundToAChartAnswersForIt) {
    TCMChartData c;
    c.SetIsDiurnal(true);
    c.SetAscendantDeg(100);
    // The marker shares the chart's context, so it sees the chart's Ascendant and sect.
    TPosition marker(c.ContextPtr());
    marker.SetEcLongitude(5);
    // Ascendant at 100 is in Cancer (4). Aries (1) is (1 - 4 + 12) % 12 + 1 = 10th.
    EXPECT_EQ(marker.TopicalHouse(), 10);
    // Sun is expected as the lord of Aries' triplicity in this day chart.
    EXPECT_EQ(marker.Trigon(), "Sun");
    TPosition loose;  // belongs to no chart: defaults, night, no Ascendant
    loose.SetEcLongitude(5);
    EXPECT_EQ(loose.TopicalHouse(), 0);
    EXPECT_EQ(loose.Trigon(), "Jupiter");
}
