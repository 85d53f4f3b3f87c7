#pragma once
// The conditions of an electional search as typed values: a search takes a
// list of them and finds the spans of time in which all hold.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvel {

// The seven planets, numbered as the ephemeris numbers them.
enum class EPlanet : int { Sun = 0, Moon = 1, Mercury = 2, Venus = 3, Mars = 4, Jupiter = 5, Saturn = 6 };
inline constexpr int kElectionPlanets = 7;

std::string_view ElectionPlanetName(EPlanet p);
// "Venus" (any case) -> Venus; nothing for any other word.
std::optional<EPlanet> ElectionPlanetOfName(std::string_view name);

// A set of signs: bit 0 Aries .. bit 11 Pisces.
using SignSet = std::uint16_t;
inline constexpr SignSet kAllSigns = 0x0FFF;
inline constexpr SignSet SignBit(int sign0) { return static_cast<SignSet>(1u << sign0); }
inline bool HasSign(SignSet s, int sign0) { return sign0 >= 0 && sign0 < 12 && (s >> sign0) & 1u; }
// "Aries".."Pisces" for 0..11.
std::string_view ElectionSignName(int sign0);
// "Taurus" or "Tau" (any case) -> 1; -1 for any other word.
int ElectionSignOfName(std::string_view name);
// Sign 0..11 of a longitude.
int ElectionSignOf(double longitude);

// The traditional domiciles and exaltations of a planet.
SignSet DomicileSigns(EPlanet p);
SignSet ExaltationSigns(EPlanet p);

// The Ptolemaic aspects as a set: bit per aspect.
enum class EAspect : int { Conjunction = 0, Sextile = 1, Square = 2, Trine = 3, Opposition = 4 };
using AspectSet = std::uint8_t;
inline constexpr AspectSet kAllAspects = 0x1F;
inline constexpr AspectSet AspectBit(EAspect a) { return static_cast<AspectSet>(1u << static_cast<int>(a)); }
std::string_view ElectionAspectName(EAspect a);
std::optional<EAspect> ElectionAspectOfName(std::string_view name);
double AspectAngle(EAspect a);

// The planetary hour is ruled by `planet`.
struct CondHourRuler {
    EPlanet planet{};
    bool operator==(const CondHourRuler&) const = default;
};
// The planetary day (sunrise to sunrise) is ruled by `planet`.
struct CondDayRuler {
    EPlanet planet{};
    bool operator==(const CondDayRuler&) const = default;
};
// The hours of the day (sunrise to sunset) or of the night.
struct CondDayHours {
    bool day = true;
    bool operator==(const CondDayHours&) const = default;
};
// The Moon in one of the signs.
struct CondMoonInSigns {
    SignSet signs = 0;
    bool operator==(const CondMoonInSigns&) const = default;
};
// The Moon waxing (from the new Moon to the full) or waning.
struct CondMoonPhase {
    bool waxing = true;
    bool operator==(const CondMoonPhase&) const = default;
};
// The Moon not void of course (or, with isVoid, void): void while it makes no
// complete Ptolemaic aspect to one of the six other planets before it leaves
// its sign. With an orb, an aspect the Moon comes within that many degrees of
// before it leaves its sign counts too, though it perfects in the next.
struct CondMoonVoid {
    bool isVoid = false;
    double orb = 0.0;
    bool operator==(const CondMoonVoid&) const = default;
};
// The Moon applying to a planet (or, without one, to either benefic, Venus or
// Jupiter) by one of the aspects, perfecting before it leaves its sign; with
// an orb above zero, also within that many degrees of the perfection.
struct CondMoonApplying {
    std::optional<EPlanet> planet;
    AspectSet aspects = kAllAspects;
    double orb = 0.0;
    bool operator==(const CondMoonApplying&) const = default;
};
// The Ascendant in one of the signs.
struct CondRisingSign {
    SignSet signs = 0;
    bool operator==(const CondRisingSign&) const = default;
};
// The Ascendant from `from` forward through the zodiac to `to` (degrees of
// longitude; 350 to 10 wraps through Aries).
struct CondAscendantRange {
    double from = 0.0, to = 0.0;
    bool operator==(const CondAscendantRange&) const = default;
};
// The planet direct in motion (not retrograde).
struct CondDirect {
    EPlanet planet{};
    bool operator==(const CondDirect&) const = default;
};
// The planet not combust: farther than 8 1/2 degrees from the Sun, or within
// 17 minutes of it (cazimi).
struct CondNotCombust {
    EPlanet planet{};
    bool operator==(const CondNotCombust&) const = default;
};
// The planet out of the Sun's beams: farther than 17 degrees from it (neither
// combust nor under the beams; a cazimi planet is within them).
struct CondNotUnderBeams {
    EPlanet planet{};
    bool operator==(const CondNotUnderBeams&) const = default;
};
// An aspect between two planets within an orb (degrees from exact), and with
// applyingOnly also applying: the distance from exact shrinking.
struct CondAspect {
    EPlanet first{}, second{};
    AspectSet aspects = kAllAspects;
    double orb = 6.0;
    bool applyingOnly = false;
    bool operator==(const CondAspect&) const = default;
};
// The planet in an angular house (1, 4, 7, 10), a succedent one (2, 5, 8, 11)
// or a cadent one (3, 6, 9, 12), by the search's house system.
enum class EHouseKind : int { Angular = 0, Succedent = 1, Cadent = 2 };
struct CondHouseKind {
    EPlanet planet{};
    EHouseKind kind = EHouseKind::Angular;
    bool operator==(const CondHouseKind&) const = default;
};
// The planet's essential dignity score at least `minimum` (domicile 5,
// exaltation 4, each triplicity lord of Dorotheus 3, Egyptian bound 2, decan 1).
struct CondDignityScore {
    EPlanet planet{};
    int minimum = 1;
    bool operator==(const CondDignityScore&) const = default;
};
// The planet in its domicile or in its exaltation (whichever are asked).
struct CondDignified {
    EPlanet planet{};
    bool domicile = true;
    bool exaltation = true;
    bool operator==(const CondDignified&) const = default;
};

using ElectionCondition =
    std::variant<CondHourRuler, CondDayRuler, CondDayHours, CondMoonInSigns, CondMoonPhase, CondMoonVoid,
                 CondMoonApplying, CondRisingSign, CondAscendantRange, CondDirect, CondNotCombust, CondDignified,
                 CondNotUnderBeams, CondAspect, CondHouseKind, CondDignityScore>;

// The condition in words: "Venus hour", "Moon not void of course".
std::string DescribeCondition(const ElectionCondition& c);

inline constexpr double kCombustOrb = 8.5;          // degrees
inline constexpr double kCazimiOrb = 17.0 / 60.0;   // degrees
inline constexpr double kBeamsOrb = 17.0;           // degrees

}  // namespace quorvel
