#pragma once
// The settings and chart facts that the getters of a point read: sect, the
// chosen dignity systems, glyph mode, the signs of the angles and of Fortune,
// the quadrant cusps and the Sun's longitude.
//
// Each chart owns one context and binds every point it owns to it, so a
// point always answers for its own chart; a point made on its own gets a
// context of its own with the defaults below. For the usual sequence (fill
// a chart, then read it) the answers are those of a single program-wide
// record. The one place where this differs from such a shared record: a
// point that belongs to no chart (or that was made for one chart and is read
// while another chart is being filled) no longer picks up the settings of
// whichever chart was filled last; it keeps reading its own context until it
// is bound to another one with TPosition::BindContext.
#include <array>
#include <memory>
#include <string>

#include "doctrine/GlyphTable.h"

namespace quorvel {

struct ChartContext {
    bool UseGlyph = false;
    bool HiAccuracy = false;
    std::string CapricornGlyph{glyph::Capricorn};  // EuroGlyph off
    bool IsDiurnal = false;
    int ConfineType = 0;  // 0 Egyptian, 1 Ptolemy, 2 Valens, 3 Chaldean
    int TrigonType = 0;   // 0 Dorotheus, 1 Ptolemy
    int TrigonScoreType = 0;
    bool ExaltNNGemini = false;
    bool IncludeTrigonChariot = false;
    bool SubtractDebilities = false;
    int PeregrineDeduction = 0;
    double CMBRange = 8.5;
    double USBRange = 17.0;
    int AscSign = 0;  // 1..12 once an Ascendant is given
    int MCSign = 0;
    int FortuneSign = 0;
    std::array<double, 13> DynamicHouse{};  // index 1..12
    double SunLongitude = 0.0;
};

using ChartContextPtr = std::shared_ptr<ChartContext>;

}  // namespace quorvel
