/*
 * Builds each idle motion by wrapping a two-step sequence in a repeat action. The targets are
 * absolute positions or scales, so a node that starts elsewhere is drawn onto the path by the
 * first step and later rounds do not drift.
 */
#include "frame/ActionsManager.h"

#include "engine/action/Actions.h"

namespace dokkly {

using namespace eng;

namespace {
constexpr float kSwingSeconds = 0.5f;
constexpr int kToFroTrips = 10;
constexpr float kSquashSeconds = 0.48f;
constexpr float kStretchSeconds = 0.5f;
}  // namespace

Ref<Action> ActionsManager::getRepeatingScaleAction(float t, float a, float b) {
    return RepeatForever::create(Sequence::create({ScaleTo::create(t, b), ScaleTo::create(t, a)}));
}

Ref<Action> ActionsManager::getRepeatedToFroAction(float a, float b, float y) {
    // One trip is two swings of 0.5 s, so the ten trips last 10 s and then the action ends.
    return Repeat::create(Sequence::create({MoveTo::create(kSwingSeconds, {b, y}),
                                            MoveTo::create(kSwingSeconds, {a, y})}),
                          kToFroTrips);
}

Ref<Action> ActionsManager::getRepeatingUpDownAction(float a, float b, float x) {
    return RepeatForever::create(Sequence::create(
        {MoveTo::create(kSwingSeconds, {x, b}), MoveTo::create(kSwingSeconds, {x, a})}));
}

Ref<Action> ActionsManager::getSquashAndStretchAction() {
    return RepeatForever::create(
        Sequence::create({ScaleTo::create(kSquashSeconds, 1.03f, 0.95f),
                          ScaleTo::create(kStretchSeconds, 0.97f, 1.05f)}));
}

}  // namespace dokkly
