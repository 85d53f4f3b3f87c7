// Fuzz target: the import of charts from CSV files.
#include "FuzzExchangeEntries.h"
#include "FuzzTarget.h"

QUORVEL_TEXT_FUZZ_TARGET(quorvel::fuzz::CsvImport)
