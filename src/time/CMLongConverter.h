#pragma once
// TCMLongConverter: splits an ecliptic longitude into sign, degree, minutes,
// seconds and hundredths for display, with the rounded forms beside them.
#include <string>

namespace quorvel {

class TCMLongConverter {
public:
    TCMLongConverter() = default;

    double Longitude() const { return FLongitude; }
    void SetLongitude(double lambda);  // converts at once
    double OppositeLongitude() const;
    int Degree() const { return FDegree; }              // 0..29 within the sign
    const std::string& Sign() const { return FSign; }   // "Ar" .. "Pi"
    const std::string& Glyph() const { return FGlyph; } // UTF-8 of the glyph's Latin-1 code point
    int GlyphCode() const { return FGlyphCode; }        // that code point
    int Minutes() const { return FMinutes; }
    int RoundedMin() const { return FRoundedMin; }
    int Seconds() const { return FSeconds; }
    int RoundedSec() const { return FRoundedSec; }
    int DecimalSeconds() const { return FDecimalSeconds; }  // hundredths 0..99
    const std::string& DecSecString() const { return FDecimalSec; }
    // Off: the rounded minute carries into the degree; on: the minutes do.
    bool HiAccuracy() const { return FHiAccuracy; }
    void SetHiAccuracy(bool v) { FHiAccuracy = v; }
    bool EuroCapricorn() const { return FEuroCapricorn; }
    void SetEuroCapricorn(bool v) { FEuroCapricorn = v; }

private:
    double FLongitude = 0;
    int FDecimalSeconds = 0;
    int FSeconds = 0;
    int FDegree = 0;
    int FMinutes = 0;
    std::string FSign = "Ar";
    std::string FGlyph = "\xC3\x80";
    int FGlyphCode = 192;
    int FRoundedMin = 0;
    int FRoundedSec = 0;
    bool FHiAccuracy = false;
    std::string FDecimalSec = "00";
    bool FEuroCapricorn = false;
};

}  // namespace quorvel
