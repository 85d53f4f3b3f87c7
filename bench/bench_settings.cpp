// Loading the monitor's settings from a profile that holds 40 000 saved
// locations (about 11 MiB, near the largest file the store reads at all):
// the store, the monitor's sections, the list of locations and one location
// restored, as the first showing of the monitor does.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <string>

#include "settings/Locations.h"
#include "settings/MonitorSettings.h"
#include "settings/SettingsStore.h"

using namespace quorvel;

namespace {

constexpr int kLocations = 40000;

// The profile, written once for all runs.
const std::string& Profile() {
    static QTemporaryDir dir;
    static const std::string path = [] {
        std::string file = QDir(dir.path()).filePath(QStringLiteral("Quorvel 8 Lite.ini")).toStdString();
        SettingsStore store(file);
        SaveMonitorSettings(store, MonitorSettings{});
        for (int i = 0; i < kLocations; ++i) {
            const std::string place = "Place " + std::to_string(i);
            store.WriteString(kLocationsKey, place, "fPlace", place);
            store.WriteString(kLocationsKey, place, "fLatitude", "44N3 7");
            store.WriteString(kLocationsKey, place, "fLongitude", "123W5 12");
        }
        store.Sync();
        return file;
    }();
    return path;
}

void BM_LoadWith40000Locations(benchmark::State& st) {
    const std::string& file = Profile();
    for (auto _ : st) {
        SettingsStore store(file);
        // A file past the size limit is set aside unread: nothing would be measured.
        if (!store.LoadNote().empty()) {
            st.SkipWithError(store.LoadNote().c_str());
            break;
        }
        MonitorSettings s = LoadMonitorSettings(store);
        LocationList list(store);
        SavedLocation loc = list.Restore("Place 34321");
        benchmark::DoNotOptimize(s.Place);
        benchmark::DoNotOptimize(loc.Latitude);
        benchmark::DoNotOptimize(list.Names().size());
    }
    st.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
}
BENCHMARK(BM_LoadWith40000Locations)->Unit(benchmark::kMillisecond)->Iterations(3);

// One value read once the file is loaded: what every later update pays.
void BM_ReadOneValueOfALargeProfile(benchmark::State& st) {
    SettingsStore store(Profile());
    (void)store.ReadString(kMonitorKey, kSettingsSection, "fPlace", "");
    for (auto _ : st) benchmark::DoNotOptimize(store.ReadString(kLocationsKey, "Place 27777", "fLatitude", ""));
}
BENCHMARK(BM_ReadOneValueOfALargeProfile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
