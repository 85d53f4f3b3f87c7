#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "TestCharts.h"
#include "drawing/CMDrawWheel.h"
#include "drawing/WheelDesign.h"

namespace quorvel {
namespace {

struct Wheel {
    TCMChartData chart;
    TCMDrawWheel wheel;
    explicit Wheel(int width = 801, int charts = 1) {
        testing::Fill(chart);
        ApplyDefaultColorsAndGlyphs(wheel);
        ApplyBuiltInDesign(wheel, charts);
        for (int k = 1; k <= charts; ++k) wheel.SetBirthChart(k, &chart);
        wheel.SetPixelsPerInch(96);
        wheel.SetCanvasWidth(width);
        wheel.SetAscendantPos(chart.Ascendant().EcLongitude());
        wheel.SetFortunePos(chart.Fortune().EcLongitude());
        wheel.SetOrientation(TOrientationType::otAscendant);
        wheel.CalculateWheelCoordinates();
    }
};

// Whether any pixel of the 3x3 neighbourhood differs from the colour.
bool Differs3x3(const QImage& img, int x, int y, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= img.width() || py >= img.height()) continue;
            if ((img.pixel(px, py) & 0xFFFFFF) != (colour & 0xFFFFFF)) return true;
        }
    return false;
}

TEST(WheelRender, UniWheelPaintsGlyphsInsideTheirHints) {
    Wheel w;
    QImage img = w.wheel.DrawToImage();
    if (const char* out = std::getenv("QUORVEL_DRAWING_OUT")) img.save(QString(out) + "/uniwheel.png");
    const TCMHints& hints = w.wheel.HintCol();
    ASSERT_GE(hints.Count(), 12 + 2 + 7);
    int planets = 0;
    for (const THintItem& h : hints.HintSet()) {
        if (h.Wheel != 1) continue;
        ++planets;
        bool inked = false;
        for (int y = h.LowY + 1; y < h.HighY && !inked; y += 3)
            for (int x = h.LowX + 1; x < h.HighX && !inked; x += 3)
                if (Differs3x3(img, x, y, qRgb(255, 255, 255))) inked = true;
        EXPECT_TRUE(inked) << h.Planet;
    }
    EXPECT_EQ(planets, 14);
}

}  // namespace
}  // namespace quorvel
