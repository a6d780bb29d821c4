// PatientFace: the chosen patient's face close-up of the thermometer and throat stations, and
// the way a tool is brought to its mouth there.
//
// The face picture "Character/%sface.png" carries an expression and an invisible mouth target,
// a box of 350 x 100 design points (window-scaled) with its lower-left corner at (0.3, 0.1) of
// the face. Both live in the face picture's space, which the station puts in its background:
// on a window of another shape than 3:4 the background is scaled and its sides are cut, so the
// face's space is not the screen's. Every question about the mouth is therefore asked in a space
// the caller names (mouthBoxIn, mouthPointIn), and offsets from the target count in the face
// picture's own design points (its pixels: 1 / content scale factor points each).
//
// A tool (the thermometer, the spatula) wobbles until a finger takes it; it then turns upright
// and follows that finger, its centre on the finger, until its box touches the mouth target or
// the finger is lifted. Other fingers neither take it over nor end the drag (an engine Drag).
//
// Depends on: Sprite, ColorLayer, Drag, GameManager (characterPrefix, design-point conversions),
// Director (content scale factor).
#pragma once

#include <functional>
#include <string>

#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Drag.h"

namespace dokkly {

class PatientFace : public eng::Sprite {
public:
    // The face of the patient of GameManager::characterPrefix with the default expression at
    // (0.5, 0.4) of the face and the mouth target. Pictures that are missing give empty sprites
    // (logged by the texture cache); a target that cannot be made is logged and the mouth
    // questions then answer with empty boxes.
    static eng::Ref<PatientFace> create();
    bool init();

    // Replaces the expression by "Character/%s<name>" centred at (x, 0.4) of the face.
    void showExpression(const std::string& name, float x);
    eng::Sprite* getExpression() const { return expression_; }
    eng::ColorLayer* getMouthTarget() const { return mouthTarget_; }

    // The mouth target's box in `space` (any node of the same tree; null: the window).
    eng::Rect mouthBoxIn(const eng::Node* space) const;
    // The mouth target's lower-left corner moved by `designOffset` design points of the face
    // picture, as a point of `space`.
    eng::Vec2 mouthPointIn(const eng::Node* space, eng::Vec2 designOffset) const;

    // Makes `tool` (a sprite already in the station's tree, over the face) a thing the child
    // brings to this mouth: it wobbles (5 degrees each way, 0.5 s each) until a finger that
    // begins on it takes it, then turns upright in 0.1 s and follows that finger in its parent's
    // space. `taken` runs when a finger takes it; as soon as its box touches the mouth target the
    // drag lets go of the finger and `arrived` runs (the tool stands where the finger left it).
    // Lifted short of the mouth it lies still until a finger takes it again. The drag is a child
    // of the tool and goes with it; it is returned so that the station can switch it off and on
    // with its touches. Null (logged) for a tool that has no parent.
    eng::Drag* bringToMouth(eng::Sprite* tool, std::function<void()> taken,
                            std::function<void()> arrived);

private:
    eng::Sprite* expression_ = nullptr;
    eng::ColorLayer* mouthTarget_ = nullptr;
};

}  // namespace dokkly
