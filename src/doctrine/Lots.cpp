// The lot calculations of TCMChartData: the hermetic lots with their user
// options, and the glue to the extended catalogue.
#include "doctrine/Lots.h"

#include <array>
#include <iterator>
#include <string>

#include "doctrine/CMChartData.h"
#include "doctrine/DoctrineTables.h"
#include "doctrine/ExtendedLots.h"

namespace quorvel {

namespace {

// The terms the hermetic rows below use; every row computes Asc + plus - minus.
enum class Term { Asc, Fortune, Spirit, Mercury, Venus, Mars, Jupiter, Saturn };

// These words are spelled as LotFormulaGlyphs expects them, so each becomes its glyph in the
// formula.
std::string_view TermWord(Term t) {
    switch (t) {
    case Term::Asc: return "Asc";
    case Term::Fortune: return "Fortune";
    case Term::Spirit: return "Spirit";
    case Term::Mercury: return "Mercury";
    case Term::Venus: return "Venus";
    case Term::Mars: return "Mars";
    case Term::Jupiter: return "Jupiter";
    case Term::Saturn: return "Saturn";
    }
    return "";
}

// Which option set a row of the five lots below Basis belongs to.
enum class LotCase {
    SchmidtValens,  // UseSchmidt and UseValensErosNec
    SchmidtOnly,    // UseSchmidt alone
    Schmidt,        // UseSchmidt, either way
    DayValens,      // day chart, UseValensErosNec
    DayOther,       // day chart otherwise
    Day,            // day chart, either way
    NightValens,
    NightOther,
    Night,
};

// One alternative of one of the five lots. CalculateHermeticLots writes only the rows whose `when`
// the chart's options select.
struct LotRow {
    LotCase when;
    std::string_view lot;
    Term plus, minus;    // Asc + plus - minus
    std::string_view tag;  // "Lot[D]", "Lot[N]", "Lot[D/N]" or "Lot"
    std::string_view author;
    std::string_view topic;
    std::string_view description;
};

// For each combination of UseSchmidt, UseValensErosNec and sect, exactly five rows apply, one each
// for Necessity, Eros, Courage, Victory and Nemesis. For example, a day chart without UseSchmidt
// but with UseValensErosNec takes the two DayValens rows and the three Day rows.
constexpr LotRow kLotRows[] = {
    {LotCase::SchmidtValens, "Eros", Term::Spirit, Term::Fortune, "Lot[D/N]", "Valens", "Eros (Valens)",
     "Valens Lot of Eros based on Fortune and Spirit"},
    {LotCase::SchmidtValens, "Necessity", Term::Fortune, Term::Spirit, "Lot[D/N]", "Paulus", "Necessity (Valens)",
     "Valens Lot of Necessity based on Fortune and Spirit"},
    {LotCase::SchmidtOnly, "Necessity", Term::Mercury, Term::Fortune, "Lot", "All", "Necessity",
     "Paulus Lot based on Mercury"},
    {LotCase::SchmidtOnly, "Eros", Term::Venus, Term::Spirit, "Lot", "All", "Eros", "Paulus Lot based on Venus"},
    {LotCase::Schmidt, "Courage", Term::Mars, Term::Fortune, "Lot", "All", "Courage", "Lot based on Mars"},
    {LotCase::Schmidt, "Victory", Term::Jupiter, Term::Spirit, "Lot", "All", "Victory (nikeh)", "Lot based on Jupiter"},
    {LotCase::Schmidt, "Nemesis", Term::Saturn, Term::Fortune, "Lot", "All", "Nemesis", "Lot based on Saturn"},
    {LotCase::DayValens, "Necessity", Term::Fortune, Term::Spirit, "Lot[D]", "All", "Necessity (Valens)",
     "Valens Lot of Necessity based on Fortune and Spirit"},
    {LotCase::DayValens, "Eros", Term::Spirit, Term::Fortune, "Lot[D]", "All", "Eros (Valens)",
     "Valens Lot of Eros based on Fortune and Spirit"},
    {LotCase::DayOther, "Necessity", Term::Fortune, Term::Mercury, "Lot[D]", "All", "Necessity (Paulus)",
     "Lot based on Mercury"},
    {LotCase::DayOther, "Eros", Term::Venus, Term::Spirit, "Lot[D]", "All", "Eros (Paulus)", "Lot based on Venus"},
    {LotCase::Day, "Courage", Term::Fortune, Term::Mars, "Lot[D]", "All", "Courage (tolmeh)", "Lot based on Mars"},
    {LotCase::Day, "Victory", Term::Jupiter, Term::Spirit, "Lot[D]", "All", "Victory (nikeh)", "Lot based on Jupiter"},
    {LotCase::Day, "Nemesis", Term::Fortune, Term::Saturn, "Lot[D]", "All", "Nemesis", "Lot based on Saturn"},
    {LotCase::NightValens, "Eros", Term::Fortune, Term::Spirit, "Lot[N]", "Valens", "Eros (Valens)",
     "Valens Lot of Eros based on Fortune and Spirit"},
    {LotCase::NightValens, "Necessity", Term::Spirit, Term::Fortune, "Lot[N]", "Valens", "Necessity (Valens)",
     "Valens Lot of Necessity based on Fortune and Spirit"},
    // The system's own descriptions of these rows name the planet by its glyph.
    {LotCase::NightOther, "Necessity", Term::Mercury, Term::Fortune, "Lot[N]", "Paulus", "Necessity (Paulus)",
     "Lot based on \u00D2"},
    {LotCase::NightOther, "Eros", Term::Spirit, Term::Venus, "Lot[N]", "Paulus", "Eros (Paulus)", "Lot based on \u00D3"},
    {LotCase::Night, "Courage", Term::Mars, Term::Fortune, "Lot[N]", "All", "Courage (tolmeh)", "Lot based on Mars"},
    {LotCase::Night, "Victory", Term::Spirit, Term::Jupiter, "Lot[N]", "All", "Victory", "Lot based on Jupiter"},
    {LotCase::Night, "Nemesis", Term::Saturn, Term::Fortune, "Lot[N]", "All", "Nemesis", "Lot based on \u00D6"},
};

// The formulas of the rows above and of Fortune and Spirit, in words and in
// glyphs (plain and with the European glyphs), made once: every cast of a
// chart names the same few formulas.
struct FormulaTexts {
    std::string words;
    // Indexed by the chart's fEuroGlyph: [0] uses the plain Capricorn glyph, [1] the European one.
    std::array<std::string, 2> glyphs;  // [euroGlyph]
};

// The glyph texts are made before words is moved into the struct, while it still holds the text.
FormulaTexts MakeFormula(std::string words) {
    FormulaTexts f;
    f.glyphs = {LotFormulaGlyphs(words, false), LotFormulaGlyphs(words, true)};
    f.words = std::move(words);
    return f;
}

struct HermeticFormulas {
    std::array<FormulaTexts, std::size(kLotRows)> rows;
    // Each row's lot among the hermetic lots (the chart's first lots, in kHermeticLotNames order).
    std::array<std::size_t, std::size(kLotRows)> rowLot{};
    // [day][dayFormula]: Fortune's and Spirit's.
    std::array<std::array<FormulaTexts, 2>, 2> fortune, spirit;
};

// Built once, on first use, and shared by every chart.
const HermeticFormulas& Formulas() {
    static const HermeticFormulas t = [] {
        HermeticFormulas h;
        for (std::size_t i = 0; i < std::size(kLotRows); ++i) {
            const LotRow& row = kLotRows[i];
            for (std::size_t k = 0; k < kHermeticLotNames.size(); ++k)
                if (kHermeticLotNames[k] == row.lot) h.rowLot[i] = k;
            // For example, the Day Courage row reads "Lot[D] = Asc + Fortune - Mars".
            h.rows[i] = MakeFormula(std::string(row.tag) + " = Asc + " + std::string(TermWord(row.plus)) + " - " +
                                    std::string(TermWord(row.minus)));
        }
        for (int day = 0; day < 2; ++day)
            for (int dayFormula = 0; dayFormula < 2; ++dayFormula) {
                const std::string tag = day ? "Lot[D]" : "Lot[N]";
                // With the day formula, Fortune is Asc + Moon - Sun and Spirit is the reverse. The
                // tag follows the chart's sect, not the formula chosen, so a Valens night chart
                // using the day formula shows "Lot[N] = Asc + Moon - Sun".
                h.fortune[day][dayFormula] = MakeFormula(tag + (dayFormula ? " = Asc + Moon - Sun" : " = Asc + Sun - Moon"));
                h.spirit[day][dayFormula] = MakeFormula(tag + (dayFormula ? " = Asc + Sun - Moon" : " = Asc + Moon - Sun"));
            }
        return h;
    }();
    return t;
}

}  // namespace

// The longitude is always written, and each text only when it differs from the stored one. An
// empty formula is rebuilt from the words with the chart's fEuroGlyph.
void TCMChartData::SetLot(TLot& lot, double longitude, std::string_view longFormula, std::string_view formula,
                          std::string_view author, std::string_view topic, std::string_view description) {
    lot.SetEcLongitude(longitude);
    // A lot's texts are mostly those of its last cast: only what differs is written.
    if (lot.LongFormula() != longFormula) lot.SetLongFormula(longFormula);
    if (formula.empty())
        lot.SetFormula(LotFormulaGlyphs(longFormula, fEuroGlyph));
    else if (lot.Formula() != formula)
        lot.SetFormula(formula);
    if (lot.Author() != author) lot.SetAuthor(author);
    if (lot.Topic() != topic) lot.SetTopic(topic);
    if (lot.Description() != description) lot.SetDescription(description);
}

void TCMChartData::CalculateHermeticLots() {
    const double asc = Ascendant().EcLongitude();
    const double sun = Sun().EcLongitude();
    const double moon = Moon().EcLongitude();
    const bool day = IsDiurnal();

    // 1. Fortune and Spirit.
    static constexpr std::string_view kFortuneTopic = "Fortune (tucheh)";
    static constexpr std::string_view kSpiritTopic = "Spirit (daimohn)";
    static constexpr std::string_view kFortuneText = "Pertains to health, bodily injury, finances";
    static constexpr std::string_view kSpiritText = "Pertains to action and reputation, travel or sojourns";
    // This is the Moon's distance past the Ascendant in zodiacal order. Asc 100 and Moon 300 give
    // 200, which counts as moonAbove; Moon 250 gives 150, which does not.
    const bool moonAbove = NormalizeDegrees(moon - asc) >= 180.0;
    // A day chart always uses the day formula. A night chart uses it only when fValensFortune is
    // set and moonAbove is false.
    const bool dayFormula = day || (fValensFortune && !moonAbove);
    // Valens is credited in every night chart with fValensFortune, whichever formula the Moon's
    // position selects.
    const std::string_view author = day || !fValensFortune ? "All" : "Valens";
    const std::string_view fortuneText = !day && fValensFortune && !moonAbove
                                             ? "Valens says use day formula when Moon is below horizon"
                                             : kFortuneText;
    const HermeticFormulas& formulas = Formulas();
    const FormulaTexts& fortuneWords = formulas.fortune[day][dayFormula];
    const FormulaTexts& spiritWords = formulas.spirit[day][dayFormula];
    // The day formula gives Fortune = Asc + Moon - Sun and Spirit = Asc + Sun - Moon; the night
    // formula swaps them.
    const double fortune = dayFormula ? asc + moon - sun : asc + sun - moon;
    const double spirit = dayFormula ? asc + sun - moon : asc + moon - sun;
    SetLot(Fortune(), fortune, fortuneWords.words, fortuneWords.glyphs[fEuroGlyph], author, kFortuneTopic,
           fortuneText);
    SetLot(Spirit(), spirit, spiritWords.words, spiritWords.glyphs[fEuroGlyph], author, kSpiritTopic, kSpiritText);

    // 2. Exaltation: from the Sun's exaltation degree by day, the Moon's by night.
    if (day)
        SetLot(Exalt(), asc + 19 - sun, "Lot[D] = Asc + 19 Aries - Sun", "Lot[D] = \u00E8 + 19 \u00C0 - \u00D0", "All",
               "Exaltation (hupsoma)", "Eminence indicator");
    else
        SetLot(Exalt(), asc + 33 - moon, "Lot[N] = Asc + 3 Taurus - Moon", "Lot[N] = \u00E8 +  3 \u00C1 - \u00D1",
               "All", "Exaltation (hupsoma)", "Eminence indicator");

    // 3. Houses counted from Fortune follow the new Fortune.
    fContext->FortuneSign = Fortune().Sign();

    // 4. Basis: the shorter way between Fortune and Spirit, cast from the Ascendant.
    const double f = Fortune().EcLongitude();
    const double s = Spirit().EcLongitude();
    // These are the two ways round between the lots, and the smaller is the shorter arc. Fortune
    // 10 and Spirit 350 give 20 and 340, so Basis is Asc + 20.
    const double d1 = NormalizeDegrees(f - s);
    const double d2 = NormalizeDegrees(s - f);
    SetLot(Basis(), asc + (d1 > d2 ? d2 : d1), "Lot = Asc + Fortune - Spirit (or reverse)",
           "Lot = \u00E8 + \u00EC - \u00EB (or reverse)", "All", "Basis (basis)",
           "Lot always below horizon: cast from shortest distance between fortune and spirit");

    // 5. Necessity, Eros, Courage, Victory, Nemesis by the options.
    auto value = [&](Term t) {
        // Fortune and Spirit come from f and s, the values read back after this cast's SetLot, so
        // the five lots below build on the new Fortune and Spirit.
        switch (t) {
        case Term::Asc: return asc;
        case Term::Fortune: return f;
        case Term::Spirit: return s;
        case Term::Mercury: return Mercury().EcLongitude();
        case Term::Venus: return Venus().EcLongitude();
        case Term::Mars: return Mars().EcLongitude();
        case Term::Jupiter: return Jupiter().EcLongitude();
        case Term::Saturn: return Saturn().EcLongitude();
        }
        return 0.0;
    };
    auto applies = [&](LotCase c) {
        switch (c) {
        // UseSchmidt overrides the sect. Without it, the Valens option and the sect together
        // choose the rows.
        case LotCase::SchmidtValens: return fUseSchmidt && fUseValensErosNec;
        case LotCase::SchmidtOnly: return fUseSchmidt && !fUseValensErosNec;
        case LotCase::Schmidt: return fUseSchmidt;
        case LotCase::DayValens: return !fUseSchmidt && day && fUseValensErosNec;
        case LotCase::DayOther: return !fUseSchmidt && day && !fUseValensErosNec;
        case LotCase::Day: return !fUseSchmidt && day;
        case LotCase::NightValens: return !fUseSchmidt && !day && fUseValensErosNec;
        case LotCase::NightOther: return !fUseSchmidt && !day && !fUseValensErosNec;
        case LotCase::Night: return !fUseSchmidt && !day;
        }
        return false;
    };
    for (std::size_t i = 0; i < std::size(kLotRows); ++i) {
        const LotRow& row = kLotRows[i];
        if (!applies(row.when)) continue;
        const FormulaTexts& words = formulas.rows[i];
        // rowLot sends each selected row to its lot's slot in fLots, so each of the five lots is
        // written by whichever of its alternatives applies.
        SetLot(*fLots[formulas.rowLot[i]], asc + value(row.plus) - value(row.minus), words.words,
               words.glyphs[fEuroGlyph], row.author, row.topic, row.description);
    }
}

void TCMChartData::CalculateExtendedLots() {
    ExtendedLotInputs in;
    in.asc = Ascendant().EcLongitude();
    in.mc = Midheaven().EcLongitude();
    in.sun = Sun().EcLongitude();
    in.moon = Moon().EcLongitude();
    in.mercury = Mercury().EcLongitude();
    in.venus = Venus().EcLongitude();
    in.mars = Mars().EcLongitude();
    in.jupiter = Jupiter().EcLongitude();
    in.saturn = Saturn().EcLongitude();
    in.fortune = Fortune().EcLongitude();
    in.spirit = Spirit().EcLongitude();
    in.diurnal = IsDiurnal();
    in.countBySign = fCountBySign;
    in.useGreek = fUseGreek;
    in.combustRange = fCombustRange;
    // Each row's offset from the start of the catalogue indexes fExtendedLotOfRow.
    const ExtendedLotRow* const first = ExtendedLotCatalogue().data();
    ForEachExtendedLot(in, [this, first](const ExtendedLotRow& row, double longitude, const ExtendedLotTexts& t) {
        const auto i = static_cast<std::size_t>(&row - first);
        // A row beyond the prepared table is looked up by name, and a lot the chart lacks is
        // skipped.
        TLot* lot = i < fExtendedLotOfRow.size() ? fExtendedLotOfRow[i] : Lot(row.name);
        if (!lot) return;
        // Unlike SetLot, this writes every text on each cast.
        lot->SetEcLongitude(longitude);
        lot->SetTopic(row.topic);
        lot->SetAuthor(t.author);
        lot->SetFormula(t.formula);
        lot->SetLongFormula(t.longFormula);
        lot->SetDescription(t.description);
    });
}

void TCMChartData::CalculateLots() {
    // The hermetic lots must come first, because the extended inputs read Fortune and Spirit from
    // them.
    CalculateHermeticLots();
    CalculateExtendedLots();
}

}  // namespace quorvel
