/*
 * Tests the alert checks and the stored alert list. CheckAlerts goes through the alerts in order
 * and reports the first true one. A planet alert (degree -1) is true when the planet and the
 * chosen angle share a whole degree. A degree alert (planet -1) is true when the angle's whole
 * degree equals the alert's. The result carries a sound action that depends on the alert type and
 * on muting. AlertBook adds, deletes and clears alerts, rewrites its file on each change, and on a
 * damaged load keeps what it read and sets the file aside.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "SettingsTestSupport.h"
#include "settings/AlertCollection.h"

namespace quorvel {
namespace {

using test::Scratch;
// Mars's place in the ten-longitude array passed to CheckAlerts.
constexpr int kMars = 4;

std::array<double, 10> Planets(int which = -1, double longitude = 0.0) {
    std::array<double, 10> p;
    // Planet i sits at 300 + i, so none shares a degree with the angles used in these tests unless
    // it is moved.
    for (size_t i = 0; i < p.size(); ++i) p[i] = 300.0 + static_cast<double>(i);  // out of the way
    if (which >= 0) p[static_cast<size_t>(which)] = longitude;
    return p;
}

TAlertCollection OneAlert(int degree, int planet, int angle, int type = 1, int sound = 5) {
    TAlertCollection c;
    // Angle 0 is the ascendant, 1 the midheaven, 2 the descendant and 3 the imum coeli.
    c.AddAlertItem("alert", degree, planet, sound, AlertTypeText(type, sound), type, angle);
    return c;
}

TEST(AlertCheck, APlanetAndAnAngleInTheSameWholeDegree) {
    struct Case {
        double asc, mars;
        bool active;
    };
    // Only the whole degree counts: 123.9 and 123.1 are both 123, while 124.0 is not. 0.2 is
    // degree 0 and 359.9 is degree 359, so they do not match.
    const Case cases[] = {
        {123.9, 123.1, true},  {123.9, 124.0, false}, {123.0, 123.99, true},
        {359.5, 359.1, true},  {0.2, 359.9, false},   {-0.5, 359.2, true},  // -0.5 is 359.5
    };
    const TAlertCollection c = OneAlert(-1, kMars, 0);
    for (const Case& k : cases) {
        const AlertCheckResult r = CheckAlerts(c, PresentAngles::FromAscMc(k.asc, 0), Planets(kMars, k.mars), false);
        EXPECT_EQ(r.active, k.active) << k.asc << " " << k.mars;
    }
}

TEST(AlertCheck, ADegreeAlertForLeoThree) {
    // Leo is sign 4 counted from 0, so Leo 3 is 4 * 30 + 3 = 123.
    const TAlertCollection c = OneAlert(123, -1, 1);  // on the midheaven
    for (double mc : {123.0, 123.5, 123.999}) {
        EXPECT_TRUE(CheckAlerts(c, PresentAngles::FromAscMc(0, mc), Planets(), false).active) << mc;
    }
    for (double mc : {122.999, 124.0}) {
        EXPECT_FALSE(CheckAlerts(c, PresentAngles::FromAscMc(0, mc), Planets(), false).active) << mc;
    }
}

TEST(AlertCheck, TheDescendantAndImumCoeliLieOpposite) {
    // Descendant = ascendant + 180, imum coeli = midheaven + 180.
    const PresentAngles a = PresentAngles::FromAscMc(200.5, 290.2);
    // 200.5 + 180 = 380.5 gives a descendant in degree 20, and 290.2 + 180 = 470.2 gives an imum
    // coeli in degree 110.
    EXPECT_TRUE(CheckAlerts(OneAlert(20, -1, 2), a, Planets(), false).active);
    EXPECT_TRUE(CheckAlerts(OneAlert(110, -1, 3), a, Planets(), false).active);
    EXPECT_FALSE(CheckAlerts(OneAlert(200, -1, 2), a, Planets(), false).active);
}

TEST(AlertCheck, OnlyTheFirstTrueAlertIsReported) {
    TAlertCollection c;
    c.AddAlertItem("not true", 10, -1, 0, "System Beep", 0, 0);
    c.AddAlertItem("first", 123, -1, 0, "System Beep", 0, 0);
    c.AddAlertItem("second", -1, kMars, 5, "mars.wav", 1, 0);
    // Alert 0 wants degree 10, which is false. Alerts 1 and 2 are both true, but only index 1 is
    // reported and its type 0 gives a beep.
    const AlertCheckResult r = CheckAlerts(c, PresentAngles::FromAscMc(123.5, 0), Planets(kMars, 123.2), false);
    EXPECT_TRUE(r.active);
    EXPECT_EQ(r.index, 1);
    EXPECT_EQ(r.hint, "first");
    EXPECT_EQ(r.sound, AlertSoundAction::Beep);
}

TEST(AlertCheck, DegreeAlertsThatAreNotTrueLeaveThePlainIcon) {
    TAlertCollection c;
    c.AddAlertItem("a", 10, -1, 0, "System Beep", 0, 0);
    c.AddAlertItem("b", 20, -1, 0, "System Beep", 0, 1);
    const AlertCheckResult r = CheckAlerts(c, PresentAngles::FromAscMc(30, 40), Planets(), false);
    EXPECT_FALSE(r.active);
    EXPECT_EQ(r.index, -1);
    EXPECT_TRUE(r.hint.empty());
    EXPECT_EQ(r.sound, AlertSoundAction::None);
    // An empty collection is never active.
    EXPECT_FALSE(CheckAlerts(TAlertCollection{}, PresentAngles::FromAscMc(30, 40), Planets(), false).active);
}

TEST(AlertCheck, SoundsByTypeAndMuting) {
    const PresentAngles at123 = PresentAngles::FromAscMc(123.5, 0);
    // Type 1 plays the sound numbered by the alert. Sound 77 falls back to standardalert.wav, type
    // 0 beeps, and type 2 stays silent but is still active.
    AlertCheckResult r = CheckAlerts(OneAlert(123, -1, 0, 1, 5), at123, Planets(), false);
    EXPECT_EQ(r.sound, AlertSoundAction::StartSoundTimer);
    EXPECT_EQ(r.soundFile, "mars.wav");
    r = CheckAlerts(OneAlert(123, -1, 0, 1, 77), at123, Planets(), false);
    EXPECT_EQ(r.soundFile, "standardalert.wav");
    r = CheckAlerts(OneAlert(123, -1, 0, 0), at123, Planets(), false);
    EXPECT_EQ(r.sound, AlertSoundAction::Beep);
    r = CheckAlerts(OneAlert(123, -1, 0, 2), at123, Planets(), false);
    EXPECT_EQ(r.sound, AlertSoundAction::None);
    EXPECT_TRUE(r.active);
    // Muted during an active sound alert: still active with its text, no sound.
    r = CheckAlerts(OneAlert(123, -1, 0, 1, 5), at123, Planets(), true);
    EXPECT_TRUE(r.active);
    EXPECT_EQ(r.hint, "alert");
    EXPECT_EQ(r.sound, AlertSoundAction::StopSoundTimer);
}

TEST(AlertCheck, LongitudesWithoutAValueNeverFire) {
    const TAlertCollection c = OneAlert(-1, kMars, 0);
    // A NaN angle or an infinite longitude has no degree and never matches.
    EXPECT_FALSE(CheckAlerts(c, PresentAngles::FromAscMc(NAN, 0), Planets(kMars, 0), false).active);
    EXPECT_FALSE(CheckAlerts(c, PresentAngles::FromAscMc(5, 0), Planets(kMars, INFINITY), false).active);
    // WholeDegree wraps into 0 to 359: 720.5 is degree 0 and -0.0001 is degree 359.
    EXPECT_EQ(WholeDegree(720.5), 0);
    EXPECT_EQ(WholeDegree(-0.0001), 359);
}

TEST(AlertTexts, TypeStringsAndSounds) {
    EXPECT_EQ(AlertTypeText(0, 5), "System Beep");
    EXPECT_EQ(AlertTypeText(1, 5), "mars.wav");
    // A sound number with no file gives empty type text for type 1. AlertSoundToPlay falls back to
    // standardalert.wav for 0 and -1.
    EXPECT_EQ(AlertTypeText(1, 43), "");
    EXPECT_EQ(AlertTypeText(2, 5), "Silent Alert");
    EXPECT_EQ(AlertSoundToPlay(0), "standardalert.wav");
    EXPECT_EQ(AlertSoundToPlay(42), "sound9.wav");
    EXPECT_EQ(AlertSoundToPlay(-1), "standardalert.wav");
}

TEST(AlertBook, AddingNeedsANameAndWritesTheFile) {
    Scratch dir;
    AlertBook book(dir / "Alerts.ret");
    AlertChoice c;
    c.name = "";
    // A nameless choice is refused, and neither the list nor the file is created.
    EXPECT_EQ(book.Add(c), kAlertNameMissing);
    EXPECT_TRUE(book.Alerts().Empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "Alerts.ret"));

    c.name = "Mars rising";
    c.planetAlert = true;
    c.planet = kMars;
    c.angle = 0;
    c.type = 1;
    c.sound = 5;
    EXPECT_FALSE(book.Add(c).has_value());
    // The file holds the count and then, for each alert, its name followed by the values in the
    // order they appear here: degree -1, angle 0, type 1, type text, sound 5 and planet 4, each
    // ending in CRLF.
    EXPECT_EQ(test::Slurp(dir / "Alerts.ret"), "1\r\nMars rising\r\n-1\r\n0\r\n1\r\nmars.wav\r\n5\r\n4\r\n");
    EXPECT_EQ(book.Alerts().ListLine(0), "Mars rising, mars.wav");
    EXPECT_TRUE(book.ClearEnabled());

    AlertChoice d;
    d.name = "Leo 3 culminates";
    d.planetAlert = false;
    d.sign = 4;
    d.degree = 3;
    d.angle = 1;
    d.type = 0;
    std::optional<ChartFileError> fileError;
    EXPECT_FALSE(book.Add(d, &fileError).has_value());
    EXPECT_FALSE(fileError.has_value());
    const TAlertItem& a = book.Alerts().GetAlertItem(1);
    // A degree alert stores sign and degree as one longitude, 4 * 30 + 3 = 123, and no planet.
    EXPECT_EQ(a.AlertDegree, 123);
    EXPECT_EQ(a.TransitPlanet, -1);
    EXPECT_EQ(a.AlertTypeString, "System Beep");
    EXPECT_EQ(book.Alerts().ListLines(), (std::vector<std::string>{"Mars rising, mars.wav", "Leo 3 culminates, System Beep"}));

    // The file round trip.
    AlertBook again(dir / "Alerts.ret");
    EXPECT_FALSE(again.Load().has_value());
    EXPECT_EQ(again.Alerts().Items(), book.Alerts().Items());
}

TEST(AlertBook, DeletingAndClearing) {
    Scratch dir;
    AlertBook book(dir / "Alerts.ret");
    for (const char* name : {"a", "b", "c", "d"}) {
        AlertChoice c;
        c.name = name;
        c.type = 2;
        ASSERT_FALSE(book.Add(c).has_value());
    }
    EXPECT_EQ(book.DeletePrompt(), kRemoveSelectedAlertsQuestion);
    // The indexes may come in any order and may repeat or run past the end. Removing 3 and 1
    // leaves a and c, and the 9 and the second 1 are ignored.
    EXPECT_FALSE(book.DeleteSelected({3, 1, 1, 9}).has_value());
    EXPECT_EQ(book.Alerts().ListLines(), (std::vector<std::string>{"a, Silent Alert", "c, Silent Alert"}));
    AlertBook reread(dir / "Alerts.ret");
    reread.Load();
    EXPECT_EQ(reread.Alerts().Count(), 2);

    EXPECT_FALSE(book.DeleteSelected({0}).has_value());
    // Deleting the only alert asks the "remove all" question and deletes the file.
    EXPECT_TRUE(book.DeleteMeansClear());
    EXPECT_EQ(book.DeletePrompt(), kRemoveAllAlertsQuestion);
    EXPECT_FALSE(book.Clear().has_value());
    EXPECT_TRUE(book.Alerts().Empty());
    EXPECT_FALSE(book.ClearEnabled());
    EXPECT_FALSE(std::filesystem::exists(dir / "Alerts.ret"));
    // Clearing again, with the file already gone, reports no error.
    EXPECT_FALSE(book.Clear().has_value());  // nothing to delete is no fault
}

TEST(AlertBook, LoadingEmptiesFirstAndKeepsWhatWasReadBeforeAFault) {
    Scratch dir;
    AlertBook book(dir / "Alerts.ret");
    EXPECT_FALSE(book.Load().has_value());  // a missing file: no alerts
    AlertChoice c;
    c.name = "kept";
    // This alert disappears once Load replaces the list with the file's contents.
    book.Add(c);
    // The first alert is complete, but the second breaks at the value "xx". Load reports an error
    // and keeps the first.
    test::Spit(dir / "Alerts.ret", "2\r\nfirst\r\n-1\r\n0\r\n2\r\nSilent Alert\r\n0\r\n3\r\nsecond\r\nxx\r\n");
    const auto error = book.Load();
    ASSERT_TRUE(error.has_value());
    ASSERT_EQ(book.Alerts().Count(), 1);
    EXPECT_EQ(book.Alerts().GetAlertItem(0).AlertName, "first");
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(AlertBook, ADamagedFileIsSetAsideNamedAndNeverOverwritten) {
    test::Scratch dir;
    const std::string damaged = "2\r\nfirst\r\n-1\r\n0\r\n2\r\nSilent Alert\r\n0\r\n3\r\nsecond\r\nxx\r\n";
    test::Spit(dir / "Alerts.ret", damaged);
    AlertBook book(dir / "Alerts.ret");
    const auto error = book.Load();
    ASSERT_TRUE(error.has_value());
    // The message names the file and where the damaged copy went.
    const std::string text = book.LoadProblemText(*error);
    EXPECT_NE(text.find(dir / "Alerts.ret"), std::string::npos) << text;
    ASSERT_FALSE(book.DamagedCopy().empty());
    EXPECT_NE(book.DamagedCopy().find("Alerts.ret.damaged-"), std::string::npos);
    EXPECT_NE(text.find(book.DamagedCopy()), std::string::npos) << text;
    // The copy holds the damaged bytes exactly.
    EXPECT_EQ(test::Slurp(book.DamagedCopy()), damaged);
    // What was read is kept in a fresh file; adding later leaves the copy alone.
    AlertChoice c;
    c.name = "new";
    // Adding rewrites Alerts.ret with the alert that was read plus the new one, and the copy stays
    // as it was.
    EXPECT_FALSE(book.Add(c).has_value());
    AlertBook again(dir / "Alerts.ret");
    EXPECT_FALSE(again.Load().has_value());
    ASSERT_EQ(again.Alerts().Count(), 2);
    EXPECT_EQ(again.Alerts().GetAlertItem(0).AlertName, "first");
    EXPECT_EQ(test::Slurp(book.DamagedCopy()), damaged);
}

}  // namespace
}  // namespace quorvel
