// The SDL backend: window events become engine input, a window's frame reads back after it was
// shown, and the message box is a log line when headless. SDL events are pushed straight into
// SDL's queue, as the platform would deliver them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Renderer.h"

using namespace eng;
using T = InputEvent::Type;

namespace {

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void pushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void pushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

TEST(RenderBackend, MouseIsOneFingerInWindowPointsFromTheLowerLeft) {
    auto b = Backend::createOffscreen(300, 200);
    ASSERT_TRUE(b);
    std::vector<InputEvent> ev;
    b->pollEvents(ev);
    ev.clear();
    pushMouse(SDL_MOUSEMOTION, 5, 5);  // no button down: not a touch
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    pushMouse(SDL_MOUSEMOTION, 30, 50);
    pushMouse(SDL_MOUSEBUTTONUP, 40, 190);
    pushMouse(SDL_MOUSEBUTTONUP, 40, 190);  // a second release belongs to no touch
    b->pollEvents(ev);
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].type, T::TouchBegan);
    EXPECT_EQ(ev[0].location, Vec2(10, 180));
    EXPECT_EQ(ev[1].type, T::TouchMoved);
    EXPECT_EQ(ev[1].location, Vec2(30, 150));
    EXPECT_EQ(ev[2].type, T::TouchEnded);
    EXPECT_EQ(ev[2].location, Vec2(40, 10));
    for (const auto& e : ev) EXPECT_EQ(e.pointerId, 0);
}

TEST(RenderBackend, KeysAndWindowEventsMapToBackMenuAndBackground) {
    auto b = Backend::createOffscreen(300, 200);
    ASSERT_TRUE(b);
    std::vector<InputEvent> ev;
    b->pollEvents(ev);
    ev.clear();
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_BACKSPACE);
    pushKey(SDLK_F10);
    pushKey(SDLK_a);  // not a key of the game
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);  // the window's close button
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    pushWindow(SDL_WINDOWEVENT_RESTORED);  // already back
    b->pollEvents(ev);
    std::vector<T> types;
    for (const auto& e : ev) types.push_back(e.type);
    EXPECT_EQ(types, (std::vector<T>{T::BackKey, T::BackKey, T::MenuKey, T::MenuKey, T::TouchBegan,
                                     T::TouchCancelled, T::EnterBackground, T::EnterForeground}));
}

TEST(RenderBackend, WindowFrameReadsBackAfterItWasShown) {
    // With SDL's dummy video driver a window needs no display. 4:3, so the game plays in the
    // 36 x 48 pixels at x 14-50 and bands fill the sides.
    auto b = Backend::createWindow(64, 48, "render test");
    if (!b) GTEST_SKIP() << "no video driver here";
    EXPECT_FALSE(b->isHeadless());
    EXPECT_EQ(b->frameSize(), Size(64, 48));
    EXPECT_EQ(b->renderer().windowSize(), Size(36, 48));
    for (int shown = 0; shown < 2; ++shown) {
        b->beginFrame();
        b->renderer().fillRect({32, 48}, {}, {0, 255, 0, 255});
        b->present();
        Image f;
        ASSERT_TRUE(b->readFrame(f));
        EXPECT_EQ(f.atPoint(13, 10), GameArea::kBandColour);
        EXPECT_EQ(f.atPoint(14, 10), Color4B(0, 255, 0, 255));
        EXPECT_EQ(f.atPoint(45, 47), Color4B(0, 255, 0, 255));
        EXPECT_EQ(f.atPoint(47, 10), Color4B(0, 0, 0, 255));
        EXPECT_EQ(f.atPoint(50, 10), GameArea::kBandColour);
    }
}

TEST(RenderBackend, MessageBoxIsALogLineWhenHeadless) {
    std::vector<std::string> lines;
    setLogToStderr(false);
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    auto b = Backend::createOffscreen(10, 10);
    showNativeMessageBox("Title", "The message");
    setLogSink({});
    setLogToStderr(true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "message box: Title: The message");
}

}  // namespace
