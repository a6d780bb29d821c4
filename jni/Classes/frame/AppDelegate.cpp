/*
 * Configures the director, starts analytics and runs a scene holding one layer that paints plain
 * rectangles. The layer's update moves the squares and its draw reads them, while the touch
 * handlers only record the finger's state for the next draw. The layer reads the window size as it
 * is made, so the display is set up before it.
 */
#include "frame/AppDelegate.h"

#include <vector>

#include "bridges/GoogleAnalyticsX.h"
#include "dokkly/Services.h"
#include "engine/base/Random.h"
#include "engine/platform/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

// Squares bouncing about the window, and one that follows the finger.
class DemoLayer : public eng::Layer {
public:
    static eng::Ref<DemoLayer> create() { return eng::makeObject<DemoLayer>(); }

    bool init() {
        if (!eng::Layer::init()) return false;
        eng::Size win = eng::Director::shared().getWinSize();
        for (int i = 0; i < 6; ++i) {
            Square s;
            // Sides run from 40 to 115 in steps of 15.
            s.size = float(40 + 15 * i);
            // A position is the square's lower-left corner. Taking the side off the range keeps
            // the whole square inside at the start: in a window 768 wide, a square of 40 starts
            // with x between 0 and 728.
            s.position = {float(eng::random::drand48()) * (win.width - s.size),
                          float(eng::random::drand48()) * (win.height - s.size)};
            // Each component lies between -120 and 120 units per second.
            s.velocity = {float(eng::random::drand48() * 240 - 120), float(eng::random::drand48() * 240 - 120)};
            // The channels stay within a byte: the last square, i = 5, gets 230, 75 and 160.
            s.color = {uint8_t(80 + 30 * i), uint8_t(200 - 25 * i), uint8_t(120 + 20 * (i % 3)), 255};
            squares_.push_back(s);
        }
        setTouchEnabled(true);
        setKeypadEnabled(true);
        scheduleUpdate();
        return true;
    }

    void update(float dt) override {
        eng::Size win = getContentSize();
        for (Square& s : squares_) {
            // Scaling by dt keeps the speed the same at any frame rate.
            s.position += s.velocity * dt;
            if (s.position.x < 0 || s.position.x + s.size > win.width) s.velocity.x = -s.velocity.x;
            if (s.position.y < 0 || s.position.y + s.size > win.height) s.velocity.y = -s.velocity.y;
        }
    }

    void draw(eng::Renderer& renderer, const eng::AffineTransform& toWorld) override {
        eng::Size win = getContentSize();
        // The bands are painted first so that the squares and the finger mark lie over them. They
        // stack upwards from the bottom, each an eighth of the height.
        for (int band = 0; band < 8; ++band) {
            float h = win.height / 8;
            renderer.fillRect({win.width, h}, eng::AffineTransform::translation(0, band * h).then(toWorld),
                              {uint8_t(250 - band * 6), uint8_t(236 - band * 4), uint8_t(210 + band * 5), 255});
        }
        for (const Square& s : squares_) {
            renderer.fillRect({s.size, s.size},
                              eng::AffineTransform::translation(s.position.x, s.position.y).then(toWorld), s.color);
        }
        if (fingerDown_) {
            // The mark is 60 wide, so taking 30 off each coordinate centres it on the finger. Its
            // alpha of 200 lets the squares show through.
            renderer.fillRect({60, 60}, eng::AffineTransform::translation(finger_.x - 30, finger_.y - 30).then(toWorld),
                              {230, 60, 60, 200});
        }
    }

    void touchesBegan(const eng::TouchSet& touches) override {
        fingerDown_ = true;
        // Only the first touch of the set is followed, and the set must not be empty.
        finger_ = touches.front()->getLocation();
    }
    void touchesMoved(const eng::TouchSet& touches) override { finger_ = touches.front()->getLocation(); }
    void touchesEnded(const eng::TouchSet&) override { fingerDown_ = false; }
    void touchesCancelled(const eng::TouchSet&) override { fingerDown_ = false; }
    void keyMenuClicked() override { eng::Director::shared().end(); }

private:
    struct Square {
        eng::Vec2 position, velocity;
        float size = 0;
        eng::Color4B color;
    };
    std::vector<Square> squares_;
    bool fingerDown_ = false;
    eng::Vec2 finger_;
};

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::shared();
    // A frame 2048 high gives a factor of 0.5, and one 512 high gives 2.
    director.setContentScaleFactor(1024.0f / director.getFrameSize().height);
    director.setDisplayStats(false);
    director.setDepthTest(false);
    director.setAnimationInterval(1.0 / 60.0);
    GoogleAnalyticsX::GA_initServices(dokkly::services::analyticsTrackingId);
    eng::Ref<eng::Scene> scene = eng::Scene::create();
    eng::Ref<DemoLayer> layer = DemoLayer::create();
    if (scene && layer) scene->addChild(layer);
    director.runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() { eng::Director::shared().pause(); }

void AppDelegate::applicationWillEnterForeground() { eng::Director::shared().resume(); }
