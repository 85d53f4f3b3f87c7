#pragma once
// The seven planets in the Chaldean order, the descending order of their
// spheres from Saturn down to the Moon: the order of the planetary hours, of
// the decans and of the firdaria's sub-periods.
#include <array>
#include <string_view>

namespace quorvel {

inline constexpr std::array<std::string_view, 7> kChaldeanOrder = {
    "Saturn", "Jupiter", "Mars", "Sun", "Venus", "Mercury", "Moon"};

}  // namespace quorvel
