// The coordinate mapper and the plot's small rules, as numbers.
#include <gtest/gtest.h>

#include "GraphicEphTestSupport.h"
#include "graphic/CMGraphicEph.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The margins are 75 top, 40 bottom, 70 left and 45 right, over a ten-day span. The dial is the
// top degree. SetGraphDimensions must run after all the setters, since the scales come from them.
TCMGraphicEph Mapper(int width, int height, int dial) {
    TCMGraphicEph g;
    g.SetCanvasWidth(width);
    g.SetCanvasHeight(height);
    g.SetTopMargin(75);
    g.SetBottomMargin(40);
    g.SetLeftMargin(70);
    g.SetRightMargin(45);
    g.SetBeginDate(2451544.5);
    g.SetEndDate(2451544.5 + 10);
    g.SetHighDegree(dial);
    g.SetGraphDimensions();
    return g;
}

// 800 - 70 - 45 = 685 pixels of time; 600 - 75 - 40 = 485 pixels of degree.
TEST(CMGraphicEph, ScalesAreTheCanvasLessTheMargins) {
    const TCMGraphicEph g = Mapper(800, 600, 360);
    EXPECT_EQ(g.TimeScale(), 685);
    EXPECT_EQ(g.DegreeScale(), 485);
}

// Across, x = 70 + (jd - begin) / 10 * 685, rounded half to even. Five days gives 342.5, which
// rounds to 342, so x is 412. A date before the start maps left of the margin: -68.5 rounds to
// -68, giving 2. Down, y = 75 + deg / 90 * 485: 45 deg gives 242.5, which rounds to 242, so y is
// 317.
TEST(CMGraphicEph, MapsDatesAndDegreesToPixelsAndBack) {
    const TCMGraphicEph g = Mapper(800, 600, 90);
    struct {
        double jd;
        int x;
    } xs[] = {{2451544.5, 70}, {2451554.5, 755}, {2451549.5, 412},  // 342.5 rounds to the even 342
              {2451544.5 - 1, 2}, {2451544.5 + 0.1, 77}};  // 68.5 -> 68, 6.85 -> 7
    for (auto c : xs) EXPECT_EQ(g.GetXCoord(c.jd), c.x) << c.jd;
    struct {
        double deg;
        int y;
    } ys[] = {{0, 75}, {90, 560}, {45, 317}, {22.5, 196}};  // 242.5 -> 242, 121.25 -> 121
    for (auto c : ys) EXPECT_EQ(g.GetYCoord(c.deg), c.y) << c.deg;
    // The inverse maps use no rounding, so the edge pixels give back the exact begin and end
    // values.
    EXPECT_DOUBLE_EQ(g.GetDegree(75), 0.0);
    EXPECT_DOUBLE_EQ(g.GetDegree(560), 90.0);
    EXPECT_DOUBLE_EQ(g.GetJulianDate(70), 2451544.5);
    EXPECT_DOUBLE_EQ(g.GetJulianDate(755), 2451554.5);
    EXPECT_NEAR(g.GetJulianDate(139), 2451544.5 + 69.0 / 685 * 10, 1e-9);
}

// RoundEven sends each exact half to the even neighbour; -0.5 gives 0. Anything past a half rounds
// away from it.
TEST(CMGraphicEph, RoundsHalvesToEven) {
    EXPECT_EQ(RoundEven(0.5), 0);
    EXPECT_EQ(RoundEven(1.5), 2);
    EXPECT_EQ(RoundEven(2.5), 2);
    EXPECT_EQ(RoundEven(-0.5), 0);
    EXPECT_EQ(RoundEven(2.51), 3);
}

// ReduceToDial folds into (0, dial], except that 0 stays 0. A whole multiple gives the dial
// itself: 180 on 90 gives 90, and 225 on 45 gives 45.
TEST(GraphicEphRules, FoldsLongitudesOntoTheDial) {
    struct {
        double lon;
        int dial;
        double folded;
    } cases[] = {{135, 90, 45},   {180, 90, 90},     {0, 90, 0},      {90, 90, 90},     {90.5, 90, 0.5},
                 {359.5, 45, 44.5}, {270, 180, 90},  {359, 360, 359}, {360, 360, 360},  {225, 45, 45},
                 {44.99, 45, 44.99}, {200, 180, 20}};
    for (auto c : cases) EXPECT_DOUBLE_EQ(ReduceToDial(c.lon, c.dial), c.folded) << c.lon << " on " << c.dial;
}

// The tick count is dial / 5 and the glyph factor dial / 360. Labels come every 6 ticks, or every
// 3 on the 45 dial.
TEST(GraphicEphRules, DialTicksLabelsAndGlyphFactors) {
    struct {
        int dial, ticks, every;
        double factor;
    } cases[] = {{360, 72, 6, 1}, {180, 36, 6, 0.5}, {90, 18, 6, 0.25}, {45, 9, 3, 0.125}};
    for (auto c : cases) {
        EXPECT_EQ(DialTickCount(c.dial), c.ticks);
        EXPECT_EQ(DialLabelEvery(c.dial), c.every);
        EXPECT_DOUBLE_EQ(DialGlyphFactor(c.dial), c.factor);
    }
}

// Steps start at the first date and include the end when it falls on a step. Sixty days in quarter
// days gives 240 intervals plus 1, so 241 steps, with the last at start + 60.
TEST(GraphicEphRules, PeriodsAndSteps) {
    // One year monthly: 13 steps at start + 0, 30, ..., 360 days.
    const auto year = GraphStepDates(kJan2020, kJan2020 + PeriodLengthDays(1, TGraphPeriodUnit::Years),
                                     IntervalDays(TGraphInterval::Monthly));
    ASSERT_EQ(year.size(), 13u);
    for (std::size_t k = 0; k < year.size(); ++k) EXPECT_DOUBLE_EQ(year[k], kJan2020 + 30.0 * k);
    // Two months in quarter days, both ends included: 241 steps.
    const auto preset = GraphStepDates(kJan2020 + 0.3, kJan2020 + 0.3 + PeriodLengthDays(2, TGraphPeriodUnit::Months),
                                       IntervalDays(TGraphInterval::QuarterDay));
    EXPECT_EQ(preset.size(), 241u);
    EXPECT_DOUBLE_EQ(preset.back(), kJan2020 + 0.3 + 60);
    // Ten years: 3653 daily steps, 14 610 quarter days.
    EXPECT_EQ(GraphStepDates(kJan2020, kJan2020 + PeriodLengthDays(10, TGraphPeriodUnit::Years), 1.0).size(), 3653u);
    EXPECT_EQ(GraphStepDates(kJan2020, kJan2020 + PeriodLengthDays(10, TGraphPeriodUnit::Years), 0.25).size(), 14610u);
    EXPECT_DOUBLE_EQ(IntervalDays(TGraphInterval::Weekly), 7.0);
}

// Only an exact whole number is accepted, scaled by dial / 360: 8 on 90 gives 2.0, and 12 on 45
// gives 1.5. A decimal, empty text, a word or a trailing space is refused, and the error text
// quotes the input.
TEST(GraphicEphRules, GlyphSeparationIsAWholeNumberScaledByTheDial) {
    double deg = 0;
    std::string error;
    ASSERT_TRUE(ReadGlyphSeparation("8", 90, deg, error));
    EXPECT_DOUBLE_EQ(deg, 2.0);
    ASSERT_TRUE(ReadGlyphSeparation("12", 45, deg, error));
    EXPECT_DOUBLE_EQ(deg, 1.5);
    for (const char* bad : {"8.5", "", "eight", "8 "}) {
        EXPECT_FALSE(ReadGlyphSeparation(bad, 360, deg, error)) << bad;
        EXPECT_EQ(error, std::string("'") + bad + "' is not a valid integer value");
    }
}

// The product is formed before integer division, and the quotient is truncated. So 800 / 110 adds
// 7, and 23 / 77 adds 0. A start point already on the edge returns its own x.
TEST(GraphicEphRules, CrossingAbscissaTakesTheProductInWholeNumbers) {
    // Leaving the bottom edge 560 at y 559 and re-entering at 76.
    EXPECT_EQ(CrossingAbscissa(70, 559, 93, 76, 560), 70);  // 70 + 23 / 77
    EXPECT_EQ(CrossingAbscissa(100, 540, 140, 90, 560), 107);  // 100 + 800 / 110 = 107.27
    EXPECT_EQ(CrossingAbscissa(100, 560, 140, 90, 560), 100);  // already on the edge
}

}  // namespace

#include "drawing/CMDrawWheel.h"
#include "drawing/WheelDesign.h"
#include "graphic/GraphicEphSource.h"

namespace {

// Colours taken from a wheel with the designer defaults applied must equal
// DefaultGraphicEphColors. GraphicEphColorsFromWheel reads the wheel's current state on each call,
// so a changed point colour (index 12 for the MC) or background shows up at once.
TEST(GraphicEphRules, ColoursAreTheDesignersDefaultsAndFollowARenderer) {
    const TGraphicEphColors d = DefaultGraphicEphColors();
    TCMDrawWheel wheel;
    ApplyDefaultColorsAndGlyphs(wheel);
    const TGraphicEphColors fromWheel = GraphicEphColorsFromWheel(wheel);
    EXPECT_EQ(fromWheel.Points, d.Points);
    EXPECT_EQ(fromWheel.Foreground, colors::clBlack);
    EXPECT_EQ(fromWheel.Background, colors::clWhite);
    EXPECT_EQ(d.Points[4], colors::clRed);       // Mars
    EXPECT_EQ(d.Points[8], colors::clNavy);      // Neptune
    wheel.PointRecord(WheelPoint::Mc).Color = colors::clTeal;
    wheel.BackgroundColor = colors::clCream;
    EXPECT_EQ(GraphicEphColorsFromWheel(wheel).Points[12], colors::clTeal);
    EXPECT_EQ(GraphicEphColorsFromWheel(wheel).Background, colors::clCream);
}

}  // namespace
