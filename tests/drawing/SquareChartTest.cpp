#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "TestCharts.h"
#include "drawing/CMDrawWheel.h"
#include "drawing/SquareF.h"
#include "drawing/WheelDesign.h"

namespace quorvel {
namespace {

TEST(SquareChart, SlotsForHeight600AndFont24) {
    TSquareLayout L = SquareLayout(600, 24);
    EXPECT_EQ(L.SignPoint[0], (TSquarePoint{5, 288}));
    EXPECT_EQ(L.HouseSlots[0][0], (TSquarePoint{34, 215}));
    EXPECT_EQ(L.HouseSlots[5][0], (TSquarePoint{542, 509}));
    EXPECT_EQ(L.HouseSlots[8][10], (TSquarePoint{507, 10}));
    const int counts[12] = {16, 14, 13, 13, 13, 13, 16, 14, 14, 14, 14, 14};
    for (int h = 0; h < 12; ++h) EXPECT_EQ(static_cast<int>(L.HouseSlots[h].size()), counts[h]) << h + 1;
}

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
    uni.SetCanvasWidth(601);
    uni.SetBirthChart(1, &chart);
    uni.GlyphSeparation(1).SetVisible(WheelPoint::Asc, true);
    uni.GlyphSeparation(1).SetVisible(WheelPoint::Mars, false);
    uni.GlyphSeparation(1).SetVisible(WheelPoint::SN, true);
    uni.GlyphSeparation(1).SetVisible(WheelPoint::Necessity, true);
    uni.CalculateWheelCoordinates();
    QImage img(600, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    TFormSquare sq;
    sq.DrawSquareChart(p, 600, chart, uni, {"Test", "1990/4/15", "14:20", "-1", "Paris", "48N51", "2E21"});
    p.end();
    const auto& pl = sq.Placements();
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
    EXPECT_EQ(sun->House, chart.Sun().TopicalHouse());
    const auto* asc = find("Ascendant");
    ASSERT_TRUE(asc);
    EXPECT_EQ(asc->House, 1);
    EXPECT_EQ(find("Mars"), nullptr);        // hidden in ring 1
    EXPECT_EQ(find("South Node"), nullptr);  // never placed
    EXPECT_EQ(find("Necessity"), nullptr);
    // one hit region per glyph: 12 signs and every placement
    EXPECT_EQ(sq.CMHints().Count(), 12 + static_cast<int>(pl.size()));
}

}  // namespace
}  // namespace quorvel
