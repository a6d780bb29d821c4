// EndGameScene: the end of a visit. The clinic's table and the doctor slide in from the right,
// the patient, healthy now, hops in from the left beside the walking parent, the doctor says two
// lines in a speech balloon (pictures revealed from left to right), and 12 s after the screen
// opened three buttons appear: play again (the patient selection, a new visit), share a message
// about the game, and take a picture of the screen for the gallery (a white flash, then the save
// 1 s later). 1.5 s after opening, whatever the arrival is doing, the ad mediation is asked for
// the "game_end" interstitial.
//
// Timeline from the moment the screen starts running (each step starts when the one before
// ends): table 0-0.5 s, doctor 0.5-1 s, patient and parent 1-3 s, balloon 3-3.5 s, first line
// 3.5-7.5 s (revealed in 2 s, read for 2 s), second line 7.5-11.5 s, balloon away 11.5-12 s,
// buttons at 12 s. The back key replays at any moment, also before the buttons are there.
//
// Positions are fractions of the window (W x H, windowSize) and the figures' own sizes; the
// figures, the balloon and the buttons are children of the screen, not of the background.
//
// Depends on: BaseScene (column, goTo), GameManager (characterPrefix, design-point conversion),
// ActionsManager, ProgressBar, ColorLayer, the analytics, screenshot and share bridges, the ad
// mediation, the services settings (the share message's links and tag).
#pragma once

#include <string>
#include <vector>

#include "engine/fx/ProgressBar.h"
#include "engine/scene/ColorLayer.h"
#include "frame/BaseScene.h"

namespace dokkly {

class EndGameScene : public BaseScene {
public:
    // Tags of the balloon and of the dialogue line shown in it (children of the screen).
    static constexpr int kBalloonTag = 2;
    static constexpr int kTextTag = 3;

    static eng::Ref<EndGameScene> create();
    static eng::Ref<eng::Scene> scene();
    bool init();

    // The four figures outside the window: doctor and table right of it, patient left of it,
    // the parent behind the patient.
    void initClinicStuff();
    // The arrival chain, one step after the other; each later step starts only while the screen
    // stays (a screen leaving through a transition still runs its actions).
    void moveTable();
    void moveDoc();
    // The parent walks 1.2 of its width to the right while the patient hops 1.5 of its width in
    // ten hops; both take 2 s, and the parent's walk carries the chain on.
    void moveKid();
    // The balloon, placed from where the doctor stands now, grows in and the first line starts.
    void showTextBaloon();
    void showTextProgress();
    void showTextProgress2();
    void hideBaloonAndText();
    void removeBaloon();
    // Replay, share and picture in one menu at depth 100; replay and share wobble.
    void setButtons();

    // Replay (and the back key): the patient selection moves in from the left over 0.5 s.
    void replayCallBack();
    // The analytics event, then the share sheet with subject "Dokkly" and shareMessage().
    void shareButtonCallBack();
    // The picture button: setSnapshot.
    void galleryButtonCallBack();
    // A new white flash over everything but the buttons, fading out over 1 s, then the save.
    void setSnapshot();
    // The analytics event and the save of the screen into the album "dokkly". Not while the
    // screen is leaving (the picture would show the next screen coming in).
    void takeScreenshot();
    // Asks the ad mediation for the "game_end" interstitial, unless the screen is leaving.
    void AdDelayCallback();

    void keyBackClicked() override;

    // The share message: three lines joined by line feeds, the links from the settings.
    static std::string shareMessage();

    // Nodes of the screen, owned by the tree. The dialogue line is null outside the dialogue;
    // the buttons are null until setButtons.
    eng::Sprite* doctor = nullptr;
    eng::Sprite* table = nullptr;
    eng::Sprite* patient = nullptr;
    eng::Sprite* parent = nullptr;
    eng::ProgressBar* dialogueText = nullptr;
    eng::Menu* buttonMenu = nullptr;
    eng::ImageButton* replayButton = nullptr;
    eng::ImageButton* shareButton = nullptr;
    eng::ImageButton* pictureButton = nullptr;
    // Every flash made so far, oldest first; spent ones stay in the scene at opacity 0.
    std::vector<eng::ColorLayer*> flashes;

private:
    // Adds the dialogue line of `file` in the balloon, revealed left to right over 2 s, read for
    // 2 s, then `next`.
    void showDialogueLine(const char* file, void (EndGameScene::*next)());
};

}  // namespace dokkly
