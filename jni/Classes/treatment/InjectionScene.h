// InjectionScene: the injection and bandage, the arm treatment. The patient's arm fills the left
// of the screen with a target on it; a tray and a syringe slide in from the right and an arrow
// points sideways at the syringe. One tap on the syringe turns it and sends it to the target:
// the liquid empties as the plunger is pushed, the patient cries out, a blood spot grows, and the
// syringe turns back and leaves. A bandage button comes up; it opens the item picker with the
// nine bandages, the picked one lies beside the arm and follows a finger that moves over it, and
// a next arrow marks the arm treatment done and wipes back to the status board.
//
// The syringe group: an invisible layer of a quarter of the window's width and three quarters of
// its height holding barrel, liquid and plunger. It turns about its centre (its anchor counts, at
// (0.5, 0.5)), while the station's places name its lower-left corner; the content pack draws the
// needle so that after the turn and the move its tip meets the target. Group, bandage and
// bandage button live in the screen's space (window fractions); arm, target, blood spot, tray and
// arrows in the background's (which a tall window crops at the sides).
//
// Each patient has an arm picture of their own, "Character/<prefix>injection_arm.png".
//
// Touches: a touch that begins on the barrel or the plunger takes the syringe; one that begins
// in the taken syringe's box sends it to the arm (both with the same tap), from wherever it
// stands. Touches are off from the approach until the plunger is pushed. Once a bandage is
// picked, an engine Drag reporting in the screen's space follows one finger wherever it began
// (only touches on the syringe go past it) and carries the bandage while that finger moves over
// it; a second finger never takes it. Switching the station's touches off disables the drag too.
//
// Depends on: BaseScene (column, pointing and next arrows, goTo), GameManager (characterPrefix,
// bandage table, chosenBandage, treatmentFlags, design-point conversions), ActionsManager,
// PopupLayer, ProgressBar, SoundManager, ColorLayer, Drag, the analytics bridge.
#pragma once

#include "content/PopupLayer.h"
#include "engine/fx/ProgressBar.h"
#include "engine/scene/ColorLayer.h"
#include "engine/ui/Drag.h"
#include "frame/BaseScene.h"

namespace dokkly {

class InjectionScene : public BaseScene {
public:
    static eng::Ref<InjectionScene> create();
    static eng::Ref<eng::Scene> scene();
    bool init();

    // The parts, in the order they are built.
    void addTray();
    void setInjection();
    void addGirl();
    void addbandageButton();
    void addBandageSpriteDefault();
    void addIngectionTargetSprite();
    void addBloodSprite();

    // The tray is in: the arrow points sideways at the syringe.
    void onTrayActionEnd();
    // The syringe has reached the arm (t): the injection, the blood spot, the bandage button,
    // and the pause that ends in injectionReverseRotateAction.
    void onInjectionTakingActionEnd();
    // Touches off; the liquid empties (1 s) while the plunger is pushed in, then injectionRestore.
    void injectAnimation();
    // t + 1 s: the ouch, the plunger back (0.2 s), touches on again.
    void injectionRestore();
    // t + 2 s: the syringe turns back (1 s), then moveInjectionTop.
    void injectionReverseRotateAction();
    // t + 3 s: the bandage button shows; the syringe leaves to the right (0.8 s).
    void moveInjectionTop();
    // Opens a new bandage picker at depth 9; an open one flies out first.
    void onBandageButtonClick();
    // The picker's callback: the bandage lies beside the arm, the next arrow and an arrow at the
    // bandage show. Every pick replaces the picture and puts it back there.
    void onBandageGridItemSelected(BaseItem* item);
    // Marks the arm treatment done and wipes back to the status board (2 s counter-clockwise,
    // with the click). Nothing when the station is leaving already.
    void nextButtonCallback();
    // Back to the status board (0.5 s fade, with the click); nothing is marked.
    void keyBackClicked() override;

    // The injection taps (see above).
    void touchesBegan(const eng::TouchSet& touches) override;
    // Touches of the station on or off: the bandage's drag with them, once a bandage is picked.
    void setTouchEnabled(bool enabled) override;

    // True once the syringe has been tapped.
    bool isTaken() const { return taken_; }
    // The syringe group's lower-left corner in the screen's space (what the station's places
    // name).
    eng::Vec2 syringeCorner() const;

    // Nodes of the station, owned by the tree. The liquid bar is null until the first jab.
    eng::Sprite* tray = nullptr;
    eng::ColorLayer* syringe = nullptr;
    eng::Sprite* barrel = nullptr;
    eng::Sprite* liquid = nullptr;
    eng::Sprite* plunger = nullptr;
    eng::ProgressBar* liquidBar = nullptr;
    eng::Sprite* arm = nullptr;
    eng::Sprite* target = nullptr;
    eng::Sprite* bloodSpot = nullptr;
    eng::ImageButton* bandageButton = nullptr;
    eng::Sprite* bandage = nullptr;
    eng::Drag* bandageDrag = nullptr;
    eng::ImageButton* nextArrow = nullptr;
    // The open picker (the last one made), held while the station lives.
    eng::Ref<PopupLayer> picker;

private:
    // Puts the group so that its lower-left corner stands at `corner` (screen space).
    eng::Vec2 positionForCorner(eng::Vec2 corner) const;
    // The finger moved: over the bandage, the bandage's centre follows it.
    void bandageMoved(const eng::DragEvent& e);

    bool taken_ = false;
    bool bandagePicked_ = false;
};

}  // namespace dokkly
