// Fuzz target: the chart file (".hcx") reader.
#include "FuzzCoreEntries.h"
#include "FuzzTarget.h"

QUORVEL_TEXT_FUZZ_TARGET(quorvel::fuzz::ChartFile)
