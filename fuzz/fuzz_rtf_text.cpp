// Fuzz target: the Rich Text Format reader of the export editor.
#include "FuzzRtfEntries.h"
#include "FuzzTarget.h"

QUORVEL_TEXT_FUZZ_TARGET(quorvel::fuzz::RtfText)
