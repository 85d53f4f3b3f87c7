#pragma once
// The moments the ephemeris can cast, in the form the chart check takes
// (chartfiles/ChartCheck.h), so every reader and window refuses the same
// charts the command line refuses.
#include <optional>
#include <string>

#include "chartfiles/ChartCheck.h"
#include "ephemeris/CMSwephInt.h"

namespace quorvel {

class TFormSwissEph;

// The supported range of the instance's ephemeris folder.
ChartMomentRange EphemerisMoments(TCMSwephInt& sei);

// The chart check of the chart a hub's slot names among the hub's open
// charts, against the slot's ephemeris; nothing when the slot names none.
std::optional<ChartFileError> SlotChartFault(TFormSwissEph& hub, int slot, int fallbackOrder);

// What a window says when it refuses to cast a chart with a fault.
std::string ChartFaultRefusal(const std::string& fault);

}  // namespace quorvel
