// The wheel's labels that need room found for them: the cusp notes of the
// house ring (close cusps would otherwise write their numbers over each
// other) and the information blocks in the four corners (long dates and zone
// names would otherwise run off the image or into the rim).
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "doctrine/CMChartData.h"
#include "doctrine/DoctrineTables.h"
#include "drawing/CMDrawWheel.h"
#include "drawing/GlyphFont.h"
#include "drawing/WheelTextWriter.h"

namespace quorvel {

namespace {

// Whether a rectangle, widened by a gap to the sides and by a pixel above and
// below, meets any of the placed ones.
bool Collides(const QRectF& r, const std::vector<QRectF>& placed, double gap) {
    QRectF g = r.adjusted(-gap, -1, gap, 1);
    return std::any_of(placed.begin(), placed.end(), [&](const QRectF& o) { return g.intersects(o); });
}

// Whether a rectangle lies within the ring between two radii.
bool InsideBand(const QRectF& r, const QPointF& c, double inner, double outer) {
    const QPointF corners[4] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
    for (const QPointF& p : corners)
        if (std::hypot(p.x() - c.x(), p.y() - c.y()) > outer) return false;
    double nx = std::clamp(c.x(), r.left(), r.right()), ny = std::clamp(c.y(), r.top(), r.bottom());
    return std::hypot(nx - c.x(), ny - c.y()) >= inner;
}

// Whether a rectangle reaches into a disc.
bool TouchesDisc(const QRectF& r, double cx, double cy, double radius) {
    double nx = std::clamp(cx, r.left(), r.right()), ny = std::clamp(cy, r.top(), r.bottom());
    return std::hypot(nx - cx, ny - cy) < radius;
}

std::string Join(std::initializer_list<std::string> parts, const char* sep) {
    std::string out;
    for (const auto& x : parts) {
        if (x.empty()) continue;
        if (!out.empty()) out += sep;
        out += x;
    }
    return out;
}

}  // namespace

double TCMDrawWheel::OuterRimPixels() const {
    double r = 0;
    const TWheel* rings[] = {&SignWheel, &TickWheel,        &BoundWheel,       &HouseWheel,      &NumberWheel,
                             &AspectWheel, &PlanetWheels[0], &PlanetWheels[1], &PlanetWheels[2], &PlanetWheels[3]};
    for (const TWheel* ring : rings)
        if (ring->Visible) r = std::max({r, ring->OuterRingRadius, ring->InnerRingRadius});
    return r * fFrame.Width() / 2.0;
}

namespace {
// The hint of a house cusp: its place, then the dignities of its degree.
std::string CuspHint(int house, const TPosition& cusp) {
    static constexpr const char* kOrdinal[] = {"",    "1st", "2nd", "3rd",  "4th",  "5th", "6th",
                                               "7th", "8th", "9th", "10th", "11th", "12th"};
    std::string hint = std::string(kOrdinal[std::clamp(house, 1, 12)]) + " House Cusp: " + cusp.ZodiacPosition();
    hint += "\r-------";
    hint += "\rDomicile: " + cusp.Domicile();
    hint += "\rExaltation: " + cusp.Exaltation();
    hint += "\rConfine: " + cusp.Confine();
    hint += "\rTrigon: " + cusp.Trigon();
    return hint;
}
}  // namespace

void TCMDrawWheel::PaintHouseRing(QPainter& p) {
    WheelTextWriter w(p, *this, &fLastTexts, TextGroup::HouseNote);
    p.setPen(QPen(ToQColor(ForegroundColor), StdLineWidth));
    const double half = fFrame.Width() / 2.0;
    const QPointF c(fFrame.CenterX(), fFrame.CenterY());
    p.setBrush(ToQColor(HouseRingColor));
    p.drawEllipse(c, HouseWheel.OuterRingRadius * half, HouseWheel.OuterRingRadius * half);
    p.drawEllipse(c, HouseWheel.InnerRingRadius * half, HouseWheel.InnerRingRadius * half);

    // The notes in the order they are written: each at its place on the ring.
    struct Note {
        double left, top;
        int xOffset;
        std::string text;
        int size;
        TColor color;
        bool glyph;
        int cusp;
    };
    std::vector<Note> notes;
    const int dx = fFrame.Offset(TextKind::HouseDegree).x, gx = fFrame.Offset(TextKind::HouseGlyph).x,
              mx = fFrame.Offset(TextKind::HouseMinute).x;
    const TColorGlyph& asc = fPoints[Index(WheelPoint::Asc)];
    const TColorGlyph& mc = fPoints[Index(WheelPoint::Mc)];
    int cusp = 0;
    auto note = [&](int i) {
        cusp = i;
        return HouseWheel.GetHouseNote(i);
    };
    auto degreeAndMinute = [&](const THouseNote& n) {
        notes.push_back({double(n.DegreeLeft), double(n.DegreeTop), dx, n.Degree, HouseDegFontSize,
                         ForegroundColor, false, cusp});
        notes.push_back({double(n.MinuteLeft), double(n.MinuteTop), mx, n.Minute, HouseMinFontSize,
                         ForegroundColor, false, cusp});
    };
    auto glyph = [&](const THouseNote& n, const std::string& g, TColor color) {
        notes.push_back({double(n.GlyphLeft), double(n.GlyphTop), gx, g, fHouseGlyFontSize, color, true, cusp});
    };
    if (fFrame.WholeSign) {
        glyph(note(1), asc.Glyph(), asc.Color);
        glyph(note(10), mc.Glyph(), mc.Color);
        degreeAndMinute(note(1));
        degreeAndMinute(note(10));
    } else {
        for (int i = 1; i <= 12; ++i) degreeAndMinute(note(i));
        if (HouseWheel.ShowSignGlyphs) {
            for (int i = 1; i <= 12; ++i) {
                THouseNote n = note(i);
                int sign = 1;
                for (int s = 1; s <= 12; ++s)
                    if (fSigns[s - 1].Glyph() == n.Glyph) sign = s;
                glyph(n, n.Glyph, fSigns[sign - 1].Color);
            }
        } else {
            glyph(note(1), asc.Glyph(), asc.Color);
            glyph(note(10), mc.Glyph(), mc.Color);
        }
    }

    // Glyphs mark the cusps and stay. Two numbers that would touch (the
    // notes of close cusps) move apart across the ring, one towards its outer
    // edge and one towards its inner edge; a number still touching something
    // is set smaller.
    const double outerPx = HouseWheel.OuterRingRadius * half - 1, innerPx = HouseWheel.InnerRingRadius * half + 1;
    // Numbers closer than about two spaces' width read as one number.
    const double gap = std::max(1.5, 0.6 * w.FontOf(HouseDegFontSize).pixelSize());
    const std::size_t count = notes.size();
    std::vector<QRectF> ink(count);
    for (std::size_t i = 0; i < count; ++i)
        if (!notes[i].text.empty()) ink[i] = w.InkOf(notes[i].left, notes[i].top, notes[i].xOffset, notes[i].text,
                                                     notes[i].size);
    auto isText = [&](std::size_t i) { return !notes[i].glyph && !notes[i].text.empty(); };
    std::vector<int> side(count, 0);  // +1 towards the outer edge, -1 the inner
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j) {
            if (!isText(i) || !isText(j) || !Collides(ink[i], {ink[j]}, gap)) continue;
            if (side[i] == 0 && side[j] == 0) {
                side[i] = 1;
                side[j] = -1;
            } else if (side[j] == 0) {
                side[j] = -side[i];
            } else if (side[i] == 0) {
                side[i] = -side[j];
            }
        }
    // Numbers keep a space apart; glyphs need only not be touched.
    std::vector<QRectF> placed;
    std::vector<std::pair<QRectF, int>> placedGlyphs;
    auto blocked = [&](const QRectF& r, int) {
        for (const auto& [g, c] : placedGlyphs)
            if (r.intersects(g)) return true;
        return Collides(r, placed, gap);
    };
    std::vector<QPointF> shift(count);
    std::vector<double> size(count);
    for (std::size_t i = 0; i < count; ++i) {
        size[i] = notes[i].size;
        if (notes[i].glyph && !notes[i].text.empty()) placedGlyphs.push_back({ink[i], notes[i].cusp});
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Note& n = notes[i];
        if (!isText(i)) continue;
        QRectF at = ink[i];
        if (side[i] != 0 || blocked(at, n.cusp)) {
            // The nearest free place across and along the ring, within the
            // ring and no further along it than the number's own width, so
            // it never passes a glyph and stays with its cusp.
            QPointF v = at.center() - c;
            double len = std::hypot(v.x(), v.y());
            const double ux = len > 0 ? v.x() / len : 0, uy = len > 0 ? v.y() / len : -1;
            const double tx = -uy, ty = ux;
            const double band = (outerPx - innerPx) / 2;
            bool found = false;
            const int smallest = std::max(5, static_cast<int>(std::lround(n.size * 0.6)));
            for (int s = n.size; s >= smallest && !found; --s) {
                const QRectF base = w.InkOf(n.left, n.top, n.xOffset, n.text, s, n.size);
                const double reach = base.width() + 2 * gap;
                struct Move {
                    double cost, along, across;
                };
                std::vector<Move> moves;
                for (double r = -band; r <= band; r += 1)
                    for (double t = -reach; t <= reach; t += 1) {
                        double cost = std::fabs(t) + 0.5 * std::fabs(r);
                        if (side[i] * r < 0) cost += band;  // the other number of the pair goes the other way
                        moves.push_back({cost, t, r});
                    }
                std::stable_sort(moves.begin(), moves.end(),
                                 [](const Move& a, const Move& b) { return a.cost < b.cost; });
                for (const Move& m : moves) {
                    QPointF d(ux * m.across + tx * m.along, uy * m.across + ty * m.along);
                    QRectF moved = base.translated(d);
                    if (!InsideBand(moved, c, innerPx, outerPx) || blocked(moved, n.cusp)) continue;
                    shift[i] = d;
                    size[i] = s;
                    at = moved;
                    found = true;
                    break;
                }
            }
        }
        placed.push_back(at);
    }
    // Each cusp's notes, where they ended up: its hint region.
    std::array<QRectF, 13> cuspInk;
    for (std::size_t i = 0; i < count; ++i) {
        const Note& n = notes[i];
        w.Text(n.left + shift[i].x(), n.top + shift[i].y(), n.xOffset, n.text, size[i], n.color, false, n.size);
        if (n.text.empty() || n.cusp < 1 || n.cusp > 12) continue;
        const QRectF at = isText(i) ? w.InkOf(n.left + shift[i].x(), n.top + shift[i].y(), n.xOffset, n.text,
                                                size[i], n.size)
                                    : ink[i];
        QRectF& u = cuspInk[static_cast<std::size_t>(n.cusp)];
        u = u.isNull() ? at : u.united(at);
    }

    int z = TextHeight(fHouseGlyFontSize);
    HintZone = z;
    if (const TCMChartData* chart = fCharts[0]) {
        const std::pair<int, const TPosition*> items[2] = {{1, &chart->Ascendant()}, {10, &chart->Midheaven()}};
        for (const auto& [house, pos] : items) {
            THouseNote n = HouseWheel.GetHouseNote(house);
            fHints.AddHintItem(pos->Hint(), house == 1 ? "Ascendant" : "Midheaven", 0, pos->Sign(),
                               pos->SabianDegree(), pos->FortuneHouse(), pos->DynamicalHouse(), pos->TopicalHouse(),
                               n.GlyphTop + z, n.GlyphLeft + z, n.GlyphTop, n.GlyphLeft, 0);
        }
        for (int i = 1; i <= 12; ++i) {
            const QRectF& r = cuspInk[static_cast<std::size_t>(i)];
            if (r.isNull()) continue;
            const TPosition& pos = i == 1 ? chart->Ascendant() : i == 10 ? chart->Midheaven() : chart->House(i);
            const std::string hint = i == 1 || i == 10 ? pos.Hint() : CuspHint(i, pos);
            fHints.AddHintItem(hint, i == 1 ? "Ascendant" : i == 10 ? "Midheaven" : "Cusp " + std::to_string(i), 0,
                               pos.Sign(), pos.SabianDegree(), pos.FortuneHouse(), pos.DynamicalHouse(),
                               pos.TopicalHouse(), static_cast<int>(std::ceil(r.bottom())) + 1,
                               static_cast<int>(std::ceil(r.right())) + 1, static_cast<int>(std::floor(r.top())) - 1,
                               static_cast<int>(std::floor(r.left())) - 1, 0);
        }
    }
}


void TCMDrawWheel::PaintInfoBlock(QPainter& p) {
    const int a = TextHeight(InfoFontSize);
    const int W = fCanvasWidth;
    const int s = InfoFontSize;
    struct Part {
        std::string text;
        TColor color;
    };
    struct Line {
        double y;
        std::vector<Part> parts;
    };
    auto line = [&](double y, const std::string& text) { return Line{y, {{text, ForegroundColor}}}; };

    // Each block keeps inside the image and outside the wheel's rim. The
    // blocks on the left start at x = 2; those on the right start at 0.8 W,
    // or further left when a line would run off the image. A block that still
    // does not fit is set in a smaller size, all its lines alike.
    const double rim = OuterRimPixels() + 2;
    const double cx = fFrame.CenterX(), cy = fFrame.CenterY();
    auto block = [&](int wheel, std::vector<Line> lines, double specX, bool right) {
        WheelTextWriter w(p, *this, &fLastTexts, TextGroup::Info, wheel);
        const int nominal = w.FontOf(s).pixelSize();
        const int smallest = std::max(6, static_cast<int>(std::lround(nominal * 0.6)));
        auto widthOf = [&](const Line& l, int px) {
            double width = 0;
            for (const Part& part : l.parts) width += w.Width(part.text, s, px);
            return width;
        };
        int px = nominal;
        double x = specX;
        for (; px >= smallest; --px) {
            QFont f = w.FontOf(s);
            f.setPixelSize(px);
            QFontMetricsF m(f);
            double widest = 0;
            for (const Line& l : lines) widest = std::max(widest, widthOf(l, px));
            x = right ? std::min(specX, W - 2 - widest) : specX;
            bool fits = x >= 0;
            for (const Line& l : lines) {
                if (!fits) break;
                std::string all;
                for (const Part& part : l.parts) all += part.text;
                if (all.empty()) continue;
                QRectF ink = m.tightBoundingRect(QStr(all)).translated(x, l.y + m.ascent());
                fits = ink.right() <= W - 1 && ink.bottom() <= W - 1 && ink.top() >= 0 &&
                       !TouchesDisc(ink, cx, cy, rim);
            }
            if (fits) break;
        }
        if (px < smallest) px = smallest;  // the smallest size, wherever it lands
        for (const Line& l : lines) {
            double at = x;
            for (const Part& part : l.parts) {
                w.Plain(at, l.y, part.text, s, part.color, px);
                at += w.Width(part.text, s, px);
            }
        }
    };

    const TPlanetWheel& r1 = PlanetWheels[0];
    std::vector<Line> first = {line(2, "Wheel #1:"),
                               line(a, r1.ChartName),
                               line(2 * a, Join({r1.ChartDate, r1.ChartTime, r1.ChartZone}, ", ")),
                               line(3 * a, r1.ChartPlace),
                               line(4 * a, Join({r1.ChartLat, r1.ChartLong}, ", ")),
                               line(5 * a, r1.ChartZodiac),
                               line(6 * a, r1.ChartHouse),
                               line(7 * a, r1.ChartCoord),
                               line(8 * a, r1.ChartNode)};
    if (const TCMChartData* c = fCharts[0]) {
        auto lordLine = [&](int y, const char* label, const std::string& planet, TColorGlyph& lord) {
            int i = PlanetIndex(planet);
            if (i >= 0) {  // any other name leaves the previous lord glyph
                const TColorGlyph& rec = fPoints[Index(WheelPoint::Sun) + i];
                lord.SetGlyphChar(rec.GlyphChar());
                lord.Color = rec.Color;
            }
            first.push_back(Line{double(y), {{label, ForegroundColor}, {lord.Glyph(), lord.Color}}});
        };
        lordLine(9 * a, "Day Lord: ", c->PlanetaryDay(), PlanetaryDy);
        lordLine(10 * a, "Hour Lord: ", c->PlanetaryHour(), PlanetaryHr);
    }
    block(1, std::move(first), 2, false);
    auto chartBlock = [&](int k, double y0) {
        const TPlanetWheel& r = PlanetWheels[k - 1];
        return std::vector<Line>{line(y0, "Wheel #" + std::to_string(k) + ":"), line(y0 + a, r.ChartName),
                                 line(y0 + 2 * a, Join({r.ChartDate, r.ChartTime, r.ChartZone}, ", ")),
                                 line(y0 + 3 * a, r.ChartPlace),
                                 line(y0 + 4 * a, Join({r.ChartLat, r.ChartLong}, ", "))};
    };
    const double rightX = std::nearbyint(0.8 * W);
    if (fChartCount > 1) block(2, chartBlock(2, W - 5 * a), 2, false);
    if (fChartCount > 2) block(3, chartBlock(3, 2), rightX, true);
    if (fChartCount > 3) block(4, chartBlock(4, W - 5 * a), rightX, true);
}

}  // namespace quorvel
