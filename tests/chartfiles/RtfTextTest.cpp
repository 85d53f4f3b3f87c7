// The Rich Text Format reader: formats, groups, characters, skipped parts,
// and files that are cut short, nested too deep or no RTF at all.
#include "chartfiles/RtfText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FuzzCorpus.h"
#include "FuzzRtfEntries.h"

namespace quorvel {
namespace {

// "[attributes]text" per run, "|" between paragraphs. The attributes are
// the ones that differ from plain text: f=family, size, #colour, b, i, u.
std::string Describe(const RtfDocument& d) {
    std::string out;
    for (size_t p = 0; p < d.paragraphs.size(); ++p) {
        // Paragraphs are joined by a bar, so an empty paragraph shows as nothing between two bars,
        // or as a leading bar when it comes first.
        if (p) out += '|';
        for (const RtfRun& r : d.paragraphs[p].runs) {
            std::string a;
            auto add = [&a](const std::string& s) { a += (a.empty() ? "" : ",") + s; };
            if (!r.font.empty()) add("f=" + r.font);
            // A value of 24 half-points is the default size and is not shown. Points() gives half
            // the stored value, so \fs21 shows as 10.5pt and \fs40 as 20pt.
            if (r.halfPoints != 24) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%gpt", r.Points());
                add(buf);
            }
            // A run has no colour when it uses \cf0 or an index the colour table does not hold.
            if (r.color) {
                char buf[16];
                // Each channel prints as two lower-case hex digits, so red 255 with green and blue
                // 0 shows as #ff0000.
                std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r.color->red, r.color->green, r.color->blue);
                add(buf);
            }
            if (r.bold) add("b");
            if (r.italic) add("i");
            if (r.underline) add("u");
            // Each run gets its own bracket group, so two neighbouring runs left unmerged would
            // show twice; the SameFormatsMerge case relies on this.
            out += "[" + a + "]" + r.text;
        }
    }
    return out;
}

// One reader case: a test name, the RTF input and the expected Describe output.
struct Case {
    const char* what;
    std::string rtf;
    std::string reads;
};

class RtfReads : public ::testing::TestWithParam<Case> {};

TEST_P(RtfReads, AsExpected) {
    RtfDocument d;
    // Every listed input must read without an error before its content is compared.
    ASSERT_EQ(ReadRtfText(GetParam().rtf, d), std::nullopt);
    EXPECT_EQ(Describe(d), GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RtfReads,
    ::testing::Values(
        Case{"Text", R"({\rtf1 Hello})", "[]Hello"},
        Case{"Paragraphs", "{\\rtf1 Hello\\par\r\nWorld\\par\n}", "[]Hello|[]World"},
        Case{"EmptyParagraph", R"({\rtf1\pard\par\pard a\par})", "|[]a"},
        Case{"BoldItalicToggles", R"({\rtf1 a\b b\b0 c\i d\i0})", "[]a[b]b[]c[i]d"},
        Case{"Underlines", R"({\rtf1\ul a\ul0 b\uldb c\ulnone d})", "[u]a[]b[u]c[]d"},
        Case{"NestedGroupsRestore", R"({\rtf1 a{\b b{\i\ul c}d}e})", "[]a[b]b[b,i,u]c[b]d[]e"},
        Case{"SameFormatsMerge", R"({\rtf1{\b a}{\b b}c})", "[b]ab[]c"},
        Case{"Plain", R"({\rtf1\deff0{\fonttbl{\f0 Arial;}{\f1 Courier;}}\f1\fs40\b a\plain b})",
             "[f=Courier,20pt,b]a[f=Arial]b"},
        Case{"FontsSizesColours",
             R"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}}{\colortbl ;\red255\green0\blue0;\red0\green128\blue255;}\f1\fs21\cf2 x\cf1 y\cf0 z})",
             "[f=Times New Roman,10.5pt,#0080ff]x[f=Times New Roman,10.5pt,#ff0000]y[f=Times New Roman,10.5pt]z"},
        Case{"FontTableWithoutGroups", R"({\rtf1{\fonttbl\f0\fnil Arial;\f1\fnil Symbol;}\f1 s})", "[f=Symbol]s"},
        Case{"UnknownFontAndColour", R"({\rtf1{\colortbl;\red1\green2\blue3;}\f7\cf9 x})", "[]x"},
        Case{"SizeOutOfRangeIgnored", R"({\rtf1\fs20 a\fs0 b\fs99999 c})", "[10pt]abc"},
        Case{"UnicodeSkipsOneByDefault", R"({\rtf1 caf\u233?s})", "[]caf\xC3\xA9s"},
        Case{"UnicodeSkipsTwo", R"({\rtf1\uc2 \u8364\'80\'80 x})", "[]\xE2\x82\xAC x"},
        Case{"UnicodeSkipsNone", R"({\rtf1\uc0\u233 e})", "[]\xC3\xA9\x65"},
        Case{"UnicodeSkipIsTheGroups", R"({\rtf1{\uc2\u233 xy}\u233 ab})", "[]\xC3\xA9\xC3\xA9\x62"},
        Case{"UnicodeSkipEndsAtAGroup", R"({\rtf1\uc3\u233{\b x}})", "[]\xC3\xA9[b]x"},
        Case{"UnicodeSurrogatePair", R"({\rtf1\u-10179?\u-8704?})", "[]\xF0\x9F\x98\x80"},
        Case{"UnicodeLoneSurrogate", R"({\rtf1\u-10179?x})", "[]\xEF\xBF\xBDx"},
        Case{"Windows1252", R"({\rtf1 caf\'e9 \'80\'96})", "[]caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x93"},
        Case{"RawUtf8AndWindows1252", "{\\rtf1 M\xC3\xBCnchen \xE9}", "[]M\xC3\xBCnchen \xC3\xA9"},
        Case{"Escapes", R"({\rtf1 a\\b\{c\}d})", "[]a\\b{c}d"},
        Case{"TabsLinesAndSymbols", R"({\rtf1 a\tab b\line c\~d\emdash\-e})",
             "[]a\tb\xE2\x80\xA8\x63\xC2\xA0\x64\xE2\x80\x94\x65"},
        Case{"SkippedDestinations",
             R"({\rtf1{\info{\title T}{\author A}}{\*\generator G;}{\stylesheet{\s0 Normal;}}{\header H}{\footer F}{\pict\pngblip 89504e47}{\*\unknown U}{\field{\*\fldinst HYPERLINK "x"}{\fldrslt{\ul link}}} end})",
             "[u]link[] end"},
        Case{"HiddenText", R"({\rtf1 a{\v hidden}b})", "[]ab"},
        Case{"BinaryData", "{\\rtf1 a{\\pict\\bin4 }{\\}}b}", "[]ab"},
        Case{"ControlBytesDropped", std::string("{\\rtf1 a\x01\x7F\tb\\'00\\'81c\0d}", 24), "[]a\tbcd"},
        Case{"CutShort", R"({\rtf1 a{\b b)", "[]a[b]b"},
        Case{"TextAfterTheEndIgnored", R"({\rtf1 a}b}c)", "[]a"},
        Case{"ByteOrderMarkAndSpace", "\xEF\xBB\xBF \r\n{\\rtf1 x}", "[]x"},
        // What the export editor writes.
        Case{"EditorOutput",
             "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fnil AstroKV;}{\\f1\\fnil D\\u233?j\\u224? "
             "Vu;}}\n{\\colortbl ;\\red0\\green0\\blue255;}\n\\pard {\\f0\\fs20\\b Hours}\\par\n\\pard \\par\n"
             "\\pard {\\f1\\fs24\\cf1\\i\\ul Mars \\{late\\} \\\\ M\\u252?nchen}{\\f0\\fs20 \\tab x\\line y}\\par\n}\n",
             "[f=AstroKV,10pt,b]Hours||[f=D\xC3\xA9j\xC3\xA0 Vu,#0000ff,i,u]Mars {late} \\ M\xC3\xBCnchen"
             "[f=AstroKV,10pt]\tx\xE2\x80\xA8y"},
        Case{"WordPad",
             "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 "
             "Calibri;}}\r\n{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
             "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Hello \\b bold\\b0  and \\i italic\\i0\\par\r\n}\r\n",
             "[f=Calibri,11pt]Hello [f=Calibri,11pt,b]bold[f=Calibri,11pt] and [f=Calibri,11pt,i]italic"},
        Case{"LibreOffice",
             "{\\rtf1\\ansi\\deff4\\adeflang1025\n"
             "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f4\\fswiss\\fprq2\\fcharset0 Liberation "
             "Sans{\\*\\falt Arial};}}\n{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\n"
             "{\\stylesheet{\\s0\\snext0\\loch\\f3\\fs24\\lang2057 Default Paragraph Style;}}\n"
             "{\\*\\generator LibreOffice/7.4}{\\info{\\creatim\\yr2024\\mo6\\dy21}}{\\*\\userprops}\\deftab709\n"
             "{\\*\\pgdsctbl\n{\\pgdsc0\\pgdscuse451\\pgwsxn11906 Default Page Style;}}\n"
             "{\\*\\ftnsep\\chftnsep}\\pgndec\\pard\\plain \\s0\\ql\\cf0\\dbch\\af5\\loch\\f4\\hich\\af4\\fs24"
             "{\\rtlch \\ltrch\\loch\nPlain }{\\b\\rtlch \\ltrch\\loch\nbold}{\\cf2\\rtlch \\ltrch\\loch\n red}\n\\par }",
             "[f=Liberation Sans]Plain [f=Liberation Sans,b]bold[f=Liberation Sans,#ff0000] red"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(RtfText, OtherTextIsNoRtf) {
    // LooksLikeRtf accepts only text that begins with '{\rtf', after an optional byte-order mark
    // and spaces. Header text inside other markup, a cut-off header or a header without its brace
    // is refused.
    EXPECT_TRUE(LooksLikeRtf("{\\rtf1}"));
    EXPECT_TRUE(LooksLikeRtf("\xEF\xBB\xBF\n {\\rtf"));
    for (const char* text : {"", "Hello", "<html>{\\rtf1}</html>", "{\\rt", " {rtf1}", "\\rtf1"}) {
        EXPECT_FALSE(LooksLikeRtf(text)) << text;
        RtfDocument d;
        // The document is filled first, so the test sees that a refused read clears it.
        d.paragraphs.resize(1);
        EXPECT_EQ(ReadRtfText(text, d), "the file is not a Rich Text Format document") << text;
        EXPECT_TRUE(d.paragraphs.empty());
    }
}

TEST(RtfText, GroupsNestedTooDeepAreRefused) {
    // The outer rtf group counts toward kMaxRtfGroupDepth. The ok text opens depth-1 more braces
    // and reads. The deep text opens depth more and is refused, with the document cleared.
    const int depth = kMaxRtfGroupDepth;
    std::string ok = "{\\rtf1 ", deep = "{\\rtf1 ";
    for (int i = 1; i < depth; ++i) ok += '{';
    ok += "x";
    deep += std::string(static_cast<size_t>(depth), '{') + "x";
    RtfDocument d;
    EXPECT_EQ(ReadRtfText(ok, d), std::nullopt);
    // RtfPlainText ends each paragraph with a newline, even an unfinished one.
    EXPECT_EQ(RtfPlainText(d), "x\n");
    EXPECT_EQ(ReadRtfText(deep, d), "the groups of the file nest deeper than 512 levels");
    EXPECT_TRUE(d.paragraphs.empty());
    // A long run of closing braces ends the document at the first that closes it.
    EXPECT_EQ(ReadRtfText("{\\rtf1 a" + std::string(100000, '}') + "b", d), std::nullopt);
    EXPECT_EQ(RtfPlainText(d), "a\n");
}

TEST(RtfText, LongFontNamesAreCut) {
    RtfDocument d;
    const std::string name(100000, 'A');
    ASSERT_EQ(ReadRtfText("{\\rtf1{\\fonttbl{\\f0 " + name + ";}}\\f0 x}", d), std::nullopt);
    ASSERT_EQ(d.paragraphs.size(), 1u);
    // Only the first 256 bytes of a font name are kept, however long the table entry is.
    EXPECT_EQ(d.paragraphs[0].runs.at(0).font, name.substr(0, 256));
}

TEST(RtfText, BadInputEndsSoundly) {
    // Escapes and parameters cut off at the end, and parameters beyond any value.
    for (const char* text : {"{\\rtf1 a\\", "{\\rtf1 a\\'", "{\\rtf1 a\\'e", "{\\rtf1 a\\u", "{\\rtf1 a\\u-",
                             "{\\rtf1 a\\bin99999999999", "{\\rtf1 a\\fs99999999999999999999 b",
                             "{\\rtf1 a\\u-99999999999 b", "{\\rtf1 a\\uc99999 \\u233 bcdefg}h"}) {
        RtfDocument d;
        // Each broken input still reads without an error and keeps the a before the broken part.
        // The same text through the fuzz entry must also report no problem.
        EXPECT_EQ(ReadRtfText(text, d), std::nullopt) << text;
        EXPECT_EQ(RtfPlainText(d).substr(0, 1), "a") << text;
        EXPECT_EQ(fuzz::RtfText(text), std::nullopt) << text;
    }
}

// Every kept input of the fuzz target (the seeds and each input that ever
// failed) is handled soundly; the seeds are real documents that read.
TEST(RtfText, FuzzInputsReplay) {
    const auto inputs = fuzz::KeptInputs("rtf_text");
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
        EXPECT_EQ(fuzz::RtfText(input.bytes), std::nullopt) << input.name;
        // Only the seeds under corpus/ are real documents. The other kept inputs need only be
        // handled soundly, not read.
        if (input.name.rfind("corpus/", 0) != 0) continue;
        RtfDocument d;
        EXPECT_EQ(ReadRtfText(input.bytes, d), std::nullopt) << input.name;
        // A real document must give at least one paragraph.
        EXPECT_FALSE(d.paragraphs.empty()) << input.name;
    }
}

}  // namespace
}  // namespace quorvel
