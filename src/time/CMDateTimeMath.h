#pragma once
// Small numeric helpers shared by the moment-and-place sources.
#include <cmath>

namespace quorvel {

// A shifted Julian date split into its whole day and the time of day.
struct DaySplit {
    double day = 0;       // floor of the value
    double fraction = 0;  // 0 <= fraction < 1
};

inline DaySplit SplitDay(double x) {
    DaySplit s;
    s.day = std::floor(x);
    s.fraction = x - s.day;
    // A time within half a millisecond of the next midnight is written as that
    // midnight; the date must follow, or "12:00:00 AM" would show on the day before.
    if (s.fraction >= 1.0 - 0.5 / 86400000.0) {
        s.day += 1;
        s.fraction = 0;
    }
    return s;
}

// x reduced into [0, period); values without a finite result give 0.
inline double WrapTo(double x, double period) {
    if (!std::isfinite(x)) return 0;
    double r = std::fmod(x, period);
    if (r < 0) r += period;
    return r >= period ? 0.0 : r;
}

inline double Wrap01(double x) { return WrapTo(x, 1.0); }

inline constexpr double kDegToRad = 0.017453292519943295769;
inline constexpr double kRadToDeg = 57.295779513082320877;

}  // namespace quorvel
