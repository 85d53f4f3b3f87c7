#pragma once
// TCMDrawWheel paints the round chart of one to four charts. It owns its
// rings, one glyph separation per planet ring, the hit regions and one
// colour-and-glyph record per drawable item, and its own drawing frame.
// CalculateWheelCoordinates sizes the fonts and computes every point;
// DrawImage paints onto any QPainter device (image, SVG, PDF).
#include <QObject>
#include <QImage>
#include <QRectF>
#include <array>
#include <memory>
#include <string>

#include "drawing/CMGlyphSeparation.h"
#include "drawing/CMHints.h"
#include "drawing/ColorGlyph.h"
#include "calculation/ChartValue.h"
#include "drawing/WheelRings.h"

class QPainter;

namespace quorvel {

class TCMChartData;
class TCMSwephInt;

class TCMDrawWheel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int ChartCount READ ChartCount WRITE SetChartCount)
    Q_PROPERTY(int CanvasWidth READ CanvasWidth WRITE SetCanvasWidth)
    Q_PROPERTY(int HouseSystem READ HouseSystem WRITE SetHouseSystem)
    Q_PROPERTY(bool UseWholeSignHouses READ UseWholeSignHouses WRITE SetUseWholeSignHouses)
    Q_PROPERTY(bool IsDiurnal READ IsDiurnal WRITE SetIsDiurnal)
    Q_PROPERTY(bool DegreeAsPortion MEMBER DegreeAsPortion)
    Q_PROPERTY(bool AutoSizeFont READ AutoSizeFont WRITE SetAutoSizeFont)
    Q_PROPERTY(bool AngleLinesOnly MEMBER AngleLinesOnly)
    Q_PROPERTY(int StdLineWidth MEMBER StdLineWidth)
    Q_PROPERTY(int HouseLineWidth MEMBER HouseLineWidth)
    Q_PROPERTY(int AngleLineWidth MEMBER AngleLineWidth)
    Q_PROPERTY(int SignFontSize MEMBER SignFontSize)
    Q_PROPERTY(int PlanetFontSize MEMBER PlanetFontSize)
    Q_PROPERTY(int HouseDegFontSize MEMBER HouseDegFontSize)
    Q_PROPERTY(int HouseGlyFontSize READ HouseGlyFontSize WRITE SetHouseGlyFontSize)
    Q_PROPERTY(int HouseMinFontSize MEMBER HouseMinFontSize)
    Q_PROPERTY(int NumberFontSize MEMBER NumberFontSize)
    Q_PROPERTY(int DegreeFontSize MEMBER DegreeFontSize)
    Q_PROPERTY(int GlyphFontSize MEMBER GlyphFontSize)
    Q_PROPERTY(int MinuteFontSize MEMBER MinuteFontSize)
    Q_PROPERTY(int RxFontSize MEMBER RxFontSize)
    Q_PROPERTY(int InfoFontSize MEMBER InfoFontSize)
    Q_PROPERTY(int AscensionFontSize MEMBER AscensionFontSize)
    Q_PROPERTY(int HintZone MEMBER HintZone)

public:
    explicit TCMDrawWheel(QObject* parent = nullptr);
    ~TCMDrawWheel() override;

    // ---- charts and components ----
    int ChartCount() const { return fChartCount; }
    void SetChartCount(int n) { fChartCount = n < 1 ? 1 : (n > 4 ? 4 : n); }
    // The renderer paints cast values and never steps an ephemeris: the aspect
    // ring shows the perfections chart 1's value carries.
    const TCMChartData* BirthChart(int k) const { return fCharts.at(k - 1); }  // 1..4
    const TChartValuePtr& ChartValue(int k) const { return fValues.at(k - 1); }
    // Wheel k draws `value` (kept alive by the renderer); null forgets it.
    void SetChartValue(int k, TChartValuePtr value);
    // A chart held elsewhere, with the aspects of chart 1 as its cast found
    // them (CastAspects). Without them the aspect ring names the aspects by
    // sign, and none of them perfects.
    void SetBirthChart(int k, const TCMChartData* chart, TAspectResults aspects = {});
    // Pixels per inch of the window that shows the wheel; 0 = none (text
    // heights are then point size + 4).
    int PixelsPerInch() const { return fPpi; }
    void SetPixelsPerInch(int ppi) { fPpi = ppi; }

    TCMHints& HintCol() { return fHints; }
    const TCMHints& HintCol() const { return fHints; }
    TCMGlyphSeparation& GlyphSeparation(int k) { return fSeparation.at(k - 1); }  // 1..4
    const TCMGlyphSeparation& GlyphSeparation(int k) const { return fSeparation.at(k - 1); }

    TSignWheel SignWheel;
    TTickWheel TickWheel;
    TBoundWheel BoundWheel;
    THouseWheel HouseWheel;
    THouseWheel NumberWheel;
    std::array<TPlanetWheel, 4> PlanetWheels;
    TAspectWheel AspectWheel;
    TTimeWheel TimeWheel1;
    TTimeWheel TimeWheel2;
    TPlanetWheel& PlanetWheel(int k) { return PlanetWheels.at(k - 1); }  // 1..4
    const TPlanetWheel& PlanetWheel(int k) const { return PlanetWheels.at(k - 1); }
    const TDrawingFrame& Frame() const { return fFrame; }

    // ---- frame setters ----
    int CanvasWidth() const { return fCanvasWidth; }
    void SetCanvasWidth(int w);
    TOrientationType Orientation() const { return fOrientation; }
    // Computes the reference longitude from the positions held now: set the
    // positions first.
    void SetOrientation(TOrientationType o);
    double AscendantPos() const { return fFrame.Ascendant; }
    void SetAscendantPos(double v) { fFrame.Ascendant = v; }
    double MidheavenPos() const { return fFrame.Midheaven; }
    void SetMidheavenPos(double v) { fFrame.Midheaven = v; }
    double FortunePos() const { return fFrame.Fortune; }
    void SetFortunePos(double v) { fFrame.Fortune = v; }
    bool UseWholeSignHouses() const { return fFrame.WholeSign; }
    void SetUseWholeSignHouses(bool v) { fFrame.WholeSign = v; }
    TBoundType BoundType() const { return fFrame.BoundType; }
    void SetBoundType(TBoundType t) { fFrame.BoundType = t; }
    bool IsDiurnal() const { return fFrame.Diurnal; }
    void SetIsDiurnal(bool v) { fFrame.Diurnal = v; }
    bool AutoSizeFont() const { return fAutoSizeFont; }
    // Setting it true sizes the fonts at once.
    void SetAutoSizeFont(bool v);
    int HouseGlyFontSize() const { return fHouseGlyFontSize; }
    // Also recomputes the cusp notes' spacer.
    void SetHouseGlyFontSize(int v);
    int HouseSystem() const { return fHouseSystem; }
    void SetHouseSystem(int v) { fHouseSystem = v; }

    // ---- published settings ----
    THouseNumberStyle HouseNumberStyle = THouseNumberStyle::hnTopical;
    bool DegreeAsPortion = false;
    bool AngleLinesOnly = false;
    int StdLineWidth = 1, HouseLineWidth = 1, AngleLineWidth = 1;
    TPenStyle HouseLineStyle = TPenStyle::psDashDot;
    int SignFontSize = 24, PlanetFontSize = 22;
    int HouseDegFontSize = 10, HouseMinFontSize = 8;
    int NumberFontSize = 10, DegreeFontSize = 10, GlyphFontSize = 12, MinuteFontSize = 8, RxFontSize = 8;
    int InfoFontSize = 10, AscensionFontSize = 14;
    TColor ForegroundColor = colors::clBlack;
    TColor BackgroundColor = colors::clWhite;
    TColor SignRingColor = colors::clWhite, HouseRingColor = colors::clWhite, PlanetRingColor = colors::clWhite,
           NumberRingColor = colors::clWhite;
    TColor RxColor = colors::clRed;
    std::array<std::string, 12> TopicHouse, FortuneHouse;  // 1..12 at index 0..11
    std::string Aspect, ShortAspect, AspectGly;
    int AspectOrb = 0;
    int HintZone = 30;

    // ---- colour-and-glyph records ----
    TColorGlyph& SignRecord(int sign) { return fSigns.at(sign - 1); }  // 1..12
    const TColorGlyph& SignRecord(int sign) const { return fSigns.at(sign - 1); }
    TColorGlyph& BoundRecord(int planet) { return fBounds.at(planet); }  // 0 Sun .. 6 Saturn
    const TColorGlyph& BoundRecord(int planet) const { return fBounds.at(planet); }
    TColorGlyph& PointRecord(WheelPoint p) { return fPoints[Index(p)]; }
    const TColorGlyph& PointRecord(WheelPoint p) const { return fPoints[Index(p)]; }
    TColorGlyph PlanetaryHr, PlanetaryDy;

    // ---- work ----
    int TextHeight(int pointSize) const;
    void CalculateWheelCoordinates();
    // Paints onto the painter's device; `client` is the area to clear.
    void DrawImage(QPainter& painter, int clientWidth, int clientHeight);
    // An image of CanvasWidth square at a device pixel ratio (1 for files,
    // the screen's for windows).
    QImage DrawToImage(qreal devicePixelRatio = 1.0);

    // The aspects of the last DrawImage, pair by pair (for callers that list them).
    struct DrawnAspect {
        int planetA = 0, planetB = 0;
        TAspectTestimony testimony;
        bool drawn = false;
    };
    const std::vector<DrawnAspect>& LastAspects() const { return fLastAspects; }

    // Where every text of the last DrawImage landed: its ink rectangle and
    // the part of the wheel that wrote it, so a layout can be checked.
    enum class TextGroup { Sign, HouseNote, Planet, HouseNumber, Aspect, Ascension, Info };
    struct DrawnText {
        QRectF Ink;
        std::string Text;
        TextGroup Group = TextGroup::Info;
        int Ring = 0;  // the planet ring (1..4) or the info block's wheel number
    };
    const std::vector<DrawnText>& LastTexts() const { return fLastTexts; }
    // The radius in pixels of the outermost visible ring: the information
    // blocks keep outside it.
    double OuterRimPixels() const;

private:
    void AutoSizeFonts();
    void ComputeTextOffsets();
    int RingFontSize(const TWheel& ring) const;
    int ElementFontSize(int column) const;
    void LoadPlanetRing(int k);

    // Painting steps (CMDrawWheelPaint.cpp).
    void PaintSignRing(QPainter& p);
    void PaintTickRing(QPainter& p);
    void PaintBoundRing(QPainter& p);
    void PaintHouseRing(QPainter& p);
    void PaintPlanetRing(QPainter& p, int k);
    void PaintCuspAndAngleLines(QPainter& p);
    void PaintNumberRing(QPainter& p);
    void PaintAspectRing(QPainter& p);
    void PaintAscensionTable(QPainter& p);
    void PaintInfoBlock(QPainter& p);
    std::string HouseNumberText(int i) const;

    TDrawingFrame fFrame;
    int fChartCount = 1;
    std::array<const TCMChartData*, 4> fCharts{};
    std::array<TChartValuePtr, 4> fValues;
    TAspectResults fChart1Aspects;  // of a chart 1 without a value
    int fPpi = 0;
    TCMHints fHints;
    std::array<TCMGlyphSeparation, 4> fSeparation;
    int fCanvasWidth = 0;
    TOrientationType fOrientation = TOrientationType::otAscendant;
    bool fAutoSizeFont = true;
    int fHouseGlyFontSize = 12;
    int fHouseSystem = 0;
    std::array<TColorGlyph, 12> fSigns;
    std::array<TColorGlyph, 7> fBounds;
    std::array<TColorGlyph, kWheelPointCount> fPoints;
    std::vector<DrawnAspect> fLastAspects;
    std::vector<DrawnText> fLastTexts;
};

}  // namespace quorvel
