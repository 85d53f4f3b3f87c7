#include "drawing/SquareF.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "doctrine/CMChartData.h"
#include "doctrine/DoctrineTables.h"
#include "drawing/CMDrawWheel.h"
#include "drawing/GlyphFont.h"

namespace quorvel {

namespace {

int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

QColor ToQColor(TColor c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

}  // namespace

int SquareMoira(double longitude) {
    return static_cast<int>(std::trunc(longitude)) % 30 + 1;
}

TSquareLayout SquareLayout(int H, int F) {
    const int H3 = RoundEven(H / 3.0), H23 = RoundEven(2.0 * H / 3.0), H9 = RoundEven(H / 9.0),
              H89 = RoundEven(8.0 * H / 9.0);
    const double H6 = H / 6.0, H2 = H / 2.0, H56 = 5.0 * H / 6.0;
    TSquareLayout L;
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

void TFormSquare::DrawSquareChart(QPainter& p, int H, TCMChartData& chart, const TCMDrawWheel& uni,
                                  const TSquareInfo& info) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QColor fg = ToQColor(uni.ForegroundColor), bg = ToQColor(uni.BackgroundColor);
    p.fillRect(QRect(-4, -4, H + 8, H + 8), bg);
    fHints.Clear();
    fPlacements.clear();

    const int F = uni.PlanetFontSize;
    fFontSize = F;
    fHintOffset = F / 2;
    const TSquareLayout L = SquareLayout(H, F);
    const double ppiScale = uni.PixelsPerInch() > 0 ? uni.PixelsPerInch() / 72.0 : 1.0;

    // Grid
    p.setPen(QPen(fg, uni.StdLineWidth));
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
    fUsed.fill(1);

    auto font = [&](double pixels) {
        QFont f = GlyphFont();
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
        return f;
    };
    // A glyph with its top-left corner at (x, y).
    auto glyphAt = [&](int x, int y, const std::string& text, const QFont& f, const QColor& c) {
        p.setFont(f);
        p.setPen(c);
        p.drawText(QPointF(x, y + QFontMetricsF(f).ascent()), Q(text));
    };

    // Sign glyphs in their whole-sign houses.
    const QFont signFont = font(uni.SignFontSize * ppiScale);
    for (int s = 1; s <= 12; ++s) {
        int h = chart.HouseOfSign(s);
        if (h < 1 || h > 12) continue;
        const TSquarePoint& sp = L.SignPoint[h - 1];
        const TColorGlyph& rec = uni.SignRecord(s);
        glyphAt(sp.x, sp.y, rec.Glyph(), signFont, ToQColor(rec.Color));
        const TPosition& mid = chart.SignMiddle(s);
        int z = uni.SignFontSize + 4;
        fHints.AddHintItem(mid.Hint(), std::string(SignName(s)), 0, mid.Sign(), mid.SabianDegree(),
                           mid.FortuneHouse(), mid.DynamicalHouse(), mid.TopicalHouse(), sp.y + z, sp.x + z, sp.y,
                           sp.x, 0);
    }

    // Points by degree. The glyphs are sized to the slot spacing F so that
    // neighbouring slots never overprint.
    using P = WheelPoint;
    static constexpr P kOrder[] = {P::Sun,     P::Moon,   P::Mercury, P::Venus, P::Mars,    P::Jupiter,
                                   P::Saturn,  P::Uranus, P::Neptune, P::Pluto, P::NN,      P::Asc,
                                   P::Mc,      P::Fortune, P::Spirit, P::Exalt, P::Basis};
    const QFont pointFont = font(F);
    const TCMGlyphSeparation& vis = uni.GlyphSeparation(1);
    for (int d = 1; d <= 30; ++d) {
        for (P pt : kOrder) {
            const TPosition* pos = ChartPoint(chart, pt);
            if (!pos || !vis.Visible(pt) || SquareMoira(pos->EcLongitude()) != d) continue;
            int h = pt == P::Asc ? 1 : pos->TopicalHouse();
            if (h < 1 || h > 12) continue;
            int slot = fUsed[h - 1];
            // A full house places no more glyphs; the defined slots keep their places.
            if (slot > static_cast<int>(L.HouseSlots[h - 1].size())) continue;
            const TSquarePoint& c = L.HouseSlots[h - 1][slot - 1];
            const TColorGlyph& rec = uni.PointRecord(pt);
            glyphAt(c.x, c.y, rec.Glyph(), pointFont, ToQColor(rec.Color));
            std::string name(PointInfo(pt).displayName);
            int z = uni.PlanetFontSize + 4;
            fHints.AddHintItem(pos->Hint(), name, 1, pos->Sign(), 0, 0, 0, h, c.y + z, c.x + z, c.y, c.x, 0);
            fPlacements.push_back({name, h, slot});
            fUsed[h - 1] = slot + 1;
        }
    }

    // Centre block.
    const int C = RoundEven(H / 2.0);
    const QFont infoFont = font(uni.InfoFontSize * ppiScale);
    auto text = [&](int x, int y, const std::string& s, const QColor& c) { glyphAt(x, y, s, infoFont, c); };
    auto join = [](std::initializer_list<std::string> parts, const char* sep) {
        std::string out;
        for (const auto& x : parts) {
            if (x.empty()) continue;
            if (!out.empty()) out += sep;
            out += x;
        }
        return out;
    };
    text(C - 70, C - 80, info.Name, fg);
    text(C - 70, C - 65, join({info.Date, info.Time, info.Zone}, "  "), fg);
    text(C - 70, C - 50, info.Place, fg);
    text(C - 70, C - 35, join({info.Latitude, info.Longitude}, ",  "), fg);
    static constexpr int kRows[6] = {-10, 6, 22, 38, 54, 70};
    for (int row = 0; row < 6; ++row) {
        int left = row + 1, right = 12 - row;
        const TColorGlyph& l = uni.SignRecord(left);
        const TColorGlyph& r = uni.SignRecord(right);
        text(C - 70, C + kRows[row], l.Glyph(), ToQColor(l.Color));
        text(C - 52, C + kRows[row], chart.SignAsc(left), ToQColor(l.Color));
        text(C + 10, C + kRows[row], r.Glyph(), ToQColor(r.Color));
        text(C + 28, C + kRows[row], chart.SignAsc(right), ToQColor(r.Color));
    }
    p.restore();
}

}  // namespace quorvel
