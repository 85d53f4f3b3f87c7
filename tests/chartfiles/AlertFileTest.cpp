/*
 * Checks the alert file's CRLF text layout, a write and read round trip in a temporary folder, the
 * line a parse error points at, and the table from sound index to file name. Reading and writing
 * are tested as a pair: rewriting the alerts that were read must give the first file's bytes
 * exactly. A malformed file must still yield every alert parsed before its bad line.
 */
#include "chartfiles/AlertFile.h"

#include <gtest/gtest.h>

#include "chartfiles/TempFolder.h"

namespace quorvel {
namespace {

using test::Slurp;
using test::Spit;
using test::TempFolder;

TEST(AlertFile, MarsOnTheAscendantIsEightLines) {
    // The layout traced from this record: a count line of 1, the name, -1, then the last two
    // fields in reverse order (0, then 1), the sound file, and then 5 before 4, so the third and
    // fourth fields are swapped as well.
    AlertRecord mars{"Mars rising", -1, 4, 5, "mars.wav", 1, 0};
    EXPECT_EQ(FormatAlertFileText({mars}), "1\r\nMars rising\r\n-1\r\n0\r\n1\r\nmars.wav\r\n5\r\n4\r\n");
}

TEST(AlertFile, RoundTripAndMissingFile) {
    TempFolder dir;
    const std::string path = dir / "Alerts.ret";
    // A missing file reads as no alerts and no error, rather than as a failure.
    EXPECT_TRUE(ReadAlertFile(path).alerts.empty());
    EXPECT_FALSE(ReadAlertFile(path).error);

    // The second record's name holds a newline, so the round trip shows that a line break inside a
    // value does not split the record.
    std::vector<AlertRecord> alerts = {{"Leo 3 on MC", 123, -1, 0, "System Beep", 0, 1},
                                       {"two\nlines", -1, 9, 42, "Silent Alert", 2, 3}};
    ASSERT_FALSE(WriteAlertFile(path, alerts));
    const std::string first = Slurp(path);
    auto back = ReadAlertFile(path);
    ASSERT_FALSE(back.error);
    EXPECT_EQ(back.alerts, alerts);
    ASSERT_FALSE(WriteAlertFile(path, back.alerts));
    EXPECT_EQ(Slurp(path), first);
}

TEST(AlertFile, MalformedKeepsEarlierAlerts) {
    const std::string one = "A\r\n-1\r\n0\r\n1\r\nmars.wav\r\n5\r\n4\r\n";
    struct Case {
        std::string bytes;
        size_t kept;
        int line;
    } cases[] = {
        {"2\r\n" + one + "B\r\nx\r\n", 1, 10},
        {"3\r\n" + one + one, 2, 1},
        {"2\r\n" + one + "B\r\n-1\r\n0\r\n", 1, 12},
        {"1\r\nB\r\n-1\r\n7\r\n0\r\n\r\n0\r\n0\r\n", 0, 4},  // angle out of range
        {"", 0, 1},
    };
    for (const auto& c : cases) {
        auto r = ParseAlertFileText(c.bytes, "Alerts.ret");
        ASSERT_TRUE(r.error) << c.bytes;
        EXPECT_EQ(r.alerts.size(), c.kept) << c.bytes;
        EXPECT_EQ(r.error->line, c.line) << r.error->ErrorText();
    }
}

// The 12 in the third field is refused before anything is written, so the existing file keeps its
// single line.
TEST(AlertFile, OutOfRangeRecordIsNotWritten) {
    TempFolder dir;
    const std::string path = dir / "Alerts.ret";
    Spit(path, "0\r\n");
    auto e = WriteAlertFile(path, {{"Bad", -1, 12, 0, "System Beep", 0, 0}});
    ASSERT_TRUE(e);
    EXPECT_EQ(Slurp(path), "0\r\n");
}

TEST(AlertFile, SoundNames) {
    EXPECT_EQ(AlertSoundName(0), "standardalert.wav");
    EXPECT_EQ(AlertSoundName(5), "mars.wav");
    EXPECT_EQ(AlertSoundName(23), "standardalert2.wav");
    EXPECT_EQ(AlertSoundName(42), "sound9.wav");
    // The valid indexes run from 0 to 42; both 43 and -1 give an empty name.
    EXPECT_EQ(AlertSoundName(43), "");
    EXPECT_EQ(AlertSoundName(-1), "");
}

}  // namespace
}  // namespace quorvel
