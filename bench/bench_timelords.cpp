// The time lords: every technique to its deepest level (releasing to level 4,
// from Spirit and Fortune) over 100 years of one chart, and each technique
// alone. Goal: the whole list in under 20 ms.
#include <benchmark/benchmark.h>

#include "timelords/TimeLords.h"
#include "timelords/TimeLordsToday.h"

using namespace quorvel;

namespace {

TTimeLordChart OneChart() {
    TTimeLordChart c;
    c.jdUT = 2447966.0;  // 15 March 1990, 12:00 UT
    c.latitude = 51.5;
    c.diurnal = true;
    c.ascendant = 104.2;
    c.midheaven = 352.9;
    c.fortune = 257.3;
    c.spirit = 311.1;
    const double planets[7] = {354.3, 201.0, 334.6, 310.9, 305.1, 93.0, 293.4};
    for (int i = 0; i < 7; ++i) c.planet[i] = planets[i];
    return c;
}

TTimeLordOptions HundredYears(const TTimeLordChart& c) {
    TTimeLordOptions o;
    o.fromJD = c.jdUT;
    o.toJD = c.jdUT + 100 * 365.25;
    o.levels = 4;
    return o;
}

void BM_AllTechniques100Years(benchmark::State& state) {
    const TTimeLordChart c = OneChart();
    const TTimeLordOptions o = HundredYears(c);
    const std::vector<TTimeLordTechnique> all = {TTimeLordTechnique::Profections, TTimeLordTechnique::Firdaria,
                                                 TTimeLordTechnique::Releasing, TTimeLordTechnique::Bounds};
    std::size_t n = 0;
    for (auto _ : state) {
        TTimeLordPeriods list = TimeLordPeriods(c, o, all);
        n = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["periods"] = static_cast<double>(n);
}
BENCHMARK(BM_AllTechniques100Years)->Unit(benchmark::kMillisecond);

void BM_OneTechnique100Years(benchmark::State& state) {
    const TTimeLordChart c = OneChart();
    const TTimeLordOptions o = HundredYears(c);
    const auto t = static_cast<TTimeLordTechnique>(state.range(0));
    state.SetLabel(std::string(TechniqueName(t)));
    for (auto _ : state) benchmark::DoNotOptimize(TimeLordPeriods(c, o, {t}).size());
}
BENCHMARK(BM_OneTechnique100Years)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The running periods on one day: what a monitor line would ask for.
void BM_RunningOnOneDay(benchmark::State& state) {
    const TTimeLordChart c = OneChart();
    TTimeLordOptions o = HundredYears(c);
    o.fromJD = o.toJD = c.jdUT + 34.2 * 365.25;
    o.levels = 2;
    const std::vector<TTimeLordTechnique> all = {TTimeLordTechnique::Profections, TTimeLordTechnique::Firdaria,
                                                 TTimeLordTechnique::Releasing};
    for (auto _ : state) benchmark::DoNotOptimize(TimeLordPeriods(c, o, all).size());
}
BENCHMARK(BM_RunningOnOneDay)->Unit(benchmark::kMicrosecond);

// The monitor's daily line from a chart cast once: the lords of the day and
// their text. Goal: under 1 ms.
void BM_MonitorDailyLine(benchmark::State& state) {
    const TTimeLordChart c = OneChart();
    double jd = c.jdUT + 34.2 * 365.25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TodayLordsText(TodayLords(c, jd)));
        jd += 1.0;  // a new day each time, so nothing is reused
    }
}
BENCHMARK(BM_MonitorDailyLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
