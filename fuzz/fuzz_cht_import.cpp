// Fuzz target: the import of old ".cht" files, both layouts.
#include "FuzzCoreEntries.h"
#include "FuzzTarget.h"

QUORVEL_TEXT_FUZZ_TARGET(quorvel::fuzz::ChtImport)
