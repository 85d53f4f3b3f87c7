// The painting half of the wheel renderer: ring by ring, in a fixed order, so
// that each filled ring covers what lies inside it.
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "doctrine/CMChartData.h"
#include "doctrine/DoctrineTables.h"
#include "drawing/CMDrawWheel.h"
#include "drawing/GlyphFont.h"
#include "drawing/WheelTextWriter.h"

namespace quorvel {

namespace {

// Maps the stored pen style to Qt's; psClear strokes nothing, and any value outside the listed
// cases draws as a solid line.
Qt::PenStyle ToQtPen(TPenStyle s) {
    switch (s) {
        case TPenStyle::psSolid: return Qt::SolidLine;
        case TPenStyle::psDash: return Qt::DashLine;
        case TPenStyle::psDot: return Qt::DotLine;
        case TPenStyle::psDashDot: return Qt::DashDotLine;
        case TPenStyle::psDashDotDot: return Qt::DashDotDotLine;
        case TPenStyle::psClear: return Qt::NoPen;
        default: return Qt::SolidLine;
    }
}

}  // namespace

namespace {

// The radius is a fraction of the frame's half-width, so 1.0 meets the frame's edge: a 400-pixel
// frame and radius 0.8 give a 160-pixel circle about the frame centre. Unfilled, only the outline
// is stroked with the current pen. The brush stays set afterwards, so callers that stroke later
// shapes reset it.
void Disc(QPainter& p, const TDrawingFrame& f, double radius, const QColor& fill, bool filled = true) {
    double r = radius * (f.Width() / 2);
    p.setBrush(filled ? QBrush(fill) : Qt::NoBrush);
    p.drawEllipse(QPointF(f.CenterX(), f.CenterY()), r, r);
}

void Line(QPainter& p, int x1, int y1, int x2, int y2) { p.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }

// Indexes the fBounds colour table by the lord's planet index.
int BoundColorIndex(const std::string& lord) {
    int i = PlanetIndex(lord);
    return i < 0 ? 6 : i;  // an unknown lord takes Saturn's colour
}

// The hint of an aspect line: the pair and the aspect, its orb, applying or separating.
std::string AspectHint(const std::string& a, const std::string& b, const std::string& aspect,
                       const TAspectTestimony& t) {
    // The orb is taken unsigned and rounded to whole minutes before being split, so 2.508 degrees
    // gives 150 minutes and "2 deg 30'", while 0.9933 gives 60 minutes and "1 deg 0'" rather than
    // "0 deg 60'".
    const double orb = std::fabs(t.Orb);
    const int minutes = static_cast<int>(std::lround(orb * 60.0));
    // The testimony's own aspect name is used when it has one; the passed name is only the
    // fallback.
    std::string hint = a + " " + (t.AspectName.empty() ? aspect : t.AspectName) + " " + b;
    // Plain letters: the status bar sets hints in the glyph font.
    hint += "\rOrb: " + std::to_string(minutes / 60) + " deg " + std::to_string(minutes % 60) + "'";
    hint += t.Converging ? "\rApplying" : "\rSeparating";
    if (t.Perfects) hint += ", perfects";
    return hint;
}

}  // namespace

// Every paint rebuilds the hit regions, recorded texts and recorded aspects, so all three are
// cleared first. The save and restore keep the render hints, pen and brush set here from leaking
// to the caller's painter.
void TCMDrawWheel::DrawImage(QPainter& p, int clientWidth, int clientHeight) {
    fHints.Clear();
    fLastTexts.clear();
    fLastAspects.clear();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Covers the client area with a two-pixel margin on every side before any ring is drawn.
    p.fillRect(QRect(-2, -2, clientWidth + 4, clientHeight + 4), ToQColor(BackgroundColor));
    p.setBackground(QBrush(ToQColor(BackgroundColor)));
    p.setPen(QPen(ToQColor(ForegroundColor), StdLineWidth, Qt::SolidLine));

    if (SignWheel.Visible) PaintSignRing(p);
    if (TickWheel.Visible) PaintTickRing(p);
    if (BoundWheel.Visible) PaintBoundRing(p);
    if (HouseWheel.Visible) PaintHouseRing(p);
    // Planet rings go from the fourth down to the first, so each later ring's filled discs lie
    // over those painted before it.
    for (int k = 4; k >= 1; --k)
        if (PlanetWheels[k - 1].Visible) PaintPlanetRing(p, k);
    // Cusp and angle lines come after every planet ring so that the rings' fills do not hide them;
    // numbers, aspects and the info block follow on top.
    PaintCuspAndAngleLines(p);
    if (NumberWheel.Visible) PaintNumberRing(p);
    if (AspectWheel.Visible) PaintAspectRing(p);
    PaintInfoBlock(p);
    p.restore();
}

// Draws the band as two filled discs of the same colour, outer then inner, so only their outlines
// separate it. It then draws twelve dividers and the glyphs, and adds one hit region per sign.
void TCMDrawWheel::PaintSignRing(QPainter& p) {
    WheelTextWriter w(p, *this, &fLastTexts, TextGroup::Sign);
    p.setPen(QPen(ToQColor(ForegroundColor), StdLineWidth));
    Disc(p, fFrame, SignWheel.OuterRingRadius, ToQColor(SignRingColor));
    Disc(p, fFrame, SignWheel.InnerRingRadius, ToQColor(SignRingColor));
    for (int i = 1; i <= 12; ++i)
        Line(p, SignWheel.GetOuterSignX(i), SignWheel.GetOuterSignY(i), SignWheel.GetInnerSignX(i),
             SignWheel.GetInnerSignY(i));
    const TTextOffset& off = fFrame.Offset(TextKind::SignGlyph);
    // HintZone is left at the sign font's text height; each sign's hit region is a square of that
    // size placed from the glyph's top-left corner.
    int z = TextHeight(SignFontSize);
    HintZone = z;
    for (int i = 1; i <= 12; ++i) {
        TSignGlyph g = SignWheel.GetSignGlyph(i);
        w.Text(g.Left, g.Top, off.x, fSigns[i - 1].Glyph(), SignFontSize, fSigns[i - 1].Color);
    }
    for (int i = 1; i <= 12; ++i) {
        TSignGlyph g = SignWheel.GetSignGlyph(i);
        std::string hint;
        int sign = i, topical = 0, dynamical = 0, fortune = 0;
        // Without a first chart the hint stays empty, the sign is the sector's own number and all
        // three houses stay zero.
        if (const TCMChartData* c = fCharts[0]) {
            const TPosition& mid = c->SignMiddle(i);
            hint = mid.Hint();
            sign = mid.Sign();
            topical = mid.TopicalHouse();
            dynamical = mid.DynamicalHouse();
            fortune = mid.FortuneHouse();
        }
        // The Sabian-degree slot gets the sign's middle degree counted from 0 Aries: sign 3 gives
        // 15 + 60 = 75.
        fHints.AddHintItem(hint, std::string(SignName(i)), 0, sign, 15 + 30 * (i - 1), fortune, dynamical, topical,
                           g.Top + z, g.Left + z, g.Top, g.Left, 0);
    }
}

void TCMDrawWheel::PaintTickRing(QPainter& p) {
    p.setPen(QPen(ToQColor(ForegroundColor), StdLineWidth));
    // Outlines only: the tick band is not filled.
    Disc(p, fFrame, TickWheel.OuterRingRadius, {}, false);
    Disc(p, fFrame, TickWheel.InnerRingRadius, {}, false);
    // Single-degree ticks use a thinner pen at 60% of the standard width, but never under half a
    // pixel; a width of 1 gives 0.6.
    QPen thin(ToQColor(ForegroundColor), std::max(0.5, StdLineWidth * 0.6));
    p.setPen(thin);
    for (int d = 0; d < 360; ++d)
        Line(p, TickWheel.GetOuterTickX(d), TickWheel.GetOuterTickY(d), TickWheel.GetInnerTickX(d),
             TickWheel.GetInnerTickY(d));
    p.setPen(QPen(ToQColor(ForegroundColor), StdLineWidth));
    // The 36 decan marks are drawn at full width over the one-degree ticks.
    for (int j = 1; j <= 36; ++j)
        Line(p, TickWheel.GetOuterDecanX(j), TickWheel.GetOuterDecanY(j), TickWheel.GetInnerDecanX(j),
             TickWheel.GetInnerDecanY(j));
}

void TCMDrawWheel::PaintBoundRing(QPainter& p) {
    // Each division is a filled ring sector in its lord's colour: the picture
    // the dividers and a flood fill from the division's centre would give.
    const double h = fFrame.Width() / 2;
    const QPointF c(fFrame.CenterX(), fFrame.CenterY());
    const double ro = BoundWheel.OuterRingRadius * h, ri = BoundWheel.InnerRingRadius * h;
    const QRectF outer(c.x() - ro, c.y() - ro, 2 * ro, 2 * ro), inner(c.x() - ri, c.y() - ri, 2 * ri, 2 * ri);
    p.setPen(QPen(ToQColor(ForegroundColor), StdLineWidth));
    // A background disc first erases whatever earlier rings left inside the bound ring's outer
    // circle.
    Disc(p, fFrame, BoundWheel.OuterRingRadius, ToQColor(BackgroundColor));
    // The sectors have no outline; their edges come from the dividers drawn at the end.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < BoundWheel.Count(); ++i) {
        // Qt's angles run counter-clockwise from 3 o'clock; the frame's screen
        // angles run clockwise, so a longitude's Qt angle is -theta.
        double a0 = -fFrame.ScreenAngle(BoundWheel.BoundDeg[i]);
        // Each path is an annular sector: out along the outer arc through the division's span,
        // back along the inner arc with the negated span, then closed. A division from 0 to 6
        // degrees has a span of 6.
        double span = BoundWheel.BoundEnd(i) - BoundWheel.BoundDeg[i];
        QPainterPath sector;
        sector.arcMoveTo(outer, a0);
        sector.arcTo(outer, a0, span);
        sector.arcTo(inner, a0 + span, -span);
        sector.closeSubpath();
        p.setBrush(ToQColor(fBounds[BoundColorIndex(BoundWheel.GetBoundLord(i))].Color));
        p.drawPath(sector);
    }
    // Restrokes the outer circle over the sector fills, then paints the inner disc in the
    // background colour with its outline.
    p.setPen(QPen(ToQColor(ForegroundColor), StdLineWidth));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, ro, ro);
    p.setBrush(ToQColor(BackgroundColor));
    p.drawEllipse(c, ri, ri);
    // Dividers are drawn last so they lie on top of the coloured sectors.
    for (int i = 0; i < BoundWheel.Count(); ++i)
        Line(p, BoundWheel.GetInnerBoundX(i), BoundWheel.GetInnerBoundY(i), BoundWheel.GetOuterBoundX(i),
             BoundWheel.GetOuterBoundY(i));
}

// Ring k draws from the fourth argument's chart slot fCharts[k-1] and PlanetWheels[k-1]. For each
// point in drawing order that is visible and has a position, it draws the glyph, pulled inward if
// it would overhang the ring. It then adds a hit region and draws the point's text column, shrunk
// as a whole until no two texts touch.
void TCMDrawWheel::PaintPlanetRing(QPainter& p, int k) {
    WheelTextWriter w(p, *this, &fLastTexts, TextGroup::Planet, k);
    TPlanetWheel& ring = PlanetWheels[k - 1];
    p.setPen(QPen(ToQColor(ForegroundColor), StdLineWidth));
    Disc(p, fFrame, ring.OuterRingRadius, ToQColor(PlanetRingColor));
    Disc(p, fFrame, ring.InnerRingRadius, ToQColor(PlanetRingColor));
    p.setBrush(Qt::NoBrush);
    const TCMChartData* chart = fCharts[k - 1];
    // Without a chart only the empty ring is drawn.
    if (!chart) return;
    const int z = TextHeight(PlanetFontSize);
    HintZone = z;
    const TTextOffset& go = fFrame.Offset(TextKind::PlanetGlyph);
    const TTextOffset& dof = fFrame.Offset(TextKind::PlanetDegree);
    const TTextOffset& so = fFrame.Offset(TextKind::PlanetSign);
    const TTextOffset& mo = fFrame.Offset(TextKind::PlanetMinute);
    const TTextOffset& ro = fFrame.Offset(TextKind::Retrograde);
    for (WheelPoint pt : DrawingOrder()) {
        const TGraphObject& g = ring.Object(pt);
        const TPosition* pos = ChartPoint(*chart, pt);
        if (!g.FVisible || !pos) continue;
        const TColorGlyph& rec = fPoints[Index(pt)];
        std::string glyph = rec.Glyph();
        // The PNL point shows its alternate glyph unless the chart reports a new lunation.
        if (pt == WheelPoint::PNL && !chart->PNLunationNew()) glyph = rec.AltGlyph();
        int gx = fFrame.PosX(g.Glyph.Radius, g.Glyph.Theta), gy = fFrame.PosY(g.Glyph.Radius, g.Glyph.Theta);
        // A tall glyph near a diagonal can reach over the ring's outer
        // circle; it then moves in along its radius until it is clear.
        QPointF glyphShift;
        {
            const QRectF ink = w.InkOf(gx - go.x, gy - go.y, go.x, glyph, PlanetFontSize);
            const QPointF c(fFrame.CenterX(), fFrame.CenterY());
            // The 1.5-pixel margin keeps the glyph's ink off the circle's stroke. Reach is the
            // distance of the ink box's farthest corner from the wheel centre.
            const double outer = ring.OuterRingRadius * fFrame.Width() / 2.0 - 1.5;
            double reach = 0;
            for (const QPointF& q : {ink.topLeft(), ink.topRight(), ink.bottomLeft(), ink.bottomRight()})
                reach = std::max(reach, std::hypot(q.x() - c.x(), q.y() - c.y()));
            const QPointF v = ink.center() - c;
            const double len = std::hypot(v.x(), v.y());
            // The shift runs from the ink centre toward the wheel centre by exactly the excess: a
            // reach of 205 against 200 moves the glyph 5 pixels inward. The len > 0 test avoids
            // dividing by zero for ink centred on the wheel.
            if (reach > outer && len > 0) glyphShift = v * (-(reach - outer) / len);
        }
        w.Text(gx - go.x + glyphShift.x(), gy - go.y + glyphShift.y(), go.x, glyph, PlanetFontSize, rec.Color);
        bool centreAnchored = ring.PlanetListType == TListType::plGlyphOnly &&
                              (pt == WheelPoint::Asc || pt == WheelPoint::Desc || pt == WheelPoint::Peak ||
                               pt == WheelPoint::Valley || pt == WheelPoint::Ic);
        // In glyph-only lists the angle points' hit squares start at the glyph position itself;
        // everything else starts at the offset-adjusted corner.
        int lowX = centreAnchored ? gx : gx - go.x, lowY = centreAnchored ? gy : gy - go.y;
        fHints.AddHintItem(pos->Hint(), std::string(PointInfo(pt).displayName), k, pos->Sign(), pos->SabianDegree(),
                           pos->FortuneHouse(), pos->DynamicalHouse(), pos->TopicalHouse(), lowY + z, lowX + z, lowY,
                           lowX, 0);
        // The point's texts stand in a column across the ring; where the
        // ring runs across the image their widths lie along the column and
        // neighbours could touch, so the column's texts are then set a
        // little smaller, all alike, until they stand apart.
        struct Element {
            double left, top;
            int xOffset;
            std::string text;
            int size;
            TColor color;
        };
        std::vector<Element> column;
        // Converts a polar place to pixels and stores the text's top-left corner, which is the
        // place minus the offset.
        auto at = [&](const GraphPosition& gp, const TTextOffset& off, const std::string& text, int size,
                      TColor color) {
            int x = fFrame.PosX(gp.Radius, gp.Theta), y = fFrame.PosY(gp.Radius, gp.Theta);
            column.push_back({double(x - off.x), double(y - off.y), off.x, text, size, color});
        };
        // Degree-only lists show the portion or the rounded degree, depending on DegreeAsPortion.
        // Full lists add sign and minute, and add "R" only for points that show retrograde and
        // whose speed is negative. Glyph-only lists leave the column empty, so the shrink loop
        // ends on its first try.
        if (ring.PlanetListType == TListType::plDegreeOnly) {
            at(g.Degree, dof, DegreeAsPortion ? pos->Portion() : pos->RoundedDeg(), DegreeFontSize, ForegroundColor);
        } else if (ring.PlanetListType == TListType::plFull) {
            at(g.Degree, dof, pos->RoundedDeg(), DegreeFontSize, ForegroundColor);
            at(g.Sign, so, pos->RoundedGly(), GlyphFontSize, ForegroundColor);
            at(g.Minute, mo, pos->RoundedMin(), MinuteFontSize, ForegroundColor);
            if (ShowsRetrograde(pt) && ChartPointSpeed(*chart, pt) < 0) at(g.Rx, ro, "R", RxFontSize, RxColor);
        }
        // The glyph's ink is measured again with its shift, so the texts are tested against where
        // the glyph was actually drawn.
        const QRectF glyphInk =
            w.InkOf(gx - go.x, gy - go.y, go.x, glyph, PlanetFontSize).translated(glyphShift);
        // Never below eight pixels, where small glyphs stop reading.
        double lowest = 0.7;
        // The floor is 0.7, raised to keep the smallest font at eight pixels and capped at 1. A
        // 10-pixel font gives 0.8, a 16-pixel font leaves 0.7, and a 6-pixel font gives 1.0, which
        // means no shrinking at all.
        for (const Element& e : column)
            lowest = std::max(lowest, std::min(1.0, 8.0 / w.FontOf(e.size).pixelSize()));
        double scale = 1.0;
        // Tries scales from 1.0 down in steps of 0.05 and keeps the first at which every non-empty
        // text clears the glyph and all earlier texts. With a floor of 0.8 it tries 1.0, 0.95,
        // 0.9, 0.85 and 0.8. The 1e-9 tolerance keeps the floor itself from being skipped through
        // rounding drift from repeated subtraction.
        for (; scale >= lowest - 1e-9; scale -= 0.05) {
            std::vector<QRectF> inks{glyphInk};
            bool apart = true;
            for (const Element& e : column) {
                if (e.text.empty()) continue;
                QRectF r = w.InkOf(e.left, e.top, e.xOffset, e.text, e.size * scale, e.size);
                // Each text is grown by half a pixel and tested against the glyph and every text
                // before it; a single overlap makes the whole try fail.
                for (const QRectF& o : inks) apart = apart && !r.adjusted(-0.5, -0.5, 0.5, 0.5).intersects(o);
                inks.push_back(r);
            }
            if (apart) break;
        }
        // When no scale fits, the loop exits one step below the floor (0.75 in the example above),
        // so the scale is clamped back to it.
        scale = std::max(scale, lowest);
        for (const Element& e : column)
            w.Text(e.left, e.top, e.xOffset, e.text, e.size * scale, e.color, false, e.size);
    }
}

// Cusp lines run from the number ring's outer edge to the house ring's inner edge in the house
// line style; they are skipped when AngleLinesOnly is set. The four angle lines are solid, in the
// angle line width, and span the same two rings.
void TCMDrawWheel::PaintCuspAndAngleLines(QPainter& p) {
    if (!AngleLinesOnly) {
        QPen pen(ToQColor(ForegroundColor), HouseLineWidth, ToQtPen(HouseLineStyle));
        p.setPen(pen);
        for (int i = 1; i <= 12; ++i)
            Line(p, NumberWheel.GetOuterHouseX(i), NumberWheel.GetOuterHouseY(i), HouseWheel.GetInnerHouseX(i),
                 HouseWheel.GetInnerHouseY(i));
    }
    // For these house-system codes no angle lines are drawn.
    bool noAngles = fHouseSystem == 5 || fHouseSystem == 6 || fHouseSystem == 7 || fHouseSystem == 8 ||
                    fHouseSystem == 11;
    if (!noAngles) {
        p.setPen(QPen(ToQColor(ForegroundColor), AngleLineWidth, Qt::SolidLine));
        for (int a = 0; a < 4; ++a)
            Line(p, NumberWheel.AngleHouseX[a], NumberWheel.AngleHouseY[a], HouseWheel.AngleHouseX[a],
                 HouseWheel.AngleHouseY[a]);
    }
}

// Outside whole signs the text is the plain house number. With whole signs and a single chart, the
// first chart's sign-middle houses are used; otherwise the TopicHouse and FortuneHouse tables
// supply them at index i-1. Both styles join the two with "/", as in "10/4".
std::string TCMDrawWheel::HouseNumberText(int i) const {
    if (!fFrame.WholeSign) return std::to_string(i);
    const TCMChartData* c = fCharts[0];
    auto topical = [&] {
        if (fChartCount < 2 && c) return std::to_string(c->SignMiddle(i).TopicalHouse());
        return TopicHouse[i - 1];
    };
    auto fortune = [&] {
        if (fChartCount < 2 && c) return std::to_string(c->SignMiddle(i).FortuneHouse());
        return FortuneHouse[i - 1];
    };
    switch (HouseNumberStyle) {
        case THouseNumberStyle::hnTopical: return topical();
        case THouseNumberStyle::hnFortune: return fortune();
        case THouseNumberStyle::hnBoth: return topical() + "/" + fortune();
    }
    // A style not handled above gives empty text, which PaintNumberRing draws without a hit
    // region.
    return {};
}

void TCMDrawWheel::PaintNumberRing(QPainter& p) {
    WheelTextWriter w(p, *this, &fLastTexts, TextGroup::HouseNumber);
    p.setPen(QPen(ToQColor(ForegroundColor), StdLineWidth));
    Disc(p, fFrame, NumberWheel.OuterRingRadius, ToQColor(NumberRingColor));
    Disc(p, fFrame, NumberWheel.InnerRingRadius, ToQColor(NumberRingColor));
    for (int i = 1; i <= 12; ++i)
        Line(p, NumberWheel.GetOuterHouseX(i), NumberWheel.GetOuterHouseY(i), NumberWheel.GetInnerHouseX(i),
             NumberWheel.GetInnerHouseY(i));
    const TTextOffset& off = fFrame.Offset(TextKind::HouseNumber);
    const TCMChartData* chart = fCharts[0];
    for (int i = 1; i <= 12; ++i) {
        const std::string text = HouseNumberText(i);
        const double x = NumberWheel.GetCenterHouseNumberX(i), y = NumberWheel.GetCenterHouseNumberY(i);
        w.Text(x, y, off.x, text, NumberFontSize, ForegroundColor);
        // Hit regions need both a first chart and non-empty text.
        if (!chart || text.empty()) continue;
        // Whole signs: the sector is the sign, whose houses the hint gives; else the house from its cusp.
        std::string hint;
        if (fFrame.WholeSign) {
            hint = chart->SignMiddle(i).Hint();
        } else {
            const TPosition& from = chart->House(i);
            // The sector ends at the next cusp, wrapping so that house 12 runs to house 1.
            const TPosition& to = chart->House(i % 12 + 1);
            hint = "House " + std::to_string(i) + "\rFrom: " + from.ZodiacPosition() + "\rTo: " + to.ZodiacPosition();
        }
        // The region is the text's ink box grown by 2 pixels on each side and rounded outward
        // (floor for the low edges, ceiling for the high), so it covers all the ink.
        const QRectF r = w.InkOf(x, y, off.x, text, NumberFontSize).adjusted(-2, -2, 2, 2);
        // With whole signs the sign is the sector number and the topical house is 0; otherwise the
        // sign comes from the cusp and the topical house is i.
        fHints.AddHintItem(hint, "House " + std::to_string(i), 0, fFrame.WholeSign ? i : chart->House(i).Sign(), 0,
                           0, 0, fFrame.WholeSign ? 0 : i, static_cast<int>(std::ceil(r.bottom())),
                           static_cast<int>(std::ceil(r.right())), static_cast<int>(std::floor(r.top())),
                           static_cast<int>(std::floor(r.left())), 0);
    }
}

// The aspect band is two background-filled discs. Aspects are handled only when there is a first
// chart. Every result is recorded in fLastAspects with a flag saying whether it was drawn, and the
// ascension table may follow whether or not there is a chart.
void TCMDrawWheel::PaintAspectRing(QPainter& p) {
    p.setPen(QPen(ToQColor(ForegroundColor), StdLineWidth));
    Disc(p, fFrame, AspectWheel.OuterRingRadius, ToQColor(BackgroundColor));
    Disc(p, fFrame, AspectWheel.InnerRingRadius, ToQColor(BackgroundColor));
    p.setBrush(Qt::NoBrush);
    const TCMChartData* chart = fCharts[0];
    const TAspectStyle style = AspectWheel.AspectStyle;
    if (chart) {
        WheelTextWriter w(p, *this, &fLastTexts, TextGroup::Aspect);
        const TCMGlyphSeparation& sep = fSeparation[0];
        // A value brings the perfections found when it was cast; a bare chart
        // gets the aspects by sign only.
        TAspectResults bare;
        // The bare cast runs only when neither a value nor stored aspects exist; the reference
        // below binds to it within this scope.
        if (!fValues[0] && fChart1Aspects.empty()) bare = CastAspects(*chart, nullptr);
        const TAspectResults& results =
            fValues[0] ? fValues[0]->Aspects() : (fChart1Aspects.empty() ? bare : fChart1Aspects);
        for (const TAspectResult& result : results) {
            const std::array<int, 2> pair{result.PlanetA, result.PlanetB};
            const TAspectTestimony& t = result.Testimony;
            const AspectNames& names = result.Names;
            // Aspect, ShortAspect and AspectGly hold the current result's names while it is
            // handled and are cleared after it, so they are empty once the loop ends.
            Aspect = names.Aspect;
            ShortAspect = names.ShortAspect;
            AspectGly = names.AspectGly;
            DrawnAspect record{pair[0], pair[1], t, false};
            // A line needs a named aspect that is not "Conj", and the style must not be ascensions
            // only. Under the Hellenistic style only converging, perfecting aspects qualify. Those
            // whose InAspect is not " Yes" are drawn only when ShowTestimony is set, and then with
            // the testimony pen.
            bool drawable = !names.Aspect.empty() && names.Aspect != "Conj" && style != TAspectStyle::asShowAscensions;
            TPenStyle penStyle = AspectWheel.AspectLineStyle;
            int width = AspectWheel.AspectLineWidth;
            if (drawable && style == TAspectStyle::asHellenistic) {
                drawable = t.Converging && t.Perfects;
                if (drawable && t.InAspect != " Yes") {
                    drawable = AspectWheel.ShowTestimony;
                    penStyle = AspectWheel.TestimonyLineStyle;
                    width = AspectWheel.TestimonyLineWidth;
                }
            }
            if (drawable) {
                // Ray ends at the separated glyph places of planet ring 1 (the
                // true place for a planet that ring does not show).
                WheelPoint wa = PointAt(Index(WheelPoint::Sun) + pair[0]);
                WheelPoint wb = PointAt(Index(WheelPoint::Sun) + pair[1]);
                double la = sep.Visible(wa) ? sep.GlyPos(wa) : chart->Planet(pair[0]).EcLongitude();
                double lb = sep.Visible(wb) ? sep.GlyPos(wb) : chart->Planet(pair[1]).EcLongitude();
                // FindRayPoints leaves its result in FRayPoint, which is read straight after the
                // call.
                AspectWheel.FindRayPoints(lb, la);
                const TRayPoints& r = AspectWheel.FRayPoint;
                TColor color = IsHardAspect(names.Aspect) ? AspectWheel.HardAspectColor : AspectWheel.SoftAspectColor;
                p.setPen(QPen(ToQColor(color), width, ToQtPen(penStyle)));
                Line(p, r.MoveLeft, r.MoveTop, r.LineLeft, r.LineTop);
                int mx = (r.MoveLeft + r.LineLeft) / 2, my = (r.MoveTop + r.LineTop) / 2;
                int th = TextHeight(InfoFontSize);
                // The aspect character is placed in a text-height square centred on the line's
                // midpoint.
                w.Text(mx - th / 2, my - th / 2, th / 2, t.AspectChar, InfoFontSize, ForegroundColor, true);
                record.drawn = true;
                // The line answers the pointer along its length: small squares along it, then its glyph.
                const std::string hint = AspectHint(std::string(PointInfo(wa).displayName),
                                                    std::string(PointInfo(wb).displayName), names.Aspect, t);
                const std::string label = std::string(PointInfo(wa).displayName) + " " + names.Aspect + " " +
                                          std::string(PointInfo(wb).displayName);
                const double len = std::hypot(r.LineLeft - r.MoveLeft, r.LineTop - r.MoveTop);
                // One 6-by-6 hit square is set roughly every 5 pixels, counting both ends: a
                // 52-pixel line gives 10 steps and 11 squares. A line shorter than 5 pixels still
                // gets one step, which puts a square at each end.
                const int steps = std::max(1, static_cast<int>(len / 5.0));
                for (int k = 0; k <= steps; ++k) {
                    const int x = static_cast<int>(std::lround(r.MoveLeft + (r.LineLeft - r.MoveLeft) * k / double(steps)));
                    const int y = static_cast<int>(std::lround(r.MoveTop + (r.LineTop - r.MoveTop) * k / double(steps)));
                    fHints.AddHintItem(hint, label, 1, 0, 0, 0, 0, 0, y + 3, x + 3, y - 3, x - 3, 0);
                }
                // A last square covers the aspect character at the midpoint.
                fHints.AddHintItem(hint, label, 1, 0, 0, 0, 0, 0, my + th / 2, mx + th / 2, my - th / 2, mx - th / 2, 0);
            }
            // Every result is recorded, drawn or not; the drawn flag tells which.
            fLastAspects.push_back(std::move(record));
            Aspect.clear();
            ShortAspect.clear();
            AspectGly.clear();
        }
    }
    // Returns early when there is no chart.
    if (style == TAspectStyle::asShowAscensions || style == TAspectStyle::asShowAll) PaintAscensionTable(p);
}


// Six rows pair sign row+1 on the left with sign 12-row on the right, so row 0 shows signs 1 and
// 12 and row 5 shows signs 6 and 7. The left column starts 4 text heights left of C and the right
// column 1 text height right of it. C, half the canvas width, is also used as the vertical centre.
void TCMDrawWheel::PaintAscensionTable(QPainter& p) {
    const TCMChartData* chart = fCharts[0];
    if (!chart) return;
    WheelTextWriter w(p, *this, &fLastTexts, TextGroup::Ascension);
    const int h = TextHeight(AscensionFontSize);
    const int C = static_cast<int>(std::nearbyint(fCanvasWidth / 2.0));
    static constexpr double kRow[6] = {2.7, 1.7, 0.7, -0.3, -1.3, -2.3};
    for (int row = 0; row < 6; ++row) {
        // Rows are one text height apart, from 2.7 heights above C to 2.3 below; with h = 20, row
        // 0 sits at C - 54.
        int y = C - static_cast<int>(std::nearbyint(kRow[row] * h));
        int left = row + 1, right = 12 - row;
        w.Plain(C - 4 * h, y, fSigns[left - 1].Glyph() + " " + chart->SignAsc(left), AscensionFontSize,
                fSigns[left - 1].Color);
        w.Plain(C + h, y, fSigns[right - 1].Glyph() + " " + chart->SignAsc(right), AscensionFontSize,
                fSigns[right - 1].Color);
    }
}

}  // namespace quorvel
