// Each screen's frame in its steady state, on the offscreen software surface at 600 x 800 and
// 768 x 1024 with the built content pack: one director frame (queued calls, input, actions,
// callbacks, draw) through the engine, against the same frames' SDL calls (recorded from the
// renderer, DrawRecording, over two seconds) issued straight to SDL in turn. Each frame is also
// held against the 16.7 ms of a 60 Hz frame. The same frame drawn with OpenGL ES 2 (EGL
// surfaceless, Mesa's llvmpipe: a CPU rasteriser, so its time says little about a phone) is held
// against 16.7 ms too, and counts its GL draw calls against the runs of draws sharing a texture and
// a blend in its draw list (the fewest a batching renderer can make): counters "drawCalls" and
// "runs".
//
// A screen is an entry of screens(): how to bring it into its steady state. Names of runs:
// "BM_Screen/<screen>/<W>x<H>/engine", ".../sdl" and ".../gles". The pill maze's world step alone,
// "BM_PillMazeWorldStep/<W>x<H>", is held against that maze's whole frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BenchGame.h"
#include "BenchRatios.h"
#include "checkup/BloodPressureScene.h"
#include "checkup/stethScene.h"
#include "checkup/tempratureScene.h"
#include "checkup/throatScene.h"
#include "clinic/CharacterSelection.h"
#include "clinic/DocTableScene.h"
#include "clinic/EndGameScene.h"
#include "clinic/MainMenuScene.h"
#include "clinic/StatusScene.h"
#include "engine/base/Random.h"
#include "engine/platform/DrawRecording.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "frame/GameManager.h"
#include "treatment/InjectionScene.h"
#include "treatment/OperationScene.h"
#include "treatment/PillMazeScene.h"
#include "treatment/PillThrowScene.h"
#include "treatment/TummyScene.h"
#include "treatment/XrayScene.h"

namespace {

using dokkly::bench::GameWorld;

struct Screen {
    Screen(const char* n, std::function<bool(GameWorld&)> s, double seconds = 1.0 / 60.0,
           std::function<void(GameWorld&, int)> e = {})
        : name(n), start(std::move(s)), frameSeconds(seconds), everyFrame(std::move(e)) {}

    const char* name;
    // Runs the screen in `world` and steps it into its steady state; false when it did not get
    // there (the run is then skipped with an error rather than timing something else).
    std::function<bool(GameWorld&)> start;
    // The game time each measured frame steps (0: the state held still, for a moment that
    // would pass during the measurement).
    double frameSeconds = 1.0 / 60.0;
    // Called before every measured frame (a finger that keeps moving), or empty.
    std::function<void(GameWorld&, int frame)> everyFrame;
};

// The running screen as T, or null.
template <class T>
T* running() {
    eng::Scene* scene = eng::Director::shared().getRunningScene();
    if (!scene || scene->isTransition() || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<T*>(scene->getChildren().front().get());
}

// Seeds the strong source so that the pill maze draws maze 2 (97 walls, the larger world).
void seedForMaze2() {
    for (uint64_t seed = 1;; ++seed) {
        eng::random::lockSeeds(seed);
        bool maze2 = dokkly::PillMazeScene::mazeIndexFor(eng::random::strong32()) == 1;
        // Again, so that the maze's own draw is that first one.
        eng::random::lockSeeds(seed);
        if (maze2) return;
    }
}

// The pill maze after a drag down and to the right: the pill has rolled along the walls and
// rests against them, touching, and the world steps every frame.
bool startPillMaze(GameWorld& w) {
    seedForMaze2();
    w.run(dokkly::PillMazeScene::scene(), 0.5);
    w.drag(0.5f, 0.5f, 0.53f, 0.47f, 10);
    w.step(3);
    return running<dokkly::PillMazeScene>() != nullptr;
}

// Where the stomach's torch circles (window points).
eng::Vec2 torchCentre;

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        // The buttons' idle motions are running.
        {"Title",
         [](GameWorld& w) {
             w.run(dokkly::MainMenuScene::scene(), 2.0);
             return running<dokkly::MainMenuScene>() != nullptr;
         }},
        // The back key's panel has grown in over the title screen.
        {"QuitDialog",
         [](GameWorld& w) {
             w.run(dokkly::MainMenuScene::scene(), 1.5);
             w.key(eng::Key::Back);
             w.step(1.5);
             auto* title = running<dokkly::MainMenuScene>();
             return title && title->exitDialog;
         }},
        // Both patients idle, the column closed.
        {"PatientSelection",
         [](GameWorld& w) {
             w.run(dokkly::CharacterSelection::scene(), 2.0);
             return running<dokkly::CharacterSelection>() != nullptr;
         }},
        // The common button column open below the menu button (every screen has it).
        {"SelectionColumn",
         [](GameWorld& w) {
             w.run(dokkly::CharacterSelection::scene(), 2.0);
             w.tap(0.2f, 0.925f);
             w.step(0.5);
             auto* selection = running<dokkly::CharacterSelection>();
             return selection && selection->isMenuOpen();
         }},
        // Everyone has arrived: the patient cries (two tear emitters), the arrow wobbles.
        {"Reception",
         [](GameWorld& w) {
             dokkly::GameManager::sharedGameManager()->characterPrefix = "fiona_";
             w.run(dokkly::DocTableScene::scene(), 4.5);
             auto* reception = running<dokkly::DocTableScene>();
             return reception && reception->nextButton;
         }},
        // The thermometer station after the sob: the wobbling thermometer and the arrow above it
        // wait for the drag, the tears run.
        {"Thermometer",
         [](GameWorld& w) {
             dokkly::GameManager::sharedGameManager()->characterPrefix = "fiona_";
             w.run(dokkly::tempratureScene::scene(), 6.0);
             auto* station = running<dokkly::tempratureScene>();
             return station && station->thermometer && !station->isDragging();
         }},
        // The throat check after the spatula has gone into the mouth: the two bacteria hop,
        // blink, swell and change colour, the next arrow wobbles.
        {"Throat",
         [](GameWorld& w) {
             dokkly::GameManager::sharedGameManager()->characterPrefix = "fiona_";
             w.run(dokkly::throatScene::scene(), 0.5);
             auto* station = running<dokkly::throatScene>();
             if (!station || !station->spatula) return false;
             eng::Director& director = eng::Director::shared();
             eng::Vec2 p = station->spatula->getPosition();
             director.queueTouch(eng::TouchPhase::Began, 0, p);
             w.step(1.0 / 60);
             for (int i = 0; i < 12 && station->isTouchEnabled(); ++i) {
                 p.y -= 0.05f * director.getWinSize().height;
                 director.queueTouch(eng::TouchPhase::Moved, 0, p);
                 w.step(1.0 / 60);
             }
             director.queueTouch(eng::TouchPhase::Ended, 0, p);
             w.step(2.0);
             return station->bacteriumI && station->nextButton;
         }},
        // The blood pressure after the zoom: the body, the dial and the pump, the arrow bobbing.
        {"BloodPressure",
         [](GameWorld& w) {
             dokkly::GameManager::sharedGameManager()->characterPrefix = "fiona_";
             w.run(dokkly::BloodPressureScene::scene(), 1.5);
             auto* station = running<dokkly::BloodPressureScene>();
             return station && station->body && station->body->getScale() == 1;
         }},
        // The x-ray during its film: the dark layer over the window, the skeleton breathing
        // (scaled) with its blinking crack.
        {"Xray",
         [](GameWorld& w) {
             dokkly::GameManager::sharedGameManager()->characterPrefix = "fiona_";
             w.run(dokkly::XrayScene::scene(), 1.5);
             auto* station = running<dokkly::XrayScene>();
             if (!station || !station->xrayButton) return false;
             w.tap(0.5f * 180 / 768, 0.3f);
             w.step(1.5);
             return station->isXrayRunning();
         }},
        // The bone setting: the tray with its ten loose bones beside the legs and their targets.
        {"BoneSetting",
         [](GameWorld& w) {
             w.run(dokkly::OperationScene::scene(), 0.5);
             auto* station = running<dokkly::OperationScene>();
             return station && station->getRemaining() == 10;
         }},
        // The injection while the liquid empties: the turned syringe group with its progress
        // bar, the growing blood spot, the swinging bandage button.
        {"Injection",
         [](GameWorld& w) {
             w.run(dokkly::InjectionScene::scene(), 1.2);
             auto* station = running<dokkly::InjectionScene>();
             if (!station || !station->barrel) return false;
             w.tap(0.775f, 0.7446f);
             w.step(1.8);
             return station->liquidBar != nullptr;
         }},
        // The stomach hunt: the darkness with the torch in the middle over the five idling
        // bacteria (two emitters), the cross-hair's arrow pulsing.
        {"Stomach",
         [](GameWorld& w) {
             w.run(dokkly::TummyScene::scene(), 2.0);
             auto* hunt = running<dokkly::TummyScene>();
             return hunt && hunt->bacteriaReady && hunt->darkLayer;
         }},
        // The torch moving in a small circle, a finger move every frame: the darkness is drawn
        // again each frame (the dark picture, the hole cut into it, the layer over the stomach).
        {"StomachTorch",
         [](GameWorld& w) {
             eng::random::lockSeeds(1);
             w.run(dokkly::TummyScene::scene(), 2.0);
             auto* hunt = running<dokkly::TummyScene>();
             if (!hunt || !hunt->bacteriaReady || !hunt->holePicture) return false;
             torchCentre = hunt->convertToWorldSpace(hunt->holePicture->getPosition());
             eng::Director::shared().queueTouch(eng::TouchPhase::Began, 0, torchCentre);
             w.step(1.0 / 60);
             return hunt->dragging;
         },
         1.0 / 60.0,
         [](GameWorld&, int frame) {
             float a = float(frame) * 0.1f;
             float r = 0.02f * eng::Director::shared().getWinSize().width;
             eng::Director::shared().queueTouch(
                 eng::TouchPhase::Moved, 0,
                 {torchCentre.x + r * std::cos(a), torchCentre.y + r * std::sin(a)});
         }},
        // The stomach hunt locked onto a bacterium: the hole and the cross-hair on it, the inner
        // cross-hair half-way through its turn. The 1.2 s lock-on would end during the
        // measurement, so the frame is held at that moment.
        {"StomachLockOn",
         [](GameWorld& w) {
             w.run(dokkly::TummyScene::scene(), 2.0);
             auto* hunt = running<dokkly::TummyScene>();
             if (!hunt || !hunt->bacteriaReady || hunt->bacteriaList.empty()) return false;
             hunt->lockTarget = hunt->bacteriaList.front().get();
             hunt->focusBacteria();
             w.step(0.3);
             return hunt->killCount == 0 && hunt->innerCrosshair->isVisible();
         },
         0.0},
        // The pill maze, its world stepped once a frame with the pill against the walls.
        {"PillMaze", [](GameWorld& w) { return startPillMaze(w); }},
        // The pill throw: the patient walks and animates, the pill waits, the column is closed.
        {"PillThrow",
         [](GameWorld& w) {
             dokkly::GameManager::sharedGameManager()->characterPrefix = "fiona_";
             w.run(dokkly::PillThrowScene::scene(), 1.0);
             return running<dokkly::PillThrowScene>() != nullptr;
         }},
        // A pill in flight (a short flick, about 1.6 s in the air), tumbling and shrinking, while
        // the next pill grows in and the patient walks; held at that moment.
        {"PillThrowFlight",
         [](GameWorld& w) {
             dokkly::GameManager::sharedGameManager()->characterPrefix = "fiona_";
             w.run(dokkly::PillThrowScene::scene(), 1.0);
             auto* station = running<dokkly::PillThrowScene>();
             if (!station || !station->waitingPill) return false;
             eng::Node* pill = station->waitingPill;
             eng::Vec2 p = pill->getParent()->convertToWorldSpace(pill->getPosition());
             eng::Director& director = eng::Director::shared();
             director.queueTouch(eng::TouchPhase::Began, 0, p);
             w.step(1.0 / 60);
             if (!station->pillHeld) return false;
             for (int i = 0; i < 5; ++i) {
                 p.y += 8;
                 director.queueTouch(eng::TouchPhase::Moved, 0, p);
                 w.step(1.0 / 60);
             }
             // The fifth move threw it.
             const bool thrown =
                 station->moveCount == 5 && station->swipeEnd.y > station->swipeStart.y;
             director.queueTouch(eng::TouchPhase::Ended, 0, p);
             w.step(0.5);
             return thrown;
         },
         0.0},
        // The status board after a treatment: the board, the check marks, the cross-hairs.
        {"StatusBoard",
         [](GameWorld& w) {
             dokkly::GameManager::sharedGameManager()->characterPrefix = "fiona_";
             w.run(dokkly::StatusScene::scene(), 2.0);
             return running<dokkly::StatusScene>() != nullptr;
         }},
        // The heart station once it has opened: the body, the stethoscope's box, the arrow.
        {"Heart",
         [](GameWorld& w) {
             dokkly::GameManager::sharedGameManager()->characterPrefix = "fiona_";
             w.run(dokkly::stethScene::scene(), 2.0);
             auto* station = running<dokkly::stethScene>();
             return station && station->body;
         }},
        // The end of the visit during the doctor's first line: everyone has arrived, the line is
        // half revealed in its balloon (4.5 s after opening); held at that moment.
        {"EndOfVisitDialogue",
         [](GameWorld& w) {
             dokkly::GameManager::sharedGameManager()->characterPrefix = "fiona_";
             w.run(dokkly::EndGameScene::scene(), 4.5);
             auto* end = running<dokkly::EndGameScene>();
             return end && end->dialogueText;
         },
         0.0},
        // The end of the visit once its dialogue is over: the four figures in place, the
        // replay and share buttons wobbling beside the picture button.
        {"EndOfVisit",
         [](GameWorld& w) {
             dokkly::GameManager::sharedGameManager()->characterPrefix = "fiona_";
             w.run(dokkly::EndGameScene::scene(), 13.0);
             auto* end = running<dokkly::EndGameScene>();
             return end && end->buttonMenu;
         }},
    };
    return all;
}

struct Size {
    int width, height;
};

// Frames of a screen recorded for its draw lists.
constexpr int kRecordedFrames = 120;
constexpr Size kSizes[] = {{600, 800}, {768, 1024}};

std::string runName(const Screen& s, Size size, const char* side) {
    return "BM_Screen/" + std::string(s.name) + "/" + std::to_string(size.width) + "x" +
           std::to_string(size.height) + "/" + side;
}

void addCounters(benchmark::State& state, const eng::Renderer::Stats& st) {
    state.counters["copies"] = st.copies;
    state.counters["copiesEx"] = st.copiesEx;
    state.counters["geometry"] = st.geometry;
    state.counters["fills"] = st.fills;
    state.counters["culled"] = st.culled;
}

void engineFrame(benchmark::State& state, const Screen& screen, Size size,
                 eng::Renderer::Kind kind = eng::Renderer::Kind::Sdl) {
    GameWorld world(size.width, size.height, kind);
    if (!world.ok()) {
        state.SkipWithError("no offscreen surface");
        return;
    }
    if (!screen.start(world)) {
        state.SkipWithError("the screen did not reach its steady state");
        return;
    }
    eng::Director& director = eng::Director::shared();
    int frame = 0;
    for (auto _ : state) {
        if (screen.everyFrame) screen.everyFrame(world, frame++);
        director.drawFrame(screen.frameSeconds);
        world.renderer().finish();
    }
    const eng::Renderer::Stats& st = world.renderer().stats();
    if (kind == eng::Renderer::Kind::Gles) {
        state.counters["drawCalls"] = st.drawCalls;
        state.counters["runs"] = st.runs;
        state.counters["quads"] = st.quads;
    } else {
        addCounters(state, st);
    }
}

void sdlFrame(benchmark::State& state, const Screen& screen, Size size) {
    GameWorld world(size.width, size.height);
    if (!world.ok()) {
        state.SkipWithError("no offscreen surface");
        return;
    }
    if (!screen.start(world)) {
        state.SkipWithError("the screen did not reach its steady state");
        return;
    }
    // The same frames as the engine side draws, one after the other (two seconds of a steady
    // state, whose motions draw a different list every frame), replayed in turn: one frame
    // alone may be a cheap or a dear one.
    std::vector<eng::DrawRecording> recordings(static_cast<size_t>(kRecordedFrames));
    size_t calls = 0;
    eng::SdlRenderer& renderer = eng::sdlOf(world.renderer());
    for (int i = 0; i < kRecordedFrames; ++i) {
        if (screen.everyFrame) screen.everyFrame(world, i);
        renderer.setRecording(&recordings[size_t(i)]);
        eng::Director::shared().drawFrame(screen.frameSeconds);
        calls += recordings[size_t(i)].calls.size();
    }
    renderer.setRecording(nullptr);
    SDL_Renderer* sdl = renderer.sdlRenderer();
    size_t next = 0;
    for (auto _ : state) {
        recordings[next].replay(sdl);
        SDL_RenderFlush(sdl);
        next = next + 1 < recordings.size() ? next + 1 : 0;
    }
    state.counters["calls"] = double(calls) / kRecordedFrames;
}

// The pill maze's world step alone (10 and 10 iterations), in the maze's steady state: what the
// physics takes of the maze's whole frame.
std::string worldStepName(Size size) {
    return "BM_PillMazeWorldStep/" + std::to_string(size.width) + "x" + std::to_string(size.height);
}

void worldStep(benchmark::State& state, Size size) {
    GameWorld world(size.width, size.height);
    dokkly::PillMazeScene* maze =
        world.ok() && startPillMaze(world) ? running<dokkly::PillMazeScene>() : nullptr;
    if (!maze) {
        state.SkipWithError("the pill maze did not reach its steady state");
        return;
    }
    for (auto _ : state) maze->world->step(1.0f / 60, 10, 10);
}

bool registerScreens() {
    using dokkly::bench::budget;
    using dokkly::bench::kFrameBudget;
    using dokkly::bench::ratio;
    for (const Screen& s : screens()) {
        for (Size size : kSizes) {
            std::string engine = runName(s, size, "engine"), sdl = runName(s, size, "sdl");
            std::string gles = runName(s, size, "gles");
            benchmark::RegisterBenchmark(engine.c_str(), [&s, size](benchmark::State& st) {
                engineFrame(st, s, size);
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(sdl.c_str(), [&s, size](benchmark::State& st) {
                sdlFrame(st, s, size);
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(gles.c_str(), [&s, size](benchmark::State& st) {
                engineFrame(st, s, size, eng::Renderer::Kind::Gles);
            })->Unit(benchmark::kMillisecond);
            std::string label = std::string(s.name) + " " + std::to_string(size.width) + "x" +
                                std::to_string(size.height);
            ratio(engine, sdl, 1.15, label + ": frame / its draw list straight to SDL");
            // A quarter of the frame here leaves room for a phone several times slower.
            budget(engine, kFrameBudget, 0.25, label + ": frame / 16.7 ms");
            // llvmpipe rasterises on the CPU behind a GPU's pipeline (its threads, a fence at
            // every finish): its frame costs several milliseconds whatever the screen, so against
            // the SDL frame it says little about a phone. Its draw calls against the runs (the
            // counters) show the batching; the frame itself must still fit a 60 Hz frame.
            budget(gles, kFrameBudget, 1.0, label + ": frame on GLES (llvmpipe) / 16.7 ms");
        }
    }
    for (Size size : kSizes) {
        std::string step = worldStepName(size);
        benchmark::RegisterBenchmark(step.c_str(), [size](benchmark::State& st) {
            worldStep(st, size);
        })->Unit(benchmark::kMillisecond);
        const Screen* maze = nullptr;
        for (const Screen& s : screens()) {
            if (std::string(s.name) == "PillMaze") maze = &s;
        }
        if (!maze) continue;
        ratio(step, runName(*maze, size, "engine"), 0.1,
              "PillMaze " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                  ": world step / the maze's whole frame");
    }
    return true;
}

const bool kRegistered = registerScreens();

}  // namespace
