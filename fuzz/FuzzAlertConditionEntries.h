#pragma once
// Entry function of the fuzz target over the alert conditions file
// ("AlertConditions.txt"). The fuzz target and the ordinary tests call it.
#include <optional>
#include <string>
#include <string_view>

#include "settings/AlertConditions.h"

namespace quorvel::fuzz {

// Whatever reads (before a fault too) is written back and reads back as the
// same entries, without a fault.
inline std::optional<std::string> AlertConditionsText(std::string_view input) {
    const AlertConditionsResult r = ParseAlertConditionsText(input, "AlertConditions.txt");
    if (r.error && r.error->message.empty()) return std::string("a fault without a message");
    const std::string again = FormatAlertConditionsText(r.entries);
    const AlertConditionsResult back = ParseAlertConditionsText(again, "AlertConditions.txt");
    if (back.error) return "what was read is written as a file that does not read: " + back.error->ErrorText();
    if (!(back.entries == r.entries)) return std::string("what was read is written as a file that reads otherwise");
    return std::nullopt;
}

}  // namespace quorvel::fuzz
