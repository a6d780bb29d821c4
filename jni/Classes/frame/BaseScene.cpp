/*
 * Gives a screen its common frame: music, a background picture, a folding column of buttons,
 * guiding arrows and the way to other screens. The background has to be set before the column or
 * the pointing arrow, since both become its children and use its coordinates. Home and replay
 * share one routed change of screen, which is refused once this screen is on its way out. The
 * sound button works on a switch kept in the game manager, so its state outlasts the screen.
 */
#include "frame/BaseScene.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/fx/TransitionScene.h"
#include "engine/scene/Director.h"
#include "frame/ActionsManager.h"
#include "frame/GameManager.h"
#include "frame/SoundManager.h"

namespace dokkly {

using namespace eng;

namespace {

constexpr char kMenuImage[] = "Cross/BaseScene/button_menu.png";
constexpr char kHomeImage[] = "Cross/BaseScene/button_home.png";
constexpr char kReplayImage[] = "Cross/BaseScene/button_replay.png";
constexpr char kSoundOnImage[] = "Cross/BaseScene/button_sound.png";
constexpr char kSoundOffImage[] = "Cross/BaseScene/button_sound_off.png";
constexpr char kArrowImage[] = "Cross/BaseScene/arrow.png";
constexpr char kNextArrowImage[] = "4_Treatment/BoneScene/Arrow.png";

// Depth of the column in the background and of the pointing arrow.
constexpr int kColumnDepth = 100;
// Both are children of the background, so the arrow at 1 lies beneath the column at 100.
constexpr int kArrowDepth = 1;
// How far the pointing arrow bobs, in design points.
constexpr float kArrowBobDesign = 10;
// The next arrow: its menu's depth on the screen and fade-in.
constexpr int kNextArrowDepth = 15;
constexpr float kNextArrowFadeSeconds = 0.3f;
// The largest scale of the next arrow's wobble (ActionsManager::getSquashAndStretchAction).
constexpr float kLargestWobble = 1.05f;

}  // namespace

bool BaseScene::init() {
    if (!Layer::init()) return false;
    // Paused from the start while the child has muted the music.
    SoundManager::sharedSoundManager()->playBackgroundMusic();
    // Read once here and used later to place the background and the next arrow, so init has to
    // come first.
    windowSize = Director::shared().getWinSize();
    setKeypadEnabled(true);
    return true;
}

void BaseScene::setBackground(const std::string& file) {
    Ref<Sprite> sprite = Sprite::create(file);
    sprite->setPosition(windowSize.width / 2, windowSize.height / 2);
    addChild(sprite.get(), 0);
    background = sprite.get();
}

void BaseScene::addBaseButtons() {
    if (!background) {
        log("addBaseButtons: the screen has no background yet; no column");
        return;
    }
    // The sound button shows the music switch as it stands.
    Ref<Sprite> soundSprite = Sprite::create(
        GameManager::sharedGameManager()->musicMuted ? kSoundOffImage : kSoundOnImage);
    soundSprite_ = soundSprite.get();

    Ref<ImageButton> menu = ImageButton::create(kMenuImage, kMenuImage,
                                                [this](ImageButton*) { onMenuButtonClicked(); });
    Ref<ImageButton> home = ImageButton::create(kHomeImage, kHomeImage,
                                                [this](ImageButton*) { onHomeButtonClicked(); });
    Ref<ImageButton> replay = ImageButton::create(
        kReplayImage, kReplayImage, [this](ImageButton*) { onRefreshButtonClicked(); });
    // Built from a ready sprite instead of a file name, so that the sprite stays at hand for
    // swapping its picture when the music switch changes.
    Ref<ImageButton> sound = ImageButton::createWithNodes(
        soundSprite, nullptr, nullptr, [this](ImageButton*) { onSoundButtonClicked(); });
    // All four buttons are checked before any is stored or added, so a failure leaves no
    // half-built column. The sound sprite was stored earlier and is cleared again.
    if (!menu || !home || !replay || !sound) {
        log("addBaseButtons: a button of the column could not be made; no column");
        soundSprite_ = nullptr;
        return;
    }
    menuButton_ = menu.get();
    homeButton_ = home.get();
    refreshButton_ = replay.get();
    soundButton_ = sound.get();

    Size bg = background->getContentSize();
    // A background of 1000 by 1000 puts the menu button at (200, 925).
    Vec2 head(0.2f * bg.width, 0.925f * bg.height);
    menuButton_->setPosition(head);
    // The other three wait hidden under the menu button, so opening the column slides them out
    // from it.
    for (ImageButton* b : {homeButton_, soundButton_, refreshButton_}) {
        b->setPosition(head);
        b->setVisible(false);
    }

    Ref<Menu> column = Menu::create({homeButton_, refreshButton_, soundButton_, menuButton_});
    column->setPosition(0, 0);
    background->addChild(column.get(), kColumnDepth);
    baseMenu_ = column.get();
    menuOpen_ = false;
}

// The point is in the background's coordinates.
void BaseScene::showPointingArrow(Vec2 point) {
    if (!background) {
        log("showPointingArrow: the screen has no background yet; no arrow");
        return;
    }
    Ref<Sprite> arrow = Sprite::create(kArrowImage);
    arrow->setPosition(point);
    background->addChild(arrow.get(), kArrowDepth);
    pointingArrow = arrow.get();
    float top = point.y + GameManager::getHeightAdjustedPoint(kArrowBobDesign);
    // The first move rises from the point to the top, and the second comes back. With y at 300 and
    // a bob of 10, the arrow travels between 300 and 310.
    arrow->runAction(ActionsManager::getRepeatingUpDownAction(point.y, top, point.x));
}

void BaseScene::hidePointingArrow() {
    if (!pointingArrow) return;
    // The bob repeats forever, so it is stopped rather than left running on a hidden node.
    pointingArrow->stopAllActions();
    pointingArrow->setVisible(false);
}

ImageButton* BaseScene::addNextArrow(float y, std::function<void()> pressed) {
    ImageButton* arrow = addNextArrowAt(this, {0, y}, std::move(pressed));
    // The width is known only once the arrow exists, hence the provisional x of 0 above. This
    // position replaces the one adjusted there. An arrow 100 wide stands 60 in from the right
    // edge.
    if (arrow) arrow->setPosition(windowSize.width - 0.6f * arrow->getContentSize().width, y);
    return arrow;
}

ImageButton* BaseScene::addNextArrowAt(Node* parent, Vec2 point, std::function<void()> pressed) {
    Ref<ImageButton> arrow = ImageButton::create(kNextArrowImage, kNextArrowImage,
                                                 [pressed = std::move(pressed)](ImageButton*) {
                                                     if (pressed) pressed();
                                                 });
    Ref<Menu> menu = arrow && parent ? Menu::create({arrow.get()}) : Ref<Menu>();
    if (!menu) {
        log("addNextArrow: the next arrow could not be made");
        return nullptr;
    }
    menu->setPosition(0, 0);
    menu->setOpacity(0);
    // The menu joins its parent before the arrow is fitted to the window, because the fitting
    // works in world coordinates and needs the whole chain of parents.
    parent->addChild(menu.get(), kNextArrowDepth);
    arrow->setPosition(point);
    // A tall window cuts the background's sides: the arrow, at its largest in the wobble, stays
    // whole inside the window.
    keepInsideWindow(arrow.get(), kLargestWobble);
    menu->runAction(FadeIn::create(kNextArrowFadeSeconds));
    arrow->runAction(ActionsManager::getSquashAndStretchAction());
    return arrow.get();
}

// Moves the node by the smallest shift that brings its box, enlarged about its centre by growth,
// inside the window. In a window 768 wide, a box 100 wide centred at 740 with growth 1.05 reaches
// 792.5, so the node moves left by 24.5.
void BaseScene::keepInsideWindow(Node* node, float growth) {
    if (!node || !node->getParent()) return;
    Size window = Director::shared().getWinSize();
    Rect box = node->boundingBoxIn(nullptr);
    Size grown = box.size * growth;
    box = Rect(box.center() - Vec2(grown.width, grown.height) * 0.5f, grown);
    // The left and bottom edges win when the node is larger than the window.
    Vec2 shift(std::min(0.0f, window.width - box.maxX()),
               std::min(0.0f, window.height - box.maxY()));
    // This replaces the shift from the right edge instead of adding to it. A box from -10 to 800
    // in a window of 768 first gets -32, then 10.
    if (box.minX() < 0) shift.x = -box.minX();
    if (box.minY() < 0) shift.y = -box.minY();
    if (shift == Vec2()) return;
    Node* parent = node->getParent();
    // The shift is in world units, so it is added in world space and converted back. Adding it to
    // the local position would be wrong under a scaled parent.
    Vec2 at = parent->convertToWorldSpace(node->getPosition());
    node->setPosition(parent->convertToNodeSpace(at + shift));
}

void BaseScene::onMenuButtonClicked() {
    // The four buttons are stored together, so this one check covers them all.
    if (!menuButton_) return;
    Vec2 m = menuButton_->getPosition();
    float hH = homeButton_->getContentSize().height;
    float sH = soundButton_->getContentSize().height;
    float rH = refreshButton_->getContentSize().height;
    // Presses are never blocked. Each button's earlier move stops first: a close's hide arriving
    // after a quick reopen would otherwise leave the column open with its buttons gone.
    for (ImageButton* b : {homeButton_, soundButton_, refreshButton_}) b->stopAllActions();
    if (!menuOpen_) {
        for (ImageButton* b : {homeButton_, soundButton_, refreshButton_}) b->setVisible(true);
        // Each offset adds the full heights of the buttons above to a little more than the
        // button's own. With all heights at 100 the drops are 115, 220 and 325. Farther buttons
        // get more time, so they move at roughly similar speeds.
        homeButton_->runAction(MoveTo::create(0.1f, {m.x, m.y - 1.15f * hH}));
        soundButton_->runAction(MoveTo::create(0.2f, {m.x, m.y - hH - 1.2f * sH}));
        refreshButton_->runAction(MoveTo::create(0.3f, {m.x, m.y - hH - sH - 1.25f * rH}));
        // The flag changes at the press, not when the moves end, so a press halfway through turns
        // the buttons round from where they are.
        menuOpen_ = true;
    } else {
        // Hiding comes after the move, so each button stays visible on its way back. The times are
        // reversed from opening: the lowest button gets home first.
        homeButton_->runAction(Sequence::create({MoveTo::create(0.3f, m), Hide::create()}));
        soundButton_->runAction(Sequence::create({MoveTo::create(0.2f, m), Hide::create()}));
        refreshButton_->runAction(Sequence::create({MoveTo::create(0.1f, m), Hide::create()}));
        menuOpen_ = false;
    }
}

void BaseScene::onHomeButtonClicked() {
    goTo(Route::Home);
}

void BaseScene::onRefreshButtonClicked() {
    goTo(Route::Replay);
}

// The route's row names the target screen, how it is entered and whether the click sounds before
// or after the change. If the target or its entry cannot be built, this screen stays.
void BaseScene::goTo(Route route) {
    // A second tap during a change would otherwise build and queue another screen.
    if (isLeaving()) return;
    const RouteRow& row = routeRow(route);
    SoundManager* sounds = SoundManager::sharedSoundManager();
    if (row.click == Click::Before) sounds->playButtonClick();
    Ref<Scene> next = buildScreen(row.to);
    if (!next) {
        log("%s is not available yet", screenRow(row.to).name);
    } else if (Ref<Scene> entry = enterThrough(row, next.get())) {
        Director::shared().replaceScene(entry.get());
    }
    // This click is played even when no new screen could be entered.
    if (row.click == Click::After) sounds->playButtonClick();
}

void BaseScene::onSoundButtonClicked() {
    GameManager* gm = GameManager::sharedGameManager();
    SoundManager* sounds = SoundManager::sharedSoundManager();
    if (gm->musicMuted) {
        // The switch changes along with the playing music, so the next column built shows the
        // right picture.
        gm->musicMuted = false;
        sounds->resumeBackgroundMusic();
        if (soundSprite_) soundSprite_->setTexture(kSoundOnImage);
    } else {
        gm->musicMuted = true;
        sounds->pauseBackgroundMusic();
        if (soundSprite_) soundSprite_->setTexture(kSoundOffImage);
    }
    sounds->playButtonClick();
}

// Tells whether the director is already moving away from the scene that directly holds this layer.
// A layer whose parent is not a scene counts as staying.
bool BaseScene::isLeaving() const {
    const Scene* mine = dynamic_cast<const Scene*>(getParent());
    if (!mine) return false;
    Director& director = Director::shared();
    Scene* next = director.getNextScene();
    // A different scene is already queued, even though the change has not begun.
    if (next && next != mine) return true;
    auto* transition = dynamic_cast<TransitionScene*>(director.getRunningScene());
    // Without a transition nothing is under way, and a screen being brought in is arriving, not
    // leaving.
    if (!transition || transition->getIncomingScene() == mine) return false;
    Scene* out = transition->getOutgoingScene();
    if (out == mine) return true;
    // A transition that replaced another one: this screen may be that one's incoming scene.
    auto* earlier = dynamic_cast<TransitionScene*>(out);
    // If a change from A to B is itself replaced by one to C, the outgoing scene is the first
    // transition. B is found as that transition's incoming scene and so counts as leaving. Only
    // one such level is looked at.
    return earlier && earlier->getIncomingScene() == mine;
}

void BaseScene::keyMenuClicked() {
    // The music is paused before the director is told to end.
    SoundManager::sharedSoundManager()->pauseBackgroundMusic();
    Director::shared().end();
}

}  // namespace dokkly
