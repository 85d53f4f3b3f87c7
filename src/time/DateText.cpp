/*
 * Reads and writes calendar dates as text in three field orders. ParseDateText is the lenient
 * reader: it trims the text, upper-cases it, cuts it to 13 characters and takes three signed
 * fields around the first two separators before a space. Era letters anywhere in that text can
 * then move a positive year back. ParseWholeDateText wraps it with strict checks on the era word,
 * the year and the length, and can report why it failed.
 */
#include "time/DateText.h"

#include <cctype>

namespace quorvel {

namespace {

constexpr size_t kDateTextLength = 13;

// True for a C after a B, or a C not followed by E, once dots and spaces are gone: "B.C." and
// "BCE" count, "C.E." does not, and a lone C anywhere counts.
bool BeforeCommonEra(const std::string& examined) {
    std::string s;
    for (char c : examined)
        if (c != '.' && c != ' ') s += c;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != 'C') continue;
        bool afterB = i > 0 && s[i - 1] == 'B';
        bool beforeE = i + 1 < s.size() && s[i + 1] == 'E';
        if (afterB || !beforeE) return true;
    }
    return false;
}

}  // namespace

std::optional<int> ReadDecimalField(std::string_view s, bool allowSign) {
    size_t i = 0;
    bool negative = false;
    if (allowSign && !s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        i = 1;
    }
    // Empty text, or a sign alone, is no number.
    if (i >= s.size()) return std::nullopt;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        v = v * 10 + (s[i] - '0');
        // A value above 99999999 fails, so the result always fits an int.
        if (v > 99999999) return std::nullopt;
    }
    return static_cast<int>(negative ? -v : v);
}

// Fields are written without padding, and a year before 1 keeps its minus sign.
std::string FormatDateText(const CalendarDate& d, int dateOrder) {
    const std::string y = std::to_string(d.year), m = std::to_string(d.month), day = std::to_string(d.day);
    switch (dateOrder) {
        case kDateOrderEuropean: return day + "/" + m + "/" + y;
        case kDateOrderScientific: return y + "/" + m + "/" + day;
        default: return m + "/" + day + "/" + y;
    }
}

std::optional<CalendarDate> ParseDateText(std::string_view text, int dateOrder) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    std::string s(text.substr(b, std::min(e - b, kDateTextLength)));
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    // In scientific order the year comes first and may carry a minus, which must not be taken for
    // a separator.
    const size_t from = (dateOrder == kDateOrderScientific && !s.empty() && s[0] == '-') ? 1 : 0;
    size_t end = s.find(' ', from);
    if (end == std::string::npos) end = s.size();
    auto isSep = [](char c) { return c == '-' || c == '.' || c == '/'; };
    size_t sep1 = std::string::npos, sep2 = std::string::npos;
    for (size_t i = from; i < end; ++i) {
        if (!isSep(s[i])) continue;
        if (sep1 == std::string::npos) {
            sep1 = i;
        } else {
            sep2 = i;
            break;
        }
    }
    // Fewer than two separators before the first space means there is no date.
    if (sep2 == std::string::npos) return std::nullopt;
    std::string_view v(s);
    auto f1 = ReadDecimalField(v.substr(0, sep1), true);
    auto f2 = ReadDecimalField(v.substr(sep1 + 1, sep2 - sep1 - 1), true);
    auto f3 = ReadDecimalField(v.substr(sep2 + 1, end - sep2 - 1), true);
    if (!f1 || !f2 || !f3) return std::nullopt;
    // Month and day are not range-checked here.
    CalendarDate d;
    switch (dateOrder) {
        case kDateOrderEuropean: d = {*f3, *f2, *f1}; break;
        case kDateOrderScientific: d = {*f1, *f2, *f3}; break;
        default: d = {*f3, *f1, *f2}; break;
    }
    // Era letters move a positive year back: 44 with "BC" becomes 1 - 44 = -43, and 1 BC becomes
    // 0; a year already 0 or less is left as read.
    if (d.year > 0 && BeforeCommonEra(s)) d.year = 1 - d.year;
    return d;
}

std::optional<CalendarDate> ParseWholeDateText(std::string_view text, int dateOrder, std::string* why) {
    auto fail = [why](std::string message) -> std::optional<CalendarDate> {
        if (why) *why = std::move(message);
        return std::nullopt;
    };
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    const std::string_view t = text.substr(b, e - b);
    if (t.empty()) return fail("the date is empty");
    const size_t from = (dateOrder == kDateOrderScientific && t[0] == '-') ? 1 : 0;
    const size_t space = t.find(' ', from);
    if (space != std::string_view::npos) {
        size_t r = space;
        while (r < t.size() && t[r] == ' ') ++r;
        std::string era(t.substr(r));
        for (auto& c : era) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The era must match one of these spellings exactly after upper-casing; anything else
        // after the space fails.
        const bool known = era == "BC" || era == "B.C." || era == "BCE" || era == "B.C.E." || era == "AD" ||
                           era == "A.D." || era == "CE" || era == "C.E.";
        if (!known) return fail("unexpected '" + std::string(t.substr(r)) + "' after the date");
        // An era counts its years from 1: "-44/3/15 BC" or "0/1/1 AD" says two things at once.
        auto raw = ParseDateText(t.substr(0, space), dateOrder);
        if (raw && raw->year < 1) return fail("a year with an era is counted from 1");
    }
    // Past the examined length the reader would drop text (an era, a digit) unseen.
    if (t.size() > kDateTextLength)
        return fail("a date has at most " + std::to_string(kDateTextLength) + " characters");
    // Any era has passed the length check above, so the reader sees it within its 13 characters.
    auto d = ParseDateText(t, dateOrder);
    if (!d) return fail("cannot read the day, month and year");
    return d;
}

}  // namespace quorvel
