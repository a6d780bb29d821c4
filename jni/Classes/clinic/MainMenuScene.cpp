/*
 * Builds the title screen and guards it with a quit dialog on the back key. init hangs the title
 * and a menu of three animated buttons on the background, then publishes that menu as the game
 * manager's activeMenu. keyBackClicked disables the active menu, replaces any earlier dialog and
 * grows a new one; the dialog's no button calls back into quitGame, which enables the menu again.
 * The enabled state is thus the lock that lets one dialog open at a time, and every path that
 * gives up on a dialog has to release it.
 */
#include "clinic/MainMenuScene.h"

#include "ads/KippoAdServiceX.h"
#include "bridges/EngineActivityX.h"
#include "bridges/GoogleAnalyticsX.h"
#include "clinic/ExitDialog.h"
#include "dokkly/Services.h"
#include "engine/action/Actions.h"
#include "frame/ActionsManager.h"
#include "frame/GameManager.h"

namespace dokkly {

using namespace eng;

namespace {

constexpr float kDialogGrowSeconds = 0.75f;

}  // namespace

Ref<MainMenuScene> MainMenuScene::create() {
    return makeObject<MainMenuScene>();
}

Ref<Scene> MainMenuScene::scene() {
    return sceneWith<MainMenuScene>();
}

MainMenuScene::~MainMenuScene() {
    // The game manager keeps the menu of the latest title screen; it must not outlive it.
    GameManager* gm = GameManager::sharedGameManager();
    // The comparison protects a newer title screen that has already published its own menu: only
    // this screen's entry is cleared.
    if (gm->activeMenu == menu_) gm->activeMenu = nullptr;
}

bool MainMenuScene::init() {
    if (!BaseScene::init()) return false;
    setBackground("0_MainMenu/Background.png");
    GoogleAnalyticsX::GA_sendScreenMeasurement("Home Screen");

    Size bg = background->getContentSize();
    Ref<Sprite> title = Sprite::create("0_MainMenu/title.png");
    // The title hangs 0.6 of its own height below the top edge: a background 1000 high and a title
    // 200 high give y = 880.
    title->setPosition(0.5f * bg.width, bg.height - 0.6f * title->getContentSize().height);
    background->addChild(title.get());
    title_ = title.get();

    Ref<ImageButton> play = ImageButton::create("0_MainMenu/Play.png", "0_MainMenu/Play.png",
                                                [this](ImageButton*) { onPlayClicked(); });
    Ref<ImageButton> more =
        ImageButton::create("0_MainMenu/More_Fun.png", "0_MainMenu/More_Fun.png",
                            [this](ImageButton*) { onMoreGamesClicked(); });
    Ref<ImageButton> parents =
        ImageButton::create("0_MainMenu/button_feedback.png", "0_MainMenu/button_feedback.png",
                            [this](ImageButton*) { onParentsClicked(); });
    // Checked before the menu is built and published, so a failed init leaves activeMenu as it
    // was.
    if (!play || !more || !parents) {
        log("MainMenuScene: a button could not be made");
        return false;
    }
    play_ = play.get();
    moreGames_ = more.get();
    parents_ = parents.get();

    play_->setPosition(0.4f * bg.width, 0.4f * bg.height);
    play_->setScale(1.2f);
    play_->runAction(ActionsManager::getRepeatingScaleAction(0.5f, 1.1f, 1.25f));

    moreGames_->setPosition(0.65f * bg.width, 0.15f * bg.height);
    // RotateTo takes absolute angles, so the swing between 15 and -30 degrees does not drift as it
    // repeats.
    moreGames_->runAction(RepeatForever::create(Sequence::create(
        {RotateTo::create(1, 15), RotateTo::create(1, -30), RotateTo::create(1, 15)})));

    parents_->setPosition(0.2f * bg.width, 0.15f * bg.height);
    parents_->runAction(ActionsManager::getRepeatingScaleAction(0.5f, 0.95f, 1.0f));

    Ref<Menu> menu = Menu::create({play_, moreGames_, parents_});
    menu->setPosition(0, 0);
    background->addChild(menu.get());
    menu_ = menu.get();
    GameManager::sharedGameManager()->activeMenu = menu_;
    return true;
}

void MainMenuScene::onPlayClicked() {
    GoogleAnalyticsX::GA_sendEvent("Game_Play", "Button", "Play");
    goTo(Route::Play);
}

void MainMenuScene::onMoreGamesClicked() {
    GoogleAnalyticsX::GA_sendEvent("Networking", "Share", "More");
    KippoAdServiceX::sharedKippoAdServiceX()->NAS_CB_ShowMoreApps();
}

void MainMenuScene::onParentsClicked() {
    GoogleAnalyticsX::GA_sendEvent("Game_Play", "Button", "PrivacyPolicy");
    // A publisherChoice of 1 selects the first address; any other value falls to the second.
    const char* url = GameManager::sharedGameManager()->publisherChoice == 1
                          ? services::privacyPolicyUrl
                          : services::secondBrandUrl;
    EngineActivityX::openURL(url);
}

void MainMenuScene::keyBackClicked() {
    GameManager* gm = GameManager::sharedGameManager();
    // With no active menu there is no lock to test, so each back key replaces the dialog with a
    // new one.
    Menu* active = gm->activeMenu;
    // A dialog is up already.
    if (active && !active->isEnabled()) return;
    if (active) active->setEnabled(false);
    if (exitDialog) {
        exitDialog->removeFromParent();
        exitDialog = nullptr;
    }
    Ref<ExitDialog> dialog = ExitDialog::create(this, "", [this] { quitGame(); });
    if (!dialog) {
        // Without this the menu would stay disabled with no dialog to enable it, and later back
        // keys would return early.
        if (active) active->setEnabled(true);
        return;
    }
    Size bg = background->getContentSize();
    dialog->setAnchorCounts(true);
    dialog->setAnchorPoint({0.5f, 0.5f});
    dialog->setPosition(0.5f * bg.width, 0.5f * bg.height);
    // Scale 0 is set before the dialog joins the tree, so it starts from nothing and grows about
    // its middle.
    dialog->setScale(0);
    background->addChild(dialog.get());
    dialog->runAction(EaseBackInOut::create(ScaleTo::create(kDialogGrowSeconds, 1)));
    exitDialog = dialog.get();
}

void MainMenuScene::quitGame() {
    // exitDialog is left set: the closed node stays attached to the background until the next back
    // key removes it.
    if (Menu* active = GameManager::sharedGameManager()->activeMenu) active->setEnabled(true);
}

}  // namespace dokkly
