/*
 * Maps the chart window's list indices to wheel enums and keeps four wheel renderers, one for each
 * count of charts from 1 to 4. The wheels are either built here with the built-in designs or
 * borrowed from a designer. Prepare must run before the paint and render calls: it casts chart 1's
 * aspects into fChart1Aspects and binds the hub's charts to every wheel. It also sets houses,
 * orientation and angles on the wheel for the count shown and, for counts above one, on the
 * uni-wheel too. Painting sizes the wheel to the given side (at least 50) and draws it; the square
 * chart is drawn with the uni-wheel's metrics.
 */
#include "ui/chartwindow/ChartDrawing.h"

#include <stdexcept>

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "calculation/SwEphF.h"
#include "drawing/WheelDesign.h"
#include "settings/MonitorSettings.h"

namespace quorvel {

TOrientationType OrientationOfHorizonIndex(int index) {
    // The list shows the 15-degree choice before the 0-degree one; the
    // enumeration has them the other way round.
    static constexpr TOrientationType kMap[] = {TOrientationType::otAscendant,   TOrientationType::otAscendant15,
                                                TOrientationType::otAscendant0,  TOrientationType::otFortune,
                                                TOrientationType::otFortune15,   TOrientationType::otFortune0};
    // Indices outside 0..5 are clamped: -1 gives otAscendant and 9 gives otFortune0.
    return kMap[std::clamp(index, 0, 5)];
}

THouseNumberStyle HouseNumberStyleOfIndex(int index) {
    static constexpr THouseNumberStyle kMap[] = {THouseNumberStyle::hnTopical, THouseNumberStyle::hnFortune,
                                                 THouseNumberStyle::hnBoth};
    // Clamped likewise: any index above 2 gives hnBoth.
    return kMap[std::clamp(index, 0, 2)];
}

TChartRenderers::TChartRenderers() {
    for (int n = 1; n <= 4; ++n) {
        auto w = std::make_unique<TCMDrawWheel>();
        ApplyDefaultColorsAndGlyphs(*w);
        ApplyBuiltInDesign(*w, n);
        w->SetChartCount(n);
        w->SetPixelsPerInch(96);
        // fWheels holds plain pointers, while fOwned keeps each wheel alive for the renderers'
        // lifetime.
        fWheels[static_cast<std::size_t>(n - 1)] = w.get();
        fOwned[static_cast<std::size_t>(n - 1)] = std::move(w);
    }
}

// Borrowed wheels stay owned by the caller and fOwned stays empty; a null pointer throws before
// any use.
TChartRenderers::TChartRenderers(std::array<TCMDrawWheel*, 4> designerWheels) : fWheels(designerWheels) {
    for (std::size_t i = 0; i < fWheels.size(); ++i) {
        if (!fWheels[i]) throw std::invalid_argument("TChartRenderers: a renderer is missing");
    }
}

TChartRenderers::~TChartRenderers() = default;

TCMDrawWheel& TChartRenderers::Wheel(int chartCount) {
    // Counts are clamped to 1..4: 0 selects the one-chart wheel and 7 the four-chart wheel.
    return *fWheels.at(static_cast<std::size_t>(std::clamp(chartCount, 1, 4) - 1));
}

bool TChartRenderers::ApplyDesignFile(const QString& path) {
    bool ok = true;
    // The file is applied before ok is tested, so every wheel still gets the design after an
    // earlier one fails; the result is false if any of them failed.
    for (TCMDrawWheel* w : fWheels) ok = quorvel::ApplyDesignFile(path, *w) && ok;
    return ok;
}

void TChartRenderers::BindCharts(TFormSwissEph& hub) {
    // Wheel n receives charts 1..n (ten bindings in all); only chart 1 gets the aspects found by
    // Prepare, and the others get an empty set.
    for (int n = 1; n <= 4; ++n)
        for (int k = 1; k <= n; ++k) Wheel(n).SetBirthChart(k, &hub.BirthChart(k), k == 1 ? fChart1Aspects : TAspectResults{});
}

void TChartRenderers::InitializeDrawWheel(TCMDrawWheel& wheel, TFormSwissEph& hub, bool copyHouseTexts) {
    wheel.SetAscendantPos(hub.BirthChart1().Ascendant().EcLongitude());
    wheel.SetFortunePos(hub.BirthChart1().Fortune().EcLongitude());
    // Without copyHouseTexts, only the Ascendant and Fortune positions are set.
    if (!copyHouseTexts) return;
    for (int s = 1; s <= 12; ++s) {
        wheel.TopicHouse[static_cast<std::size_t>(s - 1)] = hub.TopicHouse(s);
        wheel.FortuneHouse[static_cast<std::size_t>(s - 1)] = hub.FortuneHouse(s);
    }
}

void TChartRenderers::SetOrientation(TCMDrawWheel& wheel, int houseSystemIndex, int horizonIndex,
                                     int houseNumIndex) {
    wheel.SetUseWholeSignHouses(houseSystemIndex == kWholeSignHouseIndex);
    wheel.SetOrientation(OrientationOfHorizonIndex(horizonIndex));
    wheel.HouseNumberStyle = HouseNumberStyleOfIndex(houseNumIndex);
}

void TChartRenderers::Prepare(int chartCount, TFormSwissEph& hub, const MonitorSettings& settings,
                              int horizonIndex, int houseNumIndex) {
    // The perfections of chart 1 are found once per cast, here, and painted
    // from then on; the search keeps to an ephemeris of its own, so the
    // charts stay as cast.
    fAspectSky.SetZodiacMode(hub.SEIChart1().ZodiacMode());
    fAspectSky.SetTopocentric(hub.SEIChart1().Topocentric());
    fAspectSky.SetLatitude(hub.SEIChart1().Latitude());
    fAspectSky.SetLongitude(hub.SEIChart1().Longitude());
    fChart1Aspects = CastAspects(hub.BirthChart1(), &fAspectEph);
    BindCharts(hub);
    TCMDrawWheel& wheel = Wheel(chartCount);
    wheel.SetHouseSystem(settings.HouseSys);
    // A bound type outside 0..2 leaves the wheel's current setting in place.
    if (settings.BoundType >= 0 && settings.BoundType <= 2)
        wheel.SetBoundType(static_cast<TBoundType>(settings.BoundType));
    wheel.SetIsDiurnal(hub.BirthChart1().IsDiurnal());
    InitializeDrawWheel(wheel, hub, true);
    SetOrientation(wheel, settings.HouseSys, horizonIndex, houseNumIndex);
    // The square chart takes the uni-wheel's look, whatever wheel is shown.
    if (chartCount != 1) {
        TCMDrawWheel& uni = UniWheel();
        uni.SetHouseSystem(settings.HouseSys);
        uni.SetIsDiurnal(hub.BirthChart1().IsDiurnal());
        InitializeDrawWheel(uni, hub, true);
        SetOrientation(uni, settings.HouseSys, horizonIndex, houseNumIndex);
    }
}

void TChartRenderers::PaintWheel(QPainter& painter, int chartCount, int side) {
    TCMDrawWheel& wheel = Wheel(chartCount);
    wheel.SetCanvasWidth(std::max(side, 50));
    // Coordinates are recomputed for each size before drawing.
    wheel.CalculateWheelCoordinates();
    wheel.DrawImage(painter, wheel.CanvasWidth(), wheel.CanvasWidth());
}

QImage TChartRenderers::RenderWheel(int chartCount, int side, qreal dpr, TCMHints* hints) {
    TCMDrawWheel& wheel = Wheel(chartCount);
    wheel.SetCanvasWidth(std::max(side, 50));
    wheel.CalculateWheelCoordinates();
    QImage image = wheel.DrawToImage(dpr);
    if (hints) *hints = wheel.HintCol();
    return image;
}

void TChartRenderers::PaintSquare(QPainter& painter, int side, TFormSwissEph& hub, const TSquareInfo& info) {
    TCMDrawWheel& uni = UniWheel();
    // The square's glyph sizes follow the uni-wheel's fonts at the same size.
    uni.SetBirthChart(1, &hub.BirthChart1(), fChart1Aspects);
    uni.SetCanvasWidth(std::max(side, 50));
    uni.CalculateWheelCoordinates();
    fSquare.DrawSquareChart(painter, std::max(side, 50), hub.BirthChart1(), uni, info);
}

QImage TChartRenderers::RenderSquare(int side, qreal dpr, TFormSwissEph& hub, const TSquareInfo& info,
                                     TCMHints* hints) {
    side = std::max(side, 50);
    if (dpr <= 0) dpr = 1;
    // E.g. side 300 at dpr 1.5 gives a 450-pixel image; a dpr of 0 or less counts as 1.
    const int px = static_cast<int>(std::ceil(side * dpr));
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        PaintSquare(painter, side, hub, info);
    }
    if (hints) *hints = fSquare.CMHints();
    return image;
}

}  // namespace quorvel
