// The bone setting and cast: the tray, the legs and their targets on every window shape, fresh
// bone records for each visit, the snap rules (own target only, the long bones' bottom strips,
// the small bones' whole boxes and their resting offsets, only during a move), the earlier row
// under the finger, a second finger that never takes a bone, the tenth bone sending the tray
// away, the plaster picker and the cast that every pick fades in, the arrow that marks the leg
// done, the back key, leaving in mid-motion, and the whole leg treatment from the board by touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "clinic/StatusScene.h"
#include "content/Items.h"
#include "engine/fx/Transitions.h"
#include "frame/GameManager.h"
#include "support/GameFixture.h"
#include "treatment/OperationScene.h"
#include "treatment/XrayScene.h"

namespace {

using dokkly::Bone;
using dokkly::GameManager;
using dokkly::OperationScene;
using eng::Rect;
using eng::Size;
using eng::TouchPhase;
using eng::Vec2;
using gametest::centreOf;
using gametest::GameFixture;
using gametest::showing;

constexpr char kRattle[] = "effect Sounds/skeleton_bones.wav";
constexpr char kClick[] = "effect Sounds/btn_click.wav";

// The bone table's start places and resting offsets, in design points.
struct BoneRow {
    const char* image;
    Vec2 start;
    Vec2 offset;
};
constexpr BoneRow kRows[OperationScene::kBones] = {
    {"big_1", {115, 360}, {0, 0}},       {"big_2", {230, 480}, {0, 0}},
    {"lower_1", {380, 600}, {-135, -5}}, {"lower_2", {380, 400}, {-65, -20}},
    {"lower_3", {350, 500}, {10, -35}},  {"lower_4", {295, 300}, {90, -40}},
    {"upper_1", {395, 225}, {-50, 38}},  {"upper_2", {285, 100}, {7, 25}},
    {"upper_3", {280, 225}, {68, 13}},   {"upper_4", {355, 150}, {140, 5}},
};

float distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class Operation : public GameFixture {
protected:
    OperationScene* start() {
        runScene(OperationScene::scene());
        OperationScene* screen = runningScreen<OperationScene>();
        EXPECT_TRUE(screen && screen->tray && screen->legs && screen->boneDrag);
        return screen && screen->boneDrag ? screen : nullptr;
    }
    // Takes bone `i` at its centre and moves it straight, in one move, so that its centre lands
    // on `to` (a window point); the finger stays down.
    void hold(const OperationScene* screen, int i, Vec2 to) {
        touch(TouchPhase::Began, centreOf(screen->bones[size_t(i)]));
        touch(TouchPhase::Moved, to);
    }
    // Drags bone `i` onto the middle of its target and lets go; then the bone's 0.5 s to rest.
    void place(const OperationScene* screen, int i) {
        drag(centreOf(screen->bones[size_t(i)]), centreOf(screen->targets[size_t(i)]), 12);
        step(0.5);
    }
    // All ten bones placed, the tray gone, the legs moved and the plaster button in.
    OperationScene* startWithAllBones() {
        OperationScene* screen = start();
        if (!screen) return nullptr;
        for (int i = 0; i < OperationScene::kBones; ++i) place(screen, i);
        step(2);
        EXPECT_NE(screen->plasterButton, nullptr);
        forgetAll();
        return screen->plasterButton ? screen : nullptr;
    }
    static long count(const std::vector<std::string>& lines, const std::string& what) {
        return std::count(lines.begin(), lines.end(), what);
    }
};

TEST_F(Operation, SetsOutTheTrayAndTheLegsWithTheirPiecesAndTargetsOnEveryWindowShape) {
    struct Shape {
        int width, height;
    };
    for (Shape shape : {Shape{600, 800}, Shape{768, 1024}, Shape{720, 1280}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        openWindow(shape.width, shape.height);
        forgetAll();
        OperationScene* screen = start();
        ASSERT_TRUE(screen);
        EXPECT_EQ(takeCalls(),
                  std::vector<std::string>{"AdsHandler.GASendScreenMeasure(MG- Plaster Screen)"});
        EXPECT_TRUE(showing(screen->background, "4_Treatment/BoneScene/Background.png"));
        EXPECT_NE(screen->getBaseMenu(), nullptr);
        EXPECT_TRUE(screen->isTouchEnabled());
        EXPECT_EQ(screen->getRemaining(), 10);
        // A design point is a pixel of the pictures: 1 / content scale factor points.
        const float perDesignPoint = float(shape.height) / 1024;

        Size bg = screen->background->getContentSize();
        Size t = screen->tray->getContentSize();
        Size l = screen->legs->getContentSize();
        EXPECT_TRUE(showing(screen->tray, "4_Treatment/BoneScene/tray.png"));
        EXPECT_EQ(screen->tray->getParent(), screen->background);
        EXPECT_EQ(screen->tray->getZOrder(), 1);
        EXPECT_EQ(screen->tray->getPosition(), Vec2(0.55f * t.width, 0.5f * bg.height));
        EXPECT_TRUE(showing(screen->legs, "Character/character_legs.png"));
        EXPECT_EQ(screen->legs->getParent(), screen->background);
        EXPECT_EQ(screen->legs->getZOrder(), 0);
        EXPECT_EQ(screen->legs->getPosition(), Vec2(bg.width - 0.2f * l.width, 0.6f * bg.height));

        struct Target {
            const eng::Sprite* sprite;
            const char* picture;
            Vec2 share;
        } targets[] = {
            {screen->longTarget1, "4_Treatment/BoneScene/Bone_1.png", {0.43f, 0.73f}},
            {screen->longTarget2, "4_Treatment/BoneScene/Bone_2.png", {0.42f, 0.36f}},
            {screen->smallTarget, "4_Treatment/BoneScene/Bone_3.png", {0.3f, 0.13f}},
        };
        for (const Target& target : targets) {
            SCOPED_TRACE(target.picture);
            ASSERT_NE(target.sprite, nullptr);
            EXPECT_TRUE(showing(target.sprite, target.picture));
            EXPECT_EQ(target.sprite->getParent(), screen->legs);
            EXPECT_EQ(target.sprite->getPosition(),
                      Vec2(target.share.x * l.width, target.share.y * l.height));
        }

        for (int i = 0; i < OperationScene::kBones; ++i) {
            SCOPED_TRACE(kRows[i].image);
            const eng::Sprite* bone = screen->bones[size_t(i)];
            ASSERT_NE(bone, nullptr);
            EXPECT_TRUE(showing(
                bone, std::string("4_Treatment/BoneScene/Bones/") + kRows[i].image + ".png"));
            EXPECT_EQ(bone->getParent(), screen->tray);
            EXPECT_NEAR(bone->getPositionX(), kRows[i].start.x * perDesignPoint, 0.001);
            EXPECT_NEAR(bone->getPositionY(), kRows[i].start.y * perDesignPoint, 0.001);
            // Every piece lies whole inside the window (the thigh bone's picture reaches the
            // left edge of a 9:16 window, less than a point beyond it).
            Rect box = bone->boundingBoxIn(nullptr);
            EXPECT_GE(box.minX(), -1);
            EXPECT_LE(box.maxX(), float(shape.width));
            EXPECT_EQ(screen->targets[size_t(i)], i == 0   ? screen->longTarget1
                                                  : i == 1 ? screen->longTarget2
                                                           : screen->smallTarget);
            const Bone* record = screen->getBoneRecords()[size_t(i)].get();
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->getImageName(), kRows[i].image);
            EXPECT_FALSE(record->isPlaced());
            // A small bone rests at its offset from the foot target, in the picture's points.
            Vec2 rest = screen->smallTarget->getPosition() + kRows[i].offset * perDesignPoint;
            if (i < 2) rest = screen->targets[size_t(i)]->getPosition();
            EXPECT_NEAR(screen->restingPlaceOf(i).x, rest.x, 0.001);
            EXPECT_NEAR(screen->restingPlaceOf(i).y, rest.y, 0.001);
        }

        // The next arrow waits hidden at (0.8, 0.2) of the background; where a tall window
        // cuts the background's right side, as far in as keeps it whole at its widest wobble.
        ASSERT_NE(screen->nextArrow, nullptr);
        EXPECT_FALSE(screen->nextArrow->isVisible());
        EXPECT_EQ(screen->nextArrow->getParent()->getParent(), screen->background);
        Vec2 arrowAt = screen->nextArrow->getPosition();
        float grownRight = centreOf(screen->nextArrow).x +
                           0.5f * 1.05f * screen->nextArrow->getContentSize().width;
        EXPECT_FLOAT_EQ(arrowAt.y, 0.2f * bg.height);
        if (shape.height == 1280) {
            EXPECT_NEAR(grownRight, float(shape.width), 0.01);
        } else {
            EXPECT_FLOAT_EQ(arrowAt.x, 0.8f * bg.width);
            EXPECT_LT(grownRight, float(shape.width));
        }
        EXPECT_EQ(screen->plasterButton, nullptr);
        EXPECT_EQ(screen->cast, nullptr);
        eng::Director::shared().reset();
    }
}

// The snap is decided during a move, by the bone's own target alone: the long bones by their
// bottom strips, the small bones by their whole boxes.
TEST_F(Operation, ABoneSnapsOnlyIntoItsOwnTargetAndOnlyDuringAMove) {
    struct Case {
        const char* what;
        int bone;
        // Where the bone's centre is moved, from the screen.
        Vec2 (*where)(const OperationScene*);
        bool snaps;
    } cases[] = {
        {"the thigh bone on its own target", 0,
         [](const OperationScene* s) { return centreOf(s->longTarget1); }, true},
        {"the thigh bone over the shin's target", 0,
         [](const OperationScene* s) { return centreOf(s->longTarget2); }, false},
        {"the shin bone over the thigh's target", 1,
         [](const OperationScene* s) { return centreOf(s->longTarget1); }, false},
        // Covering its target with all but its bottom strip does not count.
        {"the shin bone covering its target from half its height up", 1,
         [](const OperationScene* s) {
             return centreOf(s->longTarget2) +
                    Vec2(0, 0.5f * s->longTarget2->getContentSize().height);
         },
         false},
        // The bottom strips just meet: the bone's lower edge on the top of the target's lowest
        // 15 %, the bone covering the rest of its target.
        {"the shin bone with its bottom strip on the target's", 1,
         [](const OperationScene* s) {
             Rect target = s->longTarget2->boundingBoxIn(nullptr);
             float h = s->bones[1]->getContentSize().height;
             return Vec2(target.midX(), target.minY() + 0.15f * target.size.height + 0.5f * h);
         },
         true},
        {"the strips a point apart", 1,
         [](const OperationScene* s) {
             Rect target = s->longTarget2->boundingBoxIn(nullptr);
             float h = s->bones[1]->getContentSize().height;
             return Vec2(target.midX(), target.minY() + 0.15f * target.size.height + 0.5f * h + 1);
         },
         false},
        // Hanging below its target, the shin bone meets it by the top of its lowest fifth.
        {"the shin bone below its target, its bottom strip reaching the target's edge", 1,
         [](const OperationScene* s) {
             Rect target = s->longTarget2->boundingBoxIn(nullptr);
             float h = s->bones[1]->getContentSize().height;
             return Vec2(target.midX(), target.minY() - 0.2f * h + 0.5f * h);
         },
         true},
        {"the shin bone a point lower", 1,
         [](const OperationScene* s) {
             Rect target = s->longTarget2->boundingBoxIn(nullptr);
             float h = s->bones[1]->getContentSize().height;
             return Vec2(target.midX(), target.minY() - 0.2f * h + 0.5f * h - 1);
         },
         false},
        // A small bone snaps as soon as any part of it meets the foot target.
        {"a foot bone touching the foot target's left edge", 4,
         [](const OperationScene* s) {
             Rect target = s->smallTarget->boundingBoxIn(nullptr);
             return Vec2(target.minX() - 0.5f * s->bones[4]->getContentSize().width, target.midY());
         },
         true},
        {"a foot bone a point short of it", 4,
         [](const OperationScene* s) {
             Rect target = s->smallTarget->boundingBoxIn(nullptr);
             return Vec2(target.minX() - 0.5f * s->bones[4]->getContentSize().width - 1,
                         target.midY());
         },
         false},
        {"a foot bone over the shin's target", 9,
         [](const OperationScene* s) { return centreOf(s->longTarget2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OperationScene* screen = start();
        ASSERT_TRUE(screen);
        forgetAll();
        eng::Sprite* bone = screen->bones[size_t(c.bone)];
        Vec2 finger = c.where(screen);
        hold(screen, c.bone, finger);
        const Bone* record = screen->getBoneRecords()[size_t(c.bone)].get();
        EXPECT_EQ(record->isPlaced(), c.snaps);
        EXPECT_EQ(screen->getRemaining(), c.snaps ? 9 : 10);
        if (c.snaps) {
            // It leaves the finger at once, for the legs, from where it was on the screen.
            EXPECT_EQ(screen->getDraggedIndex(), -1);
            EXPECT_EQ(bone->getParent(), screen->legs);
            Vec2 rest = screen->legs->convertToWorldSpace(screen->restingPlaceOf(c.bone));
            EXPECT_LT(distance(centreOf(bone), finger), distance(rest, finger) / 30 + 0.5f);
            touch(TouchPhase::Moved, {20, 20});
            touch(TouchPhase::Ended, {20, 20});
            step(0.5);
            EXPECT_NEAR(distance(centreOf(bone), rest), 0, 0.01);
            EXPECT_EQ(count(takeSounds(), kRattle), 1);
        } else {
            // It stays in the hand, centre on the finger, and where the finger lets it go.
            EXPECT_EQ(screen->getDraggedIndex(), c.bone);
            EXPECT_EQ(bone->getParent(), screen->tray);
            EXPECT_NEAR(distance(centreOf(bone), finger), 0, 0.01);
            touch(TouchPhase::Ended, finger);
            step(0.5);
            EXPECT_EQ(screen->getDraggedIndex(), -1);
            EXPECT_FALSE(record->isPlaced());
            EXPECT_NEAR(distance(centreOf(bone), finger), 0, 0.01);
            EXPECT_EQ(count(takeSounds(), kRattle), 0);
        }
        eng::Director::shared().reset();
    }
}

TEST_F(Operation, ReleasingOverItsTargetNeverSnapsAndTheBoneCanBeTakenAgain) {
    OperationScene* screen = start();
    ASSERT_TRUE(screen);
    eng::Sprite* bone = screen->bones[0];
    Vec2 from = centreOf(bone);
    // Down on the bone and lifted over its target without a move between.
    touch(TouchPhase::Began, from);
    touch(TouchPhase::Ended, centreOf(screen->longTarget1));
    step(0.5);
    EXPECT_FALSE(screen->getBoneRecords()[0]->isPlaced());
    EXPECT_EQ(bone->getParent(), screen->tray);
    EXPECT_NEAR(distance(centreOf(bone), from), 0, 0.01);
    // Halfway there and let go; then taken again where it lies and brought home.
    Vec2 halfway = from + (centreOf(screen->longTarget1) - from) * 0.5f;
    hold(screen, 0, halfway);
    touch(TouchPhase::Ended, halfway);
    EXPECT_NEAR(distance(centreOf(bone), halfway), 0, 0.01);
    place(screen, 0);
    EXPECT_TRUE(screen->getBoneRecords()[0]->isPlaced());
}

TEST_F(Operation, TheEarlierRowIsTakenWhereBonesOverlapAndAPlacedBoneNeverMovesAgain) {
    OperationScene* screen = start();
    ASSERT_TRUE(screen);
    // Row 8 laid over row 3, then a touch where they overlap takes row 3.
    Vec2 on3 = centreOf(screen->bones[2]);
    hold(screen, 7, on3 + Vec2(5, 0));
    touch(TouchPhase::Ended, on3 + Vec2(5, 0));
    touch(TouchPhase::Began, on3 + Vec2(3, 0));
    EXPECT_EQ(screen->getDraggedIndex(), 2);
    touch(TouchPhase::Ended, on3 + Vec2(3, 0));

    // Placed, row 3 takes no touch: a touch on it finds row 8 beneath it, or nothing.
    place(screen, 2);
    place(screen, 0);
    Vec2 rested = centreOf(screen->bones[0]);
    touch(TouchPhase::Began, rested);
    EXPECT_EQ(screen->getDraggedIndex(), -1);
    touch(TouchPhase::Moved, rested + Vec2(-200, 0));
    touch(TouchPhase::Ended, rested + Vec2(-200, 0));
    EXPECT_NEAR(distance(centreOf(screen->bones[0]), rested), 0, 0.01);
    EXPECT_EQ(screen->getRemaining(), 8);
}

TEST_F(Operation, ASecondFingerNeverTakesABone) {
    OperationScene* screen = start();
    ASSERT_TRUE(screen);
    Vec2 held = centreOf(screen->bones[0]) + Vec2(0, 30);
    hold(screen, 0, held);
    Vec2 other = centreOf(screen->bones[5]);
    touch(TouchPhase::Began, other, 1);
    touch(TouchPhase::Moved, centreOf(screen->smallTarget), 1);
    touch(TouchPhase::Ended, centreOf(screen->smallTarget), 1);
    EXPECT_EQ(screen->getDraggedIndex(), 0);
    EXPECT_NEAR(distance(centreOf(screen->bones[5]), other), 0, 0.01);
    EXPECT_FALSE(screen->getBoneRecords()[5]->isPlaced());
    // The first finger still has its bone and brings it in.
    touch(TouchPhase::Moved, centreOf(screen->longTarget1));
    EXPECT_TRUE(screen->getBoneRecords()[0]->isPlaced());
}

TEST_F(Operation, TheTenthBoneSendsTheTrayAwayMovesTheLegsAndBringsThePlasterButton) {
    OperationScene* screen = start();
    ASSERT_TRUE(screen);
    forgetAll();
    for (int i = 0; i < 9; ++i) place(screen, i);
    EXPECT_EQ(count(takeSounds(), kRattle), 9);
    EXPECT_EQ(screen->getRemaining(), 1);
    Vec2 trayAt = screen->tray->getPosition();
    Vec2 legsAt = screen->legs->getPosition();
    EXPECT_EQ(screen->tray->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(screen->plasterButton, nullptr);

    // The snap's frame is the first of the tray's 0.5 s to the left and the legs' 1 s to the
    // middle.
    hold(screen, 9, centreOf(screen->smallTarget));
    EXPECT_EQ(screen->getRemaining(), 0);
    Size bg = screen->background->getContentSize();
    Size t = screen->tray->getContentSize();
    frames(28);
    EXPECT_GT(screen->tray->getPositionX(), -t.width);
    EXPECT_LT(screen->tray->getPositionX(), trayAt.x);
    touch(TouchPhase::Ended, centreOf(screen->smallTarget));
    frames(1);
    EXPECT_EQ(screen->tray->getPosition(), Vec2(-t.width, trayAt.y));
    EXPECT_EQ(count(takeSounds(), kRattle), 1);
    EXPECT_LT(screen->legs->getPositionX(), legsAt.x);
    EXPECT_EQ(screen->plasterButton, nullptr);
    frames(30);
    EXPECT_EQ(screen->legs->getPosition(), Vec2(0.6f * bg.width, legsAt.y));

    // Then the button slides in from the left edge to (0.5 w, 0.3 H), pulsing, and the cast
    // waits on the legs, transparent.
    ASSERT_NE(screen->plasterButton, nullptr);
    eng::ImageButton* button = screen->plasterButton;
    EXPECT_TRUE(showing(dynamic_cast<eng::Sprite*>(button->getNormalImage()),
                        "4_Treatment/BoneScene/Plaster_Btn.png"));
    EXPECT_EQ(button->getParent()->getParent(), screen);
    EXPECT_TRUE(button->getParent()->isVisible());
    float w = button->getContentSize().width;
    EXPECT_LT(button->getPositionX(), 0);
    step(1);
    EXPECT_NEAR(button->getPositionX(), 0.5f * w, 0.01);
    EXPECT_FLOAT_EQ(button->getPositionY(), 0.3f * 1024);
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    EXPECT_NE(button->getScale(), 1);

    ASSERT_NE(screen->cast, nullptr);
    EXPECT_TRUE(showing(screen->cast, "PopupLayer/Plaster/plaster1.png"));
    EXPECT_EQ(screen->cast->getParent(), screen->legs);
    Size c = screen->cast->getContentSize();
    EXPECT_EQ(screen->cast->getPosition(), Vec2(0.4f * c.width, 0.52f * c.height));
    EXPECT_EQ(screen->cast->getOpacity(), 0);
    // The cast covers the bones, drawn after them.
    EXPECT_GT(screen->cast->getArrival(), screen->bones[9]->getArrival());
}

TEST_F(Operation, EveryPlasterPickChangesTheCastAndFadesItIn) {
    OperationScene* screen = startWithAllBones();
    ASSERT_TRUE(screen);
    tapNode(screen->plasterButton);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{
                               "AdsHandler.GASendEvent(Engagement, Button, PlasterButton)"});
    ASSERT_TRUE(screen->picker);
    dokkly::PopupLayer* first = screen->picker.get();
    EXPECT_EQ(first->getParent(), screen);
    EXPECT_EQ(first->getZOrder(), 25);
    EXPECT_EQ(first->getItems(), GameManager::sharedGameManager()->plastersList);
    // Pressed again while the picker drops in: that one flies out, a new one comes.
    step(1);
    tapNode(screen->plasterButton);
    ASSERT_TRUE(screen->picker);
    EXPECT_NE(screen->picker.get(), first);
    EXPECT_TRUE(first->isLeaving());
    step(3);
    forgetAll();

    struct Pick {
        size_t cell;
        const char* name;
    };
    for (Pick pick : {Pick{4, "plaster5"}, Pick{8, "plaster9"}}) {
        SCOPED_TRACE(pick.name);
        if (!screen->picker || screen->picker->isLeaving()) {
            tapNode(screen->plasterButton);
            step(3);
            forgetAll();
        }
        tapNode(screen->picker->cellButtons[pick.cell]);
        EXPECT_EQ(takeCalls(), std::vector<std::string>{
                                   std::string("AdsHandler.GASendEvent(Engagement, Button, ") +
                                   pick.name + ")"});
        EXPECT_TRUE(showing(screen->cast, std::string("PopupLayer/Plaster/") + pick.name + ".png"));
        EXPECT_EQ(GameManager::sharedGameManager()->chosenPlaster,
                  GameManager::sharedGameManager()->plastersList[pick.cell].get());
        EXPECT_FALSE(screen->isTouchEnabled());
        EXPECT_FALSE(screen->boneDrag->isEnabled());
        EXPECT_TRUE(screen->nextArrow->isVisible());
        // From transparent to opaque in 0.8 s.
        EXPECT_LT(screen->cast->getOpacity(), 20);
        step(0.4);
        EXPECT_GT(screen->cast->getOpacity(), 100);
        EXPECT_LT(screen->cast->getOpacity(), 160);
        step(0.4);
        EXPECT_EQ(screen->cast->getOpacity(), 255);
        // The plaster button stays for another pick.
        EXPECT_TRUE(screen->plasterButton->isVisible());
        step(1.5);
    }
}

TEST_F(Operation, TheNextArrowMarksTheLegDoneAndWipesBackToTheBoard) {
    OperationScene* screen = startWithAllBones();
    ASSERT_TRUE(screen);
    tapNode(screen->plasterButton);
    step(3);
    tapNode(screen->picker->cellButtons[0]);
    step(1);
    forgetAll();
    EXPECT_FALSE(GameManager::sharedGameManager()->treatmentFlags[3]);
    tapNode(screen->nextArrow);
    EXPECT_TRUE(GameManager::sharedGameManager()->treatmentFlags[3]);
    std::vector<std::string> played = takeSounds();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), "stop-effects");
    EXPECT_EQ(count(played, kClick), 0);
    frames(1);
    auto* wipe = transitionInto<eng::TransitionProgressRadialCCW>("StatusScene");
    ASSERT_NE(wipe, nullptr);
    EXPECT_FLOAT_EQ(wipe->getDuration(), 2);
    // A second press while it leaves does nothing more.
    screen->nextButtonPressed();
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(Operation, TheBackKeyFadesToTheBoardAndMarksNothing) {
    OperationScene* screen = start();
    ASSERT_TRUE(screen);
    place(screen, 0);
    forgetAll();
    key(eng::Key::Back);
    EXPECT_EQ(takeSounds().back(), kClick);
    frames(1);
    auto* fade = transitionInto<eng::TransitionFade>("StatusScene");
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_EQ(fade->getFadeColor(), eng::Color3B::black());
    EXPECT_FALSE(GameManager::sharedGameManager()->treatmentFlags[3]);
}

// Each visit starts with no bone placed: the records are copies, the table is untouched.
TEST_F(Operation, EveryVisitStartsWithFreshBonesAndLeavesTheTableAsItWas) {
    OperationScene* screen = start();
    ASSERT_TRUE(screen);
    for (int i = 0; i < 4; ++i) place(screen, i);
    for (const auto& row : GameManager::sharedGameManager()->bonesList) {
        EXPECT_FALSE(dynamic_cast<const Bone*>(row.get())->isPlaced());
    }
    key(eng::Key::Back);
    step(1);
    eng::Director::shared().reset();

    screen = start();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->getRemaining(), 10);
    for (int i = 0; i < OperationScene::kBones; ++i) {
        EXPECT_FALSE(screen->getBoneRecords()[size_t(i)]->isPlaced());
        EXPECT_EQ(screen->bones[size_t(i)]->getParent(), screen->tray);
    }
}

// Leaving while a bone is held, while a bone slides to rest, while the tray and the legs move,
// or while the picker drops in: once the next screen is in, nothing of the station runs and
// nothing else holds it.
TEST_F(Operation, LeavingInMidMotionLeavesNothingRunning) {
    enum class Moment { BoneHeld, BoneResting, TrayLeaving, PickerDropping, CastFading };
    struct Case {
        const char* what;
        Moment moment;
        bool home;
    } cases[] = {
        {"back with a bone in the hand", Moment::BoneHeld, false},
        {"home while a bone slides to rest", Moment::BoneResting, true},
        {"back while the tray leaves", Moment::TrayLeaving, false},
        {"home while the picker drops in", Moment::PickerDropping, true},
        {"back while the cast fades in", Moment::CastFading, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Ref<OperationScene> screen = start();
        ASSERT_TRUE(screen);
        switch (c.moment) {
            case Moment::BoneHeld:
                hold(screen.get(), 3, {300, 300});
                break;
            case Moment::BoneResting:
                hold(screen.get(), 3, centreOf(screen->smallTarget));
                frames(5);
                break;
            case Moment::TrayLeaving:
                for (int i = 0; i < 9; ++i) place(screen.get(), i);
                hold(screen.get(), 9, centreOf(screen->smallTarget));
                touch(TouchPhase::Ended, centreOf(screen->smallTarget));
                frames(10);
                break;
            case Moment::PickerDropping:
            case Moment::CastFading:
                for (int i = 0; i < 10; ++i) place(screen.get(), i);
                step(2);
                tapNode(screen->plasterButton);
                step(c.moment == Moment::CastFading ? 3 : 1);
                if (c.moment == Moment::CastFading) {
                    tapNode(screen->picker->cellButtons[2]);
                    frames(10);
                }
                break;
        }
        leaveAndForget(std::move(screen), c.home, c.home ? "MainMenuScene" : "StatusScene");
        eng::Director::shared().reset();
    }
}

// The whole leg treatment by touches alone: the board's leg cross-hair, the x-ray, its arrow,
// the ten bones, the plaster and the arrow back to the board, which shows the leg's check mark.
TEST_F(Operation, TheLegTreatmentDoneByTouchReturnsToTheBoardWithItsCheckMark) {
    runScene(dokkly::StatusScene::scene());
    auto* board = runningScreen<dokkly::StatusScene>();
    ASSERT_TRUE(board);
    tapNode(board->innerCrosshairs[dokkly::StatusScene::kLeg]);
    step(2.2);
    auto* xray = runningScreen<dokkly::XrayScene>();
    ASSERT_TRUE(xray && !inTransition());
    step(1);
    tapNode(xray->xrayButton);
    step(8.5);
    ASSERT_EQ(xray->nextArrows.size(), 1u);
    tapNode(xray->nextArrows[0]);
    step(2.2);
    OperationScene* screen = runningScreen<OperationScene>();
    ASSERT_TRUE(screen && !inTransition());
    for (int i = 0; i < OperationScene::kBones; ++i) place(screen, i);
    step(2);
    ASSERT_NE(screen->plasterButton, nullptr);
    tapNode(screen->plasterButton);
    step(3);
    tapNode(screen->picker->cellButtons[6]);
    step(1);
    tapNode(screen->nextArrow);
    step(2.2);
    board = runningScreen<dokkly::StatusScene>();
    ASSERT_TRUE(board && !inTransition());
    EXPECT_TRUE(GameManager::sharedGameManager()->treatmentFlags[3]);
    EXPECT_FALSE(board->innerCrosshairs[dokkly::StatusScene::kLeg]->isVisible());
    EXPECT_TRUE(
        showing(board->outerCrosshairs[dokkly::StatusScene::kLeg], "3_Status/Target_Check.png"));
    EXPECT_NE(board->nextButton, nullptr);
}

}  // namespace
