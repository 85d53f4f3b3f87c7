/*
 * Calls each requested technique in turn and joins their lists in the order asked for.
 * TechniqueLevels gives how deep each technique's periods go.
 */
#include "timelords/TimeLords.h"

namespace quorvel {

// A technique asked for twice gives its periods twice, and an empty request gives an empty list.
// The first part is moved in rather than copied.
TTimeLordPeriods TimeLordPeriods(const TTimeLordChart& chart, const TTimeLordOptions& options,
                                 const std::vector<TTimeLordTechnique>& techniques) {
    TTimeLordPeriods out;
    for (TTimeLordTechnique t : techniques) {
        TTimeLordPeriods part;
        switch (t) {
            case TTimeLordTechnique::Profections: part = Profections(chart, options); break;
            case TTimeLordTechnique::Firdaria: part = Firdaria(chart, options); break;
            case TTimeLordTechnique::Releasing: part = ZodiacalReleasing(chart, options); break;
            case TTimeLordTechnique::Bounds: part = BoundDirections(chart, options); break;
        }
        if (out.empty()) out = std::move(part);
        else out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Agrees with the techniques' own clamps, such as 3 for profections and 4 for releasing. A value
// outside the enum gives 1.
int TechniqueLevels(TTimeLordTechnique t) {
    switch (t) {
        case TTimeLordTechnique::Profections: return 3;
        case TTimeLordTechnique::Firdaria: return 2;
        case TTimeLordTechnique::Releasing: return 4;
        case TTimeLordTechnique::Bounds: return 2;
    }
    return 1;
}

}  // namespace quorvel
