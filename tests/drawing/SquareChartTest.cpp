/*
 * Tests the square chart drawer: the fixed slot layout for a given height and font size, the
 * conversion of a longitude to its moira, how visible points are placed by house and slot, and
 * that the glyphs drawn in a house stay inside its cell without overlapping. Each drawing test
 * follows one order of calls. It fills a hand-made chart, applies colours, glyphs and the built-in
 * design to a wheel, and sets the canvas width, the birth chart and ring-1 visibility. It then
 * calls CalculateWheelCoordinates, and only after that DrawSquareChart onto a painter over an
 * image. Placements, DrawnGlyphs and CMHints are read from the TFormSquare only after the draw.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <cstdlib>

#include "TestCharts.h"
#include "drawing/CMDrawWheel.h"
#include "drawing/SquareF.h"
#include "drawing/WheelDesign.h"

namespace quorvel {
namespace {

// The expected points and counts are fixed values for height 600 with font 24. Houses 1 and 7 hold
// 16 slots each, houses 3 to 6 hold 13, and the rest hold 14.
TEST(SquareChart, SlotsForHeight600AndFont24) {
    TSquareLayout L = SquareLayout(600, 24);
    EXPECT_EQ(L.SignPoint[0], (TSquarePoint{5, 288}));
    EXPECT_EQ(L.HouseSlots[0][0], (TSquarePoint{34, 215}));
    EXPECT_EQ(L.HouseSlots[5][0], (TSquarePoint{542, 509}));
    EXPECT_EQ(L.HouseSlots[8][10], (TSquarePoint{507, 10}));
    const int counts[12] = {16, 14, 13, 13, 13, 13, 16, 14, 14, 14, 14, 14};
    // The failure message streams h + 1 so that the house is named 1-based.
    for (int h = 0; h < 12; ++h) EXPECT_EQ(static_cast<int>(L.HouseSlots[h].size()), counts[h]) << h + 1;
}

// The expectations put the count within the sign starting at 1. 30.0 is 0 degrees into its sign
// and gives 1, 59 degrees 59 minutes is 29.98 into its sign and gives 30, and 0.0 also gives 1.
TEST(SquareChart, Moira) {
    EXPECT_EQ(SquareMoira(30.0), 1);
    EXPECT_EQ(SquareMoira(59.0 + 59.0 / 60), 30);
    EXPECT_EQ(SquareMoira(0.0), 1);
}

TEST(SquareChart, PlacementsByDegreeAndVisibility) {
    testing::HandChart h;
    h.planets = {42.0, 42.5, 100.0, 130.0, 200.0, 250.0, 300.0};  // Sun and Moon at 12 Taurus
    TCMChartData chart;
    testing::Fill(chart, h);
    TCMDrawWheel uni;
    ApplyDefaultColorsAndGlyphs(uni);
    ApplyBuiltInDesign(uni, 1);
    // The width is set before CalculateWheelCoordinates so that the coordinates are computed for
    // it.
    uni.SetCanvasWidth(601);
    uni.SetBirthChart(1, &chart);
    // These settings only touch ring 1. The Ascendant is made visible and Mars hidden, while the
    // South Node and Necessity are made visible and the test still expects them to be missing from
    // the placements.
    uni.GlyphSeparation(1).SetVisible(WheelPoint::Asc, true);
    uni.GlyphSeparation(1).SetVisible(WheelPoint::Mars, false);
    uni.GlyphSeparation(1).SetVisible(WheelPoint::SN, true);
    uni.GlyphSeparation(1).SetVisible(WheelPoint::Necessity, true);
    uni.CalculateWheelCoordinates();
    QImage img(600, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    TFormSquare sq;
    // The information strings follow the order of Fill's setters: name, date, time, zone, place,
    // latitude and longitude.
    sq.DrawSquareChart(p, 600, chart, uni, {"Test", "1990/4/15", "14:20", "-1", "Paris", "48N51", "2E21"});
    p.end();
    const auto& pl = sq.Placements();
    // Returns a pointer into the placements of sq, valid while sq lives, or nullptr when no
    // placement has that name.
    auto find = [&](const std::string& n) -> const TFormSquare::Placement* {
        for (const auto& x : pl)
            if (x.Planet == n) return &x;
        return nullptr;
    };
    const auto* sun = find("Sun");
    const auto* moon = find("Moon");
    ASSERT_TRUE(sun && moon);
    EXPECT_EQ(sun->House, moon->House);
    EXPECT_EQ(moon->Slot, sun->Slot + 1);  // list order on the same degree
    // The square chart's house must agree with the chart's own topical house for the Sun.
    EXPECT_EQ(sun->House, chart.Sun().TopicalHouse());
    const auto* asc = find("Ascendant");
    ASSERT_TRUE(asc);
    EXPECT_EQ(asc->House, 1);
    EXPECT_EQ(find("Mars"), nullptr);        // hidden in ring 1
    EXPECT_EQ(find("South Node"), nullptr);  // never placed
    // Necessity is absent even though it was set visible above.
    EXPECT_EQ(find("Necessity"), nullptr);
    // one hit region per glyph: 12 signs and every placement
    EXPECT_EQ(sq.CMHints().Count(), 12 + static_cast<int>(pl.size()));
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// A chart drawn as a square chart at a size; the points given by hand.
struct Square {
    TCMChartData chart;
    TCMDrawWheel uni;
    TFormSquare sq;
    // Runs the same set-up-then-draw order as the test above, at canvas width H and with 96 pixels
    // per inch, so every member is ready to read once construction ends.
    Square(int H, const testing::HandChart& h) {
        testing::Fill(chart, h);
        ApplyDefaultColorsAndGlyphs(uni);
        ApplyBuiltInDesign(uni, 1);
        uni.SetPixelsPerInch(96);
        uni.SetCanvasWidth(H);
        uni.SetBirthChart(1, &chart);
        uni.GlyphSeparation(1).SetVisible(WheelPoint::Asc, true);
        uni.CalculateWheelCoordinates();
        QImage img(H, H, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        sq.DrawSquareChart(p, H, chart, uni, {"Test", "1990/4/15", "14:20", "-1", "Paris", "48N51", "2E21"});
        p.end();
        // The image is saved only when QUORVEL_DRAWING_OUT is set, one file per height, for
        // example square_700.png.
        if (const char* out = std::getenv("QUORVEL_DRAWING_OUT")) img.save(QString("%1/square_%2.png").arg(out).arg(H));
    }
};

// Tests a point against a convex cell in two passes. The first pass sums the shoelace terms to
// learn the winding. The second requires that the point lie on the inner side of every edge, and a
// point on an edge (cross 0) counts as inside. For the square (0,0),(1,0),(1,1),(0,1) the sum is
// 2, and the point (0.5,0.5) gives 0.5 against the first edge.
bool InsideCell(const std::vector<std::pair<double, double>>& cell, double x, double y) {
    double area = 0;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const auto& [ax, ay] = cell[i];
        // The modulo joins the last vertex back to the first, so the polygon is closed.
        const auto& [bx, by] = cell[(i + 1) % cell.size()];
        area += ax * by - bx * ay;
    }
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const auto& [ax, ay] = cell[i];
        const auto& [bx, by] = cell[(i + 1) % cell.size()];
        double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
        // The sign is flipped for a clockwise cell (negative sum), so the rule works for either
        // winding.
        if ((area >= 0 ? cross : -cross) < 0) return false;
    }
    return true;
}

TEST(SquareChart, GlyphsOfAHouseStandApartInsideTheirCell) {
    testing::HandChart crowded;
    // Sun, Moon, Mercury, Venus, Mars, Saturn, Uranus, Neptune and the node
    // in Capricorn; Jupiter and Pluto elsewhere.
    crowded.planets = {271.0, 274.5, 277.0, 281.0, 285.0, 100.0, 291.0};
    // Uranus and Neptune also fall in Capricorn, at 295 and 298.5, and Pluto stays at 225.
    crowded.outer = {295.0, 298.5, 225.0};
    crowded.node = 286.0;
    // The default hand chart and the crowded one are each drawn at three heights, six drawings in
    // all.
    for (const testing::HandChart& h : {testing::HandChart{}, crowded})
        for (int H : {600, 700, 1200}) {
            Square s(H, h);
            const auto& drawn = s.sq.DrawnGlyphs();
            int points = 0;
            for (const auto& g : drawn) {
                if (g.House == 0) continue;  // the centre block
                SCOPED_TRACE(::testing::Message() << "H " << H << ", " << g.Name << " in house " << g.House);
                // Sign glyphs are not counted. Matching the placement count below means each
                // placement is drawn exactly once in a house.
                points += g.Sign ? 0 : 1;
                EXPECT_GE(g.Left, 0);
                EXPECT_GE(g.Top, 0);
                EXPECT_LE(g.Left + g.Width, H);
                EXPECT_LE(g.Top + g.Height, H);
                // All four corners of the glyph rectangle must lie in the cell of its house.
                const auto cell = SquareCell(H, g.House);
                for (double x : {g.Left, g.Left + g.Width})
                    for (double y : {g.Top, g.Top + g.Height}) EXPECT_TRUE(InsideCell(cell, x, y)) << x << "," << y;
            }
            EXPECT_EQ(points, static_cast<int>(s.sq.Placements().size()));
            for (std::size_t i = 0; i < drawn.size(); ++i)
                for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                    const auto &a = drawn[i], &b = drawn[j];
                    // Only pairs within the same numbered house are compared, and the centre block
                    // (house 0) is skipped.
                    if (a.House == 0 || a.House != b.House) continue;
                    QRectF ra(a.Left, a.Top, a.Width, a.Height), rb(b.Left, b.Top, b.Width, b.Height);
                    EXPECT_FALSE(ra.intersects(rb)) << "H " << H << ": " << a.Name << " and " << b.Name;
                }
        }
}

// Nine points share one house here, listed in rising longitude, with the node at 286 placed
// between Mars at 285 and Saturn at 291.
TEST(SquareChart, CrowdedHouseKeepsTheSlotOrder) {
    testing::HandChart h;
    h.planets = {271.0, 274.5, 277.0, 281.0, 285.0, 100.0, 291.0};
    h.outer = {295.0, 298.5, 225.0};
    h.node = 286.0;
    Square s(700, h);
    std::vector<std::string> names;
    std::vector<int> slotNumbers;
    for (const auto& p : s.sq.Placements())
        if (p.House == s.chart.Sun().TopicalHouse()) {
            names.push_back(p.Planet);
            slotNumbers.push_back(p.Slot);
        }
    const std::vector<std::string> byDegree = {"Sun",  "Moon",       "Mercury", "Venus",  "Mars",
                                               "North Node", "Saturn", "Uranus",  "Neptune"};
    EXPECT_EQ(names, byDegree);
    // The slots run 1, 2, 3 and so on with no gaps, in that same order.
    for (std::size_t i = 0; i < slotNumbers.size(); ++i) EXPECT_EQ(slotNumbers[i], static_cast<int>(i) + 1);
}

}  // namespace
}  // namespace quorvel
