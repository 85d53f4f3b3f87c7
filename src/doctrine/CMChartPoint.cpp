/*
 * Derives a point's decan and moira lords from its stored position through the doctrine lookups,
 * and reports an out-of-range decan as "undefined".
 */
#include "doctrine/CMChartPoint.h"

#include "doctrine/DoctrineTables.h"

namespace quorvel {

std::string TCMChartPoint::DecanLord() const {
    const std::string_view lord = DecanLordAt(fPosition);
    return lord == kNoPlanet ? "undefined" : std::string(lord);
}

std::string TCMChartPoint::MoiraLord() const { return std::string(MoiraLordAt(fPosition)); }

}  // namespace quorvel
