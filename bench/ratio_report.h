#pragma once
// Runs the registered benchmarks and ends the output with one line per headline figure:
// "NAME: RATIO (A over B)", the ratio of two benchmarks' times per iteration.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tessary::bench {

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // No colours: their escape codes would run into the plain ratio lines printed after the table.
    RecordingReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override {
        // Processor time, and with repetitions the best run: on a machine shared with other work,
        // waiting for a processor is not the code's time, and other work only ever adds time.
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            auto [it, added] = nanosPerIteration.emplace(name, run.GetAdjustedCPUTime());
            if (!added) it->second = std::min(it->second, run.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanosPerIteration;
};

struct Ratio {
    std::string name;
    std::string numerator;
    std::string denominator;
};

// Runs every benchmark, then prints the ratios. Returns the process exit status.
inline int runAndReportRatios(int argc, char **argv, const std::vector<Ratio> &ratios) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const Ratio &r : ratios) {
        auto a = reporter.nanosPerIteration.find(r.numerator);
        auto b = reporter.nanosPerIteration.find(r.denominator);
        if (a == reporter.nanosPerIteration.end() || b == reporter.nanosPerIteration.end() || b->second <= 0) {
            std::printf("%s: n/a (%s over %s)\n", r.name.c_str(), r.numerator.c_str(), r.denominator.c_str());
            continue;
        }
        std::printf("%s: %.3f (%s over %s)\n", r.name.c_str(), a->second / b->second, r.numerator.c_str(),
                    r.denominator.c_str());
    }
    return 0;
}

}  // namespace tessary::bench
