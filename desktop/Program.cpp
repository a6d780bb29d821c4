#include "desktop/Program.h"

#include <jni.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "desktop/AdsSimulator.h"
#include "desktop/Monkey.h"
#include "desktop/PlatformSide.h"
#include "desktop/Reports.h"
#include "desktop/ScriptPlayer.h"
#include "desktop/Trace.h"
#include "dokkly/Services.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/java/LocalJvm.h"
#include "engine/platform/Backend.h"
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
    void contextLost() override { natives_.init(); }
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

private:
    const Natives& natives_;
    const Options& options_;
};

// Centres of the buttons a child could press on the running screen.
std::vector<std::pair<double, double>> visibleButtons() {
    std::vector<std::pair<double, double>> out;
    eng::Scene* scene = eng::Director::shared().getRunningScene();
    if (!scene) return out;
    eng::Size win = eng::Director::shared().getWinSize();
    std::vector<eng::Node*> stack{scene};
    while (!stack.empty()) {
        eng::Node* node = stack.back();
        stack.pop_back();
        if (!node->isVisible()) continue;
        auto* item = dynamic_cast<eng::MenuItem*>(node);
        auto* menu = item ? dynamic_cast<eng::Menu*>(item->getParent()) : nullptr;
        if (item && item->isTouchable() && (!menu || menu->isEnabled())) {
            eng::Size s = item->getContentSize();
            eng::Vec2 c = item->convertToWorldSpace({s.width / 2, s.height / 2});
            if (c.x >= 0 && c.y >= 0 && c.x <= win.width && c.y <= win.height) {
                out.emplace_back(c.x, c.y);
            }
        }
        for (const auto& child : node->getChildren()) stack.push_back(child.get());
    }
    return out;
}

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

std::string defaultResources() {
    if (const char* env = std::getenv("DOKKLY_RESOURCES"); env && *env) return env;
#ifdef DOKKLY_DEFAULT_RESOURCES
    return DOKKLY_DEFAULT_RESOURCES;
#else
    return "resources";
#endif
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

}  // namespace

int runProgram(const Options& o, const std::vector<Command>& script) {
    Trace trace;
    if (!o.traceFile.empty()) {
        std::error_code ec;
        std::filesystem::path parent = std::filesystem::path(o.traceFile).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    }
    if (!o.traceFile.empty() && !trace.open(o.traceFile)) {
        std::fprintf(stderr, "dokkly: option --trace: cannot write '%s'\n", o.traceFile.c_str());
        return 2;
    }
    trace.addSecret(dokkly::services::chartboostAppSignature);

    if (o.seed) {
        // Fixes both generators for the whole run: whatever the launch seeds them with is then
        // ignored, so every random choice repeats.
        eng::random::lockSeeds(static_cast<uint64_t>(*o.seed));
    }
    eng::FileUtils::shared().setContentRoot(o.resourcesDir.empty() ? defaultResources()
                                                                   : o.resourcesDir);
    Hooks hooks(trace);

    bool headless = o.headless;
    std::unique_ptr<eng::Backend> window;
    if (!headless) {
        window = eng::Backend::createWindow(o.width, o.height, "Dokkly");
        if (!window) {
            eng::log("dokkly: no window could be opened; running headless");
            headless = true;
        } else {
            eng::Director::shared().setBackend(window.get());
        }
    }

    eng::java::LocalJvm jvm;
    AdsSimulator ads(o.ads, headless ? AdsSimulator::Clock::Game : AdsSimulator::Clock::Wall);
    PlatformSide platform(jvm, {headless, !headless && o.monkeyEvents == 0, o.galleryDir,
                                trace.isOpen() ? &trace : nullptr, &ads});
    if (!headless) ads.setShownCallback(showTestCard);
    JNI_OnLoad(jvm.vm(), nullptr);
    eng::AudioEngine::shared().init(o.mute);

    Natives natives{jvm.env(), o.width, o.height};
    natives.init();
    if (!dokkly::host::hasApplication()) {
        std::fprintf(stderr, "dokkly: the game could not start\n");
        dokkly::host::shutdown();
        return 1;
    }

    ScriptPlayer player(expandCommands(script, o.width, o.height));
    std::optional<Monkey> monkey;
    if (o.monkeyEvents > 0) {
        monkey.emplace(o.seed ? static_cast<uint64_t>(*o.seed) : 1u, o.monkeyEvents, o.width,
                       o.height);
    }
    if (headless && script.empty() && !monkey) {
        eng::log("dokkly: headless with no script and no --monkey: nothing to play");
    }
    NativeSink sink(natives, o);
    double clock = 0;
    uint64_t frame = 0;
    using Steady = std::chrono::steady_clock;
    Steady::time_point last = Steady::now();
    std::vector<eng::InputEvent> events;

    for (;;) {
        // The script first, then the monkey's events, one at a time as the screens change.
        bool due = player.beforeFrame(sink);
        while (!due && !sink.quitRequested && monkey && monkey->remaining() > 0) {
            player.append(monkey->next(visibleButtons()));
            due = player.beforeFrame(sink);
        }
        if (sink.quitRequested) break;
        double dt = kHeadlessFrame;
        bool draw = true;
        if (headless) {
            if (!due) break;
            draw = frame % static_cast<uint64_t>(o.drawEvery) == 0;
        } else {
            events.clear();
            window->pollEvents(events);
            for (const eng::InputEvent& e : events) {
                using T = eng::InputEvent::Type;
                switch (e.type) {
                    case T::TouchBegan:
                        natives.touch(0, e.pointerId, e.location.x, e.location.y);
                        break;
                    case T::TouchMoved:
                        natives.touch(1, e.pointerId, e.location.x, e.location.y);
                        break;
                    case T::TouchEnded:
                        natives.touch(2, e.pointerId, e.location.x, e.location.y);
                        break;
                    case T::TouchCancelled:
                        natives.touch(3, e.pointerId, e.location.x, e.location.y);
                        break;
                    case T::BackKey:
                        natives.key(4);
                        break;
                    case T::MenuKey:
                        natives.key(82);
                        break;
                    case T::EnterBackground:
                        natives.pause();
                        break;
                    case T::EnterForeground:
                        natives.resume();
                        break;
                }
            }
            // Real time, within reason: a stall (a debugger, a dragged window) is not replayed.
            Steady::time_point now = Steady::now();
            dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.001, 0.1);
            last = now;
        }
        clock += dt;
        trace.setTime(clock);
        dokkly::host::setFrameDelta(dt);
        dokkly::host::setDrawEnabled(draw);
        natives.drawFrame();
        sink.lastFrameDrawn = draw;
        ads.advance(dt);
        if (platform.hasPendingPictures()) {
            if (!draw) dokkly::host::redrawFrame();
            sink.lastFrameDrawn = true;
            platform.writePendingPictures();
        }
        ++frame;

        if (eng::Director::shared().hasEnded()) {
            if (monkey && (monkey->remaining() > 0 || !player.empty())) {
                eng::log("dokkly: the game ended; starting it again");
                dokkly::host::restartGame();
            } else {
                break;
            }
        }
        if (!headless) {
            // The game's frame interval (1/60 s); the renderer may wait for the display as well.
            double interval = eng::Director::shared().getAnimationInterval();
            double spent = std::chrono::duration<double>(Steady::now() - last).count();
            if (spent < interval) {
                std::this_thread::sleep_for(std::chrono::duration<double>(interval - spent));
            }
        }
    }

    dokkly::host::shutdown();
    eng::Director::shared().setBackend(nullptr);
    window.reset();
    eng::AudioEngine::shared().shutdown();
    return 0;
}

}  // namespace desktop
