// Cost of the ephemeris interface over the library calls it makes.
//
// Positions: bodies 0-9, 11, 15, 17-20 at several dates with
// ForceCalculation on, through TCMSwephInt and through swe_calc_ut (plus the
// swe_deltat the wrapper makes when the date is set). Sun times: one
// GetSunriseSunset against the four swe_rise_trans calls it stands for.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <cstdlib>
#include <string>

#include "ephemeris/CMSwephInt.h"

namespace {

using quorvel::TCMSwephInt;
using quorvel::TZodiacMode;

// Sixteen body numbers at six Julian dates, so every timed round computes 96 positions; the
// wrapper and raw functions walk both arrays in the same order, so their times compare item for
// item.
constexpr int kBodies[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 15, 17, 18, 19, 20};
constexpr double kDates[] = {2415020.5, 2433282.5, 2444239.5, 2451545.0, 2455197.5, 2460482.75};
constexpr double kLat = 51.5074, kLon = -0.1278;

// A set but empty QUORVEL_EPHE_PATH counts as unset and falls back to the default folder.
std::string Folder() {
    const char* env = std::getenv("QUORVEL_EPHE_PATH");
    return env != nullptr && *env != '\0' ? env : "/usr/share/libswe/ephe";
}

// Force calculation is turned on so each GetPlanetEcLong call goes to the library rather than
// being answered from a value already held.
void Prepare(TCMSwephInt& se, TZodiacMode zodiac) {
    se.SetEphemerisPath(Folder());
    se.SetEphemerisPath();
    se.SetUseJDEntered(true);
    se.SetForceCalculation(true);
    se.SetZodiacMode(zodiac);
    se.SetLatitude(kLat);
    se.SetLongitude(kLon);
}

void WrapperPositions(benchmark::State& state, TZodiacMode zodiac) {
    TCMSwephInt se;
    Prepare(se, zodiac);
    for (auto _ : state) {
        for (double jd : kDates) {
            se.SetJulianDateUT(jd);
            for (int b : kBodies) benchmark::DoNotOptimize(se.GetPlanetEcLong(b));
        }
    }
    // Items are positions: for example 10 iterations give 10 × 6 × 16 = 960 items, the same count
    // as the raw variants, so items per second compare directly.
    state.SetItemsProcessed(state.iterations() * std::size(kDates) * std::size(kBodies));
}

void RawPositions(benchmark::State& state, TZodiacMode zodiac, bool withDeltaT) {
    swe_set_ephe_path(Folder().c_str());
    int flags = SEFLG_SPEED;
    // Only the sidereal modes set the library's sidereal mode and flag; the tropical run passes
    // SEFLG_SPEED alone.
    if (zodiac != TZodiacMode::zmTropical) {
        swe_set_sid_mode(quorvel::SiderealModeNumber(zodiac), 0, 0);
        flags |= SEFLG_SIDEREAL;
    }
    double xx[6];
    char serr[AS_MAXCH];
    for (auto _ : state) {
        for (double jd : kDates) {
            // The delta T call mirrors what the wrapper pays when the date is set;
            // BM_Positions_RawCalcOnly leaves it out to show the cost of the position calls alone.
            if (withDeltaT) benchmark::DoNotOptimize(jd + swe_deltat(jd));
            for (int b : kBodies) {
                // The error buffer is cleared before each call so a message from the previous body
                // is not left in it.
                serr[0] = '\0';
                benchmark::DoNotOptimize(swe_calc_ut(jd, b, flags, xx, serr));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * std::size(kDates) * std::size(kBodies));
}

void BM_Positions_Wrapper(benchmark::State& s) { WrapperPositions(s, TZodiacMode::zmTropical); }
void BM_Positions_Raw(benchmark::State& s) { RawPositions(s, TZodiacMode::zmTropical, true); }
void BM_Positions_RawCalcOnly(benchmark::State& s) { RawPositions(s, TZodiacMode::zmTropical, false); }
void BM_PositionsLahiri_Wrapper(benchmark::State& s) { WrapperPositions(s, TZodiacMode::zmLahiri); }
void BM_PositionsLahiri_Raw(benchmark::State& s) { RawPositions(s, TZodiacMode::zmLahiri, true); }

// Local midnight and noon of a sequence of days, so the library's own
// caches do not answer from the previous round.
constexpr double kMidnights[] = {2460482.4583, 2460310.5, 2460400.4583, 2459945.5};

void BM_SunTimes_Wrapper(benchmark::State& state) {
    TCMSwephInt se;
    Prepare(se, TZodiacMode::zmTropical);
    for (auto _ : state) {
        for (double mid : kMidnights) {
            // Noon is set half a day after the midnight, as the raw variant's second start point.
            se.SetJulianMidnight(mid);
            se.SetJulianNoon(mid + 0.5);
            se.GetSunriseSunset();
            benchmark::DoNotOptimize(se.Sunrise());
        }
    }
    state.SetItemsProcessed(state.iterations() * std::size(kMidnights));
}

void BM_SunTimes_Raw(benchmark::State& state) {
    swe_set_ephe_path(Folder().c_str());
    double geopos[3] = {kLon, kLat, 0.0};
    double tret[10];
    char serr[AS_MAXCH];
    char star[2 * SE_MAX_STNAME + 1];
    for (auto _ : state) {
        for (double mid : kMidnights) {
            // Four searches per day: the rise after midnight, the set after noon, the next day's
            // rise and the previous day's set. For mid = 2460310.5 they start at 2460310.5,
            // 2460311.0, 2460311.5 and 2460310.0.
            const double starts[4] = {mid, mid + 0.5, mid + 1.0, mid - 0.5};
            const int events[4] = {SE_CALC_RISE, SE_CALC_SET, SE_CALC_RISE, SE_CALC_SET};
            for (int i = 0; i < 4; ++i) {
                star[0] = '\0';
                serr[0] = '\0';
                // Pressure 1013.25 hPa and temperature 25 °C are the refraction inputs; geopos is
                // ordered longitude, latitude, height as the library expects.
                benchmark::DoNotOptimize(swe_rise_trans(starts[i], SE_SUN, star, 0, events[i], geopos,
                                                        1013.25, 25.0, tret, serr));
            }
        }
    }
    // One item is one day of sun times, so both sun benchmarks count 4 items per iteration.
    state.SetItemsProcessed(state.iterations() * std::size(kMidnights));
}

}  // namespace

BENCHMARK(BM_Positions_Wrapper);
BENCHMARK(BM_Positions_Raw);
BENCHMARK(BM_Positions_RawCalcOnly);
BENCHMARK(BM_PositionsLahiri_Wrapper);
BENCHMARK(BM_PositionsLahiri_Raw);
BENCHMARK(BM_SunTimes_Wrapper);
BENCHMARK(BM_SunTimes_Raw);

BENCHMARK_MAIN();
