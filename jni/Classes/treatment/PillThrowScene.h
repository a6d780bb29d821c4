// PillThrowScene: the pill throw, opened from the status board's pill-throw cross-hair. The
// sobbing patient walks to and fro near the top of the screen, faster after every five walks
// there and back; a pill waits at the bottom. The child puts a finger on the pill and flicks
// upwards: the throw is decided at the fifth move of the touch, and the pill flies in an arc,
// shrinking and tumbling, five times the flick's sideways distance to the side and two thirds of
// the picture up. If it ends its flight on the patient's mouth the eating face shows and the
// counter goes up; ten pills eaten complete the treatment (pills already in the air still
// count), and the next arrow leads back to the board.
//
// Spaces: W x H (windowSize) is the background picture's size here, not the window's; every
// game object but the counter is a child of the background and placed in its space. The hit
// test compares window boxes: the flying pill's and the eating face's (which counts even while
// hidden), as the patient stands when the flight ends.
//
// Depends on: BaseScene, GameManager (characterPrefix, treatmentFlags, design points),
// SoundManager, the strong random source, the engine's drag helper, the analytics bridge, the
// routing table (back to the board).
#pragma once

#include "engine/ui/Drag.h"
#include "engine/ui/Label.h"
#include "frame/BaseScene.h"

namespace dokkly {

class PillThrowScene : public BaseScene {
public:
    static eng::Ref<PillThrowScene> create();
    static eng::Ref<eng::Scene> scene();
    bool init();

    // Replaces the waiting pill by a new one of a random kind (strong source, 0 to 5) that grows
    // in over 0.2 s and is not held.
    void addNewPill();
    // The patient with its eating face (hidden), the three-frame animation, the first walk and
    // the sob.
    void setCharacter();
    // After five walks there and back: 0.2 s shorter legs (down to just under 1 s), the sob
    // again and the next five walks.
    void increaseMotionSpeedCallback();
    // A flight has ended: the hit test against the eating face, the counter, the completion.
    // Removes `pill` in every case; null does nothing.
    void removePillCallback(eng::Node* pill);
    // Hides the eating face.
    void disappearEatenFace();
    // The back arrow, in a menu on the background.
    void addNavButtons();
    // The next arrow, once ten pills are eaten: on the background at (0.8 W, 0.18 H), fading in
    // and wobbling (BaseScene::addNextArrowAt).
    void showNextArrow();
    // Both arrows: back to the status board (Route::TreatmentDone).
    void nextButtonCallback();
    // Back to the board (Route::TreatmentBack); treatmentFlags stay as they are.
    void keyBackClicked() override;

    // A touch begins at `point` (background space): it holds the waiting pill if it is on it.
    // True when it does.
    bool holdAt(eng::Vec2 point);
    // A move of the touch: counted while the pill is held; the fifth decides the throw.
    void flickTo(eng::Vec2 point);
    // The touch ends: the pill is let go and the count starts again.
    void releasePill();

    // The flight to the mouth and its time for a flick from `from` to `to` (background space):
    // 5 x the sideways distance across, H / 1.5 up; 2 - 0.01 x the upward distance seconds, at
    // least 0.5.
    eng::Vec2 flightFor(eng::Vec2 from, eng::Vec2 to) const;
    float flightSecondsFor(eng::Vec2 from, eng::Vec2 to) const;

    bool completed = false;
    int pillsToEat = 10;
    int pillsEaten = 0;
    int moveCount = 0;
    eng::Vec2 swipeStart;
    eng::Vec2 swipeEnd;
    float legDuration = 2.0f;
    int pillKind = 0;
    bool pillHeld = false;

    // Nodes of the station, owned by the tree; the waiting pill changes with every throw.
    eng::Sprite* waitingPill = nullptr;
    eng::Sprite* patient = nullptr;
    eng::Sprite* eatingFace = nullptr;
    eng::Label* counterLabel = nullptr;
    eng::ImageButton* nextButton = nullptr;  // null until ten pills are eaten
    eng::ImageButton* backButton = nullptr;
    // Follows the one finger that began on the waiting pill.
    eng::Drag* flick = nullptr;

    // Touches on or off: the flick drag follows.
    void setTouchEnabled(bool enabled) override;

private:
    // The counter, centred at (0.4 W, 0.95 H), would cover part of the column's menu button on a
    // 3:4 window: it moves right just clear of it, and stays inside the window.
    void keepCounterClearOfColumn();
    // Five walks there and back at legDuration, then increaseMotionSpeedCallback.
    void walk();
    void throwPill();
};

}  // namespace dokkly
