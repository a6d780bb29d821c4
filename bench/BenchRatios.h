// Ratios between benchmarks, printed after all of them ran: "engine against straight SDL",
// "10,000 against 1,000". Register them at static-initialisation time next to the benchmarks:
//
//     static const bool kRatios = dokkly::bench::ratio("BM_Sprites_Engine/1000",
//                                                      "BM_Sprites_Sdl/1000", 1.15, "...");
//
// Names are Google Benchmark's full run names. A ratio whose two runs did not both run (a
// filter) is skipped. budget() compares a run with a fixed time instead (a frame against the
// 16.7 ms of a 60 Hz frame).
//
// Probes: a measure that needs a fresh process (start-up, peak memory) registers a probe by
// name; runProbe() runs this program again with DOKKLY_BENCH_PROBE=<name>, which makes main()
// call only that probe, and returns what the probe printed on its standard output.
#pragma once

#include <string>

namespace dokkly::bench {

// Registers numerator / denominator (real time per iteration), with the goal it should stay at
// or under. Returns true so that it can initialise a static.
bool ratio(const std::string& numerator, const std::string& denominator, double goal,
           const std::string& what);
// Registers run / `seconds` with its goal, like ratio().
bool budget(const std::string& run, double seconds, double goal, const std::string& what);

// 1 / 60 s.
inline constexpr double kFrameBudget = 1.0 / 60.0;

// Registers `fn` as the probe `name`: run in a process of its own, it returns the exit status
// and prints its results on stdout.
bool probe(const std::string& name, int (*fn)());
// Runs the probe `name` in a new process of this program; false (with `out` empty) when it could
// not be started or did not exit with 0. `out` gets its standard output.
bool runProbe(const std::string& name, std::string& out);

}  // namespace dokkly::bench
