#include "treatment/TummyScene.h"

#include <iterator>

#include "bridges/GoogleAnalyticsX.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "frame/GameManager.h"
#include "frame/SoundManager.h"
#include "treatment/AlooBacteria.h"
#include "treatment/BlueBacteria.h"
#include "treatment/GreenBacteria.h"
#include "treatment/RedBacteria.h"
#include "treatment/SleepyBacteria.h"

namespace dokkly {

using namespace eng;

namespace {

constexpr char kBackground[] = "4_Treatment/TummyScene/Background.png";
constexpr char kDarkPicture[] = "4_Treatment/TummyScene/Black_Layer_Small.png";
constexpr char kHolePicture[] = "4_Treatment/TummyScene/Black_Hole.png";
constexpr char kCrosshair[] = "3_Status/crosshair_outer.png";
constexpr char kInnerCrosshair[] = "3_Status/crosshair_inner.png";
constexpr char kArrow[] = "3_Status/pemro_arrow.png";
constexpr char kSparkles[] = "Particles/tummySparkles.plist";

// Depths on the screen: the holders lie with the background, the darkness over them, the
// cross-hair over that.
constexpr int kBacteriaDepth = 0;
constexpr int kDarkDepth = 1;
constexpr int kCrosshairDepth = 3;

// The ten candidate points, as fractions of the window.
constexpr Vec2 kCandidates[] = {
    {0.1f, 0.225f}, {0.7f, 0.25f}, {0.1f, 0.27f}, {0.8f, 0.75f},  {0.6f, 0.6f},
    {0.4f, 0.7f},   {0.1f, 0.9f},  {0.3f, 0.8f},  {0.5f, 0.225f}, {0.5f, 0.9f},
};
constexpr int kBacteriaCount = 5;

// The arrow in the cross-hair pulses between 0.9 and 0.7, half a second each way.
constexpr float kArrowPulseSeconds = 0.5f;
constexpr float kArrowSmall = 0.7f;
constexpr float kArrowLarge = 0.9f;
// The lock-on: a turn to 180 degrees in 0.5 s, to -90 in 0.2 s, two blinks in 0.5 s.
constexpr float kFirstTurnDegrees = 180;
constexpr float kFirstTurnSeconds = 0.5f;
constexpr float kSecondTurnDegrees = -90;
constexpr float kSecondTurnSeconds = 0.2f;
constexpr float kBlinkSeconds = 0.5f;
constexpr int kBlinks = 2;
// A finger this low on the background (a fraction of its height) does not move the hole.
constexpr float kFloorFraction = 0.2f;
// The completion check runs every second; the board follows 3 s after the celebration.
constexpr float kCheckSeconds = 1;
constexpr float kCelebrationSeconds = 3;
constexpr char kCheckKey[] = "showCeleberation";
constexpr char kLeaveKey[] = "gotoNextScene";

}  // namespace

Ref<TummyScene> TummyScene::create() {
    return makeObject<TummyScene>();
}

Ref<Scene> TummyScene::scene() {
    return sceneWith<TummyScene>();
}

bool TummyScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("MG- Stomach Screen");
    SoundManager* sounds = SoundManager::sharedSoundManager();
    sounds->stopBackgroundMusic();
    sounds->playTummyBG();

    killCount = 0;
    setBackground(kBackground);
    candidatePoints.clear();
    candidatePoints.reserve(std::size(kCandidates));
    bacteriaList.clear();
    bacteriaReady = false;
    lockTarget = nullptr;

    initializeBlackLayer();
    generatePoints();
    initializeBacteria();

    dragging = false;
    schedule([this](float) { showCeleberation(); }, kCheckSeconds, kCheckKey);
    addBaseButtons();
    return true;
}

void TummyScene::initializeBlackLayer() {
    const Vec2 centre(0.5f * windowSize.width, 0.5f * windowSize.height);
    Ref<RenderTexture> layer =
        RenderTexture::create(int(windowSize.width + 0.5f), int(windowSize.height + 0.5f));
    if (layer) {
        darkLayer = layer.get();
        darkLayer->setPosition(centre);
        addChild(darkLayer, kDarkDepth);
        // A lost rendering context clears the layer; it is drawn again before it is shown.
        darkLayer->setRedrawCallback([this] { updateBlackLayer(); });
    } else {
        log("TummyScene: the dark layer could not be made; the stomach shows uncovered");
    }

    holePicture = Sprite::create(kHolePicture);
    holePicture->setPosition(centre);
    holePicture->setBlendFunc({BlendFactor::Zero, BlendFactor::SrcAlpha});
    darkPicture = Sprite::create(kDarkPicture);
    darkPicture->setPosition(centre);

    Ref<Sprite> outer = Sprite::create(kCrosshair);
    crosshair = outer.get();
    crosshair->setPosition(centre);
    addChild(crosshair, kCrosshairDepth);
    Size c = crosshair->getContentSize();
    Ref<Sprite> inner = Sprite::create(kInnerCrosshair);
    innerCrosshair = inner.get();
    innerCrosshair->setPosition(0.5f * c.width, 0.5f * c.height);
    crosshair->addChild(innerCrosshair);
    Ref<Sprite> pointer = Sprite::create(kArrow);
    arrow = pointer.get();
    arrow->setPosition(0.5f * c.width, 0.5f * c.height);
    crosshair->addChild(arrow);
    innerCrosshair->setVisible(false);
    arrow->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(kArrowPulseSeconds, kArrowSmall),
                          ScaleTo::create(kArrowPulseSeconds, kArrowLarge)})));

    // The hole follows one finger that begins on the dark picture (see holeTaken).
    Ref<Drag> drag = Drag::create({
        .space = this,
        .claim = DragClaim::Anywhere,
        .began = [this](const DragEvent& e) { return holeTaken(e); },
        .moved = [this](const DragEvent& e) { holeMoved(e); },
        .dropped = [this](const DragEvent&) { holeReleased(); },
        // Taken at the hole, moved until the cross-hair's middle lies on a live bacterium's
        // lower-left corner (the point the hunt tests).
        .aims =
            [this] {
                std::vector<DragAim> aims;
                if (!holePicture || !crosshair || !bacteriaReady) return aims;
                Vec2 from = holePicture->getPosition();
                Vec2 centre = convertToWorldSpace(crosshair->getPosition());
                for (const Ref<Bacteria>& b : bacteriaList) {
                    if (!b->alive) continue;
                    Vec2 corner = b->returnCollisionRect().origin;
                    aims.push_back(
                        {from, convertToNodeSpace(convertToWorldSpace(from) + corner - centre)});
                }
                return aims;
            },
    });
    holeDrag = drag.get();
    addChild(holeDrag);
    setTouchEnabled(true);
    updateBlackLayer();
}

void TummyScene::generatePoints() {
    for (Vec2 f : kCandidates) {
        candidatePoints.push_back({f.x * windowSize.width, f.y * windowSize.height});
    }
}

void TummyScene::initializeBacteria() {
    // Each step takes a point out of what is left; index 0 is never drawn.
    auto takePoint = [this]() {
        const long left = long(candidatePoints.size());
        const long index = random::lrand48() % (left - 1) + 1;
        Vec2 point = candidatePoints[size_t(index)];
        candidatePoints.erase(candidatePoints.begin() + index);
        return point;
    };
    auto place = [this](Ref<Bacteria> b) {
        b->playIdleAnimation();
        if (auto* held = dynamic_cast<HeldBacteria*>(b.get()); held && held->holder) {
            addChild(held->holder.get(), kBacteriaDepth);
        }
        return b;
    };
    Ref<Bacteria> blue = place(BlueBacteria::create(takePoint()));
    Ref<Bacteria> aloo = place(AlooBacteria::create(takePoint()));
    Ref<Bacteria> green = place(GreenBacteria::create(takePoint()));
    Ref<Bacteria> sleepy = place(SleepyBacteria::create(takePoint()));
    Ref<Bacteria> red = place(RedBacteria::create(takePoint()));
    // The hit-test order.
    bacteriaList = {blue, red, aloo, sleepy, green};
    bacteriaReady = true;
}

void TummyScene::updateBlackLayer() {
    if (!darkLayer) return;
    darkLayer->begin();
    darkLayer->visitNode(darkPicture);
    darkLayer->visitNode(holePicture);
    darkLayer->end();
}

bool TummyScene::holeTaken(const DragEvent& e) {
    // The dark picture is not in the tree: its box is in the screen's space.
    if (!darkPicture->boundingBox().containsPoint(e.point) || killCount >= kBacteriaCount) {
        return false;
    }
    dragging = true;
    holeOffset = holePicture->getPosition() - e.point;
    return true;
}

void TummyScene::holeMoved(const DragEvent& e) {
    if (e.point.y >= kFloorFraction * background->getContentSize().height && dragging &&
        killCount < kBacteriaCount) {
        holePicture->setPosition(e.point + holeOffset);
        crosshair->setPosition(holePicture->getPosition());
        if (bacteriaReady) checkCollisions();
    }
    if (killCount <= kBacteriaCount - 1) updateBlackLayer();
}

void TummyScene::holeReleased() {
    dragging = false;
    showCeleberation();
}

void TummyScene::touchesEnded(const TouchSet& touches) {
    (void)touches;
    // Another finger: the hole's drag goes on.
    showCeleberation();
}

void TummyScene::touchesCancelled(const TouchSet& touches) {
    touchesEnded(touches);
}

void TummyScene::setTouchEnabled(bool enabled) {
    BaseScene::setTouchEnabled(enabled);
    if (holeDrag) holeDrag->setEnabled(enabled);
}

void TummyScene::checkCollisions() {
    Rect box = crosshair->boundingBox();
    box.origin = convertToWorldSpace(box.origin);
    for (const Ref<Bacteria>& b : bacteriaList) {
        lockTarget = b.get();
        if (box.containsPoint(b->returnCollisionRect().origin)) {
            // The first bacterium found ends the scan, dead or alive.
            focusBacteria();
            return;
        }
    }
}

void TummyScene::focusBacteria() {
    if (!lockTarget || !lockTarget->alive) return;
    setTouchEnabled(false);
    holePicture->setPosition(lockTarget->location);
    crosshair->setPosition(holePicture->getPosition());
    playFocusAnimation();
}

void TummyScene::playFocusAnimation() {
    innerCrosshair->runAction(Sequence::create({
        Show::create(),
        CallFunc::create([this] { playFocusSound(); }),
        RotateTo::create(kFirstTurnSeconds, kFirstTurnDegrees),
        RotateTo::create(kSecondTurnSeconds, kSecondTurnDegrees),
        Blink::create(kBlinkSeconds, kBlinks),
        CallFunc::create([this] {
            if (lockTarget) lockTarget->playDeathAnimation();
        }),
        Hide::create(),
        CallFunc::create([this] { enableTouch(); }),
    }));
}

void TummyScene::playFocusSound() {
    SoundManager::sharedSoundManager()->playTargetAcquired();
}

void TummyScene::enableTouch() {
    killCount += 1;
    setTouchEnabled(true);
}

void TummyScene::showCeleberation() {
    if (killCount < kBacteriaCount || !bacteriaReady) return;
    // First of all, so nothing celebrates twice.
    bacteriaReady = false;
    Ref<ParticleSystem> sparkles = ParticleSystem::create(kSparkles);
    sparkles->setPosition(0.5f * windowSize.width, 0.5f * windowSize.height);
    addChild(sparkles.get());
    SoundManager::sharedSoundManager()->stopAlleffects();
    unscheduleAllCallbacks();
    if (darkLayer) {
        darkLayer->removeFromParent();
        darkLayer = nullptr;
    }
    scheduleOnce([this](float) { gotoNextScene(); }, kCelebrationSeconds, kLeaveKey);
}

void TummyScene::gotoNextScene() {
    // Left already (the back key, the column): the treatment is not marked.
    if (isLeaving()) return;
    SoundManager::sharedSoundManager()->playShimmer();
    GameManager::sharedGameManager()->treatmentFlags[kTreatmentStomach] = true;
    goTo(Route::StomachDone);
}

void TummyScene::keyBackClicked() {
    goTo(Route::TreatmentBack);
}

}  // namespace dokkly
