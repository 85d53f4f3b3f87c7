/*
 * Turns RTF bytes into paragraphs of runs, each run carrying text plus font, size, colour and
 * style. LooksLikeRtf checks the signature after any BOM and leading whitespace, and Reader then
 * walks the bytes once. Braces push and restore GroupState on a stack, and control words are found
 * in a sorted table and change the state, the destination or the text. Text characters pass
 * through Put, which pairs surrogates, and then PutChecked, which sends them into a font name or
 * into a run opened with the present formats. The font and colour tables are collected as the
 * reader passes them and looked up when a run opens, and RtfPlainText flattens the result into
 * lines.
 */
#include "chartfiles/RtfText.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <utility>

namespace quorvel {

namespace {

// What the control words do here. Any word not in the table is ignored.
enum class Word : std::uint8_t {
    Skip,  // a destination that is not shown
    FontTable,
    ColorTable,
    Red,
    Green,
    Blue,
    DefaultFont,
    Font,
    FontSize,
    Color,
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Hidden,
    UnicodeSkip,
    Unicode,
    Binary,
    Paragraph,
    Line,
    Tab,
    Char,  // one character, in the table's second column
};

// `ch` is read only for Word::Char entries; it is the character that word puts into the text.
struct WordEntry {
    std::string_view word;
    Word what;
    char32_t ch = 0;
};

// Sorted by word (checked below), searched by halves.
constexpr std::array kWords{
    WordEntry{"aftncn", Word::Skip},
    WordEntry{"aftnsep", Word::Skip},
    WordEntry{"aftnsepc", Word::Skip},
    WordEntry{"annotation", Word::Skip},
    WordEntry{"atnauthor", Word::Skip},
    WordEntry{"atndate", Word::Skip},
    WordEntry{"atnid", Word::Skip},
    WordEntry{"atnref", Word::Skip},
    WordEntry{"author", Word::Skip},
    WordEntry{"b", Word::Bold},
    WordEntry{"bin", Word::Binary},
    WordEntry{"bkmkend", Word::Skip},
    WordEntry{"bkmkstart", Word::Skip},
    WordEntry{"blue", Word::Blue},
    WordEntry{"bullet", Word::Char, 0x2022},
    WordEntry{"buptim", Word::Skip},
    WordEntry{"category", Word::Skip},
    WordEntry{"cell", Word::Tab},
    WordEntry{"cf", Word::Color},
    WordEntry{"colorschememapping", Word::Skip},
    WordEntry{"colortbl", Word::ColorTable},
    WordEntry{"comment", Word::Skip},
    WordEntry{"company", Word::Skip},
    WordEntry{"creatim", Word::Skip},
    WordEntry{"datafield", Word::Skip},
    WordEntry{"datastore", Word::Skip},
    WordEntry{"deff", Word::DefaultFont},
    WordEntry{"do", Word::Skip},
    WordEntry{"doccomm", Word::Skip},
    WordEntry{"docvar", Word::Skip},
    WordEntry{"emdash", Word::Char, 0x2014},
    WordEntry{"emspace", Word::Char, 0x2003},
    WordEntry{"endash", Word::Char, 0x2013},
    WordEntry{"enspace", Word::Char, 0x2002},
    WordEntry{"f", Word::Font},
    WordEntry{"fchars", Word::Skip},
    WordEntry{"filetbl", Word::Skip},
    WordEntry{"fldinst", Word::Skip},
    WordEntry{"fonttbl", Word::FontTable},
    WordEntry{"footer", Word::Skip},
    WordEntry{"footerf", Word::Skip},
    WordEntry{"footerl", Word::Skip},
    WordEntry{"footerr", Word::Skip},
    WordEntry{"footnote", Word::Skip},
    WordEntry{"fs", Word::FontSize},
    WordEntry{"ftncn", Word::Skip},
    WordEntry{"ftnsep", Word::Skip},
    WordEntry{"ftnsepc", Word::Skip},
    WordEntry{"generator", Word::Skip},
    WordEntry{"green", Word::Green},
    WordEntry{"header", Word::Skip},
    WordEntry{"headerf", Word::Skip},
    WordEntry{"headerl", Word::Skip},
    WordEntry{"headerr", Word::Skip},
    WordEntry{"hlinkbase", Word::Skip},
    WordEntry{"i", Word::Italic},
    WordEntry{"info", Word::Skip},
    WordEntry{"keywords", Word::Skip},
    WordEntry{"latentstyles", Word::Skip},
    WordEntry{"lchars", Word::Skip},
    WordEntry{"ldblquote", Word::Char, 0x201C},
    WordEntry{"line", Word::Line},
    WordEntry{"listoverridetable", Word::Skip},
    WordEntry{"listpicture", Word::Skip},
    WordEntry{"listtable", Word::Skip},
    WordEntry{"lquote", Word::Char, 0x2018},
    WordEntry{"manager", Word::Skip},
    WordEntry{"mmathPr", Word::Skip},
    WordEntry{"nestcell", Word::Tab},
    WordEntry{"nestrow", Word::Paragraph},
    WordEntry{"nonshppict", Word::Skip},
    WordEntry{"objclass", Word::Skip},
    WordEntry{"objdata", Word::Skip},
    WordEntry{"object", Word::Skip},
    WordEntry{"objname", Word::Skip},
    WordEntry{"operator", Word::Skip},
    WordEntry{"page", Word::Paragraph},
    WordEntry{"par", Word::Paragraph},
    WordEntry{"pgdsctbl", Word::Skip},
    WordEntry{"pgptbl", Word::Skip},
    WordEntry{"pict", Word::Skip},
    WordEntry{"plain", Word::Plain},
    WordEntry{"pn", Word::Skip},
    WordEntry{"pnseclvl", Word::Skip},
    WordEntry{"pntxta", Word::Skip},
    WordEntry{"pntxtb", Word::Skip},
    WordEntry{"printim", Word::Skip},
    WordEntry{"private", Word::Skip},
    WordEntry{"protusertbl", Word::Skip},
    WordEntry{"qmspace", Word::Char, 0x2005},
    WordEntry{"rdblquote", Word::Char, 0x201D},
    WordEntry{"red", Word::Red},
    WordEntry{"revtbl", Word::Skip},
    WordEntry{"revtim", Word::Skip},
    WordEntry{"row", Word::Paragraph},
    WordEntry{"rquote", Word::Char, 0x2019},
    WordEntry{"rsidtbl", Word::Skip},
    WordEntry{"sect", Word::Paragraph},
    WordEntry{"shpinst", Word::Skip},
    WordEntry{"sn", Word::Skip},
    WordEntry{"sp", Word::Skip},
    WordEntry{"stylesheet", Word::Skip},
    WordEntry{"subject", Word::Skip},
    WordEntry{"sv", Word::Skip},
    WordEntry{"tab", Word::Tab},
    WordEntry{"tc", Word::Skip},
    WordEntry{"template", Word::Skip},
    WordEntry{"themedata", Word::Skip},
    WordEntry{"title", Word::Skip},
    WordEntry{"txe", Word::Skip},
    WordEntry{"u", Word::Unicode},
    WordEntry{"uc", Word::UnicodeSkip},
    WordEntry{"ul", Word::Underline},
    WordEntry{"uld", Word::Underline},
    WordEntry{"uldash", Word::Underline},
    WordEntry{"uldashd", Word::Underline},
    WordEntry{"uldashdd", Word::Underline},
    WordEntry{"uldb", Word::Underline},
    WordEntry{"ulhwave", Word::Underline},
    WordEntry{"ulldash", Word::Underline},
    WordEntry{"ulnone", Word::UnderlineNone},
    WordEntry{"ulth", Word::Underline},
    WordEntry{"ulthd", Word::Underline},
    WordEntry{"ulthdash", Word::Underline},
    WordEntry{"ulthdashd", Word::Underline},
    WordEntry{"ulthdashdd", Word::Underline},
    WordEntry{"ulthldash", Word::Underline},
    WordEntry{"ululdbwave", Word::Underline},
    WordEntry{"ulw", Word::Underline},
    WordEntry{"ulwave", Word::Underline},
    WordEntry{"userprops", Word::Skip},
    WordEntry{"v", Word::Hidden},
    WordEntry{"wgrffmtfilter", Word::Skip},
    WordEntry{"xe", Word::Skip},
    WordEntry{"xmlnsdecl", Word::Skip},
};
// lower_bound in FindWord needs this order, so an entry added out of place fails to compile. The
// comparison is byte-wise, so upper case sorts before lower case.
static_assert(std::is_sorted(kWords.begin(), kWords.end(),
                             [](const WordEntry& a, const WordEntry& b) { return a.word < b.word; }));

// An exact, case-sensitive match, or null. ControlWord ignores null words beyond counting them as
// fallback.
const WordEntry* FindWord(std::string_view word) {
    auto it = std::lower_bound(kWords.begin(), kWords.end(), word,
                               [](const WordEntry& e, std::string_view w) { return e.word < w; });
    return it != kWords.end() && it->word == word ? &*it : nullptr;
}

// Windows-1252 bytes 0x80..0x9F; the five the code page leaves undefined
// stay C1 controls, which are dropped from the text.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes outside 0x80..0x9F are taken as the code point of the same value, which is how Latin-1
// reads them.
char32_t FromCp1252(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c; }

// Writes the one to four UTF-8 bytes for cp. For example, U+00E9 gives C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The length of a well-formed UTF-8 sequence at the start of s, or 0.
size_t Utf8SequenceLength(std::string_view s, char32_t& cp) {
    // Lead bytes C2..DF, E0..EF and F0..F4 open two-, three- and four-byte forms; C0, C1 and stray
    // continuation bytes give 0. A sequence cut off by the end of s also gives 0, so the caller
    // falls back to a single byte. For example, C3 A9 gives n 2 and cp (3 << 6) | 0x29 = 0xE9.
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    size_t n = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// -1 marks a character that is not a hex digit.
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Input that is only whitespace gives an empty view, which then fails the signature test.
std::string_view AfterBomAndSpace(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    const size_t start = bytes.find_first_not_of(" \t\r\n");
    return start == std::string_view::npos ? std::string_view{} : bytes.substr(start);
}

// Names longer than this are cut at this many bytes.
constexpr size_t kMaxFontNameBytes = 256;

// Where text goes for now. Skip drops everything until the brace that restores the saved state.
enum class Destination : std::uint8_t { Body, Skip, FontTable, ColorTable };

// The state a group starts with and restores when it ends.
struct GroupState {
    // -1 means no font number is set yet, so a run opened now gets no font name.
    int font = -1;
    // Half-points, so 24 is 12 pt. \plain returns to this value.
    int halfPoints = 24;
    int color = 0;
    int unicodeSkip = 1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;
    Destination destination = Destination::Body;
};

// One pass over one input: Read sets the target document and every member below is state of that
// pass.
class Reader {
public:
    explicit Reader(std::string_view bytes) : fIn(bytes) {}

    std::optional<std::string> Read(RtfDocument& document);

private:
    void ControlWord(std::string_view word, bool hasParam, int param);
    void ControlSymbol(char c);
    void Put(char32_t cp);
    void PutChecked(char32_t cp);
    void EndParagraph();
    void CommitFont();
    void CommitColor();
    // Closes the open run, so the next character opens one with the new formats. PutChecked merges
    // it back if the format did not really change.
    void StateChanged() { fRunOpen = false; }

    std::string_view fIn;
    size_t fPos = 0;
    std::vector<GroupState> fStack;
    GroupState fState;
    RtfDocument* fDocument = nullptr;
    RtfParagraph fParagraph;
    // Cleared whenever formats change or a group ends, because the last run may no longer match.
    bool fRunOpen = false;  // the paragraph's last run has the present formats
    int fSkip = 0;          // fallback characters after \uN still to skip
    char16_t fHighSurrogate = 0;

    int fDefaultFont = -1;
    // Font number to name, filled from the font table; a repeated number keeps the later name.
    std::map<int, std::string> fFonts;
    // The number of the font-table entry whose name is being collected.
    int fFontEntry = -1;
    std::string fFontName;
    // Indexed by the \cfN number. An empty entry stands for a colour-table slot that gave no
    // components.
    std::vector<std::optional<RtfColor>> fColors;
    // -1 means that component was not given for the entry being read.
    int fRed = -1, fGreen = -1, fBlue = -1;
};

// Trims spaces and tabs. A blank name, or one not preceded by an \fN, stores nothing. The buffer
// is cleared either way, so the next entry starts empty.
void Reader::CommitFont() {
    const size_t first = fFontName.find_first_not_of(" \t");
    if (first != std::string::npos && fFontEntry >= 0) {
        const size_t last = fFontName.find_last_not_of(" \t");
        fFonts[fFontEntry] = fFontName.substr(first, last - first + 1);
    }
    fFontName.clear();
}

// An entry with no components stays empty; otherwise missing components count as 0, so "\red255;"
// gives 255, 0, 0. The components are reset for the next entry.
void Reader::CommitColor() {
    if (fRed < 0 && fGreen < 0 && fBlue < 0) {
        fColors.emplace_back();
    } else {
        fColors.push_back(RtfColor{static_cast<std::uint8_t>(std::max(fRed, 0)),
                                   static_cast<std::uint8_t>(std::max(fGreen, 0)),
                                   static_cast<std::uint8_t>(std::max(fBlue, 0))});
    }
    fRed = fGreen = fBlue = -1;
}

// A pending high surrogate is dropped. The paragraph is pushed even with no runs, so empty
// paragraphs from consecutive \par are kept.
void Reader::EndParagraph() {
    fHighSurrogate = 0;
    fDocument->paragraphs.push_back(std::move(fParagraph));
    fParagraph = {};
    fRunOpen = false;
}

// A character of the text: surrogate halves of \uN are paired first.
void Reader::Put(char32_t cp) {
    // The high half waits for its partner. A second high half first puts U+FFFD for the one
    // before, and a low half with nothing waiting also becomes U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        if (fHighSurrogate) PutChecked(0xFFFD);
        fHighSurrogate = static_cast<char16_t>(cp);
        return;
    }
    if (cp >= 0xDC00 && cp <= 0xDFFF) {
        if (!fHighSurrogate) {
            PutChecked(0xFFFD);
            return;
        }
        cp = 0x10000 + ((static_cast<char32_t>(fHighSurrogate) - 0xD800) << 10) + (cp - 0xDC00);
        fHighSurrogate = 0;
        PutChecked(cp);
        return;
    }
    // Any other character after an unpaired high half puts U+FFFD before itself.
    if (fHighSurrogate) {
        fHighSurrogate = 0;
        PutChecked(0xFFFD);
    }
    PutChecked(cp);
}

void Reader::PutChecked(char32_t cp) {
    // Control characters other than the tab and the line separator are no text.
    if ((cp < 0x20 && cp != '\t') || (cp >= 0x7F && cp < 0xA0)) return;
    if (fState.destination == Destination::FontTable) {
        // No family has a longer name; a longer one would be copied into
        // every run of the font.
        if (fFontName.size() < kMaxFontNameBytes) AppendUtf8(fFontName, cp);
        return;
    }
    // Text in a skipped group or the colour table, and hidden text, is dropped here.
    if (fState.destination != Destination::Body || fState.hidden) return;
    // A run takes the font name by number and the colour by index; an index past the table gives
    // the run no colour. It is appended only if it differs from the paragraph's last run, so a
    // format change that changed nothing does not split the text.
    if (!fRunOpen) {
        RtfRun run;
        if (auto it = fFonts.find(fState.font); it != fFonts.end()) run.font = it->second;
        run.halfPoints = fState.halfPoints;
        if (fState.color >= 0 && static_cast<size_t>(fState.color) < fColors.size())
            run.color = fColors[static_cast<size_t>(fState.color)];
        run.bold = fState.bold;
        run.italic = fState.italic;
        run.underline = fState.underline;
        if (fParagraph.runs.empty() || !fParagraph.runs.back().SameFormat(run)) fParagraph.runs.push_back(std::move(run));
        fRunOpen = true;
    }
    AppendUtf8(fParagraph.runs.back().text, cp);
}

void Reader::ControlSymbol(char c) {
    if (fSkip > 0) {
        --fSkip;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // Escaped braces and backslashes are text only in the body or in a font name.
        if (fState.destination == Destination::FontTable || fState.destination == Destination::Body) Put(c);
        break;
    case '~': Put(0x00A0); break;
    case '_': Put(0x2011); break;
    // The mark lasts only until this group's closing brace restores the saved destination.
    case '*':
        // An optional destination: none of them is shown here.
        fState.destination = Destination::Skip;
        break;
    // A backslash before a raw line end breaks the paragraph, but only in the body.
    case '\n':
    case '\r':
        if (fState.destination == Destination::Body) EndParagraph();
        break;
    default: break;  // \- (optional hyphen), \| and \: show nothing
    }
}

void Reader::ControlWord(std::string_view word, bool hasParam, int param) {
    const WordEntry* entry = FindWord(word);
    // Handled ahead of the skip checks so the raw bytes are always stepped over, even in skipped
    // groups; otherwise they would be parsed as RTF. A missing or non-positive count skips
    // nothing, and the step never passes the end of the input.
    if (entry && entry->what == Word::Binary) {
        // Raw bytes follow, as many as the parameter says; they count as one
        // character of a \uN fallback.
        if (fSkip > 0) --fSkip;
        const size_t n = hasParam && param > 0 ? static_cast<size_t>(param) : 0;
        fPos += std::min(n, fIn.size() - fPos);
        return;
    }
    // Any other control word still counts as one fallback character, known or not.
    if (fSkip > 0) {
        --fSkip;
        return;
    }
    // Inside a skipped group no word acts, so nothing can change the destination back.
    if (!entry || fState.destination == Destination::Skip) return;
    // \b and \b1 turn the style on, and \b0 turns it off.
    const bool on = !hasParam || param != 0;
    switch (entry->what) {
    case Word::Skip: fState.destination = Destination::Skip; break;
    case Word::FontTable:
        fState.destination = Destination::FontTable;
        fFontName.clear();
        break;
    case Word::ColorTable:
        fState.destination = Destination::ColorTable;
        // A second colour table replaces the first.
        fColors.clear();
        fRed = fGreen = fBlue = -1;
        break;
    case Word::Red:
    case Word::Green:
    case Word::Blue:
        // Only inside the colour table, and clamped, so \red300 stores 255.
        if (fState.destination == Destination::ColorTable && hasParam) {
            const int v = std::clamp(param, 0, 255);
            (entry->what == Word::Red ? fRed : entry->what == Word::Green ? fGreen : fBlue) = v;
        }
        break;
    case Word::DefaultFont:
        // \deffN sets the font that \plain returns to and also the present font.
        if (hasParam) {
            fDefaultFont = param;
            fState.font = param;
            StateChanged();
        }
        break;
    case Word::Font:
        if (!hasParam) break;
        // In the font table, \fN starts a new entry and first stores a pending name that had no
        // closing ';'.
        if (fState.destination == Destination::FontTable) {
            if (!fFontName.empty()) CommitFont();
            fFontEntry = param;
        } else {
            fState.font = param;
            StateChanged();
        }
        break;
    case Word::FontSize:
        // Sizes outside 1..3276 half-points are ignored, and the present size stays.
        if (hasParam && param >= 1 && param <= 3276) {
            fState.halfPoints = param;
            StateChanged();
        }
        break;
    case Word::Color:
        // A negative index is ignored; an index the table does not have gives runs no colour.
        if (hasParam && param >= 0) {
            fState.color = param;
            StateChanged();
        }
        break;
    case Word::Plain:
        fState.font = fDefaultFont;
        fState.halfPoints = 24;
        fState.color = 0;
        fState.bold = fState.italic = fState.underline = fState.hidden = false;
        StateChanged();
        break;
    case Word::Bold:
        fState.bold = on;
        StateChanged();
        break;
    case Word::Italic:
        fState.italic = on;
        StateChanged();
        break;
    case Word::Underline:
        fState.underline = on;
        StateChanged();
        break;
    case Word::UnderlineNone:
        fState.underline = false;
        StateChanged();
        break;
    // No new run is needed: hidden text never reaches a run, and the visible formats stay as they
    // were.
    case Word::Hidden: fState.hidden = on; break;
    case Word::UnicodeSkip:
        if (hasParam && param >= 0 && param <= 255) fState.unicodeSkip = param;
        break;
    case Word::Unicode:
        if (!hasParam) break;
        // A signed 16-bit unit as word processors write it; a larger value
        // is taken as the code point itself.
        if (param < 0 && param >= -32768) param += 65536;
        if (param > 0 && param <= 0x10FFFF) Put(static_cast<char32_t>(param));
        // The next unicodeSkip characters are dropped as the fallback; any brace resets the count.
        fSkip = fState.unicodeSkip;
        break;
    case Word::Paragraph:
        if (fState.destination == Destination::Body) EndParagraph();
        break;
    case Word::Line:
        // U+2028 keeps a line break inside the paragraph rather than starting a new one.
        if (fState.destination == Destination::Body) Put(0x2028);
        break;
    case Word::Tab: Put('\t'); break;
    case Word::Char: Put(entry->ch); break;
    case Word::Binary: break;
    }
}

// The only error is nesting deeper than kMaxRtfGroupDepth, and it leaves the document empty.
// Reading stops at the brace that closes the outermost group, so anything after it is ignored.
std::optional<std::string> Reader::Read(RtfDocument& document) {
    fDocument = &document;
    const std::string_view rest = AfterBomAndSpace(fIn);
    fPos = fIn.size() - rest.size();
    const size_t n = fIn.size();
    while (fPos < n) {
        const char c = fIn[fPos];
        if (c == '{') {
            ++fPos;
            fSkip = 0;
            // The depth is checked before pushing, so the stack never holds more than
            // kMaxRtfGroupDepth states.
            if (fStack.size() >= static_cast<size_t>(kMaxRtfGroupDepth)) {
                document = {};
                return "the groups of the file nest deeper than " + std::to_string(kMaxRtfGroupDepth) + " levels";
            }
            fStack.push_back(fState);
            continue;
        }
        if (c == '}') {
            ++fPos;
            fSkip = 0;
            // A closing brace with no group open ends the reading.
            if (fStack.empty()) break;  // text after the document's end
            const Destination was = fState.destination;
            fState = fStack.back();
            fStack.pop_back();
            // Stores a font name left without its closing ';' when its group ends.
            if (was == Destination::FontTable && !fFontName.empty()) CommitFont();
            // A last colour entry without ';' is stored once the table's group is left.
            if (was == Destination::ColorTable && fState.destination != Destination::ColorTable &&
                (fRed >= 0 || fGreen >= 0 || fBlue >= 0))
                CommitColor();
            StateChanged();
            if (fStack.empty()) break;  // the document's closing brace
            continue;
        }
        if (c == '\\') {
            ++fPos;
            if (fPos >= n) break;
            const char d = fIn[fPos];
            if (IsLetter(d)) {
                const size_t start = fPos;
                while (fPos < n && IsLetter(fIn[fPos])) ++fPos;
                const std::string_view word = fIn.substr(start, fPos - start);
                bool negative = false, hasParam = false;
                long long value = 0;
                // The minus sign belongs to the parameter only if a digit follows, so "\b-" has no
                // parameter.
                if (fPos + 1 < n && fIn[fPos] == '-' && IsDigit(fIn[fPos + 1])) {
                    negative = true;
                    ++fPos;
                }
                while (fPos < n && IsDigit(fIn[fPos])) {
                    hasParam = true;
                    // Beyond any meaningful value: held there, the digits still read.
                    if (value < std::numeric_limits<int>::max()) value = value * 10 + (fIn[fPos] - '0');
                    ++fPos;
                }
                value = std::min<long long>(value, std::numeric_limits<int>::max());
                // One space after a control word is its delimiter, not text.
                if (fPos < n && fIn[fPos] == ' ') ++fPos;
                ControlWord(word, hasParam, static_cast<int>(negative ? -value : value));
            } else if (d == '\'') {
                ++fPos;
                // Both hex digits are needed. Otherwise only the apostrophe is consumed and what
                // follows is read as ordinary input.
                int hi = fPos < n ? HexValue(fIn[fPos]) : -1;
                int lo = hi >= 0 && fPos + 1 < n ? HexValue(fIn[fPos + 1]) : -1;
                if (hi >= 0 && lo >= 0) {
                    fPos += 2;
                    // A hex byte counts as one fallback character.
                    if (fSkip > 0)
                        --fSkip;
                    else
                        Put(FromCp1252(static_cast<unsigned char>(hi * 16 + lo)));
                }
            } else {
                ++fPos;
                ControlSymbol(d);
            }
            continue;
        }
        // Raw line ends in RTF are not text; paragraphs come from \par and related words.
        if (c == '\r' || c == '\n') {
            ++fPos;
            continue;
        }
        // A character of text: ASCII as RTF wants it, though some writers put
        // UTF-8 or Windows-1252 bytes in as they are.
        char32_t cp = static_cast<unsigned char>(c);
        size_t len = 1;
        // A valid UTF-8 sequence is taken whole. Otherwise the single byte is read as
        // Windows-1252, so a lone E9 followed by ASCII gives U+00E9.
        if (cp >= 0x80) {
            len = Utf8SequenceLength(fIn.substr(fPos), cp);
            if (len == 0) {
                len = 1;
                cp = FromCp1252(static_cast<unsigned char>(c));
            }
        }
        fPos += len;
        // A whole multi-byte sequence counts as one fallback character.
        if (fSkip > 0) {
            --fSkip;
            continue;
        }
        // ';' ends a font or colour entry. Other text in the colour table is dropped, and in the
        // font table it becomes part of the name through Put.
        if (fState.destination == Destination::FontTable && c == ';') {
            CommitFont();
        } else if (fState.destination == Destination::ColorTable) {
            if (c == ';') CommitColor();
        } else {
            Put(cp);
        }
    }
    // An unpaired high surrogate at the end is dropped, and a last paragraph with runs but no \par
    // is still kept.
    fHighSurrogate = 0;
    if (!fParagraph.runs.empty()) EndParagraph();
    return std::nullopt;
}

}  // namespace

// The test is case-sensitive and looks only at the first five bytes after the BOM and whitespace.
bool LooksLikeRtf(std::string_view bytes) { return AfterBomAndSpace(bytes).substr(0, 5) == "{\\rtf"; }

std::optional<std::string> ReadRtfText(std::string_view bytes, RtfDocument& document) {
    // Cleared first, so a file that is not RTF leaves an empty document.
    document = {};
    if (!LooksLikeRtf(bytes)) return std::string("the file is not a Rich Text Format document");
    return Reader(bytes).Read(document);
}

// Every paragraph, the last included, ends with '\n'. Tabs and U+2028 in runs are copied as they
// are.
std::string RtfPlainText(const RtfDocument& document) {
    std::string out;
    for (const RtfParagraph& p : document.paragraphs) {
        for (const RtfRun& r : p.runs) out += r.text;
        out += '\n';
    }
    return out;
}

}  // namespace quorvel
