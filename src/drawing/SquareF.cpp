/*
 * Draws the medieval square chart. SquareLayout and SquareCell are pure functions of the side H
 * (and glyph size F) that give fixed glyph positions and each house's cell polygon.
 * DrawSquareChart paints the grid, the sign glyphs, the point glyphs and the centre block. It also
 * rebuilds fHints, fPlacements, fDrawn and fUsed on every call, so they describe only the last
 * drawing. Points get slots in degree order. Each house keeps its defined slots only if every
 * glyph fits; otherwise it falls back to flowing lines with a shrinking font.
 */
#include "drawing/SquareF.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "doctrine/CMChartData.h"
#include "doctrine/DoctrineTables.h"
#include "drawing/CMDrawWheel.h"
#include "drawing/GlyphFont.h"

namespace quorvel {

namespace {

// nearbyint uses the current rounding mode, by default half to even (2.5 gives 2, 3.5 gives 4).
// The layout, the cells and the grid all round the thirds this same way, so they agree.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

QColor ToQColor(TColor c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

}  // namespace

// Truncates toward zero before taking the remainder, so 0.0 to 0.999 gives 1, 29.5 gives 30 and
// 45.2 gives 45 % 30 + 1 = 16.
int SquareMoira(double longitude) {
    return static_cast<int>(std::trunc(longitude)) % 30 + 1;
}

// Example with H = 600 and F = 20: H3 = 200, H23 = 400, H9 = 67 (from 66.67) and H89 = 533, so
// house 1's sign point is (5, 290).
TSquareLayout SquareLayout(int H, int F) {
    const int H3 = RoundEven(H / 3.0), H23 = RoundEven(2.0 * H / 3.0), H9 = RoundEven(H / 9.0),
              H89 = RoundEven(8.0 * H / 9.0);
    const double H6 = H / 6.0, H2 = H / 2.0, H56 = 5.0 * H / 6.0;
    TSquareLayout L;
    // Indexed by house, running round the edge: house 1 at the left middle, 2 and 3 at the
    // bottom-left corner, 4 at the bottom middle, on through the right side, and 12 at the upper
    // left. The right and bottom insets (F + 25, F + 10) differ from the left and top inset of 5.
    L.SignPoint = {{{5, Trunc(H2 - F / 2.0)},
                    {5, Trunc(H56 - F / 2.0)},
                    {Trunc(H6 - F / 2.0), H - F - 10},
                    {Trunc(H2 - F / 2.0), H - F - 10},
                    {Trunc(H56 - F / 2.0), H - F - 10},
                    {H - F - 25, Trunc(H56 - F / 2.0)},
                    {H - F - 25, Trunc(H2 - F / 2.0)},
                    {H - F - 25, Trunc(H6 - F / 2.0)},
                    {Trunc(H56 - F / 2.0), 5},
                    {Trunc(H2 - F / 2.0), 5},
                    {Trunc(H6 - F / 2.0), 5},
                    {5, Trunc(H6 - F / 2.0)}}};
    auto& S = L.HouseSlots;
    // Slots are numbered 1, 2, … in the order of these add calls, so the call order fixes which
    // position the first, second, … point of a house takes.
    auto add = [&](int house, int x, int y) { S[house - 1].push_back({x, y}); };
    // House 1
    for (int k = 0; k <= 6; ++k) add(1, F + 10, H3 + 15 + k * F);
    for (int k = 0; k <= 6; ++k) add(1, 2 * F + 20, H3 + 15 + k * F);
    add(1, 3 * F + 40, H3 + 15);
    add(1, 3 * F + 40, H3 + F + 15);
    // House 2
    for (int k = 0; k <= 4; ++k) add(2, F + 10, H23 + 10 + k * F);
    for (int k = 0; k <= 3; ++k) add(2, 2 * F + 10, H23 + 10 + k * F);
    for (int k = 0; k <= 2; ++k) add(2, 3 * F + 10, H23 + 10 + k * F);
    add(2, 4 * F + 10, H23 + 10);
    add(2, 4 * F + 10, H23 + F + 10);
    // House 3
    for (int k = 5; k >= 1; --k) add(3, H3 - k * F - 10, H - 2 * F);
    for (int k = 4; k >= 1; --k) add(3, H3 - k * F - 10, H - 3 * F);
    for (int k = 3; k >= 1; --k) add(3, H3 - k * F - 10, H - 4 * F);
    add(3, H3 - 2 * F - 10, H - 5 * F);
    // House 4
    for (int k = 0; k <= 7; ++k) add(4, H3 + k * F + 10, H - 2 * F);
    for (int k = 0; k <= 4; ++k) add(4, H3 + k * F + 10, H - 3 * F);
    // House 5
    for (int k = 0; k <= 3; ++k) add(5, H23 + k * F + 10, H - 2 * F);
    add(5, H23 + 10, H - 3 * F);
    add(5, H23 + 2 * F + 10, H - 3 * F);
    add(5, H23 + 3 * F + 10, H - 3 * F);
    add(5, H23 + 10, H - 4 * F);
    add(5, H23 + F + 10, H - 4 * F);
    add(5, H23 + 2 * F + 10, H - 5 * F);
    for (int k = 0; k <= 2; ++k) add(5, H23 + k * F + 10, H - F);
    // House 6
    for (int k = 1; k <= 4; ++k) add(6, H - 2 * F - 10, H89 - k * F);
    for (int k = 2; k <= 4; ++k) add(6, H - 3 * F - 10, H89 - k * F);
    for (int k = 3; k <= 4; ++k) add(6, H - 4 * F - 10, H89 - k * F);
    add(6, H - 5 * F - 10, H89 - 4 * F);
    for (int k = 2; k <= 4; ++k) add(6, H - F, H89 - k * F);
    // House 7
    for (int k = 1; k <= 7; ++k) add(7, H - 2 * F - 10, H23 - k * F - 10);
    for (int k = 1; k <= 7; ++k) add(7, H - 3 * F - 10, H23 - k * F - 10);
    add(7, H - 4 * F - 10, H23 - F - 10);
    add(7, H - 4 * F - 10, H23 - 2 * F - 10);
    // House 8
    for (int k = 1; k <= 5; ++k) add(8, H - 2 * F - 10, H3 - k * F - 10);
    for (int k = 1; k <= 4; ++k) add(8, H - 3 * F - 10, H3 - k * F - 10);
    for (int k = 1; k <= 3; ++k) add(8, H - 4 * F - 10, H3 - k * F - 10);
    add(8, H - 5 * F - 10, H3 - F - 10);
    add(8, H - 5 * F - 10, H3 - 2 * F - 10);
    // House 9
    for (int k = 1; k <= 4; ++k) add(9, H89 - k * F, F + 10);
    for (int k = 2; k <= 4; ++k) add(9, H89 - k * F, 2 * F + 10);
    for (int k = 3; k <= 4; ++k) add(9, H89 - k * F, 3 * F + 10);
    add(9, H89 - 4 * F, 4 * F + 10);
    add(9, H89 - F - 2, 10);
    for (int k = 2; k <= 4; ++k) add(9, H89 - k * F, 10);
    // House 10
    for (int k = 1; k <= 7; ++k) add(10, H23 - k * F - 10, F + 10);
    for (int k = 1; k <= 7; ++k) add(10, H23 - k * F - 10, 2 * F + 10);
    // House 11
    for (int k = 1; k <= 4; ++k) add(11, H3 - k * F - 10, F + 10);
    for (int k = 1; k <= 3; ++k) add(11, H3 - k * F - 10, 2 * F + 10);
    for (int k = 1; k <= 2; ++k) add(11, H3 - k * F - 10, 3 * F + 10);
    add(11, H3 - F - 10, 4 * F + 10);
    for (int k = 2; k <= 5; ++k) add(11, H3 - k * F - 10, 10);
    // House 12
    add(12, F + 10, H9);
    for (int k = 1; k <= 4; ++k) add(12, F + 10, H9 + k * F + 5);
    for (int k = 1; k <= 4; ++k) add(12, 2 * F + 10, H9 + k * F + 5);
    for (int k = 2; k <= 4; ++k) add(12, 3 * F + 10, H9 + k * F + 5);
    add(12, 4 * F + 10, H9 + 3 * F + 5);
    add(12, 4 * F + 10, H9 + 4 * F + 5);
    return L;
}

std::vector<std::pair<double, double>> SquareCell(int H, int house) {
    // Cell edges use 1 and H rather than 0, matching the grid lines drawn at 1. With H = 600,
    // house 1 is the square (1, 200) to (200, 400), and house 2 is the triangle (1, 400), (200,
    // 400), (1, 600) above the corner's diagonal.
    const double h3 = RoundEven(H / 3.0), h23 = RoundEven(2.0 * H / 3.0), e = H;
    switch (house) {
        case 1: return {{1, h3}, {h3, h3}, {h3, h23}, {1, h23}};
        case 2: return {{1, h23}, {h3, h23}, {1, e}};
        case 3: return {{h3, h23}, {h3, e}, {1, e}};
        case 4: return {{h3, h23}, {h23, h23}, {h23, e}, {h3, e}};
        case 5: return {{h23, h23}, {e, e}, {h23, e}};
        case 6: return {{h23, h23}, {e, h23}, {e, e}};
        case 7: return {{h23, h3}, {e, h3}, {e, h23}, {h23, h23}};
        case 8: return {{h23, h3}, {e, 1}, {e, h3}};
        case 9: return {{h23, 1}, {e, 1}, {h23, h3}};
        case 10: return {{h3, 1}, {h23, 1}, {h23, h3}, {h3, h3}};
        case 11: return {{1, 1}, {h3, 1}, {h3, h3}};
        case 12: return {{1, 1}, {h3, h3}, {1, h3}};
        default: return {};
    }
}

namespace {

using Cell = std::vector<std::pair<double, double>>;

// Whether a point lies inside a convex cell, at least `margin` from each side.
bool InsideCell(const Cell& cell, double x, double y, double margin) {
    const std::size_t n = cell.size();
    // The shoelace sum's sign gives the winding, so the side test below works whether the corners
    // run clockwise or counter-clockwise.
    double area = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& [ax, ay] = cell[i];
        const auto& [bx, by] = cell[(i + 1) % n];
        area += ax * by - bx * ay;
    }
    const double sign = area >= 0 ? 1 : -1;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& [ax, ay] = cell[i];
        const auto& [bx, by] = cell[(i + 1) % n];
        double len = std::hypot(bx - ax, by - ay);
        // A repeated corner gives a zero-length edge, which is skipped instead of dividing by
        // zero.
        if (len <= 0) continue;
        // The cross product divided by the edge length is the signed distance from the edge's
        // line. For the square (0,0), (10,0), (10,10), (0,10), the point (5, 2) lies 2 from the
        // bottom edge, so it fails a margin of 3.
        if (sign * ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / len < margin) return false;
    }
    return true;
}

// Testing the four corners is enough because the cell is convex, and the rectangle is the convex
// hull of its corners.
bool RectInCell(const Cell& cell, const QRectF& r, double margin) {
    return InsideCell(cell, r.left(), r.top(), margin) && InsideCell(cell, r.right(), r.top(), margin) &&
           InsideCell(cell, r.left(), r.bottom(), margin) && InsideCell(cell, r.right(), r.bottom(), margin);
}

bool Meets(const QRectF& r, const std::vector<QRectF>& others, double pad) {
    // pad widens the rectangle on every side, so two glyphs must stay at least pad apart, not just
    // avoid overlapping.
    QRectF g = r.adjusted(-pad, -pad, pad, pad);
    return std::any_of(others.begin(), others.end(), [&](const QRectF& o) { return g.intersects(o); });
}

}  // namespace

void TFormSquare::DrawSquareChart(QPainter& p, int H, TCMChartData& chart, const TCMDrawWheel& uni,
                                  const TSquareInfo& info) {
    // Paired with restore at the end, so the render hints, pens and fonts set here do not leak to
    // the caller.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QColor fg = ToQColor(uni.ForegroundColor), bg = ToQColor(uni.BackgroundColor);
    // The fill runs 4 pixels past the square on every side, so nothing earlier shows at the
    // antialiased edges.
    p.fillRect(QRect(-4, -4, H + 8, H + 8), bg);
    fHints.Clear();
    fPlacements.clear();
    fDrawn.clear();

    const int F = uni.PlanetFontSize;
    fFontSize = F;
    fHintOffset = F / 2;
    const TSquareLayout L = SquareLayout(H, F);
    // Converts the sign and info font sizes from points to pixels: at 96 ppi the factor is 96 / 72
    // = 1.33, so 18 points becomes 24 pixels. The point glyph size F is not scaled.
    const double ppiScale = uni.PixelsPerInch() > 0 ? uni.PixelsPerInch() / 72.0 : 1.0;

    // Grid
    p.setPen(QPen(fg, uni.StdLineWidth));
    // The same rounding as SquareLayout and SquareCell, so the lines run exactly along the cells'
    // edges.
    const int H3 = RoundEven(H / 3.0), H23 = RoundEven(2.0 * H / 3.0);
    auto line = [&](int x1, int y1, int x2, int y2) { p.drawLine(QPointF(x1, y1), QPointF(x2, y2)); };
    line(1, 1, 1, H);
    line(1, 1, H, 1);
    line(1, 1, H3, H3);
    line(1, H3, H, H3);
    line(1, H23, H, H23);
    line(H3, 1, H3, H);
    line(H23, 1, H23, H);
    line(H23, H23, H, H);
    line(1, H, H3, H23);
    line(H23, H3, H, 1);
    line(H - 1, 1, H - 1, H - 1);
    line(H - 1, H - 1, 1, H - 1);
    // fUsed[h - 1] holds the next free slot number of house h, starting from 1.
    fUsed.fill(1);

    auto font = [&](double pixels) {
        QFont f = GlyphFont();
        // Rounded and kept at least 1, since setPixelSize needs a positive size.
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
        return f;
    };
    // A glyph with its top-left corner at (x, y).
    auto glyphAt = [&](double x, double y, const std::string& text, const QFont& f, const QColor& c) {
        p.setFont(f);
        p.setPen(c);
        // drawText places text by its baseline, so the ascent is added to turn the top-left corner
        // into that baseline.
        DrawGlyphText(p, QPointF(x, y + QFontMetricsF(f).ascent()), Q(text));
    };
    // The ink of a glyph written with its top-left corner at (x, y).
    auto inkAt = [&](double x, double y, const std::string& text, const QFont& f) {
        QFontMetricsF m(f);
        // The tight rectangle is measured from the baseline origin, so the same shift as in
        // glyphAt puts it over the ink actually drawn.
        return m.tightBoundingRect(Q(text)).translated(x, y + m.ascent());
    };
    auto record = [&](const std::string& name, int house, bool sign, const QRectF& r) {
        fDrawn.push_back({name, house, sign, r.left(), r.top(), r.width(), r.height()});
    };

    // Sign glyphs in their whole-sign houses. A sign glyph larger than the
    // room its corner leaves at the image's edge moves in, so it is not cut.
    const QFont signFont = font(uni.SignFontSize * ppiScale);
    const double edge = 3;
    std::array<QRectF, 12> signInk{};
    for (int s = 1; s <= 12; ++s) {
        // With whole signs each sign has one house. A sign without a house 1..12 is skipped, and
        // its cell keeps an empty signInk.
        int h = chart.HouseOfSign(s);
        if (h < 1 || h > 12) continue;
        const TSquarePoint& sp = L.SignPoint[h - 1];
        const TColorGlyph& rec = uni.SignRecord(s);
        QRectF ink = inkAt(sp.x, sp.y, rec.Glyph(), signFont);
        // Pushes the ink at least 3 pixels inside the square. With H = 600, ink left at -1 gives
        // dx = 4, and ink right at 605 gives dx = -8.
        double dx = std::max(0.0, edge - ink.left()) - std::max(0.0, ink.right() - (H - edge));
        double dy = std::max(0.0, edge - ink.top()) - std::max(0.0, ink.bottom() - (H - edge));
        glyphAt(sp.x + dx, sp.y + dy, rec.Glyph(), signFont, ToQColor(rec.Color));
        signInk[h - 1] = ink.translated(dx, dy);
        record(std::string(SignName(s)), h, true, signInk[h - 1]);
        const TPosition& mid = chart.SignMiddle(s);
        // The hint uses the moved corner (y, x) and that corner plus z = SignFontSize + 4 on each
        // axis.
        int z = uni.SignFontSize + 4;
        int x = static_cast<int>(std::lround(sp.x + dx)), y = static_cast<int>(std::lround(sp.y + dy));
        fHints.AddHintItem(mid.Hint(), std::string(SignName(s)), 0, mid.Sign(), mid.SabianDegree(),
                           mid.FortuneHouse(), mid.DynamicalHouse(), mid.TopicalHouse(), y + z, x + z, y, x, 0);
    }

    // Points by degree: each goes to its house's next slot.
    using P = WheelPoint;
    // Points of the same degree enter their house in this order.
    static constexpr P kOrder[] = {P::Sun,     P::Moon,   P::Mercury, P::Venus, P::Mars,    P::Jupiter,
                                   P::Saturn,  P::Uranus, P::Neptune, P::Pluto, P::NN,      P::Asc,
                                   P::Mc,      P::Fortune, P::Spirit, P::Exalt, P::Basis};
    struct Item {
        P point;
        const TPosition* pos;
        int slot;
    };
    std::array<std::vector<Item>, 12> byHouse;
    const TCMGlyphSeparation& vis = uni.GlyphSeparation(1);
    // Degrees run in the outer loop, so each house receives its points sorted by degree within the
    // sign. A point at 3° takes an earlier slot than one at 17°.
    for (int d = 1; d <= 30; ++d) {
        for (P pt : kOrder) {
            const TPosition* pos = ChartPoint(chart, pt);
            if (!pos || !vis.Visible(pt) || SquareMoira(pos->EcLongitude()) != d) continue;
            // The ascendant always goes to house 1, whatever its TopicalHouse says.
            int h = pt == P::Asc ? 1 : pos->TopicalHouse();
            if (h < 1 || h > 12) continue;
            int slot = fUsed[h - 1];
            // A full house places no more glyphs; the defined slots keep their places.
            if (slot > static_cast<int>(L.HouseSlots[h - 1].size())) continue;
            byHouse[h - 1].push_back({pt, pos, slot});
            fUsed[h - 1] = slot + 1;
        }
    }

    // Where the glyphs of a house go. The defined slots serve when every
    // glyph there stays inside its cell and clear of the others and of the
    // sign glyph (the sign glyph is larger than the slot spacing and the
    // slots run up to it). Otherwise the glyphs flow in lines along the
    // house's outer edge, beyond the sign glyph, in the zodiac's direction
    // like the slots, and are set smaller when the cell cannot hold them.
    struct Spot {
        QRectF ink;
        double x, y;  // the glyph's top-left corner
        int size;
    };
    const double margin = 3, pad = 2;
    for (int h = 1; h <= 12; ++h) {
        const std::vector<Item>& items = byHouse[h - 1];
        if (items.empty()) continue;
        const Cell cell = SquareCell(H, h);
        const std::vector<QRectF> sign = signInk[h - 1].isEmpty() ? std::vector<QRectF>{}
                                                                  : std::vector<QRectF>{signInk[h - 1]};
        auto glyphOf = [&](const Item& it) { return uni.PointRecord(it.point).Glyph(); };
        std::vector<Spot> spots;
        {
            const QFont f = font(F);
            std::vector<QRectF> placed;
            bool ok = true;
            for (const Item& it : items) {
                const TSquarePoint& c = L.HouseSlots[h - 1][it.slot - 1];
                QRectF ink = inkAt(c.x, c.y, glyphOf(it), f);
                // Every glyph must stay 3 pixels inside the cell, 2 clear of the sign glyph and 1
                // clear of the earlier glyphs. One failure drops the whole house's slot layout.
                ok = ok && RectInCell(cell, ink, margin) && !Meets(ink, sign, pad) && !Meets(ink, placed, 1);
                placed.push_back(ink);
                spots.push_back({ink, double(c.x), double(c.y), F});
            }
            if (!ok) spots.clear();
        }
        if (spots.empty()) {
            // Side 0 is the left column (houses 1, 2, 12), 1 the bottom row (3 to 5), 2 the right
            // column (6 to 8) and 3 the top row (9 to 11). d measures inward from that outer edge.
            const int side = (h == 1 || h == 2 || h == 12) ? 0 : (h >= 3 && h <= 5) ? 1 : (h >= 6 && h <= 8) ? 2 : 3;
            const QRectF& s = signInk[h - 1];
            // How far the sign glyph reaches in from the outer edge, so the first line starts
            // beyond it. For the bottom, H - s.top() is the glyph's height above the edge.
            const double signFar = s.isEmpty() ? 0
                                   : side == 0 ? s.right()
                                   : side == 1 ? H - s.top()
                                   : side == 2 ? H - s.left()
                                               : s.bottom();
            // Half of F, but never under 8: F = 20 allows sizes down to 10, and F = 12 down to 8.
            const int smallest = std::max(8, static_cast<int>(std::lround(F * 0.5)));
            for (int g = F; g >= smallest; --g) {
                const QFont f = font(g);
                const QFontMetricsF m(f);
                // For example, g = 20 gives a gap of 3, while g = 10 gets the floor of 2.
                const double gap = std::max(2.0, 0.15 * g);
                std::vector<Spot> found;
                std::vector<QRectF> placed;
                // Lines lie at distance d from the outer edge, each g + gap further in, up to the
                // square's middle. Along each line, t scans one pixel at a time.
                for (double d = signFar + gap; d < H / 2.0 && found.size() < items.size(); d += g + gap) {
                    for (double t = 0; t <= H && found.size() < items.size(); t += 1) {
                        // (bx, by) is the top-left of the g x g box. The right and top sides count
                        // t from the far end, so the glyphs follow the zodiac's direction round
                        // the square.
                        double bx = side == 0 ? d : side == 1 ? t : side == 2 ? H - d - g : H - g - t;
                        double by = side == 0 ? t : side == 1 ? H - d - g : side == 2 ? H - g - t : d;
                        const std::string glyph = glyphOf(items[found.size()]);
                        QRectF tight = m.tightBoundingRect(Q(glyph));
                        // the ink centred in the g x g box
                        double x = bx + g / 2.0 - tight.center().x() - 0.0;
                        // The ascent is subtracted because the tight rectangle is
                        // baseline-relative, which leaves the ink's centre at the box's centre.
                        double y = by + g / 2.0 - tight.center().y() - m.ascent();
                        QRectF ink = tight.translated(x, y + m.ascent());
                        if (!RectInCell(cell, ink, margin) || Meets(ink, sign, pad) || Meets(ink, placed, 1)) continue;
                        placed.push_back(ink);
                        found.push_back({ink, x, y, g});
                        // Together with the loop's own +1, this moves the next try a full box plus
                        // gap along the line.
                        t += g + gap - 1;
                    }
                }
                // The last size tried is kept even when it holds fewer glyphs than the house has,
                // so at the smallest size some points may go undrawn.
                spots = std::move(found);
                if (spots.size() == items.size()) break;
            }
        }
        // Bounded by both lists, since the flowing layout can find fewer spots than items.
        for (std::size_t i = 0; i < spots.size() && i < items.size(); ++i) {
            const Item& it = items[i];
            const Spot& sp = spots[i];
            const TColorGlyph& rec = uni.PointRecord(it.point);
            glyphAt(sp.x, sp.y, rec.Glyph(), font(sp.size), ToQColor(rec.Color));
            std::string name(PointInfo(it.point).displayName);
            record(name, h, false, sp.ink);
            int z = sp.size + 4, x = static_cast<int>(std::lround(sp.x)), y = static_cast<int>(std::lround(sp.y));
            // The slot given at assignment is recorded even when the glyph was flowed elsewhere.
            fHints.AddHintItem(it.pos->Hint(), name, 1, it.pos->Sign(), 0, 0, 0, h, y + z, x + z, y, x, 0);
            fPlacements.push_back({name, h, it.slot});
        }
    }

    // Centre block. Its offsets suit a text of about 13 pixels; a larger
    // text (a large image) spreads them alike so its lines do not touch.
    const int C = RoundEven(H / 2.0);
    const QFont infoFont = font(uni.InfoFontSize * ppiScale);
    // Scales every offset with the text: an info font 30 pixels high gives k = 2, so offset -80
    // becomes -160. k never drops below 1.
    const double k = std::max(1.0, QFontMetricsF(infoFont).height() / 15.0);
    auto at = [&](int offset) { return C + static_cast<int>(std::lround(k * offset)); };
    auto text = [&](int x, int y, const std::string& s, const QColor& c) {
        glyphAt(x, y, s, infoFont, c);
        record(s, 0, false, inkAt(x, y, s, infoFont));
    };
    // Empty parts are skipped, so a missing time gives the date and zone with a single separator.
    auto join = [](std::initializer_list<std::string> parts, const char* sep) {
        std::string out;
        for (const auto& x : parts) {
            if (x.empty()) continue;
            if (!out.empty()) out += sep;
            out += x;
        }
        return out;
    };
    const std::string lines[4] = {info.Name, join({info.Date, info.Time, info.Zone}, "  "), info.Place,
                                  join({info.Latitude, info.Longitude}, ",  ")};
    // The chart's lines start where the table does, or further left when the
    // longest would leave the centre cell.
    double widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, QFontMetricsF(infoFont).horizontalAdvance(Q(l)));
    // With H = 600 and k = 1, at(-70) is 230. A widest line of 150 keeps 230, while one of 200
    // would give 196, which is raised to H3 + 4 = 204.
    const int left = std::max(H3 + 4, std::min(at(-70), static_cast<int>(H23 - 4 - widest)));
    for (int i = 0; i < 4; ++i) text(left, at(-80 + 15 * i), lines[i], fg);
    // Six rows 16 apart, before scaling by k. Row n pairs sign n + 1 on the left with sign 12 - n
    // on the right.
    static constexpr int kRows[6] = {-10, 6, 22, 38, 54, 70};
    for (int row = 0; row < 6; ++row) {
        int l = row + 1, r = 12 - row;
        const TColorGlyph& lr = uni.SignRecord(l);
        const TColorGlyph& rr = uni.SignRecord(r);
        text(at(-70), at(kRows[row]), lr.Glyph(), ToQColor(lr.Color));
        // The chart's SignAsc text for the sign is written just right of its glyph, in the same
        // colour.
        text(at(-52), at(kRows[row]), chart.SignAsc(l), ToQColor(lr.Color));
        text(at(10), at(kRows[row]), rr.Glyph(), ToQColor(rr.Color));
        text(at(28), at(kRows[row]), chart.SignAsc(r), ToQColor(rr.Color));
    }
    p.restore();
}

}  // namespace quorvel
