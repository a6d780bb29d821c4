// The benchmark program: Google Benchmark's runner plus the ratio table of BenchRatios.h.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

#include "BenchRatios.h"

namespace dokkly::bench {

namespace {

struct Ratio {
    std::string numerator, denominator, what;
    double goal;
};

std::vector<Ratio>& ratios() {
    static std::vector<Ratio> all;
    return all;
}

// The console output as usual, and the real time per iteration of every run kept by name.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (!r.error_occurred) seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> seconds;
};

}  // namespace

bool ratio(const std::string& numerator, const std::string& denominator, double goal,
           const std::string& what) {
    ratios().push_back({numerator, denominator, what, goal});
    return true;
}

}  // namespace dokkly::bench

// The machine is shared with builds and tests, so by default every benchmark runs five times,
// interleaved with the others, and ratios use the medians. Flags given on the command line come
// later and win.
int main(int argc, char** argv) {
    std::vector<char*> args{argv[0]};
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.end(), {repetitions, interleave, aggregates});
    args.insert(args.end(), argv + 1, argv + argc);
    int n = int(args.size());
    args.push_back(nullptr);
    argc = n;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    dokkly::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-60s %8s %8s\n", "ratio", "value", "goal");
    for (const auto& r : dokkly::bench::ratios()) {
        auto find = [&](const std::string& name) {
            auto it = reporter.seconds.find(name + "_median");
            return it != reporter.seconds.end() ? it : reporter.seconds.find(name);
        };
        auto n = find(r.numerator);
        auto d = find(r.denominator);
        if (n == reporter.seconds.end() || d == reporter.seconds.end() || d->second <= 0) continue;
        double v = n->second / d->second;
        std::printf("%-60s %8.3f %8.2f %s\n", r.what.c_str(), v, r.goal,
                    v <= r.goal ? "ok" : "OVER");
    }
    return 0;
}
