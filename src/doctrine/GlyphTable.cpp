/*
 * Holds the table of the glyph font's characters, each with its symbol name, its font character
 * and a Unicode replacement, plus an array of the sign glyphs in sign order. PlanetGlyphText and
 * SignGlyphText return views of the glyph constants, and PlanetGlyph and SignGlyph copy those
 * views into strings. GlyphOfSymbol searches the table by name. GlyphToUnicode walks a text and
 * swaps each font character it finds for the table's Unicode text.
 */
#include "doctrine/GlyphTable.h"

#include <array>

namespace quorvel {

namespace {

// The Unicode column has no standard symbol for the angles or the Lot of
// Spirit; short texts stand in for them.
constexpr std::array<GlyphEntry, 36> kGlyphs = {{
    {"Sun", glyph::Sun, "\u2609"},
    {"Moon", glyph::Moon, "\u263D"},
    {"Mercury", glyph::Mercury, "\u263F"},
    {"Venus", glyph::Venus, "\u2640"},
    {"Mars", glyph::Mars, "\u2642"},
    {"Jupiter", glyph::Jupiter, "\u2643"},
    {"Saturn", glyph::Saturn, "\u2644"},
    {"Uranus", glyph::Uranus, "\u2645"},
    {"Neptune", glyph::Neptune, "\u2646"},
    {"Pluto", glyph::Pluto, "\u2647"},
    {"Ascendant", glyph::Ascendant, "Asc"},
    {"Midheaven", glyph::Midheaven, "MC"},
    {"AscendantAlt", glyph::AscendantAlt, "Asc"},
    {"MidheavenAlt", glyph::MidheavenAlt, "MC"},
    {"NN", glyph::NorthNode, "\u260A"},
    {"SN", glyph::SouthNode, "\u260B"},
    {"Fortune", glyph::Fortune, "\u2297"},
    {"Spirit", glyph::Spirit, "\u2295"},
    {"Conjunction", glyph::Conjunction, "\u260C"},
    {"Opposition", glyph::Opposition, "\u260D"},
    {"Square", glyph::Square, "\u25A1"},
    {"Trine", glyph::Trine, "\u25B3"},
    {"Sextile", glyph::Sextile, "\u26B9"},
    {"Aries", glyph::Aries, "\u2648"},
    {"Taurus", glyph::Taurus, "\u2649"},
    {"Gemini", glyph::Gemini, "\u264A"},
    {"Cancer", glyph::Cancer, "\u264B"},
    {"Leo", glyph::Leo, "\u264C"},
    {"Virgo", glyph::Virgo, "\u264D"},
    {"Libra", glyph::Libra, "\u264E"},
    {"Scorpio", glyph::Scorpio, "\u264F"},
    {"Sagittarius", glyph::Sagittarius, "\u2650"},
    {"Capricorn", glyph::Capricorn, "\u2651"},
    {"CapricornEuro", glyph::CapricornEuro, "\u2651"},
    {"Aquarius", glyph::Aquarius, "\u2652"},
    {"Pisces", glyph::Pisces, "\u2653"},
}};

// Indexed by sign minus 1. The Capricorn slot is bypassed by SignGlyphText, which picks the
// Capricorn form by euroGlyph.
constexpr std::array<std::string_view, 12> kSignGlyphs = {
    glyph::Aries, glyph::Taurus, glyph::Gemini, glyph::Cancer, glyph::Leo, glyph::Virgo,
    glyph::Libra, glyph::Scorpio, glyph::Sagittarius, glyph::Capricorn, glyph::Aquarius, glyph::Pisces};

}  // namespace

// The table is a constexpr array with static storage, so the pointer stays valid for the whole
// program; count is set to its 36 entries.
const GlyphEntry* GlyphEntries(std::size_t& count) {
    count = kGlyphs.size();
    return kGlyphs.data();
}

std::string_view PlanetGlyphText(std::string_view name) {
    // Switching on the length first leaves at most two string comparisons per name. Outer bodies
    // such as "Uranus" fall through to "-".
    switch (name.size()) {
    case 2:
        if (name == "NN") return glyph::NorthNode;
        if (name == "SN") return glyph::SouthNode;
        return "-";
    case 3: return name == "Sun" ? glyph::Sun : "-";
    case 4: return name == "Moon" ? glyph::Moon : name == "Mars" ? glyph::Mars : "-";
    case 5: return name == "Venus" ? glyph::Venus : "-";
    case 6: return name == "Saturn" ? glyph::Saturn : "-";
    case 7: return name == "Mercury" ? glyph::Mercury : name == "Jupiter" ? glyph::Jupiter : "-";
    default: return "-";
    }
}

std::string PlanetGlyph(std::string_view name) { return std::string(PlanetGlyphText(name)); }

std::string_view SignGlyphText(int sign, bool euroGlyph) {
    // Numbers outside 1 to 12, 0 included, give an empty view.
    if (sign < 1 || sign > 12) return "";
    if (sign == 10) return euroGlyph ? glyph::CapricornEuro : glyph::Capricorn;
    return kSignGlyphs[sign - 1];
}

std::string SignGlyph(int sign, bool euroGlyph) { return std::string(SignGlyphText(sign, euroGlyph)); }

std::string GlyphOfSymbol(std::string_view symbol) {
    if (symbol.empty()) return "";
    // The spelled-out node names are mapped to the table's "NN" and "SN".
    if (symbol == "North Node") symbol = "NN";
    if (symbol == "South Node") symbol = "SN";
    // Returns the first entry whose name matches exactly, and gives its font character, not its
    // Unicode column.
    for (const GlyphEntry& e : kGlyphs)
        if (e.symbol == symbol) return std::string(e.fontGlyph);
    return "";
}

std::string GlyphToUnicode(std::string_view text) {
    std::string out;
    // Each two-byte font character becomes a replacement of at most three bytes, so twice the
    // input size covers the growth.
    out.reserve(text.size() * 2);
    std::size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        // Every font glyph is a two-byte UTF-8 sequence (U+00A0 .. U+00FF).
        if (i + 1 < text.size()) {
            // Every entry is tried against the next two bytes. A window that starts on a UTF-8
            // continuation byte cannot equal a two-byte sequence, which starts with a lead byte,
            // so a match only ever begins at a character.
            const std::string_view two = text.substr(i, 2);
            for (std::size_t k = 0; k < kGlyphs.size(); ++k) {
                if (kGlyphs[k].fontGlyph == two) {
                    out += kGlyphs[k].unicode;
                    replaced = true;
                    break;
                }
            }
        }
        if (replaced) {
            i += 2;
        } else {
            // Unmatched bytes, including the text's last byte, are copied one at a time.
            out += text[i];
            ++i;
        }
    }
    return out;
}

}  // namespace quorvel
