#pragma once
// Helpers the techniques share to make their periods.
#include <cmath>

#include "timelords/TimeLordPeriod.h"

namespace quorvel {

inline double WrapDegrees(double x) {
    if (!std::isfinite(x)) return 0;
    double r = std::fmod(x, 360.0);
    if (r < 0) r += 360.0;
    return r >= 360.0 ? 0.0 : r;
}

// Whether [start, end) reaches into the range the options ask for.
inline bool Overlaps(double start, double end, const TTimeLordOptions& o) {
    return end > o.fromJD && start <= o.toJD;
}

// Appends a period with its dates on the chart's clock and returns it.
inline TTimeLordPeriod& AddPeriod(TTimeLordPeriods& out, const TTimeLordChart& chart, TTimeLordTechnique t,
                                  std::string_view source, int level, double start, double end) {
    TTimeLordPeriod& p = out.emplace_back();
    p.technique = t;
    p.source = source;
    p.level = level;
    p.startJD = start;
    p.endJD = end;
    p.start = LocalMomentOf(start, chart.zoneHoursWest);
    p.end = LocalMomentOf(end, chart.zoneHoursWest);
    return p;
}

}  // namespace quorvel
