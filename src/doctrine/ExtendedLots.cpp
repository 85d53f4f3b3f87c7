/*
 * Evaluates each row of the extended lot catalogue for one chart, giving its longitude and its
 * display texts. MakePlan first settles a row's terms, its reversal and whether the night formula
 * is used. For the Father rule it picks one of three formulas by whether Saturn lies within the
 * combust range of the Sun. PlanLongitude then turns the terms into longitudes through TermValue
 * and combines them as A + B - C, A + C - B, or A plus the shorter arc between B and C. The texts
 * depend only on the row, the sect and the Father case, so CatalogueTexts builds them once per
 * catalogue row and variant, and CachedTexts finds a row's entry by its offset in the catalogue.
 */
#include "doctrine/ExtendedLots.h"

#include <functional>

#include <cctype>
#include <cmath>

#include "doctrine/DoctrineTables.h"
#include "doctrine/GlyphTable.h"

namespace quorvel {

namespace {

// fmod rather than repeated subtraction: a huge longitude must not hang, and
// one without a finite value lands on 0.
double Normalize(double x)
{
    if (x >= 0.0 && x < 360.0) return x;  // the usual case, without a division
    // A NaN or infinite longitude has no meaningful position and is mapped to 0.
    if (!std::isfinite(x)) return 0.0;
    // fmod keeps the sign of x, so -30 gives -30, which the next step lifts to 330; 725 gives 5.
    double r = std::fmod(x, 360.0);
    if (r < 0) r += 360.0;
    if (r >= 360.0) r = 0.0;  // -1e-17 + 360 rounds to 360
    return r;
}

int SignOf(double longitude)
{
    // Signs are whole 30-degree spans counted from 1: 45 / 30 = 1.5, truncated to 1, plus 1 gives
    // sign 2 (30 to 60). Normalize keeps the quotient below 12.
    int s = static_cast<int>(Normalize(longitude) / 30.0) + 1;
    return s > 12 ? 12 : s;
}

// Middle of the sign the longitude falls in: 45 is in sign 2, whose middle is 30 * 1 + 15 = 45; 61
// gives 75.
double SignMiddle(double longitude) { return 30.0 * (SignOf(longitude) - 1) + 15.0; }

// Start (or middle) of sign n counted around the zodiac; n may exceed 12.
double SignStart(int n, bool middle)
{
    while (n > 12) n -= 12;
    // Sign 12, and any n that the loop leaves below 1, starts at 330. Example: an Ascendant in
    // sign 8 counted 7 on gives n = 14, which wraps to 2, with start 30 and middle 45.
    double start = (n >= 1 && n <= 11) ? 30.0 * (n - 1) : 330.0;
    return middle ? start + 15.0 : start;
}

LotTerm PlanetTerm(std::string_view name)
{
    static constexpr LotTerm kTerms[] = {LotTerm::Sun,  LotTerm::Moon,    LotTerm::Mercury, LotTerm::Venus,
                                         LotTerm::Mars, LotTerm::Jupiter, LotTerm::Saturn};
    // The term is the kTerms entry at PlanetIndex's position; a negative index gives Sun.
    const int i = PlanetIndex(name);
    return i < 0 ? LotTerm::Sun : kTerms[i];  // every sign has a planet as lord
}

// Lord of the b-th sign counted inclusively from sign a.
LotTerm LordOfSignFrom(int a, int b)
{
    // The count is inclusive, because the first sign from a is a itself. From sign 11 the 2nd sign
    // is 12 and the 9th is 19, which wraps to 7.
    int n = a + b - 1;
    while (n > 12) n -= 12;
    // DomicileOfSign gives the lord's name, which PlanetTerm maps to its term.
    return PlanetTerm(DomicileOfSign(n));
}

double PointLongitude(LotTerm t, const ExtendedLotInputs& in)
{
    // Sign and place terms have no chart point of their own and give 0 here; TermValue resolves
    // them before it falls back to this switch.
    switch (t) {
    case LotTerm::Asc: return in.asc;
    case LotTerm::Midheaven: return in.mc;
    case LotTerm::Sun: return in.sun;
    case LotTerm::Moon: return in.moon;
    case LotTerm::Mercury: return in.mercury;
    case LotTerm::Venus: return in.venus;
    case LotTerm::Mars: return in.mars;
    case LotTerm::Jupiter: return in.jupiter;
    case LotTerm::Saturn: return in.saturn;
    case LotTerm::Fortune: return in.fortune;
    case LotTerm::Spirit: return in.spirit;
    default: return 0.0;
    }
}

bool IsSignCounted(LotTerm t)
{
    // The Ascendant and the seven planets are the points that move to their sign's middle under
    // the counting rule; Midheaven, Fortune and Spirit keep their exact longitude.
    switch (t) {
    case LotTerm::Asc:
    case LotTerm::Sun:
    case LotTerm::Moon:
    case LotTerm::Mercury:
    case LotTerm::Venus:
    case LotTerm::Mars:
    case LotTerm::Jupiter:
    case LotTerm::Saturn: return true;
    default: return false;
    }
}

// The longitude a term stands for. `middles` is true when the counting rule
// applies to this lot and the chart counts by sign.
double TermValue(LotTerm t, const ExtendedLotInputs& in, bool countBySign, bool middles)
{
    // The Ascendant's sign is the first sign for every counted term below.
    const int ascSign = SignOf(in.asc);
    switch (t) {
    // Leo and Cancer follow the chart's countBySign directly: 120 and 90 are the starts of those
    // signs, 135 and 105 their middles.
    case LotTerm::Leo: return countBySign ? 135.0 : 120.0;
    case LotTerm::Cancer: return countBySign ? 105.0 : 90.0;
    // The counted signs follow the chart's setting whatever the row says. The places and lords
    // below follow `middles`, which also needs the row's counting flag.
    case LotTerm::SeventhSign: return SignStart(ascSign + 6, countBySign);
    case LotTerm::EighthSign: return SignStart(ascSign + 7, countBySign);
    case LotTerm::NinthSign: return SignStart(ascSign + 8, countBySign);
    case LotTerm::SecondPlace: return SignStart(ascSign + 1, middles);
    case LotTerm::NinthPlace: return SignStart(ascSign + 8, middles);
    case LotTerm::LordOfSecond:
    case LotTerm::LordOfNinth: {
        // This is the lord of the 2nd or 9th sign from the Ascendant's sign, read as that planet's
        // longitude. Under `middles` it moves to the middle of the sign the lord occupies.
        double lord = PointLongitude(LordOfSignFrom(ascSign, t == LotTerm::LordOfSecond ? 2 : 9), in);
        return middles ? SignMiddle(lord) : lord;
    }
    // The Ascendant's lord is never moved to a sign middle.
    case LotTerm::RulerOfAsc: return PointLongitude(LordOfSignFrom(ascSign, 1), in);
    case LotTerm::CancerDegrees15: return 105.0;
    default: break;
    }
    double v = PointLongitude(t, in);
    // For the remaining point terms, only sign-counted points move under `middles`: a Sun at 47
    // becomes 45, while Fortune at 47 stays 47.
    return (middles && IsSignCounted(t)) ? SignMiddle(v) : v;
}

std::string Subject(std::string_view topic)
{
    // The subject is the text before the first " (": "Victory (nikeh)" gives "victory". When there
    // is none, find returns npos and the whole topic is kept.
    std::string s(topic.substr(0, topic.find(" (")));
    // The cast to unsigned char is needed because passing a negative char value to tolower is
    // undefined.
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

std::string Description(std::string_view author, std::string_view topic, bool reverses)
{
    // "All" is shown as "Common", e.g. "Common lot of victory, reverses by sect".
    std::string source = author == "All" ? std::string("Common") : std::string(author);
    return source + " lot of " + Subject(topic) + (reverses ? ", reverses by sect" : ", does not reverse by sect");
}

std::string Words(LotTerm a, LotTerm b, LotTerm c)
{
    return std::string(LotTermWord(a)) + " + " + std::string(LotTermWord(b)) + " - " +
           std::string(LotTermWord(c));
}

}  // namespace

std::string_view LotTermWord(LotTerm term)
{
    // These words are what LotFormulaGlyphs later scans, and any word that is itself a listed name
    // becomes a glyph. So "Lord of 2nd" stays as it is, while the "Cancer" of "[15?]Degrees of
    // Cancer" becomes a glyph.
    switch (term) {
    case LotTerm::Asc: return "Asc";
    case LotTerm::Midheaven: return "Midheaven";
    case LotTerm::Sun: return "Sun";
    case LotTerm::Moon: return "Moon";
    case LotTerm::Mercury: return "Mercury";
    case LotTerm::Venus: return "Venus";
    case LotTerm::Mars: return "Mars";
    case LotTerm::Jupiter: return "Jupiter";
    case LotTerm::Saturn: return "Saturn";
    case LotTerm::Fortune: return "Fortune";
    case LotTerm::Spirit: return "Spirit";
    case LotTerm::Leo: return "Leo";
    case LotTerm::Cancer: return "Cancer";
    case LotTerm::SeventhSign: return "7th sign";
    case LotTerm::EighthSign: return "8th sign";
    case LotTerm::NinthSign: return "9th sign";
    case LotTerm::SecondPlace: return "2nd";
    case LotTerm::LordOfSecond: return "Lord of 2nd";
    case LotTerm::NinthPlace: return "9th";
    case LotTerm::LordOfNinth: return "Lord of 9th";
    case LotTerm::RulerOfAsc: return "Ruler of Asc";
    case LotTerm::CancerDegrees15: return "[15?]Degrees of Cancer";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

std::string LotFormulaGlyphs(std::string_view text, bool euroGlyph)
{
    struct Pair {
        std::string_view word, glyph;
    };
    // Capricorn is handled apart from this table because its glyph depends on euroGlyph.
    static constexpr Pair kWords[] = {
        {"Asc", glyph::AscendantAlt}, {"Fortune", glyph::Fortune}, {"Spirit", glyph::Spirit},
        {"Sun", glyph::Sun},          {"Moon", glyph::Moon},       {"Mercury", glyph::Mercury},
        {"Venus", glyph::Venus},      {"Mars", glyph::Mars},       {"Jupiter", glyph::Jupiter},
        {"Saturn", glyph::Saturn},    {"Aries", glyph::Aries},     {"Taurus", glyph::Taurus},
        {"Gemini", glyph::Gemini},    {"Cancer", glyph::Cancer},   {"Leo", glyph::Leo},
        {"Virgo", glyph::Virgo},      {"Libra", glyph::Libra},     {"Scorpio", glyph::Scorpio},
        {"Sagittarius", glyph::Sagittarius}, {"Aquarius", glyph::Aquarius},
        {"Pisces", glyph::Pisces},
    };
    auto isLetter = [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; };
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Anything that is not a letter, including digits, spaces, signs and brackets, is copied
        // one byte at a time.
        if (!isLetter(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && isLetter(text[j])) ++j;
        // A whole run of letters is one word, so only exact names match: "Ascendant" is not the
        // "Asc" entry and stays as it is.
        std::string_view word = text.substr(i, j - i);
        std::string_view replacement = word;
        if (word == "Capricorn") {
            replacement = euroGlyph ? glyph::CapricornEuro : glyph::Capricorn;
        } else {
            for (const Pair& p : kWords) {
                if (p.word == word) {
                    replacement = p.glyph;
                    break;
                }
            }
        }
        // Words that match no entry are copied unchanged.
        out += replacement;
        i = j;
    }
    return out;
}

namespace {

// The terms, reversal and texts chosen for one lot in one chart.
struct LotPlan {
    LotTerm a, b, c;
    bool reverses;
    int fatherCase;  // -1 not the Father lot; 0 Valens, 1 combust, 2 Saturn free
    bool night;      // the night formula is used
};

LotPlan MakePlan(const ExtendedLotRow& row, const ExtendedLotInputs& in)
{
    // Non-Father rows keep the row's terms and reversal as they are.
    LotPlan p{row.a, row.b, row.c, row.reverses, -1, false};
    if (row.rule == LotRule::Father) {
        const double sat = Normalize(in.saturn), sun = Normalize(in.sun);
        // Saturn is combust when its separation from the Sun, measured either way round, is below
        // combustRange. Saturn 100 and Sun 95 give 5 and 355, and a range of 10 exceeds 5. A
        // separation exactly equal to the range is not combust.
        const bool combust =
            in.combustRange > Normalize(sat - sun) || in.combustRange > Normalize(sun - sat);
        // Term a stays the row's own; only b, c, the reversal and the case change.
        if (combust && in.useGreek) {
            p.b = LotTerm::Jupiter, p.c = LotTerm::Sun, p.reverses = true, p.fatherCase = 0;
        } else if (combust) {
            p.b = LotTerm::Jupiter, p.c = LotTerm::Mars, p.reverses = false, p.fatherCase = 1;
        } else {
            p.b = LotTerm::Saturn, p.c = LotTerm::Sun, p.reverses = true, p.fatherCase = 2;
        }
    }
    // Shorter-arc rows never use the night formula, even when they reverse. A row that does not
    // reverse uses the day formula in both sects.
    p.night = p.reverses && !in.diurnal && row.rule != LotRule::ShorterArc;
    return p;
}

double PlanLongitude(const ExtendedLotRow& row, const LotPlan& p, const ExtendedLotInputs& in)
{
    // The counting rule needs both the row's flag and the chart's setting.
    const bool middles = row.counting && in.countBySign;
    const double va = TermValue(p.a, in, in.countBySign, middles);
    const double vb = TermValue(p.b, in, in.countBySign, middles);
    const double vc = TermValue(p.c, in, in.countBySign, middles);
    if (row.rule == LotRule::ShorterArc) {
        // The arc between B and C is folded to at most 180: B 350 and C 10 give 340, folded to 20.
        // The lot is then A + 20, by day and by night.
        double d = std::fabs(Normalize(vb) - Normalize(vc));
        if (d > 180.0) d = 360.0 - d;
        return Normalize(va + d);
    }
    // By night B and C swap roles, giving A + C - B.
    return p.night ? Normalize(va + vc - vb) : Normalize(va + vb - vc);
}

ExtendedLotTexts BuildTexts(const ExtendedLotRow& row, const LotPlan& p, bool diurnal)
{
    ExtendedLotTexts t;
    // A night chart shows nightAuthor when the row sets one, and the default description below is
    // then built from that author.
    t.author = std::string((!diurnal && !row.nightAuthor.empty()) ? row.nightAuthor : row.author);
    // The Father lot's three cases replace both the author and the description.
    switch (p.fatherCase) {
    case 0:
        t.author = "Valens";
        t.description = "Used by Valens when Saturn is combust, reversed by sect";
        break;
    case 1:
        t.author = "Dorotheus, Paulus";
        t.description = "Used when Saturn is combust, not reversed by sect";
        break;
    case 2:
        t.author = "Dorotheus, Paulus";
        t.description = "Used by Dorotheus and Paulus when Saturn is not combust, reversed by sect";
        break;
    default: t.description = Description(t.author, row.topic, p.reverses);
    }
    // Shorter-arc rows are written with the arc in parentheses. Night rows list their terms in the
    // order used, A + C - B. Day rows are tagged Lot[D] when they reverse, and Lot[D/N] when one
    // formula serves both sects.
    if (row.rule == LotRule::ShorterArc)
        t.longFormula = "Lot = " + std::string(LotTermWord(p.a)) + " + (" + std::string(LotTermWord(p.b)) + " - " +
                        std::string(LotTermWord(p.c)) + ")";
    else if (p.night)
        t.longFormula = "Lot[N] = " + Words(p.a, p.c, p.b);
    else
        t.longFormula = (p.reverses ? "Lot[D] = " : "Lot[D/N] = ") + Words(p.a, p.b, p.c);
    // Built with the default glyph set, so a Capricorn in these formulas uses glyph::Capricorn,
    // not the European form.
    t.formula = LotFormulaGlyphs(t.longFormula);
    return t;
}

// The texts depend only on the row, the sect and the Father lot's case, so
// they are built once for the whole catalogue and never change afterwards.
constexpr int kVariants = 8;  // (fatherCase + 1) * 2 + diurnal
// fatherCase -1 to 2 combined with the sect gives 0 to 7. For example, the Father's combust case 1
// in a night chart is (1 + 1) * 2 + 0 = 4.
int VariantOf(const LotPlan& p, bool diurnal) { return (p.fatherCase + 1) * 2 + (diurnal ? 1 : 0); }

const std::vector<ExtendedLotTexts>& CatalogueTexts()
{
    // Built once, on the first call; a function-local static is initialised only once, even with
    // several threads.
    static const std::vector<ExtendedLotTexts> texts = [] {
        const auto& rows = ExtendedLotCatalogue();
        // Slots that no row uses stay as empty texts: ordinary rows fill only variants 0 and 1,
        // Father rows only variants 2 to 7.
        std::vector<ExtendedLotTexts> out(rows.size() * kVariants);
        for (size_t i = 0; i < rows.size(); ++i) {
            for (int variant = 0; variant < kVariants; ++variant) {
                const int fatherCase = variant / 2 - 1;
                const bool diurnal = variant % 2 == 1;
                if ((fatherCase >= 0) != (rows[i].rule == LotRule::Father)) continue;
                // Inputs that select this variant: sect, and Saturn's state for the Father lot.
                ExtendedLotInputs in;
                in.diurnal = diurnal;
                in.useGreek = fatherCase == 0;
                // Saturn and the Sun both default to 0, so their separation is 0. A range of 10
                // makes Saturn combust, and useGreek then picks case 0 or 1. A range of 0 is never
                // above 0, which gives case 2.
                in.combustRange = fatherCase == 2 ? 0 : 10;
                out[i * kVariants + variant] = BuildTexts(rows[i], MakePlan(rows[i], in), diurnal);
            }
        }
        return out;
    }();
    return texts;
}

const ExtendedLotTexts* CachedTexts(const ExtendedLotRow& row, const LotPlan& p, bool diurnal)
{
    const auto& rows = ExtendedLotCatalogue();
    // A row that is not an element of the catalogue, such as a copy, has no slot and gives
    // nullptr.
    if (rows.empty() || &row < rows.data() || &row >= rows.data() + rows.size()) return nullptr;
    // The slot is the row's offset in the catalogue times kVariants, plus its variant. Row 3 in a
    // day chart with no Father case is 3 * 8 + 1 = 25.
    return &CatalogueTexts()[static_cast<size_t>(&row - rows.data()) * kVariants + VariantOf(p, diurnal)];
}

}  // namespace

ExtendedLotResult CalculateExtendedLot(const ExtendedLotRow& row, const ExtendedLotInputs& in)
{
    const LotPlan plan = MakePlan(row, in);
    ExtendedLotResult r;
    r.name = row.name;
    r.topic = row.topic;
    r.longitude = PlanLongitude(row, plan, in);
    const ExtendedLotTexts* cached = CachedTexts(row, plan, in.diurnal);
    // A row outside the catalogue has its texts built afresh for this call.
    const ExtendedLotTexts texts = cached ? *cached : BuildTexts(row, plan, in.diurnal);
    r.author = texts.author;
    r.description = texts.description;
    r.longFormula = texts.longFormula;
    r.formula = texts.formula;
    return r;
}

std::vector<ExtendedLotResult> CalculateExtendedLots(const ExtendedLotInputs& in)
{
    const auto& rows = ExtendedLotCatalogue();
    std::vector<ExtendedLotResult> out;
    out.reserve(rows.size());
    for (const ExtendedLotRow& row : rows) out.push_back(CalculateExtendedLot(row, in));
    return out;
}

void ForEachExtendedLot(const ExtendedLotInputs& in,
                        const std::function<void(const ExtendedLotRow&, double, const ExtendedLotTexts&)>& visit)
{
    for (const ExtendedLotRow& row : ExtendedLotCatalogue()) {
        const LotPlan plan = MakePlan(row, in);
        // Every row here is an element of the catalogue, so CachedTexts finds its slot. The texts
        // handed to visit are elements of the static cache.
        visit(row, PlanLongitude(row, plan, in), *CachedTexts(row, plan, in.diurnal));
    }
}

const ExtendedLotRow* FindExtendedLotRow(std::string_view name)
{
    // Linear search; the first row with the name wins.
    for (const ExtendedLotRow& row : ExtendedLotCatalogue())
        if (row.name == name) return &row;
    return nullptr;
}

const ExtendedLotResult* FindExtendedLot(const std::vector<ExtendedLotResult>& results,
                                         std::string_view name)
{
    // The pointer is into results and stays valid only while that vector is unchanged.
    for (const ExtendedLotResult& r : results)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace quorvel
