// tempratureScene: the thermometer, the first check-up station. The crying patient's face fills
// the screen; after a 5 s sob a wobbling thermometer appears, the child drags it to the mouth,
// it snaps in as soon as it touches the mouth, its reading rises in three steps with a whistle,
// and the game moves on to the stethoscope station.
//
// The face with its mouth target is a PatientFace, which also brings the thermometer to the
// mouth: the mouth lives in the face picture's space and the thermometer in the screen's, and
// the contact test and the snap point convert between the two, so the thermometer meets the
// mouth on every window shape (a tall window crops the background's sides). The thermometer
// follows the one finger that began on it (an engine Drag); the station's touches are that drag:
// switching them off disables it.
//
// Depends on: BaseScene, PatientFace, GameManager (characterPrefix, design-point conversions),
// SoundManager, ParticleSystem, Drag, the analytics bridge.
#pragma once

#include "checkup/PatientFace.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Drag.h"
#include "frame/BaseScene.h"

namespace dokkly {

class tempratureScene : public BaseScene {
public:
    static eng::Ref<tempratureScene> create();
    static eng::Ref<eng::Scene> scene();
    bool init();

    // Builds the face with its expression, tears and mouth target, starts the crying and the
    // 5 s sob, which ends in showThermo.
    void initGirl();
    // Adds the wobbling thermometer at (0.5 W, 0.8 H), its drag, and the pointing arrow above it.
    void showThermo();
    // The face around the thermometer: the lips close on it and the tears stop.
    void thermoFace();
    // The thermometer in the mouth: the in-mouth picture, a small push, the three reading steps
    // 0.5 s apart and, 2 s after the last, gotoNextScene.
    void thermoTransitions();
    void thermoTransition_1();
    void thermoTransition_2();
    void thermoTransition_3();
    // On to the stethoscope station (0.5 s cross-fade, with the click); while that station is
    // not built, the routing table logs "stethScene is not available yet" and the station stays.
    // Nothing happens when the station is leaving already (home, replay or back was quicker).
    void gotoNextScene();
    // Also leads forward to the stethoscope station, through a 0.5 s fade.
    void keyBackClicked() override;

    // Touches of the station on or off: the thermometer's drag with them (off lets go of it).
    void setTouchEnabled(bool enabled) override;

    // True while a touch that began on the thermometer holds it.
    bool isDragging() const { return thermoDrag && thermoDrag->isDragging(); }
    // The mouth target's box in the screen's space: what the thermometer must touch.
    eng::Rect mouthBoxOnScreen() const;
    // Where the snap carries the thermometer's centre (screen space), before the last push: on
    // the lips, or as near them as keeps the pushed thermometer whole inside the window.
    eng::Vec2 snapPointOnScreen() const;

    // Nodes of the station, owned by the tree (the expression and the mouth target are the
    // face's); the thermometer is null during the sob.
    PatientFace* face = nullptr;
    eng::ParticleSystem* tearsLeft = nullptr;
    eng::ParticleSystem* tearsRight = nullptr;
    eng::Sprite* thermometer = nullptr;
    // The thermometer's drag, a child of the thermometer.
    eng::Drag* thermoDrag = nullptr;

private:
    // The thermometer touched the mouth: it leaves the finger and snaps in.
    void snapIntoMouth();
};

}  // namespace dokkly
