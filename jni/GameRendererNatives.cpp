// The renderer natives of the engine's Java class dokkly/engine/GameRenderer: the host's render
// thread starts the game, steps its frames and hands it touches, keys and the application's trips
// to the background.
//
// The render thread is the engine thread: nativeInit and nativeDrawFrame make the thread that
// calls them the engine thread (a host may move rendering to a new thread after a context loss).
// Touches, keys and the director's part of pause and resume that arrive on any other thread are
// copied and posted to the engine-thread queue, which the next frame drains first. The sound's
// part of pause and resume is done at once on the calling thread (the audio engine's lock).
//
// The frame that ends the director (the menu key, the quit dialog's yes) is followed by one call
// of GameActivity.finishGame, and every native after it is ignored (GameEnd.h).
//
// Drawing. When the host gives the director no backend, nativeInit opens one: with OpenGL ES 2 in
// the EGL context current on the render thread (the phone's: the host made it for its surface);
// when none is current (a JVM on a desktop), in an EGL surfaceless context of the natives' own,
// the stand-in for the host's surface; where EGL is missing, on SDL's offscreen surface. The
// host program may ask for SDL or GLES (setRenderer; the DOKKLY_RENDERER variable, "sdl" or
// "gles", does the same for a JVM). A later nativeInit means the context was recreated: the
// backend forgets the lost GL objects and sets itself up in the new one, and every picture is
// loaded again.
//
// Depends on the director, the backend, the texture cache, the notification centre, the audio
// engine and the game's AppDelegate.
#include <jni.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/java/EngineThreadQueue.h"
#include "engine/platform/Backend.h"
#include "engine/platform/gles/EglContext.h"
#include "engine/res/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"
#include "jni/GameEnd.h"
#include "jni/RendererHost.h"
#include "visit/AppDelegate.h"

namespace {

struct NativeState {
    std::unique_ptr<AppDelegate> app;
    dokkly::host::RendererChoice choice = dokkly::host::RendererChoice::Auto;
    // The context the natives made because the host had none current (the stand-in surface).
    std::unique_ptr<eng::EglContext> ownContext;
    // The surface the natives opened because the host gave the director none.
    std::unique_ptr<eng::Backend> offscreen;
    double frameDelta = 1.0 / 60.0;
    bool draw = true;
};

NativeState& state() {
    static NativeState* s = new NativeState();
    return *s;
}

std::atomic<std::thread::id> engineThread{};

void becomeEngineThread() {
    engineThread.store(std::this_thread::get_id());
}

// Runs `fn` now on the engine thread, or posts it there from any other thread (and before the
// engine thread is known, so it runs at the first frame).
void onEngineThread(std::function<void()> fn) {
    if (engineThread.load() == std::this_thread::get_id()) {
        fn();
    } else {
        eng::EngineThreadQueue::shared().post(std::move(fn));
    }
}

// The renderer asked for: the host program's choice, else DOKKLY_RENDERER, else Auto.
dokkly::host::RendererChoice wantedRenderer() {
    using C = dokkly::host::RendererChoice;
    if (state().choice != C::Auto) return state().choice;
    const char* env = std::getenv("DOKKLY_RENDERER");
    if (env && std::strcmp(env, "sdl") == 0) return C::Sdl;
    if (env && std::strcmp(env, "gles") == 0) return C::Gles;
    if (env && *env) eng::logOnce("dokkly-renderer-env", "DOKKLY_RENDERER=%s ignored", env);
    return C::Auto;
}

// The backend for a host that gave the director none (see the file comment).
std::unique_ptr<eng::Backend> openBackend(int width, int height) {
    NativeState& s = state();
    if (wantedRenderer() != dokkly::host::RendererChoice::Sdl) {
        if (!eng::EglContext::anyCurrent()) s.ownContext = eng::EglContext::create();
        if (eng::EglContext::anyCurrent()) {
            if (auto gles = eng::Backend::createOnCurrentContext(width, height)) {
                eng::log("nativeInit: drawing with OpenGL ES 2%s",
                         s.ownContext ? " in a surfaceless context of its own" : "");
                return gles;
            }
        }
        s.ownContext.reset();
        eng::log("nativeInit: no OpenGL ES 2 here; drawing on an offscreen SDL surface");
    }
    return eng::Backend::createOffscreen(width, height);
}

// The natives' own context, current on the calling thread. A host may move rendering to a new
// thread; where the old one still holds the context, the new thread gets a new one, as a phone
// gives it: false then, and the GPU state must be recreated.
bool ownContextHere() {
    NativeState& s = state();
    if (!s.ownContext || eng::EglContext::anyCurrent() || s.ownContext->makeCurrent()) return true;
    eng::log("nativeInit: the render thread moved; a new context for it");
    s.ownContext = eng::EglContext::create();
    return false;
}

// Every GPU object comes back in the context now current (nativeInit after a lost context).
// Pictures no screen holds any more are dropped rather than decoded again: they come back from
// their files when a screen asks for them.
void recreateGpuState() {
    if (eng::Backend* backend = eng::Director::shared().getBackend()) backend->contextRecreated();
    eng::TextureCache::shared().removeUnusedTextures();
    eng::TextureCache::shared().reloadAllTextures();
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                  jint height) {
    if (dokkly::host::ignoredAfterEnd("nativeInit")) return;
    becomeEngineThread();
    NativeState& s = state();
    eng::Director& director = eng::Director::shared();
    if (s.app) {
        // The rendering context was recreated: GPU state comes back, the game stays as it is
        // (also its frame size: the game is laid out once, for the first surface).
        eng::Size frame = director.getFrameSize();
        if (width != static_cast<jint>(frame.width) || height != static_cast<jint>(frame.height)) {
            eng::log("nativeInit: new surface %d x %d; the game keeps its frame of %d x %d",
                     static_cast<int>(width), static_cast<int>(height),
                     static_cast<int>(frame.width), static_cast<int>(frame.height));
        }
        ownContextHere();
        recreateGpuState();
        eng::NotificationCenter::shared().post("event_come_to_foreground");
        return;
    }
    if (width <= 0 || height <= 0) {
        eng::log("nativeInit: frame size %d x %d refused", static_cast<int>(width),
                 static_cast<int>(height));
        return;
    }
    if (!director.getBackend()) {
        s.offscreen = openBackend(width, height);
        if (s.offscreen) director.setBackend(s.offscreen.get());
    }
    director.setFrameSize(eng::Size(static_cast<float>(width), static_cast<float>(height)));
    // Opens the audio device unless the host already did (the desktop program, with --mute).
    eng::AudioEngine::shared().init(false);
    s.app = std::make_unique<AppDelegate>();
    s.app->applicationDidFinishLaunching();
}

JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeDrawFrame(JNIEnv*, jclass) {
    if (dokkly::host::ignoredAfterEnd("nativeDrawFrame")) return;
    becomeEngineThread();
    NativeState& s = state();
    if (!s.app) {
        eng::logOnce("nativeDrawFrame-before-init", "nativeDrawFrame before nativeInit ignored");
        return;
    }
    if (!ownContextHere()) recreateGpuState();
    eng::Director::shared().drawFrame(s.frameDelta, s.draw);
    dokkly::host::finishIfEnded();
}

JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativePause(JNIEnv*, jclass) {
    if (dokkly::host::ignoredAfterEnd("nativePause")) return;
    // At once, on this thread: a host that pauses from its UI thread may draw no frame before
    // it comes back.
    eng::AudioEngine::shared().enterBackground();
    onEngineThread([] {
        if (state().app) state().app->applicationDidEnterBackground();
    });
}

JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeResume(JNIEnv*, jclass) {
    if (dokkly::host::ignoredAfterEnd("nativeResume")) return;
    eng::AudioEngine::shared().enterForeground();
    onEngineThread([] {
        if (state().app) state().app->applicationWillEnterForeground();
    });
}

JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeTouch(JNIEnv*, jclass, jint action,
                                                                   jint pointerId, jfloat x,
                                                                   jfloat y) {
    if (dokkly::host::ignoredAfterEnd("nativeTouch")) return;
    static constexpr eng::TouchPhase kPhases[] = {eng::TouchPhase::Began, eng::TouchPhase::Moved,
                                                  eng::TouchPhase::Ended,
                                                  eng::TouchPhase::Cancelled};
    if (action < 0 || action > 3) {
        eng::log("nativeTouch: unknown action %d ignored", static_cast<int>(action));
        return;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
        eng::log("nativeTouch: location is not a number; ignored");
        return;
    }
    eng::TouchPhase phase = kPhases[action];
    int id = pointerId;
    eng::Vec2 pixels(x, y);
    onEngineThread(
        [phase, id, pixels] { eng::Director::shared().queueFrameTouch(phase, id, pixels); });
}

JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeKey(JNIEnv*, jclass, jint keyCode) {
    if (dokkly::host::ignoredAfterEnd("nativeKey")) return;
    // Android's key codes.
    constexpr jint kBack = 4, kMenu = 82;
    if (keyCode != kBack && keyCode != kMenu) {
        eng::log("nativeKey: key code %d ignored", static_cast<int>(keyCode));
        return;
    }
    eng::Key key = keyCode == kBack ? eng::Key::Back : eng::Key::Menu;
    onEngineThread([key] { eng::Director::shared().queueKey(key); });
}

}  // extern "C"

namespace dokkly::host {

void setRenderer(RendererChoice choice) {
    state().choice = choice;
}

bool loseOwnContext() {
    NativeState& s = state();
    if (!s.ownContext) return false;
    // What the phone does to an app in the background: the context and everything in it go.
    s.ownContext.reset();
    s.ownContext = eng::EglContext::create();
    return s.ownContext != nullptr;
}

void setFrameDelta(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        eng::log("setFrameDelta: %g s refused", seconds);
        return;
    }
    state().frameDelta = seconds;
}

void setDrawEnabled(bool draw) {
    state().draw = draw;
}

void redrawFrame() {
    if (!state().app) return;
    eng::Director::shared().drawScene();
}

bool restartGame() {
    NativeState& s = state();
    if (!s.app) return false;
    eng::Director::shared().reset();
    dokkly::host::forgetEnd();
    s.app->applicationDidFinishLaunching();
    return true;
}

bool hasApplication() {
    return state().app != nullptr;
}

void shutdown() {
    NativeState& s = state();
    eng::Director& director = eng::Director::shared();
    director.reset();
    dokkly::host::forgetEnd();
    s.app.reset();
    eng::EngineThreadQueue::shared().clear();
    if (s.offscreen) {
        director.setBackend(nullptr);
        s.offscreen.reset();
    }
    s.ownContext.reset();
}

}  // namespace dokkly::host
