/*
 * Lookup tables for the wheel points, and the mapping from each point to the chart's own getter.
 * kInfo is indexed by the enum value. The designer names and the drawing order list the same 42
 * points in other orders. ChartPoint, ChartPointSpeed and ShowsRetrograde all rely on the enum's
 * grouping: angles, Sun to Pluto, nodes and lunation, lots, then Chiron onward.
 */
#include "drawing/WheelPoints.h"

#include "doctrine/CMChartData.h"

namespace quorvel {

namespace {

using P = WheelPoint;

// Row k must describe the point whose enum value is k, because PointInfo reads it with at(k). A
// row out of place would give one point another point's names.
const std::array<WheelPointInfo, kWheelPointCount> kInfo = {{
    {P::Asc, "Asc", "Ascendant", "Ascendant"},
    {P::Desc, "Desc", "Descendant", "Descendant"},
    {P::Peak, "Peak", "Place at Peak", "Peak"},
    {P::Valley, "Valley", "Place in Valley", "Valley"},
    {P::Mc, "Mc", "Midheaven", "Midheaven"},
    {P::Ic, "Ic", "Imum Coeli", "ImumCoeli"},
    {P::Sun, "Sun", "Sun", "Sun"},
    {P::Moon, "Moon", "Moon", "Moon"},
    {P::Mercury, "Mercury", "Mercury", "Mercury"},
    {P::Venus, "Venus", "Venus", "Venus"},
    {P::Mars, "Mars", "Mars", "Mars"},
    {P::Jupiter, "Jupiter", "Jupiter", "Jupiter"},
    {P::Saturn, "Saturn", "Saturn", "Saturn"},
    {P::Uranus, "Uranus", "Uranus", "Uranus"},
    {P::Neptune, "Neptune", "Neptune", "Neptune"},
    {P::Pluto, "Pluto", "Pluto", "Pluto"},
    {P::NN, "NN", "North Node", "NorthNode"},
    {P::SN, "SN", "South Node", "SouthNode"},
    {P::PNL, "PNL", "Prenatal Lunation", "PNLunation"},
    {P::Fortune, "Fortune", "Fortune", "Fortune"},
    {P::Spirit, "Spirit", "Spirit", "Spirit"},
    {P::Necessity, "Necessity", "Necessity", "Necessity"},
    {P::Eros, "Eros", "Eros", "Eros"},
    {P::Courage, "Courage", "Courage", "Courage"},
    {P::Victory, "Victory", "Victory", "Victory"},
    {P::Nemesis, "Nemesis", "Nemesis", "Nemesis"},
    {P::Exalt, "Exalt", "Exaltation", "Exaltation"},
    {P::Basis, "Basis", "Basis", "Basis"},
    {P::Chiron, "Chiron", "Chiron", "Chiron"},
    {P::Ceres, "Ceres", "Ceres", "Ceres"},
    {P::Pallas, "Pallas", "Pallas", "Pallas"},
    {P::Juno, "Juno", "Juno", "Juno"},
    {P::Vesta, "Vesta", "Vesta", "Vesta"},
    {P::Cupido, "Cupido", "Cupido", "Cupido"},
    {P::Hades, "Hades", "Hades", "Hades"},
    {P::Zeus, "Zeus", "Zeus", "Zeus"},
    {P::Kronos, "Kronos", "Kronos", "Kronos"},
    {P::Apollon, "Apollon", "Apollon", "Apollon"},
    {P::Admetos, "Admetos", "Admetos", "Admetos"},
    {P::Vulcanus, "Vulcanus", "Vulcanus", "Vulcanus"},
    {P::Poseidon, "Poseidon", "Poseidon", "Poseidon"},
    {P::Transpluto, "Transpluto", "Transpluto", "Transpluto"},
}};

// Only the order differs from the enum. Every entry equals some row's displayName, and that match
// is how PointOfDesignerName maps a designer choice back to a point.
const std::array<std::string_view, kWheelPointCount> kDesignerNames = {
    "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto",
    "Ascendant", "Descendant", "Midheaven", "Place at Peak", "Imum Coeli", "Place in Valley",
    "North Node", "South Node", "Prenatal Lunation", "Fortune", "Spirit", "Necessity", "Eros",
    "Courage", "Victory", "Nemesis", "Exaltation", "Basis", "Chiron", "Ceres", "Pallas", "Juno",
    "Vesta", "Cupido", "Hades", "Zeus", "Kronos", "Apollon", "Admetos", "Vulcanus", "Poseidon",
    "Transpluto"};

// Each point appears exactly once. The lots are visited with Basis before Exalt, the reverse of
// the enum.
const std::array<WheelPoint, kWheelPointCount> kDrawingOrder = {
    P::Sun, P::Moon, P::Mercury, P::Venus, P::Mars, P::Jupiter, P::Saturn, P::Uranus, P::Neptune,
    P::Pluto, P::NN, P::SN, P::Asc, P::Desc, P::Peak, P::Valley, P::Mc, P::Ic, P::PNL, P::Fortune,
    P::Spirit, P::Necessity, P::Eros, P::Courage, P::Victory, P::Nemesis, P::Basis, P::Exalt,
    P::Chiron, P::Ceres, P::Pallas, P::Juno, P::Vesta, P::Cupido, P::Hades, P::Zeus, P::Kronos,
    P::Apollon, P::Admetos, P::Vulcanus, P::Poseidon, P::Transpluto};

}  // namespace

const WheelPointInfo& PointInfo(WheelPoint p) { return kInfo.at(static_cast<std::size_t>(p)); }

const std::array<std::string_view, kWheelPointCount>& DesignerPointNames() { return kDesignerNames; }

// The match is exact, so any difference in case or spacing gives -1. The result is the enum value,
// not the name's place in DesignerPointNames: "Sun" is first there but gives 6.
int PointOfDesignerName(std::string_view name) {
    for (const auto& info : kInfo)
        if (info.displayName == name) return Index(info.point);
    return -1;
}

const std::array<WheelPoint, kWheelPointCount>& DrawingOrder() { return kDrawingOrder; }

const TPosition* ChartPoint(const TCMChartData& chart, WheelPoint p) {
    auto& c = const_cast<TCMChartData&>(chart);  // the chart's getters are not all const
    switch (p) {
        case P::Asc: return &c.Ascendant();
        case P::Desc: return &c.Descendant();
        case P::Peak: return &c.Peak();
        case P::Valley: return &c.Valley();
        case P::Mc: return &c.Midheaven();
        case P::Ic: return &c.ImumCoeli();
        case P::NN: return &c.NorthNode();
        case P::SN: return &c.SouthNode();
        case P::PNL: return &c.PrenatalLunation();
        default: break;
    }
    // Sun to Saturn become the chart's planet index counted from 0 (Mars: 10 - 6 = 4). Fortune to
    // Basis are looked up as lots by list name. Every other point, Uranus, Neptune and Pluto
    // included, goes to OuterPlanet by list name.
    int i = Index(p);
    if (i >= Index(P::Sun) && i <= Index(P::Saturn)) return &c.Planet(i - Index(P::Sun));
    if (i >= Index(P::Fortune) && i <= Index(P::Basis)) return c.Lot(PointInfo(p).listName);
    return c.OuterPlanet(PointInfo(p).listName);
}

double ChartPointSpeed(const TCMChartData& chart, WheelPoint p) {
    const TPosition* pos = ChartPoint(chart, p);
    // Only these three types report a speed. A null position, or any other type, falls through
    // every cast and gives 0.
    if (auto* pl = dynamic_cast<const TPlanet*>(pos)) return pl->Speed();
    if (auto* op = dynamic_cast<const TOuterPlanet*>(pos)) return op->Speed();
    if (auto* nd = dynamic_cast<const TNode*>(pos)) return nd->Speed();
    return 0.0;
}

bool ShowsRetrograde(WheelPoint p) {
    int i = Index(p);
    // Two enum ranges show the mark. The first is Mercury through the South Node (8..17), which
    // covers Mercury to Pluto and both nodes. The second is Chiron (28) to the end.
    if (i >= Index(P::Mercury) && i <= Index(P::SN)) return true;
    return i >= Index(P::Chiron);
}

}  // namespace quorvel
