// Fuzz target: lines of a GeoNames dump and files of region names.
#include "FuzzAtlasEntries.h"
#include "FuzzTarget.h"

QUORVEL_TEXT_FUZZ_TARGET(quorvel::fuzz::GeoNamesLineText)
