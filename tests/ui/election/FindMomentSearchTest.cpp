// The find-moment search in pieces: a long range gives the windows the
// search gives in one go, a limit counts as the search counts it, and a stop
// between two pieces keeps what was found.
#include <gtest/gtest.h>

#include "time/CMDateTime.h"
#include "ui/election/FindMomentSearch.h"

namespace quorvel {
namespace {

ElectionRequest Paris(double days, int limit = 0) {
    ElectionRequest rq;
    rq.conditions = {CondHourRuler{EPlanet::Jupiter}, CondMoonPhase{true}, CondMoonVoid{false, 0.0}};
    rq.place.latitude = 48.8566;
    rq.place.longitude = 2.3522;
    rq.zoneAt = [](double) { return -1.0; };
    rq.fromJD = CalendarToJD(2024, 1, 1.0);
    rq.toJD = rq.fromJD + days;
    rq.limit = limit;
    return rq;
}

TEST(FindMomentSearch, PiecesFindWhatOneSearchFinds) {
    TCMSwephInt sei;
    // Three pieces and a bit: the windows across a piece's end are joined.
    const ElectionRequest rq = Paris(95.0);
    std::vector<double> told;
    const FindMomentOutcome pieces = FindWindowsInPieces(rq, sei, [&told](double done) {
        told.push_back(done);
        return true;
    });
    const ElectionResult whole = FindElectionWindows(rq, sei);
    ASSERT_TRUE(pieces.result.valid);
    ASSERT_EQ(pieces.result.windows.size(), whole.windows.size());
    for (size_t i = 0; i < whole.windows.size(); ++i) {
        EXPECT_NEAR(pieces.result.windows[i].start, whole.windows[i].start, 0.5 / 86400);
        EXPECT_NEAR(pieces.result.windows[i].end, whole.windows[i].end, 0.5 / 86400);
        EXPECT_EQ(pieces.result.windows[i].atStart.hourRuler, whole.windows[i].atStart.hourRuler);
    }
    EXPECT_EQ(told.size(), 4u);
    EXPECT_DOUBLE_EQ(told.back(), 1.0);

    // The first N: what the search answers with the same limit.
    const ElectionRequest first = Paris(200.0, 60);
    const FindMomentOutcome limited = FindWindowsInPieces(first, sei, {});
    const ElectionResult direct = FindElectionWindows(first, sei);
    ASSERT_EQ(limited.result.windows.size(), 60u);
    EXPECT_EQ(limited.result.limitReached, direct.limitReached);
    for (size_t i = 0; i < 60; ++i) EXPECT_NEAR(limited.result.windows[i].start, direct.windows[i].start, 1e-9);

    // Stopped after the first piece: its windows, and where it stopped.
    const FindMomentOutcome stopped = FindWindowsInPieces(rq, sei, [](double) { return false; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_TRUE(stopped.result.valid);
    EXPECT_DOUBLE_EQ(stopped.result.searchedTo, rq.fromJD + kFindMomentPieceDays);
    ASSERT_FALSE(stopped.result.windows.empty());
    EXPECT_LE(stopped.result.windows.back().end, stopped.result.searchedTo);
}

}  // namespace
}  // namespace quorvel
