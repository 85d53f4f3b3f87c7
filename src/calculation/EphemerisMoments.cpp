/*
 * Reports the span of Julian dates the ephemeris supports and checks a hub slot's stored chart
 * against that span.
 */
#include "calculation/EphemerisMoments.h"

#include "calculation/SwEphF.h"

namespace quorvel {

ChartMomentRange EphemerisMoments(TCMSwephInt& sei) {
    const EphemerisRange& range = sei.SupportedRange();
    return ChartMomentRange{range.firstJD, range.lastJD, range.Text()};
}

std::optional<ChartFileError> SlotChartFault(TFormSwissEph& hub, int slot, int fallbackOrder) {
    const TBirthChartCollection* charts = hub.OpenCollection();
    const int index = hub.SlotChartIndex(slot);
    // A missing collection or an index outside it gives no fault rather than an error.
    if (!charts || index < 0 || index >= charts->Count()) return std::nullopt;
    const ChartMomentRange moments = EphemerisMoments(hub.SEIChart(slot));
    // moments is local, and its address is valid only during this call.
    return ChartValueFault(charts->GetBirthChartItem(index), fallbackOrder, "", {}, &moments);
}

std::string ChartFaultRefusal(const std::string& fault) {
    return "This chart cannot be drawn until it is mended (Edit Chart): " + fault;
}

}  // namespace quorvel
