// The throat check: the spatula that is there at once, the drag that only a touch beginning on
// it starts and that ends when the finger lifts, the contact with the mouth during the move on
// every window shape (the mouth lives in the face picture), the spatula's way onto the tongue,
// the "aah" and the wriggling bacteria, the next arrow to the blood pressure station and the
// back key to the thermometer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "checkup/throatScene.h"
#include "engine/fx/Transitions.h"
#include "engine/res/TextureCache.h"
#include "frame/GameManager.h"
#include "support/GameFixture.h"

namespace {

using dokkly::GameManager;
using dokkly::throatScene;
using eng::TouchPhase;
using eng::Vec2;
using gametest::GameFixture;

constexpr char kAah[] = "effect Sounds/aah.wav";
constexpr char kClick[] = "effect Sounds/btn_click.wav";

struct Shape {
    int width, height;
};
const Shape kShapes[] = {{600, 800}, {768, 1024}, {720, 1280}};

// The face picture (768 x 1024 pixels, the background's size) on a window: its scale and where
// its left edge stands (a tall window cuts its sides).
struct Picture {
    float k, left;
    explicit Picture(Shape s)
        : k(float(s.height) / 1024), left(0.5f * float(s.width) - 0.5f * 768 * k) {}
    Vec2 at(Vec2 pixel) const { return {left + pixel.x * k, pixel.y * k}; }
};

class Throat : public GameFixture {
protected:
    throatScene* start() {
        runScene(throatScene::scene());
        throatScene* screen = runningScreen<throatScene>();
        EXPECT_TRUE(screen && screen->face && screen->spatula);
        return screen && screen->spatula ? screen : nullptr;
    }
    // One event of finger 0, delivered in the frame this runs.
    void touch(TouchPhase phase, Vec2 p) {
        eng::Director::shared().queueTouch(phase, 0, p);
        frames(1);
    }
    // Takes the spatula at its centre, carries it to `from`, lets it turn upright and pulls it
    // straight down 4 points a frame until it touches the mouth (touches go off) or the finger
    // is near the bottom. The finger's height at contact, or a negative value without contact.
    float pullDownFrom(throatScene* screen, Vec2 from) {
        touch(TouchPhase::Began, screen->spatula->getPosition());
        touch(TouchPhase::Moved, from);
        frames(10);
        Vec2 p = from;
        while (screen->isTouchEnabled() && p.y > 20) {
            p.y -= 4;
            touch(TouchPhase::Moved, p);
        }
        touch(TouchPhase::Ended, p);
        return screen->isTouchEnabled() ? -1 : p.y;
    }
    static bool showing(const eng::Sprite* sprite, const std::string& file) {
        return sprite && sprite->getTexture() == eng::TextureCache::shared().addImage(file);
    }
    static long count(const std::vector<std::string>& lines, const std::string& what) {
        return std::count(lines.begin(), lines.end(), what);
    }
};

// On 3:4 and 9:16 windows: the spatula at (0.5 W, 0.8 H), the arrow above it on the picture.
using ThroatOnShapes = gametest::OnShapes<Throat>;

TEST_P(ThroatOnShapes, TheSpatulaWobblesAtOnceUnderTheArrowOverTheCalmFace) {
    throatScene* screen = start();
    ASSERT_TRUE(screen);
    EXPECT_EQ(takeCalls(),
              std::vector<std::string>{"AdsHandler.GASendScreenMeasure(Mouth Stick Screen)"});
    EXPECT_NE(screen->getBaseMenu(), nullptr);
    EXPECT_TRUE(showing(screen->background, "1_DocTable/Background.png"));
    eng::Size bg = screen->background->getContentSize();
    EXPECT_EQ(screen->face->getParent(), screen->background);
    EXPECT_EQ(screen->face->getPosition(), Vec2(0.5f * bg.width, 0.5f * bg.height));
    EXPECT_TRUE(showing(screen->face->getExpression(), "Character/fiona_default_expression.png"));
    // No sob and no tears: the face stands still, with nothing but its expression and mouth.
    EXPECT_EQ(screen->face->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(screen->face->getChildrenCount(), 2u);

    eng::Sprite* s = screen->spatula;
    EXPECT_EQ(s->getParent(), screen);
    EXPECT_TRUE(showing(s, "2_Checkup/3_spatulaScene/Spatula.png"));
    const Vec2 at(0.5f * W(), 0.8f * H());
    EXPECT_EQ(s->getPosition(), at);
    ASSERT_NE(screen->pointingArrow, nullptr);
    EXPECT_EQ(screen->pointingArrow->getParent(), screen->background);
    // It bobs up from there, and has had a frame.
    EXPECT_EQ(screen->pointingArrow->getPositionX(), 0.45f * bg.width);
    EXPECT_NEAR(screen->pointingArrow->getPositionY(), 0.9f * bg.height, 0.5);
    EXPECT_EQ(screen->bacteriumI, nullptr);
    EXPECT_EQ(screen->nextButton, nullptr);
    frames(29);
    EXPECT_NEAR(s->getRotation(), 5, 0.01);
    EXPECT_NEAR(screen->pointingArrow->getPositionY(), 0.9f * bg.height + 10 * H() / 1024, 0.01);
    step(0.5);
    EXPECT_NEAR(s->getRotation(), 0, 0.01);

    // A touch beginning beside it and moving over it takes nothing.
    touch(TouchPhase::Began, s->getPosition() + Vec2(0, 60));
    touch(TouchPhase::Moved, s->getPosition());
    const Vec2 mouth(0.5f * W(), 0.2f * H());
    touch(TouchPhase::Moved, mouth);
    EXPECT_FALSE(screen->isDragging());
    EXPECT_EQ(s->getPosition(), at);
    EXPECT_TRUE(screen->pointingArrow->isVisible());
    touch(TouchPhase::Ended, mouth);
    // A touch on it takes it: the arrow goes.
    touch(TouchPhase::Began, s->getPosition() + Vec2(150, 0));
    EXPECT_TRUE(screen->isDragging());
    EXPECT_FALSE(screen->pointingArrow->isVisible());
    EXPECT_EQ(screen->pointingArrow->getNumberOfRunningActions(), 0u);
}

// Lifting the finger ends the drag, as in the thermometer station: the spatula lies where it was
// let go, later moves of the finger or of other touches leave it there, and a new touch on it
// takes it again.
INSTANTIATE_TEST_SUITE_P(Shapes, ThroatOnShapes, ::testing::ValuesIn(gametest::kLayoutShapes),
                         gametest::shapeName);

TEST_F(Throat, LiftingTheFingerLetsGoOfTheSpatula) {
    throatScene* screen = start();
    ASSERT_TRUE(screen);
    eng::Sprite* s = screen->spatula;
    touch(TouchPhase::Began, s->getPosition());
    touch(TouchPhase::Moved, {300, 600});
    EXPECT_EQ(s->getPosition(), Vec2(300, 600));
    touch(TouchPhase::Ended, {300, 600});
    EXPECT_FALSE(screen->isDragging());
    touch(TouchPhase::Began, {700, 900});
    touch(TouchPhase::Moved, {650, 850});
    touch(TouchPhase::Ended, {650, 850});
    step(1);
    EXPECT_EQ(s->getPosition(), Vec2(300, 600));
    EXPECT_FLOAT_EQ(s->getRotation(), 0);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);

    touch(TouchPhase::Began, {320, 590});
    touch(TouchPhase::Moved, {250, 500});
    EXPECT_EQ(s->getPosition(), Vec2(250, 500));
    EXPECT_TRUE(screen->isTouchEnabled());
}

// The spatula meets the mouth where the face picture shows it: the mouth box, (0.3, 0.1) of the
// face with 350 x 100 window-scaled design points, lies on the screen where the picture is, and
// the spatula (400 x 70 pixels, upright) touches it as soon as their boxes meet. Pulled down at
// the middle it always reaches it; at the far left it reaches it only where a tall window has cut
// the picture's left side off (the box then starts 120 points further left than the picture's
// own coordinates would put it).
TEST_F(Throat, TheSpatulaTouchesTheMouthWhereThePictureShowsItOnEveryWindowShape) {
    for (Shape shape : kShapes) {
        for (float x : {0.5f * float(shape.width), 20.0f}) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                         " at x " + std::to_string(x));
            openWindow(shape.width, shape.height);
            throatScene* screen = start();
            ASSERT_TRUE(screen);
            const float w = float(shape.width), h = float(shape.height);
            Picture pic(shape);
            eng::Rect mouth(pic.at({230.4f, 102.4f}), {350 * w / 768, 100 * h / 1024});
            eng::Rect box = screen->face->mouthBoxIn(screen);
            EXPECT_NEAR(box.minX(), mouth.minX(), 0.01);
            EXPECT_NEAR(box.minY(), mouth.minY(), 0.01);
            EXPECT_NEAR(box.size.width, mouth.size.width, 0.01);
            EXPECT_NEAR(box.size.height, mouth.size.height, 0.01);

            float half = 0.5f * 400 * pic.k;
            bool overlaps = x + half >= mouth.minX() && x - half <= mouth.maxX();
            float contact = pullDownFrom(screen, {x, 0.8f * h});
            ASSERT_EQ(contact >= 0, overlaps);
            if (overlaps) {
                // The spatula's lower edge (35 pixels below its centre) met the box's top.
                EXPECT_NEAR(contact - 35 * pic.k, mouth.maxY(), 4.01);
            }
            eng::Director::shared().reset();
        }
    }
}

// Once it touches the lips the spatula is the station's: it slides in 1 s to the mouth target's
// corner moved by (-50, 40) design points of the face picture and tilts to -15 degrees in 1.5 s,
// its tip (190 pixels right of its centre) pressing the tongue at (363, 191) of the picture.
TEST_F(Throat, TheSpatulaEndsOnTheTongueOnEveryWindowShape) {
    for (Shape shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        openWindow(shape.width, shape.height);
        throatScene* screen = start();
        ASSERT_TRUE(screen);
        Picture pic(shape);
        ASSERT_GE(pullDownFrom(screen, {0.5f * float(shape.width), 0.8f * float(shape.height)}), 0);
        // The finger went on and lifted: the spatula did not follow it.
        eng::Sprite* s = screen->spatula;
        step(1);
        Vec2 rest = pic.at({230.4f - 50, 102.4f + 40});
        EXPECT_NEAR(s->getPositionX(), rest.x, 0.01);
        EXPECT_NEAR(s->getPositionY(), rest.y, 0.01);
        EXPECT_EQ(screen->spatulaRestOnScreen(), s->getPosition());
        EXPECT_GT(s->getRotation(), -15);
        step(0.5);
        EXPECT_FLOAT_EQ(s->getRotation(), -15);
        float a = float(15 * M_PI / 180);
        Vec2 tip = s->getPosition() + Vec2(std::cos(a), std::sin(a)) * (190 * pic.k);
        Vec2 tongue = pic.at({363, 191});
        EXPECT_NEAR(tip.x, tongue.x, 3 * pic.k);
        EXPECT_NEAR(tip.y, tongue.y, 3 * pic.k);
        eng::Director::shared().reset();
    }
}

TEST_F(Throat, OnContactThePatientSaysAahAndTwoBacteriaWriggleInTheThroat) {
    throatScene* screen = start();
    ASSERT_TRUE(screen);
    eng::Sprite* s = screen->spatula;
    touch(TouchPhase::Began, s->getPosition());
    touch(TouchPhase::Moved, {384, 300});
    EXPECT_TRUE(screen->isTouchEnabled());
    forgetAll();
    touch(TouchPhase::Moved, {384, 230});
    // The contact is made during the move, before any release.
    EXPECT_FALSE(screen->isTouchEnabled());
    EXPECT_FALSE(screen->isDragging());
    EXPECT_EQ(takeSounds(), std::vector<std::string>{kAah});
    EXPECT_TRUE(
        showing(screen->face->getExpression(), "Character/fiona_throat_check_expression.png"));
    eng::Size f = screen->face->getContentSize();
    EXPECT_EQ(screen->face->getExpression()->getPosition(), Vec2(0.5f * f.width, 0.4f * f.height));
    EXPECT_EQ(screen->face->getChildrenCount(), 2u);

    eng::Sprite* one = screen->bacteriumI;
    eng::Sprite* two = screen->bacteriumII;
    ASSERT_TRUE(one && two);
    EXPECT_TRUE(showing(one, "2_Checkup/3_spatulaScene/Bacteria_Mouth_I.png"));
    EXPECT_TRUE(showing(two, "2_Checkup/3_spatulaScene/Bacteria_Mouth_II.png"));
    EXPECT_EQ(one->getParent(), screen);
    // They have had their first frame.
    EXPECT_NEAR(one->getPositionX(), 0.4f * 768, 1);
    EXPECT_NEAR(one->getPositionY(), 0.3f * 1024, 3);
    EXPECT_NEAR(two->getPositionX(), 0.6f * 768, 0.01);
    EXPECT_NEAR(two->getPositionY(), 0.3f * 1024, 0.01);

    // The next arrow comes with them, bottom right.
    ASSERT_NE(screen->nextButton, nullptr);
    EXPECT_EQ(screen->nextButton->getPosition(),
              Vec2(768 - 0.6f * screen->nextButton->getContentSize().width, 0.2f * 1024));
    EXPECT_EQ(screen->nextButton->getParent()->getZOrder(), 15);

    // Bacterium I hops left first (20 design points in four hops of 10), blinking twice, then
    // back; bacterium II swells by 1.3 and turns green, then shrinks back. 1 s from the contact:
    std::vector<bool> shown;
    for (int i = 0; i < 59; ++i) {
        frames(1);
        shown.push_back(one->isVisible());
        EXPECT_LE(one->getPositionX(), 0.4f * 768 + 0.01f);
    }
    EXPECT_NEAR(one->getPositionX(), 0.4f * 768 - 20, 0.01);
    EXPECT_NEAR(one->getPositionY(), 0.3f * 1024, 0.01);
    EXPECT_GT(std::count(shown.begin(), shown.end(), false), 10);
    EXPECT_NEAR(two->getScale(), 1.3f, 0.001);
    eng::Color3B swollen = two->getColor();
    // 2 s: all back where they began.
    step(1);
    EXPECT_NEAR(one->getPositionX(), 0.4f * 768, 0.01);
    EXPECT_NEAR(two->getScale(), 1, 0.001);
    eng::Color3B rest = two->getColor();
    // Bacterium II has room for the green it takes on.
    EXPECT_LE(rest.g, 55);
    EXPECT_EQ(swollen, (eng::Color3B{rest.r, uint8_t(rest.g + 200), rest.b}));
    step(1);
    EXPECT_NEAR(one->getPositionX(), 0.4f * 768 - 20, 0.01);
    EXPECT_EQ(two->getColor(), swollen);

    // After the contact no touch reaches the station: the spatula cannot be taken again.
    touch(TouchPhase::Began, s->getPosition());
    touch(TouchPhase::Moved, {500, 700});
    touch(TouchPhase::Ended, {500, 700});
    EXPECT_NE(s->getPosition(), Vec2(500, 700));
}

TEST_F(Throat, TheNextArrowCrossFadesToTheBloodPressureStationWithoutAClick) {
    throatScene* screen = start();
    ASSERT_TRUE(screen);
    touch(TouchPhase::Began, screen->spatula->getPosition());
    touch(TouchPhase::Moved, {384, 230});
    touch(TouchPhase::Ended, {384, 230});
    ASSERT_NE(screen->nextButton, nullptr);
    step(0.5);
    forgetAll();
    tap(gametest::centreOf(screen->nextButton));
    EXPECT_EQ(count(takeSounds(), kClick), 0);
    frames(1);
    auto* fade = transitionInto<eng::TransitionCrossFade>("BloodPressureScene");
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
}

TEST_F(Throat, TheBackKeyLeadsToTheThermometer) {
    throatScene* screen = start();
    ASSERT_TRUE(screen);
    forgetAll();
    key(eng::Key::Back);
    EXPECT_EQ(count(takeSounds(), kClick), 1);
    frames(1);
    auto* fade = transitionInto<eng::TransitionFade>("tempratureScene");
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_EQ(fade->getFadeColor(), eng::Color3B::black());
}

}  // namespace
