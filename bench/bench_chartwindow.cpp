// The chart window: from "&View" to the wheel on screen at 1000 pixels (cast,
// renderer set-up, drawing and the paint of the view), for the uni- and the
// quad-wheel, and one hover look-up over the wheel drawn.
#include <QApplication>
#include <QTemporaryDir>
#include <QListWidget>
#include <benchmark/benchmark.h>
#include <memory>

#include "calculation/SwEphF.h"
#include "chartfiles/CMBirthCharts.h"
#include "drawing/GlyphFont.h"
#include "settings/MonitorSettings.h"
#include "settings/SettingsStore.h"
#include "settings/UserFolders.h"
#include "time/CMDateTime.h"
#include "time/DateText.h"
#include "ui/chartwindow/ChartDrawing.h"
#include "ui/chartwindow/ChartImageView.h"
#include "ui/chartwindow/MainF.h"

namespace {

using namespace quorvel;

// Date text and date style both use the American order, so the stored text matches the style it
// names.
TBirthChartItem Chart(const char* name, int y, int m, int d, const char* time, const char* lat, const char* lon,
                      double zone) {
    TBirthChartItem c;
    c.SetChartName(name);
    c.SetChartType(kChartTypeNatal);
    c.SetDate(FormatDateText(CalendarDate{y, m, d}, kDateOrderAmerican));
    c.SetDateStyle(DateStyleName(kDateOrderAmerican));
    c.SetTime(time);
    c.SetLatitude(lat);
    c.SetLongitude(lon);
    c.SetTimeZone(zone);
    c.SetPlaceName("Sample");
    c.SetZoneInfo("Zone");
    return c;
}

// Members are built top to bottom: dir must come before store, whose file path is inside dir, and
// window last, after everything its services point at.
struct Bench {
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("s.ini")).toStdString()};
    TFormSwissEph hub;
    TChartRenderers renderers;
    std::unique_ptr<TFormMain> window;

    Bench() {
        ChartWindowServices s;
        s.Store = &store;
        s.Hub = &hub;
        s.Renderers = &renderers;
        // A fixed clock value, so every run sees the same current moment.
        s.Clock = [] { return 2460390.0; };
        s.Folders = GetDefaultPaths(dir.filePath(QStringLiteral("Documents")).toStdString());
        s.Settings = [] { return MonitorSettings{}; };
        s.RecordMessages = true;
        window = std::make_unique<TFormMain>(s);
        window->show();
        // A fixed 1000 by 1000 view, so every run draws the wheel at the same size.
        window->WheelView()->setFixedSize(1000, 1000);
        window->adjustSize();
        // Lets the show and resize take effect before charts are added.
        QCoreApplication::processEvents();
        // Four charts, so View(4) has a chart for each of the indices 0 to 3.
        window->AddOpenChart(Chart("One", 1990, 4, 15, "2:20:00 PM", "48N51 24", "2E21 8", -2));
        window->AddOpenChart(Chart("Two", 1985, 7, 4, "9:15:00 AM", "51N30 26", "0W7 39", -1));
        window->AddOpenChart(Chart("Three", 2000, 1, 1, "12:00:00 AM", "40N42 51", "74W0 21", 5));
        window->AddOpenChart(Chart("Four", 2012, 12, 21, "6:30:00 PM", "35N41 22", "139E41 30", -9));
    }
    // repaint() paints at once rather than queuing a paint event, so the paint falls inside the
    // timed call.
    void View(int count) {
        window->DrawWheel(count, {0, 1, 2, 3}, 0, 0);
        window->WheelView()->repaint();
    }
};

// Built on first use, before the first benchmark's timed loop, and shared by all benchmarks of the
// program.
Bench& Shared() {
    static Bench* b = new Bench;  // lives to the end of the run, as the program's window does
    return *b;
}

void ViewToScreen(benchmark::State& state) {
    Bench& b = Shared();
    // 1 or 4, from the Arg() values of the registration below.
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) b.View(count);
    state.counters["side_px"] = b.window->WheelView()->Side();
}
BENCHMARK(ViewToScreen)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void HoverLookUp(benchmark::State& state) {
    Bench& b = Shared();
    b.View(static_cast<int>(state.range(0)));
    TChartImageView* view = b.window->WheelView();
    // The last region drawn: the look-up walks every region before it.
    const THintItem& last = view->Hints().HintSet().back();
    // Centre of the region's box, shifted by the view's origin; e.g. LowX 100 and HighX 120 give x
    // 110 before the shift.
    const QPoint at = view->Origin() + QPoint((last.LowX + last.HighX) / 2, (last.LowY + last.HighY) / 2);
    for (auto _ : state) benchmark::DoNotOptimize(view->HintAt(at));
    // The number of regions the look-up may walk.
    state.counters["regions"] = view->Hints().Count();
}
BENCHMARK(HoverLookUp)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void HoverAnswer(benchmark::State& state) {
    // The look-up with the tooltip and the status bar, as a mouse move gives it.
    Bench& b = Shared();
    b.View(1);
    TChartImageView* view = b.window->WheelView();
    // The first region drawn, used as the point inside a region.
    const THintItem& sun = view->Hints().HintSet().front();
    const QPoint a = view->Origin() + QPoint((sun.LowX + sun.HighX) / 2, (sun.LowY + sun.HighY) / 2);
    // Near the bottom-left corner of the wheel square (x 1, y Side - 2), used as the point outside
    // every region.
    const QPoint outside = view->Origin() + QPoint(1, view->Side() - 2);
    // Alternates each round between the region's centre and the corner, as a mouse entering and
    // leaving a region.
    bool flip = false;
    for (auto _ : state) {
        const QPoint at = flip ? a : outside;
        view->ShowHintAt(at, view->mapToGlobal(at));
        flip = !flip;
    }
}
BENCHMARK(HoverAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is used unless the caller has already chosen one, so the benchmarks
    // run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LoadGlyphFont();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
