/*
 * Tests the birth chart collection and the chart file that stores it: adding and looking up
 * records, the byte layout of one record, and dates read back in each record's own style. The
 * reader is run against malformed, truncated, old-style and missing files, and it must report the
 * file, the line and a message while keeping the charts read before the bad line. A write either
 * completes or leaves the previous file byte for byte. Backup and restore copy a chart file to and
 * from a .bak file beside it.
 */
#include "chartfiles/CMBirthCharts.h"

#include <gtest/gtest.h>

#include "chartfiles/TempFolder.h"

namespace quorvel {
namespace {

using test::Slurp;
using test::Spit;
using test::TempFolder;

// These are short names for the date orders. On reading, the order given applies only to a record
// whose stored style is empty, as the case table below shows.
constexpr int kAmerican = kDateOrderAmerican;
constexpr int kEuropean = kDateOrderEuropean;
constexpr int kScientific = kDateOrderScientific;

TBirthChartItem& AddChart(TBirthChartCollection& set, const std::string& name, const std::string& date,
                          const std::string& notes = "Enter Notes Here", bool saved = false) {
    // The record's style is the one its date text is written in: year first or month first.
    const std::string style = date.find('/') >= 3 ? "Scientific" : "American";
    // A chart is added with these arguments in order: name, type, style, notes and saved flag,
    // then longitude before latitude, zone text and zone hours, time, date, place, and a file
    // path. For the style, "2024/6/21" has its first slash at index 4 and is Scientific, while
    // "6/21/2024" has it at 1 and is American. "not a date" has no slash at all, npos is at least
    // 3, so it also counts as Scientific.
    return set.AddBirthChartItem(name, kChartTypeNatal, style, notes, saved, "76W8 52", "43N2 53",
                                 "EST +5:00", 5.0, "7:34:19 AM", date, "Syracuse, NY", 0, "", "/x/N.hcx",
                                 "AA - from birth record", 0);
}

// One record as the file holds it.
std::string Record(const std::string& name, int y, int m, int d, const std::string& notes = "n",
                   const std::string& style = "Scientific") {
    // Each record is eighteen CRLF lines: name, type, rating, file path, an empty line, the Moon
    // degree, place, then year, month and day as separate numbers. After those come time, zone
    // hours, zone text, latitude, longitude, the word True, notes and date style.
    return name + "\r\n1\r\nAA\r\n/x/N.hcx\r\n\r\n0\r\nSyracuse\r\n" + std::to_string(y) + "\r\n" +
           std::to_string(m) + "\r\n" + std::to_string(d) + "\r\n7:34:19 AM\r\n5\r\nEST\r\n43N2 53\r\n76W8 52\r\nTrue\r\n" +
           notes + "\r\n" + style + "\r\n";
}

TEST(BirthCharts, CollectionKnowsItsOwnerAndKeepsOrder) {
    TCMBirthCharts charts;
    auto& set = charts.BirthChartSet();
    // The collection holds a pointer back to the object that owns it.
    EXPECT_EQ(set.GetOwner(), &charts);
    AddChart(set, "First", "2024/6/21");
    AddChart(set, "Second", "1976/7/4");
    ASSERT_EQ(set.Count(), 2);
    EXPECT_EQ(set.GetBirthChartItem(1).ChartName(), "Second");
    EXPECT_EQ(set.GetBirthChartItem(0).TimeZone(), 5.0);
    EXPECT_EQ(set.GetBirthChartItem(0).RoddenRating(), "AA - from birth record");
    EXPECT_EQ(set.IndexOfName("Second"), 1);
    // Lookup by name matches case exactly and gives -1 when no name matches.
    EXPECT_EQ(set.IndexOfName("second"), -1);
    EXPECT_THROW(set.GetBirthChartItem(2), std::out_of_range);
    EXPECT_EQ(ChartTypeText(5), "Return");
    // Chart types 5 and 6 both read as Return, and 7 has no text.
    EXPECT_EQ(ChartTypeText(6), "Return");
    EXPECT_EQ(ChartTypeText(7), "");
}

TEST(ChartFile, NewFileIsTheSingleLineZero) {
    TempFolder dir;
    ASSERT_FALSE(CreateChartFile(dir / "Natal.hcx"));
    // A new chart file is only its count line, and it reads as zero charts with no error.
    EXPECT_EQ(Slurp(dir / "Natal.hcx"), "0\r\n");
    TBirthChartCollection set;
    EXPECT_FALSE(ReadChartFile(dir / "Natal.hcx", kAmerican, set));
    EXPECT_EQ(set.Count(), 0);
}

TEST(ChartFile, LayoutOfOneRecord) {
    TBirthChartCollection set;
    AddChart(set, "Ann", "2024/6/21", "two\nlines");
    std::string bytes;
    ASSERT_FALSE(FormatChartFileText(set, kScientific, "t.hcx", bytes));
    EXPECT_EQ(bytes,
              "1\r\nAnn\r\n1\r\nAA - from birth record\r\n/x/N.hcx\r\n\r\n0\r\nSyracuse, NY\r\n2024\r\n6\r\n21\r\n"
              "7:34:19 AM\r\n5\r\nEST +5:00\r\n43N2 53\r\n76W8 52\r\nTrue\r\ntwo\xE2\x90\xA4lines\r\nScientific\r\n");
}

// The charts include a mix of CRLF and LF in notes, a negative year, empty notes and a non-ASCII
// name. A fractional zone and a long Moon degree must also survive, so that write, read and write
// again give the same bytes.
TEST(ChartFile, WriteReadWriteGivesTheSameBytes) {
    TempFolder dir;
    TBirthChartCollection set;
    AddChart(set, "Plain", "6/21/2024");
    AddChart(set, "Notes", "7/4/1976", "first\r\nsecond\nthird \xE2\x90\xA4 sign");
    AddChart(set, "Caesar", "3/15/-43", "");
    AddChart(set, "Z\xC3\xBCrich \xE2\x82\xAC", "2/29/1500");  // a Julian leap day
    // This zone is about 0.8333 hours written with a full double's digits. The Moon degree goes
    // beyond double precision, so only its stored value has to come back unchanged.
    set.GetBirthChartItem(2).SetTimeZone(-0.8333333333333334);
    set.GetBirthChartItem(2).SetMoonDeg(123.456789012345678);
    set.GetBirthChartItem(2).SetChartType(kChartTypeReturn);
    set.GetBirthChartItem(2).SetLordOfYear("Mars");

    const std::string path = dir / "Round.hcx";
    ASSERT_FALSE(WriteChartFile(path, set, kAmerican));
    const std::string first = Slurp(path);

    TBirthChartCollection back;
    ASSERT_FALSE(ReadChartFile(path, kAmerican, back));
    ASSERT_EQ(back.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto& a = set.GetBirthChartItem(i);
        const auto& b = back.GetBirthChartItem(i);
        EXPECT_EQ(b.ChartName(), a.ChartName());
        EXPECT_EQ(b.Date(), a.Date());
        EXPECT_EQ(b.Notes(), a.Notes());
        // Every chart that comes from a file reads as saved and has chart index 0.
        EXPECT_TRUE(b.Saved());
        EXPECT_EQ(b.ChartIndex(), 0);
    }
    EXPECT_EQ(back.GetBirthChartItem(2).LordOfYear(), "Mars");
    EXPECT_EQ(back.GetBirthChartItem(2).ChartType(), kChartTypeReturn);

    ASSERT_FALSE(WriteChartFile(path, back, kAmerican));
    EXPECT_EQ(Slurp(path), first);
}

TEST(ChartFile, DateComesBackInTheRecordsOwnStyle) {
    // Each record keeps its date style: the style current at reading applies
    // only to a record whose style names none.
    struct Case {
        const char* style;
        int order;
        const char* date;
    } cases[] = {{"Scientific", kAmerican, "2008/10/25"}, {"Scientific", kEuropean, "2008/10/25"},
                 {"European", kScientific, "25/10/2008"}, {"American", kEuropean, "10/25/2008"},
                 {"", kAmerican, "10/25/2008"},           {"", kEuropean, "25/10/2008"}};
    for (const auto& c : cases) {
        TBirthChartCollection set;
        // The file holds year, month and day as numbers, and the reader builds the date text in
        // the record's own style. For example, European with 2008, 10 and 25 gives "25/10/2008",
        // whatever order the reader is called with.
        ASSERT_FALSE(ParseChartFileText("1\r\n" + Record("D", 2008, 10, 25, "n", c.style), "t.hcx", c.order, set));
        EXPECT_EQ(set.GetBirthChartItem(0).Date(), c.date) << c.style << " " << c.order;
        EXPECT_EQ(set.GetBirthChartItem(0).DateStyle(), c.style);  // as stored
    }
    // Before year 1 the year is negative (astronomical numbering).
    TBirthChartCollection set;
    ASSERT_FALSE(ParseChartFileText("1\r\n" + Record("BC", -43, 3, 15, "n", "European"), "t.hcx", kAmerican, set));
    EXPECT_EQ(set.GetBirthChartItem(0).Date(), "15/3/-43");
}

TEST(ChartFile, LineSixteenIsAlwaysTrue) {
    TBirthChartCollection set;
    AddChart(set, "Unsaved", "2024/6/21", "", false);
    std::string bytes;
    ASSERT_FALSE(FormatChartFileText(set, kScientific, "t.hcx", bytes));
    auto lines = SplitLines(bytes);
    // There is one count line plus eighteen record lines, and index 16 is the record's sixteenth
    // line.
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[1 + 15], "True");

    // Whatever line 16 says, a chart read from a file is saved.
    TBirthChartCollection back;
    std::string odd = "1\r\n" + Record("X", 2000, 1, 1);
    odd.replace(odd.find("True"), 4, "False");
    ASSERT_FALSE(ParseChartFileText(odd, "t.hcx", kScientific, back));
    EXPECT_TRUE(back.GetBirthChartItem(0).Saved());
}

TEST(ChartFile, OldWindowsFilesRead) {
    // LF only, Windows-1252 text, no ending after the last line, the Moon
    // degree in the chart database's scientific form.
    std::string file = "1\n" + Record("M\xFCller", 1950, 1, 2, "caf\xE9");
    // This drops the CR from every CRLF, so each line ends in a bare LF.
    for (size_t p; (p = file.find("\r\n")) != std::string::npos;) file.erase(p, 1);
    // The first "\n0\n" is the Moon degree line, which is replaced by a padded exponent form that
    // must read as 12.345.
    file.replace(file.find("\n0\n"), 3, "\n 1.23450000000000E+0001\n");
    // This removes the final LF, so the last value, the style, has no line ending.
    file.pop_back();
    TBirthChartCollection set;
    auto e = ParseChartFileText(file, "old.hcx", kScientific, set);
    ASSERT_FALSE(e) << e->ErrorText();
    ASSERT_EQ(set.Count(), 1);
    // Single-byte Windows-1252 letters come back as their two-byte UTF-8 forms.
    EXPECT_EQ(set.GetBirthChartItem(0).ChartName(), "M\xC3\xBCller");
    EXPECT_EQ(set.GetBirthChartItem(0).Notes(), "caf\xC3\xA9");
    EXPECT_EQ(set.GetBirthChartItem(0).MoonDeg(), 12.345);
    EXPECT_EQ(set.GetBirthChartItem(0).DateStyle(), "Scientific");
}

TEST(ChartFile, MalformedFilesKeepWhatCameBefore) {
    const std::string two = Record("A", 2000, 1, 1) + Record("B", 2001, 2, 2);
    struct Case {
        std::string name, bytes;
        int charts, line;
        std::string message;
    } cases[] = {
        {"count not a number", "two\r\n" + two, 0, 1, "'two' is not a valid integer value"},
        {"negative count", "-1\r\n", 0, 1, "'-1' is not a valid number of charts"},
        {"empty file", "", 0, 1, "the file is empty; expected the number of charts"},
        {"count too large", "3\r\n" + two, 2, 1, "the file announces 3 charts but holds only 2"},
        {"type not a number", [&] {
             std::string b = "2\r\n" + two;
             b.replace(b.rfind("\r\n1\r\nAA"), 5, "\r\nNatal\r\n");
             return b;
         }(), 1, 21, "'Natal' is not a valid integer value"},
        {"zone not a number", [&] {
             std::string b = "2\r\n" + two;
             b.replace(b.find("\r\n5\r\n"), 5, "\r\nEST\r\n");
             return b;
         }(), 0, 13, "'EST' is not a valid floating point value"},
        {"record cut short", "2\r\n" + two.substr(0, two.size() - 30), 1, 34,
         "the file ends inside chart 2; expected the longitude"},
        {"count too small", "1\r\n" + two, 1, 1, "the file announces 1 chart but holds more: line 20 is not part of it"},
        {"count zero before charts", "0\r\n" + two, 0, 1, "the file announces 0 charts but holds more: line 2 belongs to none of them"},
    };
    for (const auto& c : cases) {
        TBirthChartCollection set;
        auto e = ParseChartFileText(c.bytes, "Charts.hcx", kScientific, set);
        ASSERT_TRUE(e) << c.name;
        EXPECT_EQ(set.Count(), c.charts) << c.name;
        EXPECT_EQ(e->line, c.line) << c.name;
        EXPECT_EQ(e->message, c.message) << c.name;
        EXPECT_EQ(e->file, "Charts.hcx");
    }
}

TEST(ChartFile, EveryTruncationIsReadSafely) {
    // Cut a two-chart file at every byte: the reader never fails silently,
    // and the charts it keeps are whole ones from the front of the file.
    TBirthChartCollection set;
    AddChart(set, "First", "2024/6/21", "n\nn");
    AddChart(set, "Second", "-43/3/15");
    std::string bytes;
    ASSERT_FALSE(FormatChartFileText(set, kScientific, "t.hcx", bytes));
    // The cut runs from 0, an empty file, up to one byte short of the full text.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        TBirthChartCollection back;
        auto e = ParseChartFileText(bytes.substr(0, cut), "t.hcx", kScientific, back);
        // A cut inside the last value is told by the missing line end and a
        // date style no chart has; only the whole style without its line
        // end, as old files have it, reads.
        if (cut >= bytes.size() - 2) {
            EXPECT_FALSE(e) << cut;
            EXPECT_EQ(back.Count(), 2);
            continue;
        }
        ASSERT_TRUE(e) << cut;
        EXPECT_GT(e->line, 0);
        ASSERT_LE(back.Count(), 1);
        if (back.Count() == 1) {
            EXPECT_EQ(back.GetBirthChartItem(0).ChartName(), "First");
        }
    }
}

TEST(ChartFile, MissingFileMessage) {
    TempFolder dir;
    TBirthChartCollection set;
    auto e = ReadChartFile(dir / "gone.hcx", kAmerican, set);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, ChartFileError::Kind::NotFound);
    // The collection is left empty when the file is missing.
    EXPECT_EQ(e->message, "Chart File not found!  Did you select a file in the list?");
    EXPECT_EQ(set.Count(), 0);
}

TEST(ChartFile, UnreadableDateStopsTheWriteAndKeepsTheOldFile) {
    TempFolder dir;
    const std::string path = dir / "Keep.hcx";
    ASSERT_FALSE(CreateChartFile(path));
    // These are, in the American order the records use, text that is no date, February 30, and
    // month 13.
    for (const char* bad : {"not a date", "2/30/2001", "13/1/2001"}) {
        TBirthChartCollection set;
        AddChart(set, "Good", "1/1/2001");
        AddChart(set, "Bad", bad);
        auto e = WriteChartFile(path, set, kAmerican);
        ASSERT_TRUE(e) << bad;
        EXPECT_EQ(e->kind, ChartFileError::Kind::Write);
        EXPECT_NE(e->message.find("Chart File not written to!"), std::string::npos);
        // The message names the chart by its 1-based position and by its name.
        EXPECT_NE(e->message.find("chart 2 \"Bad\""), std::string::npos) << e->message;
        EXPECT_EQ(Slurp(path), "0\r\n");
    }
}

TEST(ChartFile, BackupThenRestoreLeavesTheFileUnchanged) {
    TempFolder dir;
    const std::string path = dir / "Natal.hcx";
    // Only the last extension of the file name becomes .bak; a .hcx in a folder name stays as it
    // is.
    EXPECT_EQ(ChartBackupPath(path), dir / "Natal.bak");
    EXPECT_EQ(ChartBackupPath("/a.hcx/b.hcx"), "/a.hcx/b.bak");

    TBirthChartCollection set;
    AddChart(set, "A", "2000/1/1");
    ASSERT_FALSE(WriteChartFile(path, set, kScientific));
    const std::string before = Slurp(path);
    ASSERT_FALSE(BackupChartFile(path));
    EXPECT_EQ(Slurp(dir / "Natal.bak"), before);

    AddChart(set, "B", "2000/1/2");
    ASSERT_FALSE(WriteChartFile(path, set, kScientific));
    ASSERT_FALSE(RestoreChartFile(path));
    EXPECT_EQ(Slurp(path), before);

    auto e = RestoreChartFile(dir / "Other.hcx");
    ASSERT_TRUE(e);
    // Restoring without a backup fails with the backup's path in the message and does not create
    // the target file.
    EXPECT_EQ(e->message, "File " + (dir / "Other.bak") + " could not be restored.");
    EXPECT_FALSE(std::filesystem::exists(dir / "Other.hcx"));
}

}  // namespace
}  // namespace quorvel
