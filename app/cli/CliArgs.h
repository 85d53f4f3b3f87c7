#pragma once
// A small option reader for the command-line tool: "--name value", "--name=value"
// and flags; whatever no command asked for is reported as unknown.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "time/NumberText.h"

namespace quorvel::cli {

class CliArgs {
public:
    explicit CliArgs(std::vector<std::string> args);

    bool Flag(std::string_view name);                           // "--json"
    std::optional<std::string> Value(std::string_view name);    // "--lat X" or "--lat=X"
    std::vector<std::string> Values(std::string_view name);     // every occurrence
    // Everything left after the command took its options, in order.
    std::vector<std::string> Positionals() const;
    // The first unconsumed "--option", or empty.
    std::string FirstUnknownOption() const;
    // The first option asked for that came without its value ("--zone" last,
    // or followed by another "--option"), or empty.
    const std::string& MissingValue() const { return fMissing; }
    // Whether "--help" or "-h" was given (consumes it).
    bool Help();

private:
    std::vector<std::string> fArgs;
    std::vector<bool> fUsed;
    std::string fMissing;
};

// ReadDecimal and ReadInteger (time/NumberText.h) read the numbers typed.

// Prints the message of bad input to stderr and gives the exit status 2.
int Bad(std::string_view message);

// Writes a JSON string literal.
std::string JsonString(std::string_view s);
// Writes a number as JSON (shortest text that reads back the same; nan/inf as null).
std::string JsonNumber(double v);

// A JSON object written field by field, in order.
class JsonObject {
public:
    JsonObject& Str(std::string_view key, std::string_view value);
    JsonObject& Num(std::string_view key, double value);
    JsonObject& Int(std::string_view key, long long value);
    JsonObject& Bool(std::string_view key, bool value);
    JsonObject& Raw(std::string_view key, std::string_view json);  // an array or object already written
    std::string Text() const { return "{" + fBody + "}"; }

private:
    void Key(std::string_view key);
    std::string fBody;
};

std::string JsonArray(const std::vector<std::string>& items);

}  // namespace quorvel::cli
