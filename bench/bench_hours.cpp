// The planetary hours: the hour rule itself, a schedule request, and a monitor
// tick with and without the sun times of the day in hand, each next to the raw
// rise/set calls it makes.
#include <swephexp.h>

#include "BenchRatios.h"
#include "hours/HourSchedule.h"

using namespace quorvel;

namespace {

// 20.5 hours after 0h UT; with the 8-hour zone set below, this reads as 12:30 local time.
const double kNow = 2460312.5 + 20.5 / 24;  // 3 January 2024, 12:30 in Eugene, Oregon
const double kLat = 44.0519, kLon = -123.0867;

// The folder is looked up once, on the first call; each later call only hands it to the library
// again.
void SetPath() {
    static std::string path = [] {
        const char* env = std::getenv("QUORVEL_EPHE_PATH");
        return std::string(env && *env ? env : "/usr/share/libswe/ephe");
    }();
    swe_set_ephe_path(path.c_str());
}

// Only the first returned time is used; the status code of swe_rise_trans is not checked.
double RawRiseSet(double start, int event) {
    double geopos[3] = {kLon, kLat, 0}, tret[10];
    char serr[256];
    swe_rise_trans(start, SE_SUN, nullptr, SEFLG_SPEED, event, geopos, 1013.25, 25, tret, serr);
    return tret[0];
}

// The sun times are given as text, so the loop times the hour rule alone without any rise/set
// search.
void BM_FindPlanetaryHour(benchmark::State& st) {
    TCMDateTime dt([] { return kNow; });
    dt.SetTimeZone(8);
    dt.SetJulianDate(kNow);
    dt.SetRiseAndSetTimes("7:47:32 AM", "4:46:09 PM", "7:47:30 AM", "4:45:13 PM");
    for (auto _ : st) {
        dt.FindPlanetaryHour();
        benchmark::DoNotOptimize(dt.PlanetaryHourNumber());
    }
}
BENCHMARK(BM_FindPlanetaryHour)->Unit(benchmark::kMicrosecond);

void BM_CalculateAll(benchmark::State& st) {
    TCMDateTime dt([] { return kNow; });
    dt.SetTimeZone(8);
    dt.SetJulianDate(kNow);
    dt.SetRiseAndSetTimes("7:47:32 AM", "4:46:09 PM", "7:47:30 AM", "4:45:13 PM");
    for (auto _ : st) {
        dt.CalculateAll();
        benchmark::DoNotOptimize(dt.Ascendant());
    }
}
BENCHMARK(BM_CalculateAll)->Unit(benchmark::kMicrosecond);

void BM_ScheduleRequest(benchmark::State& st) {
    TCMSwephInt sei;
    sei.SetEphemerisPath();
    HourScheduleRequest rq;
    rq.year = 2024;
    rq.month = 1;
    rq.day = 3;
    for (auto _ : st) benchmark::DoNotOptimize(RequestHourSchedule(rq, sei).valid);
}
BENCHMARK(BM_ScheduleRequest)->Unit(benchmark::kMicrosecond);

// Midnight is 8 hours after 0h UT for the 8-hour zone; the four searches match the ones a schedule
// request stands for and are the denominator of the first ratio in main.
void BM_ScheduleRawRiseSet(benchmark::State& st) {
    SetPath();
    const double mid = 2460312.5 + 8.0 / 24, noon = mid + 0.5;
    for (auto _ : st) {
        benchmark::DoNotOptimize(RawRiseSet(mid, SE_CALC_RISE));
        benchmark::DoNotOptimize(RawRiseSet(noon, SE_CALC_SET));
        benchmark::DoNotOptimize(RawRiseSet(mid + 1, SE_CALC_RISE));
        benchmark::DoNotOptimize(RawRiseSet(noon - 1, SE_CALC_SET));
    }
}
BENCHMARK(BM_ScheduleRawRiseSet)->Unit(benchmark::kMicrosecond);

// A single clock is shared by the tick benchmarks; the static flag runs the place and zone setup
// exactly once.
TPlanetaryHourClock& Clock() {
    static TPlanetaryHourClock clock([] { return kNow; });
    static bool once = [] {
        clock.SetPlace("44N3 7", "123W5 12");
        clock.SetZoneHours(8);
        return true;
    }();
    (void)once;
    return clock;
}

void BM_TickUncached(benchmark::State& st) {
    auto& clock = Clock();
    // The counter divides the library rise/set calls made during the run by the number of ticks,
    // giving the average per uncached tick.
    long before = clock.Sun().RiseSetCalls(), ticks = 0;
    for (auto _ : st) {
        // Dropping the cached sun times before each tick forces every tick to search again.
        clock.Sun().Invalidate();
        clock.TickAt(kNow);
        ++ticks;
    }
    st.counters["rise_set_calls"] = double(clock.Sun().RiseSetCalls() - before) / double(ticks);
}
BENCHMARK(BM_TickUncached)->Unit(benchmark::kMicrosecond);

// The same rise/set searches as one uncached tick, straight to the library.
void BM_TickRawRiseSet(benchmark::State& st) {
    SetPath();
    for (auto _ : st) {
        for (int event : {SE_CALC_RISE, SE_CALC_SET}) {
            // Each event type is searched forward from 1.5 days before now; each found time plus
            // 0.05 day (72 minutes) starts the next search, stopping past 1.5 days after now or
            // after 8 searches.
            double cursor = kNow - 1.5;
            for (int guard = 0; guard < 8 && cursor <= kNow + 1.5; ++guard) {
                double t = RawRiseSet(cursor, event);
                if (t > kNow + 1.5) break;
                cursor = t + 0.05;
            }
        }
    }
}
BENCHMARK(BM_TickRawRiseSet)->Unit(benchmark::kMicrosecond);

void BM_TickCached(benchmark::State& st) {
    auto& clock = Clock();
    clock.TickAt(kNow);
    double t = kNow;
    for (auto _ : st) {
        // 1e-7 day is about 8.6 ms, so each tick asks for a slightly different moment.
        t += 1e-7;  // a later moment of the same day
        clock.TickAt(t);
    }
}
BENCHMARK(BM_TickCached)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Each entry gives a label, the numerator and denominator benchmark names, and a goal for the
    // ratio.
    return bench::RunWithRatios(
        argc, argv,
        {{"schedule request / its 4 raw rise-set calls", "BM_ScheduleRequest", "BM_ScheduleRawRiseSet", 0},
         {"uncached monitor tick / its raw rise-set calls", "BM_TickUncached", "BM_TickRawRiseSet", 1.1},
         {"cached monitor tick / uncached tick", "BM_TickCached", "BM_TickUncached", 0.02}});
}
