#pragma once
// Colour-and-glyph records of the wheel and the colour values of the stored
// designs: 32-bit values with red in bits 0-7, green 8-15, blue 16-23,
// written as a standard colour name ("clRed") or "$" and eight hex digits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

using TColor = std::uint32_t;

constexpr TColor MakeColor(int r, int g, int b) {
    return TColor(r & 255) | (TColor(g & 255) << 8) | (TColor(b & 255) << 16);
}
constexpr int ColorRed(TColor c) { return int(c & 255); }
constexpr int ColorGreen(TColor c) { return int((c >> 8) & 255); }
constexpr int ColorBlue(TColor c) { return int((c >> 16) & 255); }

namespace colors {
inline constexpr TColor clBlack = MakeColor(0, 0, 0);
inline constexpr TColor clMaroon = MakeColor(128, 0, 0);
inline constexpr TColor clGreen = MakeColor(0, 128, 0);
inline constexpr TColor clOlive = MakeColor(128, 128, 0);
inline constexpr TColor clNavy = MakeColor(0, 0, 128);
inline constexpr TColor clPurple = MakeColor(128, 0, 128);
inline constexpr TColor clTeal = MakeColor(0, 128, 128);
inline constexpr TColor clGray = MakeColor(128, 128, 128);
inline constexpr TColor clSilver = MakeColor(192, 192, 192);
inline constexpr TColor clRed = MakeColor(255, 0, 0);
inline constexpr TColor clLime = MakeColor(0, 255, 0);
inline constexpr TColor clYellow = MakeColor(255, 255, 0);
inline constexpr TColor clBlue = MakeColor(0, 0, 255);
inline constexpr TColor clFuchsia = MakeColor(255, 0, 255);
inline constexpr TColor clAqua = MakeColor(0, 255, 255);
inline constexpr TColor clWhite = MakeColor(255, 255, 255);
inline constexpr TColor clMoneyGreen = MakeColor(192, 220, 192);
inline constexpr TColor clSkyBlue = MakeColor(166, 202, 240);
inline constexpr TColor clCream = MakeColor(255, 251, 240);
inline constexpr TColor clMedGray = MakeColor(160, 160, 164);
}  // namespace colors

// "clRed" for a standard colour, else "$00RRGGBB" in the stored layout.
std::string ColorToText(TColor c);
// Either form; nullopt for anything else.
std::optional<TColor> ColorFromText(std::string_view text);

class TColorGlyph {
public:
    TColor Color = colors::clBlack;
    const std::string& Glyph() const { return fGlyph; }
    const std::string& AltGlyph() const { return fAltGlyph; }
    unsigned char GlyphChar() const { return fGlyphChar; }
    unsigned char AltGlyphChar() const { return fAltGlyphChar; }
    // Also sets Glyph to the one-character text (UTF-8 of the code point).
    void SetGlyphChar(unsigned char c);
    void SetAltGlyphChar(unsigned char c);

private:
    std::string fGlyph, fAltGlyph;
    unsigned char fGlyphChar = 0, fAltGlyphChar = 0;
};

// UTF-8 text of one Latin-1 code point ("" for 0).
std::string Latin1Char(unsigned char c);

}  // namespace quorvel
