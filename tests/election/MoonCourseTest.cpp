// The Moon's course, checked against a scan of the ephemeris minute by minute
// and then second by second: perfections of the Ptolemaic aspects with the
// six other planets, ingresses, and from them the void of course.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "election/ElectionSearch.h"

using namespace quorvel;

namespace {

constexpr double kSec = 1.0 / 86400.0;

double JD(int y, int m, int d, double hourUT = 0) {
    if (m <= 2) y -= 1, m += 12;
    const int a = y / 100, b = 2 - a + a / 4;
    return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + d + b - 1524.5 + hourUT / 24.0;
}
double W180(double x) {
    double r = std::fmod(x + 180.0, 360.0);
    if (r < 0) r += 360.0;
    return r - 180.0;
}

struct ScannedPerfection {
    double t;
    int planet;
    double target;
};

// Every minute read, every event then placed on its second.
class TScan {
public:
    // With an offset, the moments the Moon comes within that many degrees of
    // each perfection instead of the perfections.
    TScan(double from, double to, double offset = 0.0) {
        fSei.SetEphemerisPath();
        fSei.SetUseJDEntered(true);
        const double step = 60 * kSec;
        double prev = from;
        std::array<double, 7> lp = Lons(prev);
        for (double t = from + step; t <= to; t += step) {
            std::array<double, 7> l = Lons(t);
            if (Sign(lp[1]) != Sign(l[1]))
                ingresses.push_back(FirstSecond(prev, [this](double x) { return Sign(Lons(x)[1]); }, Sign(lp[1])));
            for (int p = 0; p < 7; ++p) {
                if (p == 1) continue;
                for (double c : {0.0, 60.0, 90.0, 120.0, 180.0, 240.0, 270.0, 300.0}) {
                    const double a = W180(lp[1] - lp[p] - c + offset), b = W180(l[1] - l[p] - c + offset);
                    if (a < 0 && b >= 0 && b - a < 90) {
                        auto side = [this, p, c, offset](double x) {
                            auto v = Lons(x);
                            return W180(v[1] - v[p] - c + offset) >= 0 ? 1 : 0;
                        };
                        perfections.push_back({FirstSecond(prev, side, 0), p, c});
                    }
                }
            }
            prev = t;
            lp = l;
        }
    }
    std::vector<double> ingresses;
    std::vector<ScannedPerfection> perfections;

    // The spans from the ingress before each perfection (or before the Moon
    // came within the orb of it, as `entries` found) to the perfection.
    SpanList CourseSpans(const std::vector<int>& planets, double from, double to, const TScan* entries = nullptr) const {
        SpanList out;
        for (const auto& p : perfections) {
            bool wanted = false;
            for (int q : planets) wanted = wanted || q == p.planet;
            if (!wanted) continue;
            double reached = p.t;
            if (entries)
                for (const auto& e : entries->perfections)
                    if (e.planet == p.planet && e.target == p.target && e.t < p.t && e.t > p.t - 1.0) reached = e.t;
            double since = from;
            for (double i : ingresses)
                if (i <= reached) since = std::max(since, i);
            out.push_back({since, std::min(p.t, to)});
        }
        return UniteSpans(out);
    }

private:
    std::array<double, 7> Lons(double t) {
        std::array<double, 7> l{};
        fSei.SetJulianDateUT(t);
        for (int b = 0; b < 7; ++b) {
            fSei.InitializePlanets();
            l[b] = fSei.GetPlanetEcLong(b);
        }
        return l;
    }
    static int Sign(double lon) { return static_cast<int>(std::floor(lon / 30.0)) % 12; }
    template <class F>
    double FirstSecond(double from, F value, int before) {
        for (int s = 1; s <= 60; ++s)
            if (value(from + s * kSec) != before) return from + s * kSec;
        return from + 60 * kSec;
    }
    TCMSwephInt fSei;
};

void ExpectSameSpans(const SpanList& found, const SpanList& scanned, double from, double to) {
    ASSERT_EQ(found.size(), scanned.size());
    for (size_t i = 0; i < found.size(); ++i) {
        // The scan places an event on the first second after it.
        if (scanned[i].start > from) {
            EXPECT_NEAR(found[i].start, scanned[i].start - 0.5 * kSec, 0.75 * kSec) << i;
        }
        if (scanned[i].end < to) {
            EXPECT_NEAR(found[i].end, scanned[i].end - 0.5 * kSec, 0.75 * kSec) << i;
        }
    }
}

TEST(MoonCourse, VoidOfCourseAgreesWithAScanOfFiveDays) {
    for (double from : {JD(2024, 1, 1), JD(2025, 3, 10), JD(1999, 8, 8)}) {
        SCOPED_TRACE(from);
        const double to = from + 5;
        // The scan starts early enough to see the ingress before the first perfection.
        TScan scan(from - 2.5, to + 2.5);
        TCMSwephInt sei;
        SpanList notVoid = MoonNotVoidSpans(from, to, sei);
        SpanList scanned = IntersectSpans(scan.CourseSpans({0, 2, 3, 4, 5, 6}, from - 2.5, to + 2.5), {{from, to}});
        ExpectSameSpans(notVoid, scanned, from, to);
        // Five days hold a few void stretches, each ending at an ingress.
        SpanList voids = ComplementSpans(notVoid, from, to);
        EXPECT_GE(voids.size(), 2u);
        for (const TimeSpan& v : voids) {
            if (v.end >= to) continue;
            bool atIngress = false;
            for (double i : scan.ingresses) atIngress = atIngress || std::fabs(i - v.end) < 2 * kSec;
            EXPECT_TRUE(atIngress) << "a void stretch ends at " << v.end;
        }
    }
}

// Void stretches as two published weekly almanacs gave them, to the minute:
// "Oh My Stars" (beliefnet.com, February 2015, Eastern Standard Time) and
// atlasastrology.com (the week of 9 February 2015, Pacific and Eastern).
// Those almanacs count Uranus, Neptune and Pluto as well; these are stretches
// whose last aspect was to a traditional planet, where both counts agree.
TEST(MoonCourse, VoidOfCourseAgreesWithPublishedAlmanacs) {
    struct Case {
        const char* what;
        double begins, ends;  // UT
    };
    const Case cases[] = {
        {"Moon trine Mars in Cancer, enters Leo", JD(2015, 2, 1, 13 + 37 / 60.0), JD(2015, 2, 2, 17 + 41 / 60.0)},
        {"Moon conjunct Jupiter in Leo, enters Virgo", JD(2015, 2, 4, 5 + 31 / 60.0), JD(2015, 2, 5, 5 + 46 / 60.0)},
        {"Moon trine the Sun at 20 Libra 34, enters Scorpio", JD(2015, 2, 9, 11 + 58 / 60.0),
         JD(2015, 2, 10, 7 + 5 / 60.0)},
    };
    const double from = JD(2015, 1, 31), to = JD(2015, 2, 11);
    TCMSwephInt sei;
    const SpanList voids = ComplementSpans(MoonNotVoidSpans(from, to, sei), from, to);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TimeSpan* match = nullptr;
        for (const TimeSpan& v : voids)
            if (std::fabs(v.start - c.begins) < 0.5 / 24) match = &v;
        ASSERT_NE(match, nullptr);
        // The almanacs round to the minute.
        EXPECT_NEAR(match->start, c.begins, 1.0 / 1440);
        EXPECT_NEAR(match->end, c.ends, 1.0 / 1440);
    }
}

TEST(MoonCourse, AnOrbCountsAspectsPerfectedInTheNextSign) {
    const double from = JD(2024, 1, 1), to = from + 5;
    TScan scan(from - 2.5, to + 2.5);
    TScan entries(from - 2.5, to + 2.5, 3.0);
    TCMSwephInt sei;
    SpanList withOrb = MoonNotVoidSpans(from, to, sei, 3.0);
    ExpectSameSpans(withOrb,
                    IntersectSpans(scan.CourseSpans({0, 2, 3, 4, 5, 6}, from - 2.5, to + 2.5, &entries), {{from, to}}),
                    from, to);
    // The orb only ever shortens the void stretches.
    SpanList without = MoonNotVoidSpans(from, to, sei);
    double a = 0, b = 0;
    for (const auto& s : withOrb) a += s.Length();
    for (const auto& s : without) b += s.Length();
    EXPECT_GT(a, b);
    EXPECT_TRUE(IntersectSpans(without, withOrb) == without);
}

TEST(MoonCourse, ApplyingToABeneficAgreesWithAScan) {
    const double from = JD(2024, 5, 1), to = JD(2024, 5, 8);
    TScan scan(from - 3, to + 3);
    ElectionRequest rq;
    rq.conditions = {CondMoonApplying{std::nullopt, kAllAspects, 0.0}};
    rq.fromJD = from;
    rq.toJD = to;
    TCMSwephInt sei;
    ElectionResult r = FindElectionWindows(rq, sei);
    ASSERT_TRUE(r.valid) << r.error;
    SpanList found;
    for (const auto& w : r.windows) found.push_back({w.start, w.end});
    ExpectSameSpans(found, IntersectSpans(scan.CourseSpans({3, 5}, from - 3, to + 3), {{from, to}}), from, to);
}

TEST(MoonCourse, AnOrbShortensTheApplication) {
    const double from = JD(2024, 5, 1), to = JD(2024, 5, 31);
    TCMSwephInt sei;
    ElectionRequest rq;
    rq.fromJD = from;
    rq.toJD = to;
    rq.conditions = {CondMoonApplying{EPlanet::Venus, AspectBit(EAspect::Trine), 5.0}};
    ElectionResult r = FindElectionWindows(rq, sei);
    ASSERT_TRUE(r.valid);
    ASSERT_FALSE(r.windows.empty());
    // Five degrees at the Moon's gain of 9.5 to 16.5 degrees a day, unless
    // an ingress cuts the application short.
    int whole = 0;
    for (const auto& w : r.windows) {
        EXPECT_LT(w.Seconds(), 5.0 / 9.5 * 86400 + 1);
        if (w.Seconds() > 5.0 / 16.5 * 86400 - 1) ++whole;
    }
    EXPECT_GE(whole, 1);
}

}  // namespace
