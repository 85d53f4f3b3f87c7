#pragma once
// What users read in place of the program's stored identifiers: colour names
// ("clMoneyGreen" -> "Money green", "$00A0501E" -> "#1E50A0"), enum keys
// ("psDashDot" -> "Dash-dot"), property and class names ("InnerRingRadius" ->
// "Inner ring radius", "TAspectRingProperties" -> "Aspect ring"). The stored
// values stay as they are; only the shown texts change.
#include <QString>

#include "drawing/ColorGlyph.h"

namespace quorvel {

// A standard colour by its human name, any other as "#RRGGBB".
QString HumanColorName(TColor color);
// A CamelCase identifier as words, the first capitalised: "AutoSizeFont" -> "Auto size font".
QString HumanWords(const QString& identifier);
// An enum key without its lower-case prefix ("asShowAll" -> "Show all"); the
// pen styles read as line kinds ("psDashDot" -> "Dash-dot").
QString HumanEnumKey(const QString& key);
// A class name without its "T" and "Properties": "TAspectRingProperties" -> "Aspect ring".
QString HumanClassName(const QString& className);
// Whether a shown text still looks like a stored identifier (a colour
// constant, a "$" colour, a "T...Properties" class, a "ps" pen style).
bool LooksLikeIdentifier(const QString& text);

}  // namespace quorvel
