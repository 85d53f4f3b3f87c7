#pragma once
// The look of the wheels: the designer's default colours and glyph codes, the
// built-in design of the uni-, bi-, tri- and quad-wheel (radii, visibility,
// list types and the points each planet ring shows), and the "DrawWheel"
// record of a stored design, read from and written to a settings file.
#include <QSettings>
#include <QString>
#include <QStringList>

namespace quorvel {

class TCMDrawWheel;

// The colour and glyph defaults of the designer's tables, applied to a
// renderer (signs, bounds, points, aspect pens, retrograde mark).
void ApplyDefaultColorsAndGlyphs(TCMDrawWheel& wheel);

// The built-in design for a renderer of 1 to 4 charts: ring radii nested from
// the rim inward (sign, tick over the sign ring's inner edge, bound, house,
// planet rings 4..1, number, aspect), list types, fonts sized from the rings,
// and the points each planet ring shows.
void ApplyBuiltInDesign(TCMDrawWheel& wheel, int chartCount);

// The "DrawWheel" record: reads the idents present in the settings' current
// group (QSettings::beginGroup("DrawWheel1") first); absent idents leave the
// renderer unchanged, except "AutoSizeFont" (absent: true) and "AspectStyle"
// (absent or unknown: asShowAll). A radius that is not a number is skipped.
// A font size outside 0..400, a line width outside 0..50 or a radius outside
// 0..2 is skipped too, and its ident added to badIdents (when given).
void ReadDrawWheel(QSettings& settings, TCMDrawWheel& wheel, QStringList* badIdents = nullptr);
void WriteDrawWheel(QSettings& settings, const TCMDrawWheel& wheel);

// "DefaultColors" and "DefaultGlyphs" sections, when present, over the
// renderer's records (the designer's "apply" of those choices).
void ReadColorsAndGlyphs(QSettings& settings, TCMDrawWheel& wheel);

// A design file: sections "DrawWheel1".."DrawWheel4" (the one matching the
// renderer's chart count is read), "DefaultColors" and "DefaultGlyphs".
// Returns false when the file cannot be read; the idents of values out of
// range (skipped) go to badIdents.
bool ApplyDesignFile(const QString& path, TCMDrawWheel& wheel, QStringList* badIdents = nullptr);

}  // namespace quorvel
