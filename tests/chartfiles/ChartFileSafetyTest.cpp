// Nothing lost: files that do not read completely are never rewritten,
// writers exclude each other, odd files are refused unread, and impossible
// values are reported by line instead of being cast.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "chartfiles/ChartCheck.h"
#include "time/CMDateTime.h"
#include "chartfiles/AlertFile.h"
#include "chartfiles/CMBirthCharts.h"
#include "chartfiles/ChartTextImport.h"
#include "chartfiles/ChartTextRetained.h"
#include "chartfiles/TempFolder.h"

namespace quorvel {
namespace {

using test::Slurp;
using test::Spit;
using test::TempFolder;

// The scientific order reads dates as year/month/day, as in "2000/1/1", which is how every record
// built below writes its date.
constexpr int kScientific = kDateOrderScientific;

// One record as the file holds it, with the values a case changes.
struct Rec {
    std::string name = "A";
    int y = 2000, m = 1, d = 1;
    std::string time = "7:34:19 AM", zone = "5", lat = "43N2 53", lon = "76W8 52";
    std::string Text() const {
        return name + "\r\n1\r\nAA\r\n/x/N.hcx\r\n\r\n0\r\nSyracuse\r\n" + std::to_string(y) + "\r\n" +
               std::to_string(m) + "\r\n" + std::to_string(d) + "\r\n" + time + "\r\n" + zone + "\r\nEST\r\n" + lat +
               "\r\n" + lon + "\r\nTrue\r\nn\r\nScientific\r\n";
    }
};

// The count line is a parameter so a case can announce a number of charts that differs from the
// two records actually written.
std::string TwoCharts(const std::string& count = "2") {
    Rec a, b;
    b.name = "B";
    return count + "\r\n" + a.Text() + b.Text();
}

// This returns true so an update mutator that calls it asks for the changed collection to be
// written.
bool AddNamed(TBirthChartCollection& charts, const std::string& name) {
    TBirthChartItem c;
    c.SetChartName(name);
    c.SetDate("2000/1/1");
    c.SetTime("12:00:00 PM");
    c.SetLatitude("44N3 7");
    c.SetLongitude("123W5 12");
    charts.Add(c);
    return true;
}

TEST(ChartFileSafety, ACountLineThatDoesNotMatchStopsEveryRewrite) {
    TempFolder dir;
    const std::string path = dir / "a.hcx";
    for (const std::string count : {"1", "0", "3"}) {
        const std::string bytes = TwoCharts(count);
        Spit(path, bytes);
        bool called = false;
        auto e = UpdateChartFile(path, kScientific, [&](TBirthChartCollection& charts, const auto&) {
            called = true;
            return AddNamed(charts, "New");
        });
        ASSERT_TRUE(e) << count;
        EXPECT_EQ(e->line, 1) << count;
        EXPECT_NE(e->message.find("the file does not read completely"), std::string::npos) << e->message;
        EXPECT_FALSE(called) << count;
        EXPECT_EQ(Slurp(path), bytes) << count;
        EXPECT_TRUE(WriteChartFile(path, TBirthChartCollection(), kScientific)) << count;
        EXPECT_EQ(Slurp(path), bytes) << count;
    }
    // Blank lines after the last chart are no chart.
    Spit(path, TwoCharts() + "\r\n \r\n");
    TBirthChartCollection charts;
    EXPECT_FALSE(ReadChartFile(path, kScientific, charts));
    EXPECT_EQ(charts.Count(), 2);
}

TEST(ChartFileSafety, RetainedChartsAndAlertsAlsoMatchTheirCount) {
    // A retained record is 14 lines: name, year, month, day, time, place, latitude, longitude,
    // zone, zone text, the saved mark, chart type, "AA" and "n".
    const std::string retained = "1\r\nA\r\n2000\r\n1\r\n1\r\n12:00:00 PM\r\nP\r\n44N3 7\r\n123W5 12\r\n8\r\nPST\r\n"
                                 "True\r\n1\r\nAA\r\nn\r\n";
    TBirthChartCollection charts;
    EXPECT_FALSE(ParseRetainedChartsText(retained, "Charts.ret", kScientific, charts));
    auto e = ParseRetainedChartsText("0\r\n" + retained.substr(3), "Charts.ret", kScientific, charts);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->message, "the file announces 0 charts but holds more: line 2 belongs to none of them");

    // Each alert record is seven lines. Two records under a count of 1 must be reported at the
    // count line.
    const std::string alert = "A\r\n-1\r\n0\r\n2\r\nSilent Alert\r\n0\r\n3\r\n";
    EXPECT_FALSE(ParseAlertFileText("1\r\n" + alert, "Alerts.ret").error);
    auto r = ParseAlertFileText("1\r\n" + alert + alert, "Alerts.ret");
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->line, 1);

    // Neither is overwritten unseen.
    TempFolder dir;
    Spit(dir / "Alerts.ret", "1\r\n" + alert + alert);
    // WriteAlertFile returns an error here because the existing file does not read completely, and
    // the mismatched bytes survive.
    EXPECT_TRUE(WriteAlertFile(dir / "Alerts.ret", {}));
    EXPECT_EQ(Slurp(dir / "Alerts.ret"), "1\r\n" + alert + alert);
    Spit(dir / "Charts.ret", "0\r\n" + retained.substr(3));
    EXPECT_TRUE(WriteRetainedCharts(dir / "Charts.ret", TBirthChartCollection(), kScientific));
    EXPECT_EQ(Slurp(dir / "Charts.ret"), "0\r\n" + retained.substr(3));
    // Clearing discards them on purpose.
    EXPECT_FALSE(ClearRetainedCharts(dir / "Charts.ret"));
    EXPECT_EQ(Slurp(dir / "Charts.ret"), "0\r\n");
}

// Twenty threads each add one chart to the same file at once. A final count of 20 shows that no
// update read the file while another was between its read and its write.
TEST(ChartFileSafety, WritersStartedAtOnceAllKeepTheirChart) {
    TempFolder dir;
    const std::string path = dir / "busy.hcx";
    ASSERT_FALSE(CreateChartFile(path));
    constexpr int kWriters = 20;
    std::atomic<int> faults{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i)
        writers.emplace_back([&, i] {
            auto e = UpdateChartFile(path, kScientific, [&](TBirthChartCollection& charts, const auto&) {
                return AddNamed(charts, "Writer " + std::to_string(i));
            });
            // faults is atomic because every thread may increment it at the same time.
            if (e) ++faults;
        });
    for (auto& t : writers) t.join();
    EXPECT_EQ(faults, 0);
    TBirthChartCollection charts;
    ASSERT_FALSE(ReadChartFile(path, kScientific, charts));
    EXPECT_EQ(charts.Count(), kWriters);
    // The lock file goes away with the lock.
    EXPECT_FALSE(std::filesystem::exists(path + ".lock"));
}

// The lock lives in a sibling file named path + ".lock". A second Acquire with a 50 ms wait must
// fail while the first holds it, and must succeed once the first releases it.
TEST(ChartFileSafety, ASecondWriterWaitsThenGivesUp) {
    TempFolder dir;
    const std::string path = dir / "held.hcx";
    ASSERT_FALSE(CreateChartFile(path));
    UserFileLock first;
    ASSERT_FALSE(first.Acquire(path));
    EXPECT_EQ(first.LockPath(), path + ".lock");
    UserFileLock second;
    auto e = second.Acquire(path, std::chrono::milliseconds(50));
    ASSERT_TRUE(e);
    EXPECT_NE(e->message.find("Another program is writing this file"), std::string::npos);
    first.Release();
    EXPECT_FALSE(second.Acquire(path, std::chrono::milliseconds(50)));
}

// The mutator empties the collection but returns false, so nothing may be written. The test checks
// that it still saw both charts and that the file keeps its bytes.
TEST(ChartFileSafety, AMutatorThatDeclinesLeavesTheFile) {
    TempFolder dir;
    const std::string path = dir / "a.hcx";
    Spit(path, TwoCharts());
    int seen = 0;
    EXPECT_FALSE(UpdateChartFile(path, kScientific, [&](TBirthChartCollection& charts, const auto&) {
        seen = charts.Count();
        charts.Clear();
        return false;
    }));
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(Slurp(path), TwoCharts());
    // Updating a missing file reports NotFound and must not create the file.
    auto e = UpdateChartFile(dir / "gone.hcx", kScientific, [](auto&, const auto&) { return true; });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, ChartFileError::Kind::NotFound);
    EXPECT_FALSE(std::filesystem::exists(dir / "gone.hcx"));
    // A missing parent folder gives the same kChartFileNotFound message as a missing file.
    e = UpdateChartFile(dir / "no/gone.hcx", kScientific, [](auto&, const auto&) { return true; });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->message, kChartFileNotFound);
    // A new file never replaces an existing one.
    ASSERT_TRUE(CreateChartFile(path));
    EXPECT_EQ(Slurp(path), TwoCharts());
}

// The backup of n.hcx is n.bak beside it. Backup and restore both refuse a source that does not
// read completely, so a good copy is never replaced by a bad one.
TEST(ChartFileSafety, BackupAndRestoreCopyOnlyWholeFiles) {
    TempFolder dir;
    const std::string path = dir / "n.hcx";
    const std::string backup = dir / "n.bak";
    Spit(path, TwoCharts());
    ASSERT_FALSE(BackupChartFile(path));
    EXPECT_EQ(Slurp(backup), TwoCharts());

    // A damaged file does not replace the good backup.
    Spit(path, TwoCharts("1"));
    auto e = BackupChartFile(path);
    ASSERT_TRUE(e);
    EXPECT_NE(e->message.find("was not copied"), std::string::npos) << e->message;
    EXPECT_EQ(Slurp(backup), TwoCharts());

    // A damaged backup does not replace the file.
    for (const std::string& garbage : {std::string("\x01\x02garbage"), TwoCharts("5"), std::string()}) {
        Spit(backup, garbage);
        Spit(path, TwoCharts());
        e = RestoreChartFile(path);
        ASSERT_TRUE(e);
        EXPECT_NE(e->message.find("was left as it is"), std::string::npos) << e->message;
        EXPECT_EQ(Slurp(path), TwoCharts());
    }
}

TEST(ChartFileSafety, FilesThatAreNoChartFileAreRefusedUnread) {
    TempFolder dir;
    std::string bytes;
    // A character device is rejected by type before any reading, so the endless /dev/zero is never
    // consumed.
    auto e = ReadFileBytes("/dev/zero", bytes);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, ChartFileError::Kind::Read);
    EXPECT_NE(e->message.find("not a regular file"), std::string::npos);

    // A pipe without a writer: refused at once, not waited on.
    ASSERT_EQ(::mkfifo((dir / "pipe.hcx").c_str(), 0600), 0);
    TBirthChartCollection charts;
    e = ReadChartFile(dir / "pipe.hcx", kScientific, charts);
    ASSERT_TRUE(e);
    EXPECT_NE(e->message.find("not a regular file"), std::string::npos);

    std::filesystem::create_directory(dir / "folder.hcx");
    e = ReadChartFile(dir / "folder.hcx", kScientific, charts);
    ASSERT_TRUE(e);
    EXPECT_NE(e->message.find("folder"), std::string::npos);

    // Larger than any chart file: sparse, so the test writes nothing.
    const std::string big = dir / "big.hcx";
    Spit(big, "");
    // resize_file makes a sparse file one byte over kMaxUserFileBytes. The size check must refuse
    // it in the chart reader, the alert reader and UpdateChartFile, and the update must leave its
    // size unchanged.
    std::filesystem::resize_file(big, kMaxUserFileBytes + 1);
    e = ReadChartFile(big, kScientific, charts);
    ASSERT_TRUE(e);
    EXPECT_NE(e->message.find("at most 1 GiB"), std::string::npos) << e->message;
    EXPECT_TRUE(ReadAlertFile(big).error);
    EXPECT_TRUE(UpdateChartFile(big, kScientific, [](auto&, const auto&) { return true; }));
    EXPECT_EQ(std::filesystem::file_size(big), kMaxUserFileBytes + 1);

    // An old chart file is small.
    const std::string cht = dir / "old.cht";
    Spit(cht, "");
    // Old .cht imports have a smaller limit, kMaxOldChartFileBytes. The file is one byte over it,
    // and the message names 1 MiB.
    std::filesystem::resize_file(cht, kMaxOldChartFileBytes + 1);
    e = ImportOldChartFile(cht, kScientific, charts);
    ASSERT_TRUE(e);
    EXPECT_NE(e->message.find("at most 1 MiB"), std::string::npos) << e->message;
    // The device is refused here as well, and the refused imports leave the collection empty.
    EXPECT_TRUE(ImportOldChartFile("/dev/zero", kScientific, charts));
    EXPECT_EQ(charts.Count(), 0);
}

TEST(ChartFileSafety, OneLegacyLineLeavesTheUtf8NamesAlone) {
    TempFolder dir;
    const std::string path = dir / "mixed.hcx";
    Rec a, b;
    // This name is already UTF-8 and must come back byte for byte after the rewrite.
    a.name = "Z\xC3\xBCrich";
    b.name = "Ren\xE9";  // a legacy line among UTF-8 ones
    Spit(path, "2\r\n" + a.Text() + b.Text());
    // The mutator changes nothing but returns true, so the file is rewritten. Only the legacy
    // single-byte line is turned into its two-byte UTF-8 form.
    ASSERT_FALSE(UpdateChartFile(path, kScientific, [](auto&, const auto&) { return true; }));
    b.name = "Ren\xC3\xA9";
    EXPECT_EQ(Slurp(path), "2\r\n" + a.Text() + b.Text());
}

TEST(ChartFileSafety, AReadOnlyFileIsNotRewritten) {
    TempFolder dir;
    const std::string path = dir / "ro.hcx";
    Spit(path, TwoCharts());
    // With mode 0444 the update must refuse with a "read-only" message before it calls the
    // mutator.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    bool called = false;
    auto e = UpdateChartFile(path, kScientific, [&](TBirthChartCollection& charts, const auto&) {
        called = true;
        return AddNamed(charts, "New");
    });
    ASSERT_TRUE(e);
    EXPECT_NE(e->message.find("read-only"), std::string::npos) << e->message;
    EXPECT_FALSE(called);
    // The unary + turns each captureless lambda into a function pointer, so all three share one
    // type and can sit in a single initializer list.
    for (auto write : {+[](const std::string& p) { return WriteFileAtomically(p, "0\r\n"); },
                       +[](const std::string& p) { return RestoreChartFile(p); },
                       +[](const std::string& p) { return WriteChartFile(p, TBirthChartCollection(), 2); }}) {
        // A backup is present so that RestoreChartFile has something to copy. Its refusal must
        // then come from the read-only target, not from a missing backup.
        Spit(dir / "ro.bak", "0\r\n");
        e = write(path);
        ASSERT_TRUE(e);
        EXPECT_NE(e->message.find("read-only"), std::string::npos) << e->message;
    }
    EXPECT_EQ(Slurp(path), TwoCharts());
}

// A bad second chart does not make the parse fail. Both charts are kept and one problem is
// recorded with index 1, the file name and the line of the faulty field, using the 18-line layout
// of Rec.
TEST(ChartFileSafety, ImpossibleValuesAreReportedByLineAndKept) {
    struct Case {
        const char* what;
        Rec rec;
        int line;  // in a file whose second chart is the bad one
        std::string message;
    };
    // The helper starts from a valid record named "Bad" and applies one change, so each case
    // differs from a good chart in exactly one field.
    auto with = [](auto change) {
        Rec r;
        r.name = "Bad";
        change(r);
        return r;
    };
    const Case cases[] = {
        {"latitude over 90", with([](Rec& r) { r.lat = "95N0 0"; }), 33, "'95N0 0': Latitude must be"},
        {"longitude over 180", with([](Rec& r) { r.lon = "181E0 0"; }), 34, "'181E0 0': Longitude must be"},
        {"zone beyond a day", with([](Rec& r) { r.zone = "25"; }), 31, "the time zone 25 lies beyond 24 hours"},
        {"zone far west", with([](Rec& r) { r.zone = "-1E300"; }), 31, "lies beyond 24 hours"},
        {"empty name", with([](Rec& r) { r.name = " "; }), 20, "the chart has no name"},
        {"time", with([](Rec& r) { r.time = "25:99"; }), 30, "'25:99': Time must be"},
        {"day", with([](Rec& r) { r.m = 2, r.d = 30; }), 29, "This day does not exist in February"},
        {"month", with([](Rec& r) { r.m = 13; }), 28, "This month number is not recognized"},
        {"year", with([](Rec& r) { r.y = -5000; }), 27, "This year does not exist in any calendar"},
        {"not a leap year", with([](Rec& r) { r.y = 2023, r.m = 2, r.d = 29; }), 29, "does not exist in February"},
        {"day zero", with([](Rec& r) { r.d = 0; }), 29, "This day does not exist in January"},
        {"dropped by the reform", with([](Rec& r) { r.y = 1582, r.m = 10, r.d = 10; }), 29,
         "the Gregorian reform dropped 5 to 14 October 1582"},
        {"year too long to write back", with([](Rec& r) { r.y = 1234567890; }), 27,
         "This year does not exist in any calendar"},
        {"hour 25", with([](Rec& r) { r.time = "25:00"; }), 30, "'25:00': Time must be"},
        {"minute 60", with([](Rec& r) { r.time = "12:60"; }), 30, "'12:60': Time must be"},
        {"latitude with a third number", with([](Rec& r) { r.lat = "44N3 7 9"; }), 33, "'44N3 7 9': Latitude must be"},
        {"latitude as a decimal", with([](Rec& r) { r.lat = "44.05"; }), 33, "'44.05': Latitude must be"},
        {"latitude 91", with([](Rec& r) { r.lat = "91N0 0"; }), 33, "'91N0 0': Latitude must be"},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        Rec good;
        const std::string bytes = "2\r\n" + good.Text() + c.rec.Text();
        TBirthChartCollection charts;
        std::vector<ChartRecordProblem> problems;
        // ParseChartFileText returns no error even though the record is bad; the fault is reported
        // only through problems.
        ASSERT_FALSE(ParseChartFileText(bytes, "f.hcx", kScientific, charts, &problems)) << c.what;
        ASSERT_EQ(charts.Count(), 2) << c.what;
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_EQ(problems[0].index, 1) << c.what;
        EXPECT_EQ(problems[0].error.file, "f.hcx");
        EXPECT_EQ(problems[0].error.line, c.line) << c.what;
        EXPECT_NE(problems[0].error.message.find(c.message), std::string::npos)
            << c.what << ": " << problems[0].error.message;

        // Adding to the file keeps the bad chart as it was, or (a date that
        // cannot be written back) refuses; it never drops it.
        const std::string path = dir / "f.hcx";
        Spit(path, bytes);
        // The mutator receives the list of faulty records and must see exactly the one bad chart.
        auto e = UpdateChartFile(path, kScientific, [](TBirthChartCollection& set, const auto& bad) {
            EXPECT_EQ(bad.size(), 1u);
            return AddNamed(set, "New");
        });
        TBirthChartCollection after;
        ASSERT_FALSE(ReadChartFile(path, kScientific, after)) << c.what;
        // There are two accepted outcomes. Either the update refused, and the bytes are unchanged,
        // or it wrote three charts with the bad chart at index 1 equal to the one first parsed.
        if (e) {
            EXPECT_EQ(Slurp(path), bytes) << c.what;
        } else {
            ASSERT_EQ(after.Count(), 3) << c.what;
            EXPECT_EQ(after.GetBirthChartItem(1), charts.GetBirthChartItem(1)) << c.what;
        }
    }
}

// The same check for the retained charts: the chart is kept and reported
// by file and line, the others read.
TEST(ChartFileSafety, RetainedChartsWithImpossibleValuesAreReportedByLine) {
    auto record = [](const std::string& name, int y, int m, int d, const std::string& time, const std::string& lat) {
        return name + "\r\n" + std::to_string(y) + "\r\n" + std::to_string(m) + "\r\n" + std::to_string(d) + "\r\n" +
               time + "\r\nPlace\r\n" + lat + "\r\n123W5 12\r\n8\r\nPST\r\nTrue\r\n1\r\nAA\r\nn\r\n";
    };
    struct Case {
        std::string bad;
        int line;
        std::string message;
    } cases[] = {
        {record("Bad", 2023, 2, 29, "12:00", "44N3 7"), 19, "does not exist in February"},
        {record("Bad", 2023, 13, 1, "12:00", "44N3 7"), 18, "month number"},
        {record("Bad", 1582, 10, 10, "12:00", "44N3 7"), 19, "Gregorian reform"},
        {record("Bad", 2023, 1, 1, "12:60", "44N3 7"), 20, "Time must be"},
        {record("Bad", 2023, 1, 1, "12:00", "91N0 0"), 22, "Latitude must be"},
    };
    for (const auto& c : cases) {
        // The good chart after the bad one shows that reading continues past a faulty record, and
        // all three charts are kept.
        const std::string bytes = "3\r\n" + record("Good", 2000, 1, 1, "12:00", "44N3 7") + c.bad +
                                  record("After", 2001, 1, 1, "12:00", "44N3 7");
        TBirthChartCollection charts;
        std::vector<ChartRecordProblem> problems;
        ASSERT_FALSE(ParseRetainedChartsText(bytes, "Charts.ret", kScientific, charts, &problems)) << c.message;
        ASSERT_EQ(charts.Count(), 3);
        ASSERT_EQ(problems.size(), 1u) << c.message;
        EXPECT_EQ(problems[0].index, 1);
        EXPECT_EQ(problems[0].error.file, "Charts.ret");
        EXPECT_EQ(problems[0].error.line, c.line) << problems[0].error.ErrorText();
        EXPECT_NE(problems[0].error.message.find(c.message), std::string::npos) << problems[0].error.message;
    }
}

// Given the moments the ephemeris covers, a chart outside them is reported
// at the line of its year, by every reader.
TEST(ChartFileSafety, AMomentOutsideTheEphemerisIsReported) {
    // The range covers CalendarToJD of -3000/1/1 up to 3000/1/1, and its text is the description
    // quoted in messages.
    ChartMomentRange range{CalendarToJD(-3000, 1, 1), CalendarToJD(3000, 1, 1), "-3000/1/1 to 3000/1/1 (test)"};
    Rec far;
    far.name = "Far";
    far.y = 9999999;
    TBirthChartCollection charts;
    std::vector<ChartRecordProblem> problems;
    ASSERT_FALSE(ParseChartFileText("2\r\n" + Rec().Text() + far.Text(), "f.hcx", kScientific, charts, &problems,
                                    &range));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].index, 1);
    EXPECT_EQ(problems[0].error.line, 27);
    EXPECT_NE(problems[0].error.message.find("lies outside the ephemeris, which covers -3000/1/1"), std::string::npos)
        << problems[0].error.message;

    auto e = ParseOldChartText("Far\r\n4000/1/1\r\n12:00\r\nP\r\n9N0 0\r\n9W0 0\r\n5\r\nZ\r\n", "o.cht",
                               kScientific, charts, &range);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->line, 2);
    EXPECT_NE(e->message.find("outside the ephemeris"), std::string::npos);

    // A chart from no file is named instead.
    TBirthChartItem typed = charts.GetBirthChartItem(1);
    auto f = ChartValueFault(typed, kScientific, "", {}, &range);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->ErrorText().rfind("\"Far\": ", 0), 0u) << f->ErrorText();
}

TEST(ChartFileSafety, OldChartFilesGetTheChecksOfTypedValues) {
    const std::string tail = "\r\n1976/7/4\r\n12:00\r\nPlace\r\n44N3 7\r\n123W5 12\r\n";
    struct Case {
        std::string bytes;
        int line;
        std::string message;
    } cases[] = {
        {"Name" + tail + "25\r\nZ\r\n", 7, "lies beyond 24 hours"},
        {".cht" + tail + "5\r\nZ\r\n", 1, "the chart has no name"},
        {"Name\r\n1976/7/4\r\n12:00\r\nPlace\r\n91N0 0\r\n123W5 12\r\n5\r\nZ\r\n", 5, "Latitude must be"},
    };
    for (const auto& c : cases) {
        TBirthChartCollection charts;
        auto e = ParseOldChartText(c.bytes, "o.cht", kScientific, charts);
        ASSERT_TRUE(e) << c.message;
        EXPECT_EQ(e->line, c.line) << c.message;
        EXPECT_NE(e->message.find(c.message), std::string::npos) << e->message;
        // A refused old chart imports nothing.
        EXPECT_EQ(charts.Count(), 0);
    }
}

}  // namespace
}  // namespace quorvel
