// DocTableScene: the reception. The table slides in, the doctor follows, the stool drops into
// place and the chosen patient hops in crying, tears streaming from both eyes; once the patient
// has arrived (about 3.5 s) the tears slow down and a wobbling arrow leads to the thermometer.
//
// Depends on: BaseScene, GameManager (characterPrefix), SoundManager, ParticleSystem, the
// analytics bridge.
#pragma once

#include "engine/fx/ParticleSystem.h"
#include "frame/BaseScene.h"

namespace dokkly {

class DocTableScene : public BaseScene {
public:
    static eng::Ref<DocTableScene> create();
    static eng::Ref<eng::Scene> scene();
    bool init();

    // The arrival chain, one step after the other.
    void moveTable();
    void moveDoc();
    void moveStool();
    void moveKid();
    void decreaseSpeed();
    // Shows the wobbling next arrow (it does not exist before).
    void enableNextButton();

    void onNextClicked();
    // Back to the patient selection.
    void keyBackClicked() override;

    eng::Sprite* patient = nullptr;
    eng::Sprite* doctor = nullptr;
    eng::Sprite* table = nullptr;
    eng::Sprite* stool = nullptr;
    eng::ParticleSystem* tearsLeft = nullptr;
    eng::ParticleSystem* tearsRight = nullptr;
    eng::ImageButton* nextButton = nullptr;

private:
    void buildClinic();
};

}  // namespace dokkly
