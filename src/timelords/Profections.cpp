/*
 * For each asked point that has a place in the chart, finds the sign of its natal longitude and
 * walks the years of life from birth. The sign moves on one sign each year, and one level-1 period
 * is emitted for every year that reaches the options' range. When the levels allow, each year is
 * followed by its twelve months, and each month by its twelve days, so the list comes out in tree
 * order. Year bounds come from YearStartJD, so birthday and solar-return years match the other
 * techniques. LordOfTheYear runs the same walk at level 1 for the Ascendant at one instant.
 */
#include "timelords/Profections.h"

#include <algorithm>

#include "doctrine/DoctrineTables.h"
#include "timelords/PeriodMaking.h"

namespace quorvel {

namespace {

// Counts on around the circle of signs 1..12; for example, sign 11 with 3 steps gives (10 + 3) %
// 12 + 1 = 2. Every call here passes a step count of zero or more.
int SignAfter(int sign, int steps) { return (sign - 1 + steps) % 12 + 1; }

}  // namespace

TTimeLordPeriods Profections(const TTimeLordChart& chart, const TTimeLordOptions& options) {
    TTimeLordPeriods out;
    // Profections has three levels, so a request for 4 gives 3 and a request for 0 gives 1.
    const int levels = std::clamp(options.levels, 1, 3);
    for (std::string_view asked : options.profectionPoints) {
        // An unknown name becomes empty, PointLongitude then returns false for it, and the point
        // is skipped.
        const std::string_view point = CanonicalPointName(asked);
        double longitude = 0;
        if (!PointLongitude(chart, point, longitude)) continue;
        const int natalSign = SignOfLongitude(WrapDegrees(longitude));
        if (natalSign == 0) continue;
        double yearStart = YearStartJD(chart, options, 0);
        // Years that end before fromJD are still walked so that yearStart keeps advancing. Each
        // year ends where the next begins, so the years leave no gap between them.
        for (int age = 0; yearStart <= options.toJD; ++age) {
            const double yearEnd = YearStartJD(chart, options, age + 1);
            // After twelve years the point is back on its natal sign; for example, natal Leo (5)
            // at age 13 gives 13 % 12 = 1, which is Virgo.
            const int yearSign = SignAfter(natalSign, age % 12);
            if (yearEnd > options.fromJD) {
                TTimeLordPeriod& year = AddPeriod(out, chart, TTimeLordTechnique::Profections, point, 1,
                                                  yearStart, yearEnd);
                year.sign = yearSign;
                year.lord = DomicileOfSign(yearSign);
                year.age = age;
                if (levels >= 2) {
                    // Months are equal twelfths of this year's length, so with solar-return years
                    // they do not follow the calendar months.
                    const double month = (yearEnd - yearStart) / 12.0;
                    for (int m = 0; m < 12; ++m) {
                        const double ms = yearStart + m * month;
                        // The last month ends exactly at the year's end, so rounding in ms + month
                        // cannot leave a gap or an overlap.
                        const double me = m == 11 ? yearEnd : ms + month;
                        if (!Overlaps(ms, me, options)) continue;
                        // Months count on from the year's sign, not the natal sign: in a Leo year,
                        // month 3 is Scorpio.
                        const int monthSign = SignAfter(yearSign, m);
                        TTimeLordPeriod& p =
                            AddPeriod(out, chart, TTimeLordTechnique::Profections, point, 2, ms, me);
                        p.sign = monthSign;
                        p.lord = DomicileOfSign(monthSign);
                        p.age = age;
                        if (levels < 3) continue;
                        const double day = month / 12.0;
                        for (int d = 0; d < 12; ++d) {
                            const double ds = ms + d * day;
                            const double de = d == 11 ? me : ds + day;
                            if (!Overlaps(ds, de, options)) continue;
                            TTimeLordPeriod& q =
                                AddPeriod(out, chart, TTimeLordTechnique::Profections, point, 3, ds, de);
                            q.sign = SignAfter(monthSign, d);
                            q.lord = DomicileOfSign(q.sign);
                            q.age = age;
                        }
                    }
                }
            }
            yearStart = yearEnd;
        }
    }
    return out;
}

// The !(>=) test also returns empty for a NaN jd.
std::string_view LordOfTheYear(const TTimeLordChart& chart, const TTimeLordOptions& options, double jd) {
    if (!(jd >= chart.jdUT)) return {};
    TTimeLordOptions one = options;
    // The copy keeps the caller's yearStart and sunLongitude but narrows the range to this one
    // instant.
    one.fromJD = one.toJD = jd;
    one.levels = 1;
    one.profectionPoints = {"Ascendant"};
    for (const auto& p : Profections(chart, one))
        if (p.startJD <= jd && jd < p.endJD) return p.lord;
    return {};
}

}  // namespace quorvel
