// Numbers read whole and in range, or refused: never read as something near them.
#include <gtest/gtest.h>

#include "time/NumberText.h"

namespace quorvel {
namespace {

// ReadDecimal takes an optional sign, digits and a fraction; ".5" is read but "1." is not.
// Exponents, hex, spaces, commas and nan are refused, and so is any value outside the closed
// range, as 360.5 shows.
TEST(NumberText, ReadsPlainDecimalsWholeAndInRange) {
    const std::pair<const char*, std::optional<double>> decimals[] = {
        {"1.5", 1.5}, {"-0.25", -0.25}, {"+3", 3.0}, {"360", 360.0}, {"0", 0.0},
        {"360.5", std::nullopt}, {"1e2", std::nullopt}, {"0x10", std::nullopt}, {" 1", std::nullopt},
        {"1.", std::nullopt}, {".5", 0.5}, {"", std::nullopt}, {"-", std::nullopt}, {"1,5", std::nullopt},
        {"nan", std::nullopt}, {"123456789012345678", std::nullopt},
    };
    for (const auto& [text, want] : decimals) EXPECT_EQ(ReadDecimal(text, -360, 360), want) << text;
    const std::pair<const char*, std::optional<long long>> integers[] = {
        {"12", 12}, {"-7", -7}, {"+0", 0}, {"1.0", std::nullopt}, {"31", std::nullopt}, {"3a", std::nullopt},
    };
    // ReadInteger refuses a decimal point and any value above the upper bound.
    for (const auto& [text, want] : integers) EXPECT_EQ(ReadInteger(text, -20, 30), want) << text;
}

}  // namespace
}  // namespace quorvel
