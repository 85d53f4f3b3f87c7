#pragma once
// Circumambulation through the bounds: a point (the Ascendant by default) is
// directed through the zodiac by oblique ascension at the chart's latitude,
// one degree of ascension a year of 365.2425 days, as the ascensions of the
// chart have it. Level 1: the bounds it passes through, their lord the
// distributor. Level 2: each bound cut where the point meets a planet's body
// or one of its rays (sextiles, squares, trines, opposition on either side);
// that planet is the participating lord (the partner) until the next meeting.
// The directed point and the rays are taken on the ecliptic (no latitude).
#include "timelords/TimeLordPeriod.h"

namespace quorvel {

TTimeLordPeriods BoundDirections(const TTimeLordChart& chart, const TTimeLordOptions& options);

}  // namespace quorvel
