/*
 * Tests wheel design settings and several renderer behaviours. The settings tests write and read
 * back an INI design through QSettings, handle absent, invalid and absurd stored values, convert
 * colours to and from text, and check the default glyph codes and their contrast. The renderer
 * tests check automatic font sizes, hint regions after a redraw and blank space outside the rim.
 * Wheels are prepared with ApplyDefaultColorsAndGlyphs and ApplyBuiltInDesign, given a chart and
 * canvas width, and passed through CalculateWheelCoordinates before DrawToImage.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <limits>

#include "TestCharts.h"
#include "drawing/CMDrawWheel.h"
#include "drawing/WheelDesign.h"

namespace quorvel {
namespace {

// A three-chart design with several changed settings is written under the group DrawWheel3 and
// read into a fresh wheel set to three charts. Every changed value must come back.
TEST(WheelDesign, StoredRecordRoundTrip) {
    QTemporaryDir dir;
    QString path = dir.filePath("design.ini");
    TCMDrawWheel a;
    ApplyBuiltInDesign(a, 3);
    a.PlanetWheel(3).OuterRingRadius = 0.61;
    a.SetBoundType(TBoundType::btValens);
    a.HouseNumberStyle = THouseNumberStyle::hnBoth;
    a.AspectWheel.AspectStyle = TAspectStyle::asPlatic;
    a.SetAutoSizeFont(false);
    a.SignFontSize = 17;
    {
        QSettings s(path, QSettings::IniFormat);
        s.beginGroup("DrawWheel3");
        WriteDrawWheel(s, a);
        s.endGroup();
        // sync writes the file to disk before the contains checks and before ApplyDesignFile reads
        // it.
        s.sync();
        EXPECT_TRUE(s.contains("DrawWheel3/PlanetWheel32ORR"));  // so spelt
        EXPECT_FALSE(s.contains("DrawWheel3/PlanetWheel3ORR"));
    }
    TCMDrawWheel b;
    // The chart count is set before loading, and the values written under DrawWheel3 come back for
    // this three-chart wheel.
    b.SetChartCount(3);
    ASSERT_TRUE(ApplyDesignFile(path, b));
    EXPECT_DOUBLE_EQ(b.PlanetWheel(3).OuterRingRadius, 0.61);
    EXPECT_DOUBLE_EQ(b.SignWheel.OuterRingRadius, a.SignWheel.OuterRingRadius);
    EXPECT_EQ(b.SignWheel.Visible, true);
    EXPECT_EQ(b.BoundType(), TBoundType::btValens);
    EXPECT_EQ(b.HouseNumberStyle, THouseNumberStyle::hnBoth);
    EXPECT_EQ(b.AspectWheel.AspectStyle, TAspectStyle::asPlatic);
    EXPECT_FALSE(b.AutoSizeFont());
    EXPECT_EQ(b.SignFontSize, 17);
}

// The stored values are out of range (7, 9), not numbers, or unknown names. Each must leave the
// wheel's value alone or fall back, while the well-formed colour and glyph entries still apply.
TEST(WheelDesign, AbsentAndInvalidValues) {
    QTemporaryDir dir;
    QString path = dir.filePath("d.ini");
    {
        // The QSettings is scoped so that it writes the file before the wheel loads it.
        QSettings s(path, QSettings::IniFormat);
        s.setValue("DrawWheel1/BoundType", "7");
        s.setValue("DrawWheel1/HouseLineStyle", "9");
        s.setValue("DrawWheel1/SignWheelIRR", "not a number");
        s.setValue("DrawWheel1/AspectStyle", "asSomething");
        s.setValue("DefaultColors/clSun", "$00112233");
        s.setValue("DefaultGlyphs/SunGlyph", "65");
    }
    TCMDrawWheel w;
    ApplyDefaultColorsAndGlyphs(w);
    w.SignWheel.InnerRingRadius = 0.8;
    w.SetAutoSizeFont(false);
    ASSERT_TRUE(ApplyDesignFile(path, w));
    EXPECT_EQ(w.BoundType(), TBoundType::btEgyptian);        // out of range: unchanged
    // A house line style of 9 is rejected, so the value stays dash-dot.
    EXPECT_EQ(w.HouseLineStyle, TPenStyle::psDashDot);      // unchanged
    EXPECT_DOUBLE_EQ(w.SignWheel.InnerRingRadius, 0.8);     // not a number: skipped
    // An unknown style name gives asShowAll.
    EXPECT_EQ(w.AspectWheel.AspectStyle, TAspectStyle::asShowAll);
    EXPECT_TRUE(w.AutoSizeFont());                          // absent: true
    // A colour stored in the $-prefixed hex form is read as the number 0x00112233.
    EXPECT_EQ(w.PointRecord(WheelPoint::Sun).Color, 0x00112233u);
    // A glyph stored as the code 65 reads back as the character "A".
    EXPECT_EQ(w.PointRecord(WheelPoint::Sun).Glyph(), "A");
    EXPECT_EQ(w.BoundRecord(0).GlyphChar(), 65);            // the Sun's bound record follows
    // A file that does not exist makes the loader return false.
    EXPECT_FALSE(ApplyDesignFile(dir.filePath("missing.ini"), w));
}

// Absurd stored values: each is clamped into its sane range or, when it is
// not a number at all, leaves the built-in value; every one is named; the
// wheel still draws.
TEST(WheelDesign, AbsurdValuesAreClampedAndNamed) {
    // Of the eleven entries, AutoSizeFont "0" is valid. The other ten are absurd: INT_MAX, a
    // negative size, a number beyond 64 bits, a huge line width, nan, inf, 1e300, a negative
    // radius, a colour word and a glyph code above 255.
    QTemporaryDir dir;
    QString path = dir.filePath("absurd.ini");
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue("DrawWheel1/AutoSizeFont", "0");
        s.setValue("DrawWheel1/SignFontSize", "2147483647");
        s.setValue("DrawWheel1/PlanetFontSize", "-5");
        s.setValue("DrawWheel1/HouseGlyFontSize", "99999999999999999999");
        s.setValue("DrawWheel1/StdLineWidth", "1000000");
        s.setValue("DrawWheel1/SignWheelIRR", "nan");
        s.setValue("DrawWheel1/SignWheelORR", "inf");
        s.setValue("DrawWheel1/HouseWheelORR", "1e300");
        s.setValue("DrawWheel1/PlanetWheel1IRR", "-3");
        s.setValue("DefaultColors/clSun", "bright");
        s.setValue("DefaultGlyphs/MoonGlyph", "300");
    }
    TCMChartData chart;
    testing::Fill(chart);
    TCMDrawWheel w;
    ApplyDefaultColorsAndGlyphs(w);
    ApplyBuiltInDesign(w, 1);
    // The sign ring radii are captured before loading because the nan and inf entries must leave
    // them unchanged.
    const double signInner = w.SignWheel.InnerRingRadius, signOuter = w.SignWheel.OuterRingRadius;
    std::vector<DesignValueProblem> problems;
    ASSERT_TRUE(ApplyDesignFile(path, w, &problems));
    EXPECT_EQ(w.SignFontSize, kMaxFontSize);
    EXPECT_EQ(w.PlanetFontSize, kMinFontSize);
    EXPECT_EQ(w.HouseGlyFontSize(), kMaxFontSize);
    EXPECT_EQ(w.StdLineWidth, kMaxLineWidth);
    EXPECT_DOUBLE_EQ(w.SignWheel.InnerRingRadius, signInner);  // not a number: the built-in value
    EXPECT_DOUBLE_EQ(w.SignWheel.OuterRingRadius, signOuter);
    EXPECT_DOUBLE_EQ(w.HouseWheel.OuterRingRadius, kMaxRadius);
    EXPECT_DOUBLE_EQ(w.PlanetWheel(1).InnerRingRadius, kMinRadius);
    // The colour word "bright" is rejected, and the Sun's colour is expected to be clOlive.
    EXPECT_EQ(w.PointRecord(WheelPoint::Sun).Color, colors::clOlive);
    // The Moon glyph of 300 is rejected, and the expected code is 209.
    EXPECT_EQ(w.PointRecord(WheelPoint::Moon).GlyphChar(), 209);
    std::vector<std::string> named;
    for (const auto& p : problems) named.push_back(p.Ident);
    for (const char* ident : {"SignFontSize", "PlanetFontSize", "HouseGlyFontSize", "StdLineWidth", "SignWheelIRR",
                              "SignWheelORR", "HouseWheelORR", "PlanetWheel1IRR", "clSun", "MoonGlyph"})
        EXPECT_NE(std::find(named.begin(), named.end(), ident), named.end()) << ident;
    // Exactly ten problems are reported, one for each bad entry, so the valid AutoSizeFont
    // produces none.
    EXPECT_EQ(problems.size(), 10u);
    for (const auto& p : problems) {
        if (p.Ident == "SignWheelIRR") {
            // The message names the key, quotes the stored text, and says why the value was
            // rejected and what was kept.
            EXPECT_EQ(DescribeProblem(p), "SignWheelIRR = \"nan\": not a number; kept the previous value");
        }
    }

    // After the clamped values are applied, the wheel must still compute its coordinates and draw
    // without throwing.
    w.SetBirthChart(1, &chart);
    w.SetPixelsPerInch(96);
    w.SetCanvasWidth(401);
    EXPECT_NO_THROW({
        w.CalculateWheelCoordinates();
        w.DrawToImage();
    });
}

// Even the largest int font size gives a positive height, both with 96 pixels per inch and with
// none set.
TEST(WheelRenderer, TextHeightOfAnyIntFits) {
    TCMDrawWheel w;
    w.SetPixelsPerInch(96);
    EXPECT_GT(w.TextHeight(std::numeric_limits<int>::max()), 0);
    w.SetPixelsPerInch(0);
    EXPECT_GT(w.TextHeight(std::numeric_limits<int>::max()), 0);
}

TEST(WheelDesign, ColourTexts) {
    EXPECT_EQ(ColorToText(colors::clMoneyGreen), "clMoneyGreen");
    // A colour without a name is written as $00 followed by blue, green and red bytes. Red 1,
    // green 2, blue 3 gives $00030201.
    EXPECT_EQ(ColorToText(MakeColor(1, 2, 3)), "$00030201");
    EXPECT_EQ(ColorFromText("clRed"), colors::clRed);
    EXPECT_EQ(ColorFromText("$00030201"), MakeColor(1, 2, 3));
    // An unknown name gives an empty optional rather than a colour.
    EXPECT_FALSE(ColorFromText("red").has_value());
}

TEST(WheelDesign, DefaultGlyphCodes) {
    TCMDrawWheel w;
    ApplyDefaultColorsAndGlyphs(w);
    EXPECT_EQ(w.SignRecord(10).GlyphChar(), 243);  // Capricorn 243, not 201
    EXPECT_EQ(w.PointRecord(WheelPoint::Fortune).GlyphChar(), 235);
    EXPECT_EQ(w.PointRecord(WheelPoint::PNL).AltGlyphChar(), 161);
    EXPECT_EQ(w.PointRecord(WheelPoint::Desc).Glyph(), "D");
    EXPECT_EQ(w.BoundRecord(6).Color, colors::clBlack);
}

// WCAG contrast ratio of two colours.
double Contrast(TColor a, TColor b) {
    // This is the relative luminance of an sRGB colour. Each channel is made linear using the
    // 0.03928 threshold and then weighted by 0.2126, 0.7152 and 0.0722.
    auto luminance = [](TColor c) {
        auto lin = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(ColorRed(c)) + 0.7152 * lin(ColorGreen(c)) + 0.0722 * lin(ColorBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    // The ratio ranges from 1 for equal colours to 21 for black on white, since (1 + 0.05) / (0 +
    // 0.05) = 21. The checks below require at least 3.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(WheelDesign, EveryDefaultGlyphColourReadsOnTheDefaultBackground) {
    TCMDrawWheel w;
    ApplyDefaultColorsAndGlyphs(w);
    // Every sign, bound and point colour, and the retrograde colour, must reach a ratio of 3
    // against the default background.
    for (int i = 1; i <= 12; ++i) EXPECT_GE(Contrast(w.SignRecord(i).Color, w.BackgroundColor), 3.0) << "sign " << i;
    for (int i = 0; i < 7; ++i) EXPECT_GE(Contrast(w.BoundRecord(i).Color, w.BackgroundColor), 3.0) << "bound " << i;
    for (int i = 0; i < kWheelPointCount; ++i)
        EXPECT_GE(Contrast(w.PointRecord(static_cast<WheelPoint>(i)).Color, w.BackgroundColor), 3.0) << "point " << i;
    EXPECT_GE(Contrast(w.RxColor, w.BackgroundColor), 3.0);
    // The stored names of the light colours still read back as themselves.
    EXPECT_EQ(ColorFromText("clMoneyGreen"), colors::clMoneyGreen);
}

// The sign ring spans 0.85 to 1.0 of the half width, and at width 499 this gives font sizes of 25
// for signs, 5 for information and 7 for ascensions.
TEST(WheelRenderer, AutomaticFontSizes) {
    TCMDrawWheel w;
    w.SetPixelsPerInch(96);
    w.SignWheel.InnerRingRadius = 0.85;
    w.SignWheel.OuterRingRadius = 1.0;
    w.SignWheel.Visible = true;
    w.SetCanvasWidth(499);
    w.CalculateWheelCoordinates();
    EXPECT_EQ(w.SignFontSize, 25);
    EXPECT_EQ(w.InfoFontSize, 5);
    EXPECT_EQ(w.AscensionFontSize, 7);
    w.SetCanvasWidth(600);
    // A width of 600 is stored as 599.
    EXPECT_EQ(w.CanvasWidth(), 599);
    EXPECT_EQ(w.TextHeight(10), 15);  // round(10 * 96 / 72) + 2
    w.SetPixelsPerInch(0);
    EXPECT_EQ(w.TextHeight(10), 14);  // without a window: size + 4
}

// Once the number ring is hidden, its outer radius is set to the planet ring's inner radius. The
// cusp lines therefore begin at the planet ring.
TEST(WheelRenderer, HiddenNumberRingCuspLinesStartAtPlanetRing) {
    TCMChartData chart;
    testing::Fill(chart);
    TCMDrawWheel w;
    ApplyBuiltInDesign(w, 1);
    w.NumberWheel.Visible = false;
    w.SetBirthChart(1, &chart);
    w.SetCanvasWidth(601);
    w.CalculateWheelCoordinates();
    EXPECT_DOUBLE_EQ(w.NumberWheel.OuterRingRadius, w.PlanetWheel(1).InnerRingRadius);
}

TEST(WheelRenderer, RetrogradeMarksAndWholeSignNumbers) {
    EXPECT_FALSE(ShowsRetrograde(WheelPoint::Sun));
    EXPECT_FALSE(ShowsRetrograde(WheelPoint::Moon));
    EXPECT_TRUE(ShowsRetrograde(WheelPoint::NN));
    EXPECT_TRUE(ShowsRetrograde(WheelPoint::Saturn));
    EXPECT_TRUE(ShowsRetrograde(WheelPoint::Chiron));
    // Among the points checked, the Sun, the Moon and Fortune carry no retrograde mark, while the
    // North Node, Saturn and Chiron do.
    EXPECT_FALSE(ShowsRetrograde(WheelPoint::Fortune));
}

// The wheel is drawn twice, with Mars hidden in ring 1 before the second draw. The second draw
// must leave exactly one hint fewer and none named Mars, so stale regions are not kept.
TEST(WheelRenderer, RedrawDropsVanishedRegions) {
    TCMChartData chart;
    testing::Fill(chart);
    TCMDrawWheel w;
    ApplyDefaultColorsAndGlyphs(w);
    ApplyBuiltInDesign(w, 1);
    w.SetBirthChart(1, &chart);
    w.SetCanvasWidth(601);
    w.CalculateWheelCoordinates();
    w.DrawToImage();
    int before = w.HintCol().Count();
    w.GlyphSeparation(1).SetVisible(WheelPoint::Mars, false);
    w.CalculateWheelCoordinates();
    w.DrawToImage();
    EXPECT_EQ(w.HintCol().Count(), before - 1);
    for (const THintItem& h : w.HintCol().HintSet()) EXPECT_NE(h.Planet, "Mars");
}

TEST(WheelRenderer, BackgroundUntouchedOutsideTheRim) {
    TCMChartData chart;
    testing::Fill(chart);
    TCMDrawWheel w;
    ApplyDefaultColorsAndGlyphs(w);
    ApplyBuiltInDesign(w, 1);
    w.SetBirthChart(1, &chart);
    w.SetPixelsPerInch(96);
    w.SetCanvasWidth(801);
    w.CalculateWheelCoordinates();
    // At width 801 the half width is 400. The rim therefore lies at 0.92 × 400 = 368 pixels from
    // the centre, and each sampled corner lies farther out than that.
    QImage img = w.DrawToImage();
    // Corners below the information block and the lower right corner: the
    // sign ring ends at 0.92 of the half width.
    for (auto [x, y] : {std::pair{795, 795}, std::pair{795, 400 - 380}, std::pair{10, 780}}) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                EXPECT_EQ(img.pixel(x + dx, y + dy) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
    }
    // and inked on the rim
    int cx = w.Frame().CenterX(), h = w.CanvasWidth() / 2;
    // The rim column is sampled 5 pixels below the centre row, with one column on each side to
    // allow for rounding.
    int rim = cx + static_cast<int>(0.92 * h);
    bool inked = false;
    for (int dx = -1; dx <= 1; ++dx)
        if ((img.pixel(rim + dx, w.Frame().CenterY() + 5) & 0xFFFFFF) != 0xFFFFFFu) inked = true;
    EXPECT_TRUE(inked);
}

}  // namespace
}  // namespace quorvel
