// Visits played by the `dokkly` program headless on scripts: from launch to the reception
// (visit_reception.dks, visit_reception_tall.dks on a tall window) and from launch through the
// reception and the four check-ups (the thermometer snapped into the mouth, the stethoscope
// carried onto the heart, the spatula into the mouth, the pump squeezed eleven times) to the
// status board (to_the_board.dks, one script for every shape), then on from the board: its arm
// cross-hair (visit_checkups.dks) or the stomach hunt, all five bacteria found by the torch and
// back to the board's check mark, with a renderer re-init in the middle (visit_stomach.dks), or
// both pill games, the maze solved by drags and eleven pills flicked into the walking patient's
// mouth, back to the board with both check marks (parts/to_the_pill_maze.dks, a maze part,
// parts/pill_throw.dks), or the leg (the x-ray, the ten bones, the cast) and the arm (the
// injection, the bandage), back to both check marks (visit_leg_and_arm.dks,
// visit_leg_and_arm_tall.dks on 9:16 windows). On a frame with bands the scripts are placed onto
// the game area and tap the bands first. Checked: the screens in their order, what they send to the
// platform side and play, the second visit's interstitial, and a picture of every step with the
// bands around the game area (kept under DOKKLY_VISIT_SHOTS/<visit>/<size> for looking at).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "JsonReader.h"
#include "ScriptText.h"
#include "dokkly/Services.h"
#include "engine/base/Geometry.h"
#include "engine/platform/GameArea.h"
#include "engine/res/Image.h"
#include "support/ImageCompare.h"

namespace fs = std::filesystem;

namespace {

using e2e::readFile;
using e2e::scriptText;

// Runs the program with `args` (stdout dropped, stderr to `errFile`); the exit status.
int runDokkly(std::vector<std::string> args, const fs::path& errFile) {
    args.insert(args.begin(), DOKKLY_PROGRAM);
    return e2e::runChild(std::move(args), errFile);
}

// The trace reduced to what the visit is checked on, one line per event:
//   scene MainMenuScene / screen Home Screen / event Game_Play Button Play /
//   event Engagement Button StethoButton / call showInterstitial cb_rev_loop /
//   sound effect Sounds/kid_crying.wav / sound stop-effects /
//   log throatScene is not available yet (a station that is not built yet)
std::vector<std::string> visitEvents(const fs::path& trace) {
    std::vector<std::string> out;
    std::istringstream in(readFile(trace));
    std::string line;
    while (std::getline(in, line)) {
        e2e::JsonValue v;
        std::string error;
        if (!e2e::JsonReader().parse(line, v, error) || !v.isObject()) {
            ADD_FAILURE() << error << ": " << line;
            continue;
        }
        const e2e::JsonObject& o = v.object();
        const std::string& kind = o.at("kind").string();
        if (kind == "scene") {
            out.push_back("scene " + o.at("name").string());
        } else if (kind == "call") {
            const std::string& method = o.at("method").string();
            std::string args;
            for (const e2e::JsonValue& a : o.at("args").array()) {
                if (a.isString()) args += " " + a.string();
            }
            if (method == "GASendScreenMeasure") {
                out.push_back("screen" + args);
            } else if (method == "GASendEvent" &&
                       (args.rfind(" Game_Play", 0) == 0 || args.rfind(" Engagement", 0) == 0)) {
                out.push_back("event" + args);
            } else if (method == "showInterstitial" || method == "showMoreApps") {
                out.push_back("call " + method + args);
            }
        } else if (kind == "sound" && o.at("op").string() == "effect") {
            out.push_back("sound effect " + o.at("file").string());
        } else if (kind == "sound" && o.at("op").string() == "stop-effects") {
            out.push_back("sound stop-effects");
        } else if (kind == "log") {
            const std::string& text = o.at("text").string();
            const std::string missing = " is not available yet";
            if (text.size() > missing.size() &&
                text.compare(text.size() - missing.size(), missing.size(), missing) == 0) {
                out.push_back("log " + text);
            }
        }
    }
    return out;
}

// The game area of a frame of `size` ("768x1024").
eng::GameArea areaOf(const std::string& size) {
    return eng::GameArea::of(std::stoi(size.substr(0, size.find('x'))),
                             std::stoi(size.substr(size.find('x') + 1)));
}

// A script written for the window (its points and percentages the window's) placed onto `area`
// in frame points, with a tap in each band first (which must reach nothing). A frame played
// whole takes the script as it is.
std::string placedOntoTheGameArea(const std::string& script, const eng::GameArea& area) {
    if (area.isWholeFrame()) return script;
    const eng::Rect window = area.inFramePoints();
    std::ostringstream out;
    eng::Rect bands[2];
    for (int i = 0, n = area.bands(bands); i < n; ++i) {
        // The band's centre, from the frame's top-left corner to frame points.
        out << "tap " << bands[i].midX() << " " << area.frameHeight - bands[i].midY() << "\n";
    }
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        bool pointed = command == "tap" || command == "down" || command == "move" ||
                       command == "up" || command == "drag";
        if (!pointed) {
            out << line << "\n";
            continue;
        }
        out << command;
        int coordinates = command == "drag" ? 4 : 2;
        std::string word;
        for (int i = 0; words >> word; ++i) {
            if (i < coordinates) {
                bool percent = word.back() == '%';
                double v = std::stod(percent ? word.substr(0, word.size() - 1) : word);
                double extent = i % 2 == 0 ? window.size.width : window.size.height;
                double origin = i % 2 == 0 ? window.minX() : window.minY();
                word = std::to_string(origin + (percent ? v * extent / 100 : v));
            }
            out << " " << word;
        }
        out << "\n";
    }
    return out.str();
}

// Runs the program headless on `scripts`, played one after the other (as one script, placed
// onto the frame's game area and kept as script.dks), at `size` ("768x1024") with `seed`, with
// its trace and screenshots in a fresh DOKKLY_VISIT_SHOTS/<visit>/<size>; that folder.
fs::path playVisit(const char* visit, const std::string& size,
                   const std::vector<std::string>& scripts, int seed = 5,
                   const std::vector<std::string>& moreOptions = {}) {
    fs::path shots = fs::path(DOKKLY_VISIT_SHOTS) / visit / size;
    fs::remove_all(shots);
    fs::create_directories(shots);
    const fs::path script = shots / "script.dks";
    {
        std::string all;
        for (const std::string& part : scripts) all += scriptText(part);
        std::ofstream(script) << placedOntoTheGameArea(all, areaOf(size));
    }
    std::vector<std::string> options = {"--headless", "--mute", "--seed", std::to_string(seed),
                                        "--size", size, "--ads", "simulate", "--script",
                                        script.string(), "--trace",
                                        (shots / "trace.jsonl").string(), "--screenshots",
                                        shots.string()};
    options.insert(options.end(), moreOptions.begin(), moreOptions.end());
    int status = runDokkly(options, shots / "stderr.txt");
    EXPECT_EQ(status, 0) << readFile(shots / "stderr.txt");
    return shots;
}

// Every named picture has the frame's size, shows more than a few colours in the game area and
// only the band colour around it, and differs from the ones before it.
void expectPictures(const fs::path& shots, const std::string& size,
                    const std::vector<const char*>& names) {
    const eng::GameArea area = areaOf(size);
    std::vector<std::vector<uint8_t>> pixels;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        eng::Image image = eng::loadImageFile((shots / (std::string(name) + ".png")).string());
        ASSERT_EQ(image.width, area.frameWidth);
        ASSERT_EQ(image.height, area.frameHeight);
        std::set<uint32_t> colours;
        int bandPixels = 0, offColour = 0;
        for (int y = 0; y < image.height; y += 8) {
            for (int x = 0; x < image.width; x += 8) {
                eng::Color4B c = image.at(x, y);
                if (!area.containsFramePixels({x + 0.5f, y + 0.5f})) {
                    ++bandPixels;
                    offColour += c != eng::GameArea::kBandColour;
                    continue;
                }
                colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        }
        EXPECT_EQ(offColour, 0) << "of " << bandPixels << " band pixels";
        EXPECT_GT(colours.size(), 8u);
        for (const auto& earlier : pixels) EXPECT_NE(earlier, image.rgba);
        pixels.push_back(image.rgba);
    }
}

std::string shapeName(const std::string& size) {
    std::string name = size;
    std::replace(name.begin(), name.end(), 'x', '_');
    return "size_" + name;
}

struct Run {
    const char* size;
    const char* script;
};

// What every visit script does first: play, pick Fiona, and the reception with its crying.
const std::vector<std::string> kToTheReception = {
    "screen Home Screen",
    "scene MainMenuScene",
    "event Game_Play Button Play",
    "screen Character Selection",
    "sound effect Sounds/btn_click.wav",
    "scene CharacterSelection",
    "event Game_Play Selection Fiona",
    "screen Reception Screen",
    "scene DocTableScene",
    "sound effect Sounds/kid_crying.wav",
};

// kToTheReception followed by `rest`.
std::vector<std::string> afterTheReception(std::initializer_list<std::string> rest) {
    std::vector<std::string> all = kToTheReception;
    all.insert(all.end(), rest);
    return all;
}

class Visit : public ::testing::TestWithParam<Run> {};

TEST_P(Visit, FromLaunchToTheReceptionAndBackToASecondSelection) {
    const std::string size = GetParam().size;
    fs::path shots = playVisit("visit_reception", size, {GetParam().script});
    ASSERT_FALSE(HasFailure());

    const std::vector<std::string> expected = afterTheReception({
        "screen Character Selection",
        "sound effect Sounds/btn_click.wav",
        "scene CharacterSelection",
        // The second selection screen of the process shows the ready interstitial.
        "call showInterstitial cb_rev_loop",
    });
    std::vector<std::string> events = visitEvents(shots / "trace.jsonl");
    // A screen sends its name when it is created, and starts running at the next frame; the
    // column's buttons and the dialog make no sound.
    EXPECT_EQ(events, expected);

    // A picture of every screen, of the frame's size, each showing something else.
    expectPictures(shots, size,
                   {"01-title", "02-quit-dialog", "03-patient-selection", "04-column-open",
                    "05-reception-arriving", "06-reception-arrived", "07-patient-selection-again"});
}

// 3:4 windows, where the background fills the window (also the 3:4 game area of a landscape
// frame, with bands at its sides), and a taller one that cuts its sides.
INSTANTIATE_TEST_SUITE_P(
    WindowShapes, Visit,
    ::testing::Values(Run{"600x800", DOKKLY_VISIT_SCRIPTS "/visit_reception.dks"},
                      Run{"768x1024", DOKKLY_VISIT_SCRIPTS "/visit_reception.dks"},
                      Run{"2048x1536", DOKKLY_VISIT_SCRIPTS "/visit_reception.dks"},
                      Run{"720x1280", DOKKLY_VISIT_SCRIPTS "/visit_reception_tall.dks"}),
    [](const auto& info) { return shapeName(info.param.size); });

class CheckupVisit : public ::testing::TestWithParam<const char*> {};

// What to_the_board.dks plays after the reception: the four check-ups and the board.
std::vector<std::string> toTheBoard() {
    std::vector<std::string> expected = afterTheReception({
        // The reception's arrow: the station is created, cries, and the click plays.
        "screen Temperature Screen",
        "sound effect Sounds/kid_crying.wav",
        "sound effect Sounds/btn_click.wav",
        "scene tempratureScene",
        // Only once the drag has snapped it in does the reading rise.
        "sound effect Sounds/thermometer_whistle.wav",
        // The reading done, the station moves on to the stethoscope.
        "screen Stethoscope Screen",
        "sound effect Sounds/btn_click.wav",
        "scene stethScene",
        // The box's button opens the picker; a stethoscope is picked.
        "event Engagement Button StethoButton",
        "sound effect Sounds/btn_click.wav",
        "event Engagement Button 5",
        // Its chest piece on the heart: the heartbeat and the monitor, once.
        "sound effect Sounds/heartbeat.wav",
        "sound effect Sounds/ecg.wav",
        // The next arrow silences them before moving on to the throat check.
        "sound stop-effects",
        "screen Mouth Stick Screen",
        "sound effect Sounds/btn_click.wav",
        "scene throatScene",
        // The spatula touches the mouth during the drag.
        "sound effect Sounds/aah.wav",
        // Its next arrow moves on without a click.
        "screen Blood Pressure Screen",
        "scene BloodPressureScene",
    });
    // Ten squeezes pump the needle up, the eleventh lets the air out.
    expected.insert(expected.end(), 10, "sound effect Sounds/blood_pressure.wav");
    expected.insert(expected.end(), {
                                        "sound effect Sounds/air leak.wav",
                                        "screen Status Screen",
                                        "sound effect Sounds/btn_click.wav",
                                        "scene StatusScene",
                                    });
    return expected;
}

TEST_P(CheckupVisit, FromLaunchThroughTheFourCheckUpsToTheStatusBoard) {
    const std::string size = GetParam();
    fs::path shots = playVisit(
        "visit_checkups", size,
        {DOKKLY_VISIT_SCRIPTS "/to_the_board.dks", DOKKLY_VISIT_SCRIPTS "/visit_checkups.dks"});
    ASSERT_FALSE(HasFailure());

    std::vector<std::string> expected = toTheBoard();
    expected.insert(expected.end(), {
                                        // The arm's cross-hair clicks first, then leads on.
                                        "sound effect Sounds/btn_click.wav",
                                        "screen MG- Injection Screen",
                                        "scene InjectionScene",
                                    });
    EXPECT_EQ(visitEvents(shots / "trace.jsonl"), expected);

    expectPictures(shots, size,
                   {"01-reception-arrived", "02-thermometer-sob", "03-thermometer-shown",
                    "04-thermometer-let-go", "05-thermometer-snapping", "06-thermometer-reading",
                    "07-stethoscope-box", "08-picker-open", "09-stethoscope-arrived",
                    "10-stethoscope-on-the-heart", "11-throat-spatula", "12-spatula-going-in",
                    "13-spatula-in-the-mouth", "14-blood-pressure", "15-needle-at-300",
                    "16-air-leaking", "17-status-board"});
}

// The same script on every shape: its points are fractions of the window that hit their
// targets on 3:4 windows and on the tall one, also on the 9:16 game area of a 20:9 frame.
INSTANTIATE_TEST_SUITE_P(WindowShapes, CheckupVisit,
                         ::testing::Values("600x800", "768x1024", "720x1280", "1080x2400"),
                         [](const auto& info) { return shapeName(info.param); });

class LegAndArmVisit : public ::testing::TestWithParam<Run> {};

TEST_P(LegAndArmVisit, FromTheBoardThroughTheLegAndTheArmBackToBothCheckMarks) {
    const std::string size = GetParam().size;
    fs::path shots = playVisit("visit_leg_and_arm", size,
                               {DOKKLY_VISIT_SCRIPTS "/to_the_board.dks", GetParam().script});
    ASSERT_FALSE(HasFailure());

    std::vector<std::string> expected = toTheBoard();
    expected.insert(expected.end(), {
                                        // The leg's cross-hair clicks first, then the x-ray.
                                        "sound effect Sounds/btn_click.wav",
                                        "screen MG- Xray Screen",
                                        "scene XrayScene",
                                        "sound effect Sounds/xray.wav",
                                        // Its arrow: the bone setting, then the click.
                                        "screen MG- Plaster Screen",
                                        "sound effect Sounds/btn_click.wav",
                                        "scene OperationScene",
                                    });
    // Every bone rattles as it comes to rest.
    expected.insert(expected.end(), 10, "sound effect Sounds/skeleton_bones.wav");
    expected.insert(expected.end(), {
                                        "event Engagement Button PlasterButton",
                                        "event Engagement Button plaster5",
                                        // The arrow silences the effects; no click.
                                        "sound stop-effects",
                                        "screen Status Screen",
                                        "scene StatusScene",
                                        // The arm's cross-hair, the injection, the ouch.
                                        "sound effect Sounds/btn_click.wav",
                                        "screen MG- Injection Screen",
                                        "scene InjectionScene",
                                        "sound effect Sounds/ouch.wav",
                                        "event Engagement Button BandageButton",
                                        "event Engagement Button 4",
                                        // Its arrow: the board, then the click.
                                        "screen Status Screen",
                                        "sound effect Sounds/btn_click.wav",
                                        "scene StatusScene",
                                    });
    EXPECT_EQ(visitEvents(shots / "trace.jsonl"), expected);

    expectPictures(
        shots, size,
        {"17-status-board", "18-xray-button", "19-skeleton-with-crack", "20-xray-over",
         "21-bones-in-the-tray", "22-five-bones-set", "23-leg-with-ten-bones", "24-plaster-picker",
         "25-the-cast", "26-board-leg-done", "27-syringe-waiting", "28-needle-in-the-arm",
         "29-bandage-picked", "30-bandage-on-the-arm", "31-board-leg-and-arm-done"});
}

// 3:4 windows, where the background fills the window, and 9:16 ones (also the game area of a
// 20:9 frame), which cut its sides.
INSTANTIATE_TEST_SUITE_P(
    WindowShapes, LegAndArmVisit,
    ::testing::Values(Run{"600x800", DOKKLY_VISIT_SCRIPTS "/visit_leg_and_arm.dks"},
                      Run{"768x1024", DOKKLY_VISIT_SCRIPTS "/visit_leg_and_arm.dks"},
                      Run{"720x1280", DOKKLY_VISIT_SCRIPTS "/visit_leg_and_arm_tall.dks"},
                      Run{"1080x2400", DOKKLY_VISIT_SCRIPTS "/visit_leg_and_arm_tall.dks"}),
    [](const auto& info) { return shapeName(info.param.size); });

class StomachVisit : public ::testing::TestWithParam<const char*> {};

// Whether `after` shows exactly what `before` shows outside the disc of `radius` points round
// `centre` (window points, y up).
::testing::AssertionResult sameOutside(const eng::Image& before, const eng::Image& after,
                                       eng::Vec2 centre, float radius) {
    if (before.width != after.width || before.height != after.height || before.empty()) {
        return ::testing::AssertionFailure() << "pictures of different sizes";
    }
    int differ = 0;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            float dx = float(x) - centre.x, dy = float(before.height - 1 - y) - centre.y;
            if (dx * dx + dy * dy <= radius * radius) continue;
            if (!(before.at(x, y) == after.at(x, y))) ++differ;
        }
    }
    if (differ > 0) return ::testing::AssertionFailure() << differ << " pixels differ";
    return ::testing::AssertionSuccess();
}

TEST_P(StomachVisit, FromTheBoardTheTorchFindsAllFiveAndTheTummyIsMarked) {
    const std::string size = GetParam();
    fs::path shots = playVisit(
        "visit_stomach", size,
        {DOKKLY_VISIT_SCRIPTS "/to_the_board.dks", DOKKLY_VISIT_SCRIPTS "/visit_stomach.dks"});
    ASSERT_FALSE(HasFailure());

    std::vector<std::string> expected = toTheBoard();
    const std::string beep = "sound effect Sounds/focus_beep.wav";
    const std::string scream = "sound effect Sounds/scream.wav";
    const std::string poof = "sound effect Sounds/poof.wav";
    expected.insert(expected.end(), {
                                        // The tummy's cross-hair clicks first, then leads on.
                                        "sound effect Sounds/btn_click.wav",
                                        "screen MG- Stomach Screen",
                                        // The blue bacterium giggles as it is placed.
                                        "sound effect Sounds/laugh1.wav",
                                        "scene TummyScene",
                                        // Five lock-ons, each a beep, then a scream 1.2 s later
                                        // and a poof 2.2 s after that.
                                        beep,
                                        scream,
                                        beep,
                                        poof,
                                        scream,
                                        poof,
                                        beep,
                                        scream,
                                        beep,
                                        scream,
                                        poof,
                                        poof,
                                        beep,
                                        scream,
                                        // The celebration stops the effects; the last poof
                                        // comes after it.
                                        "sound stop-effects",
                                        poof,
                                        // 3 s later: the shimmer, and the board.
                                        "sound effect Sounds/shimmer2.wav",
                                        "screen Status Screen",
                                        "scene StatusScene",
                                    });
    EXPECT_EQ(visitEvents(shots / "trace.jsonl"), expected);

    expectPictures(shots, size,
                   {"17-status-board", "18-stomach-dark", "19-lock-on", "20-before-context-lost",
                    "22-clean-stomach", "23-board-with-the-check-mark"});
    // The renderer's re-init left the darkness as it was: outside the torch's light (a disk of
    // 160 design points round the hole at 40 %, 70 %), the frame after it is the frame before.
    int w = std::stoi(size.substr(0, size.find('x')));
    int h = std::stoi(size.substr(size.find('x') + 1));
    eng::Image before = eng::loadImageFile((shots / "20-before-context-lost.png").string());
    eng::Image after = eng::loadImageFile((shots / "21-after-context-lost.png").string());
    EXPECT_TRUE(sameOutside(before, after, {0.4f * w, 0.7f * h}, 170.0f * h / 1024));
    EXPECT_NE(before.rgba, after.rgba) << "the frame after the re-init was drawn anew";
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, StomachVisit,
                         ::testing::Values("600x800", "768x1024", "720x1280"),
                         [](const auto& info) { return shapeName(info.param); });

// The pill games, from the status board (to_the_board.dks): the pill-maze cross-hair
// (parts/to_the_pill_maze.dks), the maze, one of the two as the seed has it, solved by the drags
// of its part (parts/pill_maze_*.dks, which the pill maze's game test plays too), its next arrow
// back to the board, the pill-throw cross-hair, ten pills and a late eleventh eaten by straight
// flicks timed to the walk, and the next arrow back to the board with both check marks
// (parts/pill_throw.dks).
struct PillRun {
    const char* size;
    int seed;          // a seed under which this visit draws the maze of `maze`
    const char* maze;  // its part
};

// The events from the first `from` on, up to (not including) the next `to` after it.
std::vector<std::string> between(const std::vector<std::string>& events, const std::string& from,
                                 const std::string& to) {
    auto begin = std::find(events.begin(), events.end(), from);
    auto end = begin == events.end() ? begin : std::find(begin + 1, events.end(), to);
    return {begin, end};
}

int count(const std::vector<std::string>& events, const std::string& event) {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

class PillVisit : public ::testing::TestWithParam<PillRun> {};

TEST_P(PillVisit, BothPillGamesAreCompletedByTouchAndTheBoardShowsBothCheckMarks) {
    const PillRun& run = GetParam();
    const std::string maze = run.maze;
    const std::string visit = "visit_pills_" + maze.substr(0, maze.find('.'));
    fs::path shots = playVisit(
        visit.c_str(), run.size,
        {DOKKLY_VISIT_SCRIPTS "/to_the_board.dks",
         DOKKLY_VISIT_SCRIPTS "/parts/to_the_pill_maze.dks", DOKKLY_VISIT_SCRIPTS "/parts/" + maze,
         DOKKLY_VISIT_SCRIPTS "/parts/pill_throw.dks"},
        run.seed);
    ASSERT_FALSE(HasFailure());

    std::vector<std::string> events = visitEvents(shots / "trace.jsonl");
    const std::vector<std::string> board = toTheBoard();
    ASSERT_GE(events.size(), board.size());
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + board.size()), board);
    std::vector<std::string> scenes;
    for (size_t i = board.size(); i < events.size(); ++i) {
        if (events[i].rfind("scene ", 0) == 0) scenes.push_back(events[i]);
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"scene PillMazeScene", "scene StatusScene",
                                                "scene PillThrowScene", "scene StatusScene"}));

    // The maze: the stomach's happy sound once (the arrow's click comes once the board is made).
    std::vector<std::string> inTheMaze =
        between(events, "screen MG- Tablet Maze", "screen Status Screen");
    EXPECT_EQ(count(inTheMaze, "sound effect Sounds/stomach_happy.wav"), 1);
    // The throw: eleven throws, all eaten, the level done once, the patient's sob at the start
    // and at the first speed-up.
    std::vector<std::string> pills =
        between(events, "screen MG- Pills Screen", "screen Status Screen");
    EXPECT_EQ(count(pills, "sound effect Sounds/pill_throw.wav"), 11);
    EXPECT_EQ(count(pills, "sound effect Sounds/eating_pill.wav"), 11);
    EXPECT_EQ(count(pills, "sound effect Sounds/level_complete.wav"), 1);
    EXPECT_EQ(count(pills, "sound effect Sounds/kid_sob.wav"), 2);

    expectPictures(shots, run.size,
                   {"17-status-board", "18-pill-maze", "pill-maze-corridor",
                    "pill-maze-clean-stomach", "19-board-after-the-maze", "pill-throw-in-flight",
                    "pill-throw-tenth-eaten", "pill-throw-done", "20-board-both-done"});
}

// Both mazes, every shape; 9:16 has its own maze parts (a maze unit is more of the width there),
// which a 20:9 phone plays in its 9:16 game area.
INSTANTIATE_TEST_SUITE_P(WindowShapes, PillVisit,
                         ::testing::Values(PillRun{"768x1024", 2, "pill_maze_1.dks"},
                                           PillRun{"600x800", 1, "pill_maze_2.dks"},
                                           PillRun{"720x1280", 2, "pill_maze_1_tall.dks"},
                                           PillRun{"720x1280", 1, "pill_maze_2_tall.dks"},
                                           PillRun{"1080x2400", 1, "pill_maze_2_tall.dks"}),
                         [](const auto& info) {
                             std::string maze = info.param.maze;
                             return shapeName(info.param.size) + "_" +
                                    maze.substr(0, maze.find('.'));
                         });

// The renderers are held to 6 units per channel, with an edge allowed to move by two pixels: SDL's
// software copies put a scaled picture's edges on whole pixels, GLES draws them where they fall
// (the arrows' squash and stretch), and a few pixels in patches where two such edges cross (see
// support/ImageCompare.h).
constexpr int kParityTolerance = 6;
constexpr int kParityShift = 2;

// Every PNG of `sdl` has one of the same name in `gles` that matches it within the tolerance; a
// picture that does not match is written with the difference into `gles`
// ("diff-<name>-a.png" for SDL's, "-b.png" for GLES's, "-diff.png"). The number of pictures
// compared.
int expectSamePictures(const fs::path& sdl, const fs::path& gles) {
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(sdl)) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().filename().string());
        eng::Image a = eng::loadImageFile(entry.path().string());
        eng::Image b = eng::loadImageFile((gles / entry.path().filename()).string());
        testsupport::ImageComparison c =
            testsupport::compareImages(a, b, kParityTolerance, kParityShift,
                                       testsupport::kScreenStrayPixelsPer,
                                       testsupport::kScreenPatchPixelsPer);
        std::printf("%s: %d pixels without a match, %d in patches, largest difference %d\n",
                    entry.path().filename().c_str(), c.mismatched, c.inPatches,
                    c.largestDifference);
        if (!c.matches()) {
            std::string stem =
                (gles / ("diff-" + entry.path().stem().string())).string();
            ADD_FAILURE() << c.mismatched << " pixels without a match, " << c.inPatches
                          << " in patches; SDL, GLES and the difference in "
                          << testsupport::writeComparison(a, b, kParityTolerance, kParityShift,
                                                          stem);
        }
        ++compared;
    }
    return compared;
}

// Two whole visits by touch alone (desktop/scripts/visit.dks, visit_tall.dks on 9:16), from
// launch through every check-up and all five treatments to the end of the visit with Fiona,
// replay, the same with Ben, and replay into a third selection, under the seed that draws the
// mazes their parts solve, the ads simulated. Checked: the screens in their order, every
// analytics screen name and event, the interstitials shown at the end of each visit and at each
// later selection, 1.5 s after the screen is made, the share and picture calls, and the two
// saved pictures: PNGs of the window's size showing the end of the visit, without the flash.
struct WholeRun {
    const char* size;
    const char* script;
    // Played again with OpenGL ES: the same calls, and every picture within the renderers'
    // tolerance (see expectSamePictures).
    bool onGlesToo = false;
};

// What a trace says, one kind of line at a time.
struct TraceLines {
    std::vector<std::string> scenes;     // "DocTableScene"
    std::vector<std::string> analytics;  // "screen Final Screen", "event Viral | Share | TextLink"
    std::vector<std::string> ads;        // "call showInterstitial cb_end_loop", "shown ..."
    std::vector<std::string> shares;     // "viralShare(subject | message | tag)", "save(album)"
    // When each screen name and each interstitial show went out, in seconds.
    std::vector<std::pair<std::string, double>> times;
};

TraceLines readTrace(const fs::path& trace) {
    TraceLines out;
    std::istringstream in(readFile(trace));
    std::string line;
    while (std::getline(in, line)) {
        e2e::JsonValue v;
        std::string error;
        if (!e2e::JsonReader().parse(line, v, error) || !v.isObject()) {
            ADD_FAILURE() << error << ": " << line;
            continue;
        }
        const e2e::JsonObject& o = v.object();
        const std::string& kind = o.at("kind").string();
        const double t = o.at("t").number();
        if (kind == "scene") out.scenes.push_back(o.at("name").string());
        if (kind == "log") {
            const std::string& text = o.at("text").string();
            const std::string shown = "ads simulator: interstitial shown | ";
            if (text.rfind(shown, 0) == 0) out.ads.push_back("shown " + text.substr(shown.size()));
        }
        if (kind != "call") continue;
        const std::string& method = o.at("method").string();
        std::string args;
        for (const e2e::JsonValue& a : o.at("args").array()) {
            if (a.isString()) args += (args.empty() ? "" : " | ") + a.string();
        }
        if (method == "GASendScreenMeasure") {
            out.analytics.push_back("screen " + args);
            out.times.emplace_back("screen " + args, t);
        } else if (method == "GASendEvent") {
            out.analytics.push_back("event " + args);
        } else if (method == "showInterstitial" || method == "presentDigitalVideoAds" ||
                   method == "adMobPresentInterstaial" || method == "showHZInterstitial") {
            out.ads.push_back("call " + method + (args.empty() ? "" : " " + args));
            out.times.emplace_back("show", t);
        } else if (method == "viralShare" || method == "saveScreenshotToGallery") {
            out.shares.push_back(method + "(" + args + ")");
        }
    }
    return out;
}

// The screens of one visit from the patient's pick to the next selection, in order.
std::vector<std::string> visitScenes() {
    return {"DocTableScene",  "tempratureScene",    "stethScene",     "throatScene",
            "BloodPressureScene", "StatusScene",    "XrayScene",      "OperationScene",
            "StatusScene",    "InjectionScene",     "StatusScene",    "TummyScene",
            "StatusScene",    "PillMazeScene",      "StatusScene",    "PillThrowScene",
            "StatusScene",    "EndGameScene",       "CharacterSelection"};
}

// The analytics of one visit, from the pick to the next selection's screen name; `endShow` is
// the "game_end" interstitial's network.
std::vector<std::string> visitAnalytics(const std::string& patient, const std::string& endShow) {
    return {"event Game_Play | Selection | " + patient,
            "screen Reception Screen",
            "screen Temperature Screen",
            "screen Stethoscope Screen",
            "event Engagement | Button | StethoButton",
            "event Engagement | Button | 5",
            "screen Mouth Stick Screen",
            "screen Blood Pressure Screen",
            "screen Status Screen",
            "screen MG- Xray Screen",
            "screen MG- Plaster Screen",
            "event Engagement | Button | PlasterButton",
            "event Engagement | Button | plaster5",
            "screen Status Screen",
            "screen MG- Injection Screen",
            "event Engagement | Button | BandageButton",
            "event Engagement | Button | 4",
            "screen Status Screen",
            "screen MG- Stomach Screen",
            "screen Status Screen",
            "screen MG- Tablet Maze",
            "screen Status Screen",
            "screen MG- Pills Screen",
            "screen Status Screen",
            "screen Final Screen",
            "event Cross Promotion | Ad Show Call | Interstitial " + endShow + " game_end",
            "event Viral | Share | TextLink",
            "event Engagement | Share | Picture",
            "screen Character Selection"};
}

class WholeVisit : public ::testing::TestWithParam<WholeRun> {};

TEST_P(WholeVisit, TwoVisitsByTouchFromLaunchThroughEveryStationToAThirdSelection) {
    const WholeRun& run = GetParam();
    const fs::path gallery = fs::path(DOKKLY_VISIT_SHOTS) / "visit_whole" / run.size / "gallery";
    fs::path shots = playVisit(
        "visit_whole", run.size,
        {std::string(DOKKLY_VISIT_SCRIPTS "/../../desktop/scripts/") + run.script}, 7,
        {"--draw-every", "20", "--gallery", gallery.string()});
    ASSERT_FALSE(HasFailure());
    const TraceLines trace = readTrace(shots / "trace.jsonl");

    std::vector<std::string> scenes = {"MainMenuScene", "CharacterSelection"};
    for (int visit = 0; visit < 2; ++visit) {
        for (const std::string& s : visitScenes()) scenes.push_back(s);
    }
    EXPECT_EQ(trace.scenes, scenes);

    std::vector<std::string> analytics = {
        "screen Home Screen",
        "event Monetization | Ad Requested | Banner_Requested_AdMob",
        "event Monetization v2 | Ad Requested | Interstitial Chartboost game_start",
        "event Monetization v2 | Ad Requested | Interstitial DriverDigital game_start",
        "event Cross Promotion | Ad Requested | Interstitial Chartboost game_end",
        "event Cross Promotion | Ad Requested | Interstitial DriverDigital game_end",
        "event Game_Play | Button | Play",
        "screen Character Selection",
    };
    for (const std::string& a : visitAnalytics("Fiona", "Chartboost")) analytics.push_back(a);
    analytics.push_back("event Monetization v2 | Ad Show Call | Interstitial Chartboost game_start");
    for (const std::string& a : visitAnalytics("Ben", "DriverDigital")) analytics.push_back(a);
    analytics.push_back(
        "event Monetization v2 | Ad Show Call | Interstitial DriverDigital game_start");
    EXPECT_EQ(trace.analytics, analytics);

    // Every interstitial the simulator made ready at launch is shown once, best network first:
    // at each end of a visit and at each selection after the first.
    EXPECT_EQ(trace.ads, (std::vector<std::string>{
                             "call showInterstitial cb_end_loop",
                             "shown Network: Chartboost | Placement: game_end",
                             "call showInterstitial cb_rev_loop",
                             "shown Network: Chartboost | Placement: game_start",
                             "call presentDigitalVideoAds",
                             "shown Network: DriverDigital | Placement: game_end",
                             "call presentDigitalVideoAds",
                             "shown Network: DriverDigital | Placement: game_start",
                         }));
    // Each show 1.5 s after its screen was made.
    std::string made;
    double madeAt = 0;
    int shows = 0;
    for (const auto& [what, t] : trace.times) {
        if (what != "show") {
            made = what;
            madeAt = t;
            continue;
        }
        ++shows;
        SCOPED_TRACE(made);
        EXPECT_TRUE(made == "screen Final Screen" || made == "screen Character Selection");
        EXPECT_NEAR(t - madeAt, 1.5, 0.001);
    }
    EXPECT_EQ(shows, 4);

    const std::string share = std::string("viralShare(Dokkly | Hey check out Dokkly from #Android "
                                          "on #Android\nDownload now ") +
                              dokkly::services::shareDownloadUrl + "\nMore at " +
                              dokkly::services::shareSocialPageUrl + " | " +
                              dokkly::services::shareTag + ")";
    EXPECT_EQ(trace.shares, (std::vector<std::string>{share, "saveScreenshotToGallery(dokkly)",
                                                      share, "saveScreenshotToGallery(dokkly)"}));

    // A picture of every screen, each showing something else.
    expectPictures(shots, run.size,
                   {"title", "patient-selection", "01-reception-arrived", "06-thermometer-reading",
                    "10-stethoscope-on-the-heart", "13-spatula-in-the-mouth", "15-needle-at-300",
                    "17-status-board", "19-skeleton-with-crack", "21-bones-in-the-tray",
                    "23-leg-with-ten-bones", "24-plaster-picker", "25-the-cast",
                    "28-needle-in-the-arm", "30-bandage-on-the-arm",
                    "31-board-leg-and-arm-done", "18-stomach-dark",
                    "22-clean-stomach", "18-pill-maze", "pill-maze-clean-stomach",
                    "pill-throw-in-flight", "pill-throw-done", "20-board-both-done",
                    "end-arrival", "end-dialogue", "end-buttons", "end-flash",
                    "end-after-the-picture", "patient-selection-again"});

    // The two saved pictures: the window's size, the end of the visit without the flash (the
    // second is Ben's, as the last pictures of the end screen are).
    const int w = std::stoi(std::string(run.size).substr(0, std::string(run.size).find('x')));
    const int h = std::stoi(std::string(run.size).substr(std::string(run.size).find('x') + 1));
    const fs::path album = gallery / "dokkly";
    eng::Image fiona = eng::loadImageFile((album / "dokkly-0001.png").string());
    eng::Image ben = eng::loadImageFile((album / "dokkly-0002.png").string());
    EXPECT_FALSE(fs::exists(album / "dokkly-0003.png"));
    eng::Image end = eng::loadImageFile((shots / "end-after-the-picture.png").string());
    eng::Image flash = eng::loadImageFile((shots / "end-flash.png").string());
    for (const eng::Image* picture : {&fiona, &ben}) {
        ASSERT_EQ(picture->width, w);
        ASSERT_EQ(picture->height, h);
        int white = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                eng::Color4B c = picture->at(x, y);
                white += c.r > 245 && c.g > 245 && c.b > 245;
            }
        }
        EXPECT_LT(white, w * h / 10) << "the flash shows";
    }
    // Ben's picture is the end screen as the capture 0.7 s later shows it, but for the two
    // wobbling buttons.
    ASSERT_EQ(end.width, w);
    int same = 0, likeTheFlash = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            same += ben.at(x, y) == end.at(x, y);
            likeTheFlash += ben.at(x, y) == flash.at(x, y);
        }
    }
    EXPECT_GT(same, w * h * 9 / 10);
    EXPECT_LT(likeTheFlash, w * h / 2);
    EXPECT_NE(fiona.rgba, ben.rgba);

    if (!run.onGlesToo) return;
    // The same two visits drawn with OpenGL ES 2 in an EGL context that the stomach hunt's
    // `context-lost` destroys and makes anew: the same calls, and every picture (the saved ones
    // too, read back from the GL frame) the SDL one within the tolerance. A frame a second is
    // drawn (llvmpipe is dear); each capture draws its own frame, so the pictures are those of
    // every frame drawn.
    const fs::path glesGallery =
        fs::path(DOKKLY_VISIT_SHOTS) / "visit_whole_gles" / run.size / "gallery";
    fs::path gles = playVisit(
        "visit_whole_gles", run.size,
        {std::string(DOKKLY_VISIT_SCRIPTS "/../../desktop/scripts/") + run.script}, 7,
        {"--draw-every", "60", "--gallery", glesGallery.string(), "--renderer", "gles"});
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(readFile(gles / "stderr.txt").find("drawing with OpenGL ES 2"), std::string::npos);
    const TraceLines glesTrace = readTrace(gles / "trace.jsonl");
    EXPECT_EQ(glesTrace.scenes, trace.scenes);
    EXPECT_EQ(glesTrace.analytics, trace.analytics);
    EXPECT_EQ(glesTrace.ads, trace.ads);
    EXPECT_EQ(glesTrace.shares, trace.shares);
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(shots)) {
        pictures += entry.path().extension() == ".png";
    }
    EXPECT_GT(pictures, 40);
    EXPECT_EQ(expectSamePictures(shots, gles), pictures);
    EXPECT_EQ(expectSamePictures(album, glesGallery / "dokkly"), 2);
    // The darkness came back after the real loss (see StomachVisit).
    EXPECT_TRUE(sameOutside(eng::loadImageFile((gles / "20-before-context-lost.png").string()),
                            eng::loadImageFile((gles / "21-after-context-lost.png").string()),
                            {0.4f * w, 0.7f * h}, 170.0f * h / 1024));
}

// 3:4 windows and a 9:16 one (its own script: the mazes' 9:16 parts).
INSTANTIATE_TEST_SUITE_P(WindowShapes, WholeVisit,
                         ::testing::Values(WholeRun{"600x800", "visit.dks"},
                                           WholeRun{"768x1024", "visit.dks", true},
                                           WholeRun{"720x1280", "visit_tall.dks", true}),
                         [](const auto& info) { return shapeName(info.param.size); });

// The tour (desktop/scripts/tour.dks) on both renderers on a 20:9 frame, whose game area has bands
// above and below: every picture of the OpenGL ES run matches the SDL one (the whole visit
// compares 3:4 and 9:16 frames).
TEST(TourOnBothRenderers, EveryPictureOfOpenGlEsMatchesSdlWithBands) {
    const std::string size = "1080x2400";
    const fs::path root = fs::path(DOKKLY_VISIT_SHOTS) / "tour_both_renderers" / size;
    fs::remove_all(root);
    for (const char* renderer : {"sdl", "gles"}) {
        fs::create_directories(root / renderer);
        int status = runDokkly({"--headless", "--mute", "--seed", "5", "--size", size,
                                "--renderer", renderer, "--draw-every", "60", "--script",
                                DOKKLY_TOUR_SCRIPT, "--screenshots", (root / renderer).string()},
                               root / renderer / "stderr.txt");
        ASSERT_EQ(status, 0) << readFile(root / renderer / "stderr.txt");
    }
    EXPECT_NE(readFile(root / "gles" / "stderr.txt").find("drawing with OpenGL ES 2"),
              std::string::npos);
    // Every capture of the tour.
    std::istringstream tour(readFile(DOKKLY_TOUR_SCRIPT));
    int captures = 0;
    for (std::string line; std::getline(tour, line);) captures += line.rfind("capture ", 0) == 0;
    EXPECT_EQ(expectSamePictures(root / "sdl", root / "gles"), captures);
}

}  // namespace
