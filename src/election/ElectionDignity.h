#pragma once
// The essential dignity score of a planet at a longitude, by the chart's
// default rules, and the degrees at which it can change: kept apart from the
// search because the doctrine's tables and the hour rules each name the
// Chaldean order.
#include <vector>

#include "election/ElectionCondition.h"

namespace quorvel {

// Domicile 5, exaltation 4, each of the three triplicity lords (Dorotheus) 3,
// the Egyptian bound 2, the decan 1; a peregrine planet scores 0 and no
// debility is subtracted. These rules do not depend on the sect.
int ElectionDignityScore(EPlanet planet, double longitude);

// The longitudes (0..360) at which some planet's score may change: the signs',
// bounds' and decans' first degrees.
std::vector<double> DignityBoundaries();

}  // namespace quorvel
