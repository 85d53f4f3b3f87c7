/*
 * Spreads out the glyphs of visible wheel points so that consecutive ones are at least the
 * separation apart. SetPos takes true longitudes and SetVisible selects the points that take part.
 * ExecuteGlyphSeparation then writes the glyph positions that the renderer reads through GlyPos,
 * so positions and visibility must be set before it runs.
 */
#include "drawing/CMGlyphSeparation.h"

#include <utility>
#include <vector>

namespace quorvel {

double TCMGlyphSeparation::N(double x) {
    if (x < 0) return x + 360;
    if (x > 360) return x - 360;
    return x;
}

void TCMGlyphSeparation::SetPos(WheelPoint p, double longitude) {
    fPos[Index(p)] = longitude;
    if (p == WheelPoint::Asc) {
        fPos[Index(WheelPoint::Peak)] = N(longitude - 90);
        fPos[Index(WheelPoint::Desc)] = N(longitude - 180);
        fPos[Index(WheelPoint::Valley)] = N(longitude + 90);
    } else if (p == WheelPoint::Mc) {
        fPos[Index(WheelPoint::Ic)] = N(longitude - 180);
    }
}

void TCMGlyphSeparation::ExecuteGlyphSeparation() {
    struct Item {
        int point;
        double lon;
    };
    std::vector<Item> list;
    list.reserve(kWheelPointCount);
    for (int i = 0; i < kWheelPointCount; ++i)
        if (fVisible[i]) list.push_back({i, fPos[i]});
    const int n = static_cast<int>(list.size());
    if (n == 0) return;

    // Bubble sort, swapping only on strictly greater: equal longitudes keep
    // the listing order.
    for (int pass = 0; pass < n - 1; ++pass)
        for (int k = 0; k < n - 1 - pass; ++k)
            if (list[k].lon > list[k + 1].lon) std::swap(list[k], list[k + 1]);

    // The glyph after the widest empty arc stays put. The gap between the
    // last two is not a candidate.
    int a = 0;
    // The search starts with the wrap gap from the last point to the first. For 10, 100 and 350,
    // the wrap gap is 20 and the gap at i = 1 is 90, so the walk starts at 100.
    double widest = list[0].lon + 360 - list[n - 1].lon;
    for (int i = 1; i <= n - 2; ++i) {
        double gap = list[i].lon - list[i - 1].lon;
        if (gap > widest) {
            widest = gap;
            a = i;
        }
    }

    std::vector<Item> rot(n);
    // Points after the start that lie lower get 360 added, so 100, 350, 10 becomes 100, 350, 370.
    for (int k = 0; k < n; ++k) rot[k] = list[(a + k) % n];
    for (int k = 1; k < n; ++k)
        if (rot[k].lon < rot[k - 1].lon) rot[k].lon += 360;
    for (int k = 1; k < n; ++k)
        if (rot[k].lon - rot[k - 1].lon < fSeparation) rot[k].lon = rot[k - 1].lon + fSeparation;
    for (const Item& it : rot) fGlyPos[it.point] = N(it.lon);
}

}  // namespace quorvel
