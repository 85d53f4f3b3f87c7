/*
 * Maps Julian dates to x pixels and degrees to y pixels, and back. Both directions use the cached
 * TimeScale and DegreeScale, so SetGraphDimensions must run after any canvas or margin change.
 */
#include "graphic/CMGraphicEph.h"

#include <cmath>
#include <limits>

namespace quorvel {

int RoundEven(double v) {
    // A pixel beyond any canvas is clamped rather than overflowing.
    if (!std::isfinite(v)) return 0;
    // Clamping to ±1e9 keeps the cast inside int range. With halves to even, 2.5 gives 2 and 3.5
    // gives 4.
    constexpr double kLimit = 1e9;
    if (v > kLimit) v = kLimit;
    if (v < -kLimit) v = -kLimit;
    return static_cast<int>(std::nearbyint(v));  // the default rounding mode: halves to even
}

void TCMGraphicEph::SetGraphDimensions() {
    FTimeScale = FCanvasWidth - (FLeftMargin + FRightMargin);
    FDegreeScale = FCanvasHeight - (FTopMargin + FBottomMargin);
}

int TCMGraphicEph::GetXCoord(double CurrentJD) const {
    const double span = FEndDate - FBeginDate;
    // A zero span returns the margin instead of dividing by zero.
    if (span == 0) return FLeftMargin;
    // Begin 0, end 10, scale 500 and margin 20 put JD 5 at 20 + 250 = 270.
    return FLeftMargin + RoundEven(FTimeScale * (CurrentJD - FBeginDate) / span);
}

int TCMGraphicEph::GetYCoord(double DegreePos) const {
    const int range = FHighDegree - FLowDegree;
    if (range == 0) return FTopMargin;
    // Scale 360 over range 360 puts 45 degrees at top margin + 45.
    return FTopMargin + RoundEven(FDegreeScale * DegreePos / range);
}

double TCMGraphicEph::GetDegree(int Pixel) const {
    if (FDegreeScale == 0) return 0;
    return static_cast<double>(Pixel - FTopMargin) / FDegreeScale * FHighDegree;
}

double TCMGraphicEph::GetJulianDate(int Pixel) const {
    if (FTimeScale == 0) return FBeginDate;
    // This is the inverse of GetXCoord without rounding, so the result can fall between whole
    // days.
    return FBeginDate + static_cast<double>(Pixel - FLeftMargin) / FTimeScale * (FEndDate - FBeginDate);
}

}  // namespace quorvel
