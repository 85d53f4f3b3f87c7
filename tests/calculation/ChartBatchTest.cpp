// Work on several threads gives exactly what one thread gives.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "HubTestSupport.h"
#include "calculation/ChartBatch.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// What a cast chart says, compared exactly.
struct Snapshot {
    // Ecliptic longitudes of every point, followed by the 12 house cusps, so a single vector
    // comparison covers both.
    std::vector<double> longitudes;
    // Point hints, followed by the 12 house signs.
    std::vector<std::string> hints;
    std::string planetaryHour;
    bool diurnal = false;
    // The defaulted comparison compares the doubles with ==, so results from different threads
    // must agree exactly, not just nearly.
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(TFormSwissEph& hub, TCMChartData& c) {
    Snapshot s;
    // Points are visited in ForEachPoint order, and the two vectors are filled in that same order.
    c.ForEachPoint([&](TPosition& p) {
        s.longitudes.push_back(p.EcLongitude());
        s.hints.push_back(p.Hint());
    });
    // Houses are numbered 1 to 12.
    for (int i = 1; i <= 12; ++i) s.longitudes.push_back(c.GetDynamicHouse(i));
    for (int i = 1; i <= 12; ++i) s.hints.push_back(c.SignAsc(i));
    // The planetary hour is read from the hub, not the chart, so each worker's own hub must have
    // cast the chart being taken.
    s.planetaryHour = hub.PlanetaryHour();
    s.diurnal = c.IsDiurnal();
    return s;
}

// Builds n fixed, varied charts. For i = 7, the date is "8/22/1991" (1 + 7 % 12, 1 + 49 % 28, 1900
// + 91 % 130). The time is "8:17:00 PM", the zone is 7 % 5 - 2 = 0 hours west, the place is the
// third latitude and longitude, and the moon degree is 259. Every seventh chart (i % 7 == 6) is a
// return chart rather than a natal one.
TBirthChartCollection SomeCharts(int n) {
    TBirthChartCollection set;
    const char* lats[] = {"51N28 38", "40N42 51", "33S52 0", "64N8 0", "0N0 0"};
    const char* lons[] = {"0W0 0", "74W0 21", "151E12 0", "21W56 0", "100E0 0"};
    for (int i = 0; i < n; ++i) {
        const std::string date = std::to_string(1 + i % 12) + "/" + std::to_string(1 + (i * 7) % 28) + "/" +
                                 std::to_string(1900 + (i * 13) % 130);
        const std::string time = std::to_string(1 + i % 12) + ":" + std::to_string(10 + i % 50) + ":00 " +
                                 (i % 2 ? "PM" : "AM");
        AddChart(set, "Chart " + std::to_string(i), date, time, (i % 5) - 2, lats[i % 5], lons[i % 5],
                 i % 7 == 6 ? kChartTypeReturn : kChartTypeNatal, 37.0 * i, "Venus");
    }
    return set;
}

// Four workers cast 23 charts. One hub then casts each index in turn, and result i must equal that
// cast of chart i, which shows the batch keeps input order. The error slot of every chart must be
// empty.
TEST(ChartBatch, BatchCastsEqualSingleThreadCastsInInputOrder) {
    const TBirthChartCollection charts = SomeCharts(23);
    TBatchCastSettings settings;
    settings.Options = TestOptions();
    settings.Threads = 4;

    std::vector<std::string> errors;
    const auto batch = CastCollection<Snapshot>(
        charts, settings, [](TFormSwissEph& hub, int) { return Take(hub, hub.BirthChart1()); }, &errors);

    TFormSwissEph hub;
    hub.SetOptions(settings.Options);
    hub.SetOpenCollection(&charts);
    ASSERT_EQ(batch.size(), 23u);
    for (int i = 0; i < charts.Count(); ++i) {
        EXPECT_TRUE(errors[static_cast<std::size_t>(i)].empty());
        hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), i, 1, false);
        EXPECT_EQ(batch[static_cast<std::size_t>(i)], Take(hub, hub.BirthChart1())) << "chart " << i;
    }
    // With 0 requested, the count is the hardware concurrency, but never less than 1, since
    // hardware_concurrency may report 0.
    EXPECT_EQ(BatchThreadCount(0), std::max(1u, std::thread::hardware_concurrency()));
}

// Sidereal and topocentric options must reach every worker's hub, because a worker left at default
// settings would give tropical, geocentric positions that differ from the single hub's.
TEST(ChartBatch, SiderealTopocentricBatchKeepsEachThreadsSettings) {
    const TBirthChartCollection charts = SomeCharts(9);
    TBatchCastSettings settings;
    settings.Options = TestOptions();
    settings.Options.Zodiac = TZodiacMode::zmLahiri;
    settings.Options.Topocentric = true;
    settings.Threads = 3;
    const auto batch = CastCollection<Snapshot>(
        charts, settings, [](TFormSwissEph& hub, int) { return Take(hub, hub.BirthChart1()); });
    TFormSwissEph hub;
    hub.SetOptions(settings.Options);
    hub.SetOpenCollection(&charts);
    for (int i = 0; i < charts.Count(); ++i) {
        hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), i, 1, false);
        EXPECT_EQ(batch[static_cast<std::size_t>(i)], Take(hub, hub.BirthChart1())) << "chart " << i;
    }
}

// Chart 2's date cannot be read. Its error slot must be filled and its result left
// default-constructed (an empty name), while charts 0, 1 and 3 still come out under their own
// names.
TEST(ChartBatch, UnreadableChartIsAnErrorNotAnotherChartsMoment) {
    TBirthChartCollection charts = SomeCharts(4);
    charts.GetBirthChartItem(2).SetDate("13/45/2000");
    TBatchCastSettings settings;
    settings.Options = TestOptions();
    settings.Threads = 2;
    std::vector<std::string> errors;
    const auto names = CastCollection<std::string>(
        charts, settings, [](TFormSwissEph& hub, int) { return hub.BirthChart1().ChartName(); }, &errors);
    EXPECT_FALSE(errors[2].empty());
    EXPECT_EQ(names[2], "");
    for (int i : {0, 1, 3}) {
        EXPECT_TRUE(errors[static_cast<std::size_t>(i)].empty());
        EXPECT_EQ(names[static_cast<std::size_t>(i)], "Chart " + std::to_string(i));
    }
    // One hub alone keeps its previous moment and says the date was not read.
    TFormSwissEph hub;
    hub.SetOptions(settings.Options);
    hub.SetOpenCollection(&charts);
    // Chart 1 is cast first, so the hub holds a known moment before the failing cast.
    hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), 1, 1, false);
    const double before = hub.DateTime1().JulianDate();
    hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), 2, 1, false);
    EXPECT_TRUE(hub.DateTime1().DateException());
    // After the failed read, the hub's moment stays within a day of chart 1's, and DateException
    // is set. The next good chart clears that flag.
    EXPECT_NEAR(hub.DateTime1().JulianDate() - before, 0.0, 1.0);
    hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), 3, 1, false);
    EXPECT_FALSE(hub.DateTime1().DateException());
}

TEST(ChartBatch, ThreadCountIsCappedAndRefusedThreadsFallBackToTheCaller) {
    const unsigned cores = BatchThreadCount(0);
    EXPECT_EQ(BatchThreadCount(1), 1u);
    // A request above the cap is cut to kMaxThreadsPerCore threads per core.
    EXPECT_EQ(BatchThreadCount(static_cast<unsigned>(-1)), cores * kMaxThreadsPerCore);

    const TBirthChartCollection charts = SomeCharts(12);
    TBatchCastSettings settings;
    settings.Options = TestOptions();
    settings.Threads = 1;
    // Reference results from a single thread, computed before fork so the child can compare
    // against them.
    const auto expected = CastCollection<Snapshot>(
        charts, settings, [](TFormSwissEph& hub, int) { return Take(hub, hub.BirthChart1()); });
    TEphemerisSeriesRequest req;
    req.Options = TestOptions();
    // 400 moments, one day apart from 1 January 2001.
    for (int i = 0; i < 400; ++i) req.JulianDates.push_back(JD(2001, 1, 1.0) + i);
    req.Threads = 1;
    const TEphemerisSeries single = ComputeEphemerisSeries(req);

    // In a child process whose address space has no room for another thread's
    // stack, so that the system refuses every thread: the work must still be
    // done, on the calling thread, with the same results.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child compares and reports only through its exit code. 3 means the limit could not be
    // set, 4 means a thread still started, 1 means a result differed and 0 means all matched.
    // _exit skips the atexit handlers and stdio flushing that the test framework's copied state
    // would otherwise run twice.
    if (pid == 0) {
        long pages = 0;
        // The first field of /proc/self/statm is the process's total virtual size in pages. The
        // limit is that size in bytes plus 1 MiB, which leaves too little for a new thread's
        // stack.
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (1u << 20);
        rlimit limit{room, room};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        bool refused = false;
        try {
            std::thread probe([] {});
            probe.join();
        } catch (const std::system_error&) {
            refused = true;
        }
        // The fallback is only exercised if this system really refuses a thread. Otherwise the
        // parent skips the test.
        if (!refused) _exit(4);
        TBatchCastSettings many = settings;
        many.Threads = 8;
        const auto batch = CastCollection<Snapshot>(
            charts, many, [](TFormSwissEph& hub, int) { return Take(hub, hub.BirthChart1()); });
        TEphemerisSeriesRequest r = req;
        r.Threads = 8;
        const TEphemerisSeries series = ComputeEphemerisSeries(r);
        _exit(batch == expected && series.Samples == single.Samples ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A signal, for example from running out of memory under the limit, counts as failure rather
    // than skip.
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 4) GTEST_SKIP() << "this system started a thread in the small address space";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ChartBatch, EmptyCollectionCastsNothing) {
    TBirthChartCollection none;
    TBatchCastSettings settings;
    int calls = 0;
    // An empty collection must never call the callback, even with default settings.
    ForEachCastChart(none, settings, [&](TFormSwissEph&, int, const std::string&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

// Runs with a tropical zodiac and with Fagan-Bradley sidereal. 300 moments 3.7 days apart must
// give the same samples on 3 threads as on 1. With MinorBodies set, there are 26 bodies.
TEST(EphemerisSeries, EqualsTheHubsStepsOnAnyNumberOfThreads) {
    for (bool sidereal : {false, true}) {
        TEphemerisSeriesRequest req;
        req.Options = TestOptions();
        if (sidereal) req.Options.Zodiac = TZodiacMode::zmFaganBradley;
        req.MinorBodies = true;
        for (int i = 0; i < 300; ++i) req.JulianDates.push_back(JD(1990, 1, 1.0) + i * 3.7);
        req.Threads = 3;
        const TEphemerisSeries series = ComputeEphemerisSeries(req);
        req.Threads = 1;
        const TEphemerisSeries single = ComputeEphemerisSeries(req);
        ASSERT_EQ(series.Steps(), 300u);
        ASSERT_EQ(series.Bodies.size(), 26u);
        EXPECT_EQ(series.Samples, single.Samples);

        TFormSwissEph hub;
        hub.SetOptions(req.Options);
        // Every 37th step (0, 37, and so on up to 296) is checked against the hub's own
        // graphic-ephemeris reading for the same moment. At(s, k) is step s and the k-th entry of
        // Bodies, whose body number is Bodies[k].
        for (std::size_t s = 0; s < series.Steps(); s += 37) {
            hub.GetGraphicEphTransits(req.JulianDates[s]);
            for (std::size_t k = 0; k < series.Bodies.size(); ++k) {
                const int b = series.Bodies[k];
                EXPECT_EQ(series.At(s, k).Longitude, hub.BodyLongitude(b)) << "body " << b;
                EXPECT_EQ(series.At(s, k).Latitude, hub.BodyLatitude(b));
                EXPECT_EQ(series.At(s, k).Speed, hub.BodySpeed(b));
            }
        }
    }
}

// No moments give no steps. One moment at noon on 1 January 2000 gives the 12 default bodies, and
// the first body's longitude and daily speed are checked. No messages are expected.
TEST(EphemerisSeries, TwelveBodiesByDefaultAndNothingForNoMoments) {
    TEphemerisSeriesRequest req;
    req.Options = TestOptions();
    EXPECT_EQ(ComputeEphemerisSeries(req).Steps(), 0u);
    req.JulianDates = {JD(2000, 1, 1.5)};
    const auto s = ComputeEphemerisSeries(req);
    ASSERT_EQ(s.Bodies, GraphicEphemerisBodies(false));
    EXPECT_EQ(s.Bodies.size(), 12u);
    EXPECT_NEAR(s.At(0, 0).Longitude, 280.37, 0.02);
    EXPECT_NEAR(s.At(0, 0).Speed, 1.019, 0.001);
    EXPECT_TRUE(s.Messages.empty());
}

}  // namespace
