#pragma once
// Names compared as a user types them: case and accents do not count, so
// "Zürich", "ZURICH" and "zurich" are one name, as are "São Paulo" and
// "Sao Paulo".
#include <string>
#include <string_view>

namespace quorvel {

// UTF-8 in, lower-case ASCII-leaning UTF-8 out: decomposed, marks dropped,
// letters without a decomposition spelled out (ß -> ss, ø -> o, æ -> ae),
// runs of spaces, dots, hyphens and apostrophes turned into one space.
std::string FoldPlaceName(std::string_view utf8);

}  // namespace quorvel
