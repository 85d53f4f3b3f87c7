// Text forms of the moment and the place: the local date text and the
// coordinate texts such as "44N3 7" and "123W5 12".
#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

#include "time/CMDateTime.h"
#include "time/DateText.h"
#include "time/TimeText.h"

namespace quorvel {

namespace {

constexpr size_t kLatitudeTextLength = 8;
constexpr size_t kLongitudeTextLength = 9;

// Upper-cased, trimmed and cut to the examined length, so that no later step
// can look past it.
std::string Examined(std::string_view text, size_t length) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    std::string s(text.substr(b, e - b));
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (s.size() > length) s.resize(length);
    return s;
}

// One or two characters from `pos`: the second joins unless it is a space or
// the end of the text.
std::string_view TwoDigits(std::string_view s, size_t pos) {
    if (pos >= s.size()) return {};
    size_t n = (pos + 1 < s.size() && s[pos + 1] != ' ') ? 2 : 1;
    return s.substr(pos, n);
}

struct Coordinate {
    int deg, min, sec;
    char letter;
};

std::optional<Coordinate> ReadCoordinate(std::string_view text, size_t length, char a, char b) {
    std::string s = Examined(text, length);
    size_t L = std::string::npos, P = std::string::npos;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == a || s[i] == b) L = i;
        if (s[i] == ' ') P = i;
    }
    if (L == std::string::npos) return std::nullopt;
    std::string_view v(s);
    auto deg = ReadDecimalField(v.substr(0, L), false);
    auto min = ReadDecimalField(TwoDigits(v, L + 1), false);
    std::optional<int> sec = P == std::string::npos ? std::optional<int>(0)
                                                    : ReadDecimalField(TwoDigits(v, P + 1), false);
    if (!deg || !min || !sec) return std::nullopt;
    return Coordinate{*deg, *min, *sec, s[L]};
}

}  // namespace

// ---- Local date ---------------------------------------------------------------

void TCMDateTime::SetLocalDate(std::string_view text) {
    auto d = ParseDateText(text, DateOrder());
    // An impossible day of a real month rolls over (31 February is 3 March);
    // a month or day no calendar has is a mistyped date.
    if (!d || d->month < 1 || d->month > 12 || d->day < 1 || d->day > 31) {
        FDateException = true;
        return;
    }
    try {
        SetLDateTime(d->year, d->month, d->day, TimeLMT());
    } catch (const std::exception&) {
        FDateException = true;
    }
}

// ---- Coordinates --------------------------------------------------------------

std::string TCMDateTime::Latitude() const {
    return std::to_string(fLatDeg) + fLatDir + std::to_string(fLatMin) + " " +
           std::to_string(fLatSec);
}

std::string TCMDateTime::Longitude() const {
    return std::to_string(fLongDeg) + fLongDir + std::to_string(fLongMin) + " " +
           std::to_string(fLongSec);
}

void TCMDateTime::SetLatitude(std::string_view text) {
    FLatitude = std::string(text);
    StringToLatitude(text);
}

void TCMDateTime::SetLongitude(std::string_view text) {
    FLongitude = std::string(text);
    StringToLongitude(text);
}

void TCMDateTime::StringToLatitude(std::string_view text) {
    FLatException = false;
    auto c = ReadCoordinate(text, kLatitudeTextLength, 'N', 'S');
    if (!c) {
        FLatException = true;
        return;
    }
    // Stored as read, without the range checks of the field setters.
    fLatDeg = c->deg;
    fLatMin = c->min;
    fLatSec = c->sec;
    fLatDir = std::string(1, c->letter);
}

void TCMDateTime::StringToLongitude(std::string_view text) {
    FLongException = false;
    auto c = ReadCoordinate(text, kLongitudeTextLength, 'E', 'W');
    if (!c) {
        FLongException = true;
        return;
    }
    fLongDeg = c->deg;
    fLongMin = c->min;
    fLongSec = c->sec;
    fLongDir = std::string(1, c->letter);
    // Up to eight digits of degrees overflow an int of seconds; such a text
    // fails the range checks anyway, so the value only has to stay defined.
    const long long total = 3600LL * c->deg + 60LL * c->min + c->sec;
    const int seconds = static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
    fSecondsLongitude = c->letter == 'W' ? seconds : -seconds;
}

}  // namespace quorvel
