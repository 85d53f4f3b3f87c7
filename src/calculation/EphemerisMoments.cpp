#include "calculation/EphemerisMoments.h"

namespace quorvel {

ChartMomentRange EphemerisMoments(TCMSwephInt& sei) {
    const EphemerisRange& range = sei.SupportedRange();
    return ChartMomentRange{range.firstJD, range.lastJD, range.Text()};
}

}  // namespace quorvel
