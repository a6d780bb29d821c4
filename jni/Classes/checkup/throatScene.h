// throatScene: the throat check, the third check-up station. The patient's face fills the
// screen; a wooden spatula wobbles above it at once (no sob). The child drags it onto the mouth:
// as soon as it touches the lips it leaves the finger, slides into the mouth and tilts down on
// the tongue, the patient says "aah" with the mouth wide open, two bacteria wriggle in the
// throat, and a next arrow leads on to the blood pressure station.
//
// The face with its mouth target is a PatientFace, which also brings the spatula to the mouth:
// the contact test and the spatula's last place are asked in the screen's space (the mouth
// lives in the face picture's), so the spatula meets the mouth on every window shape. Lifting
// the finger ends the drag, as in the thermometer station: the spatula lies where it was let go
// until a finger takes it again.
//
// Depends on: BaseScene (and the routing table through goTo), PatientFace, GameManager
// (design-point conversions), SoundManager, Drag, the analytics bridge.
#pragma once

#include "checkup/PatientFace.h"
#include "engine/ui/Drag.h"
#include "frame/BaseScene.h"

namespace dokkly {

class throatScene : public BaseScene {
public:
    static eng::Ref<throatScene> create();
    static eng::Ref<eng::Scene> scene();
    bool init();

    // Builds the face with its expression and mouth target, then showSpatula.
    void initGirl();
    // Adds the wobbling spatula at (0.5 W, 0.8 H), its drag, and the pointing arrow above it.
    void showSpatula();
    // The mouth opens with an "aah" and the two throat bacteria start wriggling; enableNextButton.
    void spatulaFace();
    // Adds the next arrow at (W - 0.6 w, 0.2 H).
    void enableNextButton();
    // On to the blood pressure station (0.5 s cross-fade, no sound).
    void nextButtonPressed();
    // Back to the thermometer station (0.5 s fade, click).
    void keyBackClicked() override;

    // Touches of the station on or off: the spatula's drag with them (off lets go of it).
    void setTouchEnabled(bool enabled) override;

    // True while a finger that began on the spatula holds it.
    bool isDragging() const { return spatulaDrag && spatulaDrag->isDragging(); }
    // Where the spatula slides to (screen space): the mouth target's corner moved by (-50, 40)
    // design points of the face picture.
    eng::Vec2 spatulaRestOnScreen() const;

    // Nodes of the station, owned by the tree; the bacteria and the next arrow are null until
    // the spatula has touched the mouth.
    PatientFace* face = nullptr;
    eng::Sprite* spatula = nullptr;
    eng::Drag* spatulaDrag = nullptr;
    eng::Sprite* bacteriumI = nullptr;
    eng::Sprite* bacteriumII = nullptr;
    eng::ImageButton* nextButton = nullptr;

private:
    // The spatula touched the mouth: it leaves the finger and goes in.
    void spatulaArrived();
};

}  // namespace dokkly
