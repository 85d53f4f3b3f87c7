#pragma once
// Entry function of the fuzz target over the condition texts (the command
// line's --when, the monitor's stored alert conditions). The fuzz target and
// the ordinary tests call the same function.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "election/ConditionText.h"

namespace quorvel::fuzz {

using Problem = std::optional<std::string>;

// Whatever reads is written back, one text per condition, and each text
// reads as exactly the condition it was written from.
inline Problem ConditionText(std::string_view input) {
    std::vector<ElectionCondition> read;
    std::string error;
    if (!ReadElectionCondition(input, read, error)) {
        if (error.empty()) return "condition '" + std::string(input) + "' is refused without a reason";
        if (!read.empty()) return "a refused condition added conditions";
        return std::nullopt;
    }
    if (read.empty()) return "condition '" + std::string(input) + "' reads as nothing";
    for (const ElectionCondition& c : read) {
        const std::string text = ElectionConditionText(c);
        std::vector<ElectionCondition> back;
        if (!ReadElectionCondition(text, back, error))
            return "condition '" + std::string(input) + "' is written as '" + text + "', which is refused: " + error;
        if (back.size() != 1 || !(back[0] == c))
            return "condition '" + std::string(input) + "' is written as '" + text + "', which reads otherwise";
    }
    return std::nullopt;
}

}  // namespace quorvel::fuzz
