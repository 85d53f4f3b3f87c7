/*
 * For each asked lot with a sign, releases from that sign. Releaser walks the signs of one level,
 * each lasting its period times the level's unit. It recurses into every emitted period for the
 * next level, starting from that period's sign and cut at its end. Each parent is added before its
 * children, so the list is in tree order. Fortune's sign is found once and numbers every period's
 * house.
 */
#include "timelords/ZodiacalReleasing.h"

#include <algorithm>
#include <array>

#include "doctrine/DoctrineTables.h"
#include "timelords/PeriodMaking.h"

namespace quorvel {

namespace {

constexpr std::array<int, 12> kSignPeriod = {15, 8, 20, 25, 19, 20, 8, 15, 12, 27, 30, 12};

int SignAfter(int sign, int steps) { return (sign - 1 + steps) % 12 + 1; }

struct Releaser {
    const TTimeLordChart& chart;
    const TTimeLordOptions& options;
    std::string_view lot;
    int fortuneSign;
    int levels;
    // Index 0 is unused, so the level indexes the array directly.
    std::array<double, 5> unit{};  // days of one unit at level 1..4
    TTimeLordPeriods& out;

    // The periods of `level` from `firstSign` over [start, end).
    void Release(int level, int firstSign, double start, double end) {
        int sign = firstSign;
        int runStart = firstSign;
        int passed = 0;  // signs since the run began
        bool loosed = false;
        for (double t = start; t < end && t <= options.toJD;) {
            // After twelve signs the run jumps to the sign opposite where it began: a run from
            // Cancer (4) goes on at SignAfter(4, 6) = 10, Capricorn.
            if (passed == 12) {
                sign = SignAfter(runStart, 6);
                runStart = sign;
                passed = 0;
                loosed = true;
            }
            // Each period is the sign's years, months and so on at this level, cut at the parent's
            // end. For example, Cancer at level 1 with a 360-day year lasts 25 × 360 = 9000 days.
            const double e = std::min(t + kSignPeriod[static_cast<std::size_t>(sign - 1)] * unit[level], end);
            // Periods ending before fromJD are passed over without their sub-periods, but t still
            // advances through them.
            if (e > options.fromJD) {
                TTimeLordPeriod& p = AddPeriod(out, chart, TTimeLordTechnique::Releasing, lot, level, t, e);
                p.sign = sign;
                p.lord = DomicileOfSign(sign);
                p.loosing = loosed;
                // Fortune's own sign counts as 1: with Fortune in Aries (1) and the sign Capricorn
                // (10), (10 - 1 + 12) % 12 + 1 = 10.
                p.fromFortune = (sign - fortuneSign + 12) % 12 + 1;
                p.peak = p.fromFortune % 3 == 1;
                if (level < levels) Release(level + 1, sign, t, e);
            }
            // Only the first period after a jump is marked as the loosing.
            loosed = false;
            t = e;
            sign = SignAfter(sign, 1);
            ++passed;
        }
    }
};

}  // namespace

int ReleasingPeriodOfSign(int sign) {
    return sign >= 1 && sign <= 12 ? kSignPeriod[static_cast<std::size_t>(sign - 1)] : 0;
}

TTimeLordPeriods ZodiacalReleasing(const TTimeLordChart& chart, const TTimeLordOptions& options) {
    TTimeLordPeriods out;
    const int fortuneSign = SignOfLongitude(WrapDegrees(chart.fortune));
    for (std::string_view asked : options.releasingLots) {
        const std::string_view lot = CanonicalPointName(asked);
        double longitude = 0;
        if (lot.empty() || !PointLongitude(chart, lot, longitude)) continue;
        const int sign = SignOfLongitude(WrapDegrees(longitude));
        // Without a sign for Fortune, no lot is released, since every period needs its house from
        // Fortune.
        if (sign == 0 || fortuneSign == 0) continue;
        Releaser r{chart, options, lot, fortuneSign, std::clamp(options.levels, 1, 4), {}, out};
        // A year of zero or fewer days falls back to 360.
        const double year = options.releasingYearDays > 0 ? options.releasingYearDays : 360.0;
        // With 360 days, the units are 360, 30, 2.5 and about 0.208 days (5 hours).
        r.unit = {0, year, year / 12, year / 144, year / 1728};
        // Level 1 runs on without end; the range's end stops it.
        r.Release(1, sign, chart.jdUT, chart.jdUT + 1e7);
    }
    return out;
}

}  // namespace quorvel
