// TummyScene: the stomach treatment, a torch hunt. The stomach lies under a dark layer; the child
// drags a torch-like hole with a cross-hair over it to find five bacteria, one of each kind,
// hidden at five of nine places. When the cross-hair covers a bacterium's lower-left corner the
// hunt locks on (the inner cross-hair spins and blinks for 1.2 s, touches off) and the bacterium
// dies. After the fifth, the darkness goes, sparkles play and 3 s later the game returns to the
// status board with the stomach treatment done.
//
// Spaces: everything lives in the screen's space, which is the window's (window points): the
// candidate points are fractions of the window, the bacteria's holders, the cross-hair and the
// dark layer are children of the screen, and the dark and hole pictures, which are never in the
// tree, are drawn into the dark layer at their positions in that space.
//
// The darkness is a render texture: a dark picture with the hole picture drawn over it in a
// "zero, source-alpha" blend (the layer is kept where the hole is opaque and cleared where it is
// transparent). It is drawn again whenever the hole moves, and after a lost rendering context
// before it is next shown, so the hidden bacteria stay hidden.
//
// Depends on: BaseScene (and the routing table), GameManager (treatmentFlags), SoundManager,
// the bacteria (Bacteria and its five kinds), the analytics bridge, engine RenderTexture, Drag,
// ParticleSystem and the random generator.
#pragma once

#include <vector>

#include "engine/fx/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Drag.h"
#include "frame/BaseScene.h"
#include "treatment/Bacteria.h"

namespace dokkly {

class TummyScene : public BaseScene {
public:
    static eng::Ref<TummyScene> create();
    static eng::Ref<eng::Scene> scene();
    bool init();

    // The dark layer at the window's centre (z 1), the hole and dark pictures beside it, the
    // cross-hair (z 3) with its hidden inner ring and pulsing arrow; touches on; the first
    // drawing of the darkness.
    void initializeBlackLayer();
    // The ten places a bacterium may take, in their fixed order.
    void generatePoints();
    // Places one bacterium of each kind at random candidate points (never the first), each taken
    // out of the list once used; fills bacteriaList in hit-test order.
    void initializeBacteria();
    // Draws the darkness again: the dark picture, then the hole at its position.
    void updateBlackLayer();
    // The hit test: the first bacterium, in list order, whose box's lower-left corner lies in the
    // cross-hair's box becomes lockTarget and is focused.
    void checkCollisions();
    // Locks onto lockTarget if it is alive: touches off, hole and cross-hair onto it, the focus.
    void focusBacteria();
    // The inner cross-hair's 1.2 s spin and blink, then the bacterium's death and touches back.
    void playFocusAnimation();
    void playFocusSound();
    // The end of a lock-on: one more kill, touches on.
    void enableTouch();
    // Once all five are found (checked every second and at every touch end), and only once: the
    // sparkles, effects stopped, every scheduled callback cancelled, the darkness gone and, 3 s
    // later, gotoNextScene.
    void showCeleberation();
    // Marks the stomach treatment done and returns to the board (2 s fade through white), with
    // a shimmer. Nothing on a screen that is already leaving.
    void gotoNextScene();
    // Back to the board (0.5 s fade through black) without marking anything.
    void keyBackClicked() override;

    // Touches off also let go of the hole's drag.
    void setTouchEnabled(bool enabled) override;
    // A touch that is not the hole's drag ends: the completion check (the drag's drop runs it
    // too).
    void touchesEnded(const eng::TouchSet& touches) override;
    void touchesCancelled(const eng::TouchSet& touches) override;

    // Scene state.
    std::vector<eng::Vec2> candidatePoints;
    std::vector<eng::Ref<Bacteria>> bacteriaList;
    int killCount = 0;
    bool dragging = false;
    bool bacteriaReady = false;
    eng::Vec2 holeOffset;
    Bacteria* lockTarget = nullptr;  // one of bacteriaList, or null

    // The darkness (owned by the tree until the celebration removes it, then null), and the two
    // pictures drawn into it (kept here, never in the tree).
    eng::RenderTexture* darkLayer = nullptr;
    eng::Ref<eng::Sprite> darkPicture;
    eng::Ref<eng::Sprite> holePicture;
    // The aiming marks, owned by the tree.
    eng::Sprite* crosshair = nullptr;
    eng::Sprite* innerCrosshair = nullptr;
    eng::Sprite* arrow = nullptr;
    // The drag that moves the hole (owned by the tree).
    eng::Drag* holeDrag = nullptr;

private:
    // The touch handlers of the hunt, fed by holeDrag.
    bool holeTaken(const eng::DragEvent& e);
    void holeMoved(const eng::DragEvent& e);
    void holeReleased();
};

}  // namespace dokkly
