// The graphic ephemeris tests paint text, so they need a GUI application (offscreen
// is enough) and the glyph font.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "drawing/GlyphFont.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    quorvel::LoadGlyphFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
