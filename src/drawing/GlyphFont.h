#pragma once
// The glyph font "AstroKV" that draws every astrological symbol. It ships
// with the program (share/quorvel/fonts beside the executable's prefix, or
// the source tree for builds that are not installed) and is registered with
// the application's font database before anything draws.
#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace quorvel {

// Registers the font unless the font database already knows the family.
// Needs a QGuiApplication. Returns false when no font file was found.
bool LoadGlyphFont();
// The file that LoadGlyphFont uses, or empty when none exists.
QString GlyphFontFile();
// "AstroKV" at the default size; only the family is meant to be used.
QFont GlyphFont();

// Writes text in the painter's font and pen colour from a baseline point. On
// an SVG page the letters become outlines: the file would otherwise name the
// program's private font, and other viewers would show its letters ("À Á Â")
// instead of the glyphs.
void DrawGlyphText(QPainter& painter, const QPointF& baseline, const QString& text);

}  // namespace quorvel
