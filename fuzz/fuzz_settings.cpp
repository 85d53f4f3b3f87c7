// Fuzz target: the settings file, read by the monitor's settings mapper, the
// window position and the saved locations.
#include "FuzzSettingsEntries.h"
#include "FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static quorvel::fuzz::ScratchFiles files(".ini");
    static const std::string scratch = files.Next();  // one name: see SettingsText
    static quorvel::fuzz::SettingsRig rig;
    quorvel::fuzz::Check(quorvel::fuzz::SettingsText(quorvel::fuzz::AsText(data, size), scratch, rig));
    return 0;
}
