// The hint texts of a cast chart's points.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HubTestSupport.h"
#include "calculation/SwEphF.h"
#include "doctrine/GlyphTable.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Splits a hint on carriage returns, the only separator these hints use; the last piece is always
// pushed, so "a\rb" gives {"a", "b"}, an empty hint gives {""} and a hint ending in '\r' would end
// with an empty line.
std::vector<std::string> Lines(const std::string& hint) {
    std::vector<std::string> out;
    std::string line;
    for (char c : hint) {
        if (c == '\r') {
            out.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    out.push_back(line);
    return out;
}

// The labels of the lines after the first, "-------" for a rule.
std::vector<std::string> Labels(const std::string& hint) {
    std::vector<std::string> out;
    auto lines = Lines(hint);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto& l = lines[i];
        // For "Domicile: Leo" find returns 8 and substr(0, 10) keeps "Domicile: "; a line without
        // ": " makes find return npos, npos + 2 wraps to 1, and only its first character is kept,
        // so such a line cannot match a label.
        out.push_back(l == "-------" ? l : l.substr(0, l.find(": ") + 2));
    }
    return out;
}

// Each list opens with the rule line, so joining lists gives every section its own "-------"
// entry, in the order the hint prints them.
const std::vector<std::string> kDignities = {"-------", "Domicile: ", "Exaltation: ", "Confine: ", "Trigon: "};
const std::vector<std::string> kQualities = {"-------", "Decan: ", "Moira: ", "Dwadasamsa: ", "Dodecatamoiria: "};

// Concatenates the lists in the order given and keeps duplicates, so Join({kDignities,
// kQualities}) has ten entries, two of them rules.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Each test gets a fresh hub and collection; the two charts are added in order, so Cast(0) is the
// Mars-retrograde chart and Cast(1) the Mars-direct day chart.
class HintTest : public ::testing::Test {
protected:
    void SetUp() override {
        hub.SetOptions(TestOptions());
        hub.SetOpenCollection(&charts);
        // Mars retrograde (9 September to 13 November 2020).
        AddChart(charts, "Mars retrograde", "10/1/2020", "9:00:00 PM", 0, "51N28 38", "0W0 0");
        // Mars direct, a day chart.
        AddChart(charts, "Mars direct", "3/1/2021", "10:00:00 AM", -1, "48N51 0", "2E21 0");
    }
    // Casts chart number index of the open collection into the given wheel slot, using that slot's
    // date, ephemeris interface and chart, and returns the slot's chart; the reference is to the
    // same object each time, so a later cast into that slot changes what earlier references read.
    TCMChartData& Cast(int index, int slot = 1) {
        hub.GetBirthChartPositions(hub.DateTime(slot), hub.SEIChart(slot), hub.BirthChart(slot), index, slot, false);
        return hub.BirthChart(slot);
    }
    TBirthChartCollection charts;
    TFormSwissEph hub;
};

TEST_F(HintTest, LayoutsHaveTheirLinesInOrder) {
    TCMChartData& c = Cast(0);
    // Angles, lots and the lunation get dignities then qualities; the Sun and Saturn add a sect
    // block between them; Neptune has a speed block and no qualities; Chiron and Transpluto have
    // dignities only.
    const auto layoutA = Join({kDignities, kQualities});
    const auto layoutP =
        Join({kDignities, {"-------", "Sect: ", "Wind: ", "In Chariot: ", "Speed: "}, kQualities});
    const auto layoutO = Join({kDignities, {"-------", "Speed: "}});
    EXPECT_EQ(Labels(c.Ascendant().Hint()), layoutA);
    EXPECT_EQ(Labels(c.Fortune().Hint()), layoutA);
    EXPECT_EQ(Labels(c.PrenatalLunation().Hint()), layoutA);
    EXPECT_EQ(Labels(c.Sun().Hint()), layoutP);
    EXPECT_EQ(Labels(c.Saturn().Hint()), layoutP);
    EXPECT_EQ(Labels(c.Neptune().Hint()), layoutO);
    EXPECT_EQ(Labels(c.NorthNode().Hint()), layoutA);
    EXPECT_EQ(Labels(c.Chiron().Hint()), kDignities);
    EXPECT_EQ(Labels(c.Transpluto().Hint()), kDignities);

    struct First {
        const TPosition* p;
        const char* label;
    };
    // rfind(label, 0) can only match at position 0, so it returns 0 exactly when the first line
    // starts with the label.
    for (const First& f : {First{&c.Ascendant(), "Ascendant: "}, First{&c.Descendant(), "Descendant: "},
                           First{&c.Peak(), "Place At Peak: "}, First{&c.Valley(), "Place In Valley: "},
                           First{&c.Midheaven(), "Midheaven: "}, First{&c.ImumCoeli(), "Imum Coeli: "},
                           First{&c.Exalt(), "Exaltation: "}, First{&c.Basis(), "Basis: "},
                           First{&c.SouthNode(), "South Node: "}, First{&c.Vulcanus(), "Vulcanus: "},
                           First{&c.Mercury(), "Mercury: "}})
        EXPECT_EQ(Lines(f.p->Hint())[0].rfind(f.label, 0), 0u) << f.label;

    // The values are the point's own answers; no line ends with a separator.
    const auto mars = Lines(c.Mars().Hint());
    EXPECT_EQ(mars[2], "Domicile: " + c.Mars().Domicile());
    EXPECT_EQ(mars[7], "Sect: " + c.Mars().SectStatus());
    EXPECT_EQ(mars[15], "Dodecatamoiria: " + c.Mars().Dodekatamoirion());
    EXPECT_NE(c.Mars().Hint().back(), '\r');
    EXPECT_EQ(c.Mars().Hint().find('\n'), std::string::npos);
    // Positions carry hundredths of a second.
    EXPECT_EQ(Lines(c.Sun().Hint())[0], "Sun: " + c.Sun().ZodiacPosition());
    EXPECT_NE(c.Sun().ZodiacPosition().find('.'), std::string::npos);
}

TEST_F(HintTest, RetrogradeMarkerFollowsThePositionOnlyForMovingBodies) {
    TCMChartData& c = Cast(0);
    ASSERT_TRUE(c.Mars().Retrograde());
    // The marker is a space and "R" appended after the position on the first line.
    EXPECT_EQ(Lines(c.Mars().Hint())[0], "Mars: " + c.Mars().ZodiacPosition() + " R");
    for (const TPosition* p : {static_cast<const TPosition*>(&c.Sun()), static_cast<const TPosition*>(&c.Moon())})
        EXPECT_EQ(Lines(p->Hint())[0].find(" R"), std::string::npos);
    // The South Node shows the marker exactly when the North Node does.
    const bool north = Lines(c.NorthNode().Hint())[0].ends_with(" R");
    EXPECT_EQ(north, c.NorthNode().Retrograde());
    EXPECT_EQ(Lines(c.SouthNode().Hint())[0].ends_with(" R"), north);
    EXPECT_EQ(Lines(c.Ascendant().Hint())[0].find(" R"), std::string::npos);

    // Recasting slot 1 refills the same chart object, so c now shows the Mars-direct chart.
    Cast(1);
    ASSERT_FALSE(c.Mars().Retrograde());
    EXPECT_FALSE(Lines(c.Mars().Hint())[0].ends_with(" R"));
    // The mean node always moves backwards, and both nodes say so.
    TChartOptions o = hub.Options();
    o.MeanNode = true;
    // The changed options are read by the following cast, which is why Cast(1) is called again.
    hub.SetOptions(o);
    Cast(1);
    EXPECT_TRUE(Lines(c.NorthNode().Hint())[0].ends_with(" R"));
    EXPECT_TRUE(Lines(c.SouthNode().Hint())[0].ends_with(" R"));
}

TEST_F(HintTest, SignMiddlesAndHubHousesComeFromWheelOneOnly) {
    TCMChartData& first = Cast(0, 1);
    const std::string aries = first.Aries15().Hint();
    const auto lines = Lines(aries);
    // A sign middle's hint has four lines: the sign name, its ascension in years, its topical
    // house and its fortune house.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Aries");
    EXPECT_EQ(lines[1], "Ascension: " + first.AriesAsc() + " yrs");
    EXPECT_EQ(lines[2], "Topical House: " + std::to_string(first.Aries15().TopicalHouse()));
    EXPECT_EQ(lines[3], "Fortune House: " + std::to_string(first.Aries15().FortuneHouse()));
    // The hub's house texts for a sign must agree with the numbers the sign's point carries.
    EXPECT_EQ(hub.TopicHouse(1), std::to_string(first.Aries15().TopicalHouse()));
    EXPECT_EQ(hub.FortuneHouse(1), std::to_string(first.Aries15().FortuneHouse()));
    // Thirteen entries so sign numbers 1 to 12 index directly; entry 0 stays unused.
    std::array<std::string, 13> topic;
    for (int s = 1; s <= 12; ++s) topic[s] = hub.TopicHouse(s);

    // Another chart in wheel 2, with another Ascendant.
    TCMChartData& second = Cast(1, 2);
    // With a different rising sign, houses computed from wheel 2 would differ, so the unchanged
    // texts below show that wheel 2 did not write them.
    ASSERT_NE(second.AscSign(), first.AscSign());
    EXPECT_EQ(first.Aries15().Hint(), aries);
    // Sign middles in wheel 2 carry no hint at all.
    EXPECT_TRUE(second.Aries15().Hint().empty());
    for (int s = 1; s <= 12; ++s) EXPECT_EQ(hub.TopicHouse(s), topic[s]);
}

// Every glyph character of the astrological font, as UTF-8.
std::vector<std::string> GlyphCharacters() {
    std::size_t n = 0;
    // The table's size comes back through n.
    const GlyphEntry* e = GlyphEntries(n);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n; ++i) out.emplace_back(e[i].fontGlyph);
    return out;
}

TEST_F(HintTest, NoGlyphInAnyHintWhenGlyphsAreOff) {
    const auto glyphs = GlyphCharacters();
    ASSERT_FALSE(glyphs.empty());
    for (int index : {0, 1}) {
        TCMChartData& c = Cast(index);
        int hints = 0;
        c.ForEachPoint([&](TPosition& p) {
            // Points with an empty hint are skipped and not counted.
            if (p.Hint().empty()) return;
            ++hints;
            for (const auto& g : glyphs) EXPECT_EQ(p.Hint().find(g), std::string::npos) << p.Name() << ": " << p.Hint();
            // Nothing outside plain ASCII at all.
            for (unsigned char ch : p.Hint()) EXPECT_LT(ch, 0x80) << p.Name();
        });
        // At least 54 points with a hint must have been seen in each chart, so an empty
        // ForEachPoint cannot pass the checks above.
        EXPECT_GE(hints, 6 + 7 + 3 + 2 + 1 + 9 + 14 + 12);
    }
    // With glyphs on, the positions and dignities use them.
    TChartOptions o = hub.Options();
    o.UseGlyph = true;
    hub.SetOptions(o);
    TCMChartData& c = Cast(0);
    bool any = false;
    // One glyph anywhere in the Sun's hint is enough.
    for (const auto& g : glyphs) any = any || c.Sun().Hint().find(g) != std::string::npos;
    EXPECT_TRUE(any);
}

TEST_F(HintTest, HintsAreThoseOfTheirCastWhenReadLaterOrOnManyThreads) {
    // The hints as read at once after each cast.
    std::vector<std::string> first, second;
    // Baselines taken right after ordinary casts, in ForEachPoint order; the comparisons below
    // rely on that order being the same on each walk.
    Cast(0).ForEachPoint([&](TPosition& p) { first.push_back(p.Hint()); });
    Cast(1).ForEachPoint([&](TPosition& p) { second.push_back(p.Hint()); });

    // Cast the first chart, then, before anything reads them, the second one
    // into the same chart without hints and with other settings: the hints
    // stay the first cast's, as do copies of the points.
    hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), 0, 1, false);
    // The copy is taken before anything has read a hint, so its hint is checked to be the first
    // cast's too.
    TPlanet marsCopy = hub.BirthChart1().Mars();
    TChartOptions o = hub.Options();
    o.UseGlyph = true;
    o.ConfineType = 2;
    hub.SetOptions(o);
    hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), 1, 1, true);
    std::vector<std::string> later;
    hub.BirthChart1().ForEachPoint([&](TPosition& p) { later.push_back(p.Hint()); });
    EXPECT_EQ(later, first);
    EXPECT_EQ(marsCopy.Hint(), hub.BirthChart1().Mars().Hint());

    // Threads reading one fresh cast at the same time all get its hints.
    o.UseGlyph = false;
    o.ConfineType = 0;
    hub.SetOptions(o);
    TCMChartData& c = Cast(1);
    // Each reader fills its own vector, so the chart is the only thing the threads share.
    std::vector<std::vector<std::string>> seen(4);
    std::vector<std::thread> readers;
    for (auto& s : seen)
        readers.emplace_back([&c, &s] { c.ForEachPoint([&s](const TPosition& p) { s.push_back(p.Hint()); }); });
    for (auto& t : readers) t.join();
    for (const auto& s : seen) EXPECT_EQ(s, second);
}

TEST_F(HintTest, HermeticLotsAreFreshForTheirTexts) {
    TCMChartData& c = Cast(0);
    const double asc = c.Ascendant().EcLongitude();
    const double sun = c.Sun().EcLongitude(), moon = c.Moon().EcLongitude();
    // 9 pm in London in October: a night chart.
    ASSERT_FALSE(c.IsDiurnal());
    // At night Fortune is Ascendant + Sun - Moon, normalized into the circle.
    EXPECT_NEAR(c.Fortune().EcLongitude(), NormalizeDegrees(asc + sun - moon), 1e-9);
    EXPECT_EQ(Lines(c.Fortune().Hint())[0], "Fortune: " + c.Fortune().ZodiacPosition());
    // Fortune and Spirit lie symmetric about the Ascendant.
    EXPECT_NEAR(NormalizeDegrees(c.Fortune().EcLongitude() + c.Spirit().EcLongitude() - 2 * asc), 0.0, 1e-9);
}

}  // namespace
