#pragma once
// Numbers typed by a user or read from outside text, read whole and in range:
// an optional sign, decimal digits and (for ReadDecimal) one decimal point
// with digits after it, at most 17 characters so the value is exact in a
// double. Hexadecimal, exponents, spaces, words and out-of-range values are
// refused (nothing), never read as something near them; the reading never
// depends on the process's locale.
#include <optional>
#include <string_view>

namespace quorvel {

std::optional<double> ReadDecimal(std::string_view text, double min, double max);
std::optional<long long> ReadInteger(std::string_view text, long long min, long long max);

}  // namespace quorvel
