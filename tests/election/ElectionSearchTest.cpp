/*
 * Tests FindElectionWindows by reading each condition directly at every second of short ranges at
 * Paris and comparing the runs where all conditions hold with the windows returned. TBruteForce
 * takes each reading from a TCMSwephInt that it resets to the moment asked. CheckAgainstBruteForce
 * builds the request through Paris, runs the search, and matches window counts and edges. Further
 * tests cover each window's description at its start, the window limit, refused requests,
 * conditions that exclude each other, and the duration text.
 */
#include "election/ElectionSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hours/HourSchedule.h"
#include "time/PlanetaryHourEngine.h"

using namespace quorvel;

namespace {

constexpr double kParisLat = 48.8566, kParisLon = 2.3522;
constexpr double kSec = 1.0 / 86400.0;

// Julian date (UT) of a civil date and hour, Gregorian.
double JD(int y, int m, int d, double hourUT = 0) {
    // January and February count as months 13 and 14 of the previous year, and b is the Gregorian
    // correction worked out from the century.
    if (m <= 2) y -= 1, m += 12;
    const int a = y / 100, b = 2 - a + a / 4;
    return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + d + b - 1524.5 + hourUT / 24.0;
}

// Wraps an angle into [-180, 180): 190 gives fmod(370, 360) = 10, minus 180, which is -170. fmod
// keeps the sign of a negative input, hence the added turn.
double W180(double x) {
    double r = std::fmod(x + 180.0, 360.0);
    if (r < 0) r += 360.0;
    return r - 180.0;
}
// Wraps into [0, 360) by shifting through W180: -10 gives W180(-190) = 170, plus 180, which is
// 350.
double W360(double x) { return W180(x - 180.0) + 180.0; }

// The conditions read directly at one moment, without any search: what the
// search's windows are checked against, second by second.
class TBruteForce {
public:
    // The Paris coordinates feed both the ephemeris, for houses and the Ascendant, and the
    // observer used for the Sun's events behind planetary hours.
    TBruteForce() {
        fSei.SetEphemerisPath();
        fSei.SetUseJDEntered(true);
        fSei.SetLatitude(kParisLat);
        fSei.SetLongitude(kParisLon);
        fSei.SetHouseSystem(THouseSystem::hsPlacidus);
        fObserver.latitude = kParisLat;
        fObserver.longitude = kParisLon;
    }
    // Each reading sets the moment and recomputes before reading, so readings at different moments
    // can be taken in any order.
    double Lon(int body, double t) {
        fSei.SetJulianDateUT(t);
        fSei.InitializePlanets();
        return fSei.GetPlanetEcLong(body);
    }
    double Speed(int body, double t) {
        fSei.SetJulianDateUT(t);
        fSei.InitializePlanets();
        return fSei.GetPlanetSpeed(body);
    }
    double Asc(double t) {
        fSei.SetJulianDateUT(t);
        fSei.ComputeHouses(false);
        return fSei.Ascendant();
    }
    // The planetary hour running at t is found from the Sun's events around t for the observer.
    PlanetaryHourResult Hour(double t) { return FindRunningHour(t, -1.0, fSun.EventsAround(t, fObserver)); }

    // Returns whether one condition holds at t from direct readings; a kind with no branch here
    // records a test failure and counts as not holding.
    bool Holds(const ElectionCondition& c, double t) {
        if (auto* x = std::get_if<CondHourRuler>(&c)) return Hour(t).hourRuler == ElectionPlanetName(x->planet);
        if (auto* x = std::get_if<CondDayRuler>(&c)) return Hour(t).dayRuler == ElectionPlanetName(x->planet);
        if (auto* x = std::get_if<CondDayHours>(&c)) return Hour(t).valid && Hour(t).diurnal == x->day;
        // A sign's bit index is the whole number of 30-degree signs in the wrapped longitude, so
        // 95 gives index 3.
        if (auto* x = std::get_if<CondMoonInSigns>(&c))
            return (x->signs >> static_cast<int>(W360(Lon(1, t)) / 30.0)) & 1u;
        // The Moon is waxing while it is less than 180 degrees ahead of the Sun, which is body 0.
        if (auto* x = std::get_if<CondMoonPhase>(&c)) return (W360(Lon(1, t) - Lon(0, t)) < 180.0) == x->waxing;
        if (auto* x = std::get_if<CondRisingSign>(&c)) return (x->signs >> static_cast<int>(W360(Asc(t)) / 30.0)) & 1u;
        // The from end is included and the to end excluded, even across 0 Aries: for 350-10, an
        // Ascendant of 5 gives 15 < 20.
        if (auto* x = std::get_if<CondAscendantRange>(&c)) return W360(Asc(t) - x->from) < W360(x->to - x->from);
        if (auto* x = std::get_if<CondDirect>(&c)) return Speed(static_cast<int>(x->planet), t) >= 0;
        // Cazimi, within 17 minutes of the Sun, counts as not combust, as does an elongation of
        // 8.5 degrees or more.
        if (auto* x = std::get_if<CondNotCombust>(&c)) {
            const double e = std::fabs(W180(Lon(static_cast<int>(x->planet), t) - Lon(0, t)));
            return e <= 17.0 / 60.0 || e >= 8.5;
        }
        if (auto* x = std::get_if<CondNotUnderBeams>(&c))
            return std::fabs(W180(Lon(static_cast<int>(x->planet), t) - Lon(0, t))) > 17.0;
        // Bit k of the aspect set selects angles[k], which is tried on both sides. Applying means
        // the offset and the relative speed have opposite signs, so the offset is shrinking.
        if (auto* x = std::get_if<CondAspect>(&c)) {
            const int a = static_cast<int>(x->first), b = static_cast<int>(x->second);
            const double d = Lon(a, t) - Lon(b, t), rate = Speed(a, t) - Speed(b, t);
            const double angles[] = {0, 60, 90, 120, 180};
            for (int k = 0; k < 5; ++k) {
                if (!(x->aspects & (1u << k))) continue;
                for (double side : {angles[k], -angles[k]}) {
                    const double off = W180(d - side);
                    if (std::fabs(off) <= x->orb && (!x->applyingOnly || off * rate < 0)) return true;
                }
            }
            return false;
        }
        // Whole-sign houses count signs from the rising sign, with 0 for the first house. Both
        // branches compare house index mod 3 with the enum's integer value, taking Angular,
        // Succedent and Cadent as 0, 1 and 2.
        if (auto* x = std::get_if<CondHouseKind>(&c)) {
            const double lon = Lon(static_cast<int>(x->planet), t);
            if (wholeSigns) {
                const int house = ((static_cast<int>(lon / 30) - static_cast<int>(W360(Asc(t)) / 30)) % 12 + 12) % 12;
                return house % 3 == static_cast<int>(x->kind);
            }
            fSei.SetJulianDateUT(t);
            fSei.ComputeHouses(false);
            // Otherwise the house is the one whose cusp arc, wrapped across 0 Aries, contains the
            // longitude.
            for (int k = 1; k <= 12; ++k) {
                const double from = fSei.GetHouseCusp(k), to = fSei.GetHouseCusp(k % 12 + 1);
                if (W360(lon - from) < W360(to - from)) return (k - 1) % 3 == static_cast<int>(x->kind);
            }
            return false;
        }
        ADD_FAILURE() << "no direct reading of " << DescribeCondition(c);
        return false;
    }
    TCMSwephInt& Sei() { return fSei; }
    bool wholeSigns = false;

private:
    TCMSwephInt fSei;
    TSunEventSource fSun;
    SunObserver fObserver;
};

ElectionRequest Paris(std::vector<ElectionCondition> conditions, double from, double to) {
    ElectionRequest rq;
    rq.conditions = std::move(conditions);
    rq.place.latitude = kParisLat;
    rq.place.longitude = kParisLon;
    rq.zoneAt = [](double) { return -1.0; };
    rq.fromJD = from;
    rq.toJD = to;
    return rq;
}

// houses defaults to Placidus; a whole-sign case also switches the direct reading to whole signs.
struct Case {
    const char* name;
    std::vector<ElectionCondition> conditions;
    double from, to;
    THouseSystem houses = THouseSystem::hsPlacidus;
};

// Every second of the range read directly: the windows found are exactly the
// runs of seconds in which all conditions hold, to a second at each edge.
void CheckAgainstBruteForce(const Case& c, std::vector<ElectionWindow>* windowsOut = nullptr) {
    SCOPED_TRACE(c.name);
    TCMSwephInt sei;
    ElectionRequest rq = Paris(c.conditions, c.from, c.to);
    rq.houseSystem = c.houses;
    ElectionResult r = FindElectionWindows(rq, sei);
    ASSERT_TRUE(r.valid) << r.error;
    TBruteForce brute;
    brute.wholeSigns = c.houses == THouseSystem::hsWholeSign;
    std::vector<TimeSpan> runs;
    // n counts whole seconds only, so any fraction of a second at the end of the range is not
    // read.
    const long n = static_cast<long>(std::floor((c.to - c.from) / kSec));
    bool open = false;
    for (long s = 0; s < n; ++s) {
        const double t = c.from + s * kSec;
        bool all = true;
        for (const auto& cond : c.conditions)
            if (!brute.Holds(cond, t)) { all = false; break; }
        // A run starts at a true second that follows a false one, and each further true second
        // moves its end one second on.
        if (all && !open) runs.push_back({t, t + kSec}), open = true;
        else if (all) runs.back().end = t + kSec;
        else open = false;
    }
    // The counts must match before any edge is compared, so a missed or split window fails here.
    ASSERT_EQ(r.windows.size(), runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        // The edge lies within the second before the first (or after the
        // last) second read true; the search's own width is a fifth of one.
        EXPECT_NEAR(r.windows[i].start, runs[i].start - 0.5 * kSec, 0.75 * kSec) << "start of window " << i;
        if (runs[i].end >= c.to - 1.5 * kSec)  // runs to the end of the range
            EXPECT_NEAR(r.windows[i].end, c.to, 1e-9) << "end of window " << i;
        else
            EXPECT_NEAR(r.windows[i].end, runs[i].end - 0.5 * kSec, 0.75 * kSec) << "end of window " << i;
    }
    if (windowsOut) *windowsOut = r.windows;
}

TEST(ElectionSearch, WindowsAgreeWithASecondBySecondReading) {
    // Short ranges around the edges of each kind: an hour's bounds, a sign's
    // rising, the Moon's ingress, a lunation, a station, combustion and cazimi.
    const std::vector<Case> cases = {
        {"Venus hour with Libra rising", {CondHourRuler{EPlanet::Venus}, CondRisingSign{SignBit(6)}},
         JD(2024, 6, 21, 12), JD(2024, 6, 21, 16)},
        {"Moon in Taurus or Cancer, waxing, by day", {CondMoonInSigns{SignBit(1) | SignBit(3)},
         CondMoonPhase{true}, CondDayHours{true}}, JD(2024, 4, 9, 10), JD(2024, 4, 9, 20)},
        {"Saturn day, Mercury direct", {CondDayRuler{EPlanet::Saturn}, CondDirect{EPlanet::Mercury}},
         JD(2024, 3, 30, 4), JD(2024, 3, 30, 8)},
        {"Mercury direct up to its station", {CondDirect{EPlanet::Mercury}}, JD(2024, 4, 1, 20), JD(2024, 4, 2, 0)},
        {"Moon entering combustion", {CondNotCombust{EPlanet::Moon}}, JD(2024, 4, 8, 2), JD(2024, 4, 8, 5)},
        {"Moon cazimi counts as not combust", {CondNotCombust{EPlanet::Moon}}, JD(2024, 4, 8, 17),
         JD(2024, 4, 8, 19)},
        {"Sun angular (Placidus) until it rises into the twelfth", {CondHouseKind{EPlanet::Sun, EHouseKind::Angular}},
         JD(2024, 6, 21, 3), JD(2024, 6, 21, 5)},
        {"Sun angular in whole signs once Libra rises", {CondHouseKind{EPlanet::Sun, EHouseKind::Angular}},
         JD(2024, 6, 21, 11), JD(2024, 6, 21, 13), THouseSystem::hsWholeSign},
        {"Moon succedent (Placidus)", {CondHouseKind{EPlanet::Moon, EHouseKind::Succedent}}, JD(2024, 6, 21, 12),
         JD(2024, 6, 21, 18)},
        {"Moon leaving the beams", {CondNotUnderBeams{EPlanet::Moon}}, JD(2024, 4, 9, 18), JD(2024, 4, 10, 1)},
        {"Moon waning from the full Moon, night hours", {CondMoonPhase{false}, CondDayHours{false}},
         JD(2024, 4, 23, 22), JD(2024, 4, 24, 6)},
    };
    for (const Case& c : cases) {
        // windowsOut receives the search's windows so the case's own checks can run after the
        // comparison.
        std::vector<ElectionWindow> w;
        CheckAgainstBruteForce(c, &w);
        // Each range holds at least one edge inside it.
        ASSERT_FALSE(w.empty()) << c.name;
        EXPECT_TRUE(w.size() > 1 || w[0].start > c.from || w[0].end < c.to) << c.name;
    }
}

// Around the first window a month's search finds: aspects whose dates are
// found rather than known in advance.
TEST(ElectionSearch, AspectsAgreeWithASecondBySecondReading) {
    struct Around {
        const char* name;
        ElectionCondition condition;
        double margin;  // hours read on either side of each edge
    };
    const std::vector<Around> cases = {
        {"Moon trine or sextile Jupiter within 3 degrees, applying",
         CondAspect{EPlanet::Moon, EPlanet::Jupiter, static_cast<AspectSet>(AspectBit(EAspect::Trine) |
                                                                            AspectBit(EAspect::Sextile)),
                    3.0, true},
         1.0},
        {"Venus conjunct Jupiter within a degree", CondAspect{EPlanet::Venus, EPlanet::Jupiter,
                                                              AspectBit(EAspect::Conjunction), 1.0, false},
         0.5},
    };
    // Checks each aspect's first window from a month's search. A window under six hours is read
    // whole with margins; a longer one is read only around each edge, which keeps the per-second
    // reading short.
    for (const Around& c : cases) {
        TCMSwephInt sei;
        ElectionResult r = FindElectionWindows(Paris({c.condition}, JD(2024, 5, 1), JD(2024, 5, 31)), sei);
        ASSERT_TRUE(r.valid);
        ASSERT_FALSE(r.windows.empty()) << c.name;
        const ElectionWindow& w = r.windows.front();
        const double m = c.margin / 24.0;
        if (w.Seconds() < 6 * 3600) {
            CheckAgainstBruteForce({c.name, {c.condition}, w.start - m, w.end + m});
        } else {
            CheckAgainstBruteForce({c.name, {c.condition}, w.start - m, w.start + m});
            CheckAgainstBruteForce({c.name, {c.condition}, w.end - m, w.end + m});
        }
    }
}

TEST(ElectionSearch, FindsAFiveMinuteWindow) {
    // A degree of the Ascendant rises in about five minutes: a window the
    // search must not step over.
    std::vector<ElectionWindow> w;
    CheckAgainstBruteForce({"Ascendant 100 to 101 by day", {CondAscendantRange{100.0, 101.0}, CondDayHours{true}},
                            JD(2024, 6, 21, 4), JD(2024, 6, 21, 5.5)},
                           &w);
    // Exactly one window between three and eight minutes long is expected.
    ASSERT_EQ(w.size(), 1u);
    EXPECT_GT(w[0].Seconds(), 3 * 60);
    EXPECT_LT(w[0].Seconds(), 8 * 60);
    // 100 degrees lies in the sign from 90, and 100 / 30 gives index 3.
    EXPECT_EQ(w[0].atStart.risingSign, 3);  // Cancer
}

TEST(ElectionSearch, DescribesEachWindowAtItsStart) {
    TCMSwephInt sei;
    ElectionResult r = FindElectionWindows(
        Paris({CondHourRuler{EPlanet::Jupiter}, CondMoonPhase{true}}, JD(2024, 6, 10), JD(2024, 6, 13)), sei);
    ASSERT_TRUE(r.valid);
    ASSERT_FALSE(r.windows.empty());
    TBruteForce brute;
    for (const auto& w : r.windows) {
        // Readings are taken a second after the start so they fall inside the window rather than
        // on its edge.
        const double t = w.start + kSec;
        EXPECT_EQ(w.atStart.hourRuler, "Jupiter");
        EXPECT_TRUE(w.atStart.moonWaxing);
        EXPECT_EQ(w.atStart.moonSign, static_cast<int>(W360(brute.Lon(1, t)) / 30.0));
        EXPECT_EQ(w.atStart.risingSign, static_cast<int>(W360(brute.Asc(t)) / 30.0));
    }
}

// With limit 3 over a year, the search stops after three windows, sets limitReached and reports a
// searchedTo well short of the end. A second run with limit 0 over two days must find the same
// first three starts.
TEST(ElectionSearch, LimitStopsAfterTheFirstWindows) {
    TCMSwephInt sei;
    ElectionRequest rq = Paris({CondHourRuler{EPlanet::Jupiter}}, JD(2024, 1, 1), JD(2025, 1, 1));
    rq.limit = 3;
    ElectionResult r = FindElectionWindows(rq, sei);
    ASSERT_TRUE(r.valid);
    ASSERT_EQ(r.windows.size(), 3u);
    EXPECT_TRUE(r.limitReached);
    EXPECT_LT(r.searchedTo, JD(2024, 3, 1));
    rq.limit = 0;
    rq.toJD = JD(2024, 1, 3);
    ElectionResult all = FindElectionWindows(rq, sei);
    ASSERT_GE(all.windows.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(all.windows[i].start, r.windows[i].start);
}

// ElectionRequestProblem returns an empty string for an answerable request and a message
// otherwise. An end before the start, an empty range, a range past the ephemeris, a Sun combustion
// condition, and a rising-sign condition at latitude 78.2 each give a message.
TEST(ElectionSearch, RefusesWhatItCannotAnswer) {
    TCMSwephInt sei;
    const std::vector<ElectionCondition> venus{CondHourRuler{EPlanet::Venus}};
    EXPECT_NE(ElectionRequestProblem(Paris(venus, JD(2024, 1, 2), JD(2024, 1, 1)), sei).find("before"),
              std::string::npos);
    EXPECT_NE(ElectionRequestProblem(Paris(venus, JD(2024, 1, 1), JD(2024, 1, 1)), sei).find("empty"),
              std::string::npos);
    EXPECT_NE(ElectionRequestProblem(Paris(venus, JD(2024, 1, 1), JD(9000, 1, 1)), sei).find("beyond the ephemeris"),
              std::string::npos);
    EXPECT_NE(ElectionRequestProblem(Paris({CondNotCombust{EPlanet::Sun}}, JD(2024, 1, 1), JD(2024, 1, 2)), sei),
              "");
    ElectionRequest polar = Paris({CondRisingSign{SignBit(0)}}, JD(2024, 1, 1), JD(2024, 1, 2));
    polar.place.latitude = 78.2;
    EXPECT_NE(ElectionRequestProblem(polar, sei).find("polar"), std::string::npos);
    EXPECT_EQ(ElectionRequestProblem(Paris(venus, JD(2024, 1, 1), JD(2024, 1, 2)), sei), "");
}

// Day hours and night hours can never hold together, so the search stays valid but finds no
// window.
TEST(ElectionSearch, NoWindowWhereTheConditionsExcludeEachOther) {
    TCMSwephInt sei;
    ElectionResult r = FindElectionWindows(
        Paris({CondDayHours{true}, CondDayHours{false}}, JD(2024, 1, 1), JD(2024, 1, 8)), sei);
    ASSERT_TRUE(r.valid);
    EXPECT_TRUE(r.windows.empty());
}

// Seconds are rounded before being split, so 59.6 becomes 1 min 0 s, and every unit below the
// largest one present is written even when it is zero.
TEST(ElectionSearch, DurationInWordsFromTheLargestUnitPresent) {
    const std::pair<double, const char*> cases[] = {
        {12.4, "12 s"}, {240.0, "4 min 0 s"}, {3723.0, "1 h 2 min 3 s"}, {86400.0 + 123.0, "1 d 0 h 2 min 3 s"},
        {59.6, "1 min 0 s"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(ElectionDurationText(seconds), text) << seconds;
}

}  // namespace
