#include "drawing/CMDrawWheel.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "doctrine/CMChartData.h"
#include "doctrine/Position.h"

namespace quorvel {

namespace {
constexpr double kDeg = 180.0 / 3.14159265358979323846;

int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

TCMDrawWheel::TCMDrawWheel(QObject* parent)
    : QObject(parent),
      SignWheel(&fFrame),
      TickWheel(&fFrame),
      BoundWheel(&fFrame),
      HouseWheel(&fFrame),
      NumberWheel(&fFrame),
      PlanetWheels{TPlanetWheel(&fFrame), TPlanetWheel(&fFrame), TPlanetWheel(&fFrame), TPlanetWheel(&fFrame)},
      AspectWheel(&fFrame),
      TimeWheel1(&fFrame),
      TimeWheel2(&fFrame) {}

TCMDrawWheel::~TCMDrawWheel() = default;

void TCMDrawWheel::SetChartValue(int k, TChartValuePtr value) {
    fCharts.at(k - 1) = value ? &value->Chart() : nullptr;
    fValues.at(k - 1) = std::move(value);
    if (k == 1) fChart1Aspects.clear();
}

void TCMDrawWheel::SetBirthChart(int k, const TCMChartData* chart, TAspectResults aspects) {
    fCharts.at(k - 1) = chart;
    fValues.at(k - 1).reset();
    if (k == 1) fChart1Aspects = std::move(aspects);
}

void TCMDrawWheel::SetCanvasWidth(int w) {
    fFrame.SetWidth(w);
    fCanvasWidth = fFrame.Width();
}

void TCMDrawWheel::SetOrientation(TOrientationType o) {
    fOrientation = o;
    fFrame.SetReferenceLongitude(TDrawingFrame::ReferenceFor(o, fFrame.Ascendant, fFrame.Fortune));
}

void TCMDrawWheel::SetAutoSizeFont(bool v) {
    fAutoSizeFont = v;
    if (v) AutoSizeFonts();
}

void TCMDrawWheel::SetHouseGlyFontSize(int v) {
    fHouseGlyFontSize = v;
    double r = HouseWheel.MidRadius();
    if (r > 0) {
        // The note's radius in pixels is half the width times the fraction;
        // measured against the whole width the texts touched the glyph.
        int p = RoundEven(fCanvasWidth / 2.0 * r);
        int h = TextHeight(fHouseGlyFontSize);
        HouseWheel.FNoteSpacer = (p != 0 ? std::atan(double(h) / p) * kDeg : 90.0) + 1;
    }
}

int TCMDrawWheel::TextHeight(int pointSize) const {
    // Sizes come from stored designs and edits: keep the arithmetic inside an
    // int whatever they hold (a text taller than this draws nothing useful).
    static constexpr double kMaxHeight = 1 << 20;
    auto fit = [](double v) { return std::isfinite(v) ? std::clamp(v, -kMaxHeight, kMaxHeight) : 0.0; };
    double s = pointSize;
    if (fFrame.Printing) s = RoundEven(fit(s * fFrame.PrintScale));
    if (fPpi <= 0) return static_cast<int>(fit(s)) + 4;
    return RoundEven(fit(s * fPpi / 72.0)) + 2;
}

int TCMDrawWheel::RingFontSize(const TWheel& ring) const {
    double scale = fPpi > 0 ? fPpi / 72.0 : 1.0;
    int px = RoundEven(fCanvasWidth * std::fabs(ring.OuterRingRadius - ring.InnerRingRadius));
    return static_cast<int>(px * 0.46 / scale);
}

int TCMDrawWheel::ElementFontSize(int column) const {
    static constexpr double kFull[5] = {0.15, 0.055, 0.065, 0.045, 0.035};
    static constexpr double kDegreeOnly[5] = {0.18, 0.08, 0, 0, 0};
    const TPlanetWheel& ring = PlanetWheels[0];
    double f = 0;
    switch (ring.PlanetListType) {
        case TListType::plFull: f = kFull[column]; break;
        case TListType::plDegreeOnly: f = kDegreeOnly[column]; break;
        case TListType::plGlyphOnly: f = 0.25; break;
    }
    double scale = fPpi > 0 ? fPpi / 72.0 : 1.0;
    int px = RoundEven(fCanvasWidth * std::fabs(ring.OuterRingRadius - ring.InnerRingRadius));
    int size = static_cast<int>(px * f / scale);
    return size < 6 ? 6 : size;
}

void TCMDrawWheel::AutoSizeFonts() {
    SignFontSize = RingFontSize(SignWheel);
    if (SignWheel.Visible) {
        fHouseGlyFontSize = RingFontSize(HouseWheel) + 2;
        HouseDegFontSize = RoundEven(0.5 * fHouseGlyFontSize);
    } else {
        fHouseGlyFontSize = RingFontSize(HouseWheel);
        HouseDegFontSize = RoundEven(0.3 * fHouseGlyFontSize);
    }
    HouseMinFontSize = HouseDegFontSize - 2;
    PlanetFontSize = ElementFontSize(0);
    DegreeFontSize = ElementFontSize(1);
    GlyphFontSize = ElementFontSize(2);
    MinuteFontSize = ElementFontSize(3);
    RxFontSize = ElementFontSize(4);
    NumberFontSize = RoundEven(0.5 * RingFontSize(NumberWheel));
    InfoFontSize = RoundEven(fCanvasWidth / 100.0);
    AscensionFontSize = InfoFontSize + 2;
}

void TCMDrawWheel::ComputeTextOffsets() {
    auto set = [&](TextKind k, int size, double xf = 0.4) {
        int th = TextHeight(size);
        fFrame.Offsets[static_cast<int>(k)] = {RoundEven(xf * th), RoundEven(0.5 * th)};
    };
    set(TextKind::SignGlyph, SignFontSize);
    set(TextKind::HouseGlyph, fHouseGlyFontSize);
    set(TextKind::HouseDegree, HouseDegFontSize);
    set(TextKind::HouseMinute, HouseMinFontSize);
    set(TextKind::HouseNumber, NumberFontSize, HouseNumberStyle == THouseNumberStyle::hnBoth ? 0.8 : 0.4);
    set(TextKind::PlanetGlyph, PlanetFontSize);
    set(TextKind::PlanetDegree, DegreeFontSize);
    set(TextKind::PlanetSign, GlyphFontSize);
    set(TextKind::PlanetMinute, MinuteFontSize);
    set(TextKind::Retrograde, RxFontSize);
}

void TCMDrawWheel::LoadPlanetRing(int k) {
    const TCMChartData* chart = fCharts[k - 1];
    TPlanetWheel& ring = PlanetWheels[k - 1];
    TCMGlyphSeparation& sep = fSeparation[k - 1];
    if (!chart) return;  // an unassigned chart leaves the ring as it was
    for (int i = 0; i < kWheelPointCount; ++i) {
        WheelPoint p = PointAt(i);
        if (p == WheelPoint::Desc || p == WheelPoint::Peak || p == WheelPoint::Valley || p == WheelPoint::Ic)
            continue;  // placed by the Ascendant and the Midheaven
        const TPosition* pos = ChartPoint(*chart, p);
        sep.SetPos(p, pos ? pos->EcLongitude() : 0.0);
    }
    for (int i = 0; i < kWheelPointCount; ++i) {
        WheelPoint p = PointAt(i);
        const TPosition* pos = ChartPoint(*chart, p);
        ring.Object(p).SetEclipticLong(pos ? pos->EcLongitude() : sep.Pos(p));
    }
    sep.ExecuteGlyphSeparation();
    for (int i = 0; i < kWheelPointCount; ++i) {
        WheelPoint p = PointAt(i);
        TGraphObject& g = ring.Object(p);
        g.SetAdjustedLong(sep.Visible(p) ? sep.GlyPos(p) : g.FEclipticLong, fFrame);
        g.FVisible = sep.Visible(p);
    }
}

void TCMDrawWheel::CalculateWheelCoordinates() {
    // 1. fonts, text offsets and the cusp notes' spacer
    if (fAutoSizeFont) AutoSizeFonts();
    ComputeTextOffsets();
    SetHouseGlyFontSize(fHouseGlyFontSize);

    const TCMChartData* chart1 = fCharts[0];
    // 2. the frame's positions from chart 1
    if (chart1) {
        fFrame.Ascendant = chart1->Ascendant().EcLongitude();
        fFrame.Midheaven = chart1->Midheaven().EcLongitude();
        fFrame.Fortune = chart1->Fortune().EcLongitude();
    }
    // 3. radii, list types and chart texts of the planet rings in use
    for (int k = 1; k <= fChartCount; ++k) {
        TPlanetWheel& ring = PlanetWheels[k - 1];
        for (int i = 0; i < kWheelPointCount; ++i) {
            TGraphObject& g = ring.Object(PointAt(i));
            g.InnerRadius = ring.InnerRingRadius;
            g.OuterRadius = ring.OuterRingRadius;
            g.InfoType = ring.PlanetListType;
        }
        if (const TCMChartData* c = fCharts[k - 1]) {
            ring.ChartName = c->ChartName();
            ring.ChartDate = c->ChartDate();
            ring.ChartTime = c->ChartTime();
            ring.ChartPlace = c->ChartPlace();
            ring.ChartLat = c->ChartLatitude();
            ring.ChartLong = c->ChartLongitude();
            ring.ChartZone = c->ChartZone();
            ring.ChartZodiac = c->ChartZodiac();
            ring.ChartHouse = c->ChartHouse();
            ring.ChartCoord = c->ChartCoord();
            ring.ChartNode = c->ChartNode();
        }
    }
    // 4. cusp lines still start at the planet ring when the numbers are hidden
    if (!NumberWheel.Visible) NumberWheel.OuterRingRadius = PlanetWheels[0].InnerRingRadius;
    // 5.-6. cusps and their notes
    // (the cast writes the cusp texts at full accuracy; the renderer reads them)
    if (chart1) {
        for (int i = 1; i <= 12; ++i) {
            const TPosition& cusp = chart1->House(i);
            HouseWheel.SetHouseEcl(i, cusp.EcLongitude());
            NumberWheel.SetHouseEcl(i, cusp.EcLongitude());
            // The glyph goes with the rounded degree: a cusp at 29°59'40" of a
            // sign reads 0° of the next sign, glyph included.
            double rounded = NormalizeDegrees(std::nearbyint(cusp.EcLongitude() * 60.0) / 60.0);
            int sign = static_cast<int>(rounded / 30.0) + 1;
            if (sign < 1 || sign > 12) sign = 1;
            HouseWheel.SetNoteTexts(i, cusp.RoundedDeg(), fSigns[sign - 1].Glyph(), cusp.RoundedMin());
        }
    }
    // 7. separation angles from the planet glyph size. The glyph is measured
    // against the ring's radius in pixels (half the canvas width times the
    // fraction); against the whole width the angle came out half as large and
    // neighbouring glyphs of the derived sizes overprinted each other.
    for (int k = 1; k <= 4; ++k) {
        const TPlanetWheel& ring = PlanetWheels[k - 1];
        double f = ring.PlanetListType == TListType::plFull         ? 0.8
                   : ring.PlanetListType == TListType::plDegreeOnly ? 0.67
                                                                     : 0.5;
        double g = ring.InnerRingRadius + (ring.OuterRingRadius - ring.InnerRingRadius) * f;
        if (g > 0) {
            int p = RoundEven(fCanvasWidth / 2.0 * g);
            double a = p != 0 ? std::atan(double(TextHeight(PlanetFontSize)) / p) * kDeg : 90.0;
            fSeparation[k - 1].SetGlyphSeparation(a + 1.5);
        }
    }
    // 8. positions, separation and placements of each chart's ring
    for (int k = 1; k <= fChartCount; ++k) LoadPlanetRing(k);
    // 9. the fixed rings
    SignWheel.FindSignWheelPoints();
    TickWheel.FindTickWheelPoints();
    BoundWheel.InitBoundDegrees(fFrame.BoundType);
    BoundWheel.FindBoundPoints();
    HouseWheel.FindHousePoints();
    NumberWheel.FindHousePoints();
}

QImage TCMDrawWheel::DrawToImage(qreal devicePixelRatio) {
    if (devicePixelRatio <= 0) devicePixelRatio = 1;
    int side = fCanvasWidth > 0 ? fCanvasWidth : 1;
    int px = static_cast<int>(std::ceil(side * devicePixelRatio));
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    DrawImage(painter, side, side);
    painter.end();
    return image;
}

}  // namespace quorvel
