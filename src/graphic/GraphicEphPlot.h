#pragma once
// The graphic ephemeris plot: the frame, the degree scale, the time band, the
// natal lines and, step by step, the transit curves with their heliacal gaps
// and phase dots. The plot is built as a list of drawing primitives in canvas
// pixels, so that the window can paint it as it grows and the same list can
// be painted again into a PNG, SVG or PDF file or onto a printer.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "calculation/CMHeliacal.h"
#include "drawing/CMGlyphSeparation.h"
#include "drawing/CMHints.h"
#include "drawing/ColorGlyph.h"
#include "graphic/CMGraphicEph.h"

namespace quorvel {

enum class TGraphPeriodUnit { Years, Months };
enum class TGraphInterval { QuarterDay, Daily, Weekly, Monthly };

// Sun .. Pluto and the North Node are plotted as curves; the Ascendant and the
// Midheaven only as natal lines.
inline constexpr int kGraphNatalPoints = 13;
inline constexpr int kGraphTransitBodies = 11;
inline constexpr int kGraphPhaseFinders = 6;  // Moon .. Saturn

struct TGraphPointInfo {
    const char* Name;       // "Sun" ... "Midheaven"
    unsigned char Glyph;    // code in the glyph font
    WheelPoint Point;       // for the glyph separation
    int PhaseFinder;        // 0 (Moon) .. 5 (Saturn), or -1
    bool HiddenWhenCurtailed;  // besides "Under Beams"
    bool SignedWrap;        // the Sun and the Moon only ever leave at the bottom edge
    bool JumpWhenRetrograde;
};
// 0 Sun .. 9 Pluto, 10 North Node, 11 Ascendant, 12 Midheaven.
const TGraphPointInfo& GraphPointInfo(int i);

double PeriodLengthDays(int value, TGraphPeriodUnit unit);
double IntervalDays(TGraphInterval interval);
// The moments of the drawing steps: start, start + step, ... up to end (included).
std::vector<double> GraphStepDates(double startJD, double endJD, double stepDays);

// Folds a longitude onto the dial: (0, dial] for positive longitudes, the
// 360 dial unchanged.
double ReduceToDial(double longitude, int dial);
int DialTickCount(int dial);      // 5-degree ticks: 72, 36, 18, 9
int DialLabelEvery(int dial);     // every 6th tick, every 3rd on the 45 dial
double DialGlyphFactor(int dial); // 1, 0.5, 0.25, 0.125
// Where a curve that leaves the bottom edge re-enters at the top.
int CrossingAbscissa(int xp, int yp, int x, int y, int yB);
// The "Glyph Separation" text: a whole number of degrees, scaled by the dial.
// False with the platform's conversion message for any other text.
bool ReadGlyphSeparation(const std::string& text, int dial, double& degrees, std::string& error);

struct TGraphicEphColors {
    TColor Foreground = colors::clBlack;
    TColor Background = colors::clWhite;
    std::array<TColor, kGraphNatalPoints> Points{};  // Sun .. Pluto, North Node, Ascendant, Midheaven
};
// The chart designer's default colours.
TGraphicEphColors DefaultGraphicEphColors();

struct TGraphicEphRequest {
    double StartJD = 0;     // universal time
    double ZoneHours = 0;   // west positive: local dates of the time band and the hover texts
    int DateOrder = 0;      // of those dates (time/DateText.h orders)
    int PeriodValue = 1;
    TGraphPeriodUnit Unit = TGraphPeriodUnit::Years;
    TGraphInterval Interval = TGraphInterval::Daily;
    int Dial = 90;
    std::string GlyphSeparation = "8";
    bool ShowHeliacal = true;
    std::array<bool, kGraphNatalPoints> NatalVisible{true, true, true, true, true, true, true,
                                                     true, true, true, true, true, true};
    std::array<bool, kGraphTransitBodies> TransitVisible{true, false, true, true, true, true,
                                                         true, true, true, true, true};
    std::array<double, kGraphNatalPoints> Natal{};  // ecliptic longitudes of the first chart
    TGraphicEphColors Colors;

    double EndJD() const { return StartJD + PeriodLengthDays(PeriodValue, Unit); }
    std::vector<double> StepDates() const { return GraphStepDates(StartJD, EndJD(), IntervalDays(Interval)); }
};

// The transiting bodies at one step.
struct TGraphSample {
    std::array<double, kGraphTransitBodies> Longitude{};
    std::array<bool, kGraphTransitBodies> Retrograde{};
};

// One drawing primitive, in canvas pixels. Texts are placed by their top-left corner.
struct TGraphPrim {
    enum class Kind : unsigned char { Fill, Frame, Line, Dot, Text };
    enum class Font : unsigned char { Glyph8, Glyph12, Arial, ArialBold };
    Kind kind = Kind::Line;
    Font font = Font::Glyph8;
    bool dashDot = false;
    TColor color = colors::clBlack;
    TColor fill = colors::clWhite;  // Fill and Frame
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;  // UTF-8
};

class TGraphicEphPlot {
public:
    static constexpr int kTopMargin = 75, kBottomMargin = 40, kLeftMargin = 70, kRightMargin = 45;

    TGraphicEphPlot();

    TCMGraphicEph& Graph1() { return fGraph1; }
    const TCMGraphicEph& Graph1() const { return fGraph1; }
    const TCMGlyphSeparation& CMGlyphSep() const { return fGlyphSep; }
    // 0 MoonH, 1 MercuryH, 2 VenusH, 3 MarsH, 4 JupiterH, 5 SaturnH.
    const TCMHeliacal& Heliacal(int i) const { return fHeliacal.at(static_cast<std::size_t>(i)); }
    const TCMHints& CMHints() const { return fHints; }

    // Starts a plot of width x height pixels: the background, the frame, the
    // degree scale, the time band and the natal lines. When the glyph
    // separation cannot be read only the background is drawn, `error` says
    // why and false is returned; the plot then takes no steps.
    bool Begin(const TGraphicEphRequest& request, int width, int height, std::string& error);
    // The moments of the steps of the plot begun.
    const std::vector<double>& StepDates() const { return fSteps; }
    std::size_t StepsDone() const { return fK; }
    bool Complete() const { return fBegun && fK >= fSteps.size(); }
    // Draws the next step from the transiting positions at its moment.
    void AddStep(const TGraphSample& sample);
    // Empties the plot, the phase sets and the hover regions.
    void Clear();
    bool Exists() const { return fBegun || !fPrims.empty(); }

    const std::vector<TGraphPrim>& Prims() const { return fPrims; }
    const TGraphicEphRequest& Request() const { return fRequest; }
    int Width() const { return fGraph1.CanvasWidth(); }
    int Height() const { return fGraph1.CanvasHeight(); }

    // Geometry of the frame and the time band.
    int X0() const;
    int XR() const { return fGraph1.CanvasWidth() - fGraph1.RightMargin(); }
    int YB() const { return fGraph1.CanvasHeight() - fGraph1.BottomMargin(); }
    int YA() const;
    int YC() const;

    // The pointer read-out texts and the hover region under a point.
    std::string DateReadout(int x) const;
    std::string DegreeReadout(int y) const;
    const THintItem* HintAt(int x, int y) const { return fHints.Find(x, y); }

    // The local date text of a moment in the plot's zone.
    std::string LocalDateText(double jd) const;

private:
    void Add(TGraphPrim p) { fPrims.push_back(std::move(p)); }
    void Line(int x1, int y1, int x2, int y2, TColor c, bool dashDot = false);
    void Text(int x, int y, std::string text, TGraphPrim::Font font, TColor c);
    void DrawFrame();
    void DrawDegreeScale();
    void DrawTimeBand();
    void DrawNatalLines();
    void DrawStartGlyphs(const TGraphSample& s);
    void Segment(int body, int xp, int yp, int x, int y, bool retrograde);

    TCMGraphicEph fGraph1;
    TCMGlyphSeparation fGlyphSep;
    std::array<TCMHeliacal, kGraphPhaseFinders> fHeliacal;
    TCMHints fHints;
    TGraphicEphRequest fRequest;
    std::vector<double> fSteps;
    std::size_t fK = 0;
    bool fBegun = false;
    std::array<int, kGraphTransitBodies> fPrevX{}, fPrevY{};
    std::vector<TGraphPrim> fPrims;
};

}  // namespace quorvel
