#include "desktop/Program.h"

#include <jni.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "desktop/AdsSimulator.h"
#include "desktop/Json.h"
#include "desktop/Monkey.h"
#include "desktop/PlatformSide.h"
#include "desktop/Reports.h"
#include "desktop/ScriptPlayer.h"
#include "desktop/Survey.h"
#include "desktop/Trace.h"
#include "dokkly/Services.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/java/LocalJvm.h"
#include "engine/platform/Backend.h"
#include "engine/platform/gles/EglContext.h"
#include "engine/res/FileUtils.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "jni/RendererHost.h"

extern "C" {
jint JNI_OnLoad(JavaVM* vm, void* reserved);
void Java_dokkly_engine_GameRenderer_nativeInit(JNIEnv*, jclass, jint, jint);
void Java_dokkly_engine_GameRenderer_nativeDrawFrame(JNIEnv*, jclass);
void Java_dokkly_engine_GameRenderer_nativePause(JNIEnv*, jclass);
void Java_dokkly_engine_GameRenderer_nativeResume(JNIEnv*, jclass);
void Java_dokkly_engine_GameRenderer_nativeTouch(JNIEnv*, jclass, jint, jint, jfloat, jfloat);
void Java_dokkly_engine_GameRenderer_nativeKey(JNIEnv*, jclass, jint);
}

namespace desktop {
namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;

// The natives, called the way the Java side calls them (static methods: no class object here).
struct Natives {
    JNIEnv* env;
    int width, height;

    void init() const { Java_dokkly_engine_GameRenderer_nativeInit(env, nullptr, width, height); }
    void drawFrame() const { Java_dokkly_engine_GameRenderer_nativeDrawFrame(env, nullptr); }
    void pause() const { Java_dokkly_engine_GameRenderer_nativePause(env, nullptr); }
    void resume() const { Java_dokkly_engine_GameRenderer_nativeResume(env, nullptr); }
    // `x`, `y` in window points from the lower-left; the native takes pixels from the top-left.
    void touch(int action, int id, double x, double y) const {
        Java_dokkly_engine_GameRenderer_nativeTouch(
            env, nullptr, action, id, static_cast<jfloat>(x), static_cast<jfloat>(height - y));
    }
    void key(int code) const { Java_dokkly_engine_GameRenderer_nativeKey(env, nullptr, code); }
};

// Script and monkey events, delivered through the natives.
class NativeSink : public InputSink {
public:
    NativeSink(const Natives& natives, const Options& options)
        : natives_(natives), options_(options) {}

    void touch(int action, double x, double y) override { natives_.touch(action, 0, x, y); }
    void key(int code) override { natives_.key(code); }
    void background() override { natives_.pause(); }
    void foreground() override { natives_.resume(); }
    // The host's part of a lost context (the rendering context destroyed and a new one made,
    // where the run has one), then the renderer native init again.
    void contextLost() override {
        if (loseContext) loseContext();
        natives_.init();
    }
    void report(const std::string& name, const std::vector<ReportArg>& args) override {
        sendReport(natives_.env, name, args);
    }
    void capture(const std::string& name) override {
        // A frame that was skipped (--draw-every) is drawn now, without stepping time.
        if (!lastFrameDrawn) dokkly::host::redrawFrame();
        lastFrameDrawn = true;
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::create_directories(options_.screenshotsDir, ec);
        std::string file = name;
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) file += ".png";
        std::string path = (fs::path(options_.screenshotsDir) / file).string();
        eng::Backend* backend = eng::Director::shared().getBackend();
        if (backend && backend->saveFramePng(path)) {
            eng::log("capture: saved %s", path.c_str());
        } else {
            eng::log("capture: %s could not be saved", path.c_str());
        }
    }
    void quit() override { quitRequested = true; }

    bool quitRequested = false;
    bool lastFrameDrawn = false;
    std::function<void()> loseContext;

private:
    const Natives& natives_;
    const Options& options_;
};

// In a window, a shown interstitial appears as a test card over the running screen for a few
// seconds (it takes no touches: the game beneath goes on as it would behind a real ad's view).
void showTestCard(int networkId, const std::string& placement) {
    constexpr int kCardTag = 0x7e57ad;
    constexpr float kSeconds = 2.5f;
    eng::Scene* scene = eng::Director::shared().getRunningScene();
    if (!scene) return;
    scene->removeChildByTag(kCardTag);
    eng::Size win = eng::Director::shared().getWinSize();
    eng::Ref<eng::ColorLayer> card = eng::ColorLayer::create({20, 20, 40, 210});
    if (!card) return;
    std::string text = "Test ad\nnetwork " + std::to_string(networkId) + "\n" + placement;
    if (eng::Ref<eng::Label> label =
            eng::Label::create(text, "Fonts/GROBOLD.ttf", win.height / 16)) {
        label->setPosition(win.width / 2, win.height / 2);
        card->addChild(label);
    }
    eng::ColorLayer* shown = card.get();
    card->scheduleOnce([shown](float) { shown->removeFromParent(); }, kSeconds, "test-card");
    scene->addChild(card, 1 << 30, kCardTag);
}

// Everything the run installs into the engine, removed again in reverse order when it ends.
struct Hooks {
    explicit Hooks(Trace& trace) {
        if (!trace.isOpen()) return;
        installed = true;
        eng::setLogSink([&trace](const std::string& line) { trace.log(line); });
        eng::AudioEngine::shared().setRecorder(
            [&trace](const eng::AudioEngine::Event& e) { trace.sound(e.op, e.file, e.loop); });
        eng::Director::shared().setSceneStartedHook(
            [&trace](const std::string& name, eng::Scene*) { trace.scene(name); });
    }
    ~Hooks() {
        if (!installed) return;
        eng::Director::shared().setSceneStartedHook({});
        eng::AudioEngine::shared().setRecorder({});
        eng::setLogSink({});
    }
    bool installed = false;
};

// Opens the trace file when one is asked for (its folder is created first). False, with a
// message, when it cannot be written.
bool openTrace(const Options& o, Trace& trace) {
    trace.addSecret(dokkly::services::chartboostAppSignature);
    if (o.traceFile.empty()) return true;
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(o.traceFile).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (trace.open(o.traceFile)) return true;
    std::fprintf(stderr, "dokkly: option --trace: cannot write %s\n",
                 quotedExcerpt(o.traceFile, 200).c_str());
    return false;
}

// The settings that hold for the whole run, before anything is loaded: locked random seeds
// and the content root.
void prepareEngine(const Options& o) {
    if (o.seed) {
        // Fixes both generators for the whole run: whatever the launch seeds them with is then
        // ignored, so every random choice repeats.
        eng::random::lockSeeds(static_cast<uint64_t>(*o.seed));
    }
    eng::FileUtils::shared().setContentRoot(contentRoot(o));
}

// The window the director draws into, or none when the run is headless (asked for, or no
// window could be opened).
std::unique_ptr<eng::Backend> openWindow(const Options& o) {
    if (o.headless) return nullptr;
    const eng::Renderer::Kind kind =
        o.renderer == RendererKind::Gles ? eng::Renderer::Kind::Gles : eng::Renderer::Kind::Sdl;
    std::unique_ptr<eng::Backend> window =
        eng::Backend::createWindow(o.width, o.height, "Dokkly", kind);
    if (!window) {
        eng::log("dokkly: no window could be opened; running headless");
        return nullptr;
    }
    eng::Director::shared().setBackend(window.get());
    return window;
}

// One run of the game, from the library load to the shutdown: the host's side of the natives,
// the platform side, the script and the monkey. Lives on runProgram's stack; start() once, then
// frame() until it returns false.
class Run {
public:
    Run(const Options& o, const std::vector<Command>& script, Trace& trace)
        : o_(o),
          window_(openWindow(o)),
          headless_(!window_),
          ads_(o.ads, headless_ ? AdsSimulator::Clock::Game : AdsSimulator::Clock::Wall),
          platform_(jvm_, {headless_, !headless_ && o.monkeyEvents == 0, o.galleryDir,
                           trace.isOpen() ? &trace : nullptr, &ads_}),
          trace_(trace),
          natives_{jvm_.env(), o.width, o.height},
          player_(expandCommands(script, o.width, o.height)),
          sink_(natives_, o) {
        if (o.monkeyEvents > 0) {
            monkey_.emplace(o.seed ? static_cast<uint64_t>(*o.seed) : 1u, o.monkeyEvents, o.width,
                            o.height);
        }
        if (headless_ && script.empty() && !monkey_) {
            eng::log("dokkly: headless with no script and no --monkey: nothing to play");
        }
    }

    // Closes the game, the window and the audio device, in that order.
    ~Run() {
        dokkly::host::shutdown();
        eng::Director::shared().setBackend(nullptr);
        window_.reset();
        hostContext_.reset();
        eng::AudioEngine::shared().shutdown();
    }

    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Loads the library into the stand-in's VM, opens the audio device and calls nativeInit.
    // False, with a message, when the game could not start.
    bool start() {
        if (!headless_) ads_.setShownCallback(showTestCard);
        chooseRenderer();
        JNI_OnLoad(jvm_.vm(), nullptr);
        eng::AudioEngine::shared().init(o_.mute);
        natives_.init();
        if (dokkly::host::hasApplication()) return true;
        std::fprintf(stderr, "dokkly: the game could not start\n");
        return false;
    }

    // One frame: the events due before it, the window's input, nativeDrawFrame and what follows
    // it. False when the run is over (a quit, the end of a headless script, the game's
    // finishGame).
    bool frame() {
        bool due = deliverDueEvents();
        if (sink_.quitRequested) return false;
        double dt = kHeadlessFrame;
        bool draw = true;
        if (headless_) {
            if (!due) return false;
            draw = frame_ % static_cast<uint64_t>(o_.drawEvery) == 0;
        } else {
            deliverWindowInput();
            dt = measureFrameTime();
        }
        drawFrame(dt, draw);
        if (platform_.takeFinishRequest() && !restartAfterEnd()) return false;
        if (!headless_) waitForFrameInterval();
        return true;
    }

    // The monkey's closing summary: its events and the screens it reached (stdout).
    void printMonkeySummary() const {
        if (monkey_) tally_.print(stdout, monkey_->sent());
    }

private:
    // Headless, the program plays the host's surface as a phone has it: with GLES an EGL
    // surfaceless context current on this thread, which nativeInit draws into, and which a
    // `context-lost` destroys and makes anew; with SDL nothing (nativeInit opens SDL's offscreen
    // surface). A window loses its own GL context.
    void chooseRenderer() {
        if (!headless_) {
            sink_.loseContext = [this] { window_->loseContext(); };
            return;
        }
        if (o_.renderer == RendererKind::Gles) {
            hostContext_ = eng::EglContext::create();
            if (hostContext_) {
                dokkly::host::setRenderer(dokkly::host::RendererChoice::Gles);
                sink_.loseContext = [this] {
                    hostContext_.reset();
                    hostContext_ = eng::EglContext::create();
                };
                return;
            }
            eng::log("dokkly: no OpenGL ES 2 here; drawing with SDL");
        }
        dokkly::host::setRenderer(dokkly::host::RendererChoice::Sdl);
    }

    // The script first, then the monkey's events, one at a time as the screens change. True when
    // a frame should follow.
    bool deliverDueEvents() {
        bool due = player_.beforeFrame(sink_);
        while (!due && !sink_.quitRequested && monkey_ && monkey_->remaining() > 0) {
            player_.append(monkey_->next(surveyRunningScreen()));
            due = player_.beforeFrame(sink_);
        }
        return due;
    }

    // nativeTouch's action for a touch event: 0 down, 1 move, 2 up, 3 cancel.
    static int touchAction(eng::InputEvent::Type type) {
        using T = eng::InputEvent::Type;
        static_assert(int(T::TouchMoved) == int(T::TouchBegan) + 1 &&
                      int(T::TouchEnded) == int(T::TouchBegan) + 2 &&
                      int(T::TouchCancelled) == int(T::TouchBegan) + 3);
        return int(type) - int(T::TouchBegan);
    }

    // The mouse, keys and window events since the last frame, through the natives.
    void deliverWindowInput() {
        events_.clear();
        window_->pollEvents(events_);
        for (const eng::InputEvent& e : events_) {
            using T = eng::InputEvent::Type;
            switch (e.type) {
                case T::TouchBegan:
                case T::TouchMoved:
                case T::TouchEnded:
                case T::TouchCancelled:
                    natives_.touch(touchAction(e.type), e.pointerId, e.location.x, e.location.y);
                    break;
                case T::BackKey:
                    natives_.key(4);
                    break;
                case T::MenuKey:
                    natives_.key(82);
                    break;
                case T::EnterBackground:
                    natives_.pause();
                    break;
                case T::EnterForeground:
                    natives_.resume();
                    break;
            }
        }
    }

    // Real time since the last frame, within reason: a stall (a debugger, a dragged window) is
    // not replayed.
    double measureFrameTime() {
        Steady::time_point now = Steady::now();
        double dt = std::clamp(std::chrono::duration<double>(now - last_).count(), 0.001, 0.1);
        last_ = now;
        return dt;
    }

    // nativeDrawFrame with `dt` seconds, then the ads simulator's clock and the pictures the
    // frame asked for (drawn first if the frame was not).
    void drawFrame(double dt, bool draw) {
        clock_ += dt;
        trace_.setTime(clock_);
        dokkly::host::setFrameDelta(dt);
        dokkly::host::setDrawEnabled(draw);
        natives_.drawFrame();
        if (monkey_) tally_.frame(eng::Director::shared().getRunningScene(), monkey_->sent());
        sink_.lastFrameDrawn = draw;
        ads_.advance(dt);
        if (platform_.hasPendingPictures()) {
            if (!draw) dokkly::host::redrawFrame();
            sink_.lastFrameDrawn = true;
            platform_.writePendingPictures();
        }
        ++frame_;
    }

    // The game has ended and told the host so (finishGame). A monkey run with events left starts
    // it again (true); otherwise the run is over (false).
    bool restartAfterEnd() {
        if (!monkey_ || (monkey_->remaining() == 0 && player_.empty())) return false;
        eng::log("dokkly: the game ended; starting it again");
        dokkly::host::restartGame();
        tally_.restarted();
        return true;
    }

    // Sleeps out the rest of the game's frame interval (1/60 s); the renderer may wait for the
    // display as well.
    void waitForFrameInterval() const {
        double interval = eng::Director::shared().getAnimationInterval();
        double spent = std::chrono::duration<double>(Steady::now() - last_).count();
        if (spent < interval) {
            std::this_thread::sleep_for(std::chrono::duration<double>(interval - spent));
        }
    }

    using Steady = std::chrono::steady_clock;

    const Options& o_;
    std::unique_ptr<eng::Backend> window_;
    // The host's rendering context of a headless GLES run (see chooseRenderer).
    std::unique_ptr<eng::EglContext> hostContext_;
    bool headless_;
    eng::java::LocalJvm jvm_;
    AdsSimulator ads_;
    PlatformSide platform_;
    Trace& trace_;
    Natives natives_;
    ScriptPlayer player_;
    std::optional<Monkey> monkey_;
    ScreenTally tally_;
    NativeSink sink_;
    double clock_ = 0;
    uint64_t frame_ = 0;
    Steady::time_point last_ = Steady::now();
    std::vector<eng::InputEvent> events_;
};

}  // namespace

int runProgram(const Options& o, const std::vector<Command>& script) {
    Trace trace;
    if (!openTrace(o, trace)) return 2;
    prepareEngine(o);
    Hooks hooks(trace);
    Run run(o, script, trace);
    if (!run.start()) return 1;
    while (run.frame()) {
    }
    run.printMonkeySummary();
    return 0;
}

}  // namespace desktop
