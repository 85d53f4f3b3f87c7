#pragma once
// The look of the wheels: the designer's default colours and glyph codes, the
// built-in design of the uni-, bi-, tri- and quad-wheel (radii, visibility,
// list types and the points each planet ring shows), and the "DrawWheel"
// record of a stored design, read from and written to a settings file or any
// other store of named texts.
#include <QSettings>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/ColorGlyph.h"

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

// ---- the designer's choices ----------------------------------------------------

// One of the 70 colour choices, in the order of the designer's page.
struct DesignColor {
    const char* Label;       // "Foreground", "Aries", "Sun", "Rx Color"
    const char* Group;       // "Chart Rings", "Signs", "Confines / Bounds", ...
    const char* Ident;       // section "DefaultColors": "clForeground", "RxColor"
    const char* ThemeIdent;  // colour themes: the same but "clHouseNumRing", "clRx", "clSoftAsp", "clHardAsp"
    TColor Default;
};
const std::vector<DesignColor>& DesignColors();
TColor DesignColorOf(const TCMDrawWheel& wheel, int index);
void SetDesignColor(TCMDrawWheel& wheel, int index, TColor color);

// One of the 57 glyph choices, in the order of the designer's page (and of
// the glyph themes).
struct DesignGlyph {
    const char* Label;       // "Aries", "PNL (new)", "Fortune (not reversed)"
    const char* Ident;       // section "DefaultGlyphs": "AriesGlyph", "FortuneGlyphNonRev"
    const char* ThemeIdent;  // glyph themes: "glAries", "glFortuneNonRev"
    int Default;
    bool Drawn;              // false for the two stored-only "not reversed" choices
};
const std::vector<DesignGlyph>& DesignGlyphs();
// The renderer's code for a choice (a stored-only choice has none: -1).
int DesignGlyphOf(const TCMDrawWheel& wheel, int index);
// Sun to Saturn also set their bound record; PNL new and full the lunation's
// two characters; the stored-only choices change nothing.
void SetDesignGlyph(TCMDrawWheel& wheel, int index, int code);

// The visibility themes' point names ("Peak", "ImumCoeli", "PNLunation"),
// in the order written, and the designer's list name of each ("Place at
// Peak", "Imum Coeli", "Prenatal Lunation").
struct VisibilityThemePoint {
    const char* ThemeName;
    const char* ListName;
};
const std::vector<VisibilityThemePoint>& VisibilityThemePoints();

// ---- sane ranges ---------------------------------------------------------------

// Every design value is kept inside these whenever it is read or edited:
// larger values overflow the pixel arithmetic and draw nothing useful.
inline constexpr int kMinFontSize = 1, kMaxFontSize = 200;
inline constexpr int kMinLineWidth = 0, kMaxLineWidth = 20;
inline constexpr double kMinRadius = 0.0, kMaxRadius = 1.0;
int ClampFontSize(int size);
int ClampLineWidth(int width);
// A radius that is not a number gives nothing.
std::optional<double> ClampRadius(double radius);

// ---- the stored record ---------------------------------------------------------

// Where a record is read from and written to: a settings group, a key of the
// program's store, a theme section. The reader gives nothing for an absent ident.
using DesignReader = std::function<std::optional<std::string>(std::string_view ident)>;
using DesignWriter = std::function<void(std::string_view ident, const std::string& value)>;

// A stored value that was not used as it stands.
struct DesignValueProblem {
    std::string Ident;
    std::string Text;    // as stored
    std::string Action;  // "kept the previous value", "clamped to 200"
};
// "SignWheelIRR = \"nan\": not a number; kept the previous value"
std::string DescribeProblem(const DesignValueProblem& p);

// The "DrawWheel" record: absent idents leave the renderer unchanged, except
// "AutoSizeFont" (absent: true) and "AspectStyle" (absent or unknown:
// asShowAll). A value that does not read keeps the renderer's value; a value
// outside its sane range is clamped; both are reported. Wheel themes carry
// no "BoundType" and no "HouseNumberStyle" (withStyles false): neither is
// then read or written.
std::vector<DesignValueProblem> ReadDrawWheel(const DesignReader& read, TCMDrawWheel& wheel, bool withStyles = true);
void WriteDrawWheel(const DesignWriter& write, const TCMDrawWheel& wheel, bool withStyles = true);

// The same over the settings' current group (QSettings::beginGroup("DrawWheel1") first).
std::vector<DesignValueProblem> ReadDrawWheel(QSettings& settings, TCMDrawWheel& wheel);
void WriteDrawWheel(QSettings& settings, const TCMDrawWheel& wheel);

// "DefaultColors" and "DefaultGlyphs" sections, when present, over the
// renderer's records (the designer's "apply" of those choices).
std::vector<DesignValueProblem> ReadColorsAndGlyphs(QSettings& settings, TCMDrawWheel& wheel);

// A design file: sections "DrawWheel1".."DrawWheel4" (the one matching the
// renderer's chart count is read), "DefaultColors" and "DefaultGlyphs".
// Returns false when the file cannot be read; values that were not used as
// stored are added to `problems` when given.
bool ApplyDesignFile(const QString& path, TCMDrawWheel& wheel, std::vector<DesignValueProblem>* problems = nullptr);

}  // namespace quorvel
