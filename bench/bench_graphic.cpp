// Cost of the graphic ephemeris at 1600 x 900 against the raw ephemeris calls
// of the same steps, in one run:
//
//  - raw: swe_calc_ut of the twelve bodies with speeds, step after step, on one thread;
//  - positions: the series the plot reads (ComputeEphemerisSeries), on 1 thread and on every core;
//  - painting: the plot's steps (phases, segment rule, hover regions) and the
//    painting of every primitive into a 1600 x 900 image, from positions computed before;
//  - total: positions, plot and painting together, as the window and the
//    command-line tool do them (the file is not written).
//
// For ten years daily (3653 steps) and ten years in quarter days (14 610 steps).
// The closing table gives wall-clock ratios to the raw calls.
//
//   cmake --build build --target bench_graphic && build/bench/bench_graphic
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "calculation/ChartBatch.h"
#include "drawing/GlyphFont.h"
#include "graphic/GraphicEphPaint.h"
#include "graphic/GraphicEphPlot.h"
#include "graphic/GraphicEphSource.h"

using namespace quorvel;

namespace {

std::string Folder() {
    const char* env = std::getenv("QUORVEL_EPHE_PATH");
    return env != nullptr && *env != '\0' ? env : "/usr/share/libswe/ephe";
}

constexpr int kWidth = 1600, kHeight = 900;
const int kCores = static_cast<int>(BatchThreadCount(0));

// Ten years from 1 January 2000; range(0) is the interval: 0 quarter days, 1 daily.
TGraphicEphRequest Request(int interval) {
    TGraphicEphRequest r;
    r.StartJD = 2451544.5;
    r.PeriodValue = 10;
    r.Unit = TGraphPeriodUnit::Years;
    r.Interval = interval == 0 ? TGraphInterval::QuarterDay : TGraphInterval::Daily;
    r.Dial = 90;
    r.ShowHeliacal = true;
    r.Colors = DefaultGraphicEphColors();
    r.Natal = {25.3, 131.9, 14.2, 338.0, 91.8, 88.1, 293.4, 279.9, 284.1, 225.9, 311.2, 134.6, 41.0};
    return r;
}

TChartOptions Options() {
    TChartOptions o;
    o.EphemerisPath = Folder();
    return o;
}

TEphemerisSeries Positions(const TGraphicEphRequest& r, unsigned threads) {
    return ComputeEphemerisSeries(GraphicSeriesRequest(r.StepDates(), Options(), 0, 0, threads));
}

// The plot from positions, painted into the image.
void PlotAndPaint(const TGraphicEphRequest& r, const TEphemerisSeries& series, QImage& image) {
    TGraphicEphPlot plot;
    std::string error;
    plot.Begin(r, kWidth, kHeight, error);
    for (std::size_t k = 0; k < series.Steps(); ++k) plot.AddStep(GraphSampleAt(series, k, false));
    QPainter p(&image);
    PaintGraphPlot(p, plot);
    benchmark::DoNotOptimize(plot.Prims().data());
}

void BM_Raw(benchmark::State& state) {
    const auto jds = Request(static_cast<int>(state.range(0))).StepDates();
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
    state.counters["steps"] = static_cast<double>(jds.size());
}

void BM_Positions(benchmark::State& state) {
    const TGraphicEphRequest r = Request(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TEphemerisSeries s = Positions(r, static_cast<unsigned>(state.range(1)));
        benchmark::DoNotOptimize(s.Samples.data());
    }
}

void BM_Painting(benchmark::State& state) {
    const TGraphicEphRequest r = Request(static_cast<int>(state.range(0)));
    const TEphemerisSeries series = Positions(r, 0);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) PlotAndPaint(r, series, image);
}

void BM_Total(benchmark::State& state) {
    const TGraphicEphRequest r = Request(static_cast<int>(state.range(0)));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        const TEphemerisSeries series = Positions(r, static_cast<unsigned>(state.range(1)));
        PlotAndPaint(r, series, image);
    }
}

// CPU time of the whole process (all threads), beside the wall clock: on a
// machine shared with other work the wall clock of the threaded runs tells
// little, while the CPU time says what the work costs.
BENCHMARK(BM_Raw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Positions)->Args({1, 1})->Args({1, kCores})->Args({0, 1})->Args({0, kCores})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Painting)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Total)->Args({1, 1})->Args({1, kCores})->Args({0, 1})->Args({0, kCores})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

class WallRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit WallRatioReporter(std::vector<bench::Ratio> ratios) : fRatios(std::move(ratios)) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (const std::string name = bench::RatioName(r); !name.empty()) {
                fTimes[name] = r.GetAdjustedRealTime();
                fCpu[name] = r.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-52s %10s %10s %8s\n", "ratio to the raw calls of the same steps on 1 thread", "wall",
                    "cpu", "goal");
        for (const auto& q : fRatios) {
            auto n = fTimes.find(q.numerator), d = fTimes.find(q.denominator);
            if (n == fTimes.end() || d == fTimes.end() || d->second <= 0) continue;
            const double v = n->second / d->second;
            const double c = fCpu[q.numerator] / std::max(1e-12, fCpu[q.denominator]);
            if (q.goal > 0)
                std::printf("%-52s %10.4f %10.4f %8.3f %s\n", q.label.c_str(), v, c, q.goal,
                            v <= q.goal ? "met" : "MISSED");
            else
                std::printf("%-52s %10.4f %10.4f\n", q.label.c_str(), v, c);
        }
        std::printf("(%d cores reported by the machine)\n", kCores);
    }

private:
    std::vector<bench::Ratio> fRatios;
    std::map<std::string, double> fTimes, fCpu;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qargc = 1;
    char name[] = "bench_graphic";
    char* qargv[] = {name, nullptr};
    QGuiApplication app(qargc, qargv);
    LoadGlyphFont();
    const std::string n = std::to_string(kCores);
    std::vector<bench::Ratio> ratios;
    for (const auto& [arg, label] : {std::pair<std::string, std::string>{"1", "10 years daily"},
                                     std::pair<std::string, std::string>{"0", "10 years quarter days"}}) {
        const std::string raw = "BM_Raw/" + arg + "/process_time/real_time";
        ratios.push_back({label + ": positions, 1 thread", "BM_Positions/" + arg + "/1/process_time/real_time", raw, 0});
        ratios.push_back({label + ": positions, " + n + " threads", "BM_Positions/" + arg + "/" + n + "/process_time/real_time", raw, 0});
        ratios.push_back({label + ": plot and painting", "BM_Painting/" + arg + "/process_time/real_time", raw, 0});
        ratios.push_back({label + ": total, 1 thread", "BM_Total/" + arg + "/1/process_time/real_time", raw, 0});
        ratios.push_back({label + ": total, " + n + " threads", "BM_Total/" + arg + "/" + n + "/process_time/real_time", raw,
                          arg == "1" ? 1.0 : 0});
    }
    benchmark::Initialize(&argc, argv);
    WallRatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
