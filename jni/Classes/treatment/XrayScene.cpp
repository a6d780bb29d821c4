#include "treatment/XrayScene.h"

#include <string>

#include "bridges/GoogleAnalyticsX.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "frame/GameManager.h"
#include "frame/SoundManager.h"

namespace dokkly {

using namespace eng;

namespace {

constexpr char kButton[] = "4_Treatment/XRayScene/X-Ray_Btn_White.png";
constexpr char kCrack[] = "4_Treatment/XRayScene/SkeletonCracked.png";

// The button slides in by its own width in 1 s and rests at 0.3 of the window's height.
constexpr float kButtonHeightShare = 0.3f;
constexpr float kSlideSeconds = 1;
// The film: black at alpha 200 over the whole window.
constexpr uint8_t kFilmAlpha = 200;
// The film's sequence, 8 s in all: 4 blinks in 1 s, three breaths (1.05 and back, 1 s each
// way), 4 blinks in 1 s.
constexpr float kBlinkSeconds = 1;
constexpr int kBlinks = 4;
constexpr float kBreathScale = 1.05f;
constexpr float kBreathSeconds = 1;
constexpr int kBreaths = 3;
// The crack blinks twice a second for as long as its film lives.
constexpr int kCrackBlinksPerSecond = 2;
// The next arrow in the background.
constexpr Vec2 kNextArrowShare{0.75f, 0.2f};

}  // namespace

Ref<XrayScene> XrayScene::create() {
    return makeObject<XrayScene>();
}

Ref<Scene> XrayScene::scene() {
    return sceneWith<XrayScene>();
}

bool XrayScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("MG- Xray Screen");
    setBackground("Character/" + GameManager::sharedGameManager()->characterPrefix +
                  "status_background.png");
    showXrayButton();
    addBaseButtons();
    return true;
}

void XrayScene::showXrayButton() {
    Ref<Sprite> button = Sprite::create(kButton);
    xrayButton = button.get();
    Size b = xrayButton->getContentSize();
    float y = kButtonHeightShare * windowSize.height;
    xrayButton->setPosition(-0.5f * b.width, y);
    addChild(xrayButton, 0);
    xrayButton->runAction(EaseBackOut::create(MoveBy::create(kSlideSeconds, {b.width, 0})));
    setTouchEnabled(true);
    // Above the button's right edge once it has arrived; the arrow lives in the background.
    showPointingArrow(background->convertToNodeSpace(convertToWorldSpace({b.width, y + b.height})));
}

void XrayScene::touchesBegan(const TouchSet& touches) {
    if (!xrayButton) return;
    Vec2 p = convertToNodeSpace(touches.front()->getLocation());
    if (!xrayButton->boundingBox().containsPoint(p)) return;
    startXray();
    hidePointingArrow();
}

void XrayScene::startXray() {
    SoundManager::sharedSoundManager()->playXraySound();
    setTouchEnabled(false);
    running_ = true;

    Ref<ColorLayer> layer =
        ColorLayer::create(Color4B(0, 0, 0, kFilmAlpha), windowSize.width, windowSize.height);
    if (!layer) {
        log("XrayScene: the film could not be made; the x-ray ends at once");
        enableXray();
        return;
    }
    film = layer.get();
    // The film breathes about the window's centre.
    film->setAnchorPoint({0.5f, 0.5f});
    film->setAnchorCounts(true);
    film->setPosition(0.5f * windowSize.width, 0.5f * windowSize.height);
    // Above the background and everything in it, the common buttons too.
    addChild(film, 0);

    Ref<Sprite> bones = Sprite::create(
        "Character/" + GameManager::sharedGameManager()->characterPrefix + "skeleton_base.png");
    skeleton = bones.get();
    skeleton->setPosition(0.5f * windowSize.width, 0.5f * windowSize.height);
    film->addChild(skeleton, 0);
    Size s = skeleton->getContentSize();
    Ref<Sprite> mark = Sprite::create(kCrack);
    crack = mark.get();
    crack->setPosition(0.5f * s.width, 0.5f * s.height);
    skeleton->addChild(crack, 1);
    crack->runAction(RepeatForever::create(Blink::create(1, kCrackBlinksPerSecond)));

    Ref<ScaleBy> breathe = ScaleBy::create(kBreathSeconds, kBreathScale);
    film->runAction(Sequence::create({
        Blink::create(kBlinkSeconds, kBlinks),
        Repeat::create(Sequence::create({breathe, breathe->reverse()}), kBreaths),
        Blink::create(kBlinkSeconds, kBlinks),
        Hide::create(),
        CallFunc::create([this] { enableXray(); }),
    }));
}

void XrayScene::enableXray() {
    running_ = false;
    enableNextButton();
    setTouchEnabled(true);
}

void XrayScene::enableNextButton() {
    Size bg = background->getContentSize();
    ImageButton* arrow =
        addNextArrowAt(background, {kNextArrowShare.x * bg.width, kNextArrowShare.y * bg.height},
                       [this] { nextButtonPressed(); });
    if (arrow) nextArrows.push_back(arrow);
}

void XrayScene::nextButtonPressed() {
    goTo(Route::XrayNext);
}

void XrayScene::keyBackClicked() {
    goTo(Route::TreatmentBack);
}

}  // namespace dokkly
