// CharacterSelection: where every visit begins. Creating it starts a new visit (every treatment
// pending again); picking Fiona or Ben records the patient's picture prefix and moves on to the
// reception. From the second selection screen of a process on, it asks the ad mediation for the
// "game_start" interstitial 1.5 s after it was created, unless it is gone by then.
//
// Depends on: BaseScene, GameManager, SoundManager, ActionsManager, the analytics bridge,
// KippoAdServiceX.
#pragma once

#include "frame/BaseScene.h"

namespace dokkly {

class CharacterSelection : public BaseScene {
public:
    static eng::Ref<CharacterSelection> create();
    static eng::Ref<eng::Scene> scene();
    bool init();

    void onFionaClicked();
    void onBenClicked();
    // Back to the title screen.
    void keyBackClicked() override;

    // For tests.
    eng::Sprite* getPanel() const { return panel_; }
    eng::ImageButton* getBenButton() const { return ben_; }
    eng::ImageButton* getFionaButton() const { return fiona_; }

private:
    void pick(const char* prefix);

    eng::Sprite* panel_ = nullptr;
    eng::ImageButton* ben_ = nullptr;
    eng::ImageButton* fiona_ = nullptr;
};

}  // namespace dokkly
