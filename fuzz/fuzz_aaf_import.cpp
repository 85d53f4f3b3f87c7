// Fuzz target: the import of AAF files (#A93/#B93 records).
#include "FuzzExchangeEntries.h"
#include "FuzzTarget.h"

QUORVEL_TEXT_FUZZ_TARGET(quorvel::fuzz::AafImport)
