// Broken content over a whole visit: the `dokkly` program plays the whole-visit script
// (desktop/scripts/visit.dks: Fiona's and Ben's visits through every station to the end of the
// visit and replay, on 600x800) and the way out through the quit dialog
// (quit_through_the_dialog.dks, on 768x1024) on a copy of the content pack with one file damaged:
// every file taken away in turn, and of each kind (PNG, plist, WAV, TTF) one cut in half and one
// filled with noise; also with nothing left but the picture index.
//
// Each run must end its script with status 0 and no sanitizer report, pass the same screens as
// on the whole pack and reach the same end (nothing leaves the child stuck), and say nothing new
// but lines that name the damaged file: exactly one when the visit loads the file, none when it
// does not. Which files the visit loads is learnt from the run with nothing but the index, where
// every file it asks for is missing.
//
// An optimised build sweeps every file; a sanitised one (several times slower a run) the files
// whose loss once left the child stuck and one file of each kind, unless DOKKLY_CONTENT_SWEEP is
// "every" (or "some"). Runs go DOKKLY_SWEEP_JOBS at a time (default: up to 4).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "JsonReader.h"
#include "ScriptText.h"
#include "engine/res/PictureIndex.h"

namespace fs = std::filesystem;

namespace {

enum class Harm { None, TakenAway, CutShort, Noise, AllButTheIndex };

const char* harmName(Harm h) {
    switch (h) {
        case Harm::None:
            return "whole pack";
        case Harm::TakenAway:
            return "taken away";
        case Harm::CutShort:
            return "cut short";
        case Harm::Noise:
            return "filled with noise";
        case Harm::AllButTheIndex:
            return "nothing but the index";
    }
    return "";
}

struct Damage {
    Harm harm = Harm::None;
    std::string file;  // under the pack's root
};

// What a run shows: the road it took, what it logged, how it ended.
struct Outcome {
    Damage damage;
    int status = -1;
    // "scene X" for every screen that started, "call finishGame" when the game ended.
    std::vector<std::string> road;
    std::vector<std::string> logs;
    std::string err;
};

using e2e::readFile;

const fs::path& pack() {
    static const fs::path p = DOKKLY_CONTENT_PACK;
    return p;
}

// Every file of the pack but the index, by its name under the pack's root.
std::vector<std::string> packFiles() {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(pack())) {
        std::string rel = fs::relative(e.path(), pack()).generic_string();
        if (e.is_regular_file() && rel != eng::PictureIndex::kFileName) files.push_back(rel);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The name the game asks for: a file of the resource directory is named without it.
std::string gameName(const std::string& file) {
    return file.rfind("Cross/", 0) == 0 ? file.substr(6) : file;
}

// True when `line` names `file` (its game name, not as the tail of a longer name).
bool names(const std::string& line, const std::string& file) {
    const std::string name = gameName(file);
    for (size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
        if (at == 0) return true;
        char before = line[at - 1];
        if (!std::isalnum(static_cast<unsigned char>(before)) && before != '_') return true;
    }
    return false;
}

size_t linesNaming(const std::vector<std::string>& logs, const std::string& file) {
    return size_t(std::count_if(logs.begin(), logs.end(),
                                [&](const std::string& l) { return names(l, file); }));
}

// The pack in `dir`: links to its files, but `damage` done.
void makePack(const fs::path& dir, const Damage& damage) {
    fs::create_directories(dir);
    const std::string index = eng::PictureIndex::kFileName;
    for (const auto& e : fs::recursive_directory_iterator(pack())) {
        const std::string rel = fs::relative(e.path(), pack()).generic_string();
        const fs::path to = dir / rel;
        if (e.is_directory()) {
            fs::create_directories(to);
            continue;
        }
        if (damage.harm == Harm::AllButTheIndex && rel != index) continue;
        if (rel != damage.file) {
            fs::create_symlink(fs::absolute(e.path()), to);
            continue;
        }
        std::string bytes = readFile(e.path());
        if (damage.harm == Harm::TakenAway) continue;
        if (damage.harm == Harm::CutShort) bytes.resize(bytes.size() / 2);
        if (damage.harm == Harm::Noise) {
            std::mt19937 noise(7);
            for (char& c : bytes) c = char(noise() & 0xff);
        }
        std::ofstream(to, std::ios::binary) << bytes;
    }
}

// The whole visit, twice over (Fiona, then Ben), under the seed whose mazes its parts solve; the
// screens it passes on the whole pack.
constexpr const char* kVisitScript = DOKKLY_E2E_SCRIPTS "/../../desktop/scripts/visit.dks";
constexpr const char* kVisitSeed = "7";
const std::vector<std::string> kVisitRoad = [] {
    std::vector<std::string> road = {"scene MainMenuScene", "scene CharacterSelection"};
    for (int visit = 0; visit < 2; ++visit) {
        for (const char* s :
             {"DocTableScene", "tempratureScene", "stethScene", "throatScene", "BloodPressureScene",
              "StatusScene", "XrayScene", "OperationScene", "StatusScene", "InjectionScene",
              "StatusScene", "TummyScene", "StatusScene", "PillMazeScene", "StatusScene",
              "PillThrowScene", "StatusScene", "EndGameScene", "CharacterSelection"}) {
            road.push_back(std::string("scene ") + s);
        }
    }
    return road;
}();
constexpr const char* kQuitScript = DOKKLY_E2E_SCRIPTS "/quit_through_the_dialog.dks";

// The visit script, its includes expanded, without its captures (the sweep looks at the trace,
// not at pictures).
std::string visitScript() {
    std::string text;
    std::istringstream in(e2e::scriptText(kVisitScript));
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("capture", 0) != 0) text += line + "\n";
    }
    return text;
}

// `line` with `dir`, the folder of one run, named "RUN" (so that a line saying where a run
// saved a picture reads the same in every run).
std::string withoutTheRunFolder(std::string line, const fs::path& dir) {
    const std::string folder = dir.string();
    for (size_t at = line.find(folder); at != std::string::npos; at = line.find(folder, at + 3)) {
        line.replace(at, folder.size(), "RUN");
    }
    return line;
}

// One play of `script` at `size` on the pack with `damage`, in `dir`.
Outcome play(const Damage& damage, const fs::path& dir, const fs::path& script, const char* size) {
    Outcome out;
    out.damage = damage;
    const fs::path trace = dir / "trace.jsonl", err = dir / "stderr.txt";
    out.status = e2e::runChild({DOKKLY_PROGRAM,  "--headless",
                                "--seed",        kVisitSeed,
                                "--size",        size,
                                "--draw-every",  "60",
                                "--ads",         "simulate",
                                "--resources",   (dir / "pack").string(),
                                "--script",      script.string(),
                                "--trace",       trace.string(),
                                "--screenshots", (dir / "shots").string(),
                                "--gallery",     (dir / "gallery").string()},
                               err);
    out.err = readFile(err);
    std::istringstream in(readFile(trace));
    std::string line;
    while (std::getline(in, line)) {
        e2e::JsonValue v;
        std::string error;
        if (!e2e::JsonReader().parse(line, v, error) || !v.isObject()) {
            out.logs.push_back("trace: unreadable line: " + error);
            continue;
        }
        const e2e::JsonObject& o = v.object();
        const std::string& kind = o.at("kind").string();
        if (kind == "scene") out.road.push_back("scene " + o.at("name").string());
        if (kind == "call" && o.at("method").string() == "finishGame") {
            out.road.push_back("call finishGame");
        }
        if (kind == "log") out.logs.push_back(withoutTheRunFolder(o.at("text").string(), dir));
    }
    return out;
}

// The two plays of every damage: the visit and the way out through the quit dialog.
struct Play {
    const char* what;
    const char* size;
};
constexpr Play kPlays[] = {{"the visit", "600x800"}, {"the quit dialog", "768x1024"}};
constexpr size_t kPlayCount = std::size(kPlays);
using Outcomes = std::array<Outcome, kPlayCount>;

// Both plays on one damaged pack, made in work/<number>.
Outcomes playBoth(const Damage& damage, const fs::path& work, size_t number) {
    const fs::path dir = work / std::to_string(number);
    fs::remove_all(dir);
    makePack(dir / "pack", damage);
    const fs::path scripts[kPlayCount] = {work / "visit.dks", kQuitScript};
    Outcomes out;
    for (size_t p = 0; p < kPlayCount; ++p) out[p] = play(damage, dir, scripts[p], kPlays[p].size);
    fs::remove_all(dir);
    return out;
}

// Plays every damage, several at a time; the outcomes in the order given.
std::vector<Outcomes> playEach(const std::vector<Damage>& damages) {
    std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');
    const fs::path work =
        fs::temp_directory_path() / ("dokkly-sweep-" + std::to_string(::getpid()) + "-" + test);
    fs::remove_all(work);
    fs::create_directories(work);
    std::ofstream(work / "visit.dks") << visitScript();
    unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    if (const char* env = std::getenv("DOKKLY_SWEEP_JOBS"); env && std::atoi(env) > 0) {
        jobs = unsigned(std::atoi(env));
    }
    std::vector<Outcomes> outcomes(damages.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < std::min<size_t>(jobs, damages.size()); ++j) {
        workers.emplace_back([&] {
            for (size_t i = next++; i < damages.size(); i = next++) {
                outcomes[i] = playBoth(damages[i], work, i);
            }
        });
    }
    for (auto& w : workers) w.join();
    fs::remove_all(work);
    return outcomes;
}

// The plays on the whole pack and on nothing but the index, played once per test.
struct Reference {
    Outcomes whole, bare;
    // The files each play loads: those its bare run names.
    std::array<std::set<std::string>, kPlayCount> loaded;
};

const Reference& reference() {
    static const Reference r = [] {
        Reference r;
        auto both = playEach({{Harm::None, ""}, {Harm::AllButTheIndex, ""}});
        r.whole = both[0];
        r.bare = both[1];
        for (size_t p = 0; p < kPlayCount; ++p) {
            for (const std::string& f : packFiles()) {
                if (linesNaming(r.bare[p].logs, f) > 0) r.loaded[p].insert(f);
            }
        }
        return r;
    }();
    return r;
}

// Checks the plays of one damage against the whole pack's: status 0 and no sanitizer report,
// the same road, and nothing new said but one line naming the damaged file in each play that
// loads it (none in the others).
void expectSurvived(const Outcomes& plays) {
    const Reference& ref = reference();
    for (size_t p = 0; p < kPlayCount; ++p) {
        const Outcome& o = plays[p];
        SCOPED_TRACE(o.damage.file + " " + harmName(o.damage.harm) + ", " + kPlays[p].what);
        EXPECT_EQ(o.status, 0) << o.err.substr(0, 4000);
        for (const char* report : {"Sanitizer", "runtime error:"}) {
            EXPECT_EQ(o.err.find(report), std::string::npos) << o.err.substr(0, 4000);
        }
        EXPECT_EQ(o.road, ref.whole[p].road) << "it went another way";
        std::multiset<std::string> before(ref.whole[p].logs.begin(), ref.whole[p].logs.end());
        size_t naming = 0;
        for (const std::string& line : o.logs) {
            if (auto it = before.find(line); it != before.end()) {
                before.erase(it);
            } else if (names(line, o.damage.file)) {
                ++naming;
            } else {
                ADD_FAILURE() << "a new line that does not name the file: " << line;
            }
        }
        EXPECT_EQ(naming, ref.loaded[p].count(o.damage.file));
    }
}

bool everyFile() {
    if (const char* env = std::getenv("DOKKLY_CONTENT_SWEEP")) return std::string(env) == "every";
    return DOKKLY_SWEEP_EVERY_FILE;
}

// One file of each kind, each a file the visit loads, for the cut and the noise.
const std::vector<std::string> kOneOfEachKind = {
    "1_DocTable/Background.png",      // every screen's layout hangs on it
    "Particles/tearDropsLeft.plist",  // the crying patient's tears
    "Sounds/bg.wav",                  // the music, from the title on
    "Sounds/kid_crying.wav",          // an effect
    "Fonts/GROBOLD.ttf",              // the quit dialog's question
};

TEST(ContentSweep, WithNothingButThePictureIndexTheVisitStillEndsAndNamesEachFileOnce) {
    const Reference& ref = reference();
    std::set<std::string> loaded;
    for (size_t p = 0; p < kPlayCount; ++p) {
        SCOPED_TRACE(kPlays[p].what);
        const Outcome &whole = ref.whole[p], &bare = ref.bare[p];
        EXPECT_EQ(whole.status, 0) << whole.err.substr(0, 4000);
        ASSERT_FALSE(whole.road.empty());
        EXPECT_EQ(bare.status, 0) << bare.err.substr(0, 4000);
        EXPECT_EQ(bare.road, whole.road) << "without any file it went another way";
        for (const std::string& f : packFiles()) {
            EXPECT_EQ(linesNaming(whole.logs, f), 0u) << f << " on the whole pack";
            EXPECT_LE(linesNaming(bare.logs, f), 1u) << f;
        }
        loaded.insert(ref.loaded[p].begin(), ref.loaded[p].end());
    }
    // The visit passes its screens, the quit dialog's yes ends the game.
    EXPECT_EQ(ref.whole[0].road, kVisitRoad);
    EXPECT_EQ(ref.whole[1].road,
              (std::vector<std::string>{"scene MainMenuScene", "call finishGame"}));
    for (const std::string& f : kOneOfEachKind) EXPECT_TRUE(loaded.count(f)) << f;
    // The pictures whose loss once left the child stuck: a stand-in takes the place of each.
    for (const char* f : {"0_MainMenu/Play.png", "Character/fiona_button.png",
                          "4_Treatment/BoneScene/Arrow.png", "1_DocTable/Background.png"}) {
        EXPECT_EQ(std::count_if(ref.bare[0].logs.begin(), ref.bare[0].logs.end(),
                                [&](const std::string& l) {
                                    return names(l, f) && l.find("stand-in") != l.npos;
                                }),
                  1)
            << f;
    }
}

// Every file's sweep comes in shards, so that CTest spreads it over the machine like other tests.
int takenAwayShards() {
    return everyFile() ? 4 : 1;
}

class TakenAway : public ::testing::TestWithParam<int> {};

TEST_P(TakenAway, EachFileInTurnIsNamedOnceWhenLoadedAndNeverStopsTheVisit) {
    std::vector<std::string> files;
    if (everyFile()) {
        files = packFiles();
    } else {
        files = {"0_MainMenu/Play.png",
                 "Character/fiona_button.png",
                 "4_Treatment/BoneScene/Arrow.png",
                 "1_DocTable/Background.png",
                 "Cross/Popup/yes.png",
                 "Particles/tearDropsLeft.plist",
                 "Sounds/bg.wav",
                 "Fonts/GROBOLD.ttf"};
    }
    std::vector<Damage> damages;
    for (size_t i = size_t(GetParam()); i < files.size(); i += size_t(takenAwayShards())) {
        damages.push_back({Harm::TakenAway, files[i]});
    }
    for (const Outcomes& o : playEach(damages)) expectSurvived(o);
    std::printf(
        "%zu of %zu files taken away in turn; the visit loads %zu and the quit dialog %zu "
        "of the pack's %zu files\n",
        damages.size(), files.size(), reference().loaded[0].size(), reference().loaded[1].size(),
        packFiles().size());
}

INSTANTIATE_TEST_SUITE_P(ContentSweep, TakenAway, ::testing::Range(0, takenAwayShards()),
                         [](const auto& info) { return "shard_" + std::to_string(info.param); });

TEST(ContentSweep, OneFileOfEachKindCutShortOrFilledWithNoiseIsNamedOnceAndNeverStopsTheVisit) {
    std::vector<Damage> damages;
    for (Harm h : {Harm::CutShort, Harm::Noise}) {
        for (const std::string& f : kOneOfEachKind) damages.push_back({h, f});
    }
    for (const Outcomes& o : playEach(damages)) expectSurvived(o);
}

}  // namespace
