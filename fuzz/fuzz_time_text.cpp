// Fuzz target: clock texts, and the moment's time setters.
#include "FuzzCoreEntries.h"
#include "FuzzTarget.h"

QUORVEL_TEXT_FUZZ_TARGET(quorvel::fuzz::TimeText)
