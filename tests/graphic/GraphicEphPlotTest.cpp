// The plot's edge cases over synthetic positions: jumps across the dial's
// edge, the retrograde rule, heliacal gaps and phase dots, the time band.
#include <gtest/gtest.h>

#include "GraphicEphTestSupport.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The margins follow from the asserts below: 70 pixels on the left and 45 on the right leave the
// 685-pixel plot on 800, just as 463 + 70 + 45 leaves a 463-pixel time scale further down.
constexpr int kW = 800, kH = 600;  // plot 685 x 485, top 75, bottom edge 560
// Drawn tells bodies apart by colour alone, so these must be the colours the default request gives
// transit bodies 0 to 4, which the tests below use as Sun, Moon, Mercury, Venus and Mars.
constexpr TColor kSun = colors::clOlive, kMoon = MakeColor(64, 128, 72), kMercury = colors::clGreen,
                 kVenus = MakeColor(0, 139, 150), kMars = colors::clRed;

// Begin's failure fails the running test and prints its message, but the plot is still returned,
// so a test that goes on only sees its own later failures.
TGraphicEphPlot Begun(const TGraphicEphRequest& r, int w = kW, int h = kH) {
    TGraphicEphPlot plot;
    std::string error;
    EXPECT_TRUE(plot.Begin(r, w, h, error)) << error;
    return plot;
}

TEST(GraphicEphPlot, SunFrom359To0_5JumpsAcrossTheEdgesAtTheInterpolatedAbscissa) {
    TGraphicEphRequest r = Request(360);
    // With weekly steps the second sample lands 7 days on, which is why kJan2020 + 7 is used for
    // its abscissa.
    r.Interval = TGraphInterval::Weekly;
    r.TransitVisible[0] = true;
    TGraphicEphPlot plot = Begun(r);
    plot.AddStep(Sample(359));
    // Everything before this index comes from the frame and the first step, so Drawn sees only
    // what the wrapping step adds.
    const std::size_t before = plot.Prims().size();
    TGraphSample s = Sample(0.5);
    plot.AddStep(s);
    const auto& g = plot.Graph1();
    const int xp = g.GetXCoord(kJan2020), yp = g.GetYCoord(359);
    const int x = g.GetXCoord(kJan2020 + 7), y = g.GetYCoord(0.5);
    // Degrees grow downward on the 360 dial, 0 at the top edge 75 and 360 at the bottom edge 560,
    // so 359 sits one pixel above the bottom and 0.5 one pixel below the top.
    ASSERT_EQ(yp, 559);
    ASSERT_EQ(y, 76);
    ASSERT_EQ(x, 230);  // 70 + 685 * 7 / 30 = 229.83
    const int xc = CrossingAbscissa(xp, yp, x, y, plot.YB());
    EXPECT_EQ(xc, 72);  // 70 + 1 * 160 / 77 = 72.08
    const auto lines = Drawn(plot, before, kSun, TGraphPrim::Kind::Line);
    ASSERT_EQ(lines.size(), 2u);
    // The jump is two segments that share the abscissa xc: one down to the bottom edge and one
    // from the top edge on to the new point.
    EXPECT_TRUE(IsLine(lines[0], xp, yp, xc, 560));
    EXPECT_TRUE(IsLine(lines[1], xc, 75, x, y));
    const auto glyphs = Drawn(plot, before, kSun, TGraphPrim::Kind::Text);
    ASSERT_EQ(glyphs.size(), 2u);
    // The glyph is centred on the crossing by drawing it 6 pixels to the left.
    EXPECT_EQ(glyphs[0].x1, xc - 6);
    EXPECT_EQ(glyphs[0].y1, 560 + 8);  // just under the plot
    EXPECT_EQ(glyphs[1].y1, plot.YC() + 12);  // in the time band
    EXPECT_EQ(glyphs[0].text, "\xC3\x90");  // U+00D0
}

// Mercury moving backward from 0.5 to 359.6 crosses the top edge. That step draws neither a
// segment nor a glyph, and the next step starts its line from 359.6.
TEST(GraphicEphPlot, MercuryRetrogradeAcrossTheTopEdgeDrawsNoJoin) {
    TGraphicEphRequest r = Request(360);
    r.TransitVisible[2] = true;
    TGraphicEphPlot plot = Begun(r);
    TGraphSample s = Sample(20);
    s.Longitude[2] = 0.5;
    s.Retrograde[2] = true;
    plot.AddStep(s);
    const std::size_t before = plot.Prims().size();
    s.Longitude[2] = 359.6;
    plot.AddStep(s);
    EXPECT_TRUE(Drawn(plot, before, kMercury, TGraphPrim::Kind::Line).empty());
    // No glyph either, unlike the direct crossing of the Sun test.
    EXPECT_TRUE(Drawn(plot, before, kMercury, TGraphPrim::Kind::Text).empty());
    // The curve goes on from the new point.
    s.Longitude[2] = 359.2;
    plot.AddStep(s);
    const auto lines = Drawn(plot, before, kMercury, TGraphPrim::Kind::Line);
    ASSERT_EQ(lines.size(), 1u);
    const auto& g = plot.Graph1();
    EXPECT_TRUE(IsLine(lines[0], g.GetXCoord(kJan2020 + 1), g.GetYCoord(359.6), g.GetXCoord(kJan2020 + 2),
                       g.GetYCoord(359.2)));
    // Direct again, the same crossing is drawn as a jump.
    s.Longitude[2] = 359.9;
    s.Retrograde[2] = false;
    // This step is direct and 359.9 is joined normally. The next step to 0.4 crosses the edge
    // going forward, so it is drawn as two segments.
    plot.AddStep(s);
    const std::size_t mid = plot.Prims().size();
    s.Longitude[2] = 0.4;
    plot.AddStep(s);
    EXPECT_EQ(Drawn(plot, mid, kMercury, TGraphPrim::Kind::Line).size(), 2u);
}

// The e values in the comments are the Sun's longitude minus the body's, brought into 0 to 360.
// For example, 11 - 197 + 360 = 174 for the Moon and 11 - 189.6 + 360 = 181.4 for Mars.
TEST(GraphicEphPlot, MarsInCurtailedPassageLeavesAGapWhileTheFullMoonKeepsItsLine) {
    TGraphicEphRequest r = Request(360);
    r.ShowHeliacal = true;
    r.TransitVisible[1] = r.TransitVisible[4] = true;
    TGraphicEphPlot plot = Begun(r);
    TGraphSample s = Sample(10);
    s.Longitude[1] = 185;  // e = 185: curtailed passage for both
    s.Longitude[4] = 190;
    s.Retrograde[4] = true;
    plot.AddStep(s);
    // Only the primitives of the second step are checked, since a segment needs a previous point.
    const std::size_t before = plot.Prims().size();
    s.Longitude[0] = 11;
    s.Longitude[1] = 197;  // e = 174
    s.Longitude[4] = 189.6;  // e = 181.4
    plot.AddStep(s);
    // The heliacal trackers are not numbered like the transit arrays: Mars is tracker 3 and the
    // Moon tracker 0, while they are transit bodies 4 and 1.
    EXPECT_EQ(plot.Heliacal(3).HeliacalPhaseSet().GetHeliacalPhaseItem(1).Cycle(), "Curtailed Passage");
    EXPECT_EQ(plot.Heliacal(0).HeliacalPhaseSet().GetHeliacalPhaseItem(1).Cycle(), "Curtailed Passage");
    EXPECT_TRUE(Drawn(plot, before, kMars, TGraphPrim::Kind::Line).empty());
    // The Moon is in the same curtailed passage as Mars and is still joined.
    EXPECT_EQ(Drawn(plot, before, kMoon, TGraphPrim::Kind::Line).size(), 1u);
    // Without the marks Mars is drawn.
    r.ShowHeliacal = false;
    TGraphicEphPlot plain = Begun(r);
    // s still holds the second step's Sun and Moon, so only Mars is set back to its first
    // position. The plain plot then has the same Mars move from 190 to 189.6.
    s.Longitude[4] = 190;
    plain.AddStep(s);
    const std::size_t b2 = plain.Prims().size();
    s.Longitude[4] = 189.6;
    plain.AddStep(s);
    EXPECT_EQ(Drawn(plain, b2, kMars, TGraphPrim::Kind::Line).size(), 1u);
}

TEST(GraphicEphPlot, VenusPhaseDotSitsAtThePreviousStepWithTheNewPhaseDateAndDirection) {
    TGraphicEphRequest r = Request(360);
    r.ShowHeliacal = true;
    r.TransitVisible[3] = true;
    TGraphicEphPlot plot = Begun(r);
    TGraphSample s = Sample(100);
    // With the Sun at 100, e = 100 - 130 + 360 = 330.
    s.Longitude[3] = 130;  // e = 330: "Heliacal Rise", feminine, occidental
    plot.AddStep(s);
    s.Longitude[0] = 101;
    s.Longitude[3] = 122;  // e = 339
    plot.AddStep(s);
    // The second step leaves Venus in the same phase, so no hint has been made yet.
    EXPECT_TRUE(plot.CMHints().HintSet().empty());
    const std::size_t before = plot.Prims().size();
    s.Longitude[0] = 102;
    s.Longitude[3] = 116;  // e = 346: "Heliacal Set", under the beams
    plot.AddStep(s);
    const auto& g = plot.Graph1();
    // The dot marks the phase change at the previous step, day 1 at 122, and not at the new point.
    const int xp = g.GetXCoord(kJan2020 + 1), yp = g.GetYCoord(122);
    const auto dots = Drawn(plot, before, kVenus, TGraphPrim::Kind::Dot);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].x1, xp);
    EXPECT_EQ(dots[0].y1, yp);
    // Hidden under the beams: no line to the new point.
    EXPECT_TRUE(Drawn(plot, before, kVenus, TGraphPrim::Kind::Line).empty());
    ASSERT_EQ(plot.CMHints().Count(), 1);
    const THintItem& h = plot.CMHints().GetHintItem(0);
    // The date is that of the new step, kJan2020 + 2, which is 3 January in month/day/year order.
    EXPECT_EQ(h.Hint, "Venus\rHeliacal Set: 1/3/2020\rOccidental");
    EXPECT_EQ(h.Planet, "none");
    // The hint's rectangle reaches 8 pixels from the dot on every side.
    EXPECT_EQ(h.LowX, xp - 8);
    EXPECT_EQ(h.HighX, xp + 8);
    EXPECT_EQ(h.LowY, yp - 8);
    EXPECT_EQ(h.HighY, yp + 8);
    // HintAt counts the rectangle's edges as inside: xp + 8 finds the hint and xp + 9 does not.
    ASSERT_NE(plot.HintAt(xp + 8, yp - 8), nullptr);
    EXPECT_EQ(plot.HintAt(xp + 9, yp), nullptr);
}

// On the 90 dial a longitude is taken modulo 90, so the Sun's 100 is 10 and Mars's 191 is 11.
TEST(GraphicEphPlot, TheFirstStepPlacesSeparatedGlyphsAtTheLeft) {
    TGraphicEphRequest r = Request(90);
    r.TransitVisible[0] = r.TransitVisible[4] = true;
    TGraphicEphPlot plot = Begun(r);  // glyph separation 8 on the 90 dial: 2 degrees
    const std::size_t before = plot.Prims().size();
    TGraphSample s = Sample(100);
    s.Longitude[4] = 191;  // 11 on the dial, one degree after the Sun's 10
    plot.AddStep(s);
    const auto sun = Drawn(plot, before, kSun, TGraphPrim::Kind::Text);
    const auto mars = Drawn(plot, before, kMars, TGraphPrim::Kind::Text);
    ASSERT_EQ(sun.size(), 1u);
    ASSERT_EQ(mars.size(), 1u);
    // Only the first step draws glyphs at the left, 12 pixels right of X0.
    EXPECT_EQ(sun[0].x1, plot.X0() + 12);
    EXPECT_EQ(sun[0].y1, plot.Graph1().GetYCoord(10) - 6);
    // Mars is one degree from the Sun, closer than the two-degree separation, so its glyph is
    // pushed from 11 to 12. The 6-pixel lift centres each glyph on its degree.
    EXPECT_EQ(mars[0].y1, plot.Graph1().GetYCoord(12) - 6);
}

TEST(GraphicEphPlot, NatalLinesAreDashDotAcrossThePlotWithGlyphsAtTheRight) {
    TGraphicEphRequest r = Request(90);
    r.NatalVisible[0] = r.NatalVisible[11] = true;
    r.Natal[0] = 135;   // 45 on the dial
    r.Natal[11] = 226;  // 46: pushed to 47 by the separation
    TGraphicEphPlot plot = Begun(r);
    const auto& g = plot.Graph1();
    // Natal lines are drawn by Begin itself, so the search starts at primitive 0.
    const auto sun = Drawn(plot, 0, kSun, TGraphPrim::Kind::Line);
    ASSERT_EQ(sun.size(), 1u);
    EXPECT_TRUE(IsLine(sun[0], 70, g.GetYCoord(45), plot.XR(), g.GetYCoord(45)));
    EXPECT_TRUE(sun[0].dashDot);
    int ascGlyphs = 0;
    // Counting matches guards against the natal glyph being drawn more than once. Its position
    // checks that the separation moved it from 46 to 47.
    for (const TGraphPrim& p : plot.Prims())
        if (p.kind == TGraphPrim::Kind::Text && p.text == "\xC2\xAF") {
            ++ascGlyphs;
            EXPECT_EQ(p.x1, plot.XR() + 20);
            EXPECT_EQ(p.y1, g.GetYCoord(47) - 6);
        }
    EXPECT_EQ(ascGlyphs, 1);
}

// The 45 dial gets a label every 15 degrees, and each label is 6 pixels further left for each
// extra digit: 24, 30 and 36 pixels left of X0.
TEST(GraphicEphPlot, DegreeScaleTicksAndLabels) {
    TGraphicEphPlot plot = Begun(Request(45));
    std::vector<std::pair<int, std::string>> labels;
    for (const TGraphPrim& p : plot.Prims())
        if (p.kind == TGraphPrim::Kind::Text && p.font == TGraphPrim::Font::Glyph8) labels.push_back({p.x1, p.text});
    ASSERT_EQ(labels.size(), 4u);  // 0, 15, 30, 45
    const int x0 = plot.X0();
    EXPECT_EQ(x0, 42);
    EXPECT_EQ(labels[0], std::make_pair(x0 - 24, std::string("0\xC2\xAD")));
    EXPECT_EQ(labels[1], std::make_pair(x0 - 30, std::string("15\xC2\xAD")));
    EXPECT_EQ(labels[3], std::make_pair(x0 - 30, std::string("45\xC2\xAD")));
    // X0 is the same on both dials, since the check at 204 reuses the narrow plot's x0.
    TGraphicEphPlot wide = Begun(Request(360));
    int threeDigits = 0;
    for (const TGraphPrim& p : wide.Prims())
        if (p.kind == TGraphPrim::Kind::Text && p.text == "120\xC2\xAD") {
            ++threeDigits;
            EXPECT_EQ(p.x1, x0 - 36);
            // 120 degrees is 24 steps of 5, and 58200 / 360 = 161.67 rounds to 162, giving y = 75
            // + 162 - 6 = 231.
            EXPECT_EQ(p.y1, 75 + RoundEven(24 * 485 * 5 / 360.0) - 6);
        }
    EXPECT_EQ(threeDigits, 1);
    EXPECT_EQ(wide.YA(), 23);
    EXPECT_EQ(wide.YC(), 41);
}

// The primitives of the time band above the plot, sorted into kinds by their shape and font.
struct Band {
    std::vector<int> monthLines, januaryLines;
    std::vector<std::string> monthNumbers, years;
    std::vector<int> yearX;
};

// Month lines run from YA to YC, and January lines run from 5 to YA, leaving out the one at the
// left edge, 70. Every Arial text is counted as a month number and every bold Arial text as a
// year, so this only holds while no other primitive uses those fonts.
Band TimeBand(const TGraphicEphPlot& plot) {
    Band b;
    for (const TGraphPrim& p : plot.Prims()) {
        if (p.kind == TGraphPrim::Kind::Line && p.x1 == p.x2 && p.y1 == plot.YA() && p.y2 == plot.YC())
            b.monthLines.push_back(p.x1);
        if (p.kind == TGraphPrim::Kind::Line && p.x1 == p.x2 && p.y1 == 5 && p.y2 == plot.YA() && p.x1 != 70)
            b.januaryLines.push_back(p.x1);
        if (p.kind == TGraphPrim::Kind::Text && p.font == TGraphPrim::Font::Arial) b.monthNumbers.push_back(p.text);
        if (p.kind == TGraphPrim::Kind::Text && p.font == TGraphPrim::Font::ArialBold) {
            b.years.push_back(p.text);
            b.yearX.push_back(p.x1);
        }
    }
    return b;
}

TEST(GraphicEphPlot, TenYearsOn463PixelsShowQuarterLinesAndBoldYearsOnly) {
    TGraphicEphRequest r = Request(90);
    // kJan2020 + 74 is 31 days of January, 29 of February and 14 of March.
    r.StartJD = 2458923.5;  // 15 March 2020
    r.PeriodValue = 10;
    r.Unit = TGraphPeriodUnit::Years;
    // A width of 578 leaves exactly 463 pixels of time scale between the 70 and 45 margins.
    TGraphicEphPlot plot = Begun(r, 463 + 70 + 45, 400);
    ASSERT_EQ(plot.Graph1().TimeScale(), 463);
    const Band b = TimeBand(plot);
    EXPECT_TRUE(b.monthNumbers.empty());
    // One line for each quarter: April 2020 to January 2030 is 40 quarters.
    EXPECT_EQ(b.monthLines.size(), 40u);  // April 2020 .. January 2030
    EXPECT_EQ(b.januaryLines.size(), 10u);
    // No start year (463 div 10 = 46); each January at least 41 pixels from the right end.
    ASSERT_FALSE(b.years.empty());
    EXPECT_EQ(b.years.front(), "2021");
    // Each year label, taken back 3 pixels, must lie more than 40 pixels short of XR.
    for (int x : b.yearX) EXPECT_GT(plot.XR() - (x - 3), 40);
    EXPECT_EQ(b.years.back(), "2029");  // January 2030 lies too near the end
}

TEST(GraphicEphPlot, TwoMonthsDailyNumberEveryMonthNotWithin27DaysOfTheEnd) {
    TGraphicEphRequest r = Request(90);
    // kJan2020 + 14 is 15 January.
    r.StartJD = 2458849.5 + 14;  // 15 January 2020
    r.PeriodValue = 2;            // to 15 March
    TGraphicEphPlot plot = Begun(r);
    const Band b = TimeBand(plot);
    EXPECT_EQ(b.monthLines.size(), 2u);  // 1 February, 1 March
    // 1 February gets its number. 1 March is only 14 days before the end on 15 March, inside the
    // 27-day limit, so it gets none.
    EXPECT_EQ(b.monthNumbers, std::vector<std::string>{"2"});
    EXPECT_EQ(b.years, std::vector<std::string>{"2020"});  // the start year, always for months
}

TEST(GraphicEphPlot, ReadOutsAndABadGlyphSeparation) {
    TGraphicEphRequest r = Request(90);
    TGraphicEphPlot plot = Begun(r);
    // Pixel 75 is degree 0 and pixel 560 is degree 90. A pixel outside the plot reads as "-".
    EXPECT_EQ(plot.DegreeReadout(75), " Degree: 0.00");
    EXPECT_EQ(plot.DegreeReadout(560), " Degree: 90.00");
    EXPECT_EQ(plot.DegreeReadout(74), " Degree: -");
    EXPECT_EQ(plot.DateReadout(70), " Date: 1/1/2020");
    EXPECT_EQ(plot.DateReadout(69), " Date: -");
    // A separation that is not an integer makes Begin fail with the message checked below. The
    // plot still exists, with one primitive and no step dates, until Clear.
    r.GlyphSeparation = "2.5";
    std::string error;
    TGraphicEphPlot bad;
    EXPECT_FALSE(bad.Begin(r, kW, kH, error));
    EXPECT_EQ(error, "'2.5' is not a valid integer value");
    EXPECT_TRUE(bad.Exists());
    EXPECT_EQ(bad.Prims().size(), 1u);  // the blank plot
    EXPECT_TRUE(bad.StepDates().empty());
    bad.Clear();
    EXPECT_FALSE(bad.Exists());
}

}  // namespace
