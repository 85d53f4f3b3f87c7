#include "time/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace quorvel {

namespace {

// Whether the whole text is an optional sign and decimal digits, with one
// point and digits after it when a fraction is allowed; at most 17
// characters, so the value is exact in a double.
bool IsNumberText(std::string_view t, bool fraction) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    const size_t intStart = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    const size_t intDigits = i - intStart;
    if (fraction && i < t.size() && t[i] == '.') {
        ++i;
        const size_t fracStart = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        if (i == fracStart) return false;
    } else if (intDigits == 0) {
        return false;
    }
    return i == t.size() && t.size() <= 17;
}

// A number text's sign and its digits (after IsNumberText, never empty).
std::pair<bool, std::string_view> SplitSign(std::string_view text) {
    const bool signed_ = text.front() == '+' || text.front() == '-';
    return {text.front() == '-', signed_ ? text.substr(1) : text};
}

}  // namespace

// The whole text as a decimal number within [min, max]; from_chars, so the
// reading never depends on the process's locale.
std::optional<double> ReadDecimal(std::string_view text, double min, double max) {
    if (!IsNumberText(text, true)) return std::nullopt;
    const auto [negative, digits] = SplitSign(text);
    double v = 0.0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return std::nullopt;
    if (negative) v = -v;
    if (!std::isfinite(v) || v < min || v > max) return std::nullopt;
    return v;
}

std::optional<long long> ReadInteger(std::string_view text, long long min, long long max) {
    if (!IsNumberText(text, false)) return std::nullopt;
    const auto [negative, digits] = SplitSign(text);
    long long v = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return std::nullopt;
    if (negative) v = -v;
    if (v < min || v > max) return std::nullopt;
    return v;
}

}  // namespace quorvel
