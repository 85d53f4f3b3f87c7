#include "CliArgs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quorvel::cli {

CliArgs::CliArgs(std::vector<std::string> args) : fArgs(std::move(args)), fUsed(fArgs.size(), false) {}

bool CliArgs::Flag(std::string_view name) {
    bool found = false;
    for (size_t i = 0; i < fArgs.size(); ++i)
        if (!fUsed[i] && fArgs[i] == name) {
            fUsed[i] = true;
            found = true;
        }
    return found;
}

std::optional<std::string> CliArgs::Value(std::string_view name) {
    auto all = Values(name);
    if (all.empty()) return std::nullopt;
    return all.back();
}

std::vector<std::string> CliArgs::Values(std::string_view name) {
    std::vector<std::string> out;
    std::string prefix = std::string(name) + "=";
    for (size_t i = 0; i < fArgs.size(); ++i) {
        if (fUsed[i]) continue;
        if (fArgs[i] == name) {
            // A value never begins with "--": "--zone --json" lacks the zone.
            if (i + 1 >= fArgs.size() || fArgs[i + 1].rfind("--", 0) == 0) {
                fUsed[i] = true;
                if (fMissing.empty()) fMissing = fArgs[i];
                continue;
            }
            fUsed[i] = fUsed[i + 1] = true;
            out.push_back(fArgs[i + 1]);
            ++i;
        } else if (fArgs[i].rfind(prefix, 0) == 0) {
            fUsed[i] = true;
            out.push_back(fArgs[i].substr(prefix.size()));
        }
    }
    return out;
}

std::vector<std::string> CliArgs::Positionals() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < fArgs.size(); ++i)
        if (!fUsed[i] && fArgs[i].rfind("--", 0) != 0) out.push_back(fArgs[i]);
    return out;
}

std::string CliArgs::FirstUnknownOption() const {
    for (size_t i = 0; i < fArgs.size(); ++i)
        if (!fUsed[i] && fArgs[i].rfind("--", 0) == 0) return fArgs[i];
    return {};
}

bool CliArgs::Help() { return Flag("--help") | Flag("-h"); }

int Bad(std::string_view message) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    return 2;
}

std::string JsonString(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string JsonNumber(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[40];
    for (int prec = 6; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

void JsonObject::Key(std::string_view key) {
    if (!fBody.empty()) fBody += ",";
    fBody += JsonString(key) + ":";
}
JsonObject& JsonObject::Str(std::string_view key, std::string_view value) {
    Key(key);
    fBody += JsonString(value);
    return *this;
}
JsonObject& JsonObject::Num(std::string_view key, double value) {
    Key(key);
    fBody += JsonNumber(value);
    return *this;
}
JsonObject& JsonObject::Int(std::string_view key, long long value) {
    Key(key);
    fBody += std::to_string(value);
    return *this;
}
JsonObject& JsonObject::Bool(std::string_view key, bool value) {
    Key(key);
    fBody += value ? "true" : "false";
    return *this;
}
JsonObject& JsonObject::Raw(std::string_view key, std::string_view json) {
    Key(key);
    fBody += json;
    return *this;
}

std::string JsonArray(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ",";
        out += items[i];
    }
    return out + "]";
}

}  // namespace quorvel::cli
