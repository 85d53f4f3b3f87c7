// The cost of a wheel redraw: coordinates (fonts, separation, ring points)
// and painting into a QImage, for a uni-wheel at 1000 pixels and a
// quad-wheel. The aspect perfection search (ephemeris stepping) runs when a
// chart is cast, not when it is painted: its cost is measured on its own and
// as part of casting a chart value.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "calculation/ChartValue.h"
#include "calculation/SwEphF.h"
#include "chartfiles/CMBirthCharts.h"
#include "drawing/CMDrawWheel.h"
#include "drawing/GlyphFont.h"
#include "calculation/Perfection.h"
#include "drawing/WheelDesign.h"

using namespace quorvel;

namespace {

// Casts four charts through the hub: 15 April 1990 at Paris and three later moments.
struct Charts {
    TBirthChartCollection collection;
    TFormSwissEph hub;
    TCMSwephInt aspects;
    std::array<TChartValuePtr, 4> values;
    Charts() {
        // Month/day/year, the date order of a fresh profile: a year-first text
        // would not read, and every slot would keep the same moment.
        const char* dates[4] = {"4/15/1990", "9/3/2001", "12/21/2012", "1/1/2024"};
        for (const char* d : dates)
            collection.AddBirthChartItem(d, kChartTypeNatal, "", "", false, "2E21 8", "48N51 24", "Europe/Paris", -1.0,
                                         "2:20:00 PM", d, "Paris", 0, "", "", "", 0);
        hub.SetOpenCollection(&collection);
        for (int k = 1; k <= 4; ++k)
            hub.GetBirthChartPositions(hub.DateTime(k), hub.SEIChart(k), hub.BirthChart(k), k - 1, k, false);
        aspects.SetLatitude(hub.SEIChart1().Latitude());
        aspects.SetLongitude(hub.SEIChart1().Longitude());
        for (int k = 1; k <= 4; ++k) values[static_cast<std::size_t>(k - 1)] = CastStoredChart(hub, k - 1, k);
    }
};

Charts& TheCharts() {
    static Charts c;  // cast once for all benchmarks of this program
    return c;
}

void Setup(TCMDrawWheel& w, int count, int width) {
    Charts& c = TheCharts();
    ApplyDefaultColorsAndGlyphs(w);
    ApplyBuiltInDesign(w, count);
    for (int k = 1; k <= count; ++k) w.SetChartValue(k, c.values[static_cast<std::size_t>(k - 1)]);
    w.SetPixelsPerInch(96);
    w.SetCanvasWidth(width);
    w.SetAscendantPos(c.hub.BirthChart1().Ascendant().EcLongitude());
    w.SetFortunePos(c.hub.BirthChart1().Fortune().EcLongitude());
    w.SetOrientation(TOrientationType::otAscendant);
}

void Redraw(benchmark::State& state, int count) {
    TCMDrawWheel w;
    Setup(w, count, 1000);
    QImage img(999, 999, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        w.CalculateWheelCoordinates();
        QPainter p(&img);
        w.DrawImage(p, 999, 999);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
}

void BM_UniWheelRedraw(benchmark::State& state) { Redraw(state, 1); }
void BM_QuadWheelRedraw(benchmark::State& state) { Redraw(state, 4); }

void BM_UniWheelCoordinates(benchmark::State& state) {
    TCMDrawWheel w;
    Setup(w, 1, 1000);
    for (auto _ : state) w.CalculateWheelCoordinates();
}

void BM_UniWheelPaintWithoutAspectSearch(benchmark::State& state) {
    TCMDrawWheel w;
    Setup(w, 1, 1000);
    w.SetBirthChart(1, &TheCharts().values[0]->Chart());
    w.CalculateWheelCoordinates();
    QImage img(999, 999, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&img);
        w.DrawImage(p, 999, 999);
    }
}

// Counts the moments the searches ask the ephemeris for.
class CountingEphemeris : public TAspectEphemeris {
public:
    explicit CountingEphemeris(TAspectEphemeris& inner) : fInner(inner) {}
    void SetJulianDateUT(double jd) override {
        ++Moments;
        fInner.SetJulianDateUT(jd);
    }
    double Longitude(int p) override { return fInner.Longitude(p); }
    double Speed(int p) override { return fInner.Speed(p); }
    long Moments = 0;

private:
    TAspectEphemeris& fInner;
};

// The 21 perfection searches of one wheel's aspect ring alone, as the ring
// runs them on chart N of the casts, timed on the processor clock so the
// share of a redraw can be read beside the redraw's own CPU time. "Cold"
// starts every ring with an empty ephemeris adapter (a chart drawn for the
// first time); "Warm" keeps it (the same chart redrawn, as on a resize).
void AspectSearch(benchmark::State& state, bool warm) {
    Charts& c = TheCharts();
    TCMChartData& chart = c.hub.BirthChart(static_cast<int>(state.range(0)));
    auto kept = std::make_unique<TSwephAspectEphemeris>(c.aspects);
    long moments = 0;
    for (auto _ : state) {
        if (!warm) kept = std::make_unique<TSwephAspectEphemeris>(c.aspects);
        CountingEphemeris counted(*kept);
        for (const auto& pair : AspectPairs()) {
            const TPlanet& pa = chart.Planet(pair[0]);
            const TPlanet& pb = chart.Planet(pair[1]);
            AspectPlanet a{pair[0], pa.EcLongitude(), pa.Speed(), pa.Sign()};
            AspectPlanet b{pair[1], pb.EcLongitude(), pb.Speed(), pb.Sign()};
            TAspectTestimony t = EvaluateAspectPair(a, b, &counted, chart.JulianDate());
            benchmark::DoNotOptimize(t.Perfects);
        }
        moments += counted.Moments;
    }
    state.counters["moments_per_ring"] =
        benchmark::Counter(static_cast<double>(moments), benchmark::Counter::kAvgIterations);
}

// Casting a stored chart into a value of its own: positions, doctrine, hints
// and the aspect ring's perfection search.
void BM_CastChartValue(benchmark::State& state) {
    Charts& c = TheCharts();
    for (auto _ : state) benchmark::DoNotOptimize(CastStoredChart(c.hub, 0, 1));
}

void BM_AspectSearchCold(benchmark::State& state) { AspectSearch(state, false); }
void BM_AspectSearchWarm(benchmark::State& state) { AspectSearch(state, true); }

}  // namespace

BENCHMARK(BM_AspectSearchCold)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AspectSearchWarm)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CastChartValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniWheelRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadWheelRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniWheelCoordinates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UniWheelPaintWithoutAspectSearch)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    LoadGlyphFont();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
