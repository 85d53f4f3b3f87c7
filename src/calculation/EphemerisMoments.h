#pragma once
// The moments the ephemeris can cast, in the form the chart check takes
// (chartfiles/ChartCheck.h), so every reader and window refuses the same
// charts the command line refuses.
#include "chartfiles/ChartCheck.h"
#include "ephemeris/CMSwephInt.h"

namespace quorvel {

// The supported range of the instance's ephemeris folder.
ChartMomentRange EphemerisMoments(TCMSwephInt& sei);

}  // namespace quorvel
