#pragma once
// The firdaria: by day Sun 10 years, Venus 8, Mercury 13, Moon 9, Saturn 11,
// Jupiter 12, Mars 7, North Node 3, South Node 2 (75 in all, then again); by
// night Moon, Saturn, Jupiter, Mars, Sun, Venus, Mercury, then the nodes (or,
// with nodesAfterMars, the nodes right after Mars). Level 2: each planet's
// period in seven equal parts, the first its own and the rest in Chaldean
// order after it; the nodes' periods have none. The years begin on the
// birthdays (or at the solar returns), sect is the chart's.
#include <span>

#include "timelords/TimeLordPeriod.h"

namespace quorvel {

struct TFirdariaPeriod {
    std::string_view lord;
    int years;
};

// The order of the great periods for a day or a night chart.
std::span<const TFirdariaPeriod> FirdariaSequence(bool diurnal, bool nodesAfterMars);

TTimeLordPeriods Firdaria(const TTimeLordChart& chart, const TTimeLordOptions& options);

}  // namespace quorvel
