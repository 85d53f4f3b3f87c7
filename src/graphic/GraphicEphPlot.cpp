/*
 * Builds the graphic ephemeris as an ordered list of drawing primitives in canvas pixels,
 * alongside the heliacal phase sets and the hover hints. Begin clears any earlier plot, copies the
 * request and sizes the graph for the dates and the dial. It then appends the background, frame,
 * degree scale, time band and natal lines; a glyph separation text that is not a whole number
 * stops it after the background. AddStep must then be called once per step date, in order: it
 * feeds the six phase finders, places the start glyphs at step 0 and from step 1 joins each
 * visible body's previous point to its new one, with fK counting steps and fPrevX/fPrevY carrying
 * each body's last point between calls. Primitives are painted in list order, so later ones lie on
 * top.
 */
#include "graphic/GraphicEphPlot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "time/CMDateTime.h"

namespace quorvel {

namespace {

using P = WheelPoint;
using namespace colors;

// One row per plotted point, indexed 0 Sun .. 12 Midheaven; the first kGraphTransitBodies rows are
// also the transit curves. PhaseFinder indexes fHeliacal, and kPhaseBodies maps each finder back
// to its row. Mars, Jupiter and Saturn also vanish during "Curtailed Passage"; only the Sun and
// the Moon use the signed wrap test and keep drawing the jump across the edge while retrograde.
const TGraphPointInfo kPoints[kGraphNatalPoints] = {
    {"Sun", 0xD0, P::Sun, -1, false, true, true},
    {"Moon", 0xD1, P::Moon, 0, false, true, true},
    {"Mercury", 0xD2, P::Mercury, 1, false, false, false},
    {"Venus", 0xD3, P::Venus, 2, false, false, false},
    {"Mars", 0xD4, P::Mars, 3, true, false, false},
    {"Jupiter", 0xD5, P::Jupiter, 4, true, false, false},
    {"Saturn", 0xD6, P::Saturn, 5, true, false, false},
    {"Uranus", 0xD7, P::Uranus, -1, false, false, false},
    {"Neptune", 0xD8, P::Neptune, -1, false, false, false},
    {"Pluto", 0xD9, P::Pluto, -1, false, false, false},
    {"North Node", 0xBB, P::NN, -1, false, false, false},
    {"Ascendant", 0xAF, P::Asc, -1, false, false, false},
    {"Midheaven", 0xB0, P::Mc, -1, false, false, false},
};

// The phase finders' planets, Moon .. Saturn, by their transit index.
constexpr int kPhaseBodies[kGraphPhaseFinders] = {1, 2, 3, 4, 5, 6};

std::string GlyphText(unsigned char code) { return Latin1Char(code); }

}  // namespace

// Any index outside 0..12 throws std::out_of_range instead of reading past the table.
const TGraphPointInfo& GraphPointInfo(int i) {
    if (i < 0 || i >= kGraphNatalPoints) throw std::out_of_range("graph point");
    return kPoints[i];
}

// Years count 365.2425 days and months a flat 30: 2 years give 730.485 days, 3 months 90; a zero
// or negative value gives a zero or negative span.
double PeriodLengthDays(int value, TGraphPeriodUnit unit) {
    return value * (unit == TGraphPeriodUnit::Years ? 365.2425 : 30.0);
}

double IntervalDays(TGraphInterval interval) {
    switch (interval) {
        case TGraphInterval::QuarterDay: return 0.25;
        case TGraphInterval::Daily: return 1.0;
        case TGraphInterval::Weekly: return 7.0;
        case TGraphInterval::Monthly: return 30.0;
    }
    // Reached only for a value outside the enumeration; it falls back to one day.
    return 1.0;
}

std::vector<double> GraphStepDates(double startJD, double endJD, double stepDays) {
    std::vector<double> steps;
    // A step that is zero, negative or NaN, or an end before the start or NaN, gives no steps; an
    // end equal to the start gives the single step at start. Example: start 0, end 1, step 0.25
    // gives 0, 0.25, 0.5, 0.75 and 1.
    if (!(stepDays > 0) || !(endJD >= startJD)) return steps;
    // Every step is start + k * step: the steps are exact binary fractions,
    // so this equals adding the step again and again, without the drift.
    for (std::size_t k = 0;; ++k) {
        const double d = startJD + static_cast<double>(k) * stepDays;
        if (d > endJD) break;
        steps.push_back(d);
    }
    return steps;
}

double ReduceToDial(double longitude, int dial) {
    // The 360 dial, a non-positive dial and NaN or infinite longitudes come back unchanged, as do
    // longitudes at or below the dial, negatives included.
    if (dial == 360 || dial <= 0 || !std::isfinite(longitude)) return longitude;
    // Example on the 90 dial: 200 gives turns 1 and so 110, then the loop gives 20; 180 gives
    // turns 1 and stops at 90, not 0.
    if (longitude > dial) {
        // The whole multiples at once; the loop settles the edge (a multiple stays on the dial's bottom edge).
        const double turns = std::floor(longitude / dial) - 1;
        if (turns > 0) longitude -= turns * dial;
        while (longitude > dial) longitude -= dial;
    }
    return longitude;
}

int DialTickCount(int dial) { return dial / 5; }
int DialLabelEvery(int dial) { return dial == 45 ? 3 : 6; }
// A separation of 8 on the 90 dial becomes 8 * 0.25 = 2 degrees.
double DialGlyphFactor(int dial) { return dial / 360.0; }

// The crossing lies the fraction (yB - yp) / ((yB - yp) + y) of the way from xp to x. Example: xp
// 100, yp 400, x 110, y 100, yB 420 gives 100 + 200 / 120 = 101.67, rounded to 102. The product is
// formed in long long so the int multiplication cannot overflow; a zero denominator returns x.
int CrossingAbscissa(int xp, int yp, int x, int y, int yB) {
    const long long product = static_cast<long long>(yB - yp) * static_cast<long long>(x - xp);
    const double denominator = static_cast<double>((yB - yp) + y);
    if (denominator == 0) return x;
    return RoundEven(xp + static_cast<double>(product) / denominator);
}

// Accepts leading spaces, an optional sign and 1 to 9 digits with nothing after them, so "", "8 "
// and "1.5" fail; nine digits keep std::atoi within int. The value is scaled by the dial factor:
// "12" on the 90 dial gives 3 degrees, " -8" gives -2.
bool ReadGlyphSeparation(const std::string& text, int dial, double& degrees, std::string& error) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    std::size_t i = b;
    if (i < e && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t digits = i;
    while (i < e && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digits || i != e || i - digits > 9) {
        error = "'" + text + "' is not a valid integer value";
        return false;
    }
    // atoi starts after the spaces, so it reads the sign as well.
    degrees = std::atoi(text.c_str() + b) * DialGlyphFactor(dial);
    return true;
}

TGraphicEphColors DefaultGraphicEphColors() {
    TGraphicEphColors c;
    // The wheel design's defaults, which read on white (a test keeps them equal).
    constexpr TColor seaGreen = MakeColor(64, 128, 72), darkCyan = MakeColor(0, 139, 150);
    // The thirteen entries follow the kPoints rows, Sun first, Midheaven last.
    c.Points = {clOlive, seaGreen, clGreen,  darkCyan, clRed,   clFuchsia, clBlack,
                clOlive, clNavy,   clMaroon, clBlack,  clBlack, clBlack};
    return c;
}

// ---- The plot ------------------------------------------------------------------

TGraphicEphPlot::TGraphicEphPlot() {
    // The margins are fixed here; the high degree stays 360 until Begin sets it to the request's
    // dial.
    fGraph1.SetTopMargin(kTopMargin);
    fGraph1.SetBottomMargin(kBottomMargin);
    fGraph1.SetLeftMargin(kLeftMargin);
    fGraph1.SetRightMargin(kRightMargin);
    fGraph1.SetHighDegree(360);
    fGlyphSep.SetForGraphEph(true);
}

// With the default margins X0 is 70 - 28 = 42, YA rounds 23.25 to 23 and YC rounds 41.25 to 41;
// the time band lies between YA and YC.
int TGraphicEphPlot::X0() const {
    const int L = fGraph1.LeftMargin();
    return L - RoundEven(L * 0.4);
}
int TGraphicEphPlot::YA() const { return RoundEven(fGraph1.TopMargin() * 0.31); }
int TGraphicEphPlot::YC() const { return RoundEven(fGraph1.TopMargin() * 0.55); }

void TGraphicEphPlot::Clear() {
    // shrink_to_fit also gives back the memory a long plot reserved.
    fPrims.clear();
    fPrims.shrink_to_fit();
    for (auto& h : fHeliacal) h.HeliacalPhaseSet().Clear();
    fHints.Clear();
    fSteps.clear();
    // Resetting fK and fBegun makes AddStep drop samples until the next Begin; fPrevX and fPrevY
    // keep old values, which step 0 overwrites before any segment reads them.
    fK = 0;
    fBegun = false;
}

std::string TGraphicEphPlot::LocalDateText(double jd) const {
    // The zone and the date order come from the copied request, so before any Begin they are the
    // request's defaults.
    TCMDateTime dt([jd] { return jd; });
    dt.SetDateOrder(fRequest.DateOrder);
    dt.SetTimeZone(fRequest.ZoneHours);
    dt.SetJulianDate(jd);
    return dt.LocalDate();
}

void TGraphicEphPlot::Line(int x1, int y1, int x2, int y2, TColor c, bool dashDot) {
    TGraphPrim p;
    p.kind = TGraphPrim::Kind::Line;
    p.color = c;
    p.dashDot = dashDot;
    p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
    Add(std::move(p));
}

void TGraphicEphPlot::Text(int x, int y, std::string text, TGraphPrim::Font font, TColor c) {
    TGraphPrim p;
    p.kind = TGraphPrim::Kind::Text;
    p.font = font;
    p.color = c;
    p.x1 = x, p.y1 = y;
    p.text = std::move(text);
    Add(std::move(p));
}

bool TGraphicEphPlot::Begin(const TGraphicEphRequest& request, int width, int height, std::string& error) {
    // Clearing first means a repeated Begin never keeps primitives, phase items or hints of the
    // previous plot.
    Clear();
    fRequest = request;
    fGraph1.SetCanvasWidth(width);
    fGraph1.SetCanvasHeight(height);
    fGraph1.SetBeginDate(request.StartJD);
    fGraph1.SetEndDate(request.EndJD());
    fGraph1.SetLowDegree(0);
    fGraph1.SetHighDegree(request.Dial);
    fGraph1.SetGraphDimensions();

    TGraphPrim fill;
    fill.kind = TGraphPrim::Kind::Fill;
    fill.fill = request.Colors.Background;
    // The fill reaches one pixel past every edge of the canvas.
    fill.x1 = -1, fill.y1 = -1, fill.x2 = width + 1, fill.y2 = height + 1;
    Add(fill);
    // fBegun is set before the separation is read, so a failed read leaves a plot that Exists with
    // only the background; fSteps stays empty, so Complete is true and AddStep does nothing.
    fBegun = true;

    double separation = 0;
    if (!ReadGlyphSeparation(request.GlyphSeparation, request.Dial, separation, error)) return false;
    fGlyphSep.SetGlyphSeparation(separation);
    // Every wheel point is hidden first, so only the points DrawNatalLines and DrawStartGlyphs
    // make visible take part in the separation.
    for (int i = 0; i < kWheelPointCount; ++i) fGlyphSep.SetVisible(PointAt(i), false);

    fSteps = request.StepDates();
    // A line per body per step (two across a wrap) and a heliacal record per
    // finder per step: growing by doubling copied the plot several times over.
    fPrims.reserve(fPrims.size() + fSteps.size() * 14 + 512);
    for (auto& h : fHeliacal) h.HeliacalPhaseSet().Reserve(fSteps.size());
    // The frame's own fill covers the background inside it, and the scale, band and natal lines
    // are appended after it so they lie on top.
    DrawFrame();
    DrawDegreeScale();
    DrawTimeBand();
    DrawNatalLines();
    return true;
}

void TGraphicEphPlot::DrawFrame() {
    const int L = fGraph1.LeftMargin(), T = fGraph1.TopMargin();
    const int x0 = X0(), xR = XR(), yB = YB(), yA = YA(), yC = YC();
    const TColor fg = fRequest.Colors.Foreground;
    // The frame spans x0..xR by T..yB; the lines then close the header from y 5 down to T, draw
    // the band edges at yA and yC, and run the left margin line from y 5 to yB.
    TGraphPrim frame;
    frame.kind = TGraphPrim::Kind::Frame;
    frame.color = fg;
    frame.fill = fRequest.Colors.Background;
    frame.x1 = x0, frame.y1 = T, frame.x2 = xR, frame.y2 = yB;
    Add(frame);
    Line(L, 5, xR, 5, fg);
    Line(xR, 5, xR, T, fg);
    Line(xR, yA, L, yA, fg);
    Line(L, 5, L, yB, fg);
    Line(L, yC, xR, yC, fg);
}

void TGraphicEphPlot::DrawDegreeScale() {
    const int T = fGraph1.TopMargin(), x0 = X0(), xR = XR();
    const int dial = fGraph1.HighDegree(), ds = fGraph1.DegreeScale();
    const int n = DialTickCount(dial), every = DialLabelEvery(dial);
    const TColor fg = fRequest.Colors.Foreground;
    for (int i = 0; i <= n; ++i) {
        // Tick i sits 5 * i degrees below T, with ds pixels for the whole dial: on the 90 dial
        // with ds 360, ticks are 20 pixels apart and tick 18 lands at T + 360.
        const int y = T + RoundEven(static_cast<double>(i * ds * 5) / dial);
        const bool labelled = i % every == 0;
        const int len = labelled ? 10 : 6;
        Line(x0, y, x0 - len, y, fg);
        Line(xR, y, xR + len, y, fg);
        if (labelled) {
            // Labels up to 90 (i below 19) start 30 pixels left of x0, larger ones 36 and the 0
            // label 24.
            const int x = i == 0 ? x0 - 24 : (i < 19 ? x0 - 30 : x0 - 36);
            Text(x, y - 6, std::to_string(5 * i) + "\xC2\xAD", TGraphPrim::Font::Glyph8, fg);
        }
    }
}

void TGraphicEphPlot::DrawTimeBand() {
    using F = TGraphPrim::Font;
    const int L = fGraph1.LeftMargin(), xR = XR(), yA = YA(), yC = YC();
    const int timeScale = fGraph1.TimeScale();
    const TColor fg = fRequest.Colors.Foreground;
    const double start = fGraph1.BeginDate(), end = fGraph1.EndDate();
    const int n = fRequest.PeriodValue;
    const bool months = fRequest.Unit == TGraphPeriodUnit::Months;

    TCMDateTime dt([start] { return start; });
    dt.SetTimeZone(fRequest.ZoneHours);
    dt.SetJulianDate(start);
    // The start year is written when one period unit spans more than 100 pixels or the unit is
    // months; n above zero guards the division.
    if ((n > 0 && timeScale / n > 100) || months) Text(L + 3, 7, std::to_string(dt.LocalYear()), F::ArialBold, fg);

    const double period = PeriodLengthDays(n, fRequest.Unit);
    // Periods of 367 days or more, that is two years and up, get quarter marks only, and their
    // month numbers are left out altogether above three years.
    const bool long_ = period >= 367;
    const bool numbersOnLong = !(fRequest.Unit == TGraphPeriodUnit::Years && n > 3);
    // A band with no span draws nothing beyond that year text.
    if (!(end > start)) return;
    // Walks one day at a time from the start, keeping the start's time of day, and marks each day
    // whose local date is the 1st. Example: timeScale 600 over a one-year band, a 1st falling 31
    // days in lands at L + 51.
    for (double d = start; d <= end; d += 1.0) {
        dt.SetJulianDate(d);
        if (dt.LocalDay() != 1) continue;
        const int month = dt.LocalMonth();
        const int x = L + RoundEven(timeScale * (d - start) / (end - start));
        if (long_) {
            if (month == 1 || month == 4 || month == 7 || month == 10) {
                Line(x, yA, x, yC, fg);
                // A month number is written only when more than 80 days remain before the end, 27
                // on short bands.
                if (numbersOnLong && end > d + 80) Text(x + 3, yA + 2, std::to_string(month), F::Arial, fg);
            }
        } else {
            Line(x, yA, x, yC, fg);
            if (end > d + 27) Text(x + 3, yA + 2, std::to_string(month), F::Arial, fg);
        }
        // Januaries also get a line through the header up to y 5 and, when more than 40 pixels
        // remain before xR, the year.
        if (month == 1) {
            Line(x, 5, x, yA, fg);
            if (xR - x > 40) Text(x + 3, 7, std::to_string(dt.LocalYear()), F::ArialBold, fg);
        }
    }
}

// Runs the separation over all 13 natal points at their dial positions, then draws each visible
// point's dash-dot line at its true height and its glyph 20 pixels right of xR at the separated
// height, raised 6 pixels, in its Colors.Points entry.
void TGraphicEphPlot::DrawNatalLines() {
    const int dial = fRequest.Dial;
    for (int i = 0; i < kGraphNatalPoints; ++i) {
        fGlyphSep.SetVisible(kPoints[i].Point, fRequest.NatalVisible[static_cast<std::size_t>(i)]);
        fGlyphSep.SetPos(kPoints[i].Point, ReduceToDial(fRequest.Natal[static_cast<std::size_t>(i)], dial));
    }
    fGlyphSep.ExecuteGlyphSeparation();
    const int L = fGraph1.LeftMargin(), xR = XR();
    for (int i = 0; i < kGraphNatalPoints; ++i) {
        if (!fRequest.NatalVisible[static_cast<std::size_t>(i)]) continue;
        const TColor c = fRequest.Colors.Points[static_cast<std::size_t>(i)];
        const int y = fGraph1.GetYCoord(ReduceToDial(fRequest.Natal[static_cast<std::size_t>(i)], dial));
        Line(L, y, xR, y, c, true);
        Text(xR + 20, fGraph1.GetYCoord(fGlyphSep.GlyPos(kPoints[i].Point)) - 6, GlyphText(kPoints[i].Glyph),
             TGraphPrim::Font::Glyph12, c);
    }
}

// Only the first kGraphTransitBodies points move, to the first sample's longitudes; their glyphs
// go 12 pixels right of x0 at the separated heights.
void TGraphicEphPlot::DrawStartGlyphs(const TGraphSample& s) {
    const int dial = fRequest.Dial;
    // The angles keep their natal positions and flags.
    for (int i = 0; i < kGraphTransitBodies; ++i) {
        fGlyphSep.SetVisible(kPoints[i].Point, fRequest.TransitVisible[static_cast<std::size_t>(i)]);
        fGlyphSep.SetPos(kPoints[i].Point, ReduceToDial(s.Longitude[static_cast<std::size_t>(i)], dial));
    }
    fGlyphSep.ExecuteGlyphSeparation();
    const int x0 = X0();
    for (int i = 0; i < kGraphTransitBodies; ++i) {
        if (!fRequest.TransitVisible[static_cast<std::size_t>(i)]) continue;
        Text(x0 + 12, fGraph1.GetYCoord(fGlyphSep.GlyPos(kPoints[i].Point)) - 6, GlyphText(kPoints[i].Glyph),
             TGraphPrim::Font::Glyph12, fRequest.Colors.Points[static_cast<std::size_t>(i)]);
    }
}

void TGraphicEphPlot::AddStep(const TGraphSample& s) {
    // Samples before Begin or beyond the last step are dropped.
    if (!fBegun || fK >= fSteps.size()) return;
    const std::size_t k = fK;
    const double jd = fSteps[k];
    const double sun = s.Longitude[0];
    // Every finder is fed at every step whatever the visibility or ShowHeliacal, so item k of each
    // phase set always belongs to step k; the Moon is never passed as retrograde.
    for (int h = 0; h < kGraphPhaseFinders; ++h) {
        const auto b = static_cast<std::size_t>(kPhaseBodies[h]);
        TCMHeliacal& finder = fHeliacal[static_cast<std::size_t>(h)];
        finder.SetPhase(kPoints[b].Name, sun, s.Longitude[b], b == 1 ? false : s.Retrograde[b]);
        finder.HeliacalPhaseSet().AddHeliacalPhaseItem(finder.PhaseInf(), finder.CycleInf(), finder.DirInf(),
                                                        finder.SpeedInf(), kPoints[b].Name, jd);
    }
    // Step 0 only records each visible body's point; segments start at step 1. fK grows last, so
    // Segment still sees it equal to k.
    if (k == 0) DrawStartGlyphs(s);
    const int x = fGraph1.GetXCoord(jd);
    for (int b = 0; b < kGraphTransitBodies; ++b) {
        const auto i = static_cast<std::size_t>(b);
        if (!fRequest.TransitVisible[i]) continue;
        const int y = fGraph1.GetYCoord(ReduceToDial(s.Longitude[i], fRequest.Dial));
        if (k > 0) Segment(b, fPrevX[i], fPrevY[i], x, y, s.Retrograde[i]);
        fPrevX[i] = x;
        fPrevY[i] = y;
    }
    ++fK;
}

void TGraphicEphPlot::Segment(int body, int xp, int yp, int x, int y, bool retrograde) {
    const TGraphPointInfo& info = kPoints[body];
    const TColor c = fRequest.Colors.Points[static_cast<std::size_t>(body)];
    const int k = static_cast<int>(fK);
    // Marks need ShowHeliacal and a phase finder, so only Moon .. Saturn can be hidden or dotted.
    const bool marks = fRequest.ShowHeliacal && info.PhaseFinder >= 0;
    const THeliacalCollection* set =
        marks ? &fHeliacal[static_cast<std::size_t>(info.PhaseFinder)].HeliacalPhaseSet() : nullptr;
    bool hidden = false;
    if (marks) {
        const std::string& cycle = set->GetHeliacalPhaseItem(k).Cycle();
        hidden = cycle == "Under Beams" || (info.HiddenWhenCurtailed && cycle == "Curtailed Passage");
    }
    // A vertical jump of half the dial's pixel height or more counts as a wrap. For the Sun and
    // Moon the sign counts: with a 360 pixel dial, yp 400 to y 100 wraps, while yp 100 to y 400
    // gives -300 and draws a plain line.
    const int d = info.SignedWrap ? yp - y : std::abs(yp - y);
    if (fGraph1.DegreeScale() * 0.5 > d) {
        if (!(marks && hidden)) Line(xp, yp, x, y, c);
        if (marks) {
            const THeliacalPhaseItem& now = set->GetHeliacalPhaseItem(k);
            // A phase differing from the previous step's item puts a dot at the previous point and
            // a hover square 8 pixels around it; the hint's date is the current step's,
            // fSteps[fK], since fK has not yet advanced.
            if (set->GetHeliacalPhaseItem(k - 1).Phase() != now.Phase()) {
                TGraphPrim dot;
                dot.kind = TGraphPrim::Kind::Dot;
                dot.color = c;
                dot.x1 = dot.x2 = xp;
                dot.y1 = dot.y2 = yp;
                Add(dot);
                const std::string hint = std::string(info.Name) + "\r" + now.Phase() + ": " +
                                         LocalDateText(fSteps[fK]) + "\r" + now.Direction();
                fHints.AddHintItem(hint, "none", 0, 0, 0, 0, 0, 0, yp + 8, xp + 8, yp - 8, xp - 8, 0);
            }
        }
        return;
    }
    // The curve leaves the bottom edge and comes back at the top.
    const int T = fGraph1.TopMargin(), yB = YB();
    // A hidden curve, or a retrograde body without JumpWhenRetrograde, draws nothing across the
    // wrap; otherwise the curve is split at xc into a line down to yB and one from T, and the
    // glyph is marked below the frame and in the time band.
    const int xc = CrossingAbscissa(xp, yp, x, y, yB);
    if (marks && hidden) return;
    if (!info.JumpWhenRetrograde && retrograde) return;
    Line(xp, yp, xc, yB, c);
    Line(xc, T, x, y, c);
    Text(xc - 6, yB + 8, GlyphText(info.Glyph), TGraphPrim::Font::Glyph12, c);
    Text(xc - 6, YC() + 12, GlyphText(info.Glyph), TGraphPrim::Font::Glyph12, c);
}

std::string TGraphicEphPlot::DateReadout(int x) const {
    // Pixels outside the plotted dates read "-".
    const double jd = fGraph1.GetJulianDate(x);
    if (fGraph1.BeginDate() <= jd && jd <= fGraph1.EndDate()) return " Date: " + LocalDateText(jd);
    return " Date: -";
}

std::string TGraphicEphPlot::DegreeReadout(int y) const {
    const double g = fGraph1.GetDegree(y);
    if (fGraph1.LowDegree() <= g && g <= fGraph1.HighDegree()) {
        char buf[64];
        // Width 3 with two decimals: 7.5 reads " Degree: 7.50".
        std::snprintf(buf, sizeof buf, " Degree: %*.*f", 3, 2, g);
        return buf;
    }
    return " Degree: -";
}

}  // namespace quorvel
