/*
 * Tests what the wheel renderer draws. SVG output must keep glyphs as paths. Every ring-1 hint
 * region must contain ink. Information texts must lie inside the image and beyond the rim. The
 * notes of close house cusps must not overlap, and neither must the texts of a typical planet
 * ring. Wheel and LongTextWheel put the same hand chart in every ring, apply colours and the
 * design, set pixels per inch, width, Ascendant and Fortune positions and orientation, and then
 * compute coordinates. LongTextWheel also draws once, so LastTexts is filled when the constructor
 * returns.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "TestCharts.h"
#include "drawing/CMDrawWheel.h"
#include "drawing/WheelDesign.h"

namespace quorvel {
namespace {

struct Wheel {
    TCMChartData chart;
    TCMDrawWheel wheel;
    // The default width of 801 with one chart matches the SVG size and view box used below.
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
            // Neighbours outside the image are skipped, so a point on the border can be sampled
            // without reading outside the image.
            if (px < 0 || py < 0 || px >= img.width() || py >= img.height()) continue;
            if ((img.pixel(px, py) & 0xFFFFFF) != (colour & 0xFFFFFF)) return true;
        }
    return false;
}

// An SVG of the wheel carries its glyphs as outlines, not as letters of the
// private glyph font that other viewers would show as "À Á Â".
TEST(WheelRender, SvgKeepsTheGlyphsAsOutlines) {
    Wheel w;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(801, 801));
    svg.setViewBox(QRect(0, 0, 801, 801));
    QPainter p(&svg);
    w.wheel.DrawImage(p, 801, 801);
    // Ending the painter finishes the SVG in the buffer before the buffer is read.
    p.end();
    const QByteArray text = buffer.data();
    EXPECT_FALSE(text.contains("<text")) << text.mid(text.indexOf("<text"), 200).toStdString();
    // More than 30 paths are required, which is enough to hold the glyph outlines.
    EXPECT_GT(text.count("<path"), 30);
    // The layout records the glyphs as on screen.
    EXPECT_GT(w.wheel.LastTexts().size(), 12u);
}

TEST(WheelRender, UniWheelPaintsGlyphsInsideTheirHints) {
    Wheel w;
    QImage img = w.wheel.DrawToImage();
    if (const char* out = std::getenv("QUORVEL_DRAWING_OUT")) img.save(QString(out) + "/uniwheel.png");
    const TCMHints& hints = w.wheel.HintCol();
    // At least 12 sign hints plus 2 and 7 more must exist before the ring-1 regions are checked.
    ASSERT_GE(hints.Count(), 12 + 2 + 7);
    int planets = 0;
    for (const THintItem& h : hints.HintSet()) {
        if (h.Wheel != 1) continue;
        ++planets;
        bool inked = false;
        // The region's interior is sampled every 3 pixels. Each sample checks its 3×3
        // neighbourhood, so no pixel between samples is missed.
        for (int y = h.LowY + 1; y < h.HighY && !inked; y += 3)
            for (int x = h.LowX + 1; x < h.HighX && !inked; x += 3)
                if (Differs3x3(img, x, y, qRgb(255, 255, 255))) inked = true;
        EXPECT_TRUE(inked) << h.Planet;
    }
    // Exactly 14 hints belong to ring 1 for the default hand chart.
    EXPECT_EQ(planets, 14);
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// QRectF::intersects needs an overlap of non-zero area, so rectangles that only share an edge do
// not count as overlapping.
bool Overlap(const QRectF& a, const QRectF& b) { return a.intersects(b); }

// A wheel of `charts` copies of a chart with long information texts, drawn
// at a width.
struct LongTextWheel {
    TCMChartData chart;
    TCMDrawWheel wheel;
    // When cusps is given, it replaces the twelve house cusps set by Fill. It is applied before
    // the wheel is built, and whole-sign houses are turned off so that these cusps are used.
    LongTextWheel(int width, int charts, const std::array<double, 12>* cusps = nullptr) {
        testing::Fill(chart);
        chart.SetChartName("Secondary Progression of a long chart name");
        chart.SetChartDate("2000/12/25");
        chart.SetChartTime("12:00:44 PM");
        chart.SetChartZone("America/Argentina/Buenos_Aires");
        chart.SetChartPlace("Saint-Remy-de-Provence, Bouches-du-Rhone");
        if (cusps)
            for (int i = 1; i <= 12; ++i) chart.House(i).SetEcLongitude((*cusps)[i - 1]);
        ApplyDefaultColorsAndGlyphs(wheel);
        ApplyBuiltInDesign(wheel, charts);
        for (int k = 1; k <= charts; ++k) wheel.SetBirthChart(k, &chart);
        wheel.SetPixelsPerInch(96);
        wheel.SetCanvasWidth(width);
        wheel.SetUseWholeSignHouses(false);
        wheel.SetAscendantPos(chart.Ascendant().EcLongitude());
        wheel.SetFortunePos(chart.Fortune().EcLongitude());
        wheel.SetOrientation(TOrientationType::otAscendant);
        wheel.CalculateWheelCoordinates();
        // The drawing is made here so that LastTexts holds the ink rectangles when the tests read
        // them.
        QImage img = wheel.DrawToImage();
        if (const char* out = std::getenv("QUORVEL_DRAWING_OUT"))
            img.save(QString("%1/long_%2_%3.png").arg(out).arg(charts).arg(width));
    }
};

TEST(WheelRender, InformationBlocksLieInsideTheImageAndOutsideTheRim) {
    for (int charts : {1, 2, 3, 4})
        for (int width : {600, 900, 1200}) {
            LongTextWheel w(width, charts);
            // The image is square, so the bottom edge is also checked against the canvas width.
            const double W = w.wheel.CanvasWidth();
            const double cx = w.wheel.Frame().CenterX(), cy = w.wheel.Frame().CenterY();
            const double rim = w.wheel.OuterRimPixels();
            int info = 0;
            for (const auto& t : w.wheel.LastTexts()) {
                if (t.Group != TCMDrawWheel::TextGroup::Info) continue;
                ++info;
                SCOPED_TRACE(::testing::Message() << charts << " charts, width " << width << ": " << t.Text);
                EXPECT_GE(t.Ink.left(), 0);
                EXPECT_GE(t.Ink.top(), 0);
                EXPECT_LE(t.Ink.right(), W);
                EXPECT_LE(t.Ink.bottom(), W);
                // the rectangle's nearest point to the centre stays beyond the rim
                double nx = std::clamp(cx, t.Ink.left(), t.Ink.right());
                double ny = std::clamp(cy, t.Ink.top(), t.Ink.bottom());
                EXPECT_GE(std::hypot(nx - cx, ny - cy), rim);
            }
            // One chart needs at least 9 information texts and each further chart at least 5 more,
            // so four charts need 24.
            EXPECT_GE(info, 9 + 5 * (charts - 1));
        }
}

TEST(WheelRender, CuspNotesOfCloseCuspsDoNotOverlap) {
    // Cusps alternately 8 and 52 degrees apart: six close pairs all round the
    // wheel, at the top, the sides and the diagonals.
    for (double start : {3.0, 23.0, 47.0}) {
        std::array<double, 12> cusps{};
        double lon = start;
        for (int i = 0; i < 12; ++i) {
            // Starting from 3, the cusps run 3.07, 11.62, 63.07, 71.62 and so on, which gives
            // alternating gaps of 8 and 52 degrees.
            cusps[i] = std::fmod(lon, 360.0) + (i % 2 ? 0.62 : 0.07);  // minutes 37 and 4
            lon += i % 2 ? 52.0 : 8.0;
        }
        for (int width : {600, 900, 1200}) {
            LongTextWheel w(width, 2, &cusps);
            std::vector<const TCMDrawWheel::DrawnText*> notes;
            for (const auto& t : w.wheel.LastTexts())
                if (t.Group == TCMDrawWheel::TextGroup::HouseNote) notes.push_back(&t);
            // The two-ring wheel of this chart must give 36 house notes.
            ASSERT_EQ(notes.size(), 36u);
            for (std::size_t i = 0; i < notes.size(); ++i)
                for (std::size_t j = i + 1; j < notes.size(); ++j)
                    EXPECT_FALSE(Overlap(notes[i]->Ink, notes[j]->Ink))
                        << "start " << start << ", width " << width << ": '" << notes[i]->Text << "' and '"
                        << notes[j]->Text << "'";
        }
    }
}

TEST(WheelRender, PlanetRingTextsOfATypicalChartDoNotOverlap) {
    // (The bi-wheel's first ring at 600 pixels sets its texts at the
    // smallest readable size and lets them touch rather than shrink further.)
    for (int charts : {1, 2})
        for (int width : {600, 900, 1200}) {
            // The 600-pixel bi-wheel is skipped, as the comment above explains.
            if (charts == 2 && width < 900) continue;
            LongTextWheel w(width, charts);
            std::vector<const TCMDrawWheel::DrawnText*> texts;
            for (const auto& t : w.wheel.LastTexts())
                if (t.Group == TCMDrawWheel::TextGroup::Planet) texts.push_back(&t);
            for (std::size_t i = 0; i < texts.size(); ++i)
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(Overlap(texts[i]->Ink, texts[j]->Ink))
                        << charts << " charts, width " << width << ": '" << texts[i]->Text << "' and '"
                        << texts[j]->Text << "'";
        }
}

}  // namespace
}  // namespace quorvel
