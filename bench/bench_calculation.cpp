// Cost of the calculation hub over the library calls it makes, in one run:
//
//  - one full cast (GetBirthChartPositions with hints, lots and ascensions)
//    against the raw calls of the same cast: 25 positions, obliquity,
//    Placidus houses, 4 rise/set searches, the prenatal lunation search and
//    the conversions of the sign ascensions; also both in turn, each timed
//    on its own, for a ratio that the machine's drift does not reach;
//  - ten years of daily graphic-ephemeris positions (3653 steps, 12 bodies,
//    with speeds) through the series API on every core, against the same
//    raw calls on one thread;
//  - batch casting of 10 000 charts on one thread and on every core.
//
// Casts and raw calls cycle through the same 64 moments, so neither side
// profits from the library's cache of the last position. The closing table
// gives wall-clock ratios (the series and batches run on several threads).
//
//   cmake --build build --target bench_calculation && build/bench/bench_calculation
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BenchRatios.h"
#include "calculation/ChartBatch.h"
#include "calculation/SwEphF.h"

using namespace quorvel;

namespace {

std::string Folder() {
    const char* env = std::getenv("QUORVEL_EPHE_PATH");
    return env != nullptr && *env != '\0' ? env : "/usr/share/libswe/ephe";
}

constexpr int kMoments = 64;
constexpr double kCastGoal = 1.03;  // a full cast against its raw library calls
constexpr double kLat = 51.4772, kLon = -0.0014;  // Greenwich

// Charts spread over a century, in the text form chart files hold.
TBirthChartCollection Charts(int n) {
    TBirthChartCollection set;
    set.Reserve(n);
    for (int i = 0; i < n; ++i) {
        const int year = 1920 + (i * 37) % 100, month = 1 + (i * 5) % 12, day = 1 + (i * 11) % 28;
        const int hour = 1 + (i * 7) % 12, minute = (i * 13) % 60;
        char date[32], time[32];
        std::snprintf(date, sizeof date, "%d/%d/%d", year, month, day);
        std::snprintf(time, sizeof time, "%d:%02d:00 %s", hour, minute, (i % 2) ? "PM" : "AM");
        set.AddBirthChartItem("Chart " + std::to_string(i), kChartTypeNatal, "Scientific", "", true, "0W0 5",
                              "51N28 38", "Zone 0:00", 0, time, date, "Greenwich", 0, "", "", "", 0);
    }
    return set;
}

TChartOptions Options() {
    TChartOptions o;
    o.EphemerisPath = Folder();
    return o;
}

// ---- One cast ---------------------------------------------------------------

void BM_HubCast(benchmark::State& state) {
    const TBirthChartCollection charts = Charts(kMoments);
    TFormSwissEph hub;
    hub.SetOptions(Options());
    hub.SetOpenCollection(&charts);
    hub.SetEphemerisPath();
    int i = 0;
    for (auto _ : state) {
        hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), i, 1, false);
        benchmark::DoNotOptimize(hub.BirthChart1().Fortune().EcLongitude());
        i = (i + 1) % kMoments;
    }
}

// The moments of the charts, read once outside the timing.
std::vector<double> MomentsOf(const TBirthChartCollection& charts) {
    std::vector<double> jds;
    TFormSwissEph hub;
    hub.SetOptions(Options());
    hub.SetOpenCollection(&charts);
    for (int i = 0; i < charts.Count(); ++i) {
        hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), i, 1, true);
        jds.push_back(hub.DateTime1().JulianDate());
    }
    return jds;
}

// The library calls of one cast at jd, made directly.
void RawCast(double jd) {
    static const int bodies[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 15, 17, 18, 19, 20, 40, 41, 42, 43, 44, 45, 46, 47, 48};
    double xx[6], cusps[13], ascmc[10], geopos[3] = {kLon, kLat, 0}, tret;
    char serr[AS_MAXCH];
    double sun = 0, moon = 0;
    for (int b : bodies) {
        swe_calc_ut(jd, b, SEFLG_SPEED, xx, serr);
        if (b == 0) sun = xx[0];
        if (b == 1) moon = xx[0];
    }
    swe_calc_ut(jd, SE_ECL_NUT, 0, xx, serr);
    swe_houses(jd, kLat, kLon, 'P', cusps, ascmc);
    const double midnight = std::floor(jd - 0.5) + 0.5;
    swe_rise_trans(midnight, SE_SUN, nullptr, SEFLG_SWIEPH, SE_CALC_RISE, geopos, 1013.25, 25, &tret, serr);
    swe_rise_trans(midnight + 0.5, SE_SUN, nullptr, SEFLG_SWIEPH, SE_CALC_SET, geopos, 1013.25, 25, &tret, serr);
    swe_rise_trans(midnight + 1, SE_SUN, nullptr, SEFLG_SWIEPH, SE_CALC_RISE, geopos, 1013.25, 25, &tret, serr);
    swe_rise_trans(midnight - 0.5, SE_SUN, nullptr, SEFLG_SWIEPH, SE_CALC_SET, geopos, 1013.25, 25, &tret, serr);
    // The lunation search: a fixed number of steps.
    double a = moon - sun;
    if (a < 0) a += 360;
    const bool waxing = a < 180;
    double J = jd - (waxing ? a : a - 180) / 12;
    for (int s = 0; s < (waxing ? 3 : 5); ++s) {
        swe_calc_ut(J, 1, SEFLG_SPEED, xx, serr);
        const double m = xx[0];
        swe_calc_ut(J, 0, SEFLG_SPEED, xx, serr);
        double d = m - xx[0] - (waxing ? 0 : 180);
        d = std::remainder(d, 360.0);
        J -= d / 12;
    }
    swe_calc_ut(J, 1, SEFLG_SPEED, xx, serr);
    benchmark::DoNotOptimize(xx[0]);
    // The sign ascensions and their directions: the obliquity, then one
    // conversion to the equator per sign, bound and ray and the directed point.
    swe_calc(jd + swe_deltat(jd), SE_ECL_NUT, 0, xx, serr);
    for (int k = 0; k < 12 + 60 + 56 + 1; ++k) {
        double in[3] = {k * 2.5, 0, 1}, out[3];
        swe_cotrans(in, out, -xx[0]);
        benchmark::DoNotOptimize(out[0]);
    }
}

void BM_RawCast(benchmark::State& state) {
    const TBirthChartCollection charts = Charts(kMoments);
    const std::vector<double> jds = MomentsOf(charts);
    swe_set_ephe_path(Folder().c_str());
    int i = 0;
    for (auto _ : state) {
        RawCast(jds[static_cast<std::size_t>(i)]);
        i = (i + 1) % kMoments;
    }
}

// A cast and its raw calls in turn, each timed on its own: on a machine
// whose speed drifts, the two separate runs above can meet different
// speeds, while these two share every stretch of it. The ratio is the
// "hub/raw" counter.
void BM_CastAgainstRaw(benchmark::State& state) {
    const TBirthChartCollection charts = Charts(kMoments);
    const std::vector<double> jds = MomentsOf(charts);
    TFormSwissEph hub;
    hub.SetOptions(Options());
    hub.SetOpenCollection(&charts);
    hub.SetEphemerisPath();
    using Clock = std::chrono::steady_clock;
    Clock::duration hubTime{}, rawTime{};
    int i = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), i, 1, false);
        benchmark::DoNotOptimize(hub.BirthChart1().Fortune().EcLongitude());
        const Clock::time_point t1 = Clock::now();
        // Half the cycle away, so neither side finds the other's last
        // positions in the library's cache.
        RawCast(jds[static_cast<std::size_t>((i + kMoments / 2) % kMoments)]);
        rawTime += Clock::now() - t1;
        hubTime += t1 - t0;
        i = (i + 1) % kMoments;
    }
    if (rawTime.count() > 0)
        state.counters["hub/raw"] = std::chrono::duration<double>(hubTime) / std::chrono::duration<double>(rawTime);
}

// ---- Ten years of daily positions ---------------------------------------------

constexpr int kSteps = 3653;

std::vector<double> TenYears() {
    std::vector<double> jds;
    for (int s = 0; s < kSteps; ++s) jds.push_back(2451544.5 + s);
    return jds;
}

void BM_RawSeries(benchmark::State& state) {
    const auto jds = TenYears();
    swe_set_ephe_path(Folder().c_str());
    double xx[6];
    char serr[AS_MAXCH];
    for (auto _ : state) {
        for (double jd : jds)
            for (int b = 0; b <= 11; ++b) {
                swe_calc_ut(jd, b, SEFLG_SPEED, xx, serr);
                benchmark::DoNotOptimize(xx[0]);
            }
    }
}

void BM_Series(benchmark::State& state) {
    TEphemerisSeriesRequest req;
    req.JulianDates = TenYears();
    req.Options = Options();
    req.Threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        TEphemerisSeries s = ComputeEphemerisSeries(req);
        benchmark::DoNotOptimize(s.Samples.data());
    }
}

// ---- Batch casting ------------------------------------------------------------

void BM_Batch(benchmark::State& state) {
    const TBirthChartCollection charts = Charts(10000);
    TBatchCastSettings settings;
    settings.Options = Options();
    settings.Threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        auto fortunes = CastCollection<double>(
            charts, settings, [](TFormSwissEph& hub, int) { return hub.BirthChart1().Fortune().EcLongitude(); });
        benchmark::DoNotOptimize(fortunes.data());
    }
    state.SetItemsProcessed(state.iterations() * charts.Count());
}

const int kCores = static_cast<int>(BatchThreadCount(0));

BENCHMARK(BM_RawCast)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_HubCast)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CastAgainstRaw)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RawSeries)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Series)->Arg(1)->Arg(kCores)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Batch)->Arg(1)->Arg(kCores)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(1);

// Ratios by wall-clock time: the series and batches are spread over threads,
// so the CPU time of the main thread would not tell their cost.
class WallRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit WallRatioReporter(std::vector<bench::Ratio> ratios) : fRatios(std::move(ratios)) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (const std::string name = bench::RatioName(r); !name.empty()) {
                fTimes[name] = r.GetAdjustedRealTime();
                if (auto c = r.counters.find("hub/raw"); c != r.counters.end()) fInTurn = c->second.value;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-64s %10s %8s\n", "ratio (wall clock)", "value", "goal");
        for (const auto& q : fRatios) {
            auto n = fTimes.find(q.numerator), d = fTimes.find(q.denominator);
            if (n == fTimes.end() || d == fTimes.end() || d->second <= 0) continue;
            const double v = n->second / d->second;
            if (q.goal > 0)
                std::printf("%-64s %10.4f %8.3f %s\n", q.label.c_str(), v, q.goal, v <= q.goal ? "met" : "MISSED");
            else
                std::printf("%-64s %10.4f\n", q.label.c_str(), v);
        }
        if (fInTurn > 0)
            std::printf("%-64s %10.4f %8.3f %s\n", "one full cast / its raw library calls, taken in turn", fInTurn, kCastGoal,
                        fInTurn <= kCastGoal ? "met" : "MISSED");
        std::printf("(%d cores reported by the machine)\n", kCores);
    }

private:
    std::vector<bench::Ratio> fRatios;
    std::map<std::string, double> fTimes;
    double fInTurn = 0;  // the "hub/raw" counter of BM_CastAgainstRaw
};

}  // namespace

int main(int argc, char** argv) {
    const std::string n = std::to_string(kCores);
    benchmark::Initialize(&argc, argv);
    WallRatioReporter reporter({
        {"one full cast / its raw library calls", "BM_HubCast/real_time", "BM_RawCast/real_time", kCastGoal},
        {"10 years daily, series on " + n + " threads / raw calls on 1 thread", "BM_Series/" + n + "/real_time",
         "BM_RawSeries/real_time", 1.0},
        {"10 years daily, series on 1 thread / raw calls on 1 thread", "BM_Series/1/real_time",
         "BM_RawSeries/real_time", 0},
        {"batch of 10 000 casts, " + n + " threads / 1 thread", "BM_Batch/" + n + "/iterations:1/real_time",
         "BM_Batch/1/iterations:1/real_time", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
