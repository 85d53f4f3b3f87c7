// quorvel-cli point: everything the doctrine says about one zodiacal degree.
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CliArgs.h"
#include "Commands.h"
#include "doctrine/DoctrineTables.h"
#include "doctrine/GlyphTable.h"
#include "doctrine/Position.h"

namespace quorvel::cli {

namespace {

// Printed alone for --help, and after the message of every argument error through the fail lambda.
constexpr const char* kUsage =
    "usage: quorvel-cli point --longitude L [--day|--night] [--bounds egyptian|ptolemy|valens|chaldean]\n"
    "                         [--trigons dorotheus|ptolemy] [--exalt-nn] [--asc L] [--glyphs] [--json]\n"
    "\n"
    "Everything the doctrine says about one ecliptic longitude L (degrees, any value;\n"
    "it is brought into 0..360): the position texts, sign and element, domicile,\n"
    "detriment, exaltation, fall, the triplicity lords, bound, decan, moira and\n"
    "almuten, the qualities of the degree, its dwadasamsa and dodekatemorion.\n"
    "\n"
    "  --day, --night   sect of the chart (night by default)\n"
    "  --bounds NAME    bound system (egyptian by default)\n"
    "  --trigons NAME   triplicity lords of Dorotheus (default) or Ptolemy\n"
    "  --exalt-nn       the North Node is exalted in Gemini, the South Node in Sagittarius\n"
    "  --asc L          Ascendant longitude: adds the whole-sign house and its cosmic state\n"
    "  --glyphs         astrological symbols (Unicode) instead of names\n"
    "  --json           one JSON object whose keys are the property names\n";

// Accepts any decimal from -1e9 to 1e9 and returns no value for unreadable or out-of-range text;
// both callers then report "is not a longitude" and exit with 2.
std::optional<double> ReadNumber(const std::string& text) {
    return ReadDecimal(text, -1.0e9, 1.0e9);
}

// Always six decimals, so 12.5 is shown as "12.500000"; the JSON output takes the Row's number,
// not this text.
std::string Fixed(double v) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(6) << v;
    return s.str();
}

// One output row: the property name, and its value as text or as a number.
struct Row {
    // Property name, used as the JSON key and, with a colon added, as the label of the text line.
    std::string key;
    // Text shown in the plain listing; in JSON it is written only when number is empty.
    std::string text;
    // When set, JSON writes this as a number instead of the text.
    std::optional<double> number;
};

}  // namespace

// Returns 0 after printing help or the listing, and 2 for every argument error.
int RunPointCommand(const std::vector<std::string>& args) {
    CliArgs a(args);
    if (a.Help()) {
        std::cout << kUsage;
        return 0;
    }
    // Writes the message and the usage to stderr and gives the exit code 2, so each check can end
    // with return fail(...).
    auto fail = [](const std::string& message) {
        std::cerr << "quorvel-cli point: " << message << "\n" << kUsage;
        return 2;
    };

    // All options are read here, before the missing-value, unknown-option and positional checks
    // that follow.
    const auto lonText = a.Value("--longitude");
    const bool day = a.Flag("--day");
    const bool night = a.Flag("--night");
    const auto boundsText = a.Value("--bounds");
    const auto trigonsText = a.Value("--trigons");
    const bool exaltNN = a.Flag("--exalt-nn");
    const auto ascText = a.Value("--asc");
    const bool glyphs = a.Flag("--glyphs");
    const bool json = a.Flag("--json");

    // Checks run in a fixed order: a missing value, then an unknown option, a stray argument, an
    // absent longitude, an unreadable longitude, and finally the clash of --day and --night.
    if (!a.MissingValue().empty()) return fail("option " + a.MissingValue() + " needs a value");
    if (const std::string unknown = a.FirstUnknownOption(); !unknown.empty())
        return fail("unknown option '" + unknown + "'");
    if (!a.Positionals().empty()) return fail("unexpected argument '" + a.Positionals().front() + "'");
    if (!lonText) return fail("--longitude is required");
    const auto longitude = ReadNumber(*lonText);
    if (!longitude) return fail("'" + *lonText + "' is not a longitude");
    // With neither flag given, day stays false and the chart is nocturnal.
    if (day && night) return fail("--day and --night exclude each other");

    // The context is filled completely before the TPosition below is built from it and given its
    // longitude.
    auto ctx = std::make_shared<ChartContext>();
    ctx->IsDiurnal = day;
    ctx->ExaltNNGemini = exaltNN;
    ctx->UseGlyph = glyphs;
    // Without --bounds, ConfineType keeps the ChartContext default, which also picks the bound
    // name printed later.
    if (boundsText) {
        const char* names[] = {"egyptian", "ptolemy", "valens", "chaldean"};
        int type = -1;
        // The index follows the names array, so "valens" gives 2 and "chaldean" gives 3.
        for (int i = 0; i < 4; ++i)
            if (*boundsText == names[i]) type = i;
        if (type < 0) return fail("unknown bound system '" + *boundsText + "'");
        ctx->ConfineType = type;
    }
    // Dorotheus is 0 and Ptolemy is 1, matching the TrigonType test when the header is written.
    if (trigonsText) {
        if (*trigonsText == "dorotheus")
            ctx->TrigonType = 0;
        else if (*trigonsText == "ptolemy")
            ctx->TrigonType = 1;
        else
            return fail("unknown triplicity system '" + *trigonsText + "'");
    }
    // Stays empty without --asc, and then the AscSign, TopicalHouse and CosmicState rows are left
    // out.
    std::optional<double> asc;
    if (ascText) {
        asc = ReadNumber(*ascText);
        if (!asc) return fail("'" + *ascText + "' is not a longitude");
        // The Ascendant goes through ShownLongitude before SignOfLongitude, so values outside
        // 0..360 still give a sign.
        ctx->AscSign = SignOfLongitude(ShownLongitude(*asc));
    }

    TPosition p(ctx);
    p.SetEcLongitude(*longitude);

    // With --glyphs the font's characters become Unicode symbols; without,
    // the almuten (always glyphs) is written as planet names.
    auto shown = [&](const std::string& s) { return glyphs ? GlyphToUnicode(s) : s; };
    // The almuten arrives as glyph characters whatever the glyph setting is.
    std::string almuten = p.Almuten();
    if (!glyphs) {
        // Planet names are collected in kPlanetNames order, not in the order of the glyphs,
        // separated by single spaces; a glyph that appears twice gives its name once, and an empty
        // almuten gives an empty string.
        std::string names;
        for (std::string_view planet : kPlanetNames)
            if (almuten.find(PlanetGlyph(planet)) != std::string::npos)
                names += (names.empty() ? "" : " ") + std::string(planet);
        almuten = names;
    } else {
        almuten = GlyphToUnicode(almuten);
        // Drops one trailing space from the converted glyph string.
        if (!almuten.empty() && almuten.back() == ' ') almuten.pop_back();
    }

    // The order of this list is the order of the output; only EcLongitude, Sign, TenthSign,
    // SabianDegree and the seven aspect longitudes carry a number for JSON.
    std::vector<Row> rows = {
        {"EcLongitude", Fixed(p.EcLongitude()), p.EcLongitude()},
        {"ZodiacPosition", shown(p.ZodiacPosition()), {}},
        {"Degree", p.Degree(), {}},
        {"Minute", p.Minute(), {}},
        {"Second", p.Second(), {}},
        {"SignStr", p.SignStr(), {}},
        {"SignName", std::string(SignName(p.Sign())), {}},
        {"Portion", p.Portion(), {}},
        {"RoundedDeg", p.RoundedDeg(), {}},
        {"RoundedSignStr", p.RoundedSignStr(), {}},
        {"RoundedMin", p.RoundedMin(), {}},
        {"Sign", std::to_string(p.Sign()), p.Sign()},
        {"Element", p.Element(), {}},
        {"TenthSign", std::to_string(p.TenthSign()), p.TenthSign()},
        {"SabianDegree", std::to_string(p.SabianDegree()), p.SabianDegree()},
        {"Domicile", shown(p.Domicile()), {}},
        {"Detriment", shown(p.Detriment()), {}},
        {"Exaltation", shown(p.Exaltation()), {}},
        {"Fall", shown(p.Fall()), {}},
        {"Trigon", shown(p.Trigon()), {}},
        {"TrigonProxy", shown(p.TrigonProxy()), {}},
        {"TrigonAssist", shown(p.TrigonAssist()), {}},
        {"Confine", shown(p.Confine()), {}},
        {"Decan", shown(p.Decan()), {}},
        {"Moira", shown(p.Moira()), {}},
        {"Almuten", almuten, {}},
        {"MFDegree", p.MFDegree(), {}},
        {"BrightDegree", p.BrightDegree(), {}},
        {"DarkDegree", p.DarkDegree(), {}},
        {"SmokyDegree", p.SmokyDegree(), {}},
        {"EmptyDegree", p.EmptyDegree(), {}},
        {"WelledDegree", p.WelledDegree(), {}},
        {"AzemeneDegree", p.AzemeneDegree(), {}},
        {"IncreasingFortuneDegree", p.IncreasingFortuneDegree(), {}},
        {"Dwadasamsa", shown(p.Dwadasamsa()), {}},
        {"Dodekatamoirion", shown(p.Dodekatamoirion()), {}},
        {"InfSex", Fixed(p.InfSex()), p.InfSex()},
        {"InfSqu", Fixed(p.InfSqu()), p.InfSqu()},
        {"InfTri", Fixed(p.InfTri()), p.InfTri()},
        {"Opposite", Fixed(p.Opposite()), p.Opposite()},
        {"SupTri", Fixed(p.SupTri()), p.SupTri()},
        {"SupSqr", Fixed(p.SupSqr()), p.SupSqr()},
        {"SupSex", Fixed(p.SupSex()), p.SupSex()},
    };
    // Index 6 puts the Glyph row between SignStr and SignName.
    if (glyphs) rows.insert(rows.begin() + 6, Row{"Glyph", GlyphToUnicode(p.Glyph()), {}});
    // The house rows go at the end, and only when --asc was given.
    if (asc) {
        rows.push_back({"AscSign", std::to_string(ctx->AscSign), ctx->AscSign});
        rows.push_back({"TopicalHouse", std::to_string(p.TopicalHouse()), p.TopicalHouse()});
        rows.push_back({"CosmicState", p.CosmicState(), {}});
    }
    // Indexed by ConfineType in the same order as the names accepted by --bounds.
    const char* boundNames[] = {"Egyptian", "Ptolemy", "Valens", "Chaldean"};
    const std::string sect = day ? "Diurnal" : "Nocturnal";
    const std::string bounds = boundNames[ctx->ConfineType];
    const std::string trigons = ctx->TrigonType == 1 ? "Ptolemy" : "Dorotheus";

    // JSON holds every row, then four keys for the chart options, and ends after one line.
    if (json) {
        JsonObject o;
        for (const Row& r : rows) {
            if (r.number)
                o.Num(r.key, *r.number);
            else
                o.Str(r.key, r.text);
        }
        o.Bool("IsDiurnal", day).Str("ConfineType", bounds).Str("TrigonType", trigons).Bool("ExaltNNGemini", exaltNN);
        std::cout << o.Text() << "\n";
        return 0;
    }

    // One header line for the options, then each row with its label and colon left-aligned in 25
    // columns.
    std::cout << "Sect: " << sect << "   Bounds: " << bounds << "   Triplicities: " << trigons
              << (exaltNN ? "   Nodes exalted in Gemini/Sagittarius" : "") << "\n";
    for (const Row& r : rows) std::cout << std::left << std::setw(25) << (r.key + ":") << r.text << "\n";
    return 0;
}

}  // namespace quorvel::cli
