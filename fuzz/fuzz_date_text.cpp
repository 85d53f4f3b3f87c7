// Fuzz target: date texts in the three orders, and the moment's date setter.
#include "FuzzCoreEntries.h"
#include "FuzzTarget.h"

QUORVEL_TEXT_FUZZ_TARGET(quorvel::fuzz::DateText)
