#pragma once
// Rich Text Format as a plain value: paragraphs of runs of text, each run
// with the character formats the export editor can show (font family, size,
// colour, bold, italic, underline). Reads what the editor writes and the
// usual output of word processors; pictures, headers, footers, field codes,
// style sheets and document information are left out, as is everything that
// shapes paragraphs rather than characters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct RtfColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const RtfColor&) const = default;
};

struct RtfRun {
    // UTF-8. A tab is '\t'; a line break inside the paragraph is U+2028 LINE
    // SEPARATOR; no other control characters.
    std::string text;
    // The family named by the font table (cut after 256 bytes); empty when
    // the run's font is not in the table.
    std::string font;
    // Half-points as written (\fsN), 2..3276; 24 (12 pt) unless the file says.
    int halfPoints = 24;
    std::optional<RtfColor> color;  // none: the reader's own text colour
    bool bold = false;
    bool italic = false;
    bool underline = false;

    double Points() const { return halfPoints / 2.0; }
    bool SameFormat(const RtfRun& o) const {
        return font == o.font && halfPoints == o.halfPoints && color == o.color && bold == o.bold &&
               italic == o.italic && underline == o.underline;
    }
    bool operator==(const RtfRun&) const = default;
};

struct RtfParagraph {
    // Never an empty run; two neighbours never share all their formats.
    std::vector<RtfRun> runs;
    bool operator==(const RtfParagraph&) const = default;
};

struct RtfDocument {
    std::vector<RtfParagraph> paragraphs;
    bool operator==(const RtfDocument&) const = default;
};

// Groups nested deeper than this are refused: no writer needs them, and a
// reader that followed them would let a small file take much memory.
inline constexpr int kMaxRtfGroupDepth = 512;

// Whether the bytes are an RTF document: "{\rtf", after an optional UTF-8
// byte-order mark and white space. Anything else is some other kind of text.
bool LooksLikeRtf(std::string_view bytes);

// Reads an RTF document into document (cleared first). Nothing when it read;
// else a one-line reason, and the document is empty. A file cut short reads
// as far as it goes; text after the document's closing brace is ignored.
// \'hh bytes are Windows-1252; \uN is UTF-16 with the \ucN fallback skipped.
std::optional<std::string> ReadRtfText(std::string_view bytes, RtfDocument& document);

// The document's text without formats: paragraphs ended by '\n'.
std::string RtfPlainText(const RtfDocument& document);

}  // namespace quorvel
