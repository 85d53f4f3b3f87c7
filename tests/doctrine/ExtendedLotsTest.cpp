/*
 * Checks the extended-lot catalogue and the functions that evaluate it against an
 * ExtendedLotInputs chart. It covers the catalogue's shape, the day/night swap of reversing lots
 * and hand-worked longitudes. It also covers the count-by-sign and lord-of-sign rules, the Father
 * lot's combustion branches, the ChildrenMat arc, formula and glyph texts, and input that is
 * non-finite or unnormalised. Longitudes are compared on the circle through Wrap and Gap. Lot and
 * LotResult look a row up by name before computing it, so an unknown name fails the test instead
 * of dereferencing null.
 */
#include "doctrine/ExtendedLots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace quorvel {
namespace {

// std::fmod keeps the sign of x, so a negative remainder is lifted by one turn. For example, -80
// gives 280 and 730 gives 10.
double Wrap(double x)
{
    x = std::fmod(x, 360.0);
    return x < 0 ? x + 360.0 : x;
}

// Distance on the circle, so 359.9999 and 0 count as equal.
double Gap(double a, double b)
{
    // Both sides are wrapped first, and a difference over half a turn is measured the other way
    // round. For example, 359.9999 and 0 give d = 359.9999, which is returned as 0.0001.
    double d = std::fabs(Wrap(a) - Wrap(b));
    return d > 180 ? 360 - d : d;
}

// A chart whose points all stand in different signs.
ExtendedLotInputs SampleChart(bool diurnal)
{
    // Fortune and Spirit are fixed inputs here, not derived from Sun, Moon and Ascendant. 123 +
    // 257 = 380, which is 20 = 2 × Asc after one turn, so the pair is mirrored about the
    // Ascendant.
    ExtendedLotInputs in;
    in.asc = 10;       // Aries
    in.mc = 280;       // Capricorn
    in.sun = 100;      // Cancer
    in.moon = 40;      // Taurus
    in.mercury = 77;   // Gemini
    in.venus = 130;    // Leo
    in.mars = 200;     // Libra
    in.jupiter = 250;  // Sagittarius
    in.saturn = 310;   // Aquarius
    in.fortune = 123;
    in.spirit = 257;
    in.diurnal = diurnal;
    return in;
}

// An unknown name records a failure and returns -1, a value no wrapped longitude can take, so the
// caller's EXPECT_NEAR fails as well.
double Lot(const ExtendedLotInputs& in, std::string_view name)
{
    const ExtendedLotRow* row = FindExtendedLotRow(name);
    EXPECT_NE(row, nullptr) << name;
    return row ? CalculateExtendedLot(*row, in).longitude : -1;
}

// Returns the whole result so that text fields can be checked. It returns a default-constructed
// result when the name is unknown.
ExtendedLotResult LotResult(const ExtendedLotInputs& in, std::string_view name)
{
    const ExtendedLotRow* row = FindExtendedLotRow(name);
    EXPECT_NE(row, nullptr) << name;
    return row ? CalculateExtendedLot(*row, in) : ExtendedLotResult{};
}

TEST(ExtendedLotCatalogue, HasOneHundredFiftyFourUniquelyNamedLots)
{
    const auto& rows = ExtendedLotCatalogue();
    ASSERT_EQ(rows.size(), 154u);
    std::set<std::string_view> names;
    for (const auto& r : rows) {
        // insert reports false in .second for a name already seen, so each duplicate is flagged by
        // name. Every row must also carry a non-empty topic and author.
        EXPECT_TRUE(names.insert(r.name).second) << r.name;
        EXPECT_FALSE(r.topic.empty()) << r.name;
        EXPECT_FALSE(r.author.empty()) << r.name;
    }
    EXPECT_EQ(rows.front().name, "Father");
    EXPECT_EQ(rows.back().name, "Travel5");
    EXPECT_EQ(FindExtendedLotRow("NoSuchLot"), nullptr);
}

TEST(ExtendedLotCatalogue, CountsOfReversingAndCountingLots)
{
    int reversing = 0, counting = 0;
    for (const auto& r : ExtendedLotCatalogue()) {
        reversing += r.reverses;
        counting += r.counting;
    }
    // 154 rows: 24 that do not reverse (Father decides by its own rule but is
    // flagged as reversing), 130 that do.
    EXPECT_EQ(reversing, 130);
    // Death2, Honor, ChangeLeo, ChangeCan, MarriageHap, Livelihood, Sailing, Travel5.
    EXPECT_EQ(counting, 8);
}

// By night a reversing lot swaps B and C, so day + night = 2 A; its night text
// is its day text with the last two terms swapped. Other lots ignore the sect.
TEST(ExtendedLotCatalogue, ReversalSwapsTheLastTwoTermsByNight)
{
    // There is one result per catalogue row, in catalogue order, which the size asserts and the
    // per-index name check rely on.
    const auto day = CalculateExtendedLots(SampleChart(true));
    const auto night = CalculateExtendedLots(SampleChart(false));
    const auto& rows = ExtendedLotCatalogue();
    ASSERT_EQ(day.size(), rows.size());
    ASSERT_EQ(night.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(day[i].name, row.name);
        // Only LotRule::Formula rows have texts of the A + B - C shape parsed below. Rows under
        // other rules are left to their own tests.
        if (row.rule != LotRule::Formula) continue;
        const std::string& d = day[i].longFormula;
        const std::string& n = night[i].longFormula;
        if (row.reverses) {
            // rfind at position 0 is a starts-with test. Both prefixes are 9 characters long,
            // which is why substr(9) strips them.
            ASSERT_EQ(d.rfind("Lot[D] = ", 0), 0u) << d;
            ASSERT_EQ(n.rfind("Lot[N] = ", 0), 0u) << n;
            const std::string dayBody = d.substr(9), nightBody = n.substr(9);
            // Splits at the first " + " and the first " - ". For example, "Asc + Moon - Venus"
            // gives A "Asc", B "Moon" and C "Venus", which holds only while A contains neither
            // separator.
            const auto plus = dayBody.find(" + "), minus = dayBody.find(" - ");
            const std::string A = dayBody.substr(0, plus);
            const std::string B = dayBody.substr(plus + 3, minus - plus - 3);
            const std::string C = dayBody.substr(minus + 3);
            EXPECT_EQ(nightBody, A + " + " + C + " - " + B);
            // Counting lots replace some terms with sign positions, so their longitudes are not
            // plain sums of chart values and the 2 A identity skips them.
            if (!row.counting) {
                // Maps the first term to its SampleChart longitude. Only five bodies are mapped,
                // so a reversing formula lot whose first term is anything else gets -1 and stops
                // at the ASSERT_GE.
                const double a = row.a == LotTerm::Asc ? 10 : row.a == LotTerm::Midheaven ? 280
                               : row.a == LotTerm::Saturn ? 310 : row.a == LotTerm::Venus ? 130
                               : row.a == LotTerm::Mercury ? 77 : -1;
                ASSERT_GE(a, 0);
                // Day gives A + B - C and night gives A + C - B, so their sum is 2 A modulo a
                // turn. For Mother, 280 + 100 = 380, which Gap matches with 20 = 2 × 10.
                EXPECT_NEAR(Gap(day[i].longitude + night[i].longitude, 2 * a), 0, 1e-9);
            }
            EXPECT_NE(day[i].description.find(", reverses by sect"), std::string::npos);
        } else {
            // Lots that do not reverse must give identical text and longitude in both sects.
            EXPECT_EQ(d.rfind("Lot[D/N] = ", 0), 0u) << d;
            EXPECT_EQ(d, n);
            EXPECT_DOUBLE_EQ(day[i].longitude, night[i].longitude);
            EXPECT_NE(day[i].description.find(", does not reverse by sect"), std::string::npos);
        }
        EXPECT_GE(day[i].longitude, 0);
        EXPECT_LT(day[i].longitude, 360);
    }
}

TEST(ExtendedLots, HandComputedChart)
{
    const auto day = SampleChart(true);
    const auto night = SampleChart(false);
    struct Case {
        const char* lot;
        bool diurnal;
        double expected;
    };
    // Expected values have 360 added or removed so that each already lies in [0, 360). With
    // countBySign off, counted terms use sign starts: 210 is Scorpio 0, and 105 is the Cancer 15
    // of Sailing. Livelihood4 by night becomes Asc + Sun - Asc, which is the Sun itself.
    const Case cases[] = {
        {"Mother", true, 10 + 40 - 130 + 360},         // Asc + Moon - Venus
        {"Mother", false, 10 + 130 - 40},              // reversed
        {"Wedding", true, 130 + 40 - 100},             // Venus + Moon - Sun
        {"Theft", false, 310 + 77 - 200},              // Saturn + Mercury - Mars
        {"Kingdom", true, 280 + 40 - 100},             // Midheaven + Moon - Sun
        {"Eros3", true, 10 + 123 - 257 + 360},         // Asc + Fortune - Spirit
        {"Eros3", false, 10 + 257 - 123},
        {"Life5", true, 10 + 130 - 123},               // Asc + Venus - Fortune
        {"Strength", false, 10 + 100 - 280 + 360},     // Asc + Sun - Midheaven
        {"Livelihood4", true, 10 + 10 - 100 + 360},    // Asc + Asc - Sun
        {"Livelihood4", false, 100},                   // the Sun itself
        {"Injury3", true, 77 + 200 - 310 + 360},       // Mercury + Mars - Saturn
        {"Tyrant", false, 10 + 100 - 130 + 360},       // Asc + Sun - Venus, same
        {"Fortune2", false, 10 + 40 - 100 + 360},      // Ptolemy: no reversal
        {"Destroyer", true, 10 + 40 - 200 + 360},      // Asc in Aries: ruler Mars
        {"Destroyer2", false, 10 + 200 - 40},
        {"Sailing", true, 10 + 310 - 105},
        {"Sailing", false, 10 + 105 - 310 + 360},
        {"Death2", true, 310 + 210 - 40 - 360},        // 8th sign from Aries: Scorpio 0
        {"Honor", false, 10 + 100 - 240 + 360},        // 9th sign: Sagittarius 0
        {"MarriageHap", true, 10 + 180 - 130},         // 7th sign: Libra 0
        {"MarriageHap", false, 10 + 130 - 180 + 360},
        {"Livelihood", true, 10 + 30 - 130 + 360},     // 2nd Taurus, its lord Venus
        {"Travel5", true, 10 + 240 - 250},             // 9th Sagittarius, its lord Jupiter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lot) + (c.diurnal ? " by day" : " by night"));
        EXPECT_NEAR(Lot(c.diurnal ? day : night, c.lot), c.expected, 1e-9);
    }
}

TEST(ExtendedLots, CountingRuleOffAndOn)
{
    // Only the Ascendant, Sun and Moon are set. ChangeLeo and ChangeCan add a fixed sign start to
    // them: Leo is 120 and Cancer is 90.
    ExtendedLotInputs in;
    in.asc = 10;
    in.sun = 100;
    in.moon = 40;
    in.diurnal = true;
    EXPECT_NEAR(Lot(in, "ChangeLeo"), 60, 1e-9);  // 120 + 40 - 100
    EXPECT_NEAR(Lot(in, "ChangeCan"), 150, 1e-9);  // 90 + 100 - 40
    in.diurnal = false;
    EXPECT_NEAR(Lot(in, "ChangeLeo"), 180, 1e-9);  // 120 + 100 - 40

    // With countBySign, each counted term moves to the 15° middle of its sign. Leo 120 becomes
    // 135, Sun 100 becomes 105, Moon 40 becomes 45 and Asc 10 becomes 15, so ChangeLeo by night is
    // 195.
    in.countBySign = true;
    EXPECT_NEAR(Lot(in, "ChangeLeo"), 135 + 105 - 45, 1e-9);  // Sun and Moon at their sign middles
    in.diurnal = true;
    EXPECT_NEAR(Lot(in, "ChangeCan"), 105 + 105 - 45, 1e-9);

    // Ascendant in Aries: 7th sign 195, 9th sign 255, 8th sign 225.
    in.venus = 130;
    // Under the rule, Venus 130 becomes 135 and Saturn 310 becomes 315. MarriageHap is 15 + 195 -
    // 135 = 75. Honor is -135, wrapped to 225. Death2 is 495, wrapped to 135.
    in.saturn = 310;
    EXPECT_NEAR(Lot(in, "MarriageHap"), 15 + 195 - 135, 1e-9);
    EXPECT_NEAR(Lot(in, "Honor"), Wrap(15 + 105 - 255), 1e-9);
    EXPECT_NEAR(Lot(in, "Death2"), Wrap(315 + 225 - 45), 1e-9);
    // Sailing counts Asc and Saturn by sign but keeps 105.
    EXPECT_NEAR(Lot(in, "Sailing"), Wrap(15 + 315 - 105), 1e-9);
    // A lot outside the rule keeps the real longitudes.
    EXPECT_NEAR(Lot(in, "Mother"), Wrap(10 + 40 - 130), 1e-9);
}

// The lord rule takes the nth sign counted from the Ascendant's sign and subtracts the chart
// longitude of that sign's lord.
TEST(ExtendedLots, LordRuleCountsFromTheAscendantsSign)
{
    ExtendedLotInputs in = SampleChart(true);
    in.asc = 350;  // Pisces: 2nd is Aries (Mars), 9th is Scorpio (Mars)
    // Aries begins at 0 and its lord Mars stands at 200, so Livelihood is 350 + 0 - 200 = 150.
    // Travel5 uses Scorpio 210 with the same lord, giving 360, which wraps to 0.
    EXPECT_NEAR(Lot(in, "Livelihood"), Wrap(350 + 0 - 200), 1e-9);
    EXPECT_NEAR(Lot(in, "Travel5"), Wrap(350 + 210 - 200), 1e-9);
    in.countBySign = true;
    // Counting by sign moves Asc to 345, the sign starts to 15 and 225, and Mars to 195. That
    // gives 165, and 375 wrapped to 15.
    EXPECT_NEAR(Lot(in, "Livelihood"), Wrap(345 + 15 - 195), 1e-9);
    EXPECT_NEAR(Lot(in, "Travel5"), Wrap(345 + 225 - 195), 1e-9);

    in.asc = 125;  // Leo: ruler Sun; 2nd Virgo (Mercury); 9th Aries (Mars)
    in.countBySign = false;
    // The Sun at 100 rules Leo, so Destroyer is 65. Livelihood is Virgo 150 less Mercury 77, which
    // is 198. Travel5 is Aries 0 less Mars 200, which is -75, wrapped to 285.
    EXPECT_NEAR(Lot(in, "Destroyer"), Wrap(125 + 40 - 100), 1e-9);
    EXPECT_NEAR(Lot(in, "Livelihood"), Wrap(125 + 150 - 77), 1e-9);
    EXPECT_NEAR(Lot(in, "Travel5"), Wrap(125 + 0 - 200), 1e-9);
    // The ruler of the Ascendant is not counted by sign.
    in.countBySign = true;
    EXPECT_NEAR(Lot(in, "Destroyer"), Wrap(125 + 40 - 100), 1e-9);
}

// The Father lot's formula depends on whether Saturn lies strictly within combustRange of the Sun,
// measured around the circle. When Saturn is combust, it also depends on useGreek, and the author,
// text and description change with the branch.
TEST(ExtendedLots, FatherRule)
{
    struct Case {
        const char* what;
        double sun, saturn;
        int range;
        bool greek, diurnal;
        double expected;
        const char* author;
        const char* longFormula;
        const char* description;
    };
    // Asc 10, Jupiter 250, Mars 200.
    const Case cases[] = {
        {"range 0 never combust", 100, 100, 0, true, true, Wrap(10 + 100 - 100), "Dorotheus, Paulus",
         "Lot[D] = Asc + Saturn - Sun",
         "Used by Dorotheus and Paulus when Saturn is not combust, reversed by sect"},
        {"not combust, night", 100, 310, 8, false, false, Wrap(10 + 100 - 310), "Dorotheus, Paulus",
         "Lot[N] = Asc + Sun - Saturn",
         "Used by Dorotheus and Paulus when Saturn is not combust, reversed by sect"},
        {"combust, Greek, day", 100, 104.5, 5, true, true, Wrap(10 + 250 - 100), "Valens",
         "Lot[D] = Asc + Jupiter - Sun", "Used by Valens when Saturn is combust, reversed by sect"},
        {"combust across 0, Greek, night", 358, 2, 5, true, false, Wrap(10 + 358 - 250), "Valens",
         "Lot[N] = Asc + Sun - Jupiter", "Used by Valens when Saturn is combust, reversed by sect"},
        {"combust, not Greek", 100, 96, 5, false, false, Wrap(10 + 250 - 200), "Dorotheus, Paulus",
         "Lot[D/N] = Asc + Jupiter - Mars", "Used when Saturn is combust, not reversed by sect"},
        {"exactly at the range is not combust", 100, 105, 5, true, true, Wrap(10 + 105 - 100),
         "Dorotheus, Paulus", "Lot[D] = Asc + Saturn - Sun",
         "Used by Dorotheus and Paulus when Saturn is not combust, reversed by sect"},
    };
    // Range 0 leaves a conjunct Saturn uncombust. A Saturn 4.5 from the Sun is inside a range of
    // 5, while 105 sits exactly on the range and is not combust. Sun 358 and Saturn 2 are 4 apart
    // across 0, giving 118 by night. The combust branch without useGreek gives 60 in both sects.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExtendedLotInputs in = SampleChart(c.diurnal);
        in.sun = c.sun;
        in.saturn = c.saturn;
        in.combustRange = c.range;
        in.useGreek = c.greek;
        const auto r = LotResult(in, "Father");
        EXPECT_NEAR(r.longitude, c.expected, 1e-9);
        EXPECT_EQ(r.author, c.author);
        EXPECT_EQ(r.topic, "Father");
        EXPECT_EQ(r.longFormula, c.longFormula);
        EXPECT_EQ(r.description, c.description);
    }
}

// ChildrenMat adds the unsigned shorter arc between Mercury and Venus to the Ascendant. 350 and 10
// are 20 apart across 0, giving 120 in either order. An arc of exactly 180 gives 280.
TEST(ExtendedLots, ShorterArcOfChildrenMat)
{
    ExtendedLotInputs in;
    in.asc = 100;
    in.mercury = 350;
    in.venus = 10;
    EXPECT_NEAR(Lot(in, "ChildrenMat"), 120, 1e-9);
    std::swap(in.mercury, in.venus);
    EXPECT_NEAR(Lot(in, "ChildrenMat"), 120, 1e-9);
    in.mercury = 0;
    in.venus = 180;  // d = 180 exactly
    EXPECT_NEAR(Lot(in, "ChildrenMat"), 280, 1e-9);
    const auto r = LotResult(in, "ChildrenMat");
    EXPECT_EQ(r.longFormula, "Lot = Asc + (Mercury - Venus)");
    EXPECT_EQ(r.formula, "Lot = \u00E8 + (\u00D2 - \u00D3)");
    EXPECT_EQ(r.description, "Maternus lot of children, does not reverse by sect");
}

// Every description ends with the sect clause. The glyph formula replaces body and sign words but
// leaves Midheaven, "Ruler of", "7th sign" and "Lord of 9th" as plain text. The author text can
// differ by sect, as Destroyer2 shows.
TEST(ExtendedLots, Texts)
{
    const auto day = SampleChart(true);
    const auto night = SampleChart(false);

    auto wealth = LotResult(day, "Wealth");
    EXPECT_EQ(wealth.description, "Paulus Commentary lot of wealth, reverses by sect");
    EXPECT_EQ(wealth.longFormula, "Lot[D] = Asc + Sun - Saturn");
    EXPECT_EQ(wealth.formula, "Lot[D] = \u00E8 + \u00D0 - \u00D6");
    EXPECT_EQ(wealth.topic, "Wealth");
    EXPECT_EQ(wealth.author, "Paulus Commentary");

    auto acc = LotResult(night, "Accusation2");
    EXPECT_EQ(acc.description, "Maternus lot of accusation, does not reverse by sect");
    EXPECT_EQ(acc.longFormula, "Lot[D/N] = Asc + Saturn - Mars");
    EXPECT_EQ(acc.topic, "Accusation (aitiakos), Affliction (kakohtikos)");

    auto kingdom = LotResult(night, "Kingdom");
    EXPECT_EQ(kingdom.longFormula, "Lot[N] = Midheaven + Sun - Moon");
    EXPECT_EQ(kingdom.formula, "Lot[N] = Midheaven + \u00D0 - \u00D1");

    auto eros3 = LotResult(day, "Eros3");
    EXPECT_EQ(eros3.formula, "Lot[D] = \u00E8 + \u00EC - \u00EB");

    auto sailing = LotResult(night, "Sailing");
    EXPECT_EQ(sailing.longFormula, "Lot[N] = Asc + [15?]Degrees of Cancer - Saturn");
    EXPECT_EQ(sailing.formula, "Lot[N] = \u00E8 + [15?]Degrees of \u00C3 - \u00D6");

    auto destroyer2 = LotResult(day, "Destroyer2");
    EXPECT_EQ(destroyer2.author, "Rhetorius");
    EXPECT_EQ(destroyer2.longFormula, "Lot[D] = Asc + Moon - Ruler of Asc");
    EXPECT_EQ(destroyer2.formula, "Lot[D] = \u00E8 + \u00D1 - Ruler of \u00E8");
    EXPECT_EQ(LotResult(night, "Destroyer2").author, "Rhetorius et al");
    EXPECT_EQ(LotResult(night, "Destroyer").author, "Paulus Commentary, Rhetorius et al");

    auto leo = LotResult(night, "ChangeLeo");
    EXPECT_EQ(leo.longFormula, "Lot[N] = Leo + Sun - Moon");
    EXPECT_EQ(leo.formula, "Lot[N] = \u00C4 + \u00D0 - \u00D1");

    auto hap = LotResult(day, "MarriageHap");
    EXPECT_EQ(hap.longFormula, "Lot[D] = Asc + 7th sign - Venus");
    EXPECT_EQ(hap.formula, "Lot[D] = \u00E8 + 7th sign - \u00D3");
    EXPECT_EQ(LotResult(day, "Death2").longFormula, "Lot[D/N] = Saturn + 8th sign - Moon");
    EXPECT_EQ(LotResult(day, "Honor").longFormula, "Lot[D/N] = Asc + Sun - 9th sign");
    EXPECT_EQ(LotResult(day, "Livelihood").longFormula, "Lot[D/N] = Asc + 2nd - Lord of 2nd");
    EXPECT_EQ(LotResult(day, "Travel5").longFormula, "Lot[D/N] = Asc + 9th - Lord of 9th");
    EXPECT_EQ(LotResult(day, "Travel5").formula, "Lot[D/N] = \u00E8 + 9th - Lord of 9th");
    EXPECT_EQ(LotResult(day, "Mother").description, "Common lot of mother, reverses by sect");
}

// Whole words are swapped for glyphs, while spacing and numbers are kept, including the double
// space before 3. The second argument selects a different Capricorn glyph, and words merely
// beginning with Asc or Sun stay as they are.
TEST(ExtendedLots, GlyphRuleOfFormulaTexts)
{
    EXPECT_EQ(LotFormulaGlyphs("Lot[D] = Asc + 19 Aries - Sun"), "Lot[D] = \u00E8 + 19 \u00C0 - \u00D0");
    EXPECT_EQ(LotFormulaGlyphs("Lot[N] = Asc +  3 Taurus - Moon"), "Lot[N] = \u00E8 +  3 \u00C1 - \u00D1");
    EXPECT_EQ(LotFormulaGlyphs("Lot = Asc + Fortune - Spirit (or reverse)"),
              "Lot = \u00E8 + \u00EC - \u00EB (or reverse)");
    EXPECT_EQ(LotFormulaGlyphs("Capricorn"), "\u00F3");
    EXPECT_EQ(LotFormulaGlyphs("Capricorn", true), "\u00C9");
    // Whole words only.
    EXPECT_EQ(LotFormulaGlyphs("Ascendant Sunday"), "Ascendant Sunday");
}

// Infinite, NaN and very large finite inputs must still give every catalogue row a finite
// longitude in [0, 360).
TEST(ExtendedLots, InputsWithoutFiniteValueGiveDefinedLongitudes)
{
    ExtendedLotInputs in = SampleChart(true);
    in.asc = std::numeric_limits<double>::infinity();
    in.moon = std::numeric_limits<double>::quiet_NaN();
    in.sun = 1e300;
    for (const auto& r : CalculateExtendedLots(in)) {
        EXPECT_TRUE(std::isfinite(r.longitude)) << r.name;
        EXPECT_GE(r.longitude, 0) << r.name;
        EXPECT_LT(r.longitude, 360) << r.name;
    }
}

// Shifting inputs by whole turns must leave each lot unchanged even with countBySign on. Gap lets
// 0 match a result just under 360.
TEST(ExtendedLots, UnnormalisedInputs)
{
    ExtendedLotInputs a = SampleChart(true), b = a;
    b.asc += 720;
    b.sun -= 360;
    b.venus += 360;
    b.countBySign = a.countBySign = true;
    const auto ra = CalculateExtendedLots(a), rb = CalculateExtendedLots(b);
    for (std::size_t i = 0; i < ra.size(); ++i)
        EXPECT_NEAR(Gap(ra[i].longitude, rb[i].longitude), 0, 1e-9) << ra[i].name;
}

}  // namespace
}  // namespace quorvel
