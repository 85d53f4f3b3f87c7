// Chart files of 100 000 charts: reading, writing, adding one and searching the names.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "chartfiles/CMBirthCharts.h"

namespace {

using namespace quorvel;

// Size of every collection built here, and the count the read benchmark checks each read against.
constexpr int kCharts = 100000;

// Builds kCharts charts whose names cycle six sign names plus the index, so every name is
// distinct; e.g. i = 7 gives "Taurus chart 7" with date "1907/8/8" (1900 + 7 % 120, 1 + 7 % 12, 1
// + 7 % 28). Every tenth chart (i % 10 == 0) gets notes holding a line break, so the files carry
// multi-line values too.
TBirthChartCollection MakeCharts() {
    TBirthChartCollection set;
    set.Reserve(kCharts);
    const char* signs[] = {"Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo"};
    for (int i = 0; i < kCharts; ++i) {
        const std::string name = std::string(signs[i % 6]) + " chart " + std::to_string(i);
        const std::string date = std::to_string(1900 + i % 120) + "/" + std::to_string(1 + i % 12) + "/" +
                                 std::to_string(1 + i % 28);
        set.AddBirthChartItem(name, i % 3, "Scientific", i % 10 == 0 ? "first line\nsecond line" : "Enter Notes Here",
                              true, "123W5 12", "44N3 7", "PST +8:00", 8, "7:34:19 AM", date, "Eugene, Oregon",
                              0, "", "/home/user/Charts/Big.hcx", "AA - from birth record", 0);
    }
    return set;
}

// One fixed name in the system temp folder, shared by every benchmark of this program; each
// removes the file when done, so two of them must not run at once.
std::string TempPath() {
    return (std::filesystem::temp_directory_path() / "quorvel-bench-charts.hcx").string();
}

void BM_WriteChartFile(benchmark::State& state) {
    const TBirthChartCollection set = MakeCharts();
    const std::string path = TempPath();
    // Each round rewrites the same file in full; on an error the benchmark is marked skipped and
    // its loop ends.
    for (auto _ : state) {
        auto e = WriteChartFile(path, set, kDateOrderScientific);
        if (e) state.SkipWithError(e->ErrorText().c_str());
    }
    // Read after the loop, so the counter is the size of the last file written.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteChartFile)->Unit(benchmark::kMillisecond);

void BM_ReadChartFile(benchmark::State& state) {
    const std::string path = TempPath();
    // The file is written once, outside the timed loop, so only reading is measured.
    if (auto e = WriteChartFile(path, MakeCharts(), kDateOrderScientific)) {
        state.SkipWithError(e->ErrorText().c_str());
        return;
    }
    for (auto _ : state) {
        // A fresh collection each round, so the count check below holds only if one read added
        // exactly kCharts charts.
        TBirthChartCollection set;
        auto e = ReadChartFile(path, kDateOrderAmerican, set);
        if (e || set.Count() != kCharts) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(set);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadChartFile)->Unit(benchmark::kMillisecond);

// Adding one chart to a file of 100 000: lock, read whole (with the checks of
// every value), append, write atomically. The file grows by one chart a round.
void BM_UpdateChartFile(benchmark::State& state) {
    const std::string path = TempPath();
    if (auto e = WriteChartFile(path, MakeCharts(), kDateOrderScientific)) {
        state.SkipWithError(e->ErrorText().c_str());
        return;
    }
    // Kept across rounds so each added chart gets a new name ("Added 1", "Added 2", ...).
    int added = 0;
    for (auto _ : state) {
        auto e = UpdateChartFile(path, kDateOrderScientific, [&](TBirthChartCollection& charts, const auto&) {
            // A copy of the first chart already in the file, so the added chart carries the same
            // values with only its name changed.
            TBirthChartItem c = charts.GetBirthChartItem(0);
            c.SetChartName("Added " + std::to_string(++added));
            charts.Add(std::move(c));
            return true;
        });
        if (e) state.SkipWithError(e->ErrorText().c_str());
    }
    // Removed once at the end; the file then holds 100 000 charts plus one per round run.
    std::filesystem::remove(path);
}
BENCHMARK(BM_UpdateChartFile)->Unit(benchmark::kMillisecond);

// "Search" without case sensitivity: both texts upper-cased, a chart is found
// when its name contains the text.
void BM_SearchNames(benchmark::State& state) {
    const TBirthChartCollection set = MakeCharts();
    // Already upper-case, so only the chart names need converting; every generated name contains
    // "chart", which upper-cases to "CHART", so all 100 000 charts match.
    const std::string wanted = "AR";
    // Takes its string by value and returns the converted copy, leaving the collection untouched;
    // the cast to unsigned char keeps std::toupper defined for bytes above 127.
    auto upper = [](std::string s) {
        for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    for (auto _ : state) {
        // Reset each round so the count is that of one pass over the collection.
        int found = 0;
        for (const auto& c : set)
            if (upper(c.ChartName()).find(wanted) != std::string::npos) ++found;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SearchNames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
