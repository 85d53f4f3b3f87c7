#pragma once
// Small angle helpers of the calculation hub.
#include <cmath>

namespace quorvel {

// The difference of two longitudes reduced to -180..180, so a pair on either
// side of 0 Aries gives the short way round; 0 for a value with no finite reduction.
inline double SignedArc(double x) {
    double d = std::fmod(x, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return std::isfinite(d) ? d : 0.0;
}

}  // namespace quorvel
