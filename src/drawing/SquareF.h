#pragma once
// The square chart of a wheel's first chart in the medieval manner: a 3 x 3
// grid whose middle cells are the angular houses, whose corner cells are cut
// into two houses each, and whose centre holds the chart's data and the
// ascensions of the signs. Houses are whole signs; each cell shows its sign's
// glyph and the glyphs of the points in it, ordered by degree. Fonts, colours
// and the visible points come from the one-chart wheel renderer.
#include <array>
#include <string>
#include <vector>

#include "drawing/CMHints.h"

class QPainter;

namespace quorvel {

class TCMChartData;
class TCMDrawWheel;

struct TSquarePoint {
    int x = 0;
    int y = 0;
    bool operator==(const TSquarePoint&) const = default;
};

// The slot layout for an image of height H and glyph size F.
struct TSquareLayout {
    std::array<TSquarePoint, 12> SignPoint;               // houses 1..12 at 0..11
    std::array<std::vector<TSquarePoint>, 12> HouseSlots;  // 13, 14 or 16 per house
};
TSquareLayout SquareLayout(int H, int F);

// The cell of house 1..12 as a convex polygon (corners in drawing order):
// the middle cells are squares, the corner cells' halves triangles.
std::vector<std::pair<double, double>> SquareCell(int H, int house);

// The degree of a longitude within its sign, 1..30.
int SquareMoira(double longitude);

// The texts of the centre block (from the open chart's stored record).
struct TSquareInfo {
    std::string Name, Date, Time, Zone, Place, Latitude, Longitude;
};

class TFormSquare {
public:
    // Draws chart into a square of side H (the image's height) and records
    // one hit region per glyph.
    void DrawSquareChart(QPainter& painter, int H, TCMChartData& chart, const TCMDrawWheel& uniWheel,
                         const TSquareInfo& info);
    const TCMHints& CMHints() const { return fHints; }
    int FontSize() const { return fFontSize; }
    // The house each placed point went to, and the slot (1-based), by name.
    struct Placement {
        std::string Planet;
        int House = 0;
        int Slot = 0;
    };
    const std::vector<Placement>& Placements() const { return fPlacements; }
    // Where each glyph of the last drawing was written: its ink rectangle,
    // its house and whether it is the house's sign glyph.
    struct DrawnGlyph {
        std::string Name;
        int House = 0;
        bool Sign = false;
        double Left = 0, Top = 0, Width = 0, Height = 0;
    };
    const std::vector<DrawnGlyph>& DrawnGlyphs() const { return fDrawn; }

private:
    TCMHints fHints;
    int fFontSize = 0;
    int fHintOffset = 0;
    std::array<int, 12> fUsed{};
    std::vector<Placement> fPlacements;
    std::vector<DrawnGlyph> fDrawn;
};

}  // namespace quorvel
