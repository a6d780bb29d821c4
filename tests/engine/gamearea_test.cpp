// The game area: where it lies in frames of every shape the game meets (and the extremes the
// desktop program accepts), the window size the director then gives the game, where platform
// touches land in window points, and that a touch going down in a band reaches nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/GameArea.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// A layer that writes "phase x,y" (window points) for every touch it gets.
class TouchRecorder : public Layer {
public:
    static Ref<TouchRecorder> create(std::vector<std::string>* out) {
        Ref<TouchRecorder> layer = makeObject<TouchRecorder>();
        layer->out_ = out;
        layer->setTouchEnabled(true);
        return layer;
    }
    void touchesBegan(const TouchSet& t) override { record("began", t); }
    void touchesMoved(const TouchSet& t) override { record("moved", t); }
    void touchesEnded(const TouchSet& t) override { record("ended", t); }
    void touchesCancelled(const TouchSet& t) override { record("cancelled", t); }

private:
    void record(const char* phase, const TouchSet& touches) {
        for (Touch* t : touches) {
            char text[64];
            std::snprintf(text, sizeof text, "%s %g,%g", phase, double(t->getLocation().x),
                          double(t->getLocation().y));
            out_->push_back(text);
        }
    }
    std::vector<std::string>* out_ = nullptr;
};

class GameAreaTest : public ::testing::Test {
protected:
    void TearDown() override {
        director.reset();
        director.setFrameSize({768, 1024});
    }
    // A frame of w x h pixels with a scene whose one layer records touches.
    void open(int w, int h) {
        director.reset();
        director.setFrameSize({float(w), float(h)});
        seen.clear();
        Ref<Scene> scene = Scene::create();
        scene->addChild(TouchRecorder::create(&seen));
        director.runWithScene(scene);
        director.stepFrames(1);
    }
    // A platform touch (pixels from the frame's top-left corner) and the frame that delivers it.
    void touch(TouchPhase phase, Vec2 pixels, int id = 0) {
        director.queueFrameTouch(phase, id, pixels);
        director.stepFrames(1);
    }
    void tap(Vec2 pixels) {
        touch(TouchPhase::Began, pixels);
        touch(TouchPhase::Ended, pixels);
    }

    Director& director = Director::shared();
    std::vector<std::string> seen;
};

struct Shape {
    int frameW, frameH;
    // The game area in pixels from the frame's top-left corner.
    int x, y, w, h;
};

const Shape kShapes[] = {
    // 20:9 and 20:9-ish phones: bands above and below a 9:16 area.
    {1080, 2400, 0, 240, 1080, 1920},
    {1440, 3200, 0, 320, 1440, 2560},
    // 9:16 and 3:4 phones and tablets: played whole, as they always were.
    {720, 1280, 0, 0, 720, 1280},
    {768, 1024, 0, 0, 768, 1024},
    {1536, 2048, 0, 0, 1536, 2048},
    // A nearly square foldable and a landscape tablet: bands at the sides of a 3:4 area.
    {1768, 2208, 56, 0, 1656, 2208},
    {2048, 1536, 448, 0, 1152, 1536},
    // The extremes the desktop program accepts: at least one pixel, centred.
    {1, 1, 0, 0, 1, 1},
    {1, 8192, 0, 4095, 1, 1},
    {8192, 1, 4095, 0, 1, 1},
    {8192, 8192, 1024, 0, 6144, 8192},
};

std::string nameOf(const Shape& s) {
    return std::to_string(s.frameW) + "x" + std::to_string(s.frameH);
}

TEST_F(GameAreaTest, TheLargestCentredRectangleBetweenNineBySixteenAndThreeByFour) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(nameOf(s));
        GameArea a = GameArea::of(s.frameW, s.frameH);
        EXPECT_EQ(a.x, s.x);
        EXPECT_EQ(a.y, s.y);
        EXPECT_EQ(a.width, s.w);
        EXPECT_EQ(a.height, s.h);
        EXPECT_EQ(a.isWholeFrame(), s.w == s.frameW && s.h == s.frameH);
        if (s.w > 1 && s.h > 1) {
            double aspect = double(a.width) / a.height;
            EXPECT_GE(aspect, 9.0 / 16.0);
            EXPECT_LE(aspect, 3.0 / 4.0);
            // Largest: one more pixel the long way would leave the range.
            if (a.height < s.frameH) {
                EXPECT_LT(double(a.width) / (a.height + 1), 9.0 / 16.0);
            } else if (a.width < s.frameW) {
                EXPECT_GT(double(a.width + 1) / a.height, 3.0 / 4.0);
            }
        }
        // The bands and the area tile the frame.
        Rect bands[2];
        int n = a.bands(bands);
        float covered = float(a.width) * float(a.height);
        for (int i = 0; i < n; ++i) covered += bands[i].size.width * bands[i].size.height;
        EXPECT_FLOAT_EQ(covered, float(s.frameW) * float(s.frameH));
        EXPECT_EQ(n, a.isWholeFrame() ? 0 : 2);
    }
    EXPECT_EQ(GameArea::of(0, 100), GameArea{});
    EXPECT_EQ(GameArea::of(100, -1), GameArea{});
}

TEST_F(GameAreaTest, TheWindowIsTheGameAreaAndTouchesLandInItsPoints) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(nameOf(s));
        open(s.frameW, s.frameH);
        EXPECT_EQ(director.getFrameSize(), (Size{float(s.frameW), float(s.frameH)}));
        EXPECT_EQ(director.getWinSize(), (Size{float(s.w), float(s.h)}));
        EXPECT_EQ(director.getGameArea().inFramePoints(),
                  (Rect{float(s.x), float(s.frameH - s.y - s.h), float(s.w), float(s.h)}));

        // The area's top-left corner is the window's (0, h); its centre is the window's centre.
        tap({float(s.x), float(s.y)});
        float cx = float(s.x) + s.w / 2.0f, cy = float(s.y) + s.h / 2.0f;
        tap({cx, cy});
        char corner[64], centre[64];
        std::snprintf(corner, sizeof corner, "%g,%g", 0.0, double(s.h));
        std::snprintf(centre, sizeof centre, "%g,%g", s.w / 2.0, s.h / 2.0);
        EXPECT_EQ(seen, (std::vector<std::string>{
                            std::string("began ") + corner, std::string("ended ") + corner,
                            std::string("began ") + centre, std::string("ended ") + centre}));

        // A tap in each band reaches nothing.
        seen.clear();
        if (s.y > 0) {
            tap({cx, s.y / 2.0f});
            tap({cx, float(s.y + s.h) + (s.frameH - s.y - s.h) / 2.0f});
        }
        if (s.x > 0) {
            tap({s.x / 2.0f, cy});
            tap({float(s.x + s.w) + (s.frameW - s.x - s.w) / 2.0f, cy});
        }
        EXPECT_TRUE(seen.empty()) << seen.front();
    }
}

TEST_F(GameAreaTest, ATouchThatGoesDownInABandStaysOutsideAndOneThatLeavesIsFollowed) {
    // 1080 x 2400: the window is the 1920 pixels from row 240.
    open(1080, 2400);
    // Down in the top band, dragged into the window and lifted there: nothing at all.
    touch(TouchPhase::Began, {500, 100});
    touch(TouchPhase::Moved, {500, 1000});
    touch(TouchPhase::Ended, {500, 1000});
    EXPECT_TRUE(seen.empty());
    // Cancelled in the band: nothing either, and the finger is free for the next touch.
    touch(TouchPhase::Began, {500, 2300});
    touch(TouchPhase::Cancelled, {500, 2300});
    EXPECT_TRUE(seen.empty());

    // Down in the window and dragged out over the bottom band: followed to its end, in window
    // points below the window.
    touch(TouchPhase::Began, {500, 2000});
    touch(TouchPhase::Moved, {500, 2300});
    touch(TouchPhase::Ended, {500, 2350});
    EXPECT_EQ(seen,
              (std::vector<std::string>{"began 500,160", "moved 500,-140", "ended 500,-190"}));

    // Two fingers: the one in the band is ignored, the other is not.
    seen.clear();
    touch(TouchPhase::Began, {20, 50}, 1);
    touch(TouchPhase::Began, {20, 1200}, 2);
    touch(TouchPhase::Ended, {20, 50}, 1);
    touch(TouchPhase::Ended, {20, 1200}, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 20,960", "ended 20,960"}));
}

}  // namespace
