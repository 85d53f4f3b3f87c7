#pragma once
// Entry function of the fuzz target over the Rich Text Format reader. Beyond
// "no crash, no undefined behaviour" it checks what the export editor relies
// on: a refused file reads as nothing and says why in one line; the text is
// UTF-8 without control characters, the sizes are in range, no run is empty;
// and what was read, written again as the editor writes RTF, reads back the
// same.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chartfiles/ChartText.h"
#include "chartfiles/RtfText.h"

namespace quorvel::fuzz {

using Problem = std::optional<std::string>;

namespace rtf {

// The code points of valid UTF-8.
inline std::vector<char32_t> CodePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Text as RTF: the specials escaped, other characters as \uN? escapes; a
// semicolon as \'3b, since in a font table it would end the name.
inline void AppendText(std::string& out, std::string_view utf8) {
    for (char32_t cp : CodePoints(utf8)) {
        if (cp == ';') {
            out += "\\'3b";
        } else if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp == 0x2028) {
            out += "\\line ";
        } else if (cp >= 0x20 && cp < 0x80) {
            out += static_cast<char>(cp);
        } else {
            auto unit = [&out](char32_t u) { out += "\\u" + std::to_string(static_cast<int16_t>(u)) + '?'; };
            if (cp >= 0x10000) {
                unit(0xD800 + ((cp - 0x10000) >> 10));
                unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                unit(cp);
            }
        }
    }
}

// The document in the shape the export editor writes: a font table, a colour
// table, and each run as a group of its formats.
inline std::string Write(const RtfDocument& d) {
    std::vector<std::string> fonts;
    std::vector<RtfColor> colors;
    std::string body;
    for (const RtfParagraph& p : d.paragraphs) {
        body += "\\pard ";
        for (const RtfRun& r : p.runs) {
            body += '{';
            if (!r.font.empty()) {
                size_t f = 0;
                while (f < fonts.size() && fonts[f] != r.font) ++f;
                if (f == fonts.size()) fonts.push_back(r.font);
                body += "\\f" + std::to_string(f);
            }
            body += "\\fs" + std::to_string(r.halfPoints);
            if (r.color) {
                size_t c = 0;
                while (c < colors.size() && !(colors[c] == *r.color)) ++c;
                if (c == colors.size()) colors.push_back(*r.color);
                body += "\\cf" + std::to_string(c + 1);
            }
            if (r.bold) body += "\\b";
            if (r.italic) body += "\\i";
            if (r.underline) body += "\\ul";
            body += ' ';
            AppendText(body, r.text);
            body += '}';
        }
        body += "\\par\n";
    }
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\n{\\fonttbl";
    for (size_t f = 0; f < fonts.size(); ++f) {
        out += "{\\f" + std::to_string(f) + "\\fnil ";
        AppendText(out, fonts[f]);
        out += ";}";
    }
    out += "}\n{\\colortbl ;";
    for (const RtfColor& c : colors)
        out += "\\red" + std::to_string(c.red) + "\\green" + std::to_string(c.green) + "\\blue" +
               std::to_string(c.blue) + ';';
    return out + "}\n" + body + "}\n";
}

// A control character, C0 or C1, other than the tab.
inline bool HoldsControl(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0) return true;
    }
    return false;
}

}  // namespace rtf

inline Problem RtfText(std::string_view input) {
    RtfDocument d;
    if (auto e = ReadRtfText(input, d)) {
        if (e->empty() || e->find('\n') != std::string::npos) return "a refusal is not one line: '" + *e + "'";
        if (!d.paragraphs.empty()) return "a refused file left paragraphs: " + *e;
        return std::nullopt;
    }
    if (!LooksLikeRtf(input)) return std::string("text that is no RTF was read as RTF");
    if (d.paragraphs.size() > input.size()) return std::string("more paragraphs than bytes");
    size_t bytes = 0;
    for (const RtfParagraph& p : d.paragraphs) {
        for (size_t i = 0; i < p.runs.size(); ++i) {
            const RtfRun& r = p.runs[i];
            if (r.text.empty()) return std::string("an empty run");
            if (i > 0 && r.SameFormat(p.runs[i - 1])) return std::string("two neighbouring runs of the same formats");
            if (!IsValidUtf8(r.text) || !IsValidUtf8(r.font)) return std::string("a run that is not UTF-8");
            if (rtf::HoldsControl(r.text) || rtf::HoldsControl(r.font)) return std::string("a control character");
            if (r.halfPoints < 1 || r.halfPoints > 3276) return "a size of " + std::to_string(r.halfPoints) + " half-points";
            bytes += r.text.size();
        }
    }
    if (bytes > 3 * input.size()) return std::string("more text than the input can hold");
    const std::string again = rtf::Write(d);
    RtfDocument back;
    if (auto e = ReadRtfText(again, back)) return "what was read, written again, is refused: " + *e;
    if (!(back == d)) return std::string("what was read, written again, reads otherwise");
    return std::nullopt;
}

}  // namespace quorvel::fuzz
