// MainMenuScene: the title screen, first after launch and the home button's target. Play leads
// to the patient selection, more games asks the ad mediation for its more-apps page, the
// for-parents button opens the publisher's privacy page; the back key asks whether to quit.
// No common button column.
//
// Depends on: BaseScene, GameManager (activeMenu, publisherChoice), ExitDialog, the analytics
// and web page bridges, KippoAdServiceX.
#pragma once

#include "frame/BaseScene.h"

namespace dokkly {

class ExitDialog;

class MainMenuScene : public BaseScene {
public:
    static eng::Ref<MainMenuScene> create();
    static eng::Ref<eng::Scene> scene();
    bool init();
    ~MainMenuScene() override;

    // Buttons.
    void onPlayClicked();
    void onMoreGamesClicked();
    void onParentsClicked();

    // Opens the quit dialog, unless one is up already. activeMenu, disabled while the dialog is
    // up, is that mark; the dialog itself (a modal layer) keeps every touch from the buttons.
    void keyBackClicked() override;
    // The quit dialog's callback when it closed without quitting (the game goes on): enables
    // activeMenu again, so the buttons are live and the back key may open a new dialog.
    void quitGame();

    // The quit dialog attached now (null before the first back key).
    ExitDialog* exitDialog = nullptr;

    // For tests: the title and the three buttons.
    eng::Sprite* getTitle() const { return title_; }
    eng::ImageButton* getPlayButton() const { return play_; }
    eng::ImageButton* getMoreGamesButton() const { return moreGames_; }
    eng::ImageButton* getParentsButton() const { return parents_; }
    eng::Menu* getMenu() const { return menu_; }

private:
    eng::Sprite* title_ = nullptr;
    eng::ImageButton* play_ = nullptr;
    eng::ImageButton* moreGames_ = nullptr;
    eng::ImageButton* parents_ = nullptr;
    eng::Menu* menu_ = nullptr;
};

}  // namespace dokkly
