#pragma once
// The lots of the Greek and Latin authors beyond the hermetic ones. The
// catalogue is data: one row per lot, evaluated by one function. Each lot is
// A + B - C by day; a lot that reverses by sect is A + C - B by night.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// A term of a lot formula.
enum class LotTerm {
    Asc,
    Midheaven,
    Sun,
    Moon,
    Mercury,
    Venus,
    Mars,
    Jupiter,
    Saturn,
    Fortune,
    Spirit,
    Leo,              // 0 Leo, or its middle when counting by sign
    Cancer,           // 0 Cancer, or its middle when counting by sign
    SeventhSign,      // signs counted from the Ascendant's sign (which is the first)
    EighthSign,
    NinthSign,
    SecondPlace,      // "2nd" of the lord rule
    LordOfSecond,     // domicile lord of the 2nd sign
    NinthPlace,       // "9th" of the lord rule
    LordOfNinth,      // domicile lord of the 9th sign
    RulerOfAsc,       // domicile lord of the Ascendant's sign
    CancerDegrees15,  // 15 Cancer (105), whatever the counting rule says
};

// How a row is evaluated.
enum class LotRule {
    Formula,     // A + B - C, swapped by night when the row reverses
    Father,      // the three cases of the Father lot (Saturn combust or not)
    ShorterArc,  // A + the shorter arc between B and C
};

struct ExtendedLotRow {
    std::string_view name;         // identity, e.g. "Wealth2"
    std::string_view topic;
    std::string_view author;       // by day, and by night unless nightAuthor is set
    std::string_view nightAuthor;  // empty: same as author
    LotRule rule;
    LotTerm a, b, c;
    bool reverses;  // night formula is A + C - B
    bool counting;  // the counting (or lord) rule applies to this lot's point terms
};

// What the catalogue reads from a chart. Longitudes in degrees; they need not
// be normalised. Fortune and Spirit are the hermetic lots, computed first.
struct ExtendedLotInputs {
    double asc = 0, mc = 0;
    double sun = 0, moon = 0, mercury = 0, venus = 0, mars = 0, jupiter = 0, saturn = 0;
    double fortune = 0, spirit = 0;
    bool diurnal = false;
    bool countBySign = false;  // the chart's CountBySign
    bool useGreek = false;     // the chart's UseGreek
    int combustRange = 0;      // the chart's CombustRange, whole degrees
};

struct ExtendedLotResult {
    std::string name, topic, author;
    std::string formula;      // with glyph characters
    std::string longFormula;  // in words
    std::string description;
    double longitude = 0;  // in [0, 360)
};

// The texts of one lot as a chart shows them.
struct ExtendedLotTexts {
    std::string author, description, longFormula, formula;
};

// The 154 lots in computing order.
const std::vector<ExtendedLotRow>& ExtendedLotCatalogue();

// The row of the named lot, or nullptr.
const ExtendedLotRow* FindExtendedLotRow(std::string_view name);

// One lot for the given chart.
ExtendedLotResult CalculateExtendedLot(const ExtendedLotRow& row, const ExtendedLotInputs& in);

// Every lot of the catalogue, in catalogue order.
std::vector<ExtendedLotResult> CalculateExtendedLots(const ExtendedLotInputs& in);
// The same without copying texts: each lot's row, longitude and texts (which
// live as long as the program).
void ForEachExtendedLot(const ExtendedLotInputs& in,
                        const std::function<void(const ExtendedLotRow&, double, const ExtendedLotTexts&)>& visit);

// The result of the named lot in a list of results, or nullptr.
const ExtendedLotResult* FindExtendedLot(const std::vector<ExtendedLotResult>& results,
                                         std::string_view name);

// A formula in words turned into glyph characters: "Asc", "Fortune",
// "Spirit", the planet and sign names become their glyphs; "Midheaven",
// numbers and all other words stay.
std::string LotFormulaGlyphs(std::string_view longFormula, bool euroGlyph = false);

// The word of a term as written in LongFormula ("Asc", "Lord of 2nd", ...).
std::string_view LotTermWord(LotTerm term);

}  // namespace quorvel
