/*
 * Builds a yes/no panel on a modal layer and turns each answer into a shrink followed by one
 * closing step. Creation stores the arguments and the window size in init, then setContent lays
 * out the panel from that size. Both buttons go through shrinkThen, which ends in quitGame for yes
 * and in removeExitDialog for no. The opener runs its grow action on this same node, so grow and
 * shrink compete for one scale.
 */
#include "clinic/ExitDialog.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "frame/SoundManager.h"

namespace dokkly {

using namespace eng;

namespace {

constexpr char kQuestion[] = "Do you want to quit ?";
constexpr char kFont[] = "Fonts/GROBOLD.ttf";
// The question's size at a content scale factor of 1 (points).
constexpr float kQuestionSize = 40;
constexpr float kShrinkSeconds = 0.25f;

}  // namespace

Ref<ExitDialog> ExitDialog::create(Node* opener, const std::string& text, Callback callback) {
    Ref<ExitDialog> dialog = makeObject<ExitDialog>(opener, text, std::move(callback));
    if (!dialog) {
        log("ExitDialog: the dialog could not be made");
        return {};
    }
    dialog->setPosition(0, 0);
    dialog->setContent();
    return dialog;
}

bool ExitDialog::init(Node* opener, const std::string& text, Callback callback) {
    if (!initWithColor({0, 0, 0, 0})) return false;
    windowSize_ = Director::shared().getWinSize();
    opener_ = opener;
    callback_ = std::move(callback);
    text_ = text;
    // Touches on, with no handling of its own; being modal, it keeps them from the screen below.
    setTouchEnabled(true);
    return true;
}

void ExitDialog::setContent() {
    // Both sides derive from the window's width, so the panel keeps its 7:4 shape whatever the
    // window's height: a width of 1000 gives 700 by 400.
    float w = 0.7f * windowSize_.width;
    float h = 0.4f * windowSize_.width;
    Ref<ColorLayer> panel = ColorLayer::create({139, 119, 101, 0}, w, h);
    if (!panel) {
        log("ExitDialog: the panel could not be made");
        return;
    }
    panel->setAnchorCounts(true);
    panel->setAnchorPoint({0.5f, 0.5f});
    Size size = getContentSize();
    panel->setPosition(0.5f * size.width, 0.5f * size.height);
    addChild(panel.get());
    panel_ = panel.get();

    Ref<Sprite> picture = Sprite::create("Cross/Popup/background.png");
    picture->setPosition(0.5f * w, 0.5f * h);
    panel_->addChild(picture.get());

    // The division keeps the question's size in step with the content scale factor: at a factor of
    // 2 it asks for 20 points.
    Ref<Label> question =
        Label::create(kQuestion, kFont, kQuestionSize / Director::shared().getContentScaleFactor());
    // The question is optional: without its label the buttons are still built and question_ stays
    // null.
    if (question) {
        question->setColor(Color3B::black());
        question->setPosition(0.5f * w, 0.65f * h);
        panel_->addChild(question.get());
        question_ = question.get();
    }

    Ref<ImageButton> yes = ImageButton::create("Cross/Popup/yes.png", "Cross/Popup/yes.png",
                                               [this](ImageButton* b) { destroySelf(b); });
    Ref<ImageButton> no = ImageButton::create("Cross/Popup/no.png", "Cross/Popup/no.png",
                                              [this](ImageButton*) { closeDialog(); });
    if (!yes || !no) {
        log("ExitDialog: a button could not be made");
        return;
    }
    yes->setPosition(0.75f * w, 0.25f * h);
    no->setPosition(0.3f * w, 0.25f * h);
    yes_ = yes.get();
    no_ = no.get();
    Ref<Menu> menu = Menu::create({yes_, no_});
    menu->setPosition(0, 0);
    panel_->addChild(menu.get());
}

// A second press during the shrink drops the pending sequence together with its closing step, so
// the last button pressed decides.
void ExitDialog::shrinkThen(std::function<void()> then) {
    // A press while the opener's grow is still running acts at once: the grow is stopped, or
    // it would bring the closed panel back when it ends.
    stopAllActions();
    runAction(Sequence::create({EaseBounceInOut::create(ScaleTo::create(kShrinkSeconds, 0)),
                                CallFunc::create(std::move(then))}));
}

void ExitDialog::closeDialog() {
    shrinkThen([this] { removeExitDialog(); });
}

void ExitDialog::destroySelf(Node* sender) {
    (void)sender;
    shrinkThen([this] { quitGame(); });
}

void ExitDialog::quitGame() {
    SoundManager::sharedSoundManager()->pauseBackgroundMusic();
    Director::shared().end();
}

void ExitDialog::removeExitDialog() {
    // Unblocked first, so the screen beneath can take touches again by the time the opener's
    // callback makes its buttons live.
    setBlocking(false);
    if (opener_ && callback_) callback_();
}

}  // namespace dokkly
