// Fuzz target: latitude and longitude texts, and the moment's coordinate setters.
#include "FuzzCoreEntries.h"
#include "FuzzTarget.h"

QUORVEL_TEXT_FUZZ_TARGET(quorvel::fuzz::PlaceText)
