#include "drawing/WheelDesign.h"

#include <QFileInfo>
#include <array>
#include <cstdio>
#include <string>

#include "drawing/CMDrawWheel.h"

namespace quorvel {

namespace {

using namespace colors;
using P = WheelPoint;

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
    {P::Moon, "clMoon", clMoneyGreen, "MoonGlyph", 209},
    {P::Mercury, "clMercury", clGreen, "MercuryGlyph", 210},
    {P::Venus, "clVenus", clAqua, "VenusGlyph", 211},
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
    {P::Fortune, "clFortune", clMoneyGreen, "FortuneGlyph", 235},
    {P::Spirit, "clSpirit", clOlive, "SpiritGlyph", 236},
    {P::Necessity, "clNecessity", clGreen, "NecessityGlyph", 237},
    {P::Eros, "clEros", clAqua, "ErosGlyph", 238},
    {P::Courage, "clCourage", clRed, "CourageGlyph", 239},
    {P::Victory, "clVictory", clFuchsia, "VictoryGlyph", 240},
    {P::Nemesis, "clNemesis", clBlack, "NemesisGlyph", 241},
    {P::Exalt, "clExalt", clBlack, "ExaltationGlyph", 184},
    {P::Basis, "clBasis", clBlack, "BasisGlyph", 233},
    {P::Chiron, "clChiron", clLime, "ChironGlyph", 221},
    {P::Ceres, "clCeres", clMoneyGreen, "CeresGlyph", 220},
    {P::Pallas, "clPallas", clBlue, "PallasGlyph", 227},
    {P::Juno, "clJuno", clLime, "JunoGlyph", 224},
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

const char* const kSignNames[12] = {"Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo",
                                    "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
const TColor kSignColors[12] = {clRed, clGreen, clTeal, clMoneyGreen, clOlive, clMedGray,
                                clBlue, clMaroon, clPurple, clBlack, clBlack, clNavy};
const int kSignGlyphs[12] = {192, 193, 194, 195, 196, 197, 198, 199, 200, 243, 202, 203};
const char* const kBoundIdents[7] = {"clSunBound", "clMoonBound", "clMercuryBound", "clVenusBound",
                                     "clMarsBound", "clJupiterBound", "clSaturnBound"};
const TColor kBoundColors[7] = {clYellow, clMoneyGreen, clLime, clAqua, clRed, clFuchsia, clBlack};

// Applies a glyph code to a point, and to the bound record of a planet.
void SetPointGlyph(TCMDrawWheel& w, P p, int code) {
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
    chartCount = chartCount < 1 ? 1 : (chartCount > 4 ? 4 : chartCount);
    w.SetChartCount(chartCount);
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
    static constexpr double kShare[4][4] = {{1.0, 0, 0, 0}, {0.58, 0.42, 0, 0}, {0.42, 0.30, 0.28, 0},
                                            {0.34, 0.23, 0.22, 0.21}};
    double r = bottom;
    for (int k = 1; k <= 4; ++k) {
        TPlanetWheel& pw = w.PlanetWheel(k);
        if (k <= chartCount) {
            double width = (top - bottom) * kShare[chartCount - 1][k - 1];
            ring(pw, r, r + width);
            r += width;
        } else {
            ring(pw, 0, 0, false);
        }
        pw.PlanetListType = k == 1 ? (chartCount <= 2 ? TListType::plFull : TListType::plDegreeOnly)
                                   : (chartCount == 2 ? TListType::plDegreeOnly : TListType::plGlyphOnly);
        if (chartCount >= 3 && k == 1) pw.PlanetListType = TListType::plDegreeOnly;
    }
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
    w.SetUseWholeSignHouses(chartCount == 1);

    // Points: the seven planets, the nodes, the modern planets, Fortune and
    // Spirit in the first ring; outer rings keep the planets and nodes.
    static constexpr P kRing1[] = {P::Sun, P::Moon, P::Mercury, P::Venus, P::Mars, P::Jupiter, P::Saturn,
                                   P::Uranus, P::Neptune, P::Pluto, P::NN, P::SN, P::Fortune, P::Spirit};
    static constexpr P kOuter[] = {P::Sun, P::Moon, P::Mercury, P::Venus, P::Mars, P::Jupiter, P::Saturn,
                                   P::Uranus, P::Neptune, P::Pluto, P::NN};
    for (int k = 1; k <= 4; ++k) {
        TCMGlyphSeparation& sep = w.GlyphSeparation(k);
        for (int i = 0; i < kWheelPointCount; ++i) sep.SetVisible(PointAt(i), false);
        if (k == 1)
            for (P p : kRing1) sep.SetVisible(p, true);
        else
            for (P p : kOuter) sep.SetVisible(p, true);
    }
}

// ---- the stored record ----------------------------------------------------------

namespace {

const RingKeys kRings[] = {{"AspectWheel", "AspectWheelORR"},     {"NumberWheel", "NumberWheelORR"},
                           {"PlanetWheel1", "PlanetWheel1ORR"},   {"PlanetWheel2", "PlanetWheel2ORR"},
                           {"PlanetWheel3", "PlanetWheel32ORR"},  {"PlanetWheel4", "PlanetWheel4ORR"},
                           {"HouseWheel", "HouseWheelORR"},       {"BoundWheel", "BoundWheelORR"},
                           {"TickWheel", "TickWheelORR"},         {"SignWheel", "SignWheelORR"},
                           {"TimeWheel1", "TimeWheel1ORR"},       {"TimeWheel2", "TimeWheel2ORR"}};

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

bool ReadInt(QSettings& s, const char* key, int& out) {
    if (!s.contains(key)) return false;
    bool ok = false;
    int v = s.value(key).toString().trimmed().toInt(&ok);
    if (ok) out = v;
    return ok;
}

bool ReadBool(QSettings& s, const char* key, bool& out) {
    int v;
    if (!ReadInt(s, key, v)) return false;
    out = v != 0;
    return true;
}

bool ReadReal(QSettings& s, const char* key, double& out) {
    if (!s.contains(key)) return false;
    bool ok = false;
    double v = s.value(key).toString().trimmed().toDouble(&ok);
    if (ok) out = v;
    return ok;
}

// The sane ranges of sizes, widths and radii. A stored value outside them is
// refused (the renderer keeps its own) and its ident named, so no value of a
// file can overflow a text height or a pixel coordinate.
constexpr int kMaxFontSize = 400;
constexpr int kMaxLineWidth = 50;
constexpr double kMaxRadius = 2.0;  // radii are fractions of the half width

bool ReadIntIn(QSettings& s, const char* key, int& out, int lo, int hi, QStringList* bad) {
    int v;
    if (!ReadInt(s, key, v)) return false;
    if (v < lo || v > hi) {
        if (bad) *bad << QString::fromLatin1(key);
        return false;
    }
    out = v;
    return true;
}

void ReadRadius(QSettings& s, const char* key, double& out, QStringList* bad) {
    double v;
    if (!ReadReal(s, key, v)) return;
    if (!(v >= 0.0 && v <= kMaxRadius)) {  // NaN too
        if (bad) *bad << QString::fromLatin1(key);
        return;
    }
    out = v;
}

}  // namespace

void ReadDrawWheel(QSettings& s, TCMDrawWheel& w, QStringList* badIdents) {
    for (const IntField& f : kFontFields) ReadIntIn(s, f.ident, w.*(f.member), 0, kMaxFontSize, badIdents);
    int v;
    if (ReadIntIn(s, "HouseGlyFontSize", v, 0, kMaxFontSize, badIdents)) w.SetHouseGlyFontSize(v);
    bool autoSize = true;
    ReadBool(s, "AutoSizeFont", autoSize);
    bool b;
    if (ReadBool(s, "AngleLinesOnly", b)) w.AngleLinesOnly = b;
    ReadIntIn(s, "AngleLineWidth", w.AngleLineWidth, 0, kMaxLineWidth, badIdents);
    if (ReadInt(s, "HouseLineStyle", v) && v >= 0 && v <= 8) w.HouseLineStyle = static_cast<TPenStyle>(v);
    ReadIntIn(s, "HouseLineWidth", w.HouseLineWidth, 0, kMaxLineWidth, badIdents);
    ReadIntIn(s, "StdLineWidth", w.StdLineWidth, 0, kMaxLineWidth, badIdents);
    if (ReadInt(s, "BoundType", v) && v >= 0 && v <= 2) w.SetBoundType(static_cast<TBoundType>(v));
    if (ReadInt(s, "HouseNumberStyle", v) && v >= 0 && v <= 2)
        w.HouseNumberStyle = static_cast<THouseNumberStyle>(v);
    if (s.contains("RxColor"))
        if (auto c = ColorFromText(s.value("RxColor").toString().toStdString())) w.RxColor = *c;
    if (ReadBool(s, "DegreeAsPortion", b)) w.DegreeAsPortion = b;
    QString style = s.value("AspectStyle", "asShowAll").toString();
    w.AspectWheel.AspectStyle = style == "asHellenistic"      ? TAspectStyle::asHellenistic
                                : style == "asPlatic"         ? TAspectStyle::asPlatic
                                : style == "asShowAscensions" ? TAspectStyle::asShowAscensions
                                                              : TAspectStyle::asShowAll;
    for (const RingKeys& k : kRings) {
        std::string prefix = k.prefix;
        TWheel& ring = RingByPrefix(w, prefix);
        ReadRadius(s, (prefix + "IRR").c_str(), ring.InnerRingRadius, badIdents);
        ReadRadius(s, k.outerIdent, ring.OuterRingRadius, badIdents);
        ReadBool(s, (prefix + "Visible").c_str(), ring.Visible);
        if (prefix.rfind("PlanetWheel", 0) == 0 && ReadInt(s, (prefix + "ListType").c_str(), v) && v >= 0 && v <= 2)
            static_cast<TPlanetWheel&>(ring).PlanetListType = static_cast<TListType>(v);
    }
    if (ReadBool(s, "ShowSignGlyphs", b)) w.HouseWheel.ShowSignGlyphs = b;
    // Last, so the sizes follow the radii just read.
    w.SetAutoSizeFont(autoSize);
}

void WriteDrawWheel(QSettings& s, const TCMDrawWheel& w) {
    for (const IntField& f : kFontFields) s.setValue(f.ident, QString::number(w.*(f.member)));
    s.setValue("HouseGlyFontSize", QString::number(w.HouseGlyFontSize()));
    s.setValue("AutoSizeFont", w.AutoSizeFont() ? "1" : "0");
    s.setValue("AngleLinesOnly", w.AngleLinesOnly ? "1" : "0");
    s.setValue("AngleLineWidth", QString::number(w.AngleLineWidth));
    s.setValue("HouseLineStyle", QString::number(static_cast<int>(w.HouseLineStyle)));
    s.setValue("HouseLineWidth", QString::number(w.HouseLineWidth));
    s.setValue("StdLineWidth", QString::number(w.StdLineWidth));
    s.setValue("BoundType", QString::number(static_cast<int>(w.BoundType())));
    s.setValue("HouseNumberStyle", QString::number(static_cast<int>(w.HouseNumberStyle)));
    s.setValue("RxColor", QString::fromStdString(ColorToText(w.RxColor)));
    s.setValue("DegreeAsPortion", w.DegreeAsPortion ? "1" : "0");
    static const char* const kStyles[] = {"asHellenistic", "asPlatic", "asShowAscensions", "asShowAll"};
    s.setValue("AspectStyle", kStyles[static_cast<int>(w.AspectWheel.AspectStyle)]);
    auto& mw = const_cast<TCMDrawWheel&>(w);  // the ring look-up is shared with reading
    for (const RingKeys& k : kRings) {
        std::string prefix = k.prefix;
        const TWheel& ring = RingByPrefix(mw, prefix);
        s.setValue(QString::fromStdString(prefix + "IRR"), Num(ring.InnerRingRadius));
        s.setValue(k.outerIdent, Num(ring.OuterRingRadius));
        s.setValue(QString::fromStdString(prefix + "Visible"), ring.Visible ? "1" : "0");
        if (prefix.rfind("PlanetWheel", 0) == 0)
            s.setValue(QString::fromStdString(prefix + "ListType"),
                       QString::number(static_cast<int>(static_cast<const TPlanetWheel&>(ring).PlanetListType)));
    }
    s.setValue("ShowSignGlyphs", w.HouseWheel.ShowSignGlyphs ? "1" : "0");
}

void ReadColorsAndGlyphs(QSettings& s, TCMDrawWheel& w) {
    auto color = [&](const char* ident, TColor& target) {
        if (!s.contains(ident)) return;
        if (auto c = ColorFromText(s.value(ident).toString().toStdString())) target = *c;
    };
    s.beginGroup("DefaultColors");
    color("clForeground", w.ForegroundColor);
    color("clBackground", w.BackgroundColor);
    color("clSignRing", w.SignRingColor);
    color("clHouseRing", w.HouseRingColor);
    color("clPlanetRing", w.PlanetRingColor);
    color("clNumberRing", w.NumberRingColor);
    for (int i = 0; i < 12; ++i) color((std::string("cl") + kSignNames[i]).c_str(), w.SignRecord(i + 1).Color);
    for (int i = 0; i < 7; ++i) color(kBoundIdents[i], w.BoundRecord(i).Color);
    for (const PointDefault& d : kPointDefaults) color(d.colorIdent, w.PointRecord(d.point).Color);
    color("RxColor", w.RxColor);
    color("SoftAspColor", w.AspectWheel.SoftAspectColor);
    color("HardAspColor", w.AspectWheel.HardAspectColor);
    s.endGroup();

    s.beginGroup("DefaultGlyphs");
    int v;
    for (int i = 0; i < 12; ++i)
        if (ReadInt(s, (std::string(kSignNames[i]) + "Glyph").c_str(), v) && v >= 0 && v <= 255)
            w.SignRecord(i + 1).SetGlyphChar(static_cast<unsigned char>(v));
    for (const PointDefault& d : kPointDefaults)
        if (ReadInt(s, d.glyphIdent, v) && v >= 0 && v <= 255) SetPointGlyph(w, d.point, v);
    if (ReadInt(s, "PNLFullGlyph", v) && v >= 0 && v <= 255)
        w.PointRecord(P::PNL).SetAltGlyphChar(static_cast<unsigned char>(v));
    s.endGroup();
}

bool ApplyDesignFile(const QString& path, TCMDrawWheel& w, QStringList* badIdents) {
    if (!QFileInfo(path).isReadable()) return false;
    QSettings s(path, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return false;
    QString group = QStringLiteral("DrawWheel%1").arg(w.ChartCount());
    if (s.childGroups().contains(group)) {
        s.beginGroup(group);
        ReadDrawWheel(s, w, badIdents);
        s.endGroup();
    }
    ReadColorsAndGlyphs(s, w);
    return true;
}

}  // namespace quorvel
