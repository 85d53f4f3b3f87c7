#pragma once
// The character map of the "AstroKV" glyph font. Every symbol is one Latin-1
// code point that the font draws as the symbol; here each is held as the UTF-8
// text of that code point. The drawing code uses this same table.
#include <string>
#include <string_view>

namespace quorvel {

inline constexpr std::string_view kGlyphFontFace = "AstroKV";

namespace glyph {
// Planets and outer bodies.
inline constexpr std::string_view Sun = "\u00D0";
inline constexpr std::string_view Moon = "\u00D1";
inline constexpr std::string_view Mercury = "\u00D2";
inline constexpr std::string_view Venus = "\u00D3";
inline constexpr std::string_view Mars = "\u00D4";
inline constexpr std::string_view Jupiter = "\u00D5";
inline constexpr std::string_view Saturn = "\u00D6";
inline constexpr std::string_view Uranus = "\u00D7";
inline constexpr std::string_view Neptune = "\u00D8";
inline constexpr std::string_view Pluto = "\u00D9";
// Angles, nodes and lots.
inline constexpr std::string_view Ascendant = "\u00AF";
inline constexpr std::string_view Midheaven = "\u00B0";
// The second pair of angle characters, used in lot formula texts and chart entry.
inline constexpr std::string_view AscendantAlt = "\u00E8";
inline constexpr std::string_view MidheavenAlt = "\u00EA";
inline constexpr std::string_view NorthNode = "\u00BB";
inline constexpr std::string_view SouthNode = "\u00BD";
inline constexpr std::string_view Fortune = "\u00EC";
inline constexpr std::string_view Spirit = "\u00EB";
// Aspects.
inline constexpr std::string_view Conjunction = "\u00A0";
inline constexpr std::string_view Opposition = "\u00A1";
inline constexpr std::string_view Square = "\u00A2";
inline constexpr std::string_view Trine = "\u00A3";
inline constexpr std::string_view Sextile = "\u00A6";
// Signs; Capricorn has two forms, chosen by the chart's EuroGlyph setting.
inline constexpr std::string_view Aries = "\u00C0";
inline constexpr std::string_view Taurus = "\u00C1";
inline constexpr std::string_view Gemini = "\u00C2";
inline constexpr std::string_view Cancer = "\u00C3";
inline constexpr std::string_view Leo = "\u00C4";
inline constexpr std::string_view Virgo = "\u00C5";
inline constexpr std::string_view Libra = "\u00C6";
inline constexpr std::string_view Scorpio = "\u00C7";
inline constexpr std::string_view Sagittarius = "\u00C8";
inline constexpr std::string_view CapricornEuro = "\u00C9";
inline constexpr std::string_view Capricorn = "\u00F3";  // EuroGlyph off (the default)
inline constexpr std::string_view Aquarius = "\u00CA";
inline constexpr std::string_view Pisces = "\u00CB";
}  // namespace glyph

// One row per font character: what it stands for and the Unicode symbol that
// replaces it when text leaves the program for a terminal or a web page.
struct GlyphEntry {
    std::string_view symbol;     // "Sun", "Ascendant", "Aries", "Capricorn", ...
    std::string_view fontGlyph;  // UTF-8 of the Latin-1 code point
    std::string_view unicode;    // UTF-8 of the standard symbol (or a short text)
};

// Every character of the font that the program uses, each once.
const GlyphEntry* GlyphEntries(std::size_t& count);

// Glyph of "Sun" ... "Saturn", "NN", "SN"; any other text gives "-".
std::string PlanetGlyph(std::string_view name);

// Glyph of a sign 1..12 (Capricorn by euroGlyph); "" for any other number.
std::string SignGlyph(int sign, bool euroGlyph = false);

// The same answers as PlanetGlyph and SignGlyph, as views of the constant
// table, for callers that copy them into a buffer of their own.
std::string_view PlanetGlyphText(std::string_view name);
std::string_view SignGlyphText(int sign, bool euroGlyph = false);

// Glyph of any named symbol of the table (planets, outer bodies, "NN"/"SN",
// "Ascendant", "Fortune", sign names, aspect names); "" when unknown.
std::string GlyphOfSymbol(std::string_view symbol);

// Replaces every font glyph character in the text by its Unicode symbol
// (U+2609 for the Sun's U+00D0, ...); all other characters stay as they are.
std::string GlyphToUnicode(std::string_view fontGlyph);

}  // namespace quorvel
