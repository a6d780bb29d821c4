// The `dokkly` program itself, run headless as a child process: what stops it before it starts,
// what its trace and screenshots hold, and that a seed repeats a whole run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ChildProcess.h"
#include "JsonReader.h"
#include "engine/res/Image.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string err;
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A fresh folder for one test.
fs::path workDir() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() /
                   ("dokkly-e2e-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Runs the program with `args`; its stderr is kept, its stdout dropped.
RunResult runDokkly(const std::vector<std::string>& args, const fs::path& dir) {
    std::vector<std::string> all{DOKKLY_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    // Pictures the game saves stay in the test's folder too.
    if (std::find(args.begin(), args.end(), "--gallery") == args.end()) {
        all.insert(all.end(), {"--gallery", (dir / "gallery").string()});
    }
    fs::path errFile = dir / "stderr.txt";
    RunResult run;
    run.status = e2e::runChild(std::move(all), errFile);
    run.err = readFile(errFile);
    return run;
}

std::vector<e2e::JsonObject> readTrace(const fs::path& file) {
    std::vector<e2e::JsonObject> lines;
    std::istringstream in(readFile(file));
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        e2e::JsonValue v;
        std::string error;
        EXPECT_TRUE(e2e::JsonReader().parse(line, v, error))
            << "line " << n << ": " << error << "\n"
            << line;
        EXPECT_TRUE(v.isObject()) << "line " << n << ": " << line;
        if (v.isObject()) lines.push_back(v.object());
    }
    return lines;
}

TEST(DokklyProgram, MalformedInputStopsItBeforeItStarts) {
    fs::path dir = workDir();
    fs::path trace = dir / "trace.jsonl";
    struct Case {
        std::vector<std::string> args;
        const char* script;  // written to s.dks and passed with --script when not null
        std::string message;
    };
    std::string s = (dir / "s.dks").string();
    const Case cases[] = {
        {{"--size", "10"}, nullptr, "dokkly: option --size: expected WxH"},
        {{"--ads", "maybe"}, nullptr, "dokkly: option --ads: expected off, simulate or fail"},
        {{"--bogus"}, nullptr, "dokkly: unknown option '--bogus'"},
        {{},
         "wait 1\n# fine so far\ntap 10\n",
         "dokkly: script " + s + ":3: tap takes 2 arguments"},
        {{},
         "capture ../../outside\n",
         "dokkly: script " + s + ":1: '../../outside' is not a capture name"},
        {{},
         "wait 1\nreport interstitialReady six game_start\n",
         "dokkly: script " + s + ":2: report interstitialReady: 'six' is not a whole number"},
        {{"--script", (dir / "missing.dks").string()}, nullptr, "cannot read the script file"},
        {{"--script", dir.string()}, nullptr, "cannot read the script file (it is a folder)"},
        {{}, "wait 1e300\n", "dokkly: script " + s + ":1: '1e300' is not a duration"},
        {{"--resources", (dir / "empty").string()},
         nullptr,
         "dokkly: option --resources: '" + (dir / "empty").string() +
             "' is an empty folder: nothing can be played"},
    };
    fs::create_directories(dir / "empty");
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--trace", trace.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        if (c.script) {
            writeFile(s, c.script);
            args.insert(args.end(), {"--script", s});
        }
        RunResult run = runDokkly(args, dir);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos)
            << "expected: " << c.message << "\ngot: " << run.err;
        // Nothing ran: not even the trace was opened.
        EXPECT_FALSE(fs::exists(trace)) << c.message;
    }
}

TEST(DokklyProgram, HeadlessRunCapturesScreenshotsOfTheFrameSize) {
    fs::path dir = workDir();
    writeFile(dir / "s.dks", "wait 1\ncapture first\ntap 50% 50%\nwait 0.5\ncapture second.png\n");
    RunResult run = runDokkly({"--headless", "--size", "360x640", "--mute", "--script",
                               (dir / "s.dks").string(), "--screenshots", (dir / "shots").string()},
                              dir);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name : {"first.png", "second.png"}) {
        eng::Image image = eng::loadImageFile((dir / "shots" / name).string());
        ASSERT_EQ(image.width, 360) << name;
        ASSERT_EQ(image.height, 640) << name;
        // Something was drawn: the picture is not one flat colour.
        std::set<uint32_t> colours;
        for (int y = 0; y < image.height; y += 8) {
            for (int x = 0; x < image.width; x += 8) {
                eng::Color4B c = image.at(x, y);
                colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        }
        EXPECT_GT(colours.size(), 3u) << name;
    }
}

TEST(DokklyProgram, ACaptureDrawsTheFrameEvenWhenFramesAreSkipped) {
    fs::path dir = workDir();
    // 80 frames: the last one (index 79) is not among those --draw-every 7 draws.
    writeFile(dir / "s.dks", "wait 1.3333\ncapture now\n");
    eng::Image images[2];
    const char* every[2] = {"1", "7"};
    for (int i = 0; i < 2; ++i) {
        fs::path shots = dir / ("shots" + std::to_string(i));
        RunResult run =
            runDokkly({"--headless", "--mute", "--seed", "2", "--draw-every", every[i], "--script",
                       (dir / "s.dks").string(), "--screenshots", shots.string()},
                      dir);
        ASSERT_EQ(run.status, 0) << run.err;
        images[i] = eng::loadImageFile((shots / "now.png").string());
        ASSERT_FALSE(images[i].empty());
    }
    EXPECT_TRUE(images[0].rgba == images[1].rgba);
}

TEST(DokklyProgram, TraceHasOneJsonObjectALineOfTheFourKinds) {
    fs::path dir = workDir();
    writeFile(dir / "s.dks",
              "wait 0.5\ncapture half\ntap 50% 50%\nreport interstitialReady 6 game_start\n"
              "report didCacheInterstitial cb_rev_loop\nreport shouldRequestMoreApps\n"
              "report cloudDataReceived \"{\\\"k\\\": 1}\"\n"
              "background\nwait 0.25\nforeground\ncontext-lost\nwait 1\nkey back\nwait 0.5\n");
    RunResult run =
        runDokkly({"--headless", "--mute", "--script", (dir / "s.dks").string(), "--trace",
                   (dir / "t.jsonl").string(), "--screenshots", (dir / "shots").string()},
                  dir);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<e2e::JsonObject> lines = readTrace(dir / "t.jsonl");
    ASSERT_FALSE(lines.empty());
    double lastT = 0;
    std::map<std::string, int> kinds;
    bool captureAtHalfSecond = false;
    for (const e2e::JsonObject& o : lines) {
        ASSERT_TRUE(o.count("t") && o.at("t").isNumber());
        ASSERT_TRUE(o.count("kind") && o.at("kind").isString());
        double t = o.at("t").number();
        EXPECT_GE(t, lastT);
        lastT = t;
        const std::string& kind = o.at("kind").string();
        ++kinds[kind];
        auto has = [&](const char* key, bool (e2e::JsonValue::*is)() const) {
            return o.count(key) && (o.at(key).*is)();
        };
        if (kind == "call") {
            EXPECT_TRUE(has("class", &e2e::JsonValue::isString));
            EXPECT_TRUE(has("method", &e2e::JsonValue::isString));
            EXPECT_TRUE(has("sig", &e2e::JsonValue::isString));
            EXPECT_TRUE(has("args", &e2e::JsonValue::isArray));
            EXPECT_EQ(o.size(), 6u);
        } else if (kind == "log") {
            EXPECT_TRUE(has("text", &e2e::JsonValue::isString));
            EXPECT_EQ(o.size(), 3u);
            if (o.at("text").string().find("capture: saved") == 0) {
                // 30 frames of 1/60 s ran before the capture.
                EXPECT_NEAR(t, 0.5, 1e-3);
                captureAtHalfSecond = true;
            }
        } else if (kind == "sound") {
            ASSERT_TRUE(has("op", &e2e::JsonValue::isString));
            static const std::set<std::string> ops{"music",      "effect",    "pause",
                                                   "resume",     "stop",      "stop-effects",
                                                   "background", "foreground"};
            EXPECT_TRUE(ops.count(o.at("op").string())) << o.at("op").string();
        } else if (kind == "scene") {
            EXPECT_TRUE(has("name", &e2e::JsonValue::isString));
            EXPECT_EQ(o.size(), 3u);
        } else {
            ADD_FAILURE() << "unknown kind " << kind;
        }
    }
    // The game's launch already calls the platform side, plays music and starts a screen.
    EXPECT_GE(kinds["call"], 1);
    EXPECT_GE(kinds["sound"], 1);
    EXPECT_GE(kinds["scene"], 1);
    EXPECT_TRUE(captureAtHalfSecond);

    // What the script sent reached the game through the natives: the ad report the mediation
    // (its log line), the trip to the background the sound (held, then let go).
    std::vector<std::string> seen;
    for (const e2e::JsonObject& o : lines) {
        const std::string& kind = o.at("kind").string();
        if (kind == "log" && o.at("text").string().find(
                                 "Method: Ready | Network: Chartboost | Placement: game_start") !=
                                 std::string::npos) {
            seen.push_back("ready");
        }
        if (kind == "sound" &&
            (o.at("op").string() == "background" || o.at("op").string() == "foreground")) {
            seen.push_back(o.at("op").string());
        }
    }
    // The report is queued for the engine thread like every platform report, so it is handled
    // at the next frame, after the trip to the background the script sent just after it.
    EXPECT_EQ(seen, (std::vector<std::string>{"background", "ready", "foreground"}));
    // The script ran 2.25 s of game time.
    EXPECT_LE(lastT, 2.25 + 1e-6);
}

// A platform call of the trace, "Class.method" with the class path's last part.
std::string callName(const e2e::JsonObject& o) {
    const std::string& cls = o.at("class").string();
    return cls.substr(cls.rfind('/') + 1) + "." + o.at("method").string();
}

// The menu key ends the game: the program hears it from the game's one finishGame call, in the
// frame after the key, and closes there, before the rest of its script.
TEST(DokklyProgram, TheEndOfTheGameClosesTheProgramAtItsFinishGameCall) {
    fs::path dir = workDir();
    writeFile(dir / "s.dks", "wait 1\nkey menu\nwait 5\ntap 40% 40%\n");
    RunResult run = runDokkly({"--headless", "--mute", "--script", (dir / "s.dks").string(),
                               "--trace", (dir / "t.jsonl").string()},
                              dir);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<e2e::JsonObject> lines = readTrace(dir / "t.jsonl");
    ASSERT_FALSE(lines.empty());
    int finished = 0;
    for (const e2e::JsonObject& o : lines) {
        if (o.at("kind").string() != "call" || callName(o) != "GameActivity.finishGame") continue;
        ++finished;
        EXPECT_EQ(o.at("sig").string(), "()V");
        EXPECT_TRUE(o.at("args").array().empty());
        EXPECT_NEAR(o.at("t").number(), 61.0 / 60, 1e-3);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(lines.back().at("t").number(), 61.0 / 60, 1e-3);
}

TEST(DokklyProgram, TheAdsOptionChoosesHowTheNetworksAnswerOneSecondLater) {
    fs::path dir = workDir();
    writeFile(dir / "s.dks", "wait 1.5\n");
    struct Case {
        const char* mode;
        bool ready, failed;  // which answers the mediation logs
    };
    for (const Case& c :
         {Case{"simulate", true, false}, Case{"fail", false, true}, Case{"off", false, false}}) {
        fs::path trace = dir / (std::string(c.mode) + ".jsonl");
        RunResult run = runDokkly({"--headless", "--mute", "--ads", c.mode, "--script",
                                   (dir / "s.dks").string(), "--trace", trace.string()},
                                  dir);
        ASSERT_EQ(run.status, 0) << run.err;
        int ready = 0, failed = 0;
        for (const e2e::JsonObject& o : readTrace(trace)) {
            if (o.at("kind").string() != "log") continue;
            const std::string& text = o.at("text").string();
            bool isReady = text.find("| Method: Ready |") != std::string::npos;
            bool isFailed = text.find("| Method: Failed to Load |") != std::string::npos;
            ready += isReady;
            failed += isFailed;
            // Requested at launch, answered after one second of game time.
            if (isReady || isFailed) {
                EXPECT_NEAR(o.at("t").number(), 1.0, 0.05) << text;
            }
        }
        EXPECT_EQ(ready > 0, c.ready) << c.mode;
        EXPECT_EQ(failed > 0, c.failed) << c.mode;
    }
}

TEST(DokklyProgram, TheSameSeedRepeatsAWholeRandomRun) {
    fs::path dir = workDir();
    // To the reception, whose tears are random, then random input.
    writeFile(dir / "s.dks",
              "wait 1.5\ntap 40% 40%\nwait 2\ntap 62% 50%\nwait 4\ncapture reception\n");
    std::string traces[2];
    eng::Image pictures[2];
    // The same folders for both runs: the trace names the screenshot's path.
    fs::path shots = dir / "shots";
    for (int i = 0; i < 2; ++i) {
        fs::path trace = dir / ("t" + std::to_string(i) + ".jsonl");
        RunResult run = runDokkly(
            {"--headless", "--mute", "--seed", "11", "--script", (dir / "s.dks").string(),
             "--screenshots", shots.string(), "--monkey", "80", "--draw-every", "4", "--ads",
             "simulate", "--trace", trace.string(), "--gallery", (dir / "gallery").string()},
            dir);
        ASSERT_EQ(run.status, 0) << run.err;
        traces[i] = readFile(trace);
        pictures[i] = eng::loadImageFile((shots / "reception.png").string());
        ASSERT_FALSE(pictures[i].empty());
        fs::remove_all(shots);
        fs::remove_all(dir / "gallery");
    }
    // The monkey played after the script: the trace goes on after the capture.
    size_t capture = traces[0].find("capture: saved");
    ASSERT_NE(capture, std::string::npos);
    EXPECT_GT(std::count(traces[0].begin() + capture, traces[0].end(), '\n'), 5);
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_TRUE(pictures[0].rgba == pictures[1].rgba);
}

// Random input on the window shapes of common phones and tablets: every run must end cleanly
// (a sanitizer report or a crash ends it with another status). The game is ended twice first, by
// the menu key on the title and on the patient selection (the monkey presses it rarely), so that
// the random input plays on a game started again twice.
class DokklyMonkey : public testing::TestWithParam<const char*> {};

TEST_P(DokklyMonkey, RandomInputRunsToItsEndWithoutAFault) {
    fs::path dir = workDir();
    writeFile(dir / "s.dks",
              "wait 1.5\nkey menu\nwait 1.5\ntap 38% 40%\nwait 2\nkey menu\nwait 1\n");
    RunResult run = runDokkly(
        {"--headless", "--mute", "--size", GetParam(), "--seed", "5", "--script",
         (dir / "s.dks").string(), "--monkey", "150", "--draw-every", "3", "--ads", "simulate",
         "--gallery", (dir / "gallery").string(), "--trace", (dir / "t.jsonl").string()},
        dir);
    EXPECT_EQ(run.status, 0) << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
    std::vector<e2e::JsonObject> lines = readTrace(dir / "t.jsonl");
    EXPECT_FALSE(lines.empty());
    // Every end of the game told the host once, and each but perhaps the last was followed by a
    // restart.
    int finished = 0, restarted = 0;
    for (const e2e::JsonObject& o : lines) {
        const std::string& kind = o.at("kind").string();
        finished += kind == "call" && callName(o) == "GameActivity.finishGame";
        restarted +=
            kind == "log" && o.at("text").string() == "dokkly: the game ended; starting it again";
    }
    EXPECT_TRUE(finished == restarted || finished == restarted + 1) << finished << " " << restarted;
    // The two ends of the script, and any of the monkey's.
    EXPECT_GE(finished, 2);
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, DokklyMonkey,
                         testing::Values("600x800", "768x1024", "720x1280"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), 'x', '_');
                             return "size_" + name;
                         });

}  // namespace
