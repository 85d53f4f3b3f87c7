/*
 * Reduces an ecliptic longitude into [0, 360) and splits it into a 30-degree sign, the degree
 * within it, truncated minutes, seconds and hundredths, and separately rounded minutes and
 * seconds. SetLongitude works all of these out at once and the getters only read the stored
 * fields, so a change to either switch shows only after the next SetLongitude.
 */
#include "time/CMLongConverter.h"

#include <cmath>

namespace quorvel {

namespace {

// Indexed by d / 30; resetting d to 0 at 360 keeps that index within 0..11.
constexpr const char* kSigns[12] = {"Ar", "Ta", "Ge", "Cn", "Le", "Vi",
                                    "Li", "Sc", "Sa", "Cp", "Aq", "Pi"};
constexpr int kGlyphCodes[12] = {192, 193, 194, 195, 196, 197, 198, 199, 200, 243, 202, 203};
constexpr int kEuroCapricornCode = 201;

// Nearest integer, halves to the even neighbour.
int RoundEven(double x) {
    double f = std::floor(x);
    double diff = x - f;
    if (diff > 0.5) return static_cast<int>(f) + 1;
    if (diff < 0.5) return static_cast<int>(f);
    int i = static_cast<int>(f);
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return i % 2 == 0 ? i : i + 1;
}

double Frac(double x) { return x - std::trunc(x); }

std::string Latin1ToUtf8(int code) {
    std::string s;
    if (code < 0x80) {
        s += static_cast<char>(code);
    } else {
        // Two-byte UTF-8, which is enough for every code point below 0x800.
        s += static_cast<char>(0xC0 | (code >> 6));
        s += static_cast<char>(0x80 | (code & 0x3F));
    }
    return s;
}

}  // namespace

double TCMLongConverter::OppositeLongitude() const {
    double o = FLongitude - 180;
    return o < 0 ? o + 360 : o;
}

void TCMLongConverter::SetLongitude(double lambda) {
    // A longitude that is not a number shows as 0 Aries rather than hanging
    // the reduction below.
    if (!std::isfinite(lambda)) lambda = 0;
    lambda = std::fmod(lambda, 360.0);
    if (lambda < 0) lambda += 360;
    if (lambda >= 360) lambda = 0;
    FLongitude = lambda;

    int d = static_cast<int>(std::trunc(lambda));
    const double mm = Frac(lambda) * 60;
    int m = static_cast<int>(std::trunc(mm));
    const double ss = Frac(mm) * 60;
    int s = static_cast<int>(std::trunc(ss));
    const double h = Frac(ss) * 100;

    bool minuteCarried = false;
    FRoundedSec = RoundEven(ss);
    if (FRoundedSec == 60) {
        FRoundedSec = 0;
        ++m;
        minuteCarried = true;
    }
    FRoundedMin = RoundEven(mm);
    if (FRoundedMin == 60 && !FHiAccuracy) {
        FRoundedMin = 0;
        ++d;
    }
    FMinutes = m;
    FSeconds = s;
    FDecimalSeconds = static_cast<int>(std::trunc(h));
    // Hundredths of 99.5 or more become 00 and raise the seconds.
    if (RoundEven(h) >= 100) {
        FDecimalSeconds = 0;
        ++FSeconds;
    }
    if (FSeconds == 60) {
        FSeconds = 0;
        // Hundredths that round up to a whole minute always round the seconds
        // up too, and that carry has already reached the minutes.
        if (!minuteCarried) ++FMinutes;
    }
    if (FMinutes == 60 && FHiAccuracy) {
        FMinutes = 0;
        ++d;
    }
    // A carry out of 359 degrees lands on 360, which is shown as sign "Ar", degree 0.
    if (d >= 360) d = 0;

    // For 45.5: d = 45, minutes 30, seconds 0; sign index 1 gives "Ta" with FDegree 15.
    const int sign = d / 30;
    FSign = kSigns[sign];
    FGlyphCode = (sign == 9 && FEuroCapricorn) ? kEuroCapricornCode : kGlyphCodes[sign];
    FGlyph = Latin1ToUtf8(FGlyphCode);
    FDegree = d - 30 * sign;
    FDecimalSec = FDecimalSeconds < 10 ? "0" + std::to_string(FDecimalSeconds)
                                       : std::to_string(FDecimalSeconds);
}

}  // namespace quorvel
