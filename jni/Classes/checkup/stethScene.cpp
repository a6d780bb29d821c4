#include "checkup/stethScene.h"

#include <algorithm>
#include <string>

#include "bridges/GoogleAnalyticsX.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/fx/ProgressActions.h"
#include "frame/GameManager.h"
#include "frame/SoundManager.h"

namespace dokkly {

using namespace eng;

namespace {

constexpr char kBackground[] = "2_Checkup/2_stethScene/Background.png";
constexpr char kBox[] = "2_Checkup/2_stethScene/Stethoscope_Box.png";
constexpr char kButton[] = "2_Checkup/2_stethScene/Stethoscope_Btn.png";
constexpr char kMachine[] = "2_Checkup/2_stethScene/ECG_Machine.png";
constexpr char kHeart[] = "2_Checkup/2_stethScene/Heart_II.png";
constexpr char kWave[] = "2_Checkup/2_stethScene/ECG_Wave.png";

// The picker stands over everything of the station.
constexpr int kPickerDepth = 25;

// Heights of the box and the machine, and where the heart and the stethoscope stand, as window
// fractions.
constexpr float kBoxHeight = 0.3f;
constexpr Vec2 kHeartAt{0.6f, 0.75f};
constexpr float kStethHeight = 0.7f;
// The box slides in over 1 s (back-out) and leaves in 0.2 s; its button pulses to 1.1 and back,
// 0.5 s each way, and settles to 1 in 0.2 s once pressed.
constexpr float kBoxInSeconds = 1;
constexpr float kBoxOutSeconds = 0.2f;
constexpr float kButtonPulse = 1.1f;
constexpr float kButtonPulseSeconds = 0.5f;
constexpr float kButtonSettleSeconds = 0.2f;
// The machine and the stethoscope slide in over 0.5 s.
constexpr float kMachineInSeconds = 0.5f;
constexpr float kStethInSeconds = 0.5f;
// The heart beats: shrinks by 1/1.2 in 0.6 s (exponential out), grows back in 0.6 s
// (exponential in).
constexpr float kBeatScale = 1.2f;
constexpr float kBeatSeconds = 0.6f;
// The chest piece: 0.025 of the background each way, its lower-left corner at (0.1 w - its
// width, 0.375 h) of the stethoscope picture.
constexpr float kChestPieceShare = 0.025f;
constexpr Vec2 kChestPieceAt{0.1f, 0.375f};
// The pointing arrow, as fractions of the background.
constexpr Vec2 kArrowAt{0.45f, 0.75f};
// The finger cannot carry the stethoscope into the left 35 % of the window.
constexpr float kUnreachableShare = 0.35f;
// The trace on the machine's screen, and its sweep of 1.2 s, forever.
constexpr Vec2 kWaveAt{0.6f, 0.5f};
constexpr float kSweepSeconds = 1.2f;
// The next arrow.
constexpr Vec2 kNextAt{0.9f, 0.2f};

void sendButtonEvent(const std::string& label) {
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Button", label.c_str());
}

}  // namespace

Ref<stethScene> stethScene::create() {
    return makeObject<stethScene>();
}

Ref<Scene> stethScene::scene() {
    return sceneWith<stethScene>();
}

bool stethScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Stethoscope Screen");
    setBackground(kBackground);
    // Touches (the stethoscope's drag) come on when the stethoscope has arrived.
    setTouchEnabled(false);
    initGirl();
    addBaseButtons();
    return true;
}

void stethScene::initGirl() {
    Size bg = background->getContentSize();
    Ref<Sprite> picture =
        Sprite::create("Character/" + GameManager::sharedGameManager()->characterPrefix + "body.png");
    body = picture.get();
    body->setPosition(0.5f * bg.width, 0.5f * bg.height);
    background->addChild(body, 0);
    showStethButton();
}

void stethScene::showStethButton() {
    Ref<Sprite> box = Sprite::create(kBox);
    stethBox = box.get();
    Size b = stethBox->getContentSize();
    stethBox->setPosition(-0.5f * b.width, kBoxHeight * windowSize.height);
    addChild(stethBox, 0);
    stethBox->runAction(EaseBackOut::create(MoveBy::create(kBoxInSeconds, {b.width, 0})));

    Ref<ImageButton> button =
        ImageButton::create(kButton, kButton, [this](ImageButton*) { stethButtonCallback(); });
    if (!button) {
        log("stethScene: the stethoscope button could not be made");
        return;
    }
    stethButton = button.get();
    stethButton->setPosition(0.5f * b.width, 0.5f * b.height);
    Ref<ScaleBy> pulse = ScaleBy::create(kButtonPulseSeconds, kButtonPulse);
    stethButton->runAction(RepeatForever::create(Sequence::create({pulse, pulse->reverse()})));
    Ref<Menu> menu = Menu::create({stethButton});
    menu->setPosition(0, 0);
    stethBox->addChild(menu.get());
    stethMenu = menu.get();
}

void stethScene::stethButtonCallback() {
    sendButtonEvent("StethoButton");
    SoundManager::sharedSoundManager()->playButtonClick();
    if (picker_) {
        picker_->removeFromParentWithAnimation();
        picker_ = nullptr;
    }
    picker_ = PopupLayer::create([this](BaseItem* item) { stethSelected(item); },
                                 GameManager::sharedGameManager()->stethsList);
    if (picker_) addChild(picker_.get(), kPickerDepth);
    stethButton->stopAllActions();
    stethButton->runAction(ScaleTo::create(kButtonSettleSeconds, 1));
}

void stethScene::stethSelected(BaseItem* item) {
    // The box and its button leave with the first pick; a second picker opened in the moment
    // before cannot bring a second stethoscope.
    if (picked_ || !item) return;
    picked_ = true;
    if (stethMenu) stethMenu->setEnabled(false);
    sendButtonEvent(item->getImageName());
    GameManager::sharedGameManager()->chosenStethoscope = item;
    Vec2 away(-0.5f * stethBox->getContentSize().width, kBoxHeight * windowSize.height);
    stethBox->runAction(Sequence::create({MoveTo::create(kBoxOutSeconds, away),
                                          CallFunc::create([this] { showECG_Box(); }),
                                          CallFunc::create([this] { showStethoscope(); })}));
}

void stethScene::showECG_Box() {
    if (ecgMachine) return;
    Ref<Sprite> machine = Sprite::create(kMachine);
    ecgMachine = machine.get();
    Size m = ecgMachine->getContentSize();
    ecgMachine->setPosition(-0.5f * m.width, kBoxHeight * windowSize.height);
    addChild(ecgMachine, 0);
    ecgMachine->runAction(MoveBy::create(kMachineInSeconds, {m.width, 0}));

    Ref<Sprite> beating = Sprite::create(kHeart);
    heart = beating.get();
    heart->setPosition(kHeartAt.x * windowSize.width, kHeartAt.y * windowSize.height);
    addChild(heart, 0);
    heart->runAction(RepeatForever::create(Sequence::create(
        {EaseExponentialOut::create(ScaleBy::create(kBeatSeconds, 1 / kBeatScale)),
         EaseExponentialIn::create(ScaleBy::create(kBeatSeconds, kBeatScale))})));
}

void stethScene::showStethoscope() {
    BaseItem* chosen = GameManager::sharedGameManager()->chosenStethoscope;
    if (stethoscope || !chosen) return;
    Ref<Sprite> picture = Sprite::create(chosen->getInGameImageName());
    stethoscope = picture.get();
    Size s = stethoscope->getContentSize();
    stethoscope->setPosition(windowSize.width + 0.5f * s.width, kStethHeight * windowSize.height);
    addChild(stethoscope, 0);

    Size bg = background->getContentSize();
    Ref<ColorLayer> piece = ColorLayer::create(Color4B(0, 255, 255, 0), kChestPieceShare * bg.width,
                                               kChestPieceShare * bg.height);
    if (piece) {
        chestPiece = piece.get();
        chestPiece->setPosition(kChestPieceAt.x * s.width - chestPiece->getContentSize().width,
                                kChestPieceAt.y * s.height);
        stethoscope->addChild(chestPiece, 0);
    } else {
        log("stethScene: the chest piece could not be made; the heart cannot be heard");
    }

    Ref<Drag> drag = Drag::create({
        .space = this,
        .began = [this](const DragEvent& e) { return stethTaken(e); },
        .moved = [this](const DragEvent& e) { stethMoved(e); },
        // Released or cancelled, the stethoscope stays where it is.
        .dropped = {},
        // Taken at the middle of what shows of it, moved so that its chest piece meets the heart.
        .aims =
            [this] {
                std::vector<DragAim> aims;
                if (!stethoscope || !chestPiece || !heart) return aims;
                Rect s = stethoscope->boundingBox();
                Vec2 from{(s.minX() + std::min(s.maxX(), windowSize.width)) / 2, s.midY()};
                aims.push_back({from, from + heart->getPosition() - chestPieceOnScreen().center()});
                return aims;
            },
    });
    drag->setEnabled(isTouchEnabled());
    stethoscope->addChild(drag);
    stethDrag = drag.get();

    stethoscope->runAction(
        Sequence::create({MoveBy::create(kStethInSeconds, {-0.5f * s.width, 0}),
                          CallFunc::create([this] { enableStethoscope(); })}));
    showPointingArrow({kArrowAt.x * bg.width, kArrowAt.y * bg.height});
}

void stethScene::enableStethoscope() {
    setTouchEnabled(true);
}

void stethScene::setTouchEnabled(bool enabled) {
    BaseScene::setTouchEnabled(enabled);
    if (stethDrag) stethDrag->setEnabled(enabled);
}

Rect stethScene::chestPieceOnScreen() const {
    if (!chestPiece) return {};
    return chestPiece->boundingBoxIn(this);
}

bool stethScene::stethTaken(const DragEvent& e) {
    grabOffset_ = stethoscope->getPosition() - e.point;
    if (pointingArrow) {
        pointingArrow->stopAllActions();
        pointingArrow->setVisible(false);
    }
    return true;
}

void stethScene::stethMoved(const DragEvent& e) {
    // The contact itself does not move the stethoscope; the next move does.
    if (!heard_ && heart && chestPiece && chestPieceOnScreen().intersects(heart->boundingBox())) {
        heard_ = true;
        showECG_WAVE();
        enableNextButton();
        return;
    }
    if (e.point.x > kUnreachableShare * windowSize.width) {
        stethoscope->setPosition(e.point + grabOffset_);
    }
}

void stethScene::showECG_WAVE() {
    if (ecgWave || !ecgMachine) return;
    Ref<Sprite> trace = Sprite::create(kWave);
    Ref<ProgressBar> bar = ProgressBar::create(trace.get());
    if (!bar) {
        log("stethScene: the ECG trace could not be made");
        return;
    }
    ecgWave = bar.get();
    ecgWave->setType(ProgressBar::Type::Bar);
    ecgWave->setMidpoint({0, 0});
    ecgWave->setBarChangeRate({1, 0});
    Size m = ecgMachine->getContentSize();
    ecgWave->setPosition(kWaveAt.x * m.width, kWaveAt.y * m.height);
    ecgMachine->addChild(ecgWave, 0);

    SoundManager* sounds = SoundManager::sharedSoundManager();
    sounds->playHeartbeat();
    sounds->playECG();
    // A bar at 100 % starts again from 0: every pass sweeps anew.
    ecgWave->runAction(RepeatForever::create(ProgressTo::create(kSweepSeconds, 100)));
}

void stethScene::enableNextButton() {
    if (nextButton) return;
    nextButton = addNextArrow(kNextAt.y * windowSize.height, [this] { gotoNextScene(); });
    if (nextButton) nextButton->setPosition(kNextAt.x * windowSize.width, kNextAt.y * windowSize.height);
}

bool stethScene::prepareToLeave() {
    if (isLeaving()) return false;
    unscheduleAllCallbacks();
    SoundManager::sharedSoundManager()->stopAlleffects();
    return true;
}

void stethScene::gotoNextScene() {
    if (prepareToLeave()) goTo(Route::StethoscopeDone);
}

void stethScene::keyBackClicked() {
    if (prepareToLeave()) goTo(Route::StethoscopeBack);
}

void stethScene::onHomeButtonClicked() {
    if (prepareToLeave()) BaseScene::onHomeButtonClicked();
}

void stethScene::onRefreshButtonClicked() {
    if (prepareToLeave()) BaseScene::onRefreshButtonClicked();
}

}  // namespace dokkly
