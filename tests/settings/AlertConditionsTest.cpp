/*
 * Tests how alerts with election conditions are stored in a text file beside the alert file, how
 * stored entries are matched back to alerts, how damaged condition files are rejected, and how
 * condition states drive alert checking. Conditions turns condition texts into ElectionCondition
 * values, and ConditionsChoice wraps them in an AlertChoice. Each test hands these to an AlertBook
 * in a scratch directory or to the free functions, then checks the files on disk and the results.
 * The conditions file gives a count of entries, then for each entry the alert's fields, a count of
 * conditions and one condition per line, with every line ended by CR LF.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SettingsTestSupport.h"
#include "chartfiles/AlertFile.h"
#include "election/ConditionText.h"
#include "settings/AlertCollection.h"
#include "settings/AlertConditions.h"

namespace quorvel {
namespace {

using test::Scratch;

// Every text is read into the same vector. A text that fails to read marks the test failed and
// shows the reader's error text, but the loop carries on.
std::vector<ElectionCondition> Conditions(std::initializer_list<const char*> texts) {
    std::vector<ElectionCondition> out;
    std::string error;
    for (const char* t : texts) EXPECT_TRUE(ReadElectionCondition(t, out, error)) << error;
    return out;
}

// Builds an alert with conditionsAlert set and type 2, which is stored and listed as "Silent
// Alert". Planet and degree keep AlertChoice's defaults, so the alert can only fire through its
// conditions.
AlertChoice ConditionsChoice(const std::string& name, std::vector<ElectionCondition> conditions) {
    AlertChoice c;
    c.name = name;
    c.conditionsAlert = true;
    c.conditions = std::move(conditions);
    c.type = 2;
    return c;
}

TEST(AlertConditions, StoredBesideTheAlertsWhichAnOldReaderReadsAsNeverFiring) {
    Scratch dir;
    AlertBook book(dir / "Alerts.ret");
    EXPECT_EQ(book.ConditionsPath(), dir / "AlertConditions.txt");
    // A conditions alert with an empty condition list is refused with kAlertConditionsMissing
    // before anything is stored, so the book stays empty.
    EXPECT_EQ(book.Add(ConditionsChoice("Venus", {})), kAlertConditionsMissing);
    EXPECT_TRUE(book.Alerts().Empty());

    AlertChoice mars;
    mars.name = "Mars rising";
    mars.planet = 4;
    ASSERT_FALSE(book.Add(mars).has_value());
    // So far the book holds only a plain alert, so no conditions file has been created.
    EXPECT_FALSE(std::filesystem::exists(dir / "AlertConditions.txt"));  // none yet
    ASSERT_FALSE(book.Add(ConditionsChoice("Venus", Conditions({"hour=Venus", "moon=not-void"}))).has_value());
    // ListLine describes the conditions in words. Index 1 is the Venus alert, because the refused
    // alert was never added.
    EXPECT_EQ(book.ListLine(1), "Venus, Silent Alert when Venus hour and Moon not void of course");

    // "Alerts.ret" keeps its format: the new alert has neither planet nor degree.
    const AlertFileResult old = ReadAlertFile(dir / "Alerts.ret");
    ASSERT_FALSE(old.error.has_value());
    ASSERT_EQ(old.alerts.size(), 2u);
    EXPECT_EQ(old.alerts[1].AlertDegree, -1);
    EXPECT_EQ(old.alerts[1].TransitPlanet, -1);
    // Rebuilds the collection the way a reader of Alerts.ret alone would, with no conditions
    // attached.
    TAlertCollection oldOnly;
    for (const auto& a : old.alerts)
        oldOnly.AddAlertItem(a.AlertName, a.AlertDegree, a.TransitPlanet, a.AlertSound, a.AlertTypeString,
                             a.AlertType, a.AlertAngles);
    std::array<double, 10> planets{};
    // Ascendants of 0, 90.5 and 359.9, with every planet at 0, test whether the conditions alert
    // could fire through a stray degree or planet match. Index 1 must never be the active alert.
    for (double asc : {0.0, 90.5, 359.9}) {
        const AlertCheckResult r = CheckAlerts(oldOnly, PresentAngles::FromAscMc(asc, 0), planets, false);
        EXPECT_FALSE(r.active && r.index == 1) << asc;
    }
    // One entry: the Venus alert's stored fields, then a condition count of 2 and the two
    // condition texts.
    EXPECT_EQ(test::Slurp(dir / "AlertConditions.txt"),
              "1\r\nVenus\r\n-1\r\n0\r\n2\r\nSilent Alert\r\n0\r\n-1\r\n2\r\nhour=Venus\r\nmoon=not-void\r\n");

    // A fresh book reads both files. Conditions are attached by matching alerts, so the plain
    // alert at index 0 gets an empty list.
    AlertBook again(dir / "Alerts.ret");
    ASSERT_FALSE(again.Load().has_value());
    EXPECT_TRUE(again.ConditionsProblem().empty());
    EXPECT_TRUE(again.Conditions(0).empty());
    EXPECT_EQ(again.Conditions(1), Conditions({"hour=Venus", "moon=not-void"}));

    // Deleting the alert with conditions removes the file; clearing too.
    ASSERT_FALSE(again.DeleteSelected({1}).has_value());
    // The only conditions alert is gone and nothing is left to store, so the file is deleted
    // rather than written empty.
    EXPECT_FALSE(std::filesystem::exists(dir / "AlertConditions.txt"));
}

TEST(AlertConditions, MatchedByTheWholeAlertWhateverTheOrder) {
    AlertRecord a{"A", -1, -1, 0, "Silent Alert", 2, 0};
    AlertRecord b{"B", -1, -1, 0, "Silent Alert", 2, 0};
    AlertRecord mars{"Mars", -1, 4, 5, "mars.wav", 1, 0};
    const auto ca = Conditions({"hour=Venus"}), cb = Conditions({"moon=waxing"}), ca2 = Conditions({"day=Sun"});
    // Two identical alerts are matched in order; an entry without its alert is left out.
    const std::vector<AlertConditionEntry> entries = {{b, cb}, {a, ca}, {a, ca2}, {AlertRecord{"gone", -1, -1, 0, "", 0, 0}, cb}};
    // The result holds one list per alert, in list order. Mars has no entry, so it gets an empty
    // list. The first A takes ca and B takes cb. The second A takes ca2, the next unused A entry.
    // The "gone" entry matches no alert and is dropped.
    const auto m = MatchAlertConditions({mars, a, b, a}, entries);
    ASSERT_EQ(m.size(), 4u);
    EXPECT_TRUE(m[0].empty());
    EXPECT_EQ(m[1], ca);
    EXPECT_EQ(m[2], cb);
    EXPECT_EQ(m[3], ca2);
}

TEST(AlertConditions, EveryValueIsCheckedAndADamagedFileIsSetAside) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"1\r\nA\r\n-1\r\n0\r\n2\r\nSilent Alert\r\n0\r\n-1\r\n1\r\nhour=Venis\r\n", "unknown planet 'Venis'"},
        {"1\r\nA\r\n-1\r\n7\r\n2\r\nSilent Alert\r\n0\r\n-1\r\n1\r\nhour=Venus\r\n", "not a valid angle"},
        {"1\r\nA\r\n-1\r\n0\r\n2\r\nSilent Alert\r\n0\r\n-1\r\n0\r\n", "not a valid number of conditions"},
        {"1\r\nA\r\n-1\r\n0\r\n2\r\nSilent Alert\r\n0\r\n-1\r\n2\r\nhour=Venus\r\n", "line 11"},
        {"2\r\nA\r\n-1\r\n0\r\n2\r\nSilent Alert\r\n0\r\n-1\r\n1\r\nhour=Venus\r\n", "holds only 1"},
        {"x\r\n", "not a valid integer"},
    };
    for (const auto& c : cases) {
        const AlertConditionsResult r = ParseAlertConditionsText(c.text, "AlertConditions.txt");
        ASSERT_TRUE(r.error.has_value()) << c.text;
        EXPECT_NE(r.error->ErrorText().find(c.says), std::string::npos) << r.error->ErrorText();
    }

    Scratch dir;
    {
        AlertBook book(dir / "Alerts.ret");
        // A valid file is written first, so the book has a conditions alert to load.
        ASSERT_FALSE(book.Add(ConditionsChoice("Venus", Conditions({"hour=Venus"}))).has_value());
    }
    // Overwrites the file with the first case's text, whose misspelled planet makes it unreadable.
    std::ofstream(dir / "AlertConditions.txt", std::ios::binary) << cases[0].text;
    AlertBook book(dir / "Alerts.ret");
    // Load still succeeds. The bad conditions file is reported through ConditionsProblem as
    // damaged and is moved away from its name, rather than being returned as a load error.
    ASSERT_FALSE(book.Load().has_value());
    EXPECT_NE(book.ConditionsProblem().find("unknown planet 'Venis'"), std::string::npos);
    EXPECT_NE(book.ConditionsProblem().find("damaged"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "AlertConditions.txt"));
    // The write refuses to replace a file it cannot read.
    std::ofstream(dir / "AlertConditions.txt", std::ios::binary) << "garbage\r\n";
    // The file already at the path does not parse, so the write returns an error and leaves the
    // file's bytes as they were.
    const auto e = WriteAlertConditionsFile(dir / "AlertConditions.txt",
                                            {{AlertRecord{"A", -1, -1, 0, "Silent Alert", 2, 0}, Conditions({"hour=Sun"})}});
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(test::Slurp(dir / "AlertConditions.txt"), "garbage\r\n");
}

TEST(AlertCheck, AnAlertWithConditionsSoundsOnlyAsTheyStart) {
    TAlertCollection c;
    c.AddAlertItem("degree", 10, -1, 0, "System Beep", 0, 0);
    c.AddAlertItem("Venus", -1, -1, 0, "System Beep", 0, 0);
    std::array<double, 10> planets{};
    const PresentAngles away = PresentAngles::FromAscMc(200, 0);
    using S = ConditionState;
    // Alert 0 is set at degree 10 while the ascendant is at 200, so only alert 1 can be active.
    // Its Started state makes it active and sounding, with a Beep.
    AlertCheckResult r = CheckAlerts(c, away, planets, false, {S::NotHolding, S::Started});
    EXPECT_TRUE(r.active);
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.index, 1);
    EXPECT_EQ(r.sound, AlertSoundAction::Beep);
    // Holding keeps the alert active but silent, and NotHolding leaves it off.
    r = CheckAlerts(c, away, planets, false, {S::NotHolding, S::Holding});
    EXPECT_TRUE(r.active);
    EXPECT_FALSE(r.started);
    EXPECT_EQ(r.sound, AlertSoundAction::None);
    EXPECT_FALSE(CheckAlerts(c, away, planets, false, {S::NotHolding, S::NotHolding}).active);
    // The list's order still decides between two true alerts.
    r = CheckAlerts(c, PresentAngles::FromAscMc(10.5, 0), planets, false, {S::NotHolding, S::Started});
    EXPECT_EQ(r.index, 0);
}

}  // namespace
}  // namespace quorvel
