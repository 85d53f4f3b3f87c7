/*
 * Holds the doctrine's tables as constant data and answers lookups on them by sign number,
 * triplicity or longitude. Each longitude lookup first goes through SplitLongitude, which yields
 * the sign 1..12 and the degree within it, or fails outside [0, 360) so the caller answers "-" or
 * "". The five degree-quality tables exist twice: as per-sign [from, to) ranges handed out by the
 * range getters, and folded at compile time into one mark code per zodiac degree, which
 * DegreeMarkAt reads in a single cell. Decan and moira lords are not tabled but counted through
 * kChaldeanOrder modulo seven.
 */
#include "doctrine/DoctrineTables.h"

#include <cmath>
#include <cstdint>

namespace quorvel {

namespace {

// Row i describes sign i + 1; SignName, SignAbbrev and SignElement index it with sign - 1, and
// only after ValidSign passes.
constexpr std::array<SignInfo, kSignCount> kSigns = {{
    {1, "Aries", "Ar", "Fire"},
    {2, "Taurus", "Ta", "Earth"},
    {3, "Gemini", "Ge", "Air"},
    {4, "Cancer", "Cn", "Water"},
    {5, "Leo", "Le", "Fire"},
    {6, "Virgo", "Vi", "Earth"},
    {7, "Libra", "Li", "Air"},
    {8, "Scorpio", "Sc", "Water"},
    {9, "Sagittarius", "Sa", "Fire"},
    {10, "Capricorn", "Cp", "Earth"},
    {11, "Aquarius", "Aq", "Air"},
    {12, "Pisces", "Pi", "Water"},
}};

// The single range check behind every sign-numbered lookup here; 0 and 13 both fail, and callers
// then return their empty or "-" answers.
bool ValidSign(int sign) { return sign >= 1 && sign <= kSignCount; }

// Domicile, detriment, exaltation, fall. The node cells of Gemini and
// Sagittarius are filled in by SignRulersOf when the option asks for them.
constexpr std::array<SignRulers, kSignCount> kRulers = {{
    {"Mars", "Venus", "Sun", "Saturn"},
    {"Venus", "Mars", "Moon", "-"},
    {"Mercury", "Jupiter", "-", "-"},
    {"Moon", "Saturn", "Jupiter", "Mars"},
    {"Sun", "Saturn", "-", "-"},
    {"Mercury", "Jupiter", "Mercury", "Venus"},
    {"Venus", "Mars", "Saturn", "Sun"},
    {"Mars", "Venus", "-", "Moon"},
    {"Jupiter", "Mercury", "-", "-"},
    {"Saturn", "Moon", "Mars", "Jupiter"},
    {"Saturn", "Sun", "-", "-"},
    {"Jupiter", "Mercury", "Venus", "Mercury"},
}};

// Fire, earth, air, water.
constexpr std::array<TrigonLords, 4> kDorotheusTrigons = {{
    {"Sun", "Jupiter", "Saturn"},
    {"Venus", "Moon", "Mars"},
    {"Saturn", "Mercury", "Jupiter"},
    {"Venus", "Mars", "Moon"},
}};
// Same rows as kDorotheusTrigons except water, where Mars is both day and night lord;
// TrigonLordsOf chooses between the two tables.
constexpr std::array<TrigonLords, 4> kPtolemyTrigons = {{
    {"Sun", "Jupiter", "Saturn"},
    {"Venus", "Moon", "Mars"},
    {"Saturn", "Mercury", "Jupiter"},
    {"Mars", "Mars", "Moon"},
}};

using Bounds5 = std::array<Bound, 5>;
using Bounds7 = std::array<Bound, 7>;

// Ends are cumulative and every bound row in this file ends at 30, so BoundLordAt finds a lord for
// any degree in [0, 30) of a sign.
constexpr std::array<Bounds5, kSignCount> kEgyptianBounds = {{
    {{{"Jupiter", 6}, {"Venus", 12}, {"Mercury", 20}, {"Mars", 25}, {"Saturn", 30}}},
    {{{"Venus", 8}, {"Mercury", 14}, {"Jupiter", 22}, {"Saturn", 27}, {"Mars", 30}}},
    {{{"Mercury", 6}, {"Jupiter", 12}, {"Venus", 17}, {"Mars", 24}, {"Saturn", 30}}},
    {{{"Mars", 7}, {"Venus", 13}, {"Mercury", 19}, {"Jupiter", 26}, {"Saturn", 30}}},
    {{{"Jupiter", 6}, {"Venus", 11}, {"Saturn", 18}, {"Mercury", 24}, {"Mars", 30}}},
    {{{"Mercury", 7}, {"Venus", 17}, {"Jupiter", 21}, {"Mars", 28}, {"Saturn", 30}}},
    {{{"Saturn", 6}, {"Mercury", 14}, {"Jupiter", 21}, {"Venus", 28}, {"Mars", 30}}},
    {{{"Mars", 7}, {"Venus", 11}, {"Mercury", 19}, {"Jupiter", 24}, {"Saturn", 30}}},
    {{{"Jupiter", 12}, {"Venus", 17}, {"Mercury", 21}, {"Saturn", 26}, {"Mars", 30}}},
    {{{"Mercury", 7}, {"Jupiter", 14}, {"Venus", 22}, {"Saturn", 26}, {"Mars", 30}}},
    {{{"Mercury", 7}, {"Venus", 13}, {"Jupiter", 20}, {"Mars", 25}, {"Saturn", 30}}},
    {{{"Venus", 12}, {"Jupiter", 16}, {"Mercury", 19}, {"Mars", 28}, {"Saturn", 30}}},
}};

// Indexed like kEgyptianBounds by sign - 1; e.g. Aries reads Jupiter below 6, Venus from 6 to
// below 14, and so on.
constexpr std::array<Bounds5, kSignCount> kPtolemyBounds = {{
    {{{"Jupiter", 6}, {"Venus", 14}, {"Mercury", 21}, {"Mars", 26}, {"Saturn", 30}}},
    {{{"Venus", 8}, {"Mercury", 15}, {"Jupiter", 22}, {"Saturn", 26}, {"Mars", 30}}},
    {{{"Mercury", 7}, {"Jupiter", 14}, {"Venus", 21}, {"Saturn", 25}, {"Mars", 30}}},
    {{{"Mars", 6}, {"Jupiter", 13}, {"Mercury", 20}, {"Venus", 27}, {"Saturn", 30}}},
    {{{"Saturn", 6}, {"Mercury", 13}, {"Venus", 19}, {"Jupiter", 25}, {"Mars", 30}}},
    {{{"Mercury", 7}, {"Venus", 13}, {"Jupiter", 18}, {"Saturn", 24}, {"Mars", 30}}},
    {{{"Saturn", 6}, {"Venus", 11}, {"Jupiter", 19}, {"Mercury", 24}, {"Mars", 30}}},
    {{{"Mars", 6}, {"Jupiter", 14}, {"Venus", 21}, {"Mercury", 27}, {"Saturn", 30}}},
    {{{"Jupiter", 8}, {"Venus", 14}, {"Mercury", 19}, {"Saturn", 25}, {"Mars", 30}}},
    {{{"Venus", 6}, {"Mercury", 12}, {"Jupiter", 18}, {"Mars", 25}, {"Saturn", 30}}},
    {{{"Saturn", 6}, {"Mercury", 12}, {"Venus", 20}, {"Jupiter", 25}, {"Mars", 30}}},
    {{{"Venus", 8}, {"Jupiter", 14}, {"Mercury", 20}, {"Mars", 26}, {"Saturn", 30}}},
}};

// Valens: one row per triplicity (fire, earth, air, water).
constexpr std::array<Bounds7, 4> kValensDayBounds = {{
    {{{"Sun", 3}, {"Jupiter", 8}, {"Venus", 13}, {"Moon", 17}, {"Saturn", 21}, {"Mercury", 25}, {"Mars", 30}}},
    {{{"Venus", 5}, {"Moon", 9}, {"Saturn", 13}, {"Mercury", 17}, {"Mars", 22}, {"Sun", 25}, {"Jupiter", 30}}},
    {{{"Saturn", 4}, {"Mercury", 8}, {"Mars", 13}, {"Sun", 16}, {"Jupiter", 21}, {"Venus", 26}, {"Moon", 30}}},
    {{{"Mars", 5}, {"Sun", 8}, {"Jupiter", 13}, {"Venus", 18}, {"Moon", 22}, {"Saturn", 26}, {"Mercury", 30}}},
}};
// Read instead of kValensDayBounds when diurnal is false; the row is the triplicity from
// TriplicityOfSign, so Aries, Leo and Sagittarius share row 0.
constexpr std::array<Bounds7, 4> kValensNightBounds = {{
    {{{"Jupiter", 5}, {"Sun", 8}, {"Moon", 12}, {"Venus", 17}, {"Mercury", 21}, {"Saturn", 25}, {"Mars", 30}}},
    {{{"Moon", 4}, {"Venus", 9}, {"Mercury", 13}, {"Saturn", 17}, {"Mars", 22}, {"Jupiter", 27}, {"Sun", 30}}},
    {{{"Mercury", 4}, {"Saturn", 8}, {"Mars", 13}, {"Jupiter", 18}, {"Sun", 21}, {"Moon", 25}, {"Venus", 30}}},
    {{{"Mars", 5}, {"Jupiter", 10}, {"Sun", 13}, {"Moon", 17}, {"Venus", 22}, {"Mercury", 26}, {"Saturn", 30}}},
}};

// Chaldean: one row per triplicity.
constexpr std::array<Bounds5, 4> kChaldeanDayBounds = {{
    {{{"Jupiter", 8}, {"Venus", 15}, {"Saturn", 21}, {"Mercury", 26}, {"Mars", 30}}},
    {{{"Venus", 8}, {"Saturn", 15}, {"Mercury", 21}, {"Mars", 26}, {"Jupiter", 30}}},
    {{{"Saturn", 8}, {"Mercury", 15}, {"Mars", 21}, {"Jupiter", 26}, {"Venus", 30}}},
    {{{"Mars", 8}, {"Jupiter", 15}, {"Venus", 21}, {"Saturn", 26}, {"Mercury", 30}}},
}};
constexpr std::array<Bounds5, 4> kChaldeanNightBounds = {{
    {{{"Jupiter", 8}, {"Venus", 15}, {"Mercury", 21}, {"Saturn", 26}, {"Mars", 30}}},
    {{{"Venus", 8}, {"Mercury", 15}, {"Saturn", 21}, {"Mars", 26}, {"Jupiter", 30}}},
    {{{"Mercury", 8}, {"Saturn", 15}, {"Mars", 21}, {"Jupiter", 26}, {"Venus", 30}}},
    {{{"Mars", 8}, {"Jupiter", 15}, {"Venus", 21}, {"Mercury", 26}, {"Saturn", 30}}},
}};

// ---- Degree qualities (ranges within the sign) ----

using R = DegreeRange;

// Ranges may leave gaps or overlap: MarksByDegree keeps the first range that claims a degree and
// leaves unclaimed degrees at code 0.
constexpr R kClassAr[] = {{0, 3, "D"}, {3, 8, "B"}, {8, 16, "D"}, {16, 20, "B"}, {20, 24, "D"}, {24, 29, "B"}, {29, 30, "D"}};
constexpr R kClassTa[] = {{0, 3, "D"}, {3, 7, "B"}, {7, 11, "E"}, {11, 14, "B"}, {14, 19, "E"}, {19, 27, "B"}, {27, 30, "D"}};
constexpr R kClassGe[] = {{0, 4, "B"}, {4, 7, "D"}, {7, 12, "B"}, {12, 16, "E"}, {16, 22, "B"}, {22, 27, "D"}, {27, 30, "E"}};
constexpr R kClassCn[] = {{0, 12, "B"}, {12, 14, "D"}, {14, 18, "E"}, {18, 20, "S"}, {20, 28, "B"}, {28, 30, "E"}};
constexpr R kClassLe[] = {{0, 10, "D"}, {10, 20, "S"}, {20, 25, "E"}, {25, 30, "B"}};
constexpr R kClassVi[] = {{0, 5, "D"}, {5, 8, "B"}, {8, 10, "E"}, {10, 16, "B"}, {16, 22, "S"}, {22, 27, "E"}, {27, 30, "D"}};
constexpr R kClassLi[] = {{0, 5, "B"}, {5, 10, "D"}, {10, 18, "B"}, {18, 21, "D"}, {21, 27, "B"}, {27, 30, "E"}};
constexpr R kClassSc[] = {{0, 3, "D"}, {3, 8, "B"}, {8, 14, "E"}, {14, 20, "B"}, {20, 22, "S"}, {22, 27, "E"}, {27, 30, "D"}};
constexpr R kClassSa[] = {{0, 9, "B"}, {9, 12, "D"}, {12, 19, "B"}, {19, 23, "S"}, {23, 30, "B"}};
constexpr R kClassCp[] = {{0, 7, "D"}, {7, 10, "B"}, {10, 15, "S"}, {15, 19, "B"}, {19, 22, "D"}, {22, 25, "E"}, {25, 30, "D"}};
constexpr R kClassAq[] = {{0, 4, "S"}, {4, 9, "B"}, {9, 13, "D"}, {13, 21, "B"}, {21, 25, "E"}, {25, 30, "B"}};
constexpr R kClassPi[] = {{0, 6, "D"}, {6, 12, "B"}, {12, 18, "D"}, {18, 22, "B"}, {22, 25, "E"}, {25, 28, "B"}, {28, 30, "D"}};

// Masculine/feminine ranges; "F" here gets a different code from the "F+" of the fortune tables,
// since MarkCode compares whole strings.
constexpr R kMFAr[] = {{0, 8, "M"}, {8, 13, "F"}, {13, 19, "M"}, {19, 26, "F"}, {26, 30, "M"}};
constexpr R kMFTa[] = {{0, 5, "F"}, {5, 11, "M"}, {11, 17, "F"}, {17, 21, "M"}, {21, 24, "F"}, {24, 30, "M"}};
constexpr R kMFGe[] = {{0, 5, "F"}, {5, 16, "M"}, {16, 22, "F"}, {22, 26, "M"}, {26, 30, "F"}};
constexpr R kMFCn[] = {{0, 2, "M"}, {2, 8, "F"}, {8, 10, "M"}, {10, 12, "F"}, {12, 23, "M"}, {23, 27, "F"}, {27, 30, "M"}};
constexpr R kMFLe[] = {{0, 5, "M"}, {5, 8, "F"}, {8, 15, "M"}, {15, 23, "F"}, {23, 30, "M"}};
constexpr R kMFVi[] = {{0, 8, "F"}, {8, 12, "M"}, {12, 20, "F"}, {20, 30, "M"}};
constexpr R kMFLi[] = {{0, 5, "M"}, {5, 15, "F"}, {15, 20, "M"}, {20, 27, "F"}, {27, 30, "M"}};
constexpr R kMFSc[] = {{0, 4, "M"}, {4, 14, "F"}, {14, 17, "M"}, {17, 25, "F"}, {25, 30, "M"}};
constexpr R kMFSa[] = {{0, 2, "M"}, {2, 5, "F"}, {5, 12, "M"}, {12, 24, "F"}, {24, 30, "M"}};
constexpr R kMFCp[] = {{0, 11, "M"}, {11, 19, "F"}, {19, 30, "M"}};
constexpr R kMFAq[] = {{0, 5, "M"}, {5, 15, "F"}, {15, 21, "M"}, {21, 25, "F"}, {25, 27, "M"}, {27, 30, "F"}};
constexpr R kMFPi[] = {{0, 10, "M"}, {10, 20, "F"}, {20, 23, "M"}, {23, 28, "F"}, {28, 30, "M"}};

// Welled tables list only the marked spans, so most degrees of a sign keep code 0 and DegreeMarkAt
// returns "" for them.
constexpr R kWAr[] = {{5, 6, "W"}, {8, 9, "W"}, {10, 11, "W"}, {16, 17, "W"}, {22, 23, "W"}, {28, 29, "W"}};
constexpr R kWTa[] = {{4, 5, "W"}, {12, 13, "W"}, {17, 18, "W"}, {23, 25, "W"}};
constexpr R kWGe[] = {{1, 2, "W"}, {11, 12, "W"}, {16, 17, "W"}, {25, 26, "W"}, {29, 30, "W"}};
constexpr R kWCn[] = {{11, 12, "W"}, {16, 17, "W"}, {22, 23, "W"}, {25, 26, "W"}, {29, 30, "W"}};
constexpr R kWLe[] = {{5, 6, "W"}, {12, 13, "W"}, {14, 15, "W"}, {21, 23, "W"}, {27, 28, "W"}};
constexpr R kWVi[] = {{7, 8, "W"}, {12, 13, "W"}, {15, 16, "W"}, {20, 21, "W"}, {24, 25, "W"}};
constexpr R kWLi[] = {{0, 1, "W"}, {6, 7, "W"}, {19, 20, "W"}, {29, 30, "W"}};
constexpr R kWSc[] = {{8, 10, "W"}, {21, 23, "W"}, {26, 27, "W"}};
constexpr R kWSa[] = {{6, 7, "W"}, {11, 12, "W"}, {14, 15, "W"}, {23, 24, "W"}, {26, 27, "W"}, {29, 30, "W"}};
constexpr R kWCp[] = {{1, 2, "W"}, {6, 7, "W"}, {16, 17, "W"}, {21, 22, "W"}, {23, 24, "W"}, {27, 28, "W"}};
constexpr R kWAq[] = {{0, 1, "W"}, {11, 12, "W"}, {16, 17, "W"}, {22, 23, "W"}, {28, 29, "W"}};
constexpr R kWPi[] = {{3, 4, "W"}, {8, 9, "W"}, {23, 24, "W"}, {26, 28, "W"}};

// Only seven signs have azemene spans; kAzemeneTable gives the other five empty spans.
constexpr R kAzTa[] = {{5, 8, "Az"}, {9, 10, "Az"}};
constexpr R kAzCn[] = {{8, 15, "Az"}};
constexpr R kAzLe[] = {{17, 18, "Az"}, {26, 28, "Az"}};
constexpr R kAzSc[] = {{18, 19, "Az"}, {28, 29, "Az"}};
constexpr R kAzSa[] = {{0, 1, "Az"}, {6, 8, "Az"}, {17, 19, "Az"}};
constexpr R kAzCp[] = {{25, 27, "Az"}, {28, 29, "Az"}};
constexpr R kAzAq[] = {{9, 10, "Az"}, {17, 19, "Az"}};

// E.g. Aries marks only [18, 19), so Aries 18.0 and 18.7 both read "F+" while 19.0 does not.
constexpr R kFAr[] = {{18, 19, "F+"}};
constexpr R kFTa[] = {{2, 3, "F+"}, {14, 15, "F+"}, {26, 27, "F+"}};
constexpr R kFGe[] = {{10, 11, "F+"}};
constexpr R kFCn[] = {{0, 3, "F+"}, {13, 15, "F+"}};
constexpr R kFLe[] = {{2, 3, "F+"}, {4, 5, "F+"}, {6, 7, "F+"}, {16, 17, "F+"}};
constexpr R kFVi[] = {{2, 3, "F+"}, {11, 12, "F+"}, {19, 20, "F+"}};
constexpr R kFLi[] = {{2, 3, "F+"}, {4, 5, "F+"}, {20, 21, "F+"}};
constexpr R kFSc[] = {{6, 7, "F+"}, {11, 12, "F+"}, {19, 20, "F+"}};
constexpr R kFSa[] = {{12, 13, "F+"}, {19, 20, "F+"}};
constexpr R kFCp[] = {{11, 14, "F+"}, {19, 20, "F+"}};
constexpr R kFAq[] = {{6, 7, "F+"}, {16, 17, "F+"}, {19, 20, "F+"}};
constexpr R kFPi[] = {{12, 13, "F+"}, {19, 20, "F+"}};

using RangeSpan = std::span<const DegreeRange>;

// Each of these five tables lists its twelve signs from Aries; RangesOf maps sign n to entry n -
// 1.
constexpr std::array<RangeSpan, kSignCount> kClassTable = {
    kClassAr, kClassTa, kClassGe, kClassCn, kClassLe, kClassVi,
    kClassLi, kClassSc, kClassSa, kClassCp, kClassAq, kClassPi};
constexpr std::array<RangeSpan, kSignCount> kMFTable = {
    kMFAr, kMFTa, kMFGe, kMFCn, kMFLe, kMFVi, kMFLi, kMFSc, kMFSa, kMFCp, kMFAq, kMFPi};
constexpr std::array<RangeSpan, kSignCount> kWelledTable = {
    kWAr, kWTa, kWGe, kWCn, kWLe, kWVi, kWLi, kWSc, kWSa, kWCp, kWAq, kWPi};
// An empty span writes nothing in MarksByDegree, so all 30 degrees of that sign stay without a
// mark.
constexpr std::array<RangeSpan, kSignCount> kAzemeneTable = {
    RangeSpan{}, kAzTa, RangeSpan{}, kAzCn, kAzLe, RangeSpan{},
    RangeSpan{}, kAzSc, kAzSa, kAzCp, kAzAq, RangeSpan{}};
constexpr std::array<RangeSpan, kSignCount> kFortuneTable = {
    kFAr, kFTa, kFGe, kFCn, kFLe, kFVi, kFLi, kFSc, kFSa, kFCp, kFAq, kFPi};

// The same tables as one mark code per whole degree of the zodiac. A range
// [from, to) of whole degrees holds exactly the longitudes whose whole degree
// within the sign lies in it, so a lookup replaces the scan of the ranges.
constexpr std::array<std::string_view, 10> kMarkTexts = {"", "D", "B", "E", "S", "M", "F", "W", "Az", "F+"};

// Code of a mark text as its index in kMarkTexts, e.g. "B" is 2 and "Az" is 8; evaluated at
// compile time for every range.
constexpr std::uint8_t MarkCode(std::string_view mark) {
    for (std::size_t i = 0; i < kMarkTexts.size(); ++i)
        if (kMarkTexts[i] == mark) return static_cast<std::uint8_t>(i);
    // An unknown mark falls to code 0, which reads back as "", the same answer as a degree no
    // range covers.
    return 0;
}

using DegreeMarks = std::array<std::uint8_t, 360>;

// Flattens one quality table into 360 codes, cell 30 * (sign index) + whole degree. E.g.
// kClassAr's {3, 8, "B"} writes code 2 into cells 3 through 7.
constexpr DegreeMarks MarksByDegree(const std::array<RangeSpan, kSignCount>& table) {
    DegreeMarks marks{};
    // Tracks claimed cells separately, because a code of 0 cannot tell an unclaimed cell from one
    // claimed by an unknown mark.
    std::array<bool, 360> taken{};
    for (int sign = 0; sign < kSignCount; ++sign)
        for (const DegreeRange& r : table[sign])  // the first range holding a degree wins, as in a scan
            for (int d = r.from; d < r.to && d < 30; ++d)
                if (d >= 0 && !taken[30 * sign + d]) {
                    // Only d in [0, 30) is written, so a range reaching past its sign never lands
                    // in a neighbouring sign's cells.
                    marks[30 * sign + d] = MarkCode(r.mark);
                    taken[30 * sign + d] = true;
                }
    return marks;
}

// Indexed by DegreeQuality.
constexpr std::array<DegreeMarks, 5> kQualityMarks = {
    MarksByDegree(kClassTable), MarksByDegree(kMFTable), MarksByDegree(kWelledTable),
    MarksByDegree(kAzemeneTable), MarksByDegree(kFortuneTable)};

// ---- Planet condition ----

struct PlanetCondition {
    std::string_view name;
    double speedThreshold;  // mean daily motion
    int joy;                // whole-sign house
    double windReference;   // exaltation degree
    int sect;               // +1 diurnal, -1 nocturnal, 0 neither
};

// Rows follow kPlanetNames order, so row 6 is Saturn, the fallback of PlanetSpeedThreshold; each
// lookup below scans these seven rows by exact name.
constexpr std::array<PlanetCondition, kPlanetCount> kPlanetConditions = {{
    {"Sun", 0.9856465, 9, 19, +1},
    {"Moon", 13.1506849, 3, 33, -1},
    {"Mercury", 0.9856465, 1, 165, 0},
    {"Venus", 0.9856465, 5, 357, -1},
    {"Mars", 0.5057845, 6, 298, -1},
    {"Jupiter", 0.0828971, 11, 105, +1},
    {"Saturn", 0.0334685, 12, 201, +1},
}};

struct OuterThreshold {
    std::string_view name;
    double speedThreshold;
};
// Row 2 is Pluto, the fallback of OuterBodySpeedThreshold.
constexpr std::array<OuterThreshold, 3> kOuterThresholds = {{
    {"Uranus", 0.0117339},
    {"Neptune", 0.0059554},
    {"Pluto", 0.0039664},
}};

// One sign's span from a quality table, or an empty span for a sign outside 1..12, which the range
// getters pass on unchanged.
RangeSpan RangesOf(const std::array<RangeSpan, kSignCount>& table, int sign) {
    return ValidSign(sign) ? table[sign - 1] : RangeSpan{};
}

// Sign and degree within the sign of a longitude in [0, 360).
bool SplitLongitude(double longitude, int& sign, double& inSign) {
    // SignOfLongitude yields 0 for anything outside [0, 360), NaN included, and that is the only
    // way this fails.
    sign = SignOfLongitude(longitude);
    if (sign == 0) return false;
    // d is measured from the start of the sign SignOfLongitude chose, e.g. 45.5 gives sign 2 and d
    // 15.5.
    inSign = longitude - 30.0 * (sign - 1);
    return true;
}

}  // namespace

const std::array<SignInfo, kSignCount>& SignTable() { return kSigns; }

// Each of these returns "" for a number outside 1..12 instead of indexing past the table.
std::string_view SignName(int sign) { return ValidSign(sign) ? kSigns[sign - 1].name : ""; }
std::string_view SignAbbrev(int sign) { return ValidSign(sign) ? kSigns[sign - 1].abbrev : ""; }
std::string_view SignElement(int sign) { return ValidSign(sign) ? kSigns[sign - 1].element : ""; }

// Maps a name to its index in kPlanetNames, e.g. "Mars" has length 4, fails against "Moon" and
// returns 4; any other length, or a different letter case, gives -1.
int PlanetIndex(std::string_view name) {
    // By length first: most names are told apart without comparing text.
    switch (name.size()) {
    case 3: return name == "Sun" ? 0 : -1;
    case 4: return name == "Moon" ? 1 : name == "Mars" ? 4 : -1;
    case 5: return name == "Venus" ? 3 : -1;
    case 6: return name == "Saturn" ? 6 : -1;
    case 7: return name == "Mercury" ? 2 : name == "Jupiter" ? 5 : -1;
    default: return -1;
    }
}

// Copies the sign's row and, with exaltNNGemini, puts NN as Gemini's exaltation and SN as its
// fall, Sagittarius the reverse; the constexpr table itself stays unchanged.
SignRulers SignRulersOf(int sign, bool exaltNNGemini) {
    // An invalid sign gives four "-" cells, the same no-planet text the table uses for empty
    // cells.
    if (!ValidSign(sign)) return {"-", "-", "-", "-"};
    SignRulers r = kRulers[sign - 1];
    if (exaltNNGemini && sign == 3) {
        r.exaltation = "NN";
        r.fall = "SN";
    } else if (exaltNNGemini && sign == 9) {
        r.exaltation = "SN";
        r.fall = "NN";
    }
    return r;
}

// Reads the row directly without the node option, which touches only exaltation and fall.
std::string_view DomicileOfSign(int sign) { return ValidSign(sign) ? kRulers[sign - 1].domicile : "-"; }

TrigonLords TrigonLordsOf(int triplicity, TrigonSystem system) {
    // Out-of-range triplicities, such as the -1 TriplicityOfSign gives for a bad sign, yield three
    // "-".
    if (triplicity < 0 || triplicity > 3) return {"-", "-", "-"};
    // Any system other than Ptolemy, including a value outside the enumerators, reads the
    // Dorotheus table.
    return system == TrigonSystem::Ptolemy ? kPtolemyTrigons[triplicity] : kDorotheusTrigons[triplicity];
}

// Returns a view into static data, so the span stays valid for the whole program.
std::span<const Bound> BoundsOfSign(BoundSystem system, int sign, bool diurnal) {
    if (!ValidSign(sign)) return {};
    // Used only by Valens and Chaldean, whose tables have one row per triplicity: e.g. Leo (5)
    // gives (5 - 1) % 4 = 0, the fire row.
    const int t = TriplicityOfSign(sign);
    switch (system) {
    case BoundSystem::Egyptian: return kEgyptianBounds[sign - 1];
    case BoundSystem::Ptolemy: return kPtolemyBounds[sign - 1];
    case BoundSystem::Valens: return diurnal ? kValensDayBounds[t] : kValensNightBounds[t];
    case BoundSystem::Chaldean: return diurnal ? kChaldeanDayBounds[t] : kChaldeanNightBounds[t];
    }
    return {};
}

// Walks the sign's bounds in order and returns the first whose end exceeds the degree. E.g.
// Egyptian at 45: Taurus, d 15, past Venus (8) and Mercury (14), so Jupiter (22).
std::string_view BoundLordAt(BoundSystem system, double longitude, bool diurnal) {
    int sign;
    double d;
    if (!SplitLongitude(longitude, sign, d)) return kNoPlanet;
    for (const Bound& b : BoundsOfSign(system, sign, diurnal))
        if (d < b.end) return b.lord;
    // Reached when no bound ends past d, which includes the empty span of an unknown system.
    return kNoPlanet;
}

// Counts 36 ten-degree decans from 0° Aries onto the seven-planet cycle. E.g. 45.3: degree 45,
// decan 4, index (2 + 4) % 7 = 6.
int DecanLordIndexAt(double longitude) {
    if (SignOfLongitude(longitude) == 0) return -1;
    // Decans run the Chaldean order from Mars (index 2) without a break.
    // Outside the last degree of a decan, the whole degree tells the decan
    // without a division (the quotient cannot round across its end).
    const int degree = static_cast<int>(longitude);
    // E.g. 359.5: degree 359 ends in 9, so the division gives int(35.95) = 35 and the index is 37
    // % 7 = 2.
    const int decan = degree % 10 != 9 ? degree / 10 : static_cast<int>(longitude / 10.0);  // 0..35
    // The cycle wraps every seven decans, so decan 7 (70° to 80°) has the same lord as decan 0.
    return (2 + decan) % kPlanetCount;
}

std::string_view DecanLordAt(double longitude) {
    const int i = DecanLordIndexAt(longitude);
    // Index -1 marks a longitude outside [0, 360) and becomes "-"; TCMChartPoint::DecanLord turns
    // that into "undefined".
    return i < 0 ? kNoPlanet : kChaldeanOrder[i];
}

// Where the moira lords of each sign start in the Chaldean order: at the
// sign's domicile lord.
constexpr std::array<int, kSignCount> kMoiraStart = [] {
    // Built at compile time: for each sign, the position in kChaldeanOrder of the name equal to
    // the sign's domicile; a domicile matching no name would leave 0.
    std::array<int, kSignCount> start{};
    for (int sign = 0; sign < kSignCount; ++sign)
        for (int i = 0; i < kPlanetCount; ++i)
            if (kChaldeanOrder[i] == kRulers[sign].domicile) start[sign] = i;
    return start;
}();

// Steps one Chaldean position per whole degree from the domicile lord, wrapping every seven
// degrees. E.g. 37.5: Taurus, degree 7, (start + 7) % 7 = start, so Venus again.
int MoiraLordIndexAt(double longitude) {
    int sign;
    double d;
    if (!SplitLongitude(longitude, sign, d)) return -1;
    // Truncated, so 29.9 counts as degree 29.
    const int degree = static_cast<int>(d);  // 0..29
    return (kMoiraStart[sign - 1] + degree) % kPlanetCount;
}

std::string_view MoiraLordAt(double longitude) {
    const int i = MoiraLordIndexAt(longitude);
    return i < 0 ? kNoPlanet : kChaldeanOrder[i];
}

std::span<const DegreeRange> DegreeClassRanges(int sign) { return RangesOf(kClassTable, sign); }
std::span<const DegreeRange> MasculineFeminineRanges(int sign) { return RangesOf(kMFTable, sign); }
std::span<const DegreeRange> WelledRanges(int sign) { return RangesOf(kWelledTable, sign); }
std::span<const DegreeRange> AzemeneRanges(int sign) { return RangesOf(kAzemeneTable, sign); }
std::span<const DegreeRange> IncreasingFortuneRanges(int sign) { return RangesOf(kFortuneTable, sign); }

// A pointer equal to one of the five getters above is answered by the per-degree lookup; any other
// function is called and its ranges scanned.
std::string_view MarkAt(std::span<const DegreeRange> (*table)(int), double longitude) {
    if (table == &DegreeClassRanges) return DegreeMarkAt(DegreeQuality::Class, longitude);
    if (table == &MasculineFeminineRanges) return DegreeMarkAt(DegreeQuality::MasculineFeminine, longitude);
    if (table == &WelledRanges) return DegreeMarkAt(DegreeQuality::Welled, longitude);
    if (table == &AzemeneRanges) return DegreeMarkAt(DegreeQuality::Azemene, longitude);
    if (table == &IncreasingFortuneRanges) return DegreeMarkAt(DegreeQuality::IncreasingFortune, longitude);
    int sign;
    double d;
    if (!SplitLongitude(longitude, sign, d)) return "";
    // The first range with from <= d < to wins, the same rule MarksByDegree used, so both paths
    // give the same mark for the five tables.
    for (const DegreeRange& r : table(sign))
        if (d >= r.from && d < r.to) return r.mark;
    return "";
}

// E.g. Class at 33.5: sign 2, d 3.5, cell 30 + 3 = 33, which Taurus's {3, 7, "B"} set to code 2,
// so "B".
std::string_view DegreeMarkAt(DegreeQuality quality, double longitude) {
    int sign;
    double d;
    if (!SplitLongitude(longitude, sign, d)) return "";
    // No range holds a degree outside [0, 30) of the sign.
    if (!(d >= 0.0 && d < 30.0)) return "";
    const auto q = static_cast<std::size_t>(quality);
    // Rejects a DegreeQuality cast from an integer beyond the five enumerators.
    if (q >= kQualityMarks.size()) return "";
    return kMarkTexts[kQualityMarks[q][30 * (sign - 1) + static_cast<int>(d)]];
}

// Exact, case-sensitive match over the seven rows; an outer body's name also falls through to the
// fallback.
double PlanetSpeedThreshold(std::string_view name) {
    for (const auto& p : kPlanetConditions)
        if (p.name == name) return p.speedThreshold;
    return kPlanetConditions[6].speedThreshold;  // Saturn's
}

// Only Uranus, Neptune and Pluto are listed; any other name, a classical planet's included, gets
// Pluto's value.
double OuterBodySpeedThreshold(std::string_view name) {
    for (const auto& o : kOuterThresholds)
        if (o.name == name) return o.speedThreshold;
    return kOuterThresholds[2].speedThreshold;  // Pluto's
}

// Exact name match over the seven rows; any other name gets house 12.
int JoyHouse(std::string_view name) {
    for (const auto& p : kPlanetConditions)
        if (p.name == name) return p.joy;
    return 12;
}

// Returns the row's value for one of the seven names; -1 lies outside [0, 360), so it is never a
// real reference longitude.
double WindReference(std::string_view name) {
    for (const auto& p : kPlanetConditions)
        if (p.name == name) return p.windReference;
    return -1.0;
}

// Mercury's row also holds 0, so a 0 result alone does not show the name was unknown.
int PlanetSect(std::string_view name) {
    for (const auto& p : kPlanetConditions)
        if (p.name == name) return p.sect;
    return 0;
}

}  // namespace quorvel
