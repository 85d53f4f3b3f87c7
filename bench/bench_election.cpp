// The electional search: a year with five conditions at one place, and a
// month with the hour's ruler alone.
#include <benchmark/benchmark.h>

#include "election/ElectionSearch.h"

using namespace quorvel;

namespace {

const double kJan2024 = 2460310.5;  // 2024/1/1 0h UT

ElectionRequest Paris(std::vector<ElectionCondition> conditions, double days) {
    ElectionRequest rq;
    rq.conditions = std::move(conditions);
    rq.place.latitude = 48.8566;
    rq.place.longitude = 2.3522;
    rq.zoneAt = [](double) { return -1.0; };
    rq.fromJD = kJan2024;
    rq.toJD = kJan2024 + days;
    return rq;
}

// The search timed again and again; the windows found are reported.
void TimeSearch(benchmark::State& st, const ElectionRequest& rq) {
    TCMSwephInt sei;
    size_t windows = 0;
    for (auto _ : st) {
        ElectionResult r = FindElectionWindows(rq, sei);
        windows = r.windows.size();
        benchmark::DoNotOptimize(windows);
    }
    st.counters["windows"] = static_cast<double>(windows);
}

void BM_YearFiveConditions(benchmark::State& st) {
    const ElectionRequest rq = Paris({CondHourRuler{EPlanet::Venus}, CondMoonPhase{true}, CondMoonVoid{false},
                                      CondRisingSign{SignBit(6) | SignBit(1)}, CondDirect{EPlanet::Venus}},
                                     366);
    TimeSearch(st, rq);
}
BENCHMARK(BM_YearFiveConditions)->Unit(benchmark::kMillisecond);

void BM_MonthHourAlone(benchmark::State& st) {
    const ElectionRequest rq = Paris({CondHourRuler{EPlanet::Jupiter}}, 31);
    TimeSearch(st, rq);
}
BENCHMARK(BM_MonthHourAlone)->Unit(benchmark::kMillisecond);

// "The next three Jupiter hours with the Moon waxing and not void": a search with a limit.
void BM_NextThreeJupiterHoursWaxingNotVoid(benchmark::State& st) {
    TCMSwephInt sei;
    ElectionRequest rq = Paris({CondHourRuler{EPlanet::Jupiter}, CondMoonPhase{true}, CondMoonVoid{false}}, 366);
    rq.limit = 3;
    for (auto _ : st) benchmark::DoNotOptimize(FindElectionWindows(rq, sei).windows.size());
}
BENCHMARK(BM_NextThreeJupiterHoursWaxingNotVoid)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
