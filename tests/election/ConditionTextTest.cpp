/*
 * Tests the text form of election conditions. ElectionConditionText writes one condition, and
 * ReadElectionCondition parses a text into one or more conditions appended to a vector, returning
 * false with an error message on bad input. The tests check a round trip for every kind in the
 * ElectionCondition variant and the alternative spellings that are accepted. They also check one
 * text expanding into several conditions, refusals that leave the vector untouched, and stored
 * fuzz inputs.
 */
#include "election/ConditionText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FuzzCorpus.h"
#include "FuzzElectionEntries.h"

using namespace quorvel;

namespace {

// Parses text expecting success. On failure the test records the text and the parser's error, and
// still returns whatever was appended.
std::vector<ElectionCondition> Read(std::string_view text) {
    std::vector<ElectionCondition> out;
    std::string error;
    EXPECT_TRUE(ReadElectionCondition(text, out, error)) << text << ": " << error;
    return out;
}

// One or more values of every kind, with the text each is written as.
struct Case {
    ElectionCondition value;
    std::string text;
};

// Defaults are left out of the written form: a zero orb for the moon-void and moon-applying kinds,
// and all aspects with an orb of 6 for the aspect kinds. "Sun::2.5" keeps an empty aspect field so
// the orb stays in its place, and a missing planet for moon-applying is written as benefic.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {CondHourRuler{EPlanet::Venus}, "hour=Venus"},
        {CondDayRuler{EPlanet::Saturn}, "day=Saturn"},
        {CondDayHours{true}, "hours=day"},
        {CondDayHours{false}, "hours=night"},
        {CondMoonInSigns{static_cast<SignSet>(SignBit(1) | SignBit(3))}, "moon-in=Taurus,Cancer"},
        {CondMoonPhase{true}, "moon=waxing"},
        {CondMoonPhase{false}, "moon=waning"},
        {CondMoonVoid{false, 0.0}, "moon=not-void"},
        {CondMoonVoid{true, 0.0}, "moon=void"},
        {CondMoonVoid{false, 3.25}, "moon=not-void:3.25"},
        {CondMoonVoid{true, 0.00001}, "moon=void:0.00001"},
        {CondMoonApplying{EPlanet::Jupiter, kAllAspects, 0.0}, "moon-applying=Jupiter"},
        {CondMoonApplying{std::nullopt, static_cast<AspectSet>(AspectBit(EAspect::Trine) | AspectBit(EAspect::Sextile)),
                          6.0},
         "moon-applying=benefic:sextile,trine:6"},
        {CondMoonApplying{EPlanet::Sun, kAllAspects, 2.5}, "moon-applying=Sun::2.5"},
        {CondRisingSign{SignBit(6)}, "rising=Libra"},
        {CondRisingSign{kAllSigns}, "rising=Aries,Taurus,Gemini,Cancer,Leo,Virgo,Libra,Scorpio,Sagittarius,"
                                    "Capricorn,Aquarius,Pisces"},
        {CondAscendantRange{350.0, 10.0}, "asc=350-10"},
        {CondAscendantRange{0.0, 359.999999999}, "asc=0-359.999999999"},
        {CondDirect{EPlanet::Mercury}, "Mercury=direct"},
        {CondNotCombust{EPlanet::Venus}, "Venus=not-combust"},
        {CondDignified{EPlanet::Mars, true, false}, "Mars=domicile"},
        {CondDignified{EPlanet::Mars, false, true}, "Mars=exaltation"},
        {CondDignified{EPlanet::Mars, true, true}, "Mars=dignified"},
        {CondNotUnderBeams{EPlanet::Moon}, "Moon=not-under-beams"},
        {CondAspect{EPlanet::Venus, EPlanet::Jupiter, AspectBit(EAspect::Conjunction), 1.0, false},
         "aspect=Venus/Jupiter:conjunction:1"},
        {CondAspect{EPlanet::Sun, EPlanet::Saturn, kAllAspects, 6.0, true}, "applying=Sun/Saturn"},
        {CondAspect{EPlanet::Sun, EPlanet::Saturn, AspectBit(EAspect::Opposition), 6.0, false},
         "aspect=Sun/Saturn:opposition"},
        {CondHouseKind{EPlanet::Sun, EHouseKind::Angular}, "Sun=angular"},
        {CondHouseKind{EPlanet::Moon, EHouseKind::Succedent}, "Moon=succedent"},
        {CondHouseKind{EPlanet::Saturn, EHouseKind::Cadent}, "Saturn=cadent"},
        {CondDignityScore{EPlanet::Venus, 3}, "Venus=score>=3"},
        {CondDignityScore{EPlanet::Venus, -20}, "Venus=score>=-20"},
    };
    return cases;
}

// Every case must write as its own text and read back as one equal value. Collecting variant
// indices and comparing their count with the variant's size fails whenever a kind of condition has
// no case here.
TEST(ConditionText, EveryKindIsWrittenAndReadBackAsTheSameValue) {
    std::set<size_t> kinds;
    for (const Case& c : Cases()) {
        kinds.insert(c.value.index());
        EXPECT_EQ(ElectionConditionText(c.value), c.text);
        const auto back = Read(c.text);
        ASSERT_EQ(back.size(), 1u) << c.text;
        EXPECT_TRUE(back[0] == c.value) << c.text;
    }
    EXPECT_EQ(kinds.size(), std::variant_size_v<ElectionCondition>) << "a kind of condition has no case";
}

// Names are read case-insensitively and signs by abbreviation; numbers accept a plus sign, leading
// zeros and "-0"; "exalted" reads as exaltation. Listing all five aspects reads as the value built
// from the two planets alone.
TEST(ConditionText, OtherSpellingsReadAsTheSameValue) {
    const struct {
        const char* text;
        ElectionCondition value;
    } cases[] = {
        {"hour=venus", CondHourRuler{EPlanet::Venus}},
        {"moon-in=tau,CANCER", CondMoonInSigns{static_cast<SignSet>(SignBit(1) | SignBit(3))}},
        {"asc=+350.0-010", CondAscendantRange{350.0, 10.0}},
        {"asc=-0-10", CondAscendantRange{0.0, 10.0}},
        {"Venus=exalted", CondDignified{EPlanet::Venus, false, true}},
        {"moon=not-void:03.50", CondMoonVoid{false, 3.5}},
        {"aspect=Venus/Jupiter:conjunction,sextile,square,trine,opposition", CondAspect{EPlanet::Venus,
                                                                                          EPlanet::Jupiter}},
    };
    for (const auto& c : cases) {
        const auto read = Read(c.text);
        ASSERT_EQ(read.size(), 1u) << c.text;
        EXPECT_TRUE(read[0] == c.value) << c.text;
        // Written back in its own words, it still reads the same.
        EXPECT_TRUE(Read(ElectionConditionText(read[0]))[0] == c.value) << c.text;
    }
}

// A planet followed by a comma list of states gives one condition per state, in the order written.
TEST(ConditionText, SeveralStatesOfAPlanetGiveOneConditionEach) {
    const auto read = Read("Venus=direct,not-combust,angular");
    ASSERT_EQ(read.size(), 3u);
    EXPECT_TRUE(read[0] == ElectionCondition{CondDirect{EPlanet::Venus}});
    EXPECT_TRUE(read[1] == ElectionCondition{CondNotCombust{EPlanet::Venus}});
    EXPECT_TRUE((read[2] == ElectionCondition{CondHouseKind{EPlanet::Venus, EHouseKind::Angular}}));
}

// Each bad text must fail, and its error must contain the given words. Orbs of 40, exponents, hex,
// zero or a leading space are all refused, as are a non-numeric score and a score of 31. The range
// 10-370 draws the same message as 10-10.
TEST(ConditionText, BadTextsAreRefusedNamingTheFaultAndAddNothing) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"hour=Venis", "unknown planet 'Venis' in the condition 'hour=Venis'"},
        {"moon-in=Taurus,Leon", "unknown sign 'Leon'"},
        {"moon=full", "moon= takes waxing, waning, not-void or void, not 'full'"},
        {"moon=not-void:40", "the orb in the condition"},
        {"moon=not-void:1e1", "the orb in the condition"},
        {"moon=not-void:0x1", "the orb in the condition"},
        {"moon=not-void:0", "the orb in the condition"},
        {"moon=void: 3", "the orb in the condition"},
        {"Venus=score>=high", "the score in the condition"},
        {"Venus=score>=31", "the score in the condition"},
        {"Venus=direct,sleepy", "not 'sleepy'"},
        {"Sun=not-combust", "the Sun cannot be combust"},
        {"aspect=Venus/Venus", "two different planets"},
        {"aspect=Venus", "write aspect=PLANET/PLANET"},
        {"moon-applying=Moon", "the Moon cannot apply to itself"},
        {"asc=10-10", "two different degrees"},
        {"asc=10-370", "two different degrees"},
        {"hours=dusk", "hours= takes day or night"},
        {"colour=red", "unknown condition 'colour'"},
        {"hour", "write it as NAME=VALUE"},
        {"=Venus", "write it as NAME=VALUE"},
        {"hour=", "write it as NAME=VALUE"},
        {"", "write it as NAME=VALUE"},
    };
    for (const auto& c : cases) {
        // The one preset entry must be all that is left afterwards, so a refused text appends
        // nothing even when part of it reads, as with "direct" before "sleepy".
        std::vector<ElectionCondition> out{CondHourRuler{EPlanet::Sun}};
        std::string error;
        EXPECT_FALSE(ReadElectionCondition(c.text, out, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " said: " << error;
        EXPECT_EQ(out.size(), 1u) << c.text;
    }
}

// Replays the stored fuzz inputs kept under the name condition_text. The set must not be empty,
// and fuzz::ConditionText must return nullopt for each input, with the input's name shown on
// failure.
TEST(ConditionText, FuzzInputsKeptReadSoundly) {
    const auto inputs = fuzz::KeptInputs("condition_text");
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs) EXPECT_EQ(fuzz::ConditionText(input.bytes), std::nullopt) << input.name;
}

}  // namespace
