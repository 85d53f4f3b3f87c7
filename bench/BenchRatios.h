#pragma once
// Console output of Google Benchmark plus a closing table of ratios between
// named runs, so that one command prints the figures the goals are stated in.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace quorvel::bench {

struct Ratio {
    std::string label;
    std::string numerator;    // benchmark names as registered
    std::string denominator;
    double goal = 0.0;        // 0: no goal
};

// The name a ratio knows a run by: a run's own name, or with
// --benchmark_repetitions the median of its repetitions, which is reported
// after them and so takes their place. Empty for runs a ratio ignores.
inline std::string RatioName(const benchmark::BenchmarkReporter::Run& r) {
    using Run = benchmark::BenchmarkReporter::Run;
    if (r.error_occurred) return {};
    if (r.run_type == Run::RT_Iteration) return r.benchmark_name();
    if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") return r.run_name.str();
    return {};
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios) : fRatios(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (const std::string name = RatioName(r); !name.empty())
                fTimes[name] = r.GetAdjustedCPUTime();  // CPU time: steadier on a shared machine
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-60s %10s %8s\n", "ratio", "value", "goal");
        for (const auto& q : fRatios) {
            auto n = fTimes.find(q.numerator), d = fTimes.find(q.denominator);
            if (n == fTimes.end() || d == fTimes.end() || d->second <= 0) continue;
            double v = n->second / d->second;
            if (q.goal > 0)
                std::printf("%-60s %10.4f %8.3f %s\n", q.label.c_str(), v, q.goal, v <= q.goal ? "met" : "MISSED");
            else
                std::printf("%-60s %10.4f\n", q.label.c_str(), v);
        }
    }

private:
    std::vector<Ratio> fRatios;
    std::map<std::string, double> fTimes;
};

// Every benchmark of the program must use the same time unit for the ratios to hold.
inline int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace quorvel::bench
