#include "treatment/OperationScene.h"

#include "bridges/GoogleAnalyticsX.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "frame/GameManager.h"
#include "frame/SoundManager.h"

namespace dokkly {

using namespace eng;

namespace {

constexpr char kBackground[] = "4_Treatment/BoneScene/Background.png";
constexpr char kTray[] = "4_Treatment/BoneScene/tray.png";
constexpr char kLegs[] = "Character/character_legs.png";
constexpr char kLongTarget1[] = "4_Treatment/BoneScene/Bone_1.png";
constexpr char kLongTarget2[] = "4_Treatment/BoneScene/Bone_2.png";
constexpr char kSmallTarget[] = "4_Treatment/BoneScene/Bone_3.png";
constexpr char kPlasterButton[] = "4_Treatment/BoneScene/Plaster_Btn.png";
constexpr char kFirstCast[] = "PopupLayer/Plaster/plaster1.png";

// Depths in the background and on the screen.
constexpr int kTrayDepth = 1;
constexpr int kLegsDepth = 0;
constexpr int kPickerDepth = 25;

// Places, as shares of the background, the tray, the legs and the cast.
constexpr Vec2 kNextArrowShare{0.8f, 0.2f};
constexpr float kTrayXShare = 0.55f;     // of the tray's width
constexpr float kTrayYShare = 0.5f;      // of the background's height
constexpr float kLegsInsetShare = 0.2f;  // of the legs' width, from the background's right edge
constexpr float kLegsYShare = 0.6f;
constexpr Vec2 kLongTarget1Share{0.43f, 0.73f};
constexpr Vec2 kLongTarget2Share{0.42f, 0.36f};
constexpr Vec2 kSmallTargetShare{0.3f, 0.13f};
constexpr Vec2 kCastShare{0.4f, 0.52f};
// The plaster button rests at 0.3 of the window's height.
constexpr float kButtonHeightShare = 0.3f;

// The contact test of the long bones: the bottom fifth of the bone against the bottom 15 % of
// its target.
constexpr float kLongBoneStrip = 0.2f;
constexpr float kLongTargetStrip = 0.15f;

// A snapped bone slides to rest in 0.5 s. After the tenth the tray leaves in 0.5 s and the legs
// move to the middle in 1 s.
constexpr float kRestSeconds = 0.5f;
constexpr float kTrayLeaveSeconds = 0.5f;
constexpr float kLegsMoveSeconds = 1;
constexpr float kLegsMovedShare = 0.6f;  // of the background's width
// The plaster button slides in by its width in 1 s and pulses by 1.1 every 0.5 s.
constexpr float kButtonSlideSeconds = 1;
constexpr float kButtonPulse = 1.1f;
constexpr float kButtonPulseSeconds = 0.5f;
// The cast fades in over 0.8 s.
constexpr float kCastFadeSeconds = 0.8f;

Rect bottomStrip(Rect box, float share) {
    return {box.origin, {box.size.width, share * box.size.height}};
}

}  // namespace

Ref<OperationScene> OperationScene::create() {
    return makeObject<OperationScene>();
}

Ref<Scene> OperationScene::scene() {
    return sceneWith<OperationScene>();
}

bool OperationScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("MG- Plaster Screen");
    setBackground(kBackground);
    Size bg = background->getContentSize();
    nextArrow =
        addNextArrowAt(background, {kNextArrowShare.x * bg.width, kNextArrowShare.y * bg.height},
                       [this] { nextButtonPressed(); });
    if (nextArrow) nextArrow->setVisible(false);
    setContents();
    setTouchEnabled(true);
    addBaseButtons();
    return true;
}

void OperationScene::setContents() {
    Size bg = background->getContentSize();
    Ref<Sprite> traySprite = Sprite::create(kTray);
    tray = traySprite.get();
    Size t = tray->getContentSize();
    tray->setPosition(kTrayXShare * t.width, kTrayYShare * bg.height);
    background->addChild(tray, kTrayDepth);

    Ref<Sprite> legsSprite = Sprite::create(kLegs);
    legs = legsSprite.get();
    Size l = legs->getContentSize();
    legs->setPosition(bg.width - kLegsInsetShare * l.width, kLegsYShare * bg.height);
    background->addChild(legs, kLegsDepth);

    auto target = [this, l](const char* file, Vec2 share) {
        Ref<Sprite> sprite = Sprite::create(file);
        sprite->setPosition(share.x * l.width, share.y * l.height);
        legs->addChild(sprite.get(), 0);
        return sprite.get();
    };
    longTarget1 = target(kLongTarget1, kLongTarget1Share);
    longTarget2 = target(kLongTarget2, kLongTarget2Share);
    smallTarget = target(kSmallTarget, kSmallTargetShare);

    // Fresh records for this visit; the table rows stay as they are.
    const ItemList& table = GameManager::sharedGameManager()->bonesList;
    remaining_ = 0;
    for (int i = 0; i < kBones; ++i) {
        const Bone* row =
            size_t(i) < table.size() ? dynamic_cast<const Bone*>(table[i].get()) : nullptr;
        if (!row) {
            log("OperationScene: the bone table has no bone in row %d; that piece is left out",
                i + 1);
            continue;
        }
        records_[i] = row->copy();
        Ref<Sprite> piece = Sprite::create(records_[i]->getInGameImageName());
        bones[i] = piece.get();
        // The start places are drawn into the tray picture: design points of the picture, so the
        // pieces keep their places in it (and inside the window) on every window shape.
        bones[i]->setPosition(
            GameManager::getPictureAdjustedPoint(records_[i]->getStartPosition()));
        tray->addChild(bones[i], 0);
        targets[i] = i == 0 ? longTarget1 : i == 1 ? longTarget2 : smallTarget;
        ++remaining_;
    }

    Ref<Drag> drag = Drag::create({
        .space = tray,
        .claim = DragClaim::Anywhere,
        .began = [this](const DragEvent& e) { return boneTaken(e); },
        .moved = [this](const DragEvent& e) { boneMoved(e); },
        // Let go short of its place, a bone stays where the finger left it.
        .dropped = {},
        // Every loose bone, taken at its middle, moved until its contact box meets its target's.
        .aims =
            [this] {
                std::vector<DragAim> aims;
                for (int i = 0; i < kBones; ++i) {
                    if (!records_[i] || records_[i]->isPlaced() || !bones[i]) continue;
                    Vec2 from = bones[i]->getPosition();
                    Vec2 shift = contactBoxOfTarget(i).center() - contactBoxOfBone(i).center();
                    aims.push_back(
                        {from, tray->convertToNodeSpace(tray->convertToWorldSpace(from) + shift)});
                }
                return aims;
            },
    });
    tray->addChild(drag.get());
    boneDrag = drag.get();
    boneDrag->setEnabled(isTouchEnabled());
}

void OperationScene::setTouchEnabled(bool enabled) {
    BaseScene::setTouchEnabled(enabled);
    if (boneDrag) boneDrag->setEnabled(enabled);
}

bool OperationScene::boneTaken(const DragEvent& e) {
    for (int i = 0; i < kBones; ++i) {
        if (!records_[i] || records_[i]->isPlaced()) continue;
        if (bones[i]->boundingBox().containsPoint(e.point)) {
            dragged_ = i;
            return true;
        }
    }
    return false;
}

Rect OperationScene::contactBoxOfBone(int index) const {
    if (index < 0 || index >= kBones || !bones[index]) return {};
    Rect box = bones[index]->boundingBoxIn(nullptr);
    return index < kLongBones ? bottomStrip(box, kLongBoneStrip) : box;
}

Rect OperationScene::contactBoxOfTarget(int index) const {
    if (index < 0 || index >= kBones || !targets[index]) return {};
    Rect box = targets[index]->boundingBoxIn(nullptr);
    return index < kLongBones ? bottomStrip(box, kLongTargetStrip) : box;
}

Vec2 OperationScene::restingPlaceOf(int index) const {
    if (index < 0 || index >= kBones || !records_[index]) return {};
    if (index < kLongBones) return targets[index]->getPosition();
    // The resting places are painted into the foot target: design points of that picture.
    return smallTarget->getPosition() +
           GameManager::getPictureAdjustedPoint(records_[index]->getPlacementOffset());
}

void OperationScene::boneMoved(const DragEvent& e) {
    if (dragged_ < 0) return;
    // The centre follows the finger exactly: no grab offset.
    bones[dragged_]->setPosition(e.point);
    if (contactBoxOfBone(dragged_).intersects(contactBoxOfTarget(dragged_))) snapIntoLeg(dragged_);
}

void OperationScene::snapIntoLeg(int index) {
    boneDrag->end();
    dragged_ = -1;
    --remaining_;
    Sprite* bone = bones[index];
    // Into the legs at the same place on the screen.
    Vec2 onScreen = tray->convertToWorldSpace(bone->getPosition());
    Ref<Sprite> keep(bone);
    bone->removeFromParent();
    legs->addChild(bone, 0);
    bone->setPosition(legs->convertToNodeSpace(onScreen));
    bone->runAction(Sequence::create({MoveTo::create(kRestSeconds, restingPlaceOf(index)),
                                      CallFunc::create([this] { playBonesSound(); })}));
    records_[index]->setPlaced(true);
    if (remaining_ == 0) removeTray();
}

void OperationScene::playBonesSound() {
    SoundManager::sharedSoundManager()->playBonesRattling();
}

void OperationScene::removeTray() {
    unscheduleAllCallbacks();
    Size bg = background->getContentSize();
    tray->runAction(
        MoveTo::create(kTrayLeaveSeconds, {-tray->getContentSize().width, tray->getPositionY()}));
    legs->runAction(Sequence::create(
        {MoveTo::create(kLegsMoveSeconds, {kLegsMovedShare * bg.width, legs->getPositionY()}),
         CallFunc::create([this] { setButton(); })}));
}

void OperationScene::setButton() {
    if (plasterButton) return;
    Ref<ImageButton> button = ImageButton::create(
        kPlasterButton, kPlasterButton, [this](ImageButton*) { plasterButtonCallback(); });
    Ref<Menu> menu = button ? Menu::create({button.get()}) : Ref<Menu>();
    if (!menu) {
        log("OperationScene: the plaster button could not be made; no cast can be chosen");
        return;
    }
    plasterButton = button.get();
    float w = plasterButton->getContentSize().width;
    plasterButton->setPosition(-0.5f * w, kButtonHeightShare * windowSize.height);
    Ref<ScaleBy> pulse = ScaleBy::create(kButtonPulseSeconds, kButtonPulse);
    plasterButton->runAction(RepeatForever::create(Sequence::create({pulse, pulse->reverse()})));
    plasterButton->runAction(EaseBackOut::create(MoveBy::create(kButtonSlideSeconds, {w, 0})));
    menu->setPosition(0, 0);
    addChild(menu.get(), 0);

    Ref<Sprite> plaster = Sprite::create(kFirstCast);
    cast = plaster.get();
    Size c = cast->getContentSize();
    cast->setPosition(kCastShare.x * c.width, kCastShare.y * c.height);
    cast->setOpacity(0);
    legs->addChild(cast, 0);
}

void OperationScene::plasterButtonCallback() {
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Button", "PlasterButton");
    if (picker) {
        picker->removeFromParentWithAnimation();
        picker = nullptr;
    }
    picker = PopupLayer::create([this](BaseItem* item) { plasterSelected(item); },
                                GameManager::sharedGameManager()->plastersList);
    if (picker) addChild(picker.get(), kPickerDepth);
}

void OperationScene::plasterSelected(BaseItem* item) {
    if (!item || !cast) return;
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Button", item->getImageName().c_str());
    cast->setTexture(item->getInGameImageName());
    // Every pick fades the cast in anew.
    cast->stopAllActions();
    cast->setOpacity(0);
    cast->runAction(FadeIn::create(kCastFadeSeconds));
    GameManager::sharedGameManager()->chosenPlaster = item;
    setTouchEnabled(false);
    if (nextArrow) nextArrow->setVisible(true);
}

void OperationScene::nextButtonPressed() {
    if (isLeaving()) return;
    GameManager::sharedGameManager()->treatmentFlags[kTreatmentXray] = true;
    SoundManager::sharedSoundManager()->stopAlleffects();
    goTo(Route::BoneSettingDone);
}

void OperationScene::keyBackClicked() {
    goTo(Route::TreatmentBack);
}

}  // namespace dokkly
