#pragma once
// Pushes crowded glyphs apart: the visible points keep their order along the
// zodiac and consecutive glyphs end up at least GlyphSeparation degrees apart.
// The working lists live in each call.
#include <array>

#include "drawing/WheelPoints.h"

namespace quorvel {

class TCMGlyphSeparation {
public:
    double Pos(WheelPoint p) const { return fPos[Index(p)]; }
    // Assigning the Ascendant also places Peak, Descendant and Valley;
    // assigning the Midheaven places the Imum Coeli.
    void SetPos(WheelPoint p, double longitude);
    bool Visible(WheelPoint p) const { return fVisible[Index(p)]; }
    void SetVisible(WheelPoint p, bool v) { fVisible[Index(p)] = v; }
    double GlyPos(WheelPoint p) const { return fGlyPos[Index(p)]; }

    double GlyphSeparation() const { return fSeparation; }
    void SetGlyphSeparation(double degrees) { fSeparation = degrees; }
    bool ForGraphEph() const { return fForGraphEph; }
    void SetForGraphEph(bool v) { fForGraphEph = v; }

    // Recomputes every visible point's glyph position; hidden points keep theirs.
    void ExecuteGlyphSeparation();

    // One step: +360 when negative, -360 above 360 (exactly 360 stays).
    static double N(double x);

private:
    std::array<double, kWheelPointCount> fPos{};
    std::array<bool, kWheelPointCount> fVisible{};
    std::array<double, kWheelPointCount> fGlyPos{};
    double fSeparation = 0;
    bool fForGraphEph = false;
};

}  // namespace quorvel
