// XrayScene: the x-ray, first half of the leg treatment. The patient stands as on the status
// board; an x-ray button slides in from the left edge with an arrow over it. A tap on the button
// darkens the window with a film showing the patient's skeleton and a blinking crack on the shin;
// the film blinks, breathes three times and goes after 8 s, and a next arrow leads through a
// counter-clockwise radial wipe to the bone setting. Every further tap on the button runs a new
// x-ray with a film of its own and adds another next arrow when it ends.
//
// The button is a plain picture tested by touch (the screen's own touch handler), not a menu
// button, and lives in the screen's space with the film; the arrows live in the background, whose
// sides a tall window cuts off, so the pointing arrow is placed through the window's space to
// stand over the button on every shape. Touches are off while an x-ray runs; the film covers the
// common buttons then.
//
// Depends on: BaseScene (column, pointing and next arrows, goTo), GameManager (characterPrefix),
// SoundManager, ColorLayer, the analytics bridge.
#pragma once

#include <vector>

#include "engine/scene/ColorLayer.h"
#include "frame/BaseScene.h"

namespace dokkly {

class XrayScene : public BaseScene {
public:
    static eng::Ref<XrayScene> create();
    static eng::Ref<eng::Scene> scene();
    bool init();

    // The x-ray button slides in from the left edge (1 s, back-out), touches go on at once and
    // the pointing arrow shows above the button's resting place.
    void showXrayButton();
    // The hum, touches off, a new film with the skeleton and its blinking crack: blink 4 times
    // in 1 s, breathe three times (1.05 and back, 2 s each), blink 4 times, hide, enableXray.
    void startXray();
    // The x-ray is over: a next arrow, touches on again.
    void enableXray();
    // Adds a next arrow at (0.75, 0.2) of the background, fading in; it leads to the bone setting.
    void enableNextButton();
    // On to the bone setting (2 s counter-clockwise radial wipe, with the click).
    void nextButtonPressed();
    // Back to the status board (0.5 s fade, with the click).
    void keyBackClicked() override;

    // A touch that begins on the x-ray button starts an x-ray and sends the pointing arrow away.
    void touchesBegan(const eng::TouchSet& touches) override;

    // True from a tap on the button until its film has gone.
    bool isXrayRunning() const { return running_; }

    // Nodes of the station, owned by the tree. The film, skeleton and crack are those of the
    // latest x-ray (null before the first); nextArrows holds one arrow per finished x-ray.
    eng::Sprite* xrayButton = nullptr;
    eng::ColorLayer* film = nullptr;
    eng::Sprite* skeleton = nullptr;
    eng::Sprite* crack = nullptr;
    std::vector<eng::ImageButton*> nextArrows;

private:
    bool running_ = false;
};

}  // namespace dokkly
