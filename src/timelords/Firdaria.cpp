/*
 * Lays out the firdaria from birth onward. The sect picks one fixed sequence of nine lords with
 * their years, repeated from age 0 until a period would start after options.toJD. Each period runs
 * from the YearStartJD moment of its starting age to that of its ending age. At level 2 a period
 * whose lord is in the Chaldean order is cut into seven equal subperiods, whose lords follow that
 * order from the period's own lord.
 */
#include "timelords/Firdaria.h"

#include <array>

#include "doctrine/DoctrineTables.h"
#include "timelords/PeriodMaking.h"

namespace quorvel {

namespace {

// Each sequence adds up to 75 years; in the day sequence the Sun covers ages 0–10, Venus 10–18 and
// Mercury 18–31.
constexpr std::array<TFirdariaPeriod, 9> kDay = {{{"Sun", 10}, {"Venus", 8}, {"Mercury", 13}, {"Moon", 9},
                                                  {"Saturn", 11}, {"Jupiter", 12}, {"Mars", 7},
                                                  {"North Node", 3}, {"South Node", 2}}};
constexpr std::array<TFirdariaPeriod, 9> kNight = {{{"Moon", 9}, {"Saturn", 11}, {"Jupiter", 12}, {"Mars", 7},
                                                    {"Sun", 10}, {"Venus", 8}, {"Mercury", 13},
                                                    {"North Node", 3}, {"South Node", 2}}};
// The nodes come straight after Mars: Mars covers ages 32–39, the North Node 39–42 and the South
// Node 42–44, and then the Sun follows.
constexpr std::array<TFirdariaPeriod, 9> kNightNodesAfterMars = {
    {{"Moon", 9}, {"Saturn", 11}, {"Jupiter", 12}, {"Mars", 7}, {"North Node", 3}, {"South Node", 2},
     {"Sun", 10}, {"Venus", 8}, {"Mercury", 13}}};

// The lord's position in kChaldeanOrder, or -1 when it is absent, in which case the lord gets no
// subperiods.
int ChaldeanIndex(std::string_view planet) {
    for (std::size_t i = 0; i < kChaldeanOrder.size(); ++i)
        if (kChaldeanOrder[i] == planet) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::span<const TFirdariaPeriod> FirdariaSequence(bool diurnal, bool nodesAfterMars) {
    // A day chart ignores nodesAfterMars.
    if (diurnal) return kDay;
    return nodesAfterMars ? std::span<const TFirdariaPeriod>(kNightNodesAfterMars)
                          : std::span<const TFirdariaPeriod>(kNight);
}

TTimeLordPeriods Firdaria(const TTimeLordChart& chart, const TTimeLordOptions& options) {
    TTimeLordPeriods out;
    const auto sequence = FirdariaSequence(chart.diurnal, options.nodesAfterMars);
    int age = 0;
    double start = YearStartJD(chart, options, 0);
    // k cycles through the nine lords, so the sequence starts again after 75 years; age and start
    // advance even for periods outside the window.
    for (std::size_t k = 0; start <= options.toJD; ++k) {
        const TFirdariaPeriod& f = sequence[k % sequence.size()];
        const double end = YearStartJD(chart, options, age + f.years);
        if (Overlaps(start, end, options)) {
            TTimeLordPeriod& p = AddPeriod(out, chart, TTimeLordTechnique::Firdaria, {}, 1, start, end);
            p.lord = f.lord;
            p.age = age;
            const int first = ChaldeanIndex(f.lord);
            if (options.levels >= 2 && first >= 0) {
                // Example: a 10-year period gives seven parts of (end − start) / 7 days, about
                // 1.43 years each. The last part ends exactly at end, so rounding leaves no gap.
                const double part = (end - start) / 7.0;
                for (int i = 0; i < 7; ++i) {
                    const double s = start + i * part;
                    const double e = i == 6 ? end : s + part;
                    if (!Overlaps(s, e, options)) continue;
                    TTimeLordPeriod& q = AddPeriod(out, chart, TTimeLordTechnique::Firdaria, {}, 2, s, e);
                    // Sub-lord i is the i-th planet after the period's lord in the Chaldean order,
                    // so the first subperiod belongs to the lord itself.
                    q.lord = kChaldeanOrder[static_cast<std::size_t>((first + i) % 7)];
                    q.partner = f.lord;
                    q.age = age;
                }
            }
        }
        age += f.years;
        start = end;
    }
    return out;
}

}  // namespace quorvel
