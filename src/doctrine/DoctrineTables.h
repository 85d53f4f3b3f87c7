#pragma once
// The tables of the traditional doctrine, kept as data. Every other unit (the
// chart model, the wheel's bound ring, the ascensions) reads them from here,
// so a table exists exactly once.
//
// Conventions: signs are numbered 1..12 from Aries; planets are named by the
// exact strings "Sun" ... "Saturn"; "-" names no planet; degrees within a sign
// are [from, to) ranges of the unrounded longitude.
#include <array>
#include <span>
#include <string_view>

#include "time/ChaldeanOrder.h"

namespace quorvel {

// ---- Signs -----------------------------------------------------------------

inline constexpr int kSignCount = 12;

struct SignInfo {
    int number;                  // 1..12
    std::string_view name;       // "Aries"
    std::string_view abbrev;     // "Ar" (the SignStr of a point)
    std::string_view element;    // "Fire", "Earth", "Air", "Water"
};

// Rows for signs 1..12 (index 0 is Aries).
const std::array<SignInfo, kSignCount>& SignTable();

// Sign number of a longitude: 1 for 0 <= x < 30 ... 12 for 330 <= x < 360, else 0.
// Inline: every dignity and house of a point starts from it.
inline int SignOfLongitude(double x) {
    if (!(x >= 0.0 && x < 360.0)) return 0;  // also rejects NaN
    // Outside the last degree of a sign the quotient x / 30 cannot round
    // across the start of the next sign, so the whole degree tells the sign
    // without a division.
    const int degree = static_cast<int>(x);
    if (degree % 30 != 29) return degree / 30 + 1;
    const int s = static_cast<int>(x / 30.0) + 1;
    return s > kSignCount ? kSignCount : s;
}

// Texts of a sign 1..12; "" for any other number.
std::string_view SignName(int sign);
std::string_view SignAbbrev(int sign);
std::string_view SignElement(int sign);

// Triplicity of a sign: 0 fire (Aries, Leo, Sagittarius), 1 earth, 2 air,
// 3 water; -1 for a number outside 1..12.
inline int TriplicityOfSign(int sign) { return sign >= 1 && sign <= kSignCount ? (sign - 1) % 4 : -1; }

// ---- Planets ---------------------------------------------------------------

inline constexpr int kPlanetCount = 7;
inline constexpr std::string_view kNoPlanet = "-";

// "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn": the order of
// the glyph map, of the almuten lists and of the chart's planets.
inline constexpr std::array<std::string_view, kPlanetCount> kPlanetNames = {
    "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn"};

// Index 0..6 into kPlanetNames, or -1 when the name is not one of the seven.
int PlanetIndex(std::string_view name);

// kChaldeanOrder (time/ChaldeanOrder.h): the decans run through it starting
// from Mars; the moira lords from the domicile lord of the sign.
static_assert(kChaldeanOrder.size() == kPlanetCount);

// ---- Sign rulers -----------------------------------------------------------

struct SignRulers {
    std::string_view domicile;
    std::string_view detriment;
    std::string_view exaltation;  // by whole sign; "NN"/"SN" only with exaltNNGemini
    std::string_view fall;
};

// Rulers of a sign 1..12; all "-" for any other number.
SignRulers SignRulersOf(int sign, bool exaltNNGemini);

// Domicile lord of a sign 1..12; "-" otherwise.
std::string_view DomicileOfSign(int sign);

// ---- Triplicities ----------------------------------------------------------

enum class TrigonSystem { Dorotheus = 0, Ptolemy = 1 };

struct TrigonLords {
    std::string_view day;
    std::string_view night;
    std::string_view participating;
};

// Lords of a triplicity 0..3 (see TriplicityOfSign); all "-" when out of range.
TrigonLords TrigonLordsOf(int triplicity, TrigonSystem system);

// ---- Bounds ----------------------------------------------------------------

enum class BoundSystem { Egyptian = 0, Ptolemy = 1, Valens = 2, Chaldean = 3 };

// One bound: its lord and the degree within the sign where it ends; it covers
// [previous end, end).
struct Bound {
    std::string_view lord;
    int end;
};

// The bounds of a sign 1..12, in order; empty for a sign outside 1..12.
// Valens' and the Chaldean bounds depend on the sect (diurnal); Egyptian and
// Ptolemy's ignore it.
std::span<const Bound> BoundsOfSign(BoundSystem system, int sign, bool diurnal);

// Lord of the bound holding a longitude in [0, 360); "-" outside that range.
std::string_view BoundLordAt(BoundSystem system, double longitude, bool diurnal);

// ---- Decans and moira ------------------------------------------------------

// Lord of the decan (face) holding a longitude in [0, 360); "-" outside.
std::string_view DecanLordAt(double longitude);

// Lord of the single degree holding a longitude in [0, 360); "-" outside.
std::string_view MoiraLordAt(double longitude);

// The same lords as indexes into kChaldeanOrder; -1 outside [0, 360).
int DecanLordIndexAt(double longitude);
int MoiraLordIndexAt(double longitude);

// ---- Degree qualities ------------------------------------------------------

// A range [from, to) of degrees within a sign with a one- or two-letter mark.
struct DegreeRange {
    int from;
    int to;
    std::string_view mark;
};

// "D" dark, "B" bright, "E" empty, "S" smoky: the ranges of a sign 1..12.
std::span<const DegreeRange> DegreeClassRanges(int sign);
// "M" masculine, "F" feminine.
std::span<const DegreeRange> MasculineFeminineRanges(int sign);
// Ranges (mark "W", "Az", "F+") of the welled, azemene and increasing-fortune
// degrees; a sign may have none.
std::span<const DegreeRange> WelledRanges(int sign);
std::span<const DegreeRange> AzemeneRanges(int sign);
std::span<const DegreeRange> IncreasingFortuneRanges(int sign);

// The mark of the range holding a longitude in [0, 360), or "" when none does.
std::string_view MarkAt(std::span<const DegreeRange> (*table)(int), double longitude);

// The same answer as MarkAt with the table of that quality, by a single lookup.
enum class DegreeQuality { Class, MasculineFeminine, Welled, Azemene, IncreasingFortune };
std::string_view DegreeMarkAt(DegreeQuality quality, double longitude);

// ---- Planet condition ------------------------------------------------------

// Mean daily motion in degrees per day: a body at or above it is "Fast".
// Unknown planet names use Saturn's; unknown outer bodies use Pluto's.
double PlanetSpeedThreshold(std::string_view planetName);
double OuterBodySpeedThreshold(std::string_view bodyName);

// Whole-sign house of a planet's joy; any other name uses 12.
int JoyHouse(std::string_view planetName);

// Reference longitude of the winds (the exaltation degree); -1 when unknown.
double WindReference(std::string_view planetName);

// Sect of a planet: +1 diurnal (Sun, Jupiter, Saturn), -1 nocturnal (Moon,
// Venus, Mars), 0 Mercury and anything else.
int PlanetSect(std::string_view planetName);

}  // namespace quorvel
