// StatusScene: the status board, hub of the treatment half of a visit. The patient's body shows
// five cross-hairs, one on each ailment (arm, leg, tummy and two spots for the pill games); a
// turning inner cross-hair is the button that opens its treatment, a pulsing outer ring sits
// over it. A treatment done shows a check mark instead and cannot be opened again; once any is
// done, a wobbling arrow leads to the end of the visit.
//
// The board keeps nothing: it is rebuilt from GameManager::treatmentFlags every time it is
// created. The cross-hairs stand at fractions of the window (children of the screen), while
// the next arrow's height is a fraction of the background, so on windows that are not 3:4 the
// two do not move together.
//
// Depends on: BaseScene (column, next arrow, goTo), GameManager (characterPrefix, the flags),
// the analytics bridge, the routing table (the treatments, the end of the visit, the throat
// check on the back key).
#pragma once

#include <array>

#include "frame/BaseScene.h"

namespace dokkly {

class StatusScene : public BaseScene {
public:
    // The five cross-hairs, in the order of the board's menu.
    enum Ailment : int { kArm, kLeg, kTummy, kPillMaze, kPillThrow, kAilments };

    static eng::Ref<StatusScene> create();
    static eng::Ref<eng::Scene> scene();
    bool init();

    // Builds the cross-hairs, marks the treatments done, and adds the next arrow when any is.
    void setStatusMenu();
    // The next arrow, at (W - 0.6 arrow width, 0.2 background height).
    void addNextButton();

    // A cross-hair: the click, then its treatment through a 2 s fade through white.
    void openTreatment(Ailment ailment);
    // The next arrow: on to the end of the visit.
    void onNextClicked();
    // Back to the throat check.
    void keyBackClicked() override;

    // The treatment flag (GameManager::treatmentFlags index) of each cross-hair.
    static int flagOf(Ailment ailment);

    // Nodes of the board, owned by the tree. The next button is null while no treatment is done.
    eng::Menu* statusMenu = nullptr;
    std::array<eng::ImageButton*, kAilments> innerCrosshairs{};
    std::array<eng::Sprite*, kAilments> outerCrosshairs{};
    eng::ImageButton* nextButton = nullptr;
};

}  // namespace dokkly
