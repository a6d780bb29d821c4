// stethScene: the stethoscope and heart monitor, the second check-up station. A stethoscope box
// slides in from the left with a pulsing button; the button opens the item picker with the nine
// stethoscopes. Once one is picked the box leaves, an ECG machine slides in at the left, a
// beating heart appears on the patient's chest and the chosen stethoscope comes in half visible
// at the right edge. The child drags it until its chest piece touches the heart: the heartbeat
// and the monitor's beep start looping, the ECG trace sweeps over and over and a next arrow
// leads to the throat check.
//
// Spaces: the box, the machine, the heart and the stethoscope are children of the screen and
// placed in window fractions; the body and the pointing arrow belong to the background (which a
// tall window crops at the sides). The chest piece is an invisible box inside the stethoscope
// picture; the contact test takes it into the screen's space.
//
// Touches: the station's touches stay off until the stethoscope has arrived. The stethoscope is
// dragged by an engine Drag added to it, reporting in the screen's space, which keeps the grab
// offset of the finger; while the finger is in the left 35 % of the window (where the machine
// stands) the stethoscope waits and follows again when the finger comes back.
//
// Sounds: the looping heartbeat and ECG beep stop whenever the station is left (its arrow, the
// back key, the column's home or replay), not only by its arrow.
//
// Depends on: BaseScene (column, pointing arrow, next arrow, goTo), GameManager
// (characterPrefix, the stethoscope table, chosenStethoscope), PopupLayer, SoundManager,
// ProgressBar, Drag, ColorLayer, the analytics bridge.
#pragma once

#include "content/PopupLayer.h"
#include "engine/fx/ProgressBar.h"
#include "engine/scene/ColorLayer.h"
#include "engine/ui/Drag.h"
#include "frame/BaseScene.h"

namespace dokkly {

class stethScene : public BaseScene {
public:
    static eng::Ref<stethScene> create();
    static eng::Ref<eng::Scene> scene();
    bool init();

    // The patient's body on the background, then the stethoscope box.
    void initGirl();
    // The box slides in from the left edge with its pulsing button.
    void showStethButton();
    // The button: opens a new picker (an open one flies out first) and the button stops pulsing.
    void stethButtonCallback();
    // The picker's callback: remembers the stethoscope, sends the box away, then brings in the
    // machine, the heart and the stethoscope. Only the first pick counts.
    void stethSelected(BaseItem* item);
    // The ECG machine slides in at the left; the heart starts beating on the chest.
    void showECG_Box();
    // The chosen stethoscope comes in at the right edge (touches on when it has arrived) and the
    // pointing arrow shows the way.
    void showStethoscope();
    // Switches the station's touches on: the stethoscope can be dragged.
    void enableStethoscope();
    // The heart is heard: the trace on the machine sweeps forever, heartbeat and beep loop.
    void showECG_WAVE();
    // The next arrow at (0.9 W, 0.2 H).
    void enableNextButton();
    // The next arrow: the sounds stop, on to the throat check.
    void gotoNextScene();
    // Back to the blood pressure station.
    void keyBackClicked() override;
    // The column's home and replay also silence the heart before leaving.
    void onHomeButtonClicked() override;
    void onRefreshButtonClicked() override;

    // Touches of the station on or off: the stethoscope's drag with them.
    void setTouchEnabled(bool enabled) override;

    // True while a finger holds the stethoscope.
    bool isDragging() const { return stethDrag && stethDrag->isDragging(); }
    // True once the chest piece has touched the heart.
    bool isHeard() const { return heard_; }
    // The chest piece's box in the screen's space (empty before the stethoscope exists).
    eng::Rect chestPieceOnScreen() const;
    // The picker that is open or flying out, or null.
    PopupLayer* getPicker() const { return picker_.get(); }

    // Nodes of the station, owned by the tree; null until they appear.
    eng::Sprite* body = nullptr;
    eng::Sprite* stethBox = nullptr;
    eng::Menu* stethMenu = nullptr;
    eng::ImageButton* stethButton = nullptr;
    eng::Sprite* ecgMachine = nullptr;
    eng::Sprite* heart = nullptr;
    eng::Sprite* stethoscope = nullptr;
    eng::ColorLayer* chestPiece = nullptr;
    eng::Drag* stethDrag = nullptr;
    eng::ProgressBar* ecgWave = nullptr;
    eng::ImageButton* nextButton = nullptr;

private:
    bool stethTaken(const eng::DragEvent& e);
    void stethMoved(const eng::DragEvent& e);
    // Stops what must not outlive the station (scheduled steps, the looping sounds), unless it
    // is leaving already; true when it may leave.
    bool prepareToLeave();

    bool heard_ = false;
    bool picked_ = false;
    eng::Vec2 grabOffset_;
    eng::Ref<PopupLayer> picker_;
};

}  // namespace dokkly
