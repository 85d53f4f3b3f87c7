// Fuzz target: the alerts file ("Alerts.ret").
#include "FuzzCoreEntries.h"
#include "FuzzTarget.h"

QUORVEL_TEXT_FUZZ_TARGET(quorvel::fuzz::AlertFile)
