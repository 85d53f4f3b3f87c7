#include "chartfiles/ChartTextPlace.h"

#include <cmath>

#include "time/CMDateTime.h"

namespace quorvel {

namespace {

// The reading does not depend on the clock; a fixed one keeps it pure.
TCMDateTime Reader() {
    return TCMDateTime([] { return 2451545.0; });
}

}  // namespace

std::optional<std::string> LatitudeTextProblem(std::string_view text) {
    if (text.size() >= 9) return std::string(kLatitudeFormatMessage);
    TCMDateTime dt = Reader();
    dt.SetLatitude(text);
    if (dt.LatException() || dt.LatDeg() < 0 || dt.LatDeg() > 90 || dt.LatMin() < 0 || dt.LatMin() > 59 ||
        dt.LatSec() < 0 || dt.LatSec() > 59 || std::abs(dt.DecimalLatitude()) > 90)
        return std::string(kLatitudeFormatMessage);
    return std::nullopt;
}

std::optional<std::string> LongitudeTextProblem(std::string_view text) {
    if (text.size() >= 10) return std::string(kLongitudeFormatMessage);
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
