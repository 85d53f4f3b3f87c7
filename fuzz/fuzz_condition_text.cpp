// Fuzz target: condition texts, read, written back and read again.
#include "FuzzElectionEntries.h"
#include "FuzzTarget.h"

QUORVEL_TEXT_FUZZ_TARGET(quorvel::fuzz::ConditionText)
