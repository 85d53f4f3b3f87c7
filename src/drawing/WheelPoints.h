#pragma once
// The 42 points a planet ring can show, in the listing order of the glyph
// separation, with the names each part of the drawing knows them by.
#include <array>
#include <string_view>

namespace quorvel {

class TCMChartData;
class TPosition;

enum class WheelPoint : int {
    Asc, Desc, Peak, Valley, Mc, Ic,
    Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto,
    NN, SN, PNL,
    Fortune, Spirit, Necessity, Eros, Courage, Victory, Nemesis, Exalt, Basis,
    Chiron, Ceres, Pallas, Juno, Vesta, Cupido, Hades, Zeus, Kronos, Apollon, Admetos, Vulcanus,
    Poseidon, Transpluto,
};
inline constexpr int kWheelPointCount = 42;

struct WheelPointInfo {
    WheelPoint point;
    std::string_view listName;     // separation list: "Asc", "Mc", "NN", "PNL", "Exalt"
    std::string_view displayName;  // hint regions: "Place at Peak", "North Node", "Exaltation"
    std::string_view recordName;   // graph objects and colour records: "Peak", "NorthNode", "PNLunation"
};

const WheelPointInfo& PointInfo(WheelPoint p);
inline int Index(WheelPoint p) { return static_cast<int>(p); }
inline WheelPoint PointAt(int i) { return static_cast<WheelPoint>(i); }

// The designer's point names ("Sun", ..., "Place at Peak", ..., "Transpluto"),
// in the designer's order; each maps to one wheel point.
const std::array<std::string_view, kWheelPointCount>& DesignerPointNames();
// The wheel point of a designer name, or -1 when the text names none.
int PointOfDesignerName(std::string_view name);

// Visiting order of a planet ring's points when drawn.
const std::array<WheelPoint, kWheelPointCount>& DrawingOrder();

// The chart's point for a wheel point (nullptr for none).
const TPosition* ChartPoint(const TCMChartData& chart, WheelPoint p);
// Degrees per day when the point moves, 0 otherwise.
double ChartPointSpeed(const TCMChartData& chart, WheelPoint p);
// Whether the wheel writes "R" for this point when it is retrograde (never
// for the lights, the angles, the lunation or the lots).
bool ShowsRetrograde(WheelPoint p);

}  // namespace quorvel
