/*
 * Configures a chart-wheel drawing object. It applies default colours and glyphs and a built-in
 * ring layout for one to four charts. It publishes the designer's colour and glyph choices as
 * ordered lists, and each choice's position is the index that the getters and setters map onto
 * wheel fields, so the list order and those mappings must change together. It reads and writes the
 * wheel's settings through key-to-text reader and writer functions. The reader checks ranges and
 * collects each value that did not read into a list of problems. QSettings adapters feed it, and
 * ApplyDesignFile loads a whole INI design: the chart-count group first, then the default colours
 * and glyphs.
 */
#include "drawing/WheelDesign.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "drawing/CMDrawWheel.h"

namespace quorvel {

namespace {

using namespace colors;
using P = WheelPoint;

// Defaults that read on the white page (contrast at least 3:1). The light
// standard colours (money green, aqua, lime, yellow, medium grey) stay
// available by name for designs that choose them.
constexpr TColor kSeaGreen = MakeColor(64, 128, 72);     // where the money green was
constexpr TColor kDarkCyan = MakeColor(0, 139, 150);     // where aqua was
constexpr TColor kLeafGreen = MakeColor(0, 150, 0);      // where lime was
constexpr TColor kDarkGold = MakeColor(184, 134, 11);    // where yellow was

// One row per wheel point, holding the point's stored colour ident, its default colour, its stored
// glyph ident and its default glyph code. The row order is the order of the point colour choices,
// and ColorTarget indexes this table by position.
struct PointDefault {
    P point;
    const char* colorIdent;
    TColor color;
    const char* glyphIdent;
    int glyph;
};

// The designer's colour and glyph tables for the points.
const PointDefault kPointDefaults[] = {
    {P::Sun, "clSun", clOlive, "SunGlyph", 208},
    {P::Moon, "clMoon", kSeaGreen, "MoonGlyph", 209},
    {P::Mercury, "clMercury", clGreen, "MercuryGlyph", 210},
    {P::Venus, "clVenus", kDarkCyan, "VenusGlyph", 211},
    {P::Mars, "clMars", clRed, "MarsGlyph", 212},
    {P::Jupiter, "clJupiter", clFuchsia, "JupiterGlyph", 213},
    {P::Saturn, "clSaturn", clBlack, "SaturnGlyph", 214},
    {P::Uranus, "clUranus", clOlive, "UranusGlyph", 215},
    {P::Neptune, "clNeptune", clNavy, "NeptuneGlyph", 216},
    {P::Pluto, "clPluto", clMaroon, "PlutoGlyph", 217},
    {P::Asc, "clAsc", clBlack, "AscendantGlyph", 175},
    {P::Desc, "clDesc", clBlack, "DescendantGlyph", 68},
    {P::Peak, "clPeak", clBlack, "PeakGlyph", 80},
    {P::Valley, "clValley", clBlack, "ValleyGlyph", 86},
    {P::Mc, "clMc", clBlack, "MidheavenGlyph", 176},
    {P::Ic, "clIc", clBlack, "ImumCoeliGlyph", 73},
    {P::NN, "clNn", clBlack, "NorthNodeGlyph", 187},
    {P::SN, "clSn", clBlack, "SouthNodeGlyph", 189},
    {P::PNL, "clPNL", clBlack, "PNLNewGlyph", 160},
    {P::Fortune, "clFortune", kSeaGreen, "FortuneGlyph", 235},
    {P::Spirit, "clSpirit", clOlive, "SpiritGlyph", 236},
    {P::Necessity, "clNecessity", clGreen, "NecessityGlyph", 237},
    {P::Eros, "clEros", kDarkCyan, "ErosGlyph", 238},
    {P::Courage, "clCourage", clRed, "CourageGlyph", 239},
    {P::Victory, "clVictory", clFuchsia, "VictoryGlyph", 240},
    {P::Nemesis, "clNemesis", clBlack, "NemesisGlyph", 241},
    {P::Exalt, "clExalt", clBlack, "ExaltationGlyph", 184},
    {P::Basis, "clBasis", clBlack, "BasisGlyph", 233},
    {P::Chiron, "clChiron", kLeafGreen, "ChironGlyph", 221},
    {P::Ceres, "clCeres", kSeaGreen, "CeresGlyph", 220},
    {P::Pallas, "clPallas", clBlue, "PallasGlyph", 227},
    {P::Juno, "clJuno", kLeafGreen, "JunoGlyph", 224},
    {P::Vesta, "clVesta", clGray, "VestaGlyph", 229},
    {P::Cupido, "clCupido", clFuchsia, "CupidoGlyph", 222},
    {P::Hades, "clHades", clMaroon, "HadesGlyph", 223},
    {P::Zeus, "clZeus", clPurple, "ZeusGlyph", 231},
    {P::Kronos, "clKronos", clOlive, "KronosGlyph", 225},
    {P::Apollon, "clApollon", clGray, "ApollonGlyph", 219},
    {P::Admetos, "clAdmetos", clRed, "AdmetosGlyph", 218},
    {P::Vulcanus, "clVulcanus", clRed, "VulcanusGlyph", 230},
    {P::Poseidon, "clPoseidon", clNavy, "PoseidonGlyph", 228},
    {P::Transpluto, "clTranspluto", clMaroon, "TransplutoGlyph", 185},
};

// Sign tables run from Aries at index 0. Sign records on the wheel are 1-based, so callers add 1.
const char* const kSignNames[12] = {"Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo",
                                    "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
const TColor kSignColors[12] = {clRed, clGreen, clTeal, kSeaGreen, clOlive, clGray,
                                clBlue, clMaroon, clPurple, clBlack, clBlack, clNavy};
const int kSignGlyphs[12] = {192, 193, 194, 195, 196, 197, 198, 199, 200, 243, 202, 203};
// Bound tables run Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn. This matches BoundRecord
// indices 0..6.
const char* const kBoundIdents[7] = {"clSunBound", "clMoonBound", "clMercuryBound", "clVenusBound",
                                     "clMarsBound", "clJupiterBound", "clSaturnBound"};
const TColor kBoundColors[7] = {kDarkGold, kSeaGreen, kLeafGreen, kDarkCyan, clRed, clFuchsia, clBlack};

// Applies a glyph code to a point, and to the bound record of a planet.
void SetPointGlyph(TCMDrawWheel& w, P p, int code) {
    // Points whose index lies within seven places from the Sun's also copy the glyph to bound
    // record i. With the planets in table order, Saturn gives i 6, and the nodes and angles fall
    // outside.
    w.PointRecord(p).SetGlyphChar(static_cast<unsigned char>(code));
    int i = Index(p) - Index(P::Sun);
    if (i >= 0 && i < 7) w.BoundRecord(i).SetGlyphChar(static_cast<unsigned char>(code));
}

QString Num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return QString::fromLatin1(buf);
}

// The stored idents of the rings with a radius triple.
struct RingKeys {
    const char* prefix;
    const char* outerIdent;  // planet ring 3's outer radius has its own spelling
};

}  // namespace

// Sets every colour and glyph the designer lists. PNL also gets a second glyph, 161, which is the
// default shown for its "PNL (full)" choice.
void ApplyDefaultColorsAndGlyphs(TCMDrawWheel& w) {
    w.ForegroundColor = clBlack;
    w.BackgroundColor = clWhite;
    w.SignRingColor = w.HouseRingColor = w.PlanetRingColor = w.NumberRingColor = clWhite;
    w.RxColor = clRed;
    for (int i = 0; i < 12; ++i) {
        w.SignRecord(i + 1).Color = kSignColors[i];
        w.SignRecord(i + 1).SetGlyphChar(static_cast<unsigned char>(kSignGlyphs[i]));
    }
    for (int i = 0; i < 7; ++i) w.BoundRecord(i).Color = kBoundColors[i];
    for (const PointDefault& d : kPointDefaults) {
        w.PointRecord(d.point).Color = d.color;
        SetPointGlyph(w, d.point, d.glyph);
    }
    w.PointRecord(P::PNL).SetAltGlyphChar(161);
    w.AspectWheel.SoftAspectColor = clBlue;
    w.AspectWheel.HardAspectColor = clRed;
}

void ApplyBuiltInDesign(TCMDrawWheel& w, int chartCount) {
    // Out-of-range counts are pulled in rather than refused: 0 becomes 1 and 7 becomes 4.
    chartCount = chartCount < 1 ? 1 : (chartCount > 4 ? 4 : chartCount);
    w.SetChartCount(chartCount);
    // Hidden rings are given zero radii along with Visible false.
    auto ring = [](TWheel& r, double inner, double outer, bool visible = true) {
        r.InnerRingRadius = inner;
        r.OuterRingRadius = outer;
        r.Visible = visible;
    };
    // Rim: signs, with the degree ticks over the sign ring's inner edge, then
    // the thin bound band and the cusp notes.
    ring(w.SignWheel, 0.80, 0.92);
    ring(w.TickWheel, 0.77, 0.80);
    ring(w.BoundWheel, 0.74, 0.77);
    ring(w.HouseWheel, 0.66, 0.74);
    w.HouseWheel.ShowSignGlyphs = true;
    ring(w.TimeWheel1, 0, 0, false);
    ring(w.TimeWheel2, 0, 0, false);
    // Planet rings share the band between the cusp notes and the numbers;
    // the innermost (chart 1) gets the widest share.
    double top = 0.66, bottom = chartCount == 1 ? 0.36 : 0.30;
    // Row chartCount - 1 gives each planet ring's share of the band, and each row used sums to 1.
    // For two charts the band is 0.30..0.66, 0.36 wide, so ring 1 spans 0.30..0.5088 and ring 2
    // spans 0.5088..0.66.
    static constexpr double kShare[4][4] = {{1.0, 0, 0, 0}, {0.58, 0.42, 0, 0}, {0.42, 0.30, 0.28, 0},
                                            {0.34, 0.23, 0.22, 0.21}};
    double r = bottom;
    // Rings are stacked outward from bottom, so chart 1 is innermost. Rings beyond chartCount are
    // hidden but still get a list type.
    for (int k = 1; k <= 4; ++k) {
        TPlanetWheel& pw = w.PlanetWheel(k);
        if (k <= chartCount) {
            double width = (top - bottom) * kShare[chartCount - 1][k - 1];
            ring(pw, r, r + width);
            r += width;
        } else {
            ring(pw, 0, 0, false);
        }
        // One chart lists degrees in full. Two charts list ring 1 in full and ring 2 by degree.
        // Three or four charts list ring 1 by degree and the rest as glyphs only.
        pw.PlanetListType = k == 1 ? (chartCount <= 2 ? TListType::plFull : TListType::plDegreeOnly)
                                   : (chartCount == 2 ? TListType::plDegreeOnly : TListType::plGlyphOnly);
        if (chartCount >= 3 && k == 1) pw.PlanetListType = TListType::plDegreeOnly;
    }
    // The number ring is a 0.06 band just inside the planet rings, and aspects fill the centre.
    // For one chart that is 0.30..0.36 and 0..0.30.
    ring(w.NumberWheel, bottom - 0.06, bottom);
    ring(w.AspectWheel, 0.0, bottom - 0.06);
    w.AspectWheel.AspectStyle = TAspectStyle::asHellenistic;
    w.AspectWheel.ShowTestimony = true;
    w.AspectWheel.AspectLineStyle = TPenStyle::psSolid;
    w.AspectWheel.TestimonyLineStyle = TPenStyle::psDot;
    w.AspectWheel.AspectLineWidth = 1;
    w.AspectWheel.TestimonyLineWidth = 1;
    w.SetAutoSizeFont(true);
    w.StdLineWidth = w.HouseLineWidth = 1;
    w.AngleLineWidth = 2;
    w.HouseLineStyle = TPenStyle::psDashDot;
    // Whole-sign houses are used only for a single chart. With more charts this turns them off.
    w.SetUseWholeSignHouses(chartCount == 1);

    // Points: the seven planets, the nodes, the modern planets, Fortune and
    // Spirit in the first ring; outer rings keep the planets and nodes.
    static constexpr P kRing1[] = {P::Sun, P::Moon, P::Mercury, P::Venus, P::Mars, P::Jupiter, P::Saturn,
                                   P::Uranus, P::Neptune, P::Pluto, P::NN, P::SN, P::Fortune, P::Spirit};
    static constexpr P kOuter[] = {P::Sun, P::Moon, P::Mercury, P::Venus, P::Mars, P::Jupiter, P::Saturn,
                                   P::Uranus, P::Neptune, P::Pluto, P::NN};
    // Each ring first hides every point, then shows its list. Ring 1 shows 14 points and each
    // outer ring 11, leaving out the South Node, Fortune and Spirit.
    for (int k = 1; k <= 4; ++k) {
        TCMGlyphSeparation& sep = w.GlyphSeparation(k);
        for (int i = 0; i < kWheelPointCount; ++i) sep.SetVisible(PointAt(i), false);
        if (k == 1)
            for (P p : kRing1) sep.SetVisible(p, true);
        else
            for (P p : kOuter) sep.SetVisible(p, true);
    }
}

// ---- the designer's choices -------------------------------------------------------

namespace {

// The points of the colour choices 25..66, in the page's order (also the
// order of kPointDefaults).
constexpr int kFirstPointColor = 25;

const char* const kPointColorLabels[kWheelPointCount] = {
    "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto",
    "Ascendant", "Descendant", "Peak", "Valley", "Midheaven", "Imum Coeli", "North Node", "South Node", "PNL",
    "Fortune", "Spirit", "Necessity", "Eros", "Courage", "Victory", "Nemesis", "Exaltation", "Basis",
    "Chiron", "Ceres", "Pallas", "Juno", "Vesta",
    "Cupido", "Hades", "Zeus", "Kronos", "Apollon", "Admetos", "Vulcanus", "Poseidon", "Transpluto"};

// Groups are chosen by index range: Fortune through Basis are lots, Cupido onward are
// hypotheticals, and everything before, including Chiron to Vesta, is planets and points.
const char* PointColorGroup(P p) {
    int i = Index(p);
    if (i >= Index(P::Fortune) && i <= Index(P::Basis)) return "Lots / Arabic Parts";
    if (i >= Index(P::Cupido)) return "Hypotheticals";
    return "Planets / Points";
}

// The push order is the colour index used by ColorTarget. Ring colours take 0..5, signs 6..17,
// bounds 18..24, points from 25, and the Rx, soft and hard line colours 67..69. Inserting an entry
// here shifts every later index unless ColorTarget changes with it. The fourth string differs from
// the ident only for Number Ring and the three line colours.
std::vector<DesignColor> BuildColors() {
    std::vector<DesignColor> v;
    const char* rings = "Chart Rings";
    v.push_back({"Foreground", rings, "clForeground", "clForeground", clBlack});
    v.push_back({"Background", rings, "clBackground", "clBackground", clWhite});
    v.push_back({"Sign Ring", rings, "clSignRing", "clSignRing", clWhite});
    v.push_back({"House Ring", rings, "clHouseRing", "clHouseRing", clWhite});
    v.push_back({"Planet Ring", rings, "clPlanetRing", "clPlanetRing", clWhite});
    v.push_back({"Number Ring", rings, "clNumberRing", "clHouseNumRing", clWhite});
    // The entries are given c_str() pointers, so the strings are static to keep those pointers
    // valid after return. BuildColors runs once, through DesignColors.
    static std::string signIdents[12];
    for (int i = 0; i < 12; ++i) {
        signIdents[i] = std::string("cl") + kSignNames[i];
        v.push_back({kSignNames[i], "Signs", signIdents[i].c_str(), signIdents[i].c_str(), kSignColors[i]});
    }
    static const char* const kBoundLabels[7] = {"Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn"};
    for (int i = 0; i < 7; ++i) v.push_back({kBoundLabels[i], "Confines / Bounds", kBoundIdents[i], kBoundIdents[i], kBoundColors[i]});
    int i = 0;
    for (const PointDefault& d : kPointDefaults)
        v.push_back({kPointColorLabels[i++], PointColorGroup(d.point), d.colorIdent, d.colorIdent, d.color});
    const char* lines = "Symbol / Line Colors";
    v.push_back({"Rx Color", lines, "RxColor", "clRx", clRed});
    v.push_back({"Soft Aspects", lines, "SoftAspColor", "clSoftAsp", clBlue});
    v.push_back({"Hard Aspects", lines, "HardAspColor", "clHardAsp", clRed});
    return v;
}

// Returns a reference so one switch serves both reading and setting. Any index outside the ranges
// below, including a negative one, throws std::out_of_range.
TColor& ColorTarget(TCMDrawWheel& w, int index) {
    switch (index) {
        case 0: return w.ForegroundColor;
        case 1: return w.BackgroundColor;
        case 2: return w.SignRingColor;
        case 3: return w.HouseRingColor;
        case 4: return w.PlanetRingColor;
        case 5: return w.NumberRingColor;
        case 67: return w.RxColor;
        case 68: return w.AspectWheel.SoftAspectColor;
        case 69: return w.AspectWheel.HardAspectColor;
        default: break;
    }
    // Index 6 is sign record 1 and 17 is sign record 12. Index 18 is bound record 0.
    if (index >= 6 && index < 18) return w.SignRecord(index - 5).Color;
    if (index >= 18 && index < 25) return w.BoundRecord(index - 18).Color;
    if (index >= kFirstPointColor && index < kFirstPointColor + kWheelPointCount)
        return w.PointRecord(kPointDefaults[index - kFirstPointColor].point).Color;
    throw std::out_of_range("colour choice out of range");
}

// Glyph choices: the point each sets (or a sign 1..12 via `sign`; PNL's
// second character via `alt`; none for the stored-only pair).
struct GlyphChoice {
    DesignGlyph pub;
    int sign;        // 1..12, or 0
    int point;       // WheelPoint index, or -1
    bool alt;
};

// Signs come first as choices 0..11, then the points in the designer's page order, which is not
// kPointDefaults' order. Glyph indices therefore do not line up with colour indices. pt adds
// nothing for a point missing from kPointDefaults. The two "not reversed" choices have point -1,
// so they are stored only and never change the wheel.
std::vector<GlyphChoice> BuildGlyphs() {
    std::vector<GlyphChoice> v;
    // Static for the same reason as in BuildColors: the entries keep c_str() pointers into these
    // strings.
    static std::string signIdents[12], signThemes[12];
    for (int i = 0; i < 12; ++i) {
        signIdents[i] = std::string(kSignNames[i]) + "Glyph";
        signThemes[i] = std::string("gl") + kSignNames[i];
        v.push_back({{kSignNames[i], signIdents[i].c_str(), signThemes[i].c_str(), kSignGlyphs[i], true}, i + 1, -1, false});
    }
    auto pt = [&](const char* label, P p, const char* theme) {
        for (const PointDefault& d : kPointDefaults)
            if (d.point == p) v.push_back({{label, d.glyphIdent, theme, d.glyph, true}, 0, Index(p), false});
    };
    pt("Sun", P::Sun, "glSun");
    pt("Moon", P::Moon, "glMoon");
    pt("Mercury", P::Mercury, "glMercury");
    pt("Venus", P::Venus, "glVenus");
    pt("Mars", P::Mars, "glMars");
    pt("Jupiter", P::Jupiter, "glJupiter");
    pt("Saturn", P::Saturn, "glSaturn");
    pt("Uranus", P::Uranus, "glUranus");
    pt("Neptune", P::Neptune, "glNeptune");
    pt("Pluto", P::Pluto, "glPluto");
    pt("Ascendant", P::Asc, "glAsc");
    pt("Descendant", P::Desc, "glDesc");
    pt("Peak", P::Peak, "glPeak");
    pt("Valley", P::Valley, "glValley");
    pt("Midheaven", P::Mc, "glMc");
    pt("Imum Coeli", P::Ic, "glIc");
    pt("North Node", P::NN, "glNn");
    pt("South Node", P::SN, "glSn");
    pt("Chiron", P::Chiron, "glChiron");
    pt("Ceres", P::Ceres, "glCeres");
    pt("Pallas", P::Pallas, "glPallas");
    pt("Juno", P::Juno, "glJuno");
    pt("Vesta", P::Vesta, "glVesta");
    pt("PNL (new)", P::PNL, "glPNLNew");
    // Points at PNL with alt set, so reading and writing go to PNL's second glyph character.
    v.push_back({{"PNL (full)", "PNLFullGlyph", "glPNLFull", 161, true}, 0, Index(P::PNL), true});
    pt("Fortune", P::Fortune, "glFortune");
    pt("Spirit", P::Spirit, "glSpirit");
    v.push_back({{"Fortune (not reversed)", "FortuneGlyphNonRev", "glFortuneNonRev", 190, false}, 0, -1, false});
    v.push_back({{"Spirit (not reversed)", "SpiritGlyphNonRev", "glSpiritNonRev", 191, false}, 0, -1, false});
    pt("Basis", P::Basis, "glBasis");
    pt("Exaltation", P::Exalt, "glExalt");
    pt("Necessity", P::Necessity, "glNecessity");
    pt("Eros", P::Eros, "glEros");
    pt("Courage", P::Courage, "glCourage");
    pt("Victory", P::Victory, "glVictory");
    pt("Nemesis", P::Nemesis, "glNemesis");
    pt("Cupido", P::Cupido, "glCupido");
    pt("Hades", P::Hades, "glHades");
    pt("Zeus", P::Zeus, "glZeus");
    pt("Kronos", P::Kronos, "glKronos");
    pt("Apollon", P::Apollon, "glApollon");
    pt("Admetos", P::Admetos, "glAdmetos");
    pt("Vulcanus", P::Vulcanus, "glVulcanus");
    pt("Poseidon", P::Poseidon, "glPoseidon");
    pt("Transpluto", P::Transpluto, "glTranspluto");
    return v;
}

const std::vector<GlyphChoice>& GlyphChoices() {
    // Built on the first call and shared after that. Both DesignGlyphs and the index-based
    // functions below read this list, so their indices agree.
    static const std::vector<GlyphChoice> v = BuildGlyphs();
    return v;
}

}  // namespace

const std::vector<DesignColor>& DesignColors() {
    static const std::vector<DesignColor> v = BuildColors();
    return v;
}

TColor DesignColorOf(const TCMDrawWheel& w, int index) {
    // ColorTarget needs a mutable wheel, but here the colour is only read and returned by value.
    return ColorTarget(const_cast<TCMDrawWheel&>(w), index);
}

void SetDesignColor(TCMDrawWheel& w, int index, TColor color) { ColorTarget(w, index) = color; }

const std::vector<DesignGlyph>& DesignGlyphs() {
    // Copies the public part of each choice in the same order, so an index into this list is valid
    // for DesignGlyphOf and SetDesignGlyph.
    static const std::vector<DesignGlyph> v = [] {
        std::vector<DesignGlyph> out;
        for (const GlyphChoice& g : GlyphChoices()) out.push_back(g.pub);
        return out;
    }();
    return v;
}

int DesignGlyphOf(const TCMDrawWheel& w, int index) {
    // at() throws std::out_of_range for a bad index. A stored-only choice returns -1.
    const GlyphChoice& g = GlyphChoices().at(index);
    if (g.sign) return w.SignRecord(g.sign).GlyphChar();
    if (g.point < 0) return -1;
    const TColorGlyph& r = w.PointRecord(PointAt(g.point));
    return g.alt ? r.AltGlyphChar() : r.GlyphChar();
}

void SetDesignGlyph(TCMDrawWheel& w, int index, int code) {
    const GlyphChoice& g = GlyphChoices().at(index);
    // Codes outside 0..255 are ignored without notice, as is a stored-only choice. That is why
    // ReadColorsAndGlyphs range-checks the stored codes first.
    if (code < 0 || code > 255) return;
    auto c = static_cast<unsigned char>(code);
    if (g.sign) w.SignRecord(g.sign).SetGlyphChar(c);
    else if (g.point >= 0 && g.alt) w.PointRecord(PointAt(g.point)).SetAltGlyphChar(c);
    else if (g.point >= 0) SetPointGlyph(w, PointAt(g.point), code);
}

const std::vector<VisibilityThemePoint>& VisibilityThemePoints() {
    // Pairs of stored ident and displayed label, in an order of their own. Peak, Valley and the
    // lunation carry longer labels than their idents.
    static const std::vector<VisibilityThemePoint> v = {
        {"Sun", "Sun"}, {"Moon", "Moon"}, {"Mercury", "Mercury"}, {"Venus", "Venus"}, {"Mars", "Mars"},
        {"Jupiter", "Jupiter"}, {"Saturn", "Saturn"}, {"Uranus", "Uranus"}, {"Neptune", "Neptune"},
        {"Pluto", "Pluto"}, {"Ascendant", "Ascendant"}, {"Descendant", "Descendant"}, {"Peak", "Place at Peak"},
        {"Valley", "Place in Valley"}, {"ImumCoeli", "Imum Coeli"}, {"Midheaven", "Midheaven"},
        {"NorthNode", "North Node"}, {"SouthNode", "South Node"}, {"PNLunation", "Prenatal Lunation"},
        {"Fortune", "Fortune"}, {"Spirit", "Spirit"}, {"Exaltation", "Exaltation"}, {"Basis", "Basis"},
        {"Necessity", "Necessity"}, {"Eros", "Eros"}, {"Courage", "Courage"}, {"Victory", "Victory"},
        {"Nemesis", "Nemesis"}, {"Chiron", "Chiron"}, {"Ceres", "Ceres"}, {"Pallas", "Pallas"}, {"Juno", "Juno"},
        {"Vesta", "Vesta"}, {"Cupido", "Cupido"}, {"Hades", "Hades"}, {"Zeus", "Zeus"}, {"Kronos", "Kronos"},
        {"Apollon", "Apollon"}, {"Admetos", "Admetos"}, {"Vulcanus", "Vulcanus"}, {"Poseidon", "Poseidon"},
        {"Transpluto", "Transpluto"}};
    return v;
}

// ---- sane ranges -------------------------------------------------------------------

int ClampFontSize(int size) { return std::clamp(size, kMinFontSize, kMaxFontSize); }
int ClampLineWidth(int width) { return std::clamp(width, kMinLineWidth, kMaxLineWidth); }
// Non-finite values give nullopt, because std::clamp would return NaN unchanged, since every
// comparison with it is false.
std::optional<double> ClampRadius(double radius) {
    if (!std::isfinite(radius)) return std::nullopt;
    return std::clamp(radius, kMinRadius, kMaxRadius);
}

std::string DescribeProblem(const DesignValueProblem& p) {
    // For example: AngleLineWidth = "x": not an integer; kept the previous value.
    return p.Ident + " = \"" + p.Text + "\": " + p.Action;
}

// ---- the stored record ----------------------------------------------------------

namespace {

// Read and write both walk this table, so a stored file and the wheel stay matched key for key.
// PlanetWheel3's outer radius is stored under "PlanetWheel32ORR".
const RingKeys kRings[] = {{"AspectWheel", "AspectWheelORR"},     {"NumberWheel", "NumberWheelORR"},
                           {"PlanetWheel1", "PlanetWheel1ORR"},   {"PlanetWheel2", "PlanetWheel2ORR"},
                           {"PlanetWheel3", "PlanetWheel32ORR"},  {"PlanetWheel4", "PlanetWheel4ORR"},
                           {"HouseWheel", "HouseWheelORR"},       {"BoundWheel", "BoundWheelORR"},
                           {"TickWheel", "TickWheelORR"},         {"SignWheel", "SignWheelORR"},
                           {"TimeWheel1", "TimeWheel1ORR"},       {"TimeWheel2", "TimeWheel2ORR"}};

// Any prefix not listed is taken as a planet ring numbered by its last character, so
// "PlanetWheel3" selects ring 3.
TWheel& RingByPrefix(TCMDrawWheel& w, const std::string& prefix) {
    if (prefix == "AspectWheel") return w.AspectWheel;
    if (prefix == "NumberWheel") return w.NumberWheel;
    if (prefix == "HouseWheel") return w.HouseWheel;
    if (prefix == "BoundWheel") return w.BoundWheel;
    if (prefix == "TickWheel") return w.TickWheel;
    if (prefix == "SignWheel") return w.SignWheel;
    if (prefix == "TimeWheel1") return w.TimeWheel1;
    if (prefix == "TimeWheel2") return w.TimeWheel2;
    return w.PlanetWheel(prefix.back() - '0');
}

// A pointer to member lets one loop both read and write every font size in kFontFields.
struct IntField {
    const char* ident;
    int TCMDrawWheel::*member;
};
const IntField kFontFields[] = {
    {"DegreeFontSize", &TCMDrawWheel::DegreeFontSize},   {"GlyphFontSize", &TCMDrawWheel::GlyphFontSize},
    {"HouseDegFontSize", &TCMDrawWheel::HouseDegFontSize}, {"HouseMinFontSize", &TCMDrawWheel::HouseMinFontSize},
    {"InfoFontSize", &TCMDrawWheel::InfoFontSize},       {"AscensionFontSize", &TCMDrawWheel::AscensionFontSize},
    {"MinuteFontSize", &TCMDrawWheel::MinuteFontSize},   {"NumberFontSize", &TCMDrawWheel::NumberFontSize},
    {"PlanetFontSize", &TCMDrawWheel::PlanetFontSize},   {"RxFontSize", &TCMDrawWheel::RxFontSize},
    {"SignFontSize", &TCMDrawWheel::SignFontSize},
};

const char* const kKept = "kept the previous value";

// Reads the stored values with their checks and collects what did not read.
class RecordReader {
public:
    // Holds references only, so both the reader function and the problem list must outlive this
    // object.
    RecordReader(const DesignReader& read, std::vector<DesignValueProblem>& problems)
        : fRead(read), fProblems(problems) {}

    std::optional<std::string> Raw(std::string_view ident) const { return fRead(ident); }

    void Problem(std::string_view ident, const std::string& text, std::string action) {
        fProblems.push_back({std::string(ident), text, std::move(action)});
    }

    // An integer in [lo, hi]: outside it is clamped (clamp true) or refused.
    std::optional<int> Int(std::string_view ident, long long lo, long long hi, bool clamp) {
        // An absent ident gives nullopt and records no problem, leaving the wheel's value as it
        // was.
        auto raw = fRead(ident);
        if (!raw) return std::nullopt;
        bool ok = false;
        QString text = QString::fromStdString(*raw).trimmed();
        // When toLongLong fails but the text reads as a finite whole number, such as "1e30", it is
        // taken as the extreme of its sign. It is then clamped or refused like any other
        // out-of-range value. A fraction such as "2.5" is reported as not an integer.
        long long v = text.toLongLong(&ok);
        if (!ok) {
            // Beyond 64 bits still says which way it is out of range.
            double d = text.toDouble(&ok);
            if (!ok || !std::isfinite(d) || d != std::floor(d)) {
                Problem(ident, *raw, std::string("not an integer; ") + kKept);
                return std::nullopt;
            }
            v = d < 0 ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
        }
        // With range 0..8 and no clamp, "12" records not between 0 and 8 and returns nullopt. With
        // clamp, it returns 8 and still records the clamp.
        if (v < lo || v > hi) {
            if (!clamp) {
                Problem(ident, *raw, "not between " + std::to_string(lo) + " and " + std::to_string(hi) + "; " + kKept);
                return std::nullopt;
            }
            v = std::clamp(v, lo, hi);
            Problem(ident, *raw, "clamped to " + std::to_string(v));
        }
        // v now lies in [lo, hi], and every caller here passes int values for those bounds.
        return static_cast<int>(v);
    }

    // Any integer reads, and nonzero is true, so "2" gives true. Text such as "true" is refused.
    std::optional<bool> Bool(std::string_view ident) {
        auto raw = fRead(ident);
        if (!raw) return std::nullopt;
        bool ok = false;
        long long v = QString::fromStdString(*raw).trimmed().toLongLong(&ok);
        if (!ok) {
            Problem(ident, *raw, std::string("not 0 or 1; ") + kKept);
            return std::nullopt;
        }
        return v != 0;
    }

    std::optional<double> Radius(std::string_view ident) {
        auto raw = fRead(ident);
        if (!raw) return std::nullopt;
        bool ok = false;
        double v = QString::fromStdString(*raw).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            Problem(ident, *raw, std::string("not a number; ") + kKept);
            return std::nullopt;
        }
        // v is finite at this point, so ClampRadius always has a value here.
        double c = *ClampRadius(v);
        if (c != v) Problem(ident, *raw, "clamped to " + Num(c).toStdString());
        return c;
    }

    std::optional<TColor> Color(std::string_view ident) {
        auto raw = fRead(ident);
        if (!raw) return std::nullopt;
        // Leading and trailing spaces are trimmed before parsing; ColorFromText decides the
        // accepted forms.
        auto c = ColorFromText(QString::fromStdString(*raw).trimmed().toStdString());
        if (!c) Problem(ident, *raw, std::string("not a colour; ") + kKept);
        return c;
    }

private:
    const DesignReader& fRead;
    std::vector<DesignValueProblem>& fProblems;
};

// Captures s by reference, together with the key names of its current group at the time of this
// call. The reader must not outlive s, and s should stay in that group while the reader is used,
// because values are fetched from s's current group. The names are sorted for the binary searches
// below.
DesignReader GroupReader(QSettings& s) {
    // The group's names, listed once: most idents asked for are absent, and
    // each question to QSettings builds its whole key.
    QStringList names = s.childKeys();
    names.sort();
    return [&s, names = std::move(names)](std::string_view ident) -> std::optional<std::string> {
        // The idents are plain ASCII: looked up as they are, with no QString
        // made for each of the many that are absent.
        if (std::all_of(ident.begin(), ident.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            const QLatin1StringView key(ident.data(), static_cast<qsizetype>(ident.size()));
            auto it = std::lower_bound(names.begin(), names.end(), key, [](const QString& name, QLatin1StringView k) {
                return QString::compare(name, k) < 0;
            });
            if (it == names.end() || *it != key) return std::nullopt;
            return s.value(*it).toString().toStdString();
        }
        // Non-ASCII idents are decoded as UTF-8 and looked up as a full QString.
        QString key = QString::fromUtf8(ident.data(), static_cast<qsizetype>(ident.size()));
        if (!std::binary_search(names.begin(), names.end(), key)) return std::nullopt;
        return s.value(key).toString().toStdString();
    };
}

// Writes relative to s's current group. Like the reader, it keeps a reference to s.
DesignWriter GroupWriter(QSettings& s) {
    return [&s](std::string_view ident, const std::string& value) {
        s.setValue(QString::fromUtf8(ident.data(), static_cast<qsizetype>(ident.size())),
                   QString::fromStdString(value));
    };
}

std::string Bit(bool b) { return b ? "1" : "0"; }

}  // namespace

// Keys that are absent leave the wheel's current values in place. withStyles gates BoundType and
// HouseNumberStyle. The returned problems list every stored value that was refused or clamped.
std::vector<DesignValueProblem> ReadDrawWheel(const DesignReader& read, TCMDrawWheel& w, bool withStyles) {
    std::vector<DesignValueProblem> problems;
    RecordReader r(read, problems);
    // Read first because it decides where font-size problems go. An absent or unreadable value
    // means automatic sizing.
    bool autoSize = r.Bool("AutoSizeFont").value_or(true);
    {
        // With automatic sizes the stored sizes are only a record of the last
        // sizing (0 on a wheel never drawn): they are replaced below, so a
        // clamp of them is no news.
        std::vector<DesignValueProblem> fontProblems;
        // Under automatic sizing the font problems go into fontProblems, which is dropped at the
        // end of this block.
        RecordReader fonts(read, autoSize ? fontProblems : problems);
        for (const IntField& f : kFontFields)
            if (auto v = fonts.Int(f.ident, kMinFontSize, kMaxFontSize, true)) w.*(f.member) = *v;
        if (auto v = fonts.Int("HouseGlyFontSize", kMinFontSize, kMaxFontSize, true)) w.SetHouseGlyFontSize(*v);
    }
    if (auto b = r.Bool("AngleLinesOnly")) w.AngleLinesOnly = *b;
    if (auto v = r.Int("AngleLineWidth", kMinLineWidth, kMaxLineWidth, true)) w.AngleLineWidth = *v;
    // Style values become enums, so they are refused rather than clamped when out of range.
    if (auto v = r.Int("HouseLineStyle", 0, 8, false)) w.HouseLineStyle = static_cast<TPenStyle>(*v);
    if (auto v = r.Int("HouseLineWidth", kMinLineWidth, kMaxLineWidth, true)) w.HouseLineWidth = *v;
    if (auto v = r.Int("StdLineWidth", kMinLineWidth, kMaxLineWidth, true)) w.StdLineWidth = *v;
    if (withStyles) {
        if (auto v = r.Int("BoundType", 0, 2, false)) w.SetBoundType(static_cast<TBoundType>(*v));
        if (auto v = r.Int("HouseNumberStyle", 0, 2, false)) w.HouseNumberStyle = static_cast<THouseNumberStyle>(*v);
    }
    if (auto c = r.Color("RxColor")) w.RxColor = *c;
    if (auto b = r.Bool("DegreeAsPortion")) w.DegreeAsPortion = *b;
    // Stored as text. Absent or unknown text falls back to asShowAll without recording a problem.
    std::string style = r.Raw("AspectStyle").value_or("asShowAll");
    w.AspectWheel.AspectStyle = style == "asHellenistic"      ? TAspectStyle::asHellenistic
                                : style == "asPlatic"         ? TAspectStyle::asPlatic
                                : style == "asShowAscensions" ? TAspectStyle::asShowAscensions
                                                              : TAspectStyle::asShowAll;
    // Each ring reads its inner radius, outer radius and visibility under keys such as
    // "PlanetWheel2IRR" and "PlanetWheel2Visible".
    for (const RingKeys& k : kRings) {
        std::string prefix = k.prefix;
        TWheel& ring = RingByPrefix(w, prefix);
        if (auto v = r.Radius(prefix + "IRR")) ring.InnerRingRadius = *v;
        if (auto v = r.Radius(k.outerIdent)) ring.OuterRingRadius = *v;
        if (auto b = r.Bool(prefix + "Visible")) ring.Visible = *b;
        // rfind at position 0 is a prefix test. For these prefixes RingByPrefix returns a planet
        // ring, which the cast relies on.
        if (prefix.rfind("PlanetWheel", 0) == 0)
            if (auto v = r.Int(prefix + "ListType", 0, 2, false))
                static_cast<TPlanetWheel&>(ring).PlanetListType = static_cast<TListType>(*v);
    }
    if (auto b = r.Bool("ShowSignGlyphs")) w.HouseWheel.ShowSignGlyphs = *b;
    // Last, so the sizes follow the radii just read.
    w.SetAutoSizeFont(autoSize);
    return problems;
}

// Writes every key that ReadDrawWheel reads, in the same text forms, so a written group reads back
// to the same settings. Font sizes are written even under automatic sizing.
void WriteDrawWheel(const DesignWriter& write, const TCMDrawWheel& w, bool withStyles) {
    for (const IntField& f : kFontFields) write(f.ident, std::to_string(w.*(f.member)));
    write("HouseGlyFontSize", std::to_string(w.HouseGlyFontSize()));
    write("AutoSizeFont", Bit(w.AutoSizeFont()));
    write("AngleLinesOnly", Bit(w.AngleLinesOnly));
    write("AngleLineWidth", std::to_string(w.AngleLineWidth));
    write("HouseLineStyle", std::to_string(static_cast<int>(w.HouseLineStyle)));
    write("HouseLineWidth", std::to_string(w.HouseLineWidth));
    write("StdLineWidth", std::to_string(w.StdLineWidth));
    if (withStyles) {
        write("BoundType", std::to_string(static_cast<int>(w.BoundType())));
        write("HouseNumberStyle", std::to_string(static_cast<int>(w.HouseNumberStyle)));
    }
    write("RxColor", ColorToText(w.RxColor));
    write("DegreeAsPortion", Bit(w.DegreeAsPortion));
    // Indexed by the enum's integer value. ReadDrawWheel maps these same four texts back.
    static const char* const kStyles[] = {"asHellenistic", "asPlatic", "asShowAscensions", "asShowAll"};
    write("AspectStyle", kStyles[static_cast<int>(w.AspectWheel.AspectStyle)]);
    auto& mw = const_cast<TCMDrawWheel&>(w);  // the ring look-up is shared with reading
    for (const RingKeys& k : kRings) {
        std::string prefix = k.prefix;
        const TWheel& ring = RingByPrefix(mw, prefix);
        write(prefix + "IRR", Num(ring.InnerRingRadius).toStdString());
        write(k.outerIdent, Num(ring.OuterRingRadius).toStdString());
        write(prefix + "Visible", Bit(ring.Visible));
        if (prefix.rfind("PlanetWheel", 0) == 0)
            write(prefix + "ListType",
                  std::to_string(static_cast<int>(static_cast<const TPlanetWheel&>(ring).PlanetListType)));
    }
    write("ShowSignGlyphs", Bit(w.HouseWheel.ShowSignGlyphs));
}

// Reads the group s currently has open, including the style settings.
std::vector<DesignValueProblem> ReadDrawWheel(QSettings& s, TCMDrawWheel& w) {
    return ReadDrawWheel(GroupReader(s), w, true);
}

void WriteDrawWheel(QSettings& s, const TCMDrawWheel& w) { WriteDrawWheel(GroupWriter(s), w, true); }

// Colours are keyed by each choice's Ident in DefaultColors and glyph codes in DefaultGlyphs. Each
// reader is made inside its group, because GroupReader lists the keys of the current group. Glyph
// codes outside 0..255 are reported and kept unchanged, while codes for stored-only choices are
// read but change nothing.
std::vector<DesignValueProblem> ReadColorsAndGlyphs(QSettings& s, TCMDrawWheel& w) {
    std::vector<DesignValueProblem> problems;
    s.beginGroup("DefaultColors");
    {
        DesignReader read = GroupReader(s);
        RecordReader r(read, problems);
        const auto& colours = DesignColors();
        for (int i = 0; i < static_cast<int>(colours.size()); ++i)
            if (auto c = r.Color(colours[i].Ident)) SetDesignColor(w, i, *c);
    }
    // The reader lives inside the braces above, so it is never used after its group is closed.
    s.endGroup();
    s.beginGroup("DefaultGlyphs");
    {
        DesignReader read = GroupReader(s);
        RecordReader r(read, problems);
        const auto& glyphs = DesignGlyphs();
        for (int i = 0; i < static_cast<int>(glyphs.size()); ++i)
            if (auto v = r.Int(glyphs[i].Ident, 0, 255, false)) SetDesignGlyph(w, i, *v);
    }
    s.endGroup();
    return problems;
}

// Returns false only when the file is unreadable or QSettings reports an error. The drawing group
// is chosen by chart count, so two charts read "DrawWheel2", and a file without that group still
// supplies colours and glyphs.
bool ApplyDesignFile(const QString& path, TCMDrawWheel& w, std::vector<DesignValueProblem>* problems) {
    if (!QFileInfo(path).isReadable()) return false;
    QSettings s(path, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return false;
    std::vector<DesignValueProblem> found;
    QString group = QStringLiteral("DrawWheel%1").arg(w.ChartCount());
    if (s.childGroups().contains(group)) {
        s.beginGroup(group);
        found = ReadDrawWheel(s, w);
        s.endGroup();
    }
    auto more = ReadColorsAndGlyphs(s, w);
    found.insert(found.end(), more.begin(), more.end());
    // Problems are appended to what the caller already holds, and are dropped when the pointer is
    // null.
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
    return true;
}

}  // namespace quorvel
