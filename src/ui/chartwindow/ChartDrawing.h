#pragma once
// The wheel renderers the chart window draws with (one each for one to four
// charts) and the square chart, and the steps that hand them a cast: the
// positions of chart 1 and the sign houses (InitializeDrawWheel), the
// orientation and house numbering (SetOrientation), then a drawing at any
// size and pixel ratio. Each drawing hands back its hint regions, so a view
// keeps the regions of the picture it shows whatever is drawn elsewhere.
#include <QImage>
#include <QString>
#include <array>
#include <memory>

#include "drawing/CMDrawWheel.h"
#include "drawing/SquareF.h"
#include "ephemeris/CMSwephInt.h"

class QPainter;

namespace quorvel {

class TFormSwissEph;
struct MonitorSettings;

// "On Eastern Horizon, Show..." items in list order, and what each puts on the horizon.
inline constexpr std::array<const char*, 6> kHorizonItems = {
    "Ascendant", "15 Degrees of Rising Sign", "0 Degrees of Rising Sign",
    "Fortune (Exact Degree)", "Fortune (15 Degrees of Sign)", "Fortune (0 Degrees of Sign)"};
TOrientationType OrientationOfHorizonIndex(int index);
inline constexpr std::array<const char*, 3> kHouseNumItems = {"Topical Only", "Fortune Only", "Both"};
THouseNumberStyle HouseNumberStyleOfIndex(int index);
inline constexpr int kWholeSignHouseIndex = 13;

class TChartRenderers {
public:
    // Renderers of its own, in the built-in design.
    TChartRenderers();
    // The chart designer's renderers (uni, bi, tri, quad), which keep their
    // stored design; they must outlive this object.
    explicit TChartRenderers(std::array<TCMDrawWheel*, 4> designerWheels);
    ~TChartRenderers();
    TChartRenderers(const TChartRenderers&) = delete;
    TChartRenderers& operator=(const TChartRenderers&) = delete;

    // 1 UniWheel, 2 BiWheel, 3 TriWheel, 4 QuadWheel.
    TCMDrawWheel& Wheel(int chartCount);
    TCMDrawWheel& UniWheel() { return Wheel(1); }
    TFormSquare& Square() { return fSquare; }
    // A stored design over the built-in one; false when the file cannot be read.
    bool ApplyDesignFile(const QString& path);

    // Wheel k of every renderer draws the hub's chart k.
    void BindCharts(TFormSwissEph& hub);
    // Hub's chart 1 Ascendant and Fortune, and (copyHouseTexts) the sign
    // houses by topic and from Fortune.
    static void InitializeDrawWheel(TCMDrawWheel& wheel, TFormSwissEph& hub, bool copyHouseTexts = true);
    // Whole-sign houses by the monitor's house system, the horizon point and
    // the house numbering by the wheel setup's choices.
    static void SetOrientation(TCMDrawWheel& wheel, int houseSystemIndex, int horizonIndex, int houseNumIndex);
    // Everything a cast of chartCount charts needs before drawing.
    void Prepare(int chartCount, TFormSwissEph& hub, const MonitorSettings& settings, int horizonIndex,
                 int houseNumIndex);

    // Paints the wheel of chartCount charts in a square of `side` logical pixels.
    void PaintWheel(QPainter& painter, int chartCount, int side);
    QImage RenderWheel(int chartCount, int side, qreal dpr, TCMHints* hints);
    // The square chart of the hub's chart 1, in the uni-wheel's look.
    void PaintSquare(QPainter& painter, int side, TFormSwissEph& hub, const TSquareInfo& info);
    QImage RenderSquare(int side, qreal dpr, TFormSwissEph& hub, const TSquareInfo& info, TCMHints* hints);

private:
    std::array<std::unique_ptr<TCMDrawWheel>, 4> fOwned;
    std::array<TCMDrawWheel*, 4> fWheels{};
    TCMSwephInt fAspectSky;
    // Keeps the moments read, so a recast of the same chart searches quickly.
    TSwephAspectEphemeris fAspectEph{fAspectSky};
    TAspectResults fChart1Aspects;
    TFormSquare fSquare;
};

}  // namespace quorvel
