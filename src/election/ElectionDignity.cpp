/*
 * Scores a planet's essential dignity at a longitude by asking the doctrine's tables for each kind
 * of ruler there and adding points wherever that ruler's name equals the planet's name.
 * DignityBoundaries lists every degree at which one of those rulers can change, so that a search
 * can put its edges there.
 */
#include "election/ElectionDignity.h"

#include <algorithm>
#include <cmath>

#include "doctrine/DoctrineTables.h"

namespace quorvel {

int ElectionDignityScore(EPlanet planet, double longitude) {
    // Wraps into 0..360 before any lookup: -10 becomes 350.
    double x = std::fmod(longitude, 360.0);
    if (x < 0) x += 360.0;
    const int sign = SignOfLongitude(x);  // 1..12, the doctrine's numbering
    const std::string_view name = ElectionPlanetName(planet);
    const SignRulers rulers = SignRulersOf(sign, false);
    const TrigonLords trigon = TrigonLordsOf(TriplicityOfSign(sign), TrigonSystem::Dorotheus);
    int s = 0;
    if (rulers.domicile == name) s += 5;
    if (rulers.exaltation == name) s += 4;
    // Each of the three slots is checked on its own, so a planet named in two slots scores 3
    // twice.
    for (std::string_view lord : {trigon.day, trigon.night, trigon.participating})
        if (lord == name) s += 3;
    if (BoundLordAt(BoundSystem::Egyptian, x, true) == name) s += 2;
    if (DecanLordAt(x) == name) s += 1;
    return s;
}

std::vector<double> DignityBoundaries() {
    std::vector<double> out;
    for (int sign = 1; sign <= 12; ++sign) {
        const double base = 30.0 * (sign - 1);
        // Decans start at 0, 10 and 20 degrees of each sign; d = 0 is also the sign's own start.
        for (int d = 0; d < 30; d += 10) out.push_back(base + d);
        for (const Bound& b : BoundsOfSign(BoundSystem::Egyptian, sign, true))
            if (b.end < 30) out.push_back(base + b.end);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace quorvel
