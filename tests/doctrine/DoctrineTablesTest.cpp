// The doctrine tables checked by facts that hold independently of how they
// were typed in: a copying slip breaks one of these.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "doctrine/DoctrineTables.h"
#include "doctrine/GlyphTable.h"

using namespace quorvel;

namespace {

// All four bound systems, looped over by the table tests.
constexpr BoundSystem kAllSystems[] = {BoundSystem::Egyptian, BoundSystem::Ptolemy, BoundSystem::Valens,
                                       BoundSystem::Chaldean};

std::set<std::string_view> FivePlanets() { return {"Saturn", "Jupiter", "Mars", "Venus", "Mercury"}; }
// Built from kPlanetNames, so it follows that table's contents.
std::set<std::string_view> SevenPlanets() { return {kPlanetNames.begin(), kPlanetNames.end()}; }

}  // namespace

TEST(DoctrineTables, SignTableNumbersElementsAndLongitudes) {
    const char* elements[] = {"Fire", "Earth", "Air", "Water"};
    for (int s = 1; s <= 12; ++s) {
        EXPECT_EQ(SignTable()[s - 1].number, s);
        // Elements cycle with (s - 1) % 4: Aries fire, Taurus earth, Gemini air, Cancer water, Leo
        // fire again.
        EXPECT_EQ(SignElement(s), elements[(s - 1) % 4]) << s;
        EXPECT_EQ(SignOfLongitude(30.0 * (s - 1)), s);
        // A point just below a sign's end still belongs to that sign. 360 and negative values give
        // 0.
        EXPECT_EQ(SignOfLongitude(30.0 * s - 1e-9), s);
    }
    EXPECT_EQ(SignOfLongitude(360.0), 0);
    EXPECT_EQ(SignOfLongitude(-0.001), 0);
    EXPECT_EQ(SignName(0), "");
    EXPECT_EQ(SignAbbrev(10), "Cp");
}

TEST(DoctrineTables, EveryBoundTableCoversEachSignOnceInOrder) {
    for (BoundSystem sys : kAllSystems) {
        for (bool diurnal : {true, false}) {
            for (int s = 1; s <= 12; ++s) {
                auto bounds = BoundsOfSign(sys, s, diurnal);
                ASSERT_FALSE(bounds.empty());
                int previous = 0;
                std::set<std::string_view> lords;
                for (const Bound& b : bounds) {
                    // Ends must strictly increase, so no bound is empty.
                    EXPECT_GT(b.end, previous) << int(sys) << " sign " << s;
                    previous = b.end;
                    lords.insert(b.lord);
                }
                EXPECT_EQ(previous, 30) << int(sys) << " sign " << s;
                // Each lord holds one bound of the sign: five planets, or all
                // seven in Valens' scheme which gives the lights bounds too.
                const auto expected = sys == BoundSystem::Valens ? SevenPlanets() : FivePlanets();
                EXPECT_EQ(lords, expected) << int(sys) << " sign " << s;
                // The size matching the set size means no lord holds two bounds in one sign.
                EXPECT_EQ(bounds.size(), expected.size());
            }
        }
    }
}

// The five totals add to 360, so every Egyptian degree is counted exactly once.
TEST(DoctrineTables, EgyptianBoundsAddUpToTheGreaterYears) {
    const std::map<std::string_view, int> greaterYears = {
        {"Saturn", 57}, {"Jupiter", 79}, {"Mars", 66}, {"Venus", 82}, {"Mercury", 76}};
    std::map<std::string_view, int> held;
    for (int s = 1; s <= 12; ++s) {
        int start = 0;
        for (const Bound& b : BoundsOfSign(BoundSystem::Egyptian, s, true)) {
            // A bound's width is its end minus the previous bound's end.
            held[b.lord] += b.end - start;
            start = b.end;
        }
    }
    EXPECT_EQ(held, greaterYears);
}

TEST(DoctrineTables, SectDependentBoundsRepeatAcrossTheTriplicity) {
    for (BoundSystem sys : {BoundSystem::Valens, BoundSystem::Chaldean}) {
        for (bool diurnal : {true, false}) {
            for (int s = 1; s <= 12; ++s) {
                auto a = BoundsOfSign(sys, s, diurnal);
                // (s + 3) % 12 + 1 maps 1 to 5, 9 to 1 and 12 to 4.
                auto b = BoundsOfSign(sys, (s + 3) % 12 + 1, diurnal);  // four signs on: same triplicity
                ASSERT_EQ(a.size(), b.size());
                for (std::size_t i = 0; i < a.size(); ++i) {
                    EXPECT_EQ(a[i].lord, b[i].lord);
                    EXPECT_EQ(a[i].end, b[i].end);
                }
            }
        }
    }
    // Sect-free systems ignore the flag.
    for (int s = 1; s <= 12; ++s) {
        auto day = BoundsOfSign(BoundSystem::Egyptian, s, true);
        auto night = BoundsOfSign(BoundSystem::Egyptian, s, false);
        // The same pointer shows that both sects get the same stored table.
        EXPECT_EQ(day.data(), night.data());
    }
}

TEST(DoctrineTables, BoundLordsAtTheEdgesOfBounds) {
    struct Case {
        BoundSystem sys;
        bool diurnal;
        double lon;
        std::string_view lord;
    };
    // 29.999 is still in Aries' last bound, 30.0 starts Taurus, and 359.999 is the last bound of
    // Pisces.
    const Case cases[] = {
        {BoundSystem::Egyptian, true, 29.999, "Saturn"},
        {BoundSystem::Egyptian, true, 30.0, "Venus"},
        {BoundSystem::Egyptian, true, 0.0, "Jupiter"},
        {BoundSystem::Egyptian, true, 359.999, "Saturn"},
        {BoundSystem::Valens, true, 5.0, "Jupiter"},
        {BoundSystem::Valens, false, 5.0, "Sun"},
        {BoundSystem::Ptolemy, true, 14.0, "Mercury"},      // Aries: Venus ends at 14
        {BoundSystem::Chaldean, true, 15.0 + 120, "Saturn"},  // Leo by day
        {BoundSystem::Chaldean, false, 15.0 + 120, "Mercury"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoundLordAt(c.sys, c.lon, c.diurnal), c.lord) << c.lon;
    // 360 lies outside 0..360 and gives "-".
    EXPECT_EQ(BoundLordAt(BoundSystem::Egyptian, 360.0, true), "-");
}

TEST(DoctrineTables, DecansRunTheChaldeanOrderWithoutABreak) {
    // Each decan's lord is the next sphere down from the last, wrapping from the Moon to Saturn.
    auto sphere = [](std::string_view p) {
        for (int i = 0; i < 7; ++i)
            if (kChaldeanOrder[i] == p) return i;
        return -1;
    };
    EXPECT_EQ(DecanLordAt(0.0), "Mars");
    // Each decan's sphere index is the previous one plus 1, mod 7, across all 36 decans.
    for (int k = 1; k < 36; ++k)
        EXPECT_EQ(sphere(DecanLordAt(10.0 * k)), (sphere(DecanLordAt(10.0 * (k - 1))) + 1) % 7) << k;
    // 36 decans over 7 lords: Pisces ends on Mars, so Mars rules both sides of 0° Aries.
    EXPECT_EQ(DecanLordAt(355.0), "Mars");
    EXPECT_EQ(DecanLordAt(29.999), "Venus");
    EXPECT_EQ(DecanLordAt(30.0), "Mercury");
}

TEST(DoctrineTables, MoiraStartsAtTheDomicileLord) {
    EXPECT_EQ(MoiraLordAt(0.0), "Mars");
    EXPECT_EQ(MoiraLordAt(1.0), "Sun");
    EXPECT_EQ(MoiraLordAt(7.5), "Mars");
    EXPECT_EQ(MoiraLordAt(30.0), "Venus");
    EXPECT_EQ(MoiraLordAt(299.9), "Jupiter");  // Capricorn 29
    // The first degree of every sign belongs to its domicile lord.
    for (int s = 1; s <= 12; ++s) EXPECT_EQ(MoiraLordAt(30.0 * (s - 1)), DomicileOfSign(s));
}

TEST(DoctrineTables, RulersAreConsistentAcrossOppositeSigns) {
    std::map<std::string_view, int> domiciles;
    for (int s = 1; s <= 12; ++s) {
        const SignRulers r = SignRulersOf(s, false);
        // (s + 5) % 12 + 1 gives the opposite sign: 1 goes to 7 and 7 goes back to 1.
        const SignRulers opposite = SignRulersOf((s + 5) % 12 + 1, false);
        ++domiciles[r.domicile];
        // Detriment is the lord of the opposite sign, fall the planet exalted opposite.
        EXPECT_EQ(r.detriment, opposite.domicile) << s;
        EXPECT_EQ(r.fall, opposite.exaltation) << s;
    }
    // The Sun and Moon rule one sign each and the other five two each, twelve in all.
    const std::map<std::string_view, int> expected = {{"Sun", 1},    {"Moon", 1},    {"Mercury", 2}, {"Venus", 2},
                                                      {"Mars", 2},   {"Jupiter", 2}, {"Saturn", 2}};
    EXPECT_EQ(domiciles, expected);
    // Each planet is exalted in exactly one sign.
    std::multiset<std::string_view> exalted;
    for (int s = 1; s <= 12; ++s)
        if (SignRulersOf(s, false).exaltation != "-") exalted.insert(SignRulersOf(s, false).exaltation);
    EXPECT_EQ(exalted, std::multiset<std::string_view>(kPlanetNames.begin(), kPlanetNames.end()));
    // The node option fills exactly the Gemini/Sagittarius cells.
    EXPECT_EQ(SignRulersOf(3, true).exaltation, "NN");
    EXPECT_EQ(SignRulersOf(3, true).fall, "SN");
    EXPECT_EQ(SignRulersOf(9, true).exaltation, "SN");
    EXPECT_EQ(SignRulersOf(9, true).fall, "NN");
    EXPECT_EQ(SignRulersOf(3, false).exaltation, "-");
}

TEST(DoctrineTables, TriplicityLordsDifferOnlyInWaterByDay) {
    // Triplicity indices 0..3. Only index 3 may differ by day between the two systems.
    for (int t = 0; t < 4; ++t) {
        const TrigonLords d = TrigonLordsOf(t, TrigonSystem::Dorotheus);
        const TrigonLords p = TrigonLordsOf(t, TrigonSystem::Ptolemy);
        EXPECT_EQ(d.night, p.night);
        EXPECT_EQ(d.participating, p.participating);
        EXPECT_EQ(d.day == p.day, t != 3) << t;
        // Dorotheus names three different planets for every triplicity.
        EXPECT_NE(d.day, d.night);
        EXPECT_NE(d.day, d.participating);
        EXPECT_NE(d.night, d.participating);
    }
    EXPECT_EQ(TrigonLordsOf(3, TrigonSystem::Ptolemy).day, "Mars");
}

TEST(DoctrineTables, DegreeQualityTablesTileOrStayInsideTheSign) {
    using Table = std::span<const DegreeRange> (*)(int);
    // Tiling tables must start at 0, leave no gap, end at 30 and alternate marks.
    for (Table t : {Table(&DegreeClassRanges), Table(&MasculineFeminineRanges)}) {
        for (int s = 1; s <= 12; ++s) {
            int previous = 0;
            std::string_view lastMark;
            for (const DegreeRange& r : t(s)) {
                EXPECT_EQ(r.from, previous) << s;
                EXPECT_LT(r.from, r.to);
                EXPECT_NE(r.mark, lastMark) << "two neighbouring ranges of one class in sign " << s;
                previous = r.to;
                lastMark = r.mark;
            }
            EXPECT_EQ(previous, 30) << s;
        }
    }
    // Sparse tables only need ordered ranges inside 0..30. previous = to - 1 lets the next range
    // start right where the last one ended.
    for (Table t : {Table(&WelledRanges), Table(&AzemeneRanges), Table(&IncreasingFortuneRanges)}) {
        for (int s = 1; s <= 12; ++s) {
            int previous = -1;
            for (const DegreeRange& r : t(s)) {
                EXPECT_GT(r.from, previous) << s;
                EXPECT_LT(r.from, r.to);
                EXPECT_LE(r.to, 30);
                previous = r.to - 1;
            }
        }
    }
    // Signs without azemene degrees.
    for (int s : {1, 3, 6, 7, 12}) EXPECT_TRUE(AzemeneRanges(s).empty()) << s;
}

TEST(DoctrineTables, PlanetConditionRows) {
    EXPECT_EQ(JoyHouse("Mercury"), 1);
    EXPECT_EQ(JoyHouse("Jupiter"), 11);
    EXPECT_EQ(JoyHouse("Pluto"), 12);
    // Wind references are the exaltation degrees: each lies in the planet's exaltation sign.
    for (std::string_view p : kPlanetNames) {
        const int sign = SignOfLongitude(WindReference(p));
        EXPECT_EQ(SignRulersOf(sign, false).exaltation, p);
    }
    // An unknown name gets the same threshold as Saturn.
    EXPECT_DOUBLE_EQ(PlanetSpeedThreshold("Saturn"), PlanetSpeedThreshold("Nobody"));
    EXPECT_DOUBLE_EQ(OuterBodySpeedThreshold("Pluto"), OuterBodySpeedThreshold("Chiron"));
    // Sect values are 1, -1 and 0 for the three planets checked.
    EXPECT_EQ(PlanetSect("Sun"), 1);
    EXPECT_EQ(PlanetSect("Venus"), -1);
    EXPECT_EQ(PlanetSect("Mercury"), 0);
}

TEST(GlyphTable, CodePointsAreUniqueAndMapToUnicode) {
    std::size_t n = 0;
    const GlyphEntry* e = GlyphEntries(n);
    std::set<std::string_view> glyphs;
    for (std::size_t i = 0; i < n; ++i) {
        // Two UTF-8 bytes mean one code point between 0x80 and 0x7FF.
        EXPECT_EQ(e[i].fontGlyph.size(), 2u) << e[i].symbol;  // one Latin-1 code point in UTF-8
        // insert returns false for a glyph string already used by another entry.
        EXPECT_TRUE(glyphs.insert(e[i].fontGlyph).second) << e[i].symbol;
    }
    EXPECT_EQ(PlanetGlyph("Sun"), "\u00D0");
    EXPECT_EQ(PlanetGlyph("Saturn"), "\u00D6");
    EXPECT_EQ(PlanetGlyph("NN"), "\u00BB");
    EXPECT_EQ(PlanetGlyph("Uranus"), "-");
    EXPECT_EQ(SignGlyph(10, false), "\u00F3");
    EXPECT_EQ(SignGlyph(10, true), "\u00C9");
    // Glyph characters in the table are replaced, while spaces, digits and other text pass
    // through.
    EXPECT_EQ(GlyphToUnicode("\u00D0 \u00D3 x"), "\u2609 \u2640 x");
    EXPECT_EQ(GlyphToUnicode("3 \u00C0 12"), "3 \u2648 12");
    EXPECT_EQ(GlyphToUnicode("plain"), "plain");
}
