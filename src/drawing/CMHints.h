#pragma once
// The hit regions of a drawing: one rectangle per glyph with the text to show
// when the mouse rests on it. The drawing rebuilds the list on every draw.
#include <string>
#include <vector>

namespace quorvel {

struct THintItem {
    std::string Hint;
    std::string Planet;
    int Wheel = 0;
    int Sign = 0;
    int SabianDegree = 0;
    int TopicalHouse = 0;
    int DynamicalHouse = 0;
    int FortuneHouse = 0;
    double JulianDate = 0;
    int LowX = 0, LowY = 0, HighX = 0, HighY = 0;  // edges included
    bool Contains(int x, int y) const { return LowX <= x && x <= HighX && LowY <= y && y <= HighY; }
};

class TCMHints {
public:
    void AddHintItem(const std::string& hint, const std::string& planet, int wheel, int sign, int sabianDegree,
                     int fortuneHouse, int dynamicalHouse, int topicalHouse, int highY, int highX, int lowY,
                     int lowX, double julianDate);
    // The item at an index (0-based); throws std::out_of_range.
    const THintItem& GetHintItem(int index) const { return fItems.at(static_cast<std::size_t>(index)); }
    int Count() const { return static_cast<int>(fItems.size()); }
    void Clear() { fItems.clear(); }
    const std::vector<THintItem>& HintSet() const { return fItems; }
    void SetHintSet(const std::vector<THintItem>& items) { fItems = items; }
    // The first item added that contains the point, or nullptr.
    const THintItem* Find(int x, int y) const;

private:
    std::vector<THintItem> fItems;
};

}  // namespace quorvel
