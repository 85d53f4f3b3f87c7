/*
 * Provides the name tables and lookups for the planets, signs and aspects that election conditions
 * use. It also holds the fixed tables of domiciles, exaltations and aspect angles, and the English
 * description of each condition. Every table is indexed by the enum's value or by the sign number,
 * 0 for Aries to 11 for Pisces, so the order of entries must match those numbers. The name lookups
 * go the other way, with a case-insensitive scan of the same tables.
 */
#include "election/ElectionCondition.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace quorvel {

namespace {

constexpr std::array<std::string_view, kElectionPlanets> kNames = {"Sun",  "Moon",    "Mercury", "Venus",
                                                                   "Mars", "Jupiter", "Saturn"};
constexpr std::array<std::string_view, 12> kSigns = {"Aries", "Taurus",  "Gemini",      "Cancer",
                                                     "Leo",   "Virgo",   "Libra",       "Scorpio",
                                                     "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
constexpr std::array<std::string_view, 5> kAspects = {"conjunction", "sextile", "square", "trine", "opposition"};

// Compares byte by byte after std::tolower, and lengths must match, so "Sun" never equals
// "Sunday". The cast to unsigned char keeps bytes above 127 valid arguments to tolower.
bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Joins with ", " for prose, unlike the bare commas of condition text; an empty set gives an empty
// string.
std::string SignList(SignSet s) {
    std::string out;
    for (int k = 0; k < 12; ++k)
        if (HasSign(s, k)) {
            if (!out.empty()) out += ", ";
            out += kSigns[k];
        }
    return out;
}

std::string Degrees(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

// The singular is used only for exactly 1.
std::string DegreesText(double d) { return Degrees(d) + (d == 1.0 ? " degree" : " degrees"); }

// Joins the names with " or " in bit order, e.g. "sextile or trine".
std::string Aspects(AspectSet set) {
    std::string out;
    for (int i = 0; i < 5; ++i)
        if (set & (1u << i)) {
            if (!out.empty()) out += " or ";
            out += kAspects[i];
        }
    return out;
}

}  // namespace

// The enum's value is the index into kNames, so EPlanet and the table must list the planets in the
// same order.
std::string_view ElectionPlanetName(EPlanet p) { return kNames[static_cast<size_t>(p)]; }

std::optional<EPlanet> ElectionPlanetOfName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (SameWord(name, kNames[i])) return static_cast<EPlanet>(i);
    return std::nullopt;
}

// A number outside 0 to 11 gives an empty name instead of indexing past the table.
std::string_view ElectionSignName(int sign0) { return sign0 >= 0 && sign0 < 12 ? kSigns[sign0] : ""; }

// Accepts the full name or its first three letters, in any case: "sco" and "Scorpio" both give 7,
// and no match gives -1.
int ElectionSignOfName(std::string_view name) {
    for (int i = 0; i < 12; ++i)
        if (SameWord(name, kSigns[i]) || SameWord(name, kSigns[i].substr(0, 3))) return i;
    return -1;
}

// fmod keeps the dividend's sign, so -10 becomes 350 after adding 360 and lands in sign 11. A tiny
// negative longitude can round to exactly 360 when 360 is added, which would give 12, hence the
// clamp to 11.
int ElectionSignOf(double longitude) {
    double x = std::fmod(longitude, 360.0);
    if (x < 0) x += 360.0;
    int s = static_cast<int>(x / 30.0);
    return s > 11 ? 11 : s;
}

SignSet DomicileSigns(EPlanet p) {
    // Aries 0 .. Pisces 11.
    static constexpr std::array<SignSet, kElectionPlanets> kDomiciles = {
        SignBit(4),                // Sun: Leo
        SignBit(3),                // Moon: Cancer
        SignBit(2) | SignBit(5),   // Mercury: Gemini, Virgo
        SignBit(1) | SignBit(6),   // Venus: Taurus, Libra
        SignBit(0) | SignBit(7),   // Mars: Aries, Scorpio
        SignBit(8) | SignBit(11),  // Jupiter: Sagittarius, Pisces
        SignBit(9) | SignBit(10),  // Saturn: Capricorn, Aquarius
    };
    return kDomiciles[static_cast<size_t>(p)];
}

SignSet ExaltationSigns(EPlanet p) {
    static constexpr std::array<SignSet, kElectionPlanets> kExaltations = {
        SignBit(0),   // Sun: Aries
        SignBit(1),   // Moon: Taurus
        SignBit(5),   // Mercury: Virgo
        SignBit(11),  // Venus: Pisces
        SignBit(9),   // Mars: Capricorn
        SignBit(3),   // Jupiter: Cancer
        SignBit(6),   // Saturn: Libra
    };
    return kExaltations[static_cast<size_t>(p)];
}

std::string_view ElectionAspectName(EAspect a) { return kAspects[static_cast<size_t>(a)]; }

std::optional<EAspect> ElectionAspectOfName(std::string_view name) {
    for (size_t i = 0; i < kAspects.size(); ++i)
        if (SameWord(name, kAspects[i])) return static_cast<EAspect>(i);
    return std::nullopt;
}

// The angles follow the order of kAspects, from conjunction at 0 to opposition at 180.
double AspectAngle(EAspect a) {
    static constexpr std::array<double, 5> kAngles = {0.0, 60.0, 90.0, 120.0, 180.0};
    return kAngles[static_cast<size_t>(a)];
}

// Gives the English wording for display. An aspect's orb is always stated, while the Moon's orbs
// appear only when above 0.
std::string DescribeCondition(const ElectionCondition& c) {
    struct Visitor {
        std::string operator()(const CondHourRuler& x) const {
            return std::string(ElectionPlanetName(x.planet)) + " hour";
        }
        std::string operator()(const CondDayRuler& x) const {
            return std::string(ElectionPlanetName(x.planet)) + " day";
        }
        std::string operator()(const CondDayHours& x) const { return x.day ? "hours of the day" : "hours of the night"; }
        std::string operator()(const CondMoonInSigns& x) const { return "Moon in " + SignList(x.signs); }
        std::string operator()(const CondMoonPhase& x) const { return x.waxing ? "Moon waxing" : "Moon waning"; }
        std::string operator()(const CondMoonVoid& x) const {
            return std::string(x.isVoid ? "Moon void of course" : "Moon not void of course") +
                   (x.orb > 0 ? " (aspects within " + DegreesText(x.orb) + " before it leaves its sign)" : "");
        }
        std::string operator()(const CondMoonApplying& x) const {
            // A set equal to kAllAspects reads as "an aspect"; any other set names its aspects.
            const std::string aspects = x.aspects == kAllAspects ? "an aspect" : Aspects(x.aspects);
            std::string to = x.planet ? std::string(ElectionPlanetName(*x.planet)) : "a benefic";
            std::string s = "Moon applying to " + to + " by " + aspects;
            if (x.orb > 0) s += " within " + DegreesText(x.orb);
            return s;
        }
        std::string operator()(const CondRisingSign& x) const { return SignList(x.signs) + " rising"; }
        std::string operator()(const CondAscendantRange& x) const {
            return "Ascendant from " + Degrees(x.from) + " to " + Degrees(x.to) + " degrees";
        }
        std::string operator()(const CondDirect& x) const {
            return std::string(ElectionPlanetName(x.planet)) + " direct";
        }
        std::string operator()(const CondNotCombust& x) const {
            return std::string(ElectionPlanetName(x.planet)) + " not combust";
        }
        std::string operator()(const CondNotUnderBeams& x) const {
            return std::string(ElectionPlanetName(x.planet)) + " not under the beams";
        }
        std::string operator()(const CondAspect& x) const {
            return std::string(ElectionPlanetName(x.first)) + (x.applyingOnly ? " applying " : " ") +
                   (x.aspects == kAllAspects ? "in aspect" : "in " + Aspects(x.aspects)) + " with " +
                   std::string(ElectionPlanetName(x.second)) + " within " + DegreesText(x.orb);
        }
        std::string operator()(const CondHouseKind& x) const {
            static constexpr const char* kKinds[] = {"angular", "succedent", "cadent"};
            return std::string(ElectionPlanetName(x.planet)) + " " + kKinds[static_cast<int>(x.kind)];
        }
        std::string operator()(const CondDignityScore& x) const {
            return std::string(ElectionPlanetName(x.planet)) + " with a dignity score of at least " +
                   std::to_string(x.minimum);
        }
        std::string operator()(const CondDignified& x) const {
            // Both flags give "domicile or exaltation" and domicile alone gives "domicile". Any
            // other combination, neither flag included, gives "exaltation".
            std::string where = x.domicile && x.exaltation ? "domicile or exaltation"
                                : x.domicile               ? "domicile"
                                                           : "exaltation";
            return std::string(ElectionPlanetName(x.planet)) + " in its " + where;
        }
    };
    return std::visit(Visitor{}, c);
}

}  // namespace quorvel
