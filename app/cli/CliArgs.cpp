/*
 * Reads command-line words by consumption: each lookup marks the words it takes in fUsed, so what
 * is left afterwards (Positionals, FirstUnknownOption) is exactly what no command asked for.
 * Commands therefore call Flag, Value and Values first and the leftover queries last. The first
 * option seen without its value is kept in fMissing. The rest of the file writes JSON text:
 * strings escaped with their UTF-8 checked byte by byte, numbers in the shortest text that reads
 * back the same, and objects built field by field.
 */
#include "CliArgs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quorvel::cli {

// fUsed holds one entry per word and starts all false; every lookup below skips words already
// marked.
CliArgs::CliArgs(std::vector<std::string> args) : fArgs(std::move(args)), fUsed(fArgs.size(), false) {}

// Every unused copy of the name is consumed, so "--json --json" gives one true and leaves neither
// copy to be reported as unknown.
bool CliArgs::Flag(std::string_view name) {
    bool found = false;
    for (size_t i = 0; i < fArgs.size(); ++i)
        if (!fUsed[i] && fArgs[i] == name) {
            fUsed[i] = true;
            found = true;
        }
    return found;
}

// The last occurrence wins: "--lat 1 --lat=2" gives "2", and both occurrences are consumed.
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
                // The bare option is consumed so it is not reported as unknown as well; only the
                // first such option is remembered in fMissing.
                fUsed[i] = true;
                if (fMissing.empty()) fMissing = fArgs[i];
                continue;
            }
            fUsed[i] = fUsed[i + 1] = true;
            out.push_back(fArgs[i + 1]);
            // Skips the value word so it is never tested as an option name itself.
            ++i;
        } else if (fArgs[i].rfind(prefix, 0) == 0) {
            fUsed[i] = true;
            out.push_back(fArgs[i].substr(prefix.size()));
        }
    }
    return out;
}

// Unused words that begin with "--" are left out because FirstUnknownOption reports them; a
// single-dash word such as "-x" counts as a positional.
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

// The bitwise | evaluates both calls, so "--help" and "-h" are both consumed even when the first
// is found.
bool CliArgs::Help() { return Flag("--help") | Flag("-h"); }

int Bad(std::string_view message) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    return 2;
}

namespace {

// The length of the well-formed UTF-8 sequence at s[i] (1 to 4), or 0.
size_t Utf8SequenceAt(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    size_t n = 0;
    unsigned int cp = 0;
    // n counts the continuation bytes. C0 and C1 are left out because they can only begin overlong
    // two-byte forms; lead bytes above F4 would give values past 0x10FFFF.
    if (c >= 0xC2 && c <= 0xDF) n = 1, cp = c & 0x1Fu;
    else if (c >= 0xE0 && c <= 0xEF) n = 2, cp = c & 0x0Fu;
    else if (c >= 0xF0 && c <= 0xF4) n = 3, cp = c & 0x07u;
    else return 0;
    // At least n bytes must follow position i.
    if (s.size() - i <= n) return 0;
    for (size_t k = 1; k <= n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    // Refuses overlong three- and four-byte forms, surrogates and values above 0x10FFFF: E0 80 80
    // decodes to 0, which is below 0x800, so it gives 0.
    if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return n + 1;
}

}  // namespace

std::string JsonString(std::string_view s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // JSON is UTF-8: a byte that is not part of a character is shown
            // as the replacement character, never passed on.
            const size_t n = Utf8SequenceAt(s, i);
            if (n == 0) {
                out += "\\uFFFD";
            } else {
                out.append(s.substr(i, n));
                // One less than the length, because the loop's own increment moves past the last
                // byte.
                i += n - 1;
            }
            continue;
        }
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
    // Precision rises until the text reads back as the same double, and 17 digits always do. For
    // 1234567.0, "%.6g" gives "1.23457e+06", which reads back differently, so precision 7 is used
    // and gives "1234567".
    for (int prec = 6; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

void JsonObject::Key(std::string_view key) {
    // A comma goes before every field but the first, so the body never needs trimming.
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
