#pragma once
// Charts filled by hand for the drawing tests: every longitude and speed is
// given, nothing is cast.
#include <array>

#include "doctrine/CMChartData.h"

namespace quorvel::testing {

struct HandChart {
    double asc = 123.4;
    double mc = 33.4;
    // Sun .. Saturn
    std::array<double, 7> planets{25.2, 118.7, 40.1, 61.9, 200.3, 305.5, 290.8};
    std::array<double, 7> speeds{0.98, 13.1, 1.2, 1.1, 0.6, 0.2, -0.05};
    std::array<double, 3> outer{275.0, 282.0, 225.0};  // Uranus, Neptune, Pluto
    double node = 310.0;
};

inline void Fill(TCMChartData& c, const HandChart& h = {}) {
    c.SetChartName("Test chart");
    c.SetChartDate("1990/4/15");
    c.SetChartTime("14:20:00");
    c.SetChartZone("-1");
    c.SetChartPlace("Paris");
    c.SetChartLatitude("48N51 24");
    c.SetChartLongitude("2E21 8");
    c.SetAscendantDeg(h.asc);
    c.SetMidheavenDeg(h.mc);
    c.Ascendant().SetEcLongitude(h.asc);
    c.Midheaven().SetEcLongitude(h.mc);
    // Equal houses from the Ascendant (cusp 10 then differs from the MC; fine here).
    for (int i = 1; i <= 12; ++i) c.House(i).SetEcLongitude(h.asc + 30.0 * (i - 1));
    for (int i = 0; i < 7; ++i) {
        c.Planet(i).SetEcLongitude(h.planets[i]);
        c.Planet(i).SetSpeed(h.speeds[i]);
    }
    c.Uranus().SetEcLongitude(h.outer[0]);
    c.Neptune().SetEcLongitude(h.outer[1]);
    c.Pluto().SetEcLongitude(h.outer[2]);
    c.NorthNode().SetEcLongitude(h.node);
    c.NorthNode().SetSpeed(-0.05);
    c.SouthNode().SetEcLongitude(h.node - 180);
    c.SetIsDiurnal(true);
    c.CalculateHermeticLots();
    c.SetPlanetaryDay("Sun");
    c.SetPlanetaryHour("Mars");
    c.SetJulianDate(2447997.0);
}

}  // namespace quorvel::testing
