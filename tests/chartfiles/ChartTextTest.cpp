/*
 * Checks the text layer under the chart files: decoding file bytes, splitting lines, writing and
 * reading numbers and booleans, escaping line breaks in stored texts, wording file errors, and
 * reading and atomically writing files. Most tests drive the library functions with tables of
 * cases. Each file test works in its own TempFolder, so no test sees another's files. The file
 * tests check the content and also that the folder holds exactly one entry afterwards, since a
 * leftover temporary would raise that count.
 */
#include "chartfiles/ChartText.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

#include "chartfiles/TempFolder.h"

namespace quorvel {
namespace {

using test::Slurp;
using test::Spit;
using test::TempFolder;

// Decoding is decided line by line. A line that is valid UTF-8 stays as it is. Otherwise every
// byte of the line is taken as Windows-1252, so a broken or overlong sequence becomes several
// converted characters rather than an error. A leading byte-order mark is dropped first.
TEST(ChartTextDecode, Utf8IsKeptAndWindows1252IsConverted) {
    struct Case {
        std::string bytes, text;
    } cases[] = {
        {"Z\xC3\xBCrich", "Z\xC3\xBCrich"},              // valid UTF-8 stays
        {"Z\xFCrich", "Z\xC3\xBCrich"},                  // 1252 u-umlaut
        {"\x80 \x93quoted\x94", "\xE2\x82\xAC \xE2\x80\x9Cquoted\xE2\x80\x9D"},
        {"\xEF\xBB\xBF" "0\r\n", "0\r\n"},               // byte-order mark dropped
        {"\xC3\x28", "\xC3\x83("},                       // broken UTF-8 -> 1252
        {"\xE0\x80\xAF", "\xC3\xA0\xE2\x82\xAC\xC2\xAF"},  // overlong form is not UTF-8
        {"\x81", "\xC2\x81"},                            // undefined byte keeps its value
        // Each line on its own: a stray legacy byte leaves the UTF-8 lines as they are.
        {"Z\xC3\xBCrich\r\nRen\xE9\r\nK\xC3\xB6ln", "Z\xC3\xBCrich\r\nRen\xC3\xA9\r\nK\xC3\xB6ln"},
        {"\xEF\xBB\xBF" "2\r\n\xE9\n", "2\r\n\xC3\xA9\n"},  // mark dropped before a UTF-8 first line
    };
    // Both decoders must give the same text for every case; the raw input is streamed out when an
    // expectation fails.
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeText(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(DecodeOwnedText(std::string(c.bytes)), c.text) << c.bytes;
    }
}

// CRLF and LF both end a line, and a last line with no ending still counts. A final ending adds no
// empty line, and empty input gives no lines at all.
TEST(ChartTextLines, CrLfAndLfEndings) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(SplitLines("a\r\nb\r\n"), (V{"a", "b"}));
    EXPECT_EQ(SplitLines("a\nb\n"), (V{"a", "b"}));
    EXPECT_EQ(SplitLines("a\r\nb"), (V{"a", "b"}));
    EXPECT_EQ(SplitLines("a\n\nb\n"), (V{"a", "", "b"}));
    EXPECT_EQ(SplitLines(""), V{});
    EXPECT_EQ(SplitLines("x\ry\n"), (V{"x\ry"}));  // a lone CR is part of the line
}

// Reals print with at most 15 significant digits and no trailing zeros. Large and tiny values use
// E notation with no plus sign and no padded exponent, and negative zero prints as 0; for example
// 1.0/3 gives fifteen threes.
TEST(ChartTextValues, RealsInShortestGeneralForm) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {{5, "5"},       {-5.5, "-5.5"},   {0, "0"},         {-0.0, "0"},
                 {0.1, "0.1"},   {1.0 / 3, "0.333333333333333"}, {1e20, "1E20"},
                 {1.5e-7, "1.5E-7"}, {123.456, "123.456"}, {-0.0001, "-0.0001"}};
    for (const auto& c : cases) EXPECT_EQ(FormatRealText(c.v), c.text);
}

// Texts are compared, not doubles. With 15 digits a value such as 123456789.123456789 can read
// back as a slightly different double, so only the printed form is required to be stable.
TEST(ChartTextValues, RealTextsReadBackToTheSameText) {
    for (double v : {5.0, -5.5, 1.0 / 3, 2.0 / 3 * 1e-9, 123456789.123456789, 359.99999999999, 1e300}) {
        auto back = ParseRealText(FormatRealText(v));
        ASSERT_TRUE(back) << v;
        EXPECT_EQ(FormatRealText(*back), FormatRealText(v));
    }
}

// ParseIntText trims spaces and takes a plus sign, but it refuses leftover text, fractions,
// doubled signs and values too large to fit.
TEST(ChartTextValues, Readers) {
    EXPECT_EQ(ParseIntText("17"), 17);
    EXPECT_EQ(ParseIntText(" -3 "), -3);
    EXPECT_EQ(ParseIntText("+4"), 4);
    for (const char* bad : {"", "x", "1.5", "12a", "--1", "99999999999999999999"})
        EXPECT_FALSE(ParseIntText(bad)) << bad;

    EXPECT_EQ(ParseRealText("5.5"), 5.5);
    // A comma is accepted as the decimal sign as well as a point.
    EXPECT_EQ(ParseRealText("5,5"), 5.5);
    // This is the padded form with a four-digit exponent: 1.2345 times 10 to the first gives
    // 12.345.
    EXPECT_EQ(ParseRealText(" 1.23450000000000E+0001"), 12.345);
    EXPECT_EQ(ParseRealText(" 0.00000000000000E+0000"), 0.0);
    EXPECT_EQ(ParseRealText("1E20"), 1e20);
    // NaN and infinity texts are refused, as is a number followed by words.
    for (const char* bad : {"", "abc", "1.2.3", "nan", "inf", "5 hours"})
        EXPECT_FALSE(ParseRealText(bad)) << bad;

    // The boolean words match in any letter case; other words such as yes give no value.
    EXPECT_EQ(ParseBoolText("True"), true);
    EXPECT_EQ(ParseBoolText("FALSE"), false);
    EXPECT_FALSE(ParseBoolText("yes"));
}

// In the stored form, a CR or LF becomes its own three-byte sign. An LF sign or escape sign that
// the text already holds gets an escape sign in front of it. Backslashes get no special treatment,
// so stored Windows paths read unchanged.
TEST(ChartTextEscapes, LineBreaksSurviveAndOldTextsReadUnchanged) {
    const std::string lf = "\xE2\x90\xA4", cr = "\xE2\x90\x8D", esc = "\xE2\x90\x9B";
    struct Case {
        std::string text, stored;
    } cases[] = {
        {"plain", "plain"},
        {"C:\\charts\\n.hcx", "C:\\charts\\n.hcx"},  // backslashes are ordinary
        {"line 1\nline 2", "line 1" + lf + "line 2"},
        {"a\r\nb", "a" + cr + lf + "b"},
        {"sign " + lf + " itself", "sign " + esc + lf + " itself"},
        {esc, esc + esc},
        {esc + "x", esc + esc + "x"},
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},  // the euro sign shares the lead byte
    };
    // Each case must round-trip: escaping gives the stored form, and unescaping that gives the
    // text back.
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeLineBreaks(c.text), c.stored);
        EXPECT_EQ(UnescapeLineBreaks(c.stored), c.text);
    }
    // A lone escape sign in a stored text stands for itself.
    EXPECT_EQ(UnescapeLineBreaks(esc + "x"), esc + "x");
    // An escape sign with nothing after it is also kept as it is.
    EXPECT_EQ(UnescapeLineBreaks("end" + esc), "end" + esc);
}

TEST(ChartTextErrors, TextNamesFileAndLine) {
    EXPECT_EQ((ChartFileError{"Charts.hcx", 17, "'x' is not a valid integer value"}).ErrorText(),
              "Charts.hcx, line 17: 'x' is not a valid integer value");
    // A line number of 0 marks an error about the whole file, so the text leaves out the line
    // part.
    EXPECT_EQ((ChartFileError{"Charts.hcx", 0, "gone"}).ErrorText(), "Charts.hcx: gone");
}

TEST(ChartTextFiles, AtomicWriteReplacesAndLeavesNoTemporary) {
    TempFolder dir;
    const std::string path = dir / "a.hcx";
    // WriteFileAtomically returns an empty optional on success, so ASSERT_FALSE means the write
    // worked.
    ASSERT_FALSE(WriteFileAtomically(path, "one\r\n"));
    ::chmod(path.c_str(), 0640);
    ASSERT_FALSE(WriteFileAtomically(path, "two\r\n"));
    EXPECT_EQ(Slurp(path), "two\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Only the permission bits are compared: the 0640 set between the two writes must carry over
    // to the file that replaces it.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) {
        (void)e;
        ++files;
    }
    // A temporary left beside a.hcx would raise this count above one.
    EXPECT_EQ(files, 1);
}

// A write through a symbolic link must update the file the link points to and leave the link in
// place, not replace it with a regular file.
TEST(ChartTextFiles, ALinkStaysALink) {
    TempFolder dir;
    Spit(dir / "real.hcx", "0\r\n");
    std::filesystem::create_symlink(dir / "real.hcx", dir / "link.hcx");
    ASSERT_FALSE(WriteFileAtomically(dir / "link.hcx", "1\r\n"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.hcx"));
    EXPECT_EQ(Slurp(dir / "real.hcx"), "1\r\n");
}

TEST(ChartTextFiles, FailedWriteKeepsTheOldFile) {
    TempFolder dir;
    // Into a folder that does not exist.
    auto e = WriteFileAtomically(dir / "missing/a.hcx", "x");
    ASSERT_TRUE(e);
    // A missing parent folder is reported as a Write error, not as NotFound.
    EXPECT_EQ(e->kind, ChartFileError::Kind::Write);

    // Over a folder: the rename fails, the temporary goes away.
    std::filesystem::create_directory(dir / "taken.hcx");
    EXPECT_TRUE(WriteFileAtomically(dir / "taken.hcx", "x"));
    // The directory in the way is left untouched by the failed rename.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.hcx"));
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        (void)entry;
        ++files;
    }
    // Only taken.hcx remains: the missing folder was not created and the temporary was removed.
    EXPECT_EQ(files, 1);
}

TEST(ChartTextFiles, FullDiskKeepsTheOldFile) {
    // A file-size limit makes the write fail part way, as a full disk would.
    TempFolder dir;
    const std::string path = dir / "big.hcx";
    const std::string old = "0\r\n";
    Spit(path, old);

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // While SIGXFSZ is ignored, passing the limit makes the write call fail with an error instead
    // of ending the test process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // A 4096-byte limit against a 100000-byte payload makes the write stop part way.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit and the handler are put back right after this call, before any assertion that
    // could return early from the test.
    auto e = WriteFileAtomically(path, std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, ChartFileError::Kind::Write);
    EXPECT_FALSE(e->message.empty());
    // The old three bytes must still be there, since the partial data went only to the temporary.
    EXPECT_EQ(Slurp(path), old);
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(ChartTextFiles, MissingFileIsNotFound) {
    std::string bytes;
    auto e = ReadFileBytes("/nonexistent/x.hcx", bytes);
    ASSERT_TRUE(e);
    // A missing file gives both the NotFound kind and the shared kChartFileNotFound text, so a
    // caller can test either one.
    EXPECT_EQ(e->kind, ChartFileError::Kind::NotFound);
    EXPECT_EQ(e->message, kChartFileNotFound);
}

}  // namespace
}  // namespace quorvel
