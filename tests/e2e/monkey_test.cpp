// The monkey over a whole visit: `dokkly --monkey N` runs headless on the window shapes of
// common phones and tablets and several seeds, with the ad networks answering from their own
// thread (--ads simulate). Each run must end cleanly (a sanitizer report or a crash ends the
// program with another status, and says so on stderr) and, by the summary the program prints,
// reach every screen of the routing table. The ASan + UBSan build plays the shapes and seeds;
// the TSan build plays one run (its cases are chosen at build time).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ScriptText.h"
#include "visit/Routes.h"

namespace fs = std::filesystem;

namespace {

struct MonkeyRun {
    const char* size;
    int seed;
    int events;
};

#ifdef DOKKLY_MONKEY_TSAN
// Threads are what TSan watches: the ads simulator answers from its own thread while the game
// plays; TSan runs about ten times slower than ASan, so one run of fewer events.
const MonkeyRun kRuns[] = {{"768x1024", 7, 4000}};
#else
// Under ASan + UBSan: two seeds on each shape. Each reaches every screen within 3,400 events (as
// did 48 runs of 12 seeds on the four shapes); 6,000 leave room for changes to the game.
const MonkeyRun kRuns[] = {
    {"768x1024", 1, 6000}, {"600x800", 1, 6000}, {"720x1280", 1, 6000}, {"1080x2400", 1, 6000},
    {"768x1024", 2, 6000}, {"600x800", 2, 6000}, {"720x1280", 2, 6000}, {"1080x2400", 2, 6000},
};
#endif

class Monkey : public ::testing::TestWithParam<MonkeyRun> {};

TEST_P(Monkey, ReachesEveryScreenAndEndsCleanly) {
    const MonkeyRun& run = GetParam();
    fs::path dir =
        fs::path(DOKKLY_MONKEY_DIR) / (std::string(run.size) + "-" + std::to_string(run.seed));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_TRUE(fs::is_directory(DOKKLY_MONKEY_RESOURCES))
        << DOKKLY_MONKEY_RESOURCES << " is missing (a build without a content pack of its own "
        << "plays on the dev build's: build that first)";
    std::vector<std::string> args{DOKKLY_PROGRAM,
                                  "--headless",
                                  "--mute",
                                  "--size",
                                  run.size,
                                  "--seed",
                                  std::to_string(run.seed),
                                  "--monkey",
                                  std::to_string(run.events),
                                  "--draw-every",
                                  "60",
                                  "--ads",
                                  "simulate",
                                  "--gallery",
                                  (dir / "gallery").string(),
                                  "--screenshots",
                                  (dir / "shots").string(),
                                  "--resources",
                                  DOKKLY_MONKEY_RESOURCES};
    const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    const int status = e2e::runChild(args, err, out);

    const std::string errText = e2e::readFile(err);
    EXPECT_EQ(status, 0) << errText.substr(errText.size() > 6000 ? errText.size() - 6000 : 0);
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                               "runtime error:", "WARNING: ThreadSanitizer"}) {
        EXPECT_EQ(errText.find(report), std::string::npos) << report;
    }

    // The summary: every screen of the routing table, each with its frames.
    const std::string summary = e2e::readFile(out);
    std::istringstream lines(summary);
    std::string line;
    int screens = 0;
    bool counted = false;
    while (std::getline(lines, line)) {
        if (line.rfind("monkey: ", 0) != 0) continue;
        if (line.rfind("monkey: screen ", 0) == 0) {
            ++screens;
            EXPECT_NE(line.find(" frames, first at event "), std::string::npos) << line;
        }
        if (line.rfind("monkey: " + std::to_string(run.events) + " events, ", 0) == 0) {
            counted = true;
        }
    }
    EXPECT_TRUE(counted) << "the summary does not count " << run.events << " events\n" << summary;
    EXPECT_EQ(screens, static_cast<int>(dokkly::ScreenId::Count)) << summary;
    const std::string all = "monkey: reached " + std::to_string(screens) + " of " +
                            std::to_string(screens) + " screens";
    EXPECT_NE(summary.find(all), std::string::npos) << summary;
    // Kept for reading: the summary of every run.
    std::printf("%s", summary.c_str());
}

INSTANTIATE_TEST_SUITE_P(ShapesAndSeeds, Monkey, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<MonkeyRun>& info) {
                             std::string name = info.param.size;
                             std::replace(name.begin(), name.end(), 'x', '_');
                             return "size_" + name + "_seed_" + std::to_string(info.param.seed);
                         });

}  // namespace
