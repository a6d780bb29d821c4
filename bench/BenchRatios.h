// Ratios between benchmarks, printed after all of them ran: "engine against straight SDL",
// "10,000 against 1,000". Register them at static-initialisation time next to the benchmarks:
//
//     static const bool kRatios = dokkly::bench::ratio("BM_Sprites_Engine/1000",
//                                                      "BM_Sprites_Sdl/1000", 1.15, "...");
//
// Names are Google Benchmark's full run names. A ratio whose two runs did not both run (a
// filter) is skipped.
#pragma once

#include <string>

namespace dokkly::bench {

// Registers numerator / denominator (real time per iteration), with the goal it should stay at
// or under. Returns true so that it can initialise a static.
bool ratio(const std::string& numerator, const std::string& denominator, double goal,
           const std::string& what);

}  // namespace dokkly::bench
