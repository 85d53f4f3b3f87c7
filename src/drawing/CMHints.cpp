/*
 * Keeps the hit regions in the order they are added and answers point lookups with a linear scan,
 * so where regions overlap the one added first wins. AddHintItem copies each argument into a new
 * item; its parameters list the high corner before the low one.
 */
#include "drawing/CMHints.h"

namespace quorvel {

void TCMHints::AddHintItem(const std::string& hint, const std::string& planet, int wheel, int sign,
                           int sabianDegree, int fortuneHouse, int dynamicalHouse, int topicalHouse, int highY,
                           int highX, int lowY, int lowX, double julianDate) {
    THintItem item;
    item.Hint = hint;
    item.Planet = planet;
    item.Wheel = wheel;
    item.Sign = sign;
    item.SabianDegree = sabianDegree;
    item.FortuneHouse = fortuneHouse;
    item.DynamicalHouse = dynamicalHouse;
    item.TopicalHouse = topicalHouse;
    item.HighY = highY;
    item.HighX = highX;
    item.LowY = lowY;
    item.LowX = lowX;
    item.JulianDate = julianDate;
    fItems.push_back(std::move(item));
}

const THintItem* TCMHints::Find(int x, int y) const {
    for (const THintItem& item : fItems)
        if (item.Contains(x, y)) return &item;
    return nullptr;
}

}  // namespace quorvel
