#pragma once
// Every technique at once, for the windows and the command line: the
// periods of the techniques asked for, in that order, each in tree order.
#include <vector>

#include "timelords/BoundDirections.h"
#include "timelords/Firdaria.h"
#include "timelords/Profections.h"
#include "timelords/ZodiacalReleasing.h"

namespace quorvel {

TTimeLordPeriods TimeLordPeriods(const TTimeLordChart& chart, const TTimeLordOptions& options,
                                 const std::vector<TTimeLordTechnique>& techniques);

// The deepest level a technique has (profections 3, firdaria 2, releasing 4, bounds 2).
int TechniqueLevels(TTimeLordTechnique t);

}  // namespace quorvel
