/*
 * Checks how the drawing frame maps ecliptic longitude to screen angle and pixel, its rounding and
 * one-step normalisation helpers, and the rings built on the frame: ticks and signs, bounds,
 * houses and planet elements. Each ring object holds a pointer to a TDrawingFrame and reads its
 * width, reference longitude and flags. Frame settings such as Diurnal or WholeSign must therefore
 * be set before the ring's Init or Find call that uses them. Ring radii are fractions of the
 * frame's half width, which is 249 pixels for a width of 499.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "doctrine/DoctrineTables.h"
#include "drawing/WheelRings.h"

namespace quorvel {
namespace {

// Builds a frame that draws its reference longitude at the left edge; a width of 499 gives centre
// 250 and a full-ring radius of 249 pixels.
TDrawingFrame Frame(int width, double reference) {
    TDrawingFrame f;
    f.SetWidth(width);
    f.SetReferenceLongitude(reference);
    return f;
}

// Longitude grows counter-clockwise from the reference, which sits at 180 degrees: 213.4 is 90
// degrees past 123.4, so its screen angle is 180 - 90 = 90. That is the bottom, because screen y
// grows downward.
TEST(DrawingFrame, ScreenAnglesAroundTheAscendant) {
    TDrawingFrame f = Frame(499, 123.4);
    EXPECT_NEAR(f.ScreenAngle(123.4), 180.0, 1e-9);  // left edge
    EXPECT_NEAR(f.ScreenAngle(213.4), 90.0, 1e-9);   // bottom
    EXPECT_NEAR(f.ScreenAngle(33.4), 270.0, 1e-9);   // top
    EXPECT_EQ(f.RingX(1.0, 123.4), 250 - 249);
    EXPECT_EQ(f.RingY(1.0, 123.4), 250);
    EXPECT_EQ(f.RingX(1.0, 213.4), 250);
    EXPECT_EQ(f.RingY(1.0, 213.4), 250 + 249);
    EXPECT_EQ(f.RingY(1.0, 33.4), 250 - 249);
}

// 359.9 lies 359.8 degrees past the reference 0.1, so 180 - 359.8 = -179.8, which wraps to 180.2.
TEST(DrawingFrame, ReferenceAcrossZeroAries) {
    TDrawingFrame f = Frame(499, 0.1);
    EXPECT_NEAR(f.ScreenAngle(359.9), 180.2, 1e-9);
    // just above the left end of the horizontal diameter
    EXPECT_LT(f.RingY(1.0, 359.9), f.CenterY());
}

// The 0 and 15 orientations put the reference at the start or the middle of the sign holding the
// point: 123.4 lies in the sign from 120, giving 120 and 135. The Ascendant kinds read the second
// argument and the Fortune kinds the third.
TEST(DrawingFrame, OrientationReferences) {
    using O = TOrientationType;
    EXPECT_DOUBLE_EQ(TDrawingFrame::ReferenceFor(O::otAscendant0, 123.4, 0), 120.0);
    EXPECT_DOUBLE_EQ(TDrawingFrame::ReferenceFor(O::otAscendant15, 123.4, 0), 135.0);
    EXPECT_DOUBLE_EQ(TDrawingFrame::ReferenceFor(O::otAscendant0, 150.0, 0), 150.0);
    EXPECT_DOUBLE_EQ(TDrawingFrame::ReferenceFor(O::otAscendant15, 150.0, 0), 165.0);
    EXPECT_DOUBLE_EQ(TDrawingFrame::ReferenceFor(O::otAscendant, 123.4, 7), 123.4);
    EXPECT_DOUBLE_EQ(TDrawingFrame::ReferenceFor(O::otFortune, 123.4, 7), 7.0);
    EXPECT_DOUBLE_EQ(TDrawingFrame::ReferenceFor(O::otFortune0, 0, 47.5), 30.0);
    EXPECT_DOUBLE_EQ(TDrawingFrame::ReferenceFor(O::otFortune15, 0, 47.5), 45.0);
    // outside [0, 360) counts as Pisces
    EXPECT_DOUBLE_EQ(TDrawingFrame::ReferenceFor(O::otAscendant0, 365.0, 0), 330.0);
    EXPECT_DOUBLE_EQ(TDrawingFrame::ReferenceFor(O::otFortune15, -2.0, -2.0), 345.0);
}

// An even width is cut by one so the circle has a central pixel, yet the full circle's rectangle
// still spans 0 to 500.
TEST(DrawingFrame, EvenWidthAndCircleRectangles) {
    TDrawingFrame f = Frame(500, 0);
    EXPECT_EQ(f.Width(), 499);
    EXPECT_EQ(f.CenterX(), 250);
    EXPECT_EQ(f.CenterY(), 250);
    EXPECT_EQ(f.CircleRect(1.0), (TRectI{0, 0, 500, 500}));
    TDrawingFrame g = Frame(600, 0);
    EXPECT_EQ(g.Width(), 599);
    TRectI half = f.CircleRect(0.5);  // h = 249.5, c = 124.75
    EXPECT_EQ(half.Left, 125);
    EXPECT_EQ(half.Right, 125 + 250 + 1);
}

// Ties go to the even integer and -0.5 gives zero; a value too large for an int throws instead of
// wrapping.
TEST(DrawingFrame, RoundingIsHalfToEven) {
    EXPECT_EQ(RoundPixel(2.5), 2);
    EXPECT_EQ(RoundPixel(3.5), 4);
    EXPECT_EQ(RoundPixel(-0.5), 0);
    EXPECT_THROW(RoundPixel(1e12), std::range_error);
}

// DegNorm adds or subtracts 360 only once, so an input more than a turn out of range stays out of
// range.
TEST(DegNorm, OneStepOnly) {
    EXPECT_DOUBLE_EQ(DegNorm(-10), 350);
    EXPECT_DOUBLE_EQ(DegNorm(370), 10);
    EXPECT_DOUBLE_EQ(DegNorm(360), 0);
    EXPECT_DOUBLE_EQ(DegNorm(-370), -10);  // one step
}

TEST(TickAndSignRings, PointsAndAccessorRanges) {
    TDrawingFrame f = Frame(499, 180.0);  // 0° Aries at the right edge
    TSignWheel s(&f);
    s.InnerRingRadius = 0.8;
    s.OuterRingRadius = 1.0;
    s.FindTickWheelPoints();
    s.FindSignWheelPoints();
    EXPECT_EQ(s.GetInnerTickX(0), 250 + 199);   // round(0.8 * 249)
    EXPECT_EQ(s.GetOuterTickX(0), 250 + 224);   // mid radius 0.9: round(224.1)
    EXPECT_EQ(s.GetOuterDecanX(1), 250 + 249);  // decans cross the whole ring
    EXPECT_EQ(s.GetOuterSignX(1), 250 + 249);
    // Ticks are indexed 0 to 359 while decans and signs are indexed from 1; index 0 or one past
    // the end throws.
    EXPECT_THROW(s.GetInnerTickX(360), std::out_of_range);
    EXPECT_THROW(s.GetInnerDecanX(0), std::out_of_range);
    EXPECT_THROW(s.GetSignGlyph(13), std::out_of_range);
    // Aries' glyph at 15°: above the right end (longitude grows counter-clockwise)
    TSignGlyph aries = s.GetSignGlyph(1);
    EXPECT_LT(aries.Top, f.CenterY());
    EXPECT_GT(aries.Left, f.CenterX());
}

// Egyptian and Ptolemaic bounds give five per sign, 60 in all; Valens gives seven per sign, 84 in
// all, and the frame's Diurnal flag chooses their lords.
TEST(BoundRing, EgyptianSixtyValensEightyFourBySect) {
    TDrawingFrame f = Frame(499, 0);
    TBoundWheel b(&f);
    b.InnerRingRadius = 0.7;
    b.OuterRingRadius = 0.75;
    b.InitBoundDegrees(TBoundType::btEgyptian);
    ASSERT_EQ(b.Count(), 60);
    EXPECT_DOUBLE_EQ(b.BoundDeg[0], 0.0);
    EXPECT_DOUBLE_EQ(b.BoundCtr[0], 3.0);  // Jupiter 0-6 in Aries
    EXPECT_EQ(b.GetBoundLord(0), "Jupiter");
    b.InitBoundDegrees(TBoundType::btPtolemy);
    EXPECT_EQ(b.Count(), 60);

    // InitBoundDegrees reads Diurnal when it is called, so it is called again after each change of
    // sect.
    f.Diurnal = true;
    b.InitBoundDegrees(TBoundType::btValens);
    ASSERT_EQ(b.Count(), 84);
    std::vector<std::string> day;
    for (int i = 0; i < 84; ++i) day.push_back(b.GetBoundLord(i));
    f.Diurnal = false;
    b.InitBoundDegrees(TBoundType::btValens);
    ASSERT_EQ(b.Count(), 84);
    std::vector<std::string> night;
    for (int i = 0; i < 84; ++i) night.push_back(b.GetBoundLord(i));
    // The day and night lists must differ, which shows that sect changes the Valens lords.
    EXPECT_NE(day, night);
    // the divisions tile the zodiac
    EXPECT_DOUBLE_EQ(b.BoundDeg[0], 0.0);
    for (int i = 1; i < 84; ++i) EXPECT_LT(b.BoundDeg[i - 1], b.BoundDeg[i]);
    EXPECT_LT(b.BoundDeg[83], 360.0);
    // FindBoundPoints uses the degrees from the last InitBoundDegrees call, here the night Valens
    // set.
    b.FindBoundPoints();
    // dividers overshoot both circles
    double rIn = std::hypot(b.GetInnerBoundX(0) - f.CenterX(), b.GetInnerBoundY(0) - f.CenterY());
    double rOut = std::hypot(b.GetOuterBoundX(0) - f.CenterX(), b.GetOuterBoundY(0) - f.CenterY());
    EXPECT_LT(rIn, 0.7 * 249);
    EXPECT_GT(rOut, 0.75 * 249);
}

// With WholeSign set, the given cusps (123.4 plus multiples of 30) are not where the points are
// expected. Each house point is expected on a multiple of 30, and each number anchor 15 degrees
// further on, at mid-sign.
TEST(HouseRings, WholeSignCuspsOnSignBoundaries) {
    TDrawingFrame f = Frame(499, 123.4);
    f.WholeSign = true;
    f.Ascendant = 123.4;
    THouseWheel h(&f);
    h.InnerRingRadius = 0.5;
    h.OuterRingRadius = 0.6;
    for (int i = 1; i <= 12; ++i) h.SetHouseEcl(i, 123.4 + 30 * (i - 1));
    h.FindHousePoints();
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(h.GetInnerHouseX(i), f.RingX(0.5, 30.0 * (i - 1)));
        EXPECT_DOUBLE_EQ(h.NumberLongitude(i), 30.0 * (i - 1) + 15);
    }
}

// House 12 runs from cusp 350 to house 1's cusp at 20, an arc of 30 degrees across 0 Aries. Its
// middle is 350 + 15 = 365, which wraps to 5.
TEST(HouseRings, NumberAnchorAcrossZeroAries) {
    TDrawingFrame f = Frame(499, 0);
    THouseWheel h(&f);
    h.InnerRingRadius = 0.5;
    h.OuterRingRadius = 0.6;
    double cusps[12] = {20, 50, 80, 110, 140, 170, 200, 230, 260, 290, 320, 350};
    for (int i = 1; i <= 12; ++i) h.SetHouseEcl(i, cusps[i - 1]);
    h.FindHousePoints();
    EXPECT_DOUBLE_EQ(h.NumberLongitude(12), 5.0);
    // MidpointLongitude takes the arc counter-clockwise from the first longitude to the second:
    // 359 to 3 is 4 degrees, so the middle is 1.
    EXPECT_DOUBLE_EQ(MidpointLongitude(350, 20), 5.0);
    EXPECT_DOUBLE_EQ(MidpointLongitude(340, 350), 345.0);
    EXPECT_DOUBLE_EQ(MidpointLongitude(359, 3), 1.0);
}

// FNoteSpacer is the offset in longitude from the cusp to the degree part on one side and the
// minute part on the other; house 3's cusp here is at 70.
TEST(HouseRings, NotesReadDegreeGlyphMinuteFromTheLeft) {
    TDrawingFrame f = Frame(999, 0);  // 0° Aries on the left
    THouseWheel h(&f);
    h.InnerRingRadius = 0.6;
    h.OuterRingRadius = 0.7;
    h.ShowSignGlyphs = true;
    h.FNoteSpacer = 4;
    for (int i = 1; i <= 12; ++i) h.SetHouseEcl(i, 30.0 * (i - 1) + 10);
    h.FindHousePoints();
    // House 3 (lower half): degree on the clockwise side (smaller longitude)
    THouseNote n3 = h.GetHouseNote(3);
    EXPECT_EQ(n3.DegreeLeft, f.RingX(h.MidRadius(), 70 - 4));
    EXPECT_EQ(n3.MinuteLeft, f.RingX(h.MidRadius(), 70 + 4));
    EXPECT_LT(n3.DegreeLeft, n3.MinuteLeft);
    // House 7 (upper half): degree on the counter-clockwise side
    THouseNote n7 = h.GetHouseNote(7);
    EXPECT_EQ(n7.DegreeLeft, f.RingX(h.MidRadius(), 190 + 4));
    EXPECT_LT(n7.DegreeLeft, n7.MinuteLeft);
    // Without sign glyphs: only houses 1 and 10 keep the glyph and full spacer
    h.ShowSignGlyphs = false;
    EXPECT_TRUE(h.GetHouseNote(1).HasGlyph);
    EXPECT_TRUE(h.GetHouseNote(10).HasGlyph);
    THouseNote n5 = h.GetHouseNote(5);
    EXPECT_FALSE(n5.HasGlyph);
    // Without the glyph the spacer is halved, from 4 to 2. GetHouseNote reads ShowSignGlyphs when
    // called, with no second FindHousePoints.
    EXPECT_EQ(n5.DegreeLeft, f.RingX(h.MidRadius(), 130 - 2));
    EXPECT_THROW(h.GetHouseNote(0), std::out_of_range);
}

// SetAdjustedLong wraps 370 to 10. Each element's radius is a fraction of the span from
// InnerRadius to OuterRadius, here 0.4 to 0.8: the glyph sits at 0.8 of the span and Rx at 0.1.
TEST(PlanetRings, ElementsFollowTheGlyphRay) {
    TDrawingFrame f = Frame(499, 0);
    TGraphObject g;
    g.InnerRadius = 0.4;
    g.OuterRadius = 0.8;
    g.InfoType = TListType::plFull;
    g.SetAdjustedLong(370, f);
    EXPECT_DOUBLE_EQ(g.FAdjustedLong, 10);
    EXPECT_DOUBLE_EQ(g.Glyph.Radius, 0.4 + 0.4 * 0.8);
    EXPECT_DOUBLE_EQ(g.Rx.Radius, 0.4 + 0.4 * 0.1);
    EXPECT_DOUBLE_EQ(g.Degree.Theta, f.ScreenAngle(10));
}

}  // namespace
}  // namespace quorvel
