#include "treatment/InjectionScene.h"

#include "bridges/GoogleAnalyticsX.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/fx/ProgressActions.h"
#include "frame/ActionsManager.h"
#include "frame/GameManager.h"
#include "frame/SoundManager.h"

namespace dokkly {

using namespace eng;

namespace {

constexpr char kBackground[] = "4_Treatment/InjectionScene/Background.png";
constexpr char kTray[] = "4_Treatment/InjectionScene/Tray.png";
constexpr char kBarrel[] = "4_Treatment/InjectionScene/Injection_Top.png";
constexpr char kLiquid[] = "4_Treatment/InjectionScene/Injection_Liquid.png";
constexpr char kPlunger[] = "4_Treatment/InjectionScene/Injection_Back.png";
constexpr char kTarget[] = "4_Treatment/InjectionScene/Target_Btn.png";
constexpr char kBloodSpot[] = "4_Treatment/InjectionScene/BloodSpot.png";
constexpr char kBandageButton[] = "4_Treatment/InjectionScene/button_bandage.png";
constexpr char kFirstBandage[] = "PopupLayer/Bandage/1.png";

// Depths: in the background, on the screen and in the syringe group.
constexpr int kArmDepth = 0;
constexpr int kOnArmDepth = 1;  // tray, target, blood spot
constexpr int kSyringeDepth = 10;
constexpr int kBandageButtonDepth = 10;
constexpr int kBandageDepth = 0;
constexpr int kPickerDepth = 9;
constexpr int kBarrelDepth = 2;
constexpr int kPlungerDepth = 1;
constexpr int kLiquidDepth = -1;
constexpr int kLiquidBarDepth = 10;

// Places: shares of the background (arm, target, tray, arrows), of the window (syringe group,
// bandage, bandage button) and of the group (its parts).
constexpr Vec2 kNextArrowShare{0.8f, 0.2f};
constexpr Vec2 kArmShare{0.35f, 0.5f};
constexpr Vec2 kTargetShare{0.35f, 0.45f};
constexpr float kTrayRestShare = 0.75f;
constexpr float kTrayHeightDivisor = 1.5f;  // the tray's height: H / 1.5
constexpr Vec2 kSyringeSizeShare{0.25f, 0.75f};
constexpr float kSyringeStartShare = 1.1f;
constexpr float kSyringeRestShare = 0.65f;
constexpr float kSyringeHeightDivisor = 2.6f;  // the group's corner's height: H / 2.6
constexpr Vec2 kBarrelShare{0.5f, 0.48f};
constexpr Vec2 kLiquidShare{0.5f, 0.45f};
constexpr Vec2 kPlungerShare{0.5f, 0.25f};
constexpr Vec2 kPointerShare{0.6f, 0.75f};
constexpr float kBandageButtonDivisor = 1.98f;  // its x: its width / 1.98
constexpr float kBandageHeightShare = 0.25f;
constexpr float kBandageRightShare = 0.25f;        // of its width, right of the window's middle
constexpr Vec2 kBandagePointerShare{0.66f, 1.2f};  // of its size, from its centre

// The slide-ins take 1 s; the pointing arrow swings 15 design points sideways.
constexpr float kSlideSeconds = 1;
constexpr float kPointerRotation = -90;
constexpr float kPointerSwingDesign = 15;
// The tap: the tray leaves (1 s) and the group turns 130 degrees counter-clockwise (1 s) while
// it moves to the arm (1.3 s) by 1.15 of its width to the left and 235 design points down.
constexpr float kTrayLeaveSeconds = 1;
constexpr float kTurnDegrees = -130;
constexpr float kTurnSeconds = 1;
constexpr float kApproachSeconds = 1.3f;
constexpr float kApproachWidths = 1.15f;
constexpr float kApproachDownDesign = 235;
// The jab: the liquid empties and the plunger goes in 25 points in 1 s, back in 0.2 s; the blood
// spot grows for 6 s; 2 s after the jab the syringe turns back (1 s) and then leaves (0.8 s).
constexpr float kInjectSeconds = 1;
constexpr float kPlungerPush = 25;
constexpr float kPlungerBackSeconds = 0.2f;
constexpr float kBloodSeconds = 6;
constexpr float kPauseSeconds = 2;
constexpr float kLeaveSeconds = 0.8f;
// The bandage button swings 10 degrees each way, 0.7 s a stroke.
constexpr float kSwingDegrees = 10;
constexpr float kSwingSeconds = 0.7f;
// A picked bandage lies turned by -75 degrees.
constexpr float kBandageRotation = -75;

}  // namespace

Ref<InjectionScene> InjectionScene::create() {
    return makeObject<InjectionScene>();
}

Ref<Scene> InjectionScene::scene() {
    return sceneWith<InjectionScene>();
}

bool InjectionScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("MG- Injection Screen");
    setTouchEnabled(true);
    setBackground(kBackground);
    Size bg = background->getContentSize();
    nextArrow =
        addNextArrowAt(background, {kNextArrowShare.x * bg.width, kNextArrowShare.y * bg.height},
                       [this] { nextButtonCallback(); });
    if (nextArrow) nextArrow->setVisible(false);
    addTray();
    setInjection();
    addGirl();
    addbandageButton();
    addBandageSpriteDefault();
    addIngectionTargetSprite();
    addBloodSprite();
    addBaseButtons();
    return true;
}

void InjectionScene::addTray() {
    Size bg = background->getContentSize();
    Ref<Sprite> sprite = Sprite::create(kTray);
    tray = sprite.get();
    float y = windowSize.height / kTrayHeightDivisor;
    tray->setPosition(bg.width, y);
    background->addChild(tray, kOnArmDepth);
    tray->runAction(Sequence::create({MoveTo::create(kSlideSeconds, {kTrayRestShare * bg.width, y}),
                                      CallFunc::create([this] { onTrayActionEnd(); })}));
}

Vec2 InjectionScene::positionForCorner(Vec2 corner) const {
    Size g = syringe->getContentSize();
    return corner + Vec2(0.5f * g.width, 0.5f * g.height);
}

Vec2 InjectionScene::syringeCorner() const {
    if (!syringe) return {};
    Size g = syringe->getContentSize();
    return syringe->getPosition() - Vec2(0.5f * g.width, 0.5f * g.height);
}

void InjectionScene::setInjection() {
    Ref<ColorLayer> group =
        ColorLayer::create(Color4B(0, 0, 0, 0), kSyringeSizeShare.x * windowSize.width,
                           kSyringeSizeShare.y * windowSize.height);
    if (!group) {
        log("InjectionScene: the syringe could not be made; the arm cannot be treated");
        return;
    }
    syringe = group.get();
    // The group turns about its centre; its places name its corner.
    syringe->setAnchorPoint({0.5f, 0.5f});
    syringe->setAnchorCounts(true);
    float y = windowSize.height / kSyringeHeightDivisor;
    syringe->setPosition(positionForCorner({kSyringeStartShare * windowSize.width, y}));
    addChild(syringe, kSyringeDepth);

    Size g = syringe->getContentSize();
    auto part = [this, g](const char* file, Vec2 share, int depth) {
        Ref<Sprite> sprite = Sprite::create(file);
        sprite->setPosition(share.x * g.width, share.y * g.height);
        syringe->addChild(sprite.get(), depth);
        return sprite.get();
    };
    barrel = part(kBarrel, kBarrelShare, kBarrelDepth);
    liquid = part(kLiquid, kLiquidShare, kLiquidDepth);
    plunger = part(kPlunger, kPlungerShare, kPlungerDepth);

    syringe->runAction(MoveTo::create(
        kSlideSeconds, positionForCorner({kSyringeRestShare * windowSize.width, y})));
}

void InjectionScene::addGirl() {
    Size bg = background->getContentSize();
    // Each patient has an arm of their own.
    Ref<Sprite> sprite = Sprite::create(
        "Character/" + GameManager::sharedGameManager()->characterPrefix + "injection_arm.png");
    arm = sprite.get();
    arm->setPosition(kArmShare.x * bg.width, kArmShare.y * bg.height);
    background->addChild(arm, kArmDepth);
}

void InjectionScene::addbandageButton() {
    Ref<ImageButton> button = ImageButton::create(kBandageButton, kBandageButton,
                                                  [this](ImageButton*) { onBandageButtonClick(); });
    Ref<Menu> menu = button ? Menu::create({button.get()}) : Ref<Menu>();
    if (!menu) {
        log("InjectionScene: the bandage button could not be made; no bandage can be chosen");
        return;
    }
    bandageButton = button.get();
    bandageButton->setPosition(bandageButton->getContentSize().width / kBandageButtonDivisor,
                               kBandageHeightShare * windowSize.height);
    bandageButton->setVisible(false);
    Ref<RotateBy> swing = RotateBy::create(kSwingSeconds, kSwingDegrees);
    bandageButton->runAction(RepeatForever::create(
        Sequence::create({swing, swing->reverse(), swing->reverse(), swing})));
    menu->setPosition(0, 0);
    addChild(menu.get(), kBandageButtonDepth);
}

void InjectionScene::addBandageSpriteDefault() {
    Ref<Sprite> sprite = Sprite::create(kFirstBandage);
    bandage = sprite.get();
    float w = bandage->getContentSize().width;
    bandage->setPosition(0.5f * windowSize.width + kBandageRightShare * w,
                         kBandageHeightShare * windowSize.height);
    bandage->setVisible(false);
    addChild(bandage, kBandageDepth);

    Ref<Drag> drag = Drag::create({
        .space = this,
        .claim = DragClaim::Anywhere,
        // A touch on the syringe is the syringe's.
        .began =
            [this](const DragEvent& e) {
                return !(taken_ && syringe && syringe->boundingBox().containsPoint(e.point));
            },
        .moved = [this](const DragEvent& e) { bandageMoved(e); },
        // Nothing checks where the bandage is dropped.
        .dropped = {},
    });
    addChild(drag.get());
    bandageDrag = drag.get();
    bandageDrag->setEnabled(false);
}

void InjectionScene::addIngectionTargetSprite() {
    Size bg = background->getContentSize();
    Ref<Sprite> sprite = Sprite::create(kTarget);
    target = sprite.get();
    target->setPosition(kTargetShare.x * bg.width, kTargetShare.y * bg.height);
    background->addChild(target, kOnArmDepth);
}

void InjectionScene::addBloodSprite() {
    Size bg = background->getContentSize();
    Ref<Sprite> sprite = Sprite::create(kBloodSpot);
    bloodSpot = sprite.get();
    bloodSpot->setPosition(kTargetShare.x * bg.width, kTargetShare.y * bg.height);
    bloodSpot->setScale(0);
    background->addChild(bloodSpot, kOnArmDepth);
}

void InjectionScene::onTrayActionEnd() {
    Size bg = background->getContentSize();
    Vec2 at(kPointerShare.x * bg.width, kPointerShare.y * bg.height);
    showPointingArrow(at);
    if (!pointingArrow) return;
    // It points sideways at the syringe and swings towards it.
    pointingArrow->setRotation(kPointerRotation);
    pointingArrow->stopAllActions();
    pointingArrow->runAction(ActionsManager::getRepeatedToFroAction(
        at.x, at.x + GameManager::getWidthAdjustedPoint(kPointerSwingDesign), at.y));
}

void InjectionScene::setTouchEnabled(bool enabled) {
    BaseScene::setTouchEnabled(enabled);
    if (bandageDrag) bandageDrag->setEnabled(enabled && bandagePicked_);
}

void InjectionScene::touchesBegan(const TouchSet& touches) {
    if (!syringe) return;
    Vec2 p = touches.front()->getLocation();
    Vec2 inGroup = syringe->convertToNodeSpace(p);
    if (!taken_ && (barrel->boundingBox().containsPoint(inGroup) ||
                    plunger->boundingBox().containsPoint(inGroup))) {
        if (pointingArrow) {
            pointingArrow->removeFromParent();
            pointingArrow = nullptr;
        }
        taken_ = true;
        // Out beyond the window's right edge, which a tall window puts inside the background.
        float right = background->convertToNodeSpace({windowSize.width, 0}).x;
        tray->runAction(
            MoveTo::create(kTrayLeaveSeconds,
                           {right + 0.5f * tray->getContentSize().width, tray->getPositionY()}));
        syringe->runAction(RotateBy::create(kTurnSeconds, kTurnDegrees));
    }
    // The same tap sends the taken syringe to the arm, from wherever it stands.
    if (taken_ && syringe->boundingBox().containsPoint(convertToNodeSpace(p))) {
        setTouchEnabled(false);
        Vec2 to =
            syringe->getPosition() - Vec2(kApproachWidths * syringe->getContentSize().width,
                                          GameManager::getHeightAdjustedPoint(kApproachDownDesign));
        syringe->runAction(
            Sequence::create({MoveTo::create(kApproachSeconds, to),
                              CallFunc::create([this] { onInjectionTakingActionEnd(); })}));
    }
}

void InjectionScene::onInjectionTakingActionEnd() {
    injectAnimation();
    bloodSpot->runAction(ScaleTo::create(kBloodSeconds, 1));
    // A pause: the tray's scale is 1 already.
    tray->runAction(Sequence::create({ScaleTo::create(kPauseSeconds, 1), CallFunc::create([this] {
                                          injectionReverseRotateAction();
                                      })}));
    target->setVisible(false);
    if (bandageButton) bandageButton->setVisible(true);
}

void InjectionScene::injectAnimation() {
    setTouchEnabled(false);
    liquid->setVisible(false);
    // A new jab empties a new bar in the old one's place.
    if (liquidBar) liquidBar->removeFromParent();
    liquidBar = nullptr;
    Ref<Sprite> picture = Sprite::create(kLiquid);
    Ref<ProgressBar> bar = ProgressBar::create(picture.get());
    if (bar) {
        liquidBar = bar.get();
        liquidBar->setType(ProgressBar::Type::Bar);
        liquidBar->setMidpoint({0, 1});
        liquidBar->setBarChangeRate({0, 1});
        liquidBar->setPercentage(100);
        liquidBar->setPosition(liquid->getPosition());
        syringe->addChild(liquidBar, kLiquidBarDepth);
        liquidBar->runAction(ProgressFromTo::create(kInjectSeconds, 100, 0));
    }
    Vec2 in = plunger->getPosition() + Vec2(0, kPlungerPush);
    plunger->runAction(Sequence::create(
        {MoveTo::create(kInjectSeconds, in), CallFunc::create([this] { injectionRestore(); })}));
}

void InjectionScene::injectionRestore() {
    SoundManager::sharedSoundManager()->playInjectionOuch();
    Vec2 out = plunger->getPosition() - Vec2(0, kPlungerPush);
    plunger->runAction(MoveTo::create(kPlungerBackSeconds, out));
    setTouchEnabled(true);
}

void InjectionScene::injectionReverseRotateAction() {
    syringe->runAction(Sequence::create({RotateBy::create(kTurnSeconds, -kTurnDegrees),
                                         CallFunc::create([this] { moveInjectionTop(); })}));
}

void InjectionScene::moveInjectionTop() {
    if (bandageButton) bandageButton->setVisible(true);
    // Off to the right: its corner a window's width further on.
    syringe->runAction(
        MoveTo::create(kLeaveSeconds, syringe->getPosition() + Vec2(windowSize.width, 0)));
}

void InjectionScene::onBandageButtonClick() {
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Button", "BandageButton");
    if (picker) {
        picker->removeFromParentWithAnimation();
        picker = nullptr;
    }
    picker = PopupLayer::create([this](BaseItem* item) { onBandageGridItemSelected(item); },
                                GameManager::sharedGameManager()->bandagesList);
    if (picker) addChild(picker.get(), kPickerDepth);
}

void InjectionScene::onBandageGridItemSelected(BaseItem* item) {
    if (!item) return;
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Button", item->getImageName().c_str());
    GameManager::sharedGameManager()->chosenBandage = item;
    bandage->setTexture(item->getInGameImageName());
    Size b = bandage->getContentSize();
    bandage->setPosition(0.5f * windowSize.width + kBandageRightShare * b.width,
                         kBandageHeightShare * windowSize.height);
    bandage->setRotation(kBandageRotation);
    bandage->setVisible(true);
    if (nextArrow) nextArrow->setVisible(true);
    // One arrow at the bandage: an earlier pick's goes. It lives in the background, which a tall
    // window shifts against the screen.
    hidePointingArrow();
    Vec2 at = bandage->getPosition() +
              Vec2(kBandagePointerShare.x * b.width, kBandagePointerShare.y * b.height);
    showPointingArrow(background->convertToNodeSpace(convertToWorldSpace(at)));
    bandagePicked_ = true;
    if (bandageDrag) bandageDrag->setEnabled(isTouchEnabled());
}

void InjectionScene::bandageMoved(const DragEvent& e) {
    if (!bandage->boundingBox().containsPoint(e.point)) return;
    bandage->setPosition(e.point);
    hidePointingArrow();
}

void InjectionScene::nextButtonCallback() {
    if (isLeaving()) return;
    GameManager::sharedGameManager()->treatmentFlags[kTreatmentInjection] = true;
    goTo(Route::TreatmentDone);
}

void InjectionScene::keyBackClicked() {
    goTo(Route::TreatmentBack);
}

}  // namespace dokkly
