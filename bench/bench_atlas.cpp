// The atlas: a prefix search on the built-in atlas and on an imported atlas
// of 150 000 places (a synthetic GeoNames dump), and the import itself.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "atlas/Atlas.h"
#include "atlas/EmbeddedAtlas.h"
#include "atlas/ImportedAtlas.h"

namespace {

using namespace quorvel;
namespace fs = std::filesystem;

// Count of places in each synthetic dump.
constexpr int kPlaces = 150000;

// Made once per process; the folder stays in the temp directory between runs, so dumps and
// databases are reused.
const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / "quorvel-bench-atlas";
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

// Names built from syllables, so prefixes spread as in a real atlas. With
// `others`, each place gets three other names, as a GeoNames dump's
// alternate-names column gives them.
std::string DumpPath(bool others = false) {
    // Separate files for the two variants, so neither is mistaken for the other.
    const fs::path path = Folder() / (others ? "cities-synthetic-others.txt" : "cities-synthetic.txt");
    // An existing dump is returned as it is, so generating it is paid once per temp folder.
    if (fs::exists(path)) return path.string();
    std::ofstream out(path);
    // A fixed seed writes the same dump every time.
    std::mt19937 rng(7);
    const char* syllables[] = {"sa", "pa", "ber", "lin", "mo", "ra", "ko", "vi", "ton", "burg", "sta", "dt",
                               "el", "an", "go", "ri", "ma", "do", "nu", "ze", "qu", "ly", "on", "ha"};
    const char* zones[] = {"Europe/Paris", "America/New_York", "Asia/Kolkata", "America/Sao_Paulo", "Europe/Berlin"};
    for (int i = 0; i < kPlaces; ++i) {
        std::string name;
        // Two to four syllables, e.g. "ber" + "lin" becomes "Berlin" once its first letter is
        // raised.
        const int n = 2 + static_cast<int>(rng() % 3);
        for (int k = 0; k < n; ++k) name += syllables[rng() % 24];
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        std::string alternates;
        for (int k = 0; others && k < 3; ++k) {
            if (k) alternates += ',';
            const int m = 2 + static_cast<int>(rng() % 3);
            for (int j = 0; j < m; ++j) alternates += syllables[rng() % 24];
        }
        // Latitude from -80 to 80 and longitude from -180 to 180, both in steps of 0.0001.
        const double lat = static_cast<double>(rng() % 1600000) / 10000.0 - 80.0;
        const double lon = static_cast<double>(rng() % 3600000) / 10000.0 - 180.0;
        // A tab-separated GeoNames row: id, name twice, alternate names, coordinates, class P and
        // code PPL, country XX, first admin code 01, population below two million, elevation 0,
        // time zone and date.
        out << (i + 1) << '\t' << name << '\t' << name << '\t' << alternates << '\t' << lat << '\t' << lon << "\tP\tPPL\tXX\t\t01\t\t\t\t"
            << (rng() % 2000000) << "\t\t0\t" << zones[rng() % 5] << "\t2024-01-01\n";
    }
    return path.string();
}

std::string DatabasePath() { return (Folder() / "atlas.sqlite").string(); }

// Each of the two iterations imports the whole dump again into the same database path.
void BM_ImportDump150k(benchmark::State& state) {
    const std::string dump = DumpPath();
    for (auto _ : state) {
        const auto r = ImportGeoNamesDump(dump, DatabasePath());
        if (!r.Ok) state.SkipWithError(r.Error.c_str());
        state.counters["places"] = static_cast<double>(r.Imported);
    }
}
BENCHMARK(BM_ImportDump150k)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_SearchEmbedded(benchmark::State& state) {
    // Only the built-in atlas, with no imported one.
    const TAtlas atlas(nullptr, std::make_unique<TEmbeddedAtlas>());
    const char* prefixes[] = {"s", "pa", "ber", "san f", "zur", "porb", "new y"};
    size_t i = 0, found = 0;
    for (auto _ : state) {
        // Cycles through the prefixes for at most 10 results each; the running total keeps the
        // searches from being optimised away.
        found += atlas.Search(prefixes[i++ % 7], 10).size();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SearchEmbedded)->Unit(benchmark::kMicrosecond);

void BM_SearchImported150k(benchmark::State& state) {
    // Builds the database only when missing; otherwise it reuses what the import benchmark or an
    // earlier run left.
    if (!fs::exists(DatabasePath())) ImportGeoNamesDump(DumpPath(), DatabasePath());
    auto opened = OpenImportedAtlas(DatabasePath());
    if (!opened.Atlas) {
        state.SkipWithError(opened.Error.c_str());
        return;
    }
    const TAtlas atlas(std::move(opened.Atlas), nullptr);
    // No syllable starts with "x", so that prefix times a search with no match.
    const char* prefixes[] = {"s", "pa", "ber", "saber", "zur", "kovi", "moraton", "x"};
    size_t i = 0, found = 0;
    for (auto _ : state) {
        found += atlas.Search(prefixes[i++ % 8], 10).size();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SearchImported150k)->Unit(benchmark::kMicrosecond);

// The same searches when every place has three other names.
void BM_SearchImported150kOtherNames(benchmark::State& state) {
    // A database of its own, since this dump carries alternate names.
    const std::string db = (Folder() / "atlas-others.sqlite").string();
    if (!fs::exists(db)) ImportGeoNamesDump(DumpPath(true), db);
    auto opened = OpenImportedAtlas(db);
    if (!opened.Atlas) {
        state.SkipWithError(opened.Error.c_str());
        return;
    }
    const TAtlas atlas(std::move(opened.Atlas), nullptr);
    const char* prefixes[] = {"s", "pa", "ber", "saber", "zur", "kovi", "moraton", "x"};
    size_t i = 0, found = 0;
    for (auto _ : state) {
        found += atlas.Search(prefixes[i++ % 8], 10).size();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SearchImported150kOtherNames)->Unit(benchmark::kMicrosecond);

// The worst single prefix: one letter over the whole imported atlas.
void BM_SearchImported150kOneLetter(benchmark::State& state) {
    if (!fs::exists(DatabasePath())) ImportGeoNamesDump(DumpPath(), DatabasePath());
    auto opened = OpenImportedAtlas(DatabasePath());
    const TAtlas atlas(std::move(opened.Atlas), nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(atlas.Search("m", 10));
}
BENCHMARK(BM_SearchImported150kOneLetter)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main with the default console output, without the ratio table of the calculation
// benchmarks.
BENCHMARK_MAIN();
