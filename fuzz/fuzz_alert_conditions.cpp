// Fuzz target: the alert conditions file, read, written back and read again.
#include "FuzzAlertConditionEntries.h"
#include "FuzzTarget.h"

QUORVEL_TEXT_FUZZ_TARGET(quorvel::fuzz::AlertConditionsText)
