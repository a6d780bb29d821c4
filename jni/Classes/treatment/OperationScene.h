// OperationScene: the bone setting and cast, second half of the leg treatment. Ten loose bone
// pieces lie in a tray beside the patient's broken leg. The child drags each onto the leg; a
// piece that touches its own place snaps in with a rattle and slides to rest there. When all ten
// are in, the tray leaves, the leg moves to the middle and a plaster button slides in; it opens
// the item picker with the nine plasters, and every pick puts that plaster on the leg as a cast
// that fades in. A next arrow then marks the leg treatment done and wipes back to the status
// board.
//
// Spaces: the tray and the legs are children of the background (which a tall window crops at the
// sides); the loose bones are the tray's children and the targets the legs'. A bone's start
// place in the tray and a small bone's resting offset from the common foot target are design
// points of those pictures (GameManager::getPictureAdjustedPoint): on a 3:4 window they are the
// window-stretched design points, on a taller one they keep to the pictures, so the pieces stay
// inside the window and rest on the places painted for them. The contact test compares the bone's
// box and its own target's box in the window's space, for the two long bones only their bottom
// strips (0.2 of the bone's height against 0.15 of the target's). A snapped bone leaves the tray
// for the legs at the same place on the screen.
//
// Touches: one engine Drag on the tray, reporting in the tray's space, takes a touch that begins
// on a loose bone (the first in table order that is not placed yet) and follows that finger
// alone: a second finger never takes a bone. The snap is decided during a move; releasing never
// snaps. The station's touches are that drag: switching them off disables it.
//
// Each visit works on fresh copies of the bone table's rows, so no bone starts placed and the
// table itself never changes.
//
// Depends on: BaseScene (column, next arrow, goTo), GameManager (bone and plaster tables,
// chosenPlaster, treatmentFlags, design-point conversions), PopupLayer, Bone, SoundManager, Drag,
// the analytics bridge.
#pragma once

#include <array>

#include "content/Items.h"
#include "content/PopupLayer.h"
#include "engine/ui/Drag.h"
#include "frame/BaseScene.h"

namespace dokkly {

class OperationScene : public BaseScene {
public:
    static constexpr int kBones = 10;
    // Rows 0 and 1 of the bone table are the long bones; the others rest around one target.
    static constexpr int kLongBones = 2;

    static eng::Ref<OperationScene> create();
    static eng::Ref<eng::Scene> scene();
    bool init();

    // The tray with the ten loose bones, the legs with the three targets, the target of every
    // bone and the fresh bone records.
    void setContents();
    // After the tenth bone: the tray leaves to the left (0.5 s), the legs move to 0.6 of the
    // background's width (1 s) and then setButton.
    void removeTray();
    // The pulsing plaster button slides in from the left edge (1 s, back-out); the cast waits on
    // the legs, transparent.
    void setButton();
    // Opens a new plaster picker at depth 25; an open one flies out first.
    void plasterButtonCallback();
    // The picker's callback: the cast takes the plaster's picture and fades in (0.8 s), the
    // plaster is remembered, touches go off and the next arrow shows. Every pick does so again.
    void plasterSelected(BaseItem* item);
    // The rattle of a bone come to rest.
    void playBonesSound();
    // Marks the leg treatment done, silences the effects and wipes back to the status board
    // (2 s counter-clockwise, no click). Nothing when the station is leaving already.
    void nextButtonPressed();
    // Back to the status board (0.5 s fade, with the click); nothing is marked.
    void keyBackClicked() override;

    // Touches of the station on or off: the bones' drag with them (off lets go of a bone).
    void setTouchEnabled(bool enabled) override;

    // The bone a finger holds (its index in table order), or -1.
    int getDraggedIndex() const { return boneDrag && boneDrag->isDragging() ? dragged_ : -1; }
    // Bones not placed yet.
    int getRemaining() const { return remaining_; }
    // The bone records of this visit, in table order.
    const std::array<eng::Ref<Bone>, kBones>& getBoneRecords() const { return records_; }
    // The boxes the contact test of bone `index` compares, in the window's space: the bone's
    // and its target's, cut down to their bottom strips for the long bones.
    eng::Rect contactBoxOfBone(int index) const;
    eng::Rect contactBoxOfTarget(int index) const;
    // Where bone `index` comes to rest, in the legs' space.
    eng::Vec2 restingPlaceOf(int index) const;

    // Nodes of the station, owned by the tree. The plaster button and the cast are null until
    // the tenth bone is in.
    eng::Sprite* tray = nullptr;
    eng::Sprite* legs = nullptr;
    eng::Sprite* longTarget1 = nullptr;
    eng::Sprite* longTarget2 = nullptr;
    eng::Sprite* smallTarget = nullptr;
    // The bone sprites in table order (children of the tray, then of the legs once placed), and
    // each bone's target.
    std::array<eng::Sprite*, kBones> bones{};
    std::array<eng::Sprite*, kBones> targets{};
    eng::Drag* boneDrag = nullptr;
    eng::ImageButton* nextArrow = nullptr;
    eng::ImageButton* plasterButton = nullptr;
    eng::Sprite* cast = nullptr;
    // The open picker (the last one made), held while the station lives.
    eng::Ref<PopupLayer> picker;

private:
    // A finger went down in the tray: the first loose bone under it, if any, is taken.
    bool boneTaken(const eng::DragEvent& e);
    // The held bone follows the finger (centre on the finger) and snaps on touching its target.
    void boneMoved(const eng::DragEvent& e);
    void snapIntoLeg(int index);

    std::array<eng::Ref<Bone>, kBones> records_;
    int dragged_ = -1;
    int remaining_ = kBones;
};

}  // namespace dokkly
