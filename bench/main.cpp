// The benchmark program: Google Benchmark's runner plus the ratio table and the probes of
// BenchRatios.h.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "BenchRatios.h"

namespace dokkly::bench {

namespace {

// denominator empty: against `seconds`.
struct Ratio {
    std::string numerator, denominator, what;
    // The highest accepted value of numerator over denominator.
    double goal;
    double seconds = 0;
};

// When this is set in the environment, main() runs the probe it names instead of the benchmarks.
constexpr char kProbeVariable[] = "DOKKLY_BENCH_PROBE";

// A function-local static, because registrations run in the static initialisers of other source
// files, whose order is not fixed. The map exists from the first call on.
std::map<std::string, int (*)()>& probes() {
    static std::map<std::string, int (*)()> all;
    return all;
}

// Created on first use for the same reason. The order of registration is the order of the printed
// table.
std::vector<Ratio>& ratios() {
    static std::vector<Ratio> all;
    return all;
}

// The console output as usual, and the real time per iteration of every run kept by name, in
// seconds.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // In seconds, whatever unit the run reports in.
            if (!r.error_occurred) {
                // A run of 2 ms is stored as 2 / 1000 = 0.002. A later run with the same name
                // replaces the earlier one.
                seconds[r.benchmark_name()] =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            }
        }
    }
    std::map<std::string, double> seconds;
};

}  // namespace

// Returns true so that a registration can initialise a namespace-scope constant.
bool ratio(const std::string& numerator, const std::string& denominator, double goal,
           const std::string& what) {
    ratios().push_back({numerator, denominator, what, goal});
    return true;
}

// The empty denominator makes main() divide by `seconds`: a run of 0.004 s against 0.016 s prints
// the value 0.25.
bool budget(const std::string& run, double seconds, double goal, const std::string& what) {
    ratios().push_back({run, "", what, goal, seconds});
    return true;
}

bool probe(const std::string& name, int (*fn)()) {
    probes()[name] = fn;
    return true;
}

// Starts this same program again with the probe's name in the environment and collects its
// standard output. True only when the child exits with code 0; on failure `out` is empty.
bool runProbe(const std::string& name, std::string& out) {
    out.clear();
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the write end of the pipe, and the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string self = "/proc/self/exe";
    std::vector<std::string> env{std::string(kProbeVariable) + "=" + name};
    for (char** e = environ; *e; ++e) {
        // Drops an inherited setting, so the child finds only the one placed first. The comparison
        // covers just the name's length, so longer names that begin with it are dropped too.
        if (std::strncmp(*e, kProbeVariable, sizeof kProbeVariable - 1) != 0) env.push_back(*e);
    }
    std::vector<char*> envp;
    // These pointers lead into the strings of env, which must not change until the spawn is done.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {self.data(), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed, or the read loop below would never see
    // the end of the output.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return false;
    }
    char buffer[4096];
    // Reads to the end before waiting: a child that fills the pipe would block, and a wait placed
    // first would never return.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace dokkly::bench

// The machine is shared with builds and tests, so by default every benchmark runs five times,
// interleaved with the others, and ratios use the medians. Flags given on the command line come
// later and win.
int main(int argc, char** argv) {
    // Checked before the benchmark library starts, so a probe's output has no benchmark text in
    // it. The probe's return value becomes the exit code that runProbe() tests.
    if (const char* name = std::getenv(dokkly::bench::kProbeVariable)) {
        auto it = dokkly::bench::probes().find(name);
        if (it == dokkly::bench::probes().end()) {
            std::fprintf(stderr, "dokkly_bench: no probe '%s'\n", name);
            return 2;
        }
        return it->second();
    }
    std::vector<char*> args{argv[0]};
    // Writable arrays, since the library takes char** and not const strings.
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.end(), {repetitions, interleave, aggregates});
    args.insert(args.end(), argv + 1, argv + argc);
    int n = int(args.size());
    // Ends the array as argv requires; n was taken before it and does not count it.
    args.push_back(nullptr);
    argc = n;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    dokkly::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-64s %9s %8s %8s\n", "ratio", "ms", "value", "goal");
    for (const auto& r : dokkly::bench::ratios()) {
        // With repetitions the median has its own name, such as "X_median"; with a single run only
        // the plain name exists.
        auto find = [&](const std::string& name) {
            auto it = reporter.seconds.find(name + "_median");
            return it != reporter.seconds.end() ? it : reporter.seconds.find(name);
        };
        auto n = find(r.numerator);
        // A benchmark left out by a filter has no time, so its row is skipped.
        if (n == reporter.seconds.end()) continue;
        double denominator = r.seconds;
        if (!r.denominator.empty()) {
            auto d = find(r.denominator);
            if (d == reporter.seconds.end()) continue;
            denominator = d->second;
        }
        if (denominator <= 0) continue;
        double v = n->second / denominator;
        std::printf("%-64s %9.3f %8.3f %8.2f %s\n", r.what.c_str(), n->second * 1e3, v, r.goal,
                    v <= r.goal ? "ok" : "OVER");
    }
    // A row marked OVER does not change the exit code.
    return 0;
}
