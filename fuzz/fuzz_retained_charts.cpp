// Fuzz target: the retained-charts file ("Charts.ret").
#include "FuzzCoreEntries.h"
#include "FuzzTarget.h"

QUORVEL_TEXT_FUZZ_TARGET(quorvel::fuzz::RetainedCharts)
