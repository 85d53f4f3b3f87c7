#include <gtest/gtest.h>

#include "drawing/CMHints.h"

namespace quorvel {
namespace {

TEST(Hints, EdgesIncludedAndFirstAddedWins) {
    TCMHints h;
    // hint, planet, wheel, sign, sabian, fortune, dynamical, topical, highY, highX, lowY, lowX, jd
    h.AddHintItem("Aries hint", "Aries", 0, 1, 15, 1, 1, 1, 30, 30, 10, 10, 0);
    h.AddHintItem("Sun hint", "Sun", 1, 1, 5, 1, 1, 1, 40, 40, 20, 20, 0);
    ASSERT_EQ(h.Count(), 2);
    EXPECT_EQ(h.GetHintItem(1).Planet, "Sun");
    ASSERT_NE(h.Find(30, 30), nullptr);
    EXPECT_EQ(h.Find(30, 30)->Hint, "Aries hint");  // overlap: the first added
    EXPECT_EQ(h.Find(40, 40)->Planet, "Sun");        // exactly on HighX and HighY
    EXPECT_EQ(h.Find(10, 10)->Planet, "Aries");      // exactly on LowX and LowY
    EXPECT_EQ(h.Find(41, 40), nullptr);
    EXPECT_EQ(h.Find(9, 20), nullptr);
    EXPECT_THROW(h.GetHintItem(2), std::out_of_range);
    h.Clear();
    EXPECT_EQ(h.Find(30, 30), nullptr);
}

}  // namespace
}  // namespace quorvel
