/*
 * Converts election conditions to and from their NAME=VALUE text. ReadElectionCondition hands the
 * text to a Reader. The Reader splits off the key at the first '=' and dispatches on it. It checks
 * each planet, sign, aspect and number through the name lookups and the locale-free number readers
 * here. It appends to a scratch vector that reaches the caller only on success.
 * ElectionConditionText goes the other way, with one visitor overload per condition kind. It
 * writes numbers with DecimalText and leaves out aspects and orbs that equal the defaults it is
 * given, so each text it writes reads back as the same value.
 */
#include "election/ConditionText.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace quorvel {

namespace {

// Cuts at every separator, so "a,,b" gives "a", "", "b" and an empty input gives no parts at all.
// The parts are views into `s`, which must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    if (s.empty()) return out;
    size_t start = 0;
    while (true) {
        const size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            // A separator at the very end leaves an empty last part.
            out.push_back(s.substr(start));
            break;
        }
        out.push_back(s.substr(start, at - start));
        start = at + 1;
    }
    return out;
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of throwing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Whether the whole text is an optional sign and decimal digits, with one
// point and digits after it when a fraction is allowed; at most 17
// characters, so the value is exact in a double.
bool IsNumberText(std::string_view t, bool fraction) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    const size_t intStart = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    const size_t intDigits = i - intStart;
    // A point may follow no integer digits, so ".5" passes, but "5." fails because digits must
    // follow the point. Without a fraction, any point is left over and fails the end test below.
    if (fraction && i < t.size() && t[i] == '.') {
        ++i;
        const size_t fracStart = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        if (i == fracStart) return false;
    } else if (intDigits == 0) {
        return false;
    }
    // The length counts the sign too: a sign plus 16 digits (17 characters) passes, and one digit
    // more fails.
    return i == t.size() && t.size() <= 17;
}

// The whole text as a decimal number within [min, max]; from_chars, so the
// reading never depends on the process's locale.
std::optional<double> ReadDecimal(std::string_view text, double min, double max) {
    if (!IsNumberText(text, true)) return std::nullopt;
    std::string_view digits = text;
    bool negative = false;
    // The sign is stripped and applied afterwards because from_chars takes a leading '-' but never
    // '+', so "+2.5" and "-2.5" go through one path.
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    double v = 0.0;
    // The fixed format refuses exponents, matching the grammar's plain decimals. The ptr check
    // demands that every character was used.
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return std::nullopt;
    if (negative) v = -v;
    // The range test runs after the sign is applied, so "-0" yields -0.0. That value passes a
    // minimum of 0, because -0.0 < 0 is false.
    if (!std::isfinite(v) || v < min || v > max) return std::nullopt;
    return v;
}

std::optional<long long> ReadInteger(std::string_view text, long long min, long long max) {
    if (!IsNumberText(text, false)) return std::nullopt;
    std::string_view digits = text;
    bool negative = false;
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    long long v = 0;
    // IsNumberText caps the text at 17 characters, so the digits always fit a long long and
    // negating them cannot overflow. The range is checked only after the sign is applied.
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return std::nullopt;
    if (negative) v = -v;
    if (v < min || v > max) return std::nullopt;
    return v;
}

// The shortest plain decimal that reads back as exactly `v`.
std::string DecimalText(double v) {
    // 0.0 == -0.0 holds, so both zeros give "0" and no sign is ever written for zero.
    if (v == 0.0) return "0";
    char buf[64];
    // Tries ever more fractional digits until the text reads back equal. For example, 6.0 gives
    // "6" at precision 0. For 1.5, precision 0 gives a whole number, which differs, and precision
    // 1 gives "1.5".
    for (int precision = 0; precision <= 20; ++precision) {
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
        if (r.ec != std::errc()) break;
        const std::string text(buf, r.ptr);
        double back = 0.0;
        // The sign is skipped when reading back and put on again afterwards, as in ReadDecimal.
        const char* first = buf + (buf[0] == '-' ? 1 : 0);
        std::from_chars(first, r.ptr, back, std::chars_format::fixed);
        if (buf[0] == '-') back = -back;
        if (back != v) continue;
        // The reader takes at most 17 characters; ".5" is as good as "0.5".
        if (text.size() > 17 && text.rfind("0.", 0) == 0) return text.substr(1);
        return text;
    }
    // When no precision up to 20 reproduced the value, to_chars without a precision writes the
    // shortest fixed text that does. If the buffer is too small, the result is an empty string.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ec == std::errc() ? r.ptr : buf);
}

// Quoted in the messages for an unknown planet.
std::string PlanetList() { return "Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn"; }

// Joins sign names with bare commas, as Reader::Signs splits them. An empty set writes the first
// sign instead.
std::string SignsText(SignSet s) {
    std::string out;
    for (int k = 0; k < 12; ++k)
        if (HasSign(s, k)) {
            if (!out.empty()) out += ",";
            out += ElectionSignName(k);
        }
    return out.empty() ? std::string(ElectionSignName(0)) : out;
}

// ":ASPECT,...:ORB" after the planets; nothing of what is default.
std::string AspectsAndOrbText(AspectSet aspects, double orb, double defaultOrb) {
    std::string list;
    // When every bit of kAllAspects is set, no list is written. Otherwise the names follow bit
    // order 0 to 4.
    if ((aspects & kAllAspects) != kAllAspects)
        for (int i = 0; i < 5; ++i)
            if (aspects & (1u << i)) {
                if (!list.empty()) list += ",";
                list += ElectionAspectName(static_cast<EAspect>(i));
            }
    // The orb is compared exactly with the default the visitor passes: 0.0 for moon-applying and
    // 6.0 for aspects. With all aspects and an orb of 2, the text is "::2". Reader::AspectsAndOrb
    // skips its empty middle part and keeps the aspects as they were.
    const bool withOrb = orb != defaultOrb;
    if (withOrb) return ":" + list + ":" + DecimalText(orb);
    return list.empty() ? std::string() : ":" + list;
}

std::string PlanetText(EPlanet p) { return std::string(ElectionPlanetName(p)); }

// Reads one condition text. It holds the text for quoting in messages and a reference to the
// caller's error string, which Fail fills. Each check returns false through Fail, so callers stop
// at once with `return Fail(...)` and the first fault found is the one reported.
class Reader {
public:
    Reader(std::string_view text, std::string& error) : fText(text), fError(error) {}

    bool Read(std::vector<ElectionCondition>& out);

private:
    bool Fail(std::string message) {
        fError = std::move(message);
        return false;
    }
    std::string Quoted() const { return "'" + std::string(fText) + "'"; }
    std::string InThis() const { return " in the condition " + Quoted(); }

    bool Planet(std::string_view name, EPlanet& p) {
        if (auto x = ElectionPlanetOfName(name)) {
            p = *x;
            return true;
        }
        return Fail("unknown planet '" + std::string(name) + "'" + InThis() + " (the planets: " + PlanetList() + ")");
    }
    // Each comma part must name a sign, so an empty part, such as the one in "Leo,", matches no
    // name and fails.
    bool Signs(std::string_view list, SignSet& set) {
        set = 0;
        for (std::string_view name : Split(list, ',')) {
            const int s = ElectionSignOfName(name);
            if (s < 0) return Fail("unknown sign '" + std::string(name) + "'" + InThis());
            set |= SignBit(s);
        }
        if (set == 0) return Fail("no sign" + InThis());
        return true;
    }
    bool Orb(std::string_view text, double& orb) {
        // The range tops out at 29.999 and zero is refused afterwards, so accepted orbs are above
        // 0 and at most 29.999. Both "0" and "30" fail.
        auto degrees = ReadDecimal(text, 0, 29.999);
        if (!degrees || !(*degrees > 0))
            return Fail("the orb" + InThis() + " is a number of degrees above 0 and below 30");
        orb = *degrees;
        return true;
    }
    // The optional ":ASPECT,...[:ORB]" after the planets.
    bool AspectsAndOrb(const std::vector<std::string_view>& parts, AspectSet& aspects, double& orb) {
        // An empty aspect part, as in "Venus:" or "::2", keeps the caller's aspect set unchanged.
        // A given list replaces the set.
        if (parts.size() >= 2 && !parts[1].empty()) {
            aspects = 0;
            for (std::string_view a : Split(parts[1], ',')) {
                auto aspect = ElectionAspectOfName(a);
                if (!aspect)
                    return Fail("unknown aspect '" + std::string(a) + "'" + InThis() +
                                " (conjunction, sextile, square, trine, opposition)");
                aspects |= AspectBit(*aspect);
            }
        }
        // Only a third part carries an orb; without one, the caller's orb stays as it was.
        if (parts.size() == 3) return Orb(parts[2], orb);
        return true;
    }
    bool PlanetStates(EPlanet p, std::string_view key, std::string_view value, std::vector<ElectionCondition>& out);

    std::string_view fText;
    std::string& fError;
};

bool Reader::PlanetStates(EPlanet p, std::string_view key, std::string_view value,
                          std::vector<ElectionCondition>& out) {
    // Each state appends its own condition, so "Venus=direct,score>=3" gives two. A fault after
    // some states were appended leaves them in the scratch vector, which ReadElectionCondition
    // then drops.
    for (std::string_view state : Split(value, ',')) {
        if (state == "direct") {
            out.push_back(CondDirect{p});
        } else if (state == "not-combust") {
            if (p == EPlanet::Sun) return Fail("the Sun cannot be combust" + InThis());
            out.push_back(CondNotCombust{p});
        } else if (state == "not-under-beams") {
            if (p == EPlanet::Sun) return Fail("the Sun cannot be under its own beams" + InThis());
            out.push_back(CondNotUnderBeams{p});
        } else if (StartsWith(state, "score>=")) {
            // 7 skips "score>=", and the rest must be a whole number such as "3" or "-2".
            auto n = ReadInteger(state.substr(7), -20, 30);
            if (!n) return Fail("the score" + InThis() + " is a whole number from -20 to 30, such as score>=3");
            out.push_back(CondDignityScore{p, static_cast<int>(*n)});
        } else if (state == "angular") {
            out.push_back(CondHouseKind{p, EHouseKind::Angular});
        } else if (state == "succedent") {
            out.push_back(CondHouseKind{p, EHouseKind::Succedent});
        } else if (state == "cadent") {
            out.push_back(CondHouseKind{p, EHouseKind::Cadent});
        } else if (state == "domicile") {
            out.push_back(CondDignified{p, true, false});
        } else if (state == "exaltation" || state == "exalted") {
            out.push_back(CondDignified{p, false, true});
        } else if (state == "dignified") {
            out.push_back(CondDignified{p, true, true});
        } else {
            return Fail(std::string(key) +
                        "= takes direct, not-combust, not-under-beams, angular, succedent, cadent, domicile, "
                        "exaltation, dignified or score>=N, not '" +
                        std::string(state) + "'" + InThis());
        }
    }
    return true;
}

bool Reader::Read(std::vector<ElectionCondition>& out) {
    // Only the first '=' splits, so "Venus=score>=3" keeps "score>=3" as its value. An empty key
    // or an empty value fails here.
    const size_t eq = fText.find('=');
    if (eq == std::string_view::npos || eq == 0 || eq + 1 == fText.size())
        return Fail("cannot read the condition " + Quoted() + ": write it as NAME=VALUE");
    const std::string_view key = fText.substr(0, eq), value = fText.substr(eq + 1);
    // The fixed keys are matched case-sensitively and before any planet name. So "moon=direct" is
    // read by the moon branch and fails there, while "Moon=direct" reaches PlanetStates at the
    // end.
    if (key == "hour" || key == "day") {
        EPlanet p{};
        if (!Planet(value, p)) return false;
        if (key == "hour") out.push_back(CondHourRuler{p});
        else out.push_back(CondDayRuler{p});
        return true;
    }
    if (key == "hours") {
        if (value != "day" && value != "night")
            return Fail("hours= takes day or night, not '" + std::string(value) + "'" + InThis());
        out.push_back(CondDayHours{value == "day"});
        return true;
    }
    if (key == "moon") {
        if (value == "waxing" || value == "waning") {
            out.push_back(CondMoonPhase{value == "waxing"});
        } else if (value == "not-void" || value == "void") {
            // Without a suffix the orb is 0.0, which the writer leaves out.
            out.push_back(CondMoonVoid{value == "void", 0.0});
        } else if (StartsWith(value, "not-void:") || StartsWith(value, "void:")) {
            double orb = 0.0;
            // The orb starts after the first ':'. value[0] is 'v' only for the void forms, so it
            // sets isVoid.
            if (!Orb(value.substr(value.find(':') + 1), orb)) return false;
            out.push_back(CondMoonVoid{value[0] == 'v', orb});
        } else {
            return Fail("moon= takes waxing, waning, not-void or void, not '" + std::string(value) + "'" + InThis());
        }
        return true;
    }
    if (key == "moon-in" || key == "rising") {
        SignSet set = 0;
        if (!Signs(value, set)) return false;
        if (key == "moon-in") out.push_back(CondMoonInSigns{set});
        else out.push_back(CondRisingSign{set});
        return true;
    }
    if (key == "moon-applying") {
        // The value is never empty here, so Split gives at least one part.
        const std::vector<std::string_view> parts = Split(value, ':');
        if (parts.empty() || parts.size() > 3)
            return Fail("cannot read " + Quoted() + ": write moon-applying=PLANET[:ASPECT,...][:ORB]");
        CondMoonApplying c;
        // The literal "benefic", matched case-sensitively, leaves c.planet empty. Any other first
        // part must name a planet other than the Moon.
        if (parts[0] != "benefic") {
            EPlanet p{};
            if (!Planet(parts[0], p)) return false;
            if (p == EPlanet::Moon) return Fail("the Moon cannot apply to itself" + InThis());
            c.planet = p;
        }
        if (!AspectsAndOrb(parts, c.aspects, c.orb)) return false;
        out.push_back(c);
        return true;
    }
    if (key == "aspect" || key == "applying") {
        const std::vector<std::string_view> parts = Split(value, ':');
        // The first part must hold exactly two names separated by '/', so "Venus/Jupiter/Mars"
        // gives three and fails.
        const std::vector<std::string_view> pair = parts.empty() ? std::vector<std::string_view>{}
                                                                 : Split(parts[0], '/');
        if (parts.empty() || parts.size() > 3 || pair.size() != 2)
            return Fail("cannot read " + Quoted() + ": write " + std::string(key) +
                        "=PLANET/PLANET[:ASPECT,...][:ORB]");
        CondAspect c;
        c.applyingOnly = key == "applying";
        if (!Planet(pair[0], c.first) || !Planet(pair[1], c.second)) return false;
        if (c.first == c.second) return Fail("an aspect needs two different planets" + InThis());
        if (!AspectsAndOrb(parts, c.aspects, c.orb)) return false;
        out.push_back(c);
        return true;
    }
    if (key == "asc") {
        // "350-10"; a leading minus is no degree of longitude.
        const size_t dash = value.find('-', 1);
        std::optional<double> from, to;
        if (dash != std::string_view::npos) {
            from = ReadDecimal(value.substr(0, dash), 0, 360);
            to = ReadDecimal(value.substr(dash + 1), 0, 360);
        }
        // The span may wrap past 0. "350-10" gives (10 - 350 + 360) mod 360 = 20 and passes, while
        // "0-360" gives 0 and fails as no span.
        if (!from || !to || std::fmod(*to - *from + 360.0, 360.0) == 0.0)
            return Fail("cannot read " + Quoted() + ": write asc=FROM-TO with two different degrees from 0 to 360");
        // -0 is 0: the text written back never carries a sign.
        out.push_back(CondAscendantRange{*from + 0.0, *to + 0.0});
        return true;
    }
    // Any other key must be a planet name, matched in any case.
    if (auto p = ElectionPlanetOfName(key)) return PlanetStates(*p, key, value, out);
    return Fail("unknown condition '" + std::string(key) + "'" + InThis() +
                " (hour, day, hours, moon, moon-in, moon-applying, rising, asc, aspect, applying, or a planet: " +
                PlanetList() + ")");
}

}  // namespace

// Reads into a local vector, so a failure part-way through a planet's states leaves `out`
// untouched.
bool ReadElectionCondition(std::string_view text, std::vector<ElectionCondition>& out, std::string& error) {
    std::vector<ElectionCondition> read;
    Reader reader(text, error);
    if (!reader.Read(read)) return false;
    out.insert(out.end(), read.begin(), read.end());
    return true;
}

std::string ElectionConditionText(const ElectionCondition& condition) {
    // std::visit needs an overload for every alternative of ElectionCondition, so a new condition
    // kind fails to compile until it gets one here.
    struct Visitor {
        std::string operator()(const CondHourRuler& x) const { return "hour=" + PlanetText(x.planet); }
        std::string operator()(const CondDayRuler& x) const { return "day=" + PlanetText(x.planet); }
        std::string operator()(const CondDayHours& x) const { return x.day ? "hours=day" : "hours=night"; }
        std::string operator()(const CondMoonInSigns& x) const { return "moon-in=" + SignsText(x.signs); }
        std::string operator()(const CondMoonPhase& x) const { return x.waxing ? "moon=waxing" : "moon=waning"; }
        std::string operator()(const CondMoonVoid& x) const {
            std::string s = x.isVoid ? "moon=void" : "moon=not-void";
            // An orb of 0 is what the reader gives when there is no suffix, so it is left out.
            if (x.orb > 0) s += ":" + DecimalText(x.orb);
            return s;
        }
        std::string operator()(const CondMoonApplying& x) const {
            return "moon-applying=" + (x.planet ? PlanetText(*x.planet) : std::string("benefic")) +
                   AspectsAndOrbText(x.aspects, x.orb, 0.0);
        }
        std::string operator()(const CondRisingSign& x) const { return "rising=" + SignsText(x.signs); }
        std::string operator()(const CondAscendantRange& x) const {
            return "asc=" + DecimalText(x.from) + "-" + DecimalText(x.to);
        }
        std::string operator()(const CondDirect& x) const { return PlanetText(x.planet) + "=direct"; }
        std::string operator()(const CondNotCombust& x) const { return PlanetText(x.planet) + "=not-combust"; }
        std::string operator()(const CondNotUnderBeams& x) const {
            return PlanetText(x.planet) + "=not-under-beams";
        }
        std::string operator()(const CondAspect& x) const {
            return std::string(x.applyingOnly ? "applying=" : "aspect=") + PlanetText(x.first) + "/" +
                   PlanetText(x.second) + AspectsAndOrbText(x.aspects, x.orb, 6.0);
        }
        std::string operator()(const CondHouseKind& x) const {
            // A kind outside 0 to 2 falls back to "angular" instead of indexing past the table.
            static constexpr const char* kKinds[] = {"angular", "succedent", "cadent"};
            const int k = static_cast<int>(x.kind);
            return PlanetText(x.planet) + "=" + kKinds[k >= 0 && k < 3 ? k : 0];
        }
        std::string operator()(const CondDignityScore& x) const {
            return PlanetText(x.planet) + "=score>=" + std::to_string(x.minimum);
        }
        std::string operator()(const CondDignified& x) const {
            // Both flags write "dignified" and exaltation alone writes "exaltation". Anything
            // else, including neither flag, writes "domicile".
            const char* what = x.domicile && x.exaltation ? "dignified" : x.exaltation ? "exaltation" : "domicile";
            return PlanetText(x.planet) + "=" + what;
        }
    };
    return std::visit(Visitor{}, condition);
}

}  // namespace quorvel
