/*
 * Tests TCMGlyphSeparation, which spreads the glyph positions of visible wheel points so that
 * neighbours stay at least a given gap apart. Points are entered with SetPos and SetVisible,
 * ExecuteGlyphSeparation computes the spread, and GlyPos reads the result. The cases fix the
 * forward push, the wrap past 0 Aries, the order for equal longitudes, hidden points, the partners
 * of the angles and ending on an overfull ring.
 */
#include <gtest/gtest.h>

#include "drawing/CMGlyphSeparation.h"

namespace quorvel {
namespace {

using P = WheelPoint;

// The gap is set first, then each point is given its longitude and made visible.
TCMGlyphSeparation With(std::initializer_list<std::pair<P, double>> points, double sep) {
    TCMGlyphSeparation s;
    s.SetGlyphSeparation(sep);
    for (auto [p, lon] : points) {
        s.SetPos(p, lon);
        s.SetVisible(p, true);
    }
    return s;
}

TEST(GlyphSeparation, CloseNeighboursMoveForward) {
    auto s = With({{P::Sun, 10.0}, {P::Mercury, 11.0}, {P::Mars, 200.0}}, 8);
    s.ExecuteGlyphSeparation();
    EXPECT_DOUBLE_EQ(s.GlyPos(P::Sun), 10.0);
    // Mercury at 11 is within 8 of the Sun at 10, so it is pushed to 10 + 8 = 18. The Sun and the
    // distant Mars stay where they are.
    EXPECT_DOUBLE_EQ(s.GlyPos(P::Mercury), 18.0);
    EXPECT_DOUBLE_EQ(s.GlyPos(P::Mars), 200.0);
}

TEST(GlyphSeparation, AcrossZeroAries) {
    auto s = With({{P::Sun, 358.0}, {P::Moon, 359.0}, {P::Venus, 2.0}}, 5);
    s.ExecuteGlyphSeparation();
    EXPECT_DOUBLE_EQ(s.GlyPos(P::Sun), 358.0);
    // The Moon is pushed to 358 + 5 = 363, shown as 3, and Venus at 2 is then pushed on to 3 + 5 =
    // 8.
    EXPECT_DOUBLE_EQ(s.GlyPos(P::Moon), 3.0);
    EXPECT_DOUBLE_EQ(s.GlyPos(P::Venus), 8.0);
}

TEST(GlyphSeparation, ExactlyThreeSixtyStays) {
    // N folds into the range but keeps 360 itself rather than turning it to 0.
    EXPECT_DOUBLE_EQ(TCMGlyphSeparation::N(360.0), 360.0);
    EXPECT_DOUBLE_EQ(TCMGlyphSeparation::N(361.0), 1.0);
    EXPECT_DOUBLE_EQ(TCMGlyphSeparation::N(-1.0), 359.0);
    // 355 stays, 356 is pushed to exactly 360 and kept there
    auto s = With({{P::Sun, 355.0}, {P::Moon, 356.0}, {P::Mars, 100.0}}, 5);
    s.ExecuteGlyphSeparation();
    EXPECT_DOUBLE_EQ(s.GlyPos(P::Moon), 360.0);
}

TEST(GlyphSeparation, EqualLongitudesKeepListingOrder) {
    auto s = With({{P::Venus, 50.0}, {P::Mercury, 50.0}, {P::Saturn, 250.0}}, 6);
    s.ExecuteGlyphSeparation();
    EXPECT_DOUBLE_EQ(s.GlyPos(P::Mercury), 50.0);  // listed before Venus
    EXPECT_DOUBLE_EQ(s.GlyPos(P::Venus), 56.0);
}

TEST(GlyphSeparation, HiddenPointKeepsItsLastResult) {
    auto s = With({{P::Sun, 10.0}, {P::Mercury, 11.0}, {P::Mars, 200.0}}, 8);
    s.ExecuteGlyphSeparation();
    s.SetVisible(P::Mercury, false);
    s.SetPos(P::Mercury, 100.0);
    s.ExecuteGlyphSeparation();
    // Mercury is hidden and moved, yet it keeps the 18 from the earlier run.
    EXPECT_DOUBLE_EQ(s.GlyPos(P::Mercury), 18.0);
}

TEST(GlyphSeparation, NoneOrOnePoint) {
    TCMGlyphSeparation s;
    s.ExecuteGlyphSeparation();  // nothing to do
    s.SetPos(P::Moon, 123.0);
    s.SetVisible(P::Moon, true);
    s.ExecuteGlyphSeparation();
    EXPECT_DOUBLE_EQ(s.GlyPos(P::Moon), 123.0);
}

TEST(GlyphSeparation, AnglesPlaceTheirPartners) {
    TCMGlyphSeparation s;
    s.SetPos(P::Asc, 30.0);
    // From the Ascendant at 30: Peak 300 (−90), Desc 210 (+180), Valley 120 (+90). The IC is the
    // MC + 180.
    EXPECT_DOUBLE_EQ(s.Pos(P::Peak), 300.0);
    EXPECT_DOUBLE_EQ(s.Pos(P::Desc), 210.0);
    EXPECT_DOUBLE_EQ(s.Pos(P::Valley), 120.0);
    s.SetPos(P::Mc, 100.0);
    EXPECT_DOUBLE_EQ(s.Pos(P::Ic), 280.0);
}

TEST(GlyphSeparation, CrowdedRingRunsPastTheFirstGlyph) {
    TCMGlyphSeparation s;
    s.SetGlyphSeparation(40);
    const P pts[] = {P::Sun, P::Moon, P::Mercury, P::Venus, P::Mars, P::Jupiter, P::Saturn, P::Uranus, P::Neptune,
                     P::Pluto};
    for (int i = 0; i < 10; ++i) {
        s.SetPos(pts[i], i * 30.0);
        s.SetVisible(pts[i], true);
    }
    // Ten points 30° apart cannot all keep a 40° gap, so the pushes run round the ring.
    s.ExecuteGlyphSeparation();  // must end; results stay in [0, 360]
    for (P p : pts) {
        EXPECT_GE(s.GlyPos(p), 0.0);
        EXPECT_LE(s.GlyPos(p), 360.0);
    }
}

}  // namespace
}  // namespace quorvel
