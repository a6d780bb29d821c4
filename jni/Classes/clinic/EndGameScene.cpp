/*
 * Runs the closing scene as a chain of timed actions, then offers replay, share and picture
 * buttons. init places the figures and starts moveTable; each step's action ends in a callback to
 * the next, through the balloon and its two lines, until removeBaloon calls setButtons. The
 * balloon and the current line are found again by their tags, so those tags must stay unique among
 * the screen's children. The interstitial request runs on its own timer beside the chain. The
 * picture button starts a separate sequence, in which a flash fades out before the screen is
 * saved.
 */
#include "clinic/EndGameScene.h"

#include "ads/KippoAdServiceX.h"
#include "bridges/GoogleAnalyticsX.h"
#include "bridges/ScreenshotX.h"
#include "bridges/ViralX.h"
#include "dokkly/Services.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/fx/ProgressActions.h"
#include "frame/ActionsManager.h"
#include "frame/GameManager.h"

namespace dokkly {

using namespace eng;

namespace {

constexpr char kBackground[] = "5_EndGame/Background.png";
constexpr char kDoctor[] = "1_DocTable/Doctor.png";
constexpr char kTable[] = "1_DocTable/Table.png";
constexpr char kBalloon[] = "5_EndGame/Dialogue_Box.png";
constexpr char kFirstLine[] = "5_EndGame/Dialogue_I.png";
constexpr char kSecondLine[] = "5_EndGame/Dialogue_II.png";
constexpr char kReplay[] = "5_EndGame/Replay.png";
constexpr char kShare[] = "5_EndGame/button_Share.png";
constexpr char kPicture[] = "5_EndGame/Picture.png";

constexpr char kAlbum[] = "dokkly";
constexpr char kShareSubject[] = "Dokkly";

// Depths on the screen: the figures (the parent behind the patient), the balloon and its line,
// the flash over everything but the buttons' menu.
constexpr int kFigureDepth = 12;
constexpr int kParentDepth = 11;
constexpr int kBalloonDepth = 1;
constexpr int kFlashDepth = 99;
constexpr int kButtonsDepth = 100;

// The arrival chain.
constexpr float kSlideSeconds = 0.5f;
constexpr float kWalkSeconds = 2;
constexpr float kHopHeight = 5;
constexpr int kHops = 10;
// Each factor multiplies the walker's own picture width, so the patient and the parent cover
// different distances unless their pictures happen to match.
constexpr float kParentWalkWidths = 1.2f;
constexpr float kPatientHopWidths = 1.5f;
// The balloon grows in 0.5 s and shrinks away in 0.5 s; it stands 0.3 of its width left of the
// doctor, the line 50 design points above the balloon's centre.
constexpr float kBalloonSeconds = 0.5f;
constexpr float kBalloonWait = 3;
constexpr float kBalloonLeftOfDoctor = 0.3f;
constexpr float kBalloonHeight = 0.8f;
constexpr float kLineAboveBalloonDesign = 50;
// Each line is revealed in 2 s and read for 2 s.
constexpr float kRevealSeconds = 2;
constexpr float kReadSeconds = 2;

constexpr float kInterstitialDelaySeconds = 1.5f;
constexpr float kFlashSeconds = 1;

}  // namespace

Ref<EndGameScene> EndGameScene::create() {
    return makeObject<EndGameScene>();
}

Ref<Scene> EndGameScene::scene() {
    return sceneWith<EndGameScene>();
}

bool EndGameScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Final Screen");
    setBackground(kBackground);
    addBaseButtons();
    // Must come before moveTable, which reads the table's size and runs an action on it.
    initClinicStuff();
    moveTable();
    // An action of the screen itself: dropped with the screen.
    runAction(Sequence::create({DelayTime::create(kInterstitialDelaySeconds),
                                CallFunc::create([this] { AdDelayCallback(); })}));
    return true;
}

void EndGameScene::initClinicStuff() {
    const float ww = windowSize.width;
    const float wh = windowSize.height;
    const std::string& prefix = GameManager::sharedGameManager()->characterPrefix;
    Ref<Sprite> doctorSprite = Sprite::create(kDoctor);
    Ref<Sprite> tableSprite = Sprite::create(kTable);
    Ref<Sprite> patientSprite = Sprite::create("Character/" + prefix + "end_game.png");
    Ref<Sprite> parentSprite = Sprite::create("Character/" + prefix + "parent.png");
    doctor = doctorSprite.get();
    table = tableSprite.get();
    patient = patientSprite.get();
    parent = parentSprite.get();

    doctor->setPosition(ww + 0.5f * doctor->getContentSize().width, 0.5f * wh);
    table->setPosition(ww + 0.5f * table->getContentSize().width, 0.25f * wh);
    patient->setPosition(-0.5f * patient->getContentSize().width, 0.3f * wh);
    // The parent takes its x from the patient, so the patient has to be placed first.
    parent->setPosition(patient->getPositionX(), 0.42f * wh);
    for (Sprite* figure : {doctor, table, patient}) addChild(figure, kFigureDepth);
    addChild(parent, kParentDepth);
}

void EndGameScene::moveTable() {
    Vec2 by(-table->getContentSize().width, 0);
    table->runAction(Sequence::create({EaseBackOut::create(MoveBy::create(kSlideSeconds, by)),
                                       CallFunc::create([this] { moveDoc(); })}));
}

void EndGameScene::moveDoc() {
    if (isLeaving()) return;
    Vec2 by(-doctor->getContentSize().width, 0);
    doctor->runAction(Sequence::create({EaseBounceOut::create(MoveBy::create(kSlideSeconds, by)),
                                        CallFunc::create([this] { moveKid(); })}));
}

void EndGameScene::moveKid() {
    if (isLeaving()) return;
    // Both figures start at the same x. With a patient 200 wide and a parent 250 wide, both go
    // from -100 to 200: the patient by 1.5 x 200 and the parent by 1.2 x 250.
    Vec2 walk(kParentWalkWidths * parent->getContentSize().width, 0);
    Vec2 hops(kPatientHopWidths * patient->getContentSize().width, 0);
    // This jump has no callback of its own. It shares kWalkSeconds with the parent's walk, which
    // is why the balloon appears just as the patient lands; giving the two different durations
    // would break that.
    patient->runAction(JumpBy::create(kWalkSeconds, hops, kHopHeight, kHops));
    parent->runAction(Sequence::create({MoveBy::create(kWalkSeconds, walk),
                                        CallFunc::create([this] { showTextBaloon(); })}));
}

void EndGameScene::showTextBaloon() {
    if (isLeaving()) return;
    Ref<Sprite> balloon = Sprite::create(kBalloon);
    // Placed from where the doctor stands when the balloon is made.
    balloon->setPosition(doctor->getPositionX() -
                             kBalloonLeftOfDoctor * balloon->getContentSize().width,
                         kBalloonHeight * windowSize.height);
    // Starting from zero lets ScaleTo grow the balloon to full size; the first line is started
    // only after that growth has ended.
    balloon->setScale(0);
    addChild(balloon.get(), kBalloonDepth, kBalloonTag);
    balloon->runAction(Sequence::create(
        {EaseBounceOut::create(ScaleTo::create(kBalloonSeconds, 1)),
         CallFunc::create([this] { showTextProgress(); }), DelayTime::create(kBalloonWait)}));
}

void EndGameScene::showTextProgress() {
    // The second argument is the step to run once this line has been revealed and read, which is
    // how one helper serves both lines.
    showDialogueLine(kFirstLine, &EndGameScene::showTextProgress2);
}

void EndGameScene::showTextProgress2() {
    showDialogueLine(kSecondLine, &EndGameScene::hideBaloonAndText);
}

void EndGameScene::showDialogueLine(const char* file, void (EndGameScene::*next)()) {
    if (isLeaving()) return;
    Node* balloon = getChildByTag(kBalloonTag);
    // Without a balloon there is no position for the line, so the chain ends here and next is not
    // called.
    if (!balloon) {
        log("EndGameScene: the balloon is gone; no dialogue line");
        return;
    }
    // The line before this one goes (removed inside its own action, it lives until that returns).
    if (getChildByTag(kTextTag)) removeChildByTag(kTextTag);
    // Cleared before the new line is made, so that a failure below leaves null and not a pointer
    // to the line just removed.
    dialogueText = nullptr;
    Ref<Sprite> picture = Sprite::create(file);
    Ref<ProgressBar> line = ProgressBar::create(picture.get());
    if (!line) {
        log("EndGameScene: the dialogue line %s could not be made", file);
        return;
    }
    line->setType(ProgressBar::Type::Bar);
    // The midpoint on the left and a change rate of 1 across and 0 upwards make the bar open from
    // left to right at its full height.
    line->setMidpoint({0, 0});
    line->setBarChangeRate({1, 0});
    line->setPercentage(0);
    Vec2 at = balloon->getPosition();
    // The offset is given in design points and converted to the window's height, so that the line
    // keeps its place in the balloon on other window sizes.
    line->setPosition(at.x, at.y + GameManager::getHeightAdjustedPoint(kLineAboveBalloonDesign));
    addChild(line.get(), kBalloonDepth, kTextTag);
    dialogueText = line.get();
    // Reveal and reading take 2 + 2 = 4 s before the next step. The lambda holds a copy of next,
    // because it runs long after this function has returned.
    line->runAction(Sequence::create({ProgressTo::create(kRevealSeconds, 100),
                                      DelayTime::create(kReadSeconds),
                                      CallFunc::create([this, next] { (this->*next)(); })}));
}

void EndGameScene::hideBaloonAndText() {
    if (isLeaving()) return;
    removeChildByTag(kTextTag);
    dialogueText = nullptr;
    Node* balloon = getChildByTag(kBalloonTag);
    // With no balloon left to shrink, the chain skips the animation and still goes on to the
    // buttons.
    if (!balloon) {
        removeBaloon();
        return;
    }
    balloon->runAction(
        Sequence::create({EaseBackIn::create(ScaleTo::create(kBalloonSeconds, 0)),
                          CallFunc::create([this] { removeBaloon(); })}));
}

void EndGameScene::removeBaloon() {
    if (isLeaving()) return;
    removeChildByTag(kBalloonTag);
    setButtons();
}

void EndGameScene::setButtons() {
    // buttonMenu is set only after all the buttons and the menu exist, so a failed attempt leaves
    // it null and a later call can try again.
    if (buttonMenu) return;
    Ref<ImageButton> replay =
        ImageButton::create(kReplay, kReplay, [this](ImageButton*) { replayCallBack(); });
    Ref<ImageButton> share =
        ImageButton::create(kShare, kShare, [this](ImageButton*) { shareButtonCallBack(); });
    Ref<ImageButton> picture =
        ImageButton::create(kPicture, kPicture, [this](ImageButton*) { galleryButtonCallBack(); });
    // All or nothing: if one button is missing, none is shown and the button pointers stay null.
    if (!replay || !share || !picture) {
        log("EndGameScene: a button could not be made; the back key still replays");
        return;
    }
    const float ww = windowSize.width;
    const float wh = windowSize.height;
    replay->setPosition(0.62f * ww, 0.47f * wh);
    share->setPosition(0.86f * ww, 0.3f * wh);
    picture->setPosition(0.76f * ww, 0.9f * wh);
    replay->runAction(ActionsManager::getSquashAndStretchAction());
    share->runAction(ActionsManager::getSquashAndStretchAction());

    Ref<Menu> menu = Menu::create({replay.get(), share.get(), picture.get()});
    // With the menu at the origin, the button positions above count directly as window
    // coordinates.
    menu->setPosition(0, 0);
    addChild(menu.get(), kButtonsDepth);
    buttonMenu = menu.get();
    replayButton = replay.get();
    shareButton = share.get();
    pictureButton = picture.get();
}

void EndGameScene::replayCallBack() {
    goTo(Route::EndReplay);
}

// Goes straight to the replay step, without needing the button, so it works during the arrival as
// well.
void EndGameScene::keyBackClicked() {
    replayCallBack();
}

std::string EndGameScene::shareMessage() {
    // The first literal is wrapped in std::string so that each + joins text; two plain literals
    // cannot be added in C++.
    return std::string("Hey check out Dokkly from #Android on #Android\n") + "Download now " +
           services::shareDownloadUrl + "\nMore at " + services::shareSocialPageUrl;
}

void EndGameScene::shareButtonCallBack() {
    GoogleAnalyticsX::GA_sendEvent("Viral", "Share", "TextLink");
    // The temporary string behind c_str() lives until viralShare returns, so the pointer must not
    // be kept beyond the call.
    ViralX::viralShare(kShareSubject, shareMessage().c_str(), services::shareTag);
}

void EndGameScene::galleryButtonCallBack() {
    setSnapshot();
}

void EndGameScene::setSnapshot() {
    Ref<ColorLayer> flash =
        ColorLayer::create({255, 255, 255, 255}, windowSize.width, windowSize.height);
    if (!flash) {
        log("EndGameScene: no flash could be made; the picture is saved at once");
        // With no flash there is nothing to wait for, so the save does not go through the delayed
        // callback.
        takeScreenshot();
        return;
    }
    flash->setPosition(0, 0);
    addChild(flash.get(), kFlashDepth);
    // The list holds plain pointers. A flash taken out of the scene would have to leave this list
    // too, or its entry would dangle.
    flashes.push_back(flash.get());
    // The save waits for the end of the fade, because a flash that is still visible would whiten
    // the picture.
    flash->runAction(Sequence::create(
        {FadeOut::create(kFlashSeconds), CallFunc::create([this] { takeScreenshot(); })}));
}

void EndGameScene::takeScreenshot() {
    if (isLeaving()) return;
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Share", "Picture");
    // The casts cut off any fraction: a width of 1279.6 is passed on as 1279.
    ScreenshotX::saveScreenshotToGallery(kAlbum, static_cast<int>(windowSize.width),
                                         static_cast<int>(windowSize.height));
}

void EndGameScene::AdDelayCallback() {
    // The timer fires 1.5 s after the start, while the figures are still walking in, and the back
    // key may already have started a transition by then.
    if (isLeaving()) return;
    KippoAdServiceX::sharedKippoAdServiceX()->NAS_ShowInterstitial("game_end");
}

}  // namespace dokkly
