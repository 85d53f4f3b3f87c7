// Fuzz target: the design file of the wheels, applied, laid out and painted.
#include <QGuiApplication>

#include "FuzzDesignEntries.h"
#include "FuzzTarget.h"
#include "drawing/GlyphFont.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's own statics go first at exit.
    new QGuiApplication(*argc, *argv);
    quorvel::LoadGlyphFont();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static quorvel::fuzz::ScratchFiles files(".ini");
    static const std::string scratch = files.Next();  // one name: see DesignFile
    static quorvel::fuzz::DesignRig rig;
    quorvel::fuzz::Check(quorvel::fuzz::DesignFile(quorvel::fuzz::AsText(data, size), scratch, rig));
    return 0;
}
