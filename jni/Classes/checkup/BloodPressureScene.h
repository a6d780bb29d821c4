// BloodPressureScene: the blood pressure, the last check-up station. The patient's body zooms in
// with a cuff on the arm; every tap on the rubber pump squeezes it and, at the height of the
// squeeze, pushes the gauge needle on by 30 degrees. Ten squeezes bring the needle to the end of
// its dial (300 degrees); the eleventh lets the air out with a hiss, the needle swings back and
// the game goes on to the status board. Creating the station clears the treatments of the arm,
// the leg and the tummy (flags 2, 3 and 4) and keeps the two pill games (1 and 5), so a child who
// goes back through the check-ups treats those three again.
//
// Spaces: the needle and the pump are children of the body, which is a child of the background.
// A tap is tested against the pump in the body's space, so it follows the opening zoom. The
// pointing arrow lives in the background: its place above the pump is carried from the body's
// space into the background's at the body's resting scale.
//
// The needle never passes the end of its dial: a squeeze turns it by 30 degrees from where it
// stands (quick taps start a new turn mid-way) but not beyond 300. The squeeze that lets the air
// out stops any turn still running and brings the needle back to rest from wherever it stands;
// squeezes still on their way after that do nothing.
//
// No common button column. Depends on: BaseScene (and the routing table through goTo),
// GameManager (characterPrefix, treatmentFlags), SoundManager, the analytics bridge.
#pragma once

#include "frame/BaseScene.h"

namespace dokkly {

class BloodPressureScene : public BaseScene {
public:
    static eng::Ref<BloodPressureScene> create();
    static eng::Ref<eng::Scene> scene();
    bool init();

    // Builds the zooming body with the needle and the pump on it, and the arrow above the pump.
    void initGirl();
    // One press: the pump squeezes (to 1.3 in 0.15 s), playPumpSound, and lets go (0.15 s).
    void onPumpPressed();
    // The height of a squeeze: below 290 degrees the needle turns on; from there the air leaks
    // out, touches go off and, 4 s later, gotoStatus.
    void playPumpSound();
    // On to the status board (0.5 s cross-fade, click).
    void gotoStatus();
    // Back to the reception (0.5 s fade, click).
    void keyBackClicked() override;

    // A touch that begins on the pump presses it; nothing else is touchable.
    void touchesBegan(const eng::TouchSet& touches) override;

    // True from the squeeze that lets the air out.
    bool isLeaking() const { return leaking_; }

    // Nodes of the station, owned by the tree.
    eng::Sprite* body = nullptr;
    eng::Sprite* needle = nullptr;
    eng::Sprite* pump = nullptr;

private:
    bool leaking_ = false;
};

}  // namespace dokkly
