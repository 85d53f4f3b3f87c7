/*
 * Converts between clock-time texts and fractions of a day. ParseTimeText trims and upper-cases
 * the text, strips an AM/PM marker and splits the rest into one to three fields of one or two
 * digits, plus an optional fraction of a second. It then range-checks them, and TimeTextToFraction
 * wraps it with an exception. The writers keep only the fractional part of the day and round it:
 * to the millisecond in FormatLongTime, to the microsecond in the precise form.
 * ClockTextOfJulianDate first turns a UT Julian date and a west-positive zone into such a
 * fraction.
 */
#include "time/TimeText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

namespace quorvel {

namespace {

// Copies the text without leading or trailing whitespace; an all-space text gives an empty string.
std::string Trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// One field of a time has one or two digits, so "007" or an empty field between two separators is
// refused, and std::stoi below never sees a sign or an overflow.
bool AllDigits(const std::string& s) {
    if (s.empty() || s.size() > 2) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::optional<double> ParseTimeText(std::string_view text) {
    std::string s = Trimmed(text);
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    // An AM/PM marker at the end, with or without a space before it.
    int meridiem = 0;  // 0 none, 1 AM, 2 PM
    auto endsWith = [&](std::string_view suf) {
        return s.size() >= suf.size() && s.compare(s.size() - suf.size(), suf.size(), suf) == 0;
    };
    // The marker and any spaces before it are removed: "7:34 pm" becomes "7:34" with meridiem 2.
    if (endsWith("AM") || endsWith("PM")) {
        meridiem = s[s.size() - 2] == 'A' ? 1 : 2;
        s = Trimmed(std::string_view(s).substr(0, s.size() - 2));
    } else if (endsWith("A") || endsWith("P")) {
        meridiem = s.back() == 'A' ? 1 : 2;
        s = Trimmed(std::string_view(s).substr(0, s.size() - 1));
    }
    // A text that was only a marker ("PM") or only spaces has no hours.
    if (s.empty()) return std::nullopt;

    // The separator is the first ':' or '.'; both may not be mixed, except a
    // decimal fraction of seconds after "h:mm:ss".
    char sep = 0;
    for (char c : s)
        if (c == ':' || c == '.') { sep = c; break; }

    std::vector<std::string> parts;
    std::string fraction;
    if (sep == 0) {
        parts.push_back(s);
    } else {
        std::string cur;
        for (size_t i = 0; i < s.size(); ++i) {
            char c = s[i];
            if (c == sep && parts.size() < 2) {
                parts.push_back(cur);
                cur.clear();
            } else if (c == '.' && sep == ':' && parts.size() == 2) {
                fraction = s.substr(i + 1);
                break;
            } else {
                cur += c;
            }
        }
        parts.push_back(cur);
    }
    if (parts.size() > 3) return std::nullopt;
    for (const auto& p : parts)
        if (!AllDigits(p)) return std::nullopt;
    for (char c : fraction)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    if (!fraction.empty() && fraction.size() > 9) return std::nullopt;

    int h = std::stoi(parts[0]);
    int m = parts.size() > 1 ? std::stoi(parts[1]) : 0;
    int sec = parts.size() > 2 ? std::stoi(parts[2]) : 0;
    double frac = fraction.empty() ? 0.0 : std::stod("0." + fraction);
    if (m > 59 || sec > 59) return std::nullopt;
    // On the 12-hour clock 12 is the hour before 1: "12:30 AM" gives h 0, "12 PM" gives 12 and "7
    // PM" gives 19.
    if (meridiem != 0) {
        if (h < 1 || h > 12) return std::nullopt;
        if (h == 12) h = 0;
        if (meridiem == 2) h += 12;
    } else if (h > 23) {
        return std::nullopt;
    }
    // Example: "7 PM" is 19 × 3600 = 68400 seconds, and 68400 / 86400 = 0.791666…
    return (h * 3600.0 + m * 60.0 + sec + frac) / 86400.0;
}

double TimeTextToFraction(std::string_view text) {
    auto v = ParseTimeText(text);
    if (!v) throw EConvertError("'" + std::string(text) + "' is not a valid time");
    return *v;
}

// Only the fractional part counts, so -0.25 reads as 0.75 (6 PM). Rounding to the millisecond and
// then applying % turns 0.99999999 into 86400000 ms and then 0 (midnight), never 86400 seconds;
// the seconds are then truncated.
int DayFractionToSeconds(double dayFraction) {
    if (!std::isfinite(dayFraction)) return 0;
    double f = dayFraction - std::floor(dayFraction);
    long long ms = std::llround(f * 86400000.0) % 86400000LL;
    return static_cast<int>(ms / 1000);
}

std::string FormatLongTime(double dayFraction) {
    int total = DayFractionToSeconds(dayFraction);
    // Example: total 27259 gives h 7, m 34, s 19, written "7:34:19 AM"; hour 0 shows as 12 AM and
    // hour 13 as 1 PM.
    int h = total / 3600, m = total / 60 % 60, s = total % 60;
    int h12 = h % 12 == 0 ? 12 : h % 12;
    // "%d:%02d:%02d AM" written by hand (every cast shows four such times):
    // total is 0..86399, so h12 is 1..12 and m, s are 0..59.
    char buf[16];
    char* p = buf;
    if (h12 >= 10) *p++ = static_cast<char>('0' + h12 / 10);
    *p++ = static_cast<char>('0' + h12 % 10);
    *p++ = ':';
    *p++ = static_cast<char>('0' + m / 10);
    *p++ = static_cast<char>('0' + m % 10);
    *p++ = ':';
    *p++ = static_cast<char>('0' + s / 10);
    *p++ = static_cast<char>('0' + s % 10);
    *p++ = ' ';
    *p++ = h < 12 ? 'A' : 'P';
    *p++ = 'M';
    return std::string(buf, p);
}

std::string ClockTextOfJulianDate(double jdUT, double zoneHoursWest) {
    // The same arithmetic as the moment's own zone (hours / 24 subtracted),
    // so the texts agree to the bit with the running hour's.
    const double zoneDays = zoneHoursWest / 24.0;
    return FormatLongTime(jdUT + 0.5 - zoneDays);
}

std::string FormatLongTimePrecise(double dayFraction) {
    // A non-finite value shows as midnight, "12:00:00 AM".
    if (!std::isfinite(dayFraction)) return FormatLongTime(0.0);
    const double f = dayFraction - std::floor(dayFraction);
    // Rounded to the microsecond and wrapped, so a value within half a microsecond of midnight
    // reads as 0.
    const long long us = std::llround(f * 86400e6) % 86400000000LL;
    const long long micros = us % 1000000;
    // With no microseconds left over, the text is exactly FormatLongTime's, with no trailing
    // point.
    if (micros == 0) return FormatLongTime(static_cast<double>(us / 1000000) / 86400.0);
    const int total = static_cast<int>(us / 1000000);
    const int h = total / 3600, m = total / 60 % 60, s = total % 60;
    char digits[8];
    // Six zero-padded digits with their trailing zeros cut: 670000 microseconds give ".67", and 5
    // give ".000005".
    std::snprintf(digits, sizeof digits, "%06lld", micros);
    std::string frac(digits);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d.%s %s", h % 12 == 0 ? 12 : h % 12, m, s, frac.c_str(),
                  h < 12 ? "AM" : "PM");
    return buf;
}

}  // namespace quorvel
