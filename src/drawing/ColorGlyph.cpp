/*
 * Converts colours to and from stored text and turns single-byte glyph codes into UTF-8. kNames is
 * searched first in both directions, so a value equal to a named colour prints as its name. Any
 * other value prints as "$" and eight uppercase hex digits: MakeColor(1, 2, 3) gives "$00030201".
 * TColorGlyph sets each code and its text in one call, so the two stay in step.
 */
#include "drawing/ColorGlyph.h"

#include <array>
#include <cstdio>
#include <utility>

namespace quorvel {

namespace {
using namespace colors;
const std::array<std::pair<std::string_view, TColor>, 20> kNames = {{
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
    {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
    {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen}, {"clSkyBlue", clSkyBlue}, {"clCream", clCream}, {"clMedGray", clMedGray},
}};
}  // namespace

std::string ColorToText(TColor c) {
    for (const auto& [name, value] : kNames)
        if (value == c) return std::string(name);
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%08X", unsigned(c));
    return buf;
}

std::optional<TColor> ColorFromText(std::string_view text) {
    for (const auto& [name, value] : kNames)
        if (name == text) return value;
    // Accepts one to eight hex digits after "$" in either case, so "$ff" gives 255.
    if (text.size() < 2 || text.size() > 9 || text[0] != '$') return std::nullopt;
    TColor v = 0;
    for (char ch : text.substr(1)) {
        int d;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        else return std::nullopt;
        v = (v << 4) | TColor(d);
    }
    return v;
}

std::string Latin1Char(unsigned char c) {
    // Code 0 gives empty text rather than a NUL character.
    if (c == 0) return {};
    if (c < 0x80) return std::string(1, char(c));
    std::string s;
    // Two-byte UTF-8 for codes 0x80 to 0xFF: 0xE9 becomes the bytes 0xC3 and 0xA9.
    s += char(0xC0 | (c >> 6));
    s += char(0x80 | (c & 0x3F));
    return s;
}

void TColorGlyph::SetGlyphChar(unsigned char c) {
    fGlyphChar = c;
    fGlyph = Latin1Char(c);
}

void TColorGlyph::SetAltGlyphChar(unsigned char c) {
    fAltGlyphChar = c;
    fAltGlyph = Latin1Char(c);
}

}  // namespace quorvel
