#include "chartfiles/ChartTextPlace.h"

#include <cctype>
#include <cmath>

#include "time/CMDateTime.h"

namespace quorvel {

namespace {

// The reading does not depend on the clock; a fixed one keeps it pure.
TCMDateTime Reader() {
    return TCMDateTime([] { return 2451545.0; });
}

// Whether the reader consumes the whole text: degrees (up to maxDegreeDigits
// digits), the letter, one or two digits of minutes, and optionally one space
// and one or two digits of seconds. The reader itself stops where its form
// ends, so "44N357" or "44N3 7 9" would be read as something else in silence.
bool ReadWhole(std::string_view text, size_t maxDegreeDigits, char a, char b) {
    size_t i = 0, e = text.size();
    while (i < e && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (e > i && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    auto digits = [&](size_t most) {
        size_t n = 0;
        while (i < e && n < most && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++n;
        return n > 0;
    };
    if (!digits(maxDegreeDigits)) return false;
    if (i >= e) return false;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    if (letter != a && letter != b) return false;
    ++i;
    if (!digits(2)) return false;
    if (i < e && text[i] == ' ') {
        ++i;
        if (!digits(2)) return false;
    }
    return i == e;
}

std::string_view Trimmed(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
}

}  // namespace

std::optional<std::string> LatitudeTextProblem(std::string_view text) {
    text = Trimmed(text);
    if (text.size() >= 9 || !ReadWhole(text, 2, 'N', 'S')) return std::string(kLatitudeFormatMessage);
    TCMDateTime dt = Reader();
    dt.SetLatitude(text);
    if (dt.LatException() || dt.LatDeg() < 0 || dt.LatDeg() > 90 || dt.LatMin() < 0 || dt.LatMin() > 59 ||
        dt.LatSec() < 0 || dt.LatSec() > 59 || std::abs(dt.DecimalLatitude()) > 90)
        return std::string(kLatitudeFormatMessage);
    return std::nullopt;
}

std::optional<std::string> LongitudeTextProblem(std::string_view text) {
    text = Trimmed(text);
    if (text.size() >= 10 || !ReadWhole(text, 3, 'E', 'W')) return std::string(kLongitudeFormatMessage);
    TCMDateTime dt = Reader();
    dt.SetLongitude(text);
    if (dt.LongException() || dt.LongDeg() < 0 || dt.LongDeg() > 180 || dt.LongMin() < 0 ||
        dt.LongMin() > 59 || dt.LongSec() < 0 || dt.LongSec() > 59 || dt.DecimalLongitude() > 180)
        return std::string(kLongitudeFormatMessage);
    return std::nullopt;
}

std::string CoordinateText(int degrees, std::string_view letter, int minutes, int seconds) {
    return std::to_string(degrees) + std::string(letter) + std::to_string(minutes) + " " +
           std::to_string(seconds);
}

}  // namespace quorvel
