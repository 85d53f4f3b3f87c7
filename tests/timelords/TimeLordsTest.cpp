// Worked cases of the time lords. The dates are counted here on their own
// (day numbers of the Gregorian and Julian calendars by the integer rules,
// sums of the tables' years), never by the code under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "doctrine/CMAscensions.h"
#include "timelords/TimeLords.h"

namespace quorvel {
namespace {

// Julian day number at noon of a Gregorian date (days-from-civil).
long GregorianDayNumber(long y, long m, long d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 2440588;
}

// Julian day number at noon of a date of the Julian calendar.
long JulianCalendarDayNumber(long y, long m, long d) {
    return 367 * y - (7 * (y + 5001 + (m - 9) / 7)) / 4 + (275 * m) / 9 + d + 1729777;
}

// Julian day (UT) of a Gregorian (or, with julian, Julian-calendar) date at a UT hour.
double JD(int y, int m, int d, double hourUT, bool julian = false) {
    const long n = julian ? JulianCalendarDayNumber(y, m, d) : GregorianDayNumber(y, m, d);
    return static_cast<double>(n) - 0.5 + hourUT / 24.0;
}

constexpr double kSecond = 1.0 / 86400.0;

TTimeLordChart Chart(double jd, bool diurnal) {
    TTimeLordChart c;
    c.jdUT = jd;
    c.diurnal = diurnal;
    c.ascendant = 130;  // 10 Leo
    c.midheaven = 40;
    c.fortune = 5;      // Aries
    c.spirit = 280;     // Capricorn
    for (int i = 0; i < 7; ++i) c.planet[i] = 30.0 * i + 3;
    return c;
}

TTimeLordOptions Range(const TTimeLordChart& c, double years, int levels) {
    TTimeLordOptions o;
    o.fromJD = c.jdUT;
    o.toJD = c.jdUT + years * 365.25;
    o.levels = levels;
    return o;
}

// The running period of a level (source empty: any).
const TTimeLordPeriod* At(const TTimeLordPeriods& list, double jd, int level, std::string_view source = {}) {
    for (const auto& p : list)
        if (p.level == level && p.startJD <= jd && jd < p.endJD && (source.empty() || p.source == source)) return &p;
    return nullptr;
}

// ---- Calendar --------------------------------------------------------------

TEST(TimeLordCalendar, LocalDatesFollowTheCalendarInForce) {
    struct Case {
        double jd;
        double zone;
        TLocalMoment want;
    } cases[] = {
        {JD(1990, 3, 15, 12), 0, {1990, 3, 15, 12, 0}},
        {JD(1990, 1, 2, 4.5), 5, {1990, 1, 1, 23, 30}},        // west of Greenwich, the day before
        {JD(1500, 6, 10, 8, true), 0, {1500, 6, 10, 8, 0}},    // Julian calendar
        {JD(1582, 10, 4, 12, true), 0, {1582, 10, 4, 12, 0}},  // the last Julian day...
        {JD(1582, 10, 15, 12), 0, {1582, 10, 15, 12, 0}},      // ...and the next, Gregorian
        {JD(2024, 2, 29, 23.9999), 0, {2024, 3, 1, 0, 0}},     // rounded to the minute
    };
    for (const auto& c : cases) {
        const TLocalMoment m = LocalMomentOf(c.jd, c.zone);
        EXPECT_EQ(m.year, c.want.year) << c.jd;
        EXPECT_EQ(m.month, c.want.month) << c.jd;
        EXPECT_EQ(m.day, c.want.day) << c.jd;
        EXPECT_EQ(m.hour, c.want.hour) << c.jd;
        EXPECT_EQ(m.minute, c.want.minute) << c.jd;
        EXPECT_NEAR(JulianDayOfLocal(m.year, m.month, m.day + (m.hour + m.minute / 60.0) / 24, c.zone),
                    std::round(c.jd * 1440) / 1440, kSecond);
    }
}

// ---- Profections -----------------------------------------------------------

TEST(Profections, YearsTurnOnTheBirthday) {
    const TTimeLordChart c = Chart(JD(1990, 3, 15, 12), true);
    const TTimeLordPeriods list = Profections(c, Range(c, 40, 2));
    struct Case {
        double jd;
        int sign;
        std::string_view lord;
        int age;
        double start;
    } cases[] = {
        {JD(1990, 3, 20, 0), 5, "Sun", 0, JD(1990, 3, 15, 12)},
        {JD(2001, 3, 15, 11.9), 3, "Mercury", 10, JD(2000, 3, 15, 12)},  // an hour before the birthday
        {JD(2001, 3, 15, 12.1), 4, "Moon", 11, JD(2001, 3, 15, 12)},     // and after it
        {JD(2013, 1, 1, 0), 3, "Mercury", 22, JD(2012, 3, 15, 12)},  // round the circle once more
    };
    for (const auto& k : cases) {
        const TTimeLordPeriod* p = At(list, k.jd, 1);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->sign, k.sign) << k.age;
        EXPECT_EQ(p->lord, k.lord) << k.age;
        EXPECT_EQ(p->age, k.age);
        EXPECT_NEAR(p->startJD, k.start, kSecond);
        EXPECT_EQ(p->source, "Ascendant");
    }
    // Month 3 of year 11 (Cancer): Virgo, a sixth of the year after the birthday.
    const double y0 = JD(2001, 3, 15, 12), y1 = JD(2002, 3, 15, 12);
    const TTimeLordPeriod* m = At(list, y0 + 2.5 * (y1 - y0) / 12, 2);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->sign, 6);
    EXPECT_EQ(m->lord, "Mercury");
    EXPECT_NEAR(m->startJD, y0 + 2 * (y1 - y0) / 12, kSecond);
}

TEST(Profections, LordOfTheYear) {
    const TTimeLordChart c = Chart(JD(1990, 3, 15, 12), true);  // Ascendant in Leo
    const TTimeLordOptions o;
    EXPECT_EQ(LordOfTheYear(c, o, JD(1990, 3, 16, 0)), "Sun");
    EXPECT_EQ(LordOfTheYear(c, o, JD(2001, 3, 15, 11.9)), "Mercury");  // Gemini, year 10
    EXPECT_EQ(LordOfTheYear(c, o, JD(2001, 3, 15, 12.1)), "Moon");     // Cancer, year 11
    EXPECT_EQ(LordOfTheYear(c, o, JD(1989, 1, 1, 0)), "");
}

TEST(Profections, OtherPointsDailyLevelAndALeapDayBirth) {
    TTimeLordChart c = Chart(JD(2000, 2, 29, 6), false);
    TTimeLordOptions o = Range(c, 5, 3);
    o.profectionPoints = {"Sun", "Moon", "Nowhere"};
    const TTimeLordPeriods list = Profections(c, o);
    // A birthday on 29 February falls on 1 March in common years.
    const TTimeLordPeriod* sun = At(list, JD(2001, 3, 2, 0), 1, "Sun");
    ASSERT_NE(sun, nullptr);
    EXPECT_NEAR(sun->startJD, JD(2001, 3, 1, 6), kSecond);
    EXPECT_EQ(sun->sign, 2);  // Sun 3 Aries, one sign on
    const TTimeLordPeriod* moon = At(list, JD(2001, 3, 2, 0), 1, "Moon");
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(moon->sign, 3);  // Moon 3 Taurus
    EXPECT_EQ(At(list, JD(2001, 3, 2, 0), 1, "Nowhere"), nullptr);
    // The daily level: twelfths of the month, each a sign on.
    const double y0 = JD(2001, 3, 1, 6), y1 = JD(2002, 2, 28, 6) + 1;  // 1 March 2002
    const double month = (y1 - y0) / 12;
    const TTimeLordPeriod* d = At(list, y0 + month / 12 * 4.5, 3, "Sun");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->sign, 6);  // Taurus + 4
    EXPECT_NEAR(d->endJD - d->startJD, month / 12, kSecond);
}

TEST(Profections, BeforeTheGregorianReformTheJulianCalendarCounts) {
    const TTimeLordChart c = Chart(JD(1500, 6, 10, 8, true), true);
    TTimeLordOptions o = Range(c, 100, 1);
    const TTimeLordPeriods list = Profections(c, o);
    const TTimeLordPeriod* y30 = At(list, JD(1530, 6, 11, 0, true), 1);
    ASSERT_NE(y30, nullptr);
    EXPECT_EQ(y30->age, 30);
    EXPECT_NEAR(y30->startJD, JD(1530, 6, 10, 8, true), kSecond);
    EXPECT_EQ(y30->start.year, 1530);
    EXPECT_EQ(y30->start.day, 10);
    // After the reform the birthday is kept on the calendar then in force.
    const TTimeLordPeriod* y90 = At(list, JD(1590, 6, 11, 0), 1);
    ASSERT_NE(y90, nullptr);
    EXPECT_EQ(y90->age, 90);
    EXPECT_NEAR(y90->startJD, JD(1590, 6, 10, 8), kSecond);
}

TEST(Profections, SolarReturnsStartTheYearsWhenAsked) {
    const TTimeLordChart c = Chart(JD(1990, 3, 15, 12), true);
    TTimeLordOptions o = Range(c, 5, 1);
    o.yearStart = TYearStart::SolarReturn;
    const double rate = 0.9856;  // a Sun of even motion: it returns every 360 / rate days
    o.sunLongitude = [&](double jd) { return std::fmod(355.0 + rate * (jd - c.jdUT), 360.0); };
    const TTimeLordPeriods list = Profections(c, o);
    ASSERT_GE(list.size(), 3u);
    EXPECT_NEAR(list[2].startJD, c.jdUT + 2 * 360 / rate, 1e-5);
}

// ---- Firdaria --------------------------------------------------------------

TEST(Firdaria, DayNightAndTheNodesAfterMars) {
    const double birth = JD(1970, 7, 1, 6);
    auto ageJD = [&](int years) { return JD(1970 + years, 7, 1, 6); };
    struct Case {
        bool diurnal, nodesAfterMars;
        double age;  // in years, by the birthdays
        std::string_view lord, subLord;
        int startAge, endAge;
    } cases[] = {
        {true, false, 0.5, "Sun", "Sun", 0, 10},
        {true, false, 12.5, "Venus", "Moon", 10, 18},  // third seventh of Venus: Venus, Mercury, Moon
        {true, false, 71, "North Node", "", 70, 73},
        {true, false, 76, "Sun", "Sun", 75, 85},       // round again
        {false, false, 0.5, "Moon", "Moon", 0, 9},
        {false, false, 10, "Saturn", "Saturn", 9, 20},
        {false, false, 40, "Sun", "Sun", 39, 49},
        {false, true, 40, "North Node", "", 39, 42},
        {false, true, 43, "South Node", "", 42, 44},
        {false, true, 45, "Sun", "Sun", 44, 54},
        {false, true, 71, "Mercury", "Mars", 62, 75},  // fifth seventh: Mercury, Moon, Saturn, Jupiter, Mars
    };
    for (const auto& k : cases) {
        TTimeLordChart c = Chart(birth, k.diurnal);
        TTimeLordOptions o = Range(c, 90, 2);
        o.nodesAfterMars = k.nodesAfterMars;
        const TTimeLordPeriods list = Firdaria(c, o);
        const int whole = static_cast<int>(k.age);
        const double when = ageJD(whole) + (k.age - whole) * 365.0;
        const TTimeLordPeriod* p = At(list, when, 1);
        ASSERT_NE(p, nullptr) << k.age;
        EXPECT_EQ(p->lord, k.lord) << k.age;
        EXPECT_NEAR(p->startJD, ageJD(k.startAge), kSecond) << k.age;
        EXPECT_NEAR(p->endJD, ageJD(k.endAge), kSecond) << k.age;
        const TTimeLordPeriod* s = At(list, when, 2);
        if (k.subLord.empty()) {
            EXPECT_EQ(s, nullptr) << "the nodes have no sub-periods";
        } else {
            ASSERT_NE(s, nullptr) << k.age;
            EXPECT_EQ(s->lord, k.subLord) << k.age;
            EXPECT_EQ(s->partner, k.lord);
            EXPECT_NEAR(s->endJD - s->startJD, (ageJD(k.endAge) - ageJD(k.startAge)) / 7, kSecond);
        }
    }
}

// ---- Zodiacal releasing ----------------------------------------------------

TEST(ZodiacalReleasing, LoosingOfTheBondInACapricornPeriod) {
    const TTimeLordChart c = Chart(JD(1980, 1, 1, 0), false);
    for (double year : {360.0, 365.2422}) {
        TTimeLordOptions o = Range(c, 60, 2);
        o.releasingLots = {"Spirit"};
        o.releasingYearDays = year;
        const TTimeLordPeriods list = ZodiacalReleasing(c, o);
        const double month = year / 12;
        // Level 1: Capricorn 27 years, then Aquarius 30.
        const TTimeLordPeriod* cap = At(list, c.jdUT + 1, 1);
        ASSERT_NE(cap, nullptr);
        EXPECT_EQ(cap->sign, 10);
        EXPECT_EQ(cap->lord, "Saturn");
        EXPECT_EQ(cap->fromFortune, 10);  // Fortune in Aries: the strongest peak
        EXPECT_TRUE(cap->peak);
        EXPECT_NEAR(cap->endJD, c.jdUT + 27 * year, 1e-6);
        const TTimeLordPeriod* aqu = At(list, c.jdUT + 27 * year + 1, 1);
        ASSERT_NE(aqu, nullptr);
        EXPECT_EQ(aqu->sign, 11);
        EXPECT_FALSE(aqu->peak);
        // Level 2 runs Capricorn ... Sagittarius (211 months), then leaps to Cancer.
        const double sagEnd = c.jdUT + 211 * month;
        const TTimeLordPeriod* sag = At(list, sagEnd - 1, 2);
        ASSERT_NE(sag, nullptr);
        EXPECT_EQ(sag->sign, 9);
        EXPECT_FALSE(sag->loosing);
        const TTimeLordPeriod* loosed = At(list, sagEnd + 1, 2);
        ASSERT_NE(loosed, nullptr);
        EXPECT_EQ(loosed->sign, 4);
        EXPECT_TRUE(loosed->loosing);
        EXPECT_NEAR(loosed->startJD, sagEnd, 1e-6);
        EXPECT_NEAR(loosed->endJD, sagEnd + 25 * month, 1e-6);
        EXPECT_EQ(loosed->fromFortune, 4);
        EXPECT_TRUE(loosed->peak);
        // Cancer 25 + Leo 19 + Virgo 20 + Libra 8 + Scorpio 15 + Sagittarius 12 = 99,
        // then Capricorn, cut at the end of the level-1 period after 14 months.
        const TTimeLordPeriod* last = At(list, c.jdUT + 27 * year - 1, 2);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->sign, 10);
        EXPECT_FALSE(last->loosing);
        EXPECT_NEAR(last->startJD, c.jdUT + (211 + 99) * month, 1e-6);
        EXPECT_NEAR(last->endJD - last->startJD, 14 * month, 1e-6);
        // Aquarius' level 2 starts again from Aquarius.
        const TTimeLordPeriod* aquSub = At(list, c.jdUT + 27 * year + 1, 2);
        ASSERT_NE(aquSub, nullptr);
        EXPECT_EQ(aquSub->sign, 11);
    }
}

TEST(ZodiacalReleasing, DeeperLevelsAndFortune) {
    const TTimeLordChart c = Chart(JD(1980, 1, 1, 0), true);
    TTimeLordOptions o = Range(c, 2, 4);
    const TTimeLordPeriods list = ZodiacalReleasing(c, o);
    // Spirit in Capricorn: 27 units of 2 1/2 days, then of 5 hours.
    const TTimeLordPeriod* l3 = At(list, c.jdUT + 1, 3, "Spirit");
    ASSERT_NE(l3, nullptr);
    EXPECT_EQ(l3->sign, 10);
    EXPECT_NEAR(l3->endJD - l3->startJD, 27 * 2.5, 1e-9);
    const TTimeLordPeriod* l4 = At(list, c.jdUT + 27 * 5 / 24.0 + 0.01, 4, "Spirit");
    ASSERT_NE(l4, nullptr);
    EXPECT_EQ(l4->sign, 11);
    EXPECT_NEAR(l4->startJD, c.jdUT + 27 * 5 / 24.0, 1e-9);
    EXPECT_NEAR(l4->endJD - l4->startJD, 30 * 5 / 24.0, 1e-9);
    // Fortune in Aries: 15 years of Aries, itself the first from Fortune.
    const TTimeLordPeriod* f = At(list, c.jdUT + 1, 1, "Fortune");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->sign, 1);
    EXPECT_EQ(f->lord, "Mars");
    EXPECT_EQ(f->fromFortune, 1);
    EXPECT_TRUE(f->peak);
    EXPECT_NEAR(f->endJD, c.jdUT + 15 * 360, 1e-9);
    // One running period per lot and level.
    EXPECT_EQ(RunningPeriods(list, c.jdUT + 100).size(), 8u);
}

TEST(ZodiacalReleasing, TheRangeLimitsTheList) {
    const TTimeLordChart c = Chart(JD(1980, 1, 1, 0), true);
    TTimeLordOptions o = Range(c, 0, 2);
    o.fromJD = c.jdUT + 365;
    o.toJD = c.jdUT + 400;
    o.releasingLots = {"Spirit"};
    const TTimeLordPeriods list = ZodiacalReleasing(c, o);
    ASSERT_EQ(list.size(), 2u);  // Capricorn and its Capricorn month 12..27
    EXPECT_EQ(list[1].level, 2);
    EXPECT_LE(list[1].startJD, o.fromJD);
    EXPECT_GT(list[1].endJD, o.toJD);
}

// ---- Bound directions ------------------------------------------------------

TEST(BoundDirections, TheAscendantThroughTheBoundsOfAries) {
    TTimeLordChart c = Chart(JD(2000, 1, 1, 12), true);
    c.latitude = 0;  // on the equator the oblique ascension is the right ascension
    c.ascendant = 0;
    c.boundSystem = 0;  // Egyptian: Aries Jupiter 6, Venus 12, Mercury 20, Mars 25, Saturn 30
    for (int i = 0; i < 7; ++i) c.planet[i] = 200;
    c.planet[0] = 10;  // the Sun at 10 Aries
    TTimeLordOptions o = Range(c, 40, 2);
    const TTimeLordPeriods list = BoundDirections(c, o);
    // The obliquity the ascensions use at that date.
    const double eps = 23.4376 * M_PI / 180;
    auto ra = [&](double lon) {
        const double l = lon * M_PI / 180;
        return std::atan2(std::cos(eps) * std::sin(l), std::cos(l)) * 180 / M_PI;
    };
    auto when = [&](double lon) { return c.jdUT + ra(lon) * 365.2425; };
    struct Case {
        double jd;
        int level;
        std::string_view lord, partner, aspect;
        double start, end;
    } cases[] = {
        {c.jdUT + 1, 1, "Jupiter", "", "", c.jdUT, when(6)},
        {when(6) + 1, 1, "Venus", "", "", when(6), when(12)},
        // The last ray behind the Ascendant at birth: 200 + 120 = 320, Saturn last of the planets there.
        {when(6) + 1, 2, "Venus", "Saturn", "superior trine", when(6), when(10)},
        {when(10) + 1, 2, "Venus", "Sun", "body", when(10), when(12)},
        {when(12) + 1, 1, "Mercury", "Sun", "body", when(12), when(20)},
    };
    for (const auto& k : cases) {
        const TTimeLordPeriod* p = At(list, k.jd, k.level);
        ASSERT_NE(p, nullptr) << k.lord;
        EXPECT_EQ(p->lord, k.lord);
        if (!k.partner.empty()) {
            EXPECT_EQ(p->partner, k.partner) << k.lord;
            EXPECT_EQ(p->aspect, k.aspect) << k.lord;
        }
        EXPECT_EQ(p->sign, 1);
        EXPECT_NEAR(p->startJD, k.start, 0.5) << k.lord;  // half a day: the obliquity to 4 decimals
        EXPECT_NEAR(p->endJD, k.end, 0.5) << k.lord;
    }
}


// The bounds and rays met are the ones the sign ascensions of the chart list.
TEST(BoundDirections, AgreeWithTheAscensionsOfTheChart) {
    for (bool diurnal : {true, false}) {
        TTimeLordChart c = Chart(JD(1975, 8, 20, 15), diurnal);
        c.latitude = 48.85;
        c.ascendant = 212.4;
        c.boundSystem = 2;  // Valens': by sect
        const double lon[7] = {147.2, 300.5, 160.9, 120.3, 95.0, 58.7, 131.1};
        for (int i = 0; i < 7; ++i) c.planet[i] = lon[i];
        TCMAscensions a;
        a.SetGeoLatitude(c.latitude);
        a.SetStartJD(c.jdUT);
        a.SetIsDiurnal(diurnal);
        a.SetBoundType(TBoundType::btValens);
        a.SetPredominator(TPredominator::prAsc);
        a.SetAscLong(c.ascendant);
        a.SetSunLong(lon[0]);
        a.SetMoonLong(lon[1]);
        a.SetMercuryLong(lon[2]);
        a.SetVenusLong(lon[3]);
        a.SetMarsLong(lon[4]);
        a.SetJupiterLong(lon[5]);
        a.SetSaturnLong(lon[6]);
        a.SetAllEntered(true);

        TTimeLordOptions o = Range(c, 400, 2);
        const TTimeLordPeriods list = BoundDirections(c, o);
        std::vector<double> bounds, cuts;
        for (const auto& p : list) (p.level == 1 ? bounds : cuts).push_back(p.startJD);
        ASSERT_EQ(static_cast<int>(bounds.size()), a.BoundCount());
        for (int i = 0; i < a.BoundCount(); ++i) EXPECT_NEAR(bounds[static_cast<std::size_t>(i)], a.GetBoundDate(i), 1e-6) << i;
        // Every ray the list cuts at is one of the ascensions' rays.
        for (std::size_t k = 1; k < cuts.size(); ++k) {
            bool found = false;
            for (int i = 0; i < TCMAscensions::kRayCount; ++i) found = found || std::fabs(a.GetRayDate(i) - cuts[k]) < 1e-6;
            found = found || std::find(bounds.begin(), bounds.end(), cuts[k]) != bounds.end();
            EXPECT_TRUE(found) << cuts[k];
        }
    }
}

}  // namespace
}  // namespace quorvel
