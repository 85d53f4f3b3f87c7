// The cost of the doctrine of one filled chart: the dignities and qualities
// of every point, the planets' condition, the lots and predomination, each
// part alone and all of it together.
#include <benchmark/benchmark.h>

#include "doctrine/CMChartData.h"

using namespace quorvel;

namespace {

// A chart filled as the calculation hub fills one (longitudes of 3 January
// 2024 near noon; the values matter only as a realistic spread). A shift
// turns every longitude by that much, for refills with new longitudes.
void Fill(TCMChartData& c, double shift = 0.0) {
    c.SetIsDiurnal(true);
    c.Ascendant().SetEcLongitude(14.2 + shift);
    c.Midheaven().SetEcLongitude(280.7 + shift);
    // The angles are folded into a 0–360 range before being stored as degrees.
    c.SetAscendantDeg(NormalizeDegrees(14.2 + shift));
    c.SetMidheavenDeg(NormalizeDegrees(280.7 + shift));
    // Seven planets, indexed 0 to 6 in the loop below; the speeds include negative values.
    const double planets[] = {282.6, 187.4, 262.9, 238.3, 266.1, 35.6, 338.9};
    const double speeds[] = {1.02, 12.1, -0.4, 1.2, 0.7, -0.03, 0.07};
    for (int i = 0; i < 7; ++i) {
        c.Planet(i).SetEcLongitude(planets[i] + shift);
        c.Planet(i).SetSpeed(speeds[i]);
    }
    c.NorthNode().SetEcLongitude(15.3 + shift);
    c.SouthNode().SetEcLongitude(195.3 + shift);
    for (int i = 1; i <= 12; ++i) {
        // Unequal cusps 28 degrees apart plus i % 3; with shift 0, house 1 is at 15.2, house 2 at
        // 44.2 and house 12 at 322.2.
        const double cusp = NormalizeDegrees(14.2 + shift + 28.0 * (i - 1) + (i % 3));
        c.SetDynamicHouse(i, cusp);
        c.House(i).SetEcLongitude(cusp);
    }
    // Longitudes derived from each name's length; e.g. a six-letter name gives 142.2 plus the
    // shift.
    for (auto& body : c.OuterPlanets()) body->SetEcLongitude(body->Name().size() * 23.7 + shift);
    // Called after the ascendant is set, since it works from the ascendant.
    c.SetAboveHorizonFromAscendant();
    c.SetBusyPlace(10, true);
}

// Sums the sizes of every value read from each point, so that every read is used and cannot be
// optimised away; the total has no meaning of its own.
std::size_t Dignities(TCMChartData& c) {
    std::size_t n = 0;
    c.ForEachPoint([&](TPosition& p) {
        n += p.Domicile().size() + p.Detriment().size() + p.Exaltation().size() + p.Fall().size();
        n += p.Trigon().size() + p.TrigonProxy().size() + p.TrigonAssist().size() + p.Confine().size();
        n += p.Decan().size() + p.Moira().size() + p.Almuten().size() + p.Combust().size();
        n += p.TopicalHouse() + p.DynamicalHouse() + p.FortuneHouse() + p.CosmicState().size();
        n += p.MFDegree().size() + p.BrightDegree().size() + p.DarkDegree().size() + p.SmokyDegree().size();
        n += p.EmptyDegree().size() + p.WelledDegree().size() + p.AzemeneDegree().size();
        n += p.IncreasingFortuneDegree().size() + p.Dwadasamsa().size() + p.Dodekatamoirion().size();
        n += p.ZodiacPosition().size();
    });
    return n;
}

std::size_t Condition(TCMChartData& c) {
    std::size_t n = 0;
    // The four Find calls run before the planets' fields are read below, so the reads include the
    // work of filling them.
    c.FindMercurySectStatus();
    c.FindHeliacalState();
    c.FindRiseWithSect();
    c.FindLunarApplication();
    for (int i = 0; i < 7; ++i) {
        const TPlanet& p = c.Planet(i);
        n += p.Score().size() + p.SectStatus().size() + p.MedievalSect().size() + p.ChariotStatus().size();
        n += p.WindPrimary().size() + p.WindPrimaryDir().size() + p.Fast().size() + p.InJoy();
    }
    return n;
}

std::size_t Predomination(TCMChartData& c) {
    c.FindPredominator();
    c.FindStrictPredominator();
    c.FindPredominator();
    c.FindTrigonLords();
    c.FindTriplicityLords(c.Ascendant().EcLongitude());
    c.FindSpearBearers();
    c.FindPlanetsLookingUponMoon();
    // Sums the results so that every value computed above is read.
    return c.DomicileMaster().size() + c.JointDomMaster().size() + c.Helmsman().size() + c.HelmsmanAtHelm() +
           c.WWConfigured() + c.WWProviderConfigured() + c.WWLordSeeFortune() + c.Trigon1Connect().size() +
           c.Trigon2Connect().size() + c.Trigon3Connect().size() + c.Trigon1CS().size() + c.Trigon2CS().size() +
           c.Trigon3CS().size();
}

void BM_DignitiesOfEveryPoint(benchmark::State& st) {
    TCMChartData c;
    Fill(c);
    // Lots are computed once, outside the loop, so only the reading of dignities is timed.
    c.CalculateLots();
    for (auto _ : st) benchmark::DoNotOptimize(Dignities(c));
}

void BM_PlanetCondition(benchmark::State& st) {
    TCMChartData c;
    Fill(c);
    for (auto _ : st) benchmark::DoNotOptimize(Condition(c));
}

void BM_HermeticLots(benchmark::State& st) {
    TCMChartData c;
    Fill(c);
    for (auto _ : st) {
        c.CalculateHermeticLots();
        benchmark::DoNotOptimize(c.Fortune().EcLongitude());
    }
}

void BM_ExtendedLots(benchmark::State& st) {
    TCMChartData c;
    Fill(c);
    // Hermetic lots are computed once, outside the loop, so only the extended lots are timed.
    c.CalculateHermeticLots();
    for (auto _ : st) {
        c.CalculateExtendedLots();
        benchmark::DoNotOptimize(c.Lots().back()->EcLongitude());
    }
}

void BM_Predomination(benchmark::State& st) {
    TCMChartData c;
    Fill(c);
    c.CalculateHermeticLots();
    for (auto _ : st) benchmark::DoNotOptimize(Predomination(c));
}

// Everything derived from a filled chart, in the order a caller runs it.
void BM_WholeChartDoctrine(benchmark::State& st) {
    TCMChartData c;
    Fill(c);
    for (auto _ : st) {
        // Lots are recomputed each round, before the three parts, as in the whole chain a caller
        // runs.
        c.CalculateLots();
        std::size_t n = Dignities(c) + Condition(c) + Predomination(c);
        benchmark::DoNotOptimize(n);
    }
}

// The same after refilling the chart with new longitudes each time, so that
// nothing derived from the previous longitudes can be reused.
void BM_RefillAndWholeChartDoctrine(benchmark::State& st) {
    TCMChartData c;
    double shift = 0.0;
    for (auto _ : st) {
        // Steps of 7.3: 7.3, 14.6, ... up to 306.6 (42 steps), then back to 0, so each round uses
        // new longitudes.
        shift = shift > 300.0 ? 0.0 : shift + 7.3;
        Fill(c, shift);
        c.CalculateLots();
        std::size_t n = Dignities(c) + Condition(c) + Predomination(c);
        benchmark::DoNotOptimize(n);
    }
}

void BM_ChartConstruction(benchmark::State& st) {
    for (auto _ : st) {
        // A new chart each round, so only construction and destruction are timed.
        TCMChartData c;
        benchmark::DoNotOptimize(c.Lots().size());
    }
}

}  // namespace

BENCHMARK(BM_DignitiesOfEveryPoint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanetCondition)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HermeticLots)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtendedLots)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Predomination)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeChartDoctrine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefillAndWholeChartDoctrine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChartConstruction)->Unit(benchmark::kMicrosecond);

// Expands to a main that runs every benchmark registered above.
BENCHMARK_MAIN();
