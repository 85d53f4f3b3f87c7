// The chart database and the transit bar: a file of 100 000 charts read,
// listed and sorted in the database window (model filled, view painted), a
// search over every registered file (once they were read, and with every file
// changed on disk), and one transit step with three
// generated charts (three casts and the quad-wheel drawn at 1000 pixels).
// The read and the search run on a worker thread: process CPU time counts it.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>

#include "calculation/SwEphF.h"
#include "chartfiles/CMBirthCharts.h"
#include "chartfiles/ChartTextDate.h"
#include "drawing/GlyphFont.h"
#include "settings/MonitorSettings.h"
#include "settings/SettingsStore.h"
#include "settings/UserFolders.h"
#include "time/CMDateTime.h"
#include "time/DateText.h"
#include "ui/chartwindow/ChartDrawing.h"
#include "ui/chartwindow/ChartImageView.h"
#include "ui/chartwindow/MainF.h"
#include "ui/chartwindow/TLTransitsF.h"
#include "ui/database/DataBaseF.h"
#include "ui/database/SaveChartF.h"

namespace {

using namespace quorvel;

// Every chart shares the same place, time zone and rating; only the name and date differ.
TBirthChartItem Chart(std::string name, int y, int m, int d, const char* time) {
    TBirthChartItem c;
    c.SetChartName(std::move(name));
    c.SetChartType(kChartTypeNatal);
    c.SetDate(FormatDateText(CalendarDate{y, m, d}, kDateOrderAmerican));
    c.SetDateStyle(DateStyleName(kDateOrderAmerican));
    c.SetTime(time);
    c.SetLatitude("48N51 24");
    c.SetLongitude("2E21 8");
    c.SetTimeZone(-2);
    c.SetPlaceName("Paris, France");
    c.SetZoneInfo("CEST -2");
    c.SetRoddenRating("AA");
    return c;
}

// Three registered files: File0 with 100 000 charts, File1 and File2 with 1 000 each.
struct DbBench {
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("s.ini")).toStdString()};
    std::unique_ptr<TFormDataBase> db;
    DbBench() {
        for (int f = 0; f < 3; ++f) {
            const int n = f == 0 ? 100000 : 1000;
            TBirthChartCollection charts;
            charts.Reserve(n);
            // (i * 7919) % n runs through every number from 0 to n - 1 once, because 7919 is prime
            // and shares no factor with 100 000 or 1 000. Names are therefore distinct within a
            // file but not in sorted order: for n = 1000, i = 1 gives "Chart 919 Mars" and i = 0
            // gives "Chart 0 Aries".
            for (int i = 0; i < n; ++i)
                charts.Add(Chart("Chart " + std::to_string((i * 7919) % n) + (i % 3 ? " Mars" : " Aries"),
                                 1900 + i % 120, 1 + i % 12, 1 + i % 28, "2:20:00 PM"));
            const QString path = dir.filePath(QStringLiteral("File%1.hcx").arg(f));
            WriteChartFile(path.toStdString(), charts, kDateOrderAmerican);
            // Registered in the settings store the window reads, so the window lists the file.
            RegisterChartFile(store, path);
        }
        DataBaseServices s;
        s.Store = &store;
        s.RecordMessages = true;
        db = std::make_unique<TFormDataBase>(s);
        db->resize(900, 700);
        db->show();
        // Waits for the work started by showing the window, so no benchmark begins while it is
        // still running.
        db->WaitIdle();
        QCoreApplication::processEvents();
    }
};

// Built on first use and shared by the four database benchmarks; never deleted.
DbBench& Db() {
    static DbBench* b = new DbBench;
    return *b;
}

void OpenAndSort100k(benchmark::State& state) {
    DbBench& b = Db();
    for (auto _ : state) {
        b.db->LoadEntry(1);  // the 100 000-chart file
        // Without the wait, the sort and paint below could run on a model still being filled.
        b.db->WaitIdle();
        b.db->ListViewCharts->sortByColumn(0, Qt::AscendingOrder);
        // repaint() paints the viewport at once, so the paint of the sorted rows is timed.
        b.db->ListViewCharts->viewport()->repaint();
    }
    state.counters["charts"] = b.db->Charts().rowCount();
}
// Exactly five rounds; UseRealTime makes wall time the reported time, while the CPU counter still
// includes the worker thread.
BENCHMARK(OpenAndSort100k)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(5);

void SortByDate100k(benchmark::State& state) {
    DbBench& b = Db();
    // Loaded once, outside the loop, so only sorting and painting are timed.
    b.db->LoadEntry(1);
    b.db->WaitIdle();
    // The direction alternates so that each round reverses the order instead of sorting rows
    // already in order.
    bool up = true;
    for (auto _ : state) {
        b.db->ListViewCharts->sortByColumn(1, up ? Qt::AscendingOrder : Qt::DescendingOrder);
        b.db->ListViewCharts->viewport()->repaint();
        up = !up;
    }
}
BENCHMARK(SortByDate100k)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The files were read when the window was shown: every chart matches, none is read again.
void SearchAllFiles(benchmark::State& state) {
    DbBench& b = Db();
    // "ar" occurs in "Chart", which begins every name, so the found counter should read 100 000 +
    // 1 000 + 1 000 = 102 000.
    b.db->EditSearch->setText(QStringLiteral("ar"));
    // Taken before the loop so files_read counts only the reads caused by these rounds.
    const int before = b.db->FilesRead();
    for (auto _ : state) {
        b.db->SearchAll();
        b.db->WaitIdle();
    }
    state.counters["found"] = b.db->Found().rowCount();
    state.counters["files_read"] = b.db->FilesRead() - before;
}
BENCHMARK(SearchAllFiles)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(5);

// Every file changed on disk before each search: all are read again.
void SearchAllFilesChangedOnDisk(benchmark::State& state) {
    DbBench& b = Db();
    b.db->EditSearch->setText(QStringLiteral("ar"));
    const int before = b.db->FilesRead();
    // Grows by one per file per round, so every timestamp written differs from all earlier ones.
    int touch = 0;
    for (auto _ : state) {
        // The timestamp changes are kept out of the measured time.
        state.PauseTiming();
        for (int f = 0; f < 3; ++f) {
            const std::string path = b.dir.filePath(QStringLiteral("File%1.hcx").arg(f)).toStdString();
            std::filesystem::last_write_time(path, std::filesystem::file_time_type(std::chrono::seconds(1000000 + ++touch)));
        }
        state.ResumeTiming();
        b.db->SearchAll();
        b.db->WaitIdle();
    }
    state.counters["found"] = b.db->Found().rowCount();
    // Three files read per round, so the five rounds should give 15.
    state.counters["files_read"] = b.db->FilesRead() - before;
}
BENCHMARK(SearchAllFilesChangedOnDisk)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(5);

struct StepBench {
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("s.ini")).toStdString()};
    TFormSwissEph hub;
    TChartRenderers renderers;
    std::unique_ptr<TFormMain> window;
    // Stays null if the tool window found below is not a transit toolbar.
    TFormTLTransits* bar = nullptr;
    StepBench() {
        ChartWindowServices s;
        s.Store = &store;
        s.Hub = &hub;
        s.Renderers = &renderers;
        s.Clock = [] { return 2460390.0; };
        s.Folders = GetDefaultPaths(dir.filePath(QStringLiteral("Documents")).toStdString());
        s.Settings = [] { return MonitorSettings{}; };  // three generated charts selected
        s.RecordMessages = true;
        window = std::make_unique<TFormMain>(s);
        window->show();
        window->WheelView()->setFixedSize(1000, 1000);
        window->adjustSize();
        window->AddOpenChart(Chart("One", 1990, 4, 15, "2:20:00 PM"));
        // Triggering the action opens the transit toolbar, which is then looked up by its title.
        window->Action("actTransit")->trigger();
        bar = qobject_cast<TFormTLTransits*>(window->ToolWindow(QStringLiteral("Transit Toolbar")));
        QCoreApplication::processEvents();
    }
};

void TransitStep(benchmark::State& state) {
    // Built on first use and never deleted, like the database window.
    static StepBench* b = new StepBench;
    for (auto _ : state) {
        b->bar->Step(true);
        // repaint() paints the view at once, so drawing the stepped wheels is timed with the step.
        b->window->WheelView()->repaint();
    }
    // The number of wheels shown after the last step.
    state.counters["wheels"] = b->window->ShownCount();
    state.counters["side_px"] = b->window->WheelView()->Side();
}
BENCHMARK(TransitStep)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LoadGlyphFont();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
