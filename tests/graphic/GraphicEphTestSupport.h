#pragma once
// A plot over synthetic positions: every test says which bodies it shows and
// where they stand at each step.
#include <algorithm>
#include <string>
#include <vector>

#include "graphic/GraphicEphPlot.h"
#include "time/CMDateTime.h"

namespace quorvel::test {

// 1 January 2020, 0h UT.
inline constexpr double kJan2020 = 2458849.5;

inline TGraphicEphRequest Request(int dial = 360) {
    TGraphicEphRequest r;
    r.StartJD = kJan2020;
    r.ZoneHours = 0;
    r.PeriodValue = 1;
    r.Unit = TGraphPeriodUnit::Months;
    r.Interval = TGraphInterval::Daily;
    r.Dial = dial;
    r.ShowHeliacal = false;
    r.NatalVisible.fill(false);
    r.TransitVisible.fill(false);
    r.Colors = DefaultGraphicEphColors();
    return r;
}

// Every body far from the Sun's beams unless the test moves it.
inline TGraphSample Sample(double sun = 100) {
    TGraphSample s;
    for (int b = 0; b < kGraphTransitBodies; ++b) s.Longitude[b] = sun + 60;
    s.Longitude[0] = sun;
    return s;
}

inline bool IsLine(const TGraphPrim& p, int x1, int y1, int x2, int y2) {
    return p.kind == TGraphPrim::Kind::Line && p.x1 == x1 && p.y1 == y1 && p.x2 == x2 && p.y2 == y2;
}

// Primitives of one colour (the curves of one body) drawn after `from`.
inline std::vector<TGraphPrim> Drawn(const TGraphicEphPlot& plot, std::size_t from, TColor color,
                                     TGraphPrim::Kind kind) {
    std::vector<TGraphPrim> out;
    for (std::size_t i = from; i < plot.Prims().size(); ++i)
        if (plot.Prims()[i].color == color && plot.Prims()[i].kind == kind) out.push_back(plot.Prims()[i]);
    return out;
}

}  // namespace quorvel::test
