/*
 * Checks that TElectionWatch reports, for each list of election conditions, whether the list is
 * not holding, has just started or is holding at each look. The expected states come from the
 * first window that FindElectionWindows finds by itself for the same conditions, place and zone.
 * Read parses condition texts, and a failed parse fails the test. Paris gives the place used
 * throughout. Searches() counts searches, which shows that windows are reused across looks, kept
 * for a list that stays, dropped when the place changes, and searched again as the look-ahead
 * nears its end.
 */
#include "election/ElectionWatch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "election/ConditionText.h"

using namespace quorvel;

namespace {

// One second as a fraction of a Julian day.
constexpr double kSec = 1.0 / 86400.0;
// 2024/6/21 0:00 UT.
constexpr double kJune21 = 2460482.5;

// Each text is appended to the same vector; an unreadable one fails the test with the parser's
// error, and the texts after it are still read.
std::vector<ElectionCondition> Read(std::initializer_list<const char*> texts) {
    std::vector<ElectionCondition> out;
    std::string error;
    for (const char* t : texts) EXPECT_TRUE(ReadElectionCondition(t, out, error)) << error;
    return out;
}

ElectionWatchPlace Paris() {
    ElectionWatchPlace p;
    p.place.latitude = 48.8566;
    p.place.longitude = 2.3522;
    return p;
}

// The first window the search itself finds from `from`.
ElectionWindow FirstWindow(const std::vector<ElectionCondition>& conditions, double from) {
    ElectionRequest rq;
    rq.conditions = conditions;
    rq.place = Paris().place;
    // The watch is given the same constant zone, so the search and the watch agree.
    rq.zoneAt = [](double) { return -2.0; };
    rq.fromJD = from;
    rq.toJD = from + 2.0;
    rq.limit = 1;
    TCMSwephInt sei;
    sei.SetEphemerisPath();
    const ElectionResult r = FindElectionWindows(rq, sei);
    EXPECT_TRUE(r.valid) << r.error;
    EXPECT_FALSE(r.windows.empty());
    // A default window is returned when none was found, so the caller's ASSERT_GT on start and end
    // fails instead of reading an empty vector.
    return r.windows.empty() ? ElectionWindow{} : r.windows.front();
}

TEST(ElectionWatch, StartsOnceAtTheWindowTheSearchFinds) {
    const auto conditions = Read({"hour=Venus", "moon=not-void"});
    const ElectionWindow w = FirstWindow(conditions, kJune21 + 0.25);
    ASSERT_GT(w.end, w.start);
    TElectionWatch watch;
    watch.SetPlace(Paris(), [](double) { return -2.0; });
    // The first list is empty and stays NotHolding at every look below; only the second list
    // follows the window.
    watch.SetConditions({{}, conditions});
    using S = ConditionState;
    // The first look starts nothing, even inside a window.
    EXPECT_EQ(watch.Look(w.start - 600 * kSec), (std::vector<S>{S::NotHolding, S::NotHolding}));
    EXPECT_EQ(watch.Look(w.start - kSec), (std::vector<S>{S::NotHolding, S::NotHolding}));
    // The second look was one second before the window, so the look exactly at its start turns the
    // list to Started.
    EXPECT_EQ(watch.Look(w.start), (std::vector<S>{S::NotHolding, S::Started}));
    EXPECT_EQ(watch.Look(w.start + 10 * kSec), (std::vector<S>{S::NotHolding, S::Holding}));
    EXPECT_EQ(watch.Look(w.end + kSec), (std::vector<S>{S::NotHolding, S::NotHolding}));
    EXPECT_EQ(watch.Searches(), 1);  // one search served every look
    ASSERT_FALSE(watch.Windows(1).empty());
}

TEST(ElectionWatch, AWindowThatBeganBetweenTwoLooksStartsAtTheSecond) {
    const auto conditions = Read({"hour=Venus"});
    const ElectionWindow w = FirstWindow(conditions, kJune21 + 0.25);
    TElectionWatch watch;
    watch.SetPlace(Paris(), [](double) { return -2.0; });
    watch.SetConditions({conditions});
    watch.Look(w.start - 30 * kSec);
    // The window began 30 seconds before this look, yet the list is still reported as Started.
    EXPECT_EQ(watch.Look(w.start + 30 * kSec)[0], ConditionState::Started);
    // A new place drops the windows; the next look finds them again and,
    // being inside the window already, starts nothing.
    ElectionWatchPlace london = Paris();
    london.place.longitude = -0.1276;
    london.place.latitude = 51.5072;
    watch.SetPlace(london, [](double) { return -1.0; });
    const ConditionState s = watch.Look(w.start + 60 * kSec)[0];
    EXPECT_NE(s, ConditionState::Started);
    // The first search plus one more after the place changed.
    EXPECT_EQ(watch.Searches(), 2);
    // Looking back in time starts nothing.
    EXPECT_NE(watch.Look(w.start - kSec)[0], ConditionState::Started);
}

TEST(ElectionWatch, TheSameConditionsKeepTheirWindows) {
    const auto a = Read({"hour=Venus"}), b = Read({"moon=waxing"});
    TElectionWatch watch;
    watch.SetPlace(Paris(), [](double) { return -2.0; });
    watch.SetConditions({a});
    watch.Look(kJune21);
    EXPECT_EQ(watch.Searches(), 1);
    watch.SetConditions({b, a});
    watch.Look(kJune21 + 60 * kSec);
    EXPECT_EQ(watch.Searches(), 2);  // only b was searched
    // Time running on searches again before the look-ahead runs out.
    watch.Look(kJune21 + TElectionWatch::kLookAheadDays - TElectionWatch::kRefreshLeftDays + 120 * kSec);
    // List a was searched at kJune21 and list b 60 seconds later; 120 seconds past the refresh
    // point, fewer than kRefreshLeftDays remain for both, so each is searched again: 2 + 2 = 4.
    EXPECT_EQ(watch.Searches(), 4);
}

}  // namespace
