// The monitor's line of the day's time lords: the same periods the whole list
// gives, and when the first of them ends.
#include <gtest/gtest.h>

#include "timelords/TimeLords.h"
#include "timelords/TimeLordsToday.h"

namespace quorvel {
namespace {

TTimeLordChart FixedChart() {
    TTimeLordChart c;
    c.jdUT = 2447966.0;  // 15 March 1990, 12:00 UT
    c.latitude = 51.5;
    c.diurnal = true;
    c.ascendant = 104.2;  // Cancer
    c.midheaven = 352.9;
    c.fortune = 257.3;
    c.spirit = 311.1;     // Aquarius
    const double planets[7] = {354.3, 201.0, 334.6, 310.9, 305.1, 93.0, 293.4};
    for (int i = 0; i < 7; ++i) c.planet[i] = planets[i];
    return c;
}

const TTimeLordPeriod* Find(const TTimeLordPeriods& list, TTimeLordTechnique t, int level, std::string_view source) {
    for (const auto& p : list)
        if (p.technique == t && p.level == level && (source.empty() || p.source == source)) return &p;
    return nullptr;
}

TEST(TimeLordsToday, TheLineHoldsThePeriodsOfTheWholeList) {
    const TTimeLordChart c = FixedChart();
    for (double years : {0.0, 1.5, 34.2, 76.9}) {
        const double jd = c.jdUT + years * 365.25 + 0.3;
        TTimeLordOptions o;
        o.fromJD = c.jdUT;
        o.toJD = c.jdUT + 100 * 365.25;
        o.levels = 2;
        const TTimeLordPeriods all = RunningPeriods(
            TimeLordPeriods(c, o, {TTimeLordTechnique::Profections, TTimeLordTechnique::Firdaria,
                                   TTimeLordTechnique::Releasing}),
            jd);
        const TTodayLords l = TodayLords(c, jd);
        ASSERT_TRUE(l.valid);
        const auto* year = Find(all, TTimeLordTechnique::Profections, 1, "Ascendant");
        const auto* fird = Find(all, TTimeLordTechnique::Firdaria, 1, "");
        const auto* sub = Find(all, TTimeLordTechnique::Firdaria, 2, "");
        const auto* zr1 = Find(all, TTimeLordTechnique::Releasing, 1, "Spirit");
        const auto* zr2 = Find(all, TTimeLordTechnique::Releasing, 2, "Spirit");
        ASSERT_TRUE(year && fird && zr1 && zr2) << years;
        EXPECT_EQ(l.yearSign, year->sign) << years;
        EXPECT_EQ(l.yearLord, year->lord) << years;
        EXPECT_EQ(l.firdariaLord, fird->lord) << years;
        EXPECT_EQ(l.firdariaSubLord, sub ? sub->lord : std::string_view()) << years;
        EXPECT_EQ(l.releasing1, zr1->sign) << years;
        EXPECT_EQ(l.releasing2, zr2->sign) << years;
        double first = year->endJD;
        for (const auto* p : {fird, sub, zr1, zr2})
            if (p) first = std::min(first, p->endJD);
        EXPECT_DOUBLE_EQ(l.changesAt, first) << years;
        // Just before the change nothing differs; at it, something does.
        EXPECT_FALSE(PeriodsDiffer(l, TodayLords(c, first - 1e-6))) << years;
        EXPECT_TRUE(PeriodsDiffer(l, TodayLords(c, first))) << years;
    }
}

TEST(TimeLordsToday, TheTextOfTheFirstYear) {
    const TTimeLordChart c = FixedChart();
    // Year 0 profects the Ascendant's own sign (Cancer, the Moon's); a day
    // chart's firdaria begin with the Sun, whose first sub-period is its own;
    // Spirit in Aquarius releases Aquarius first, then Aquarius's own months.
    EXPECT_EQ(TodayLordsText(TodayLords(c, c.jdUT + 1.0)),
              "Year: Cancer (Moon) \u00B7 Firdaria: Sun/Sun \u00B7 Spirit: Aquarius (Saturn) / Aquarius (Saturn)");
    EXPECT_EQ(TodayLordsText(TodayLords(c, c.jdUT - 1.0)), "Before the birth");
}

}  // namespace
}  // namespace quorvel
