/*
 * Changes a node's position, scale, rotation, opacity, colour or visibility as a function of the
 * progress t. init stores the settings, startWithTarget reads what the node looks like at that
 * moment, and update works out the new value from both, so an action must be started before it is
 * updated. Clones are built from the settings alone and carry no progress. Actions given a
 * relative change can be reversed from their settings; those given only an end value cannot,
 * because their start is unknown until they run.
 */
#include "engine/action/IntervalActions.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

// a + (b - a) t, exactly b at t = 1 (eases may pass t outside 0-1).
float lerp(float a, float b, float t) {
    // The shortcut matters because b - a is rounded: from 100000000 to 1 the difference becomes
    // -100000000 in float, and the sum would end at 0 instead of 1.
    return t == 1.0f ? b : a + (b - a) * t;
}

Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return t == 1.0f ? b : a + (b - a) * t;
}

// Rounds to the nearest whole number, so 127.5 gives 128 where a plain cast would give 127. The
// clamp is needed because an ease may push the value past either end of the channel's range.
uint8_t channel(float v) {
    return clampChannel(static_cast<int>(std::lround(v)));
}

int checkedJumps(int jumps) {
    if (jumps < 0) {
        log("JumpBy: %d jumps taken as 0", jumps);
        return 0;
    }
    return jumps;
}

}  // namespace

// --- StackingMove / MoveBy -------------------------------------------------------------------

void StackingMove::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // previous_ must equal the node's position here, or the first update would take the difference
    // for an outside move.
    start_ = previous_ = target->getPosition();
}

// Lets several moves of one node add up, because each sees the others' changes as outside moves.
// Example for a move by 10 from 0: at t = 0.5 it sets 5, something else then puts the node at 8,
// and at t = 0.6 start_ becomes 3 and the node goes to 9. The move ends at 13, which is its own 10
// plus the outside 3.
void StackingMove::update(float t) {
    if (!target_) return;
    // Whatever else moved the node since the last update moves the path along with it.
    start_ += target_->getPosition() - previous_;
    // previous_ must hold exactly what this action last set; the next update measures outside
    // movement against it.
    previous_ = start_ + offset(t);
    target_->setPosition(previous_);
}

Ref<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return makeObject<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, Vec2 delta) {
    setDuration(duration);
    delta_ = delta;
    return true;
}

Ref<Action> MoveBy::clone() const {
    return create(duration_, delta_);
}

Ref<FiniteTimeAction> MoveBy::reverse() const {
    return create(duration_, -delta_);
}

// --- MoveTo -------------------------------------------------------------------------------

Ref<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return makeObject<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, Vec2 position) {
    setDuration(duration);
    end_ = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not in init, so that in a sequence the move begins where the step
    // before it left the node.
    start_ = target->getPosition();
}

// Sets absolute positions on the line from start_ to end_, so whatever else moved the node in the
// meantime is overwritten, unlike in StackingMove.
void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

Ref<Action> MoveTo::clone() const {
    return create(duration_, end_);
}

// Only the end is known before the action runs, so there is no place to move back to. A sequence
// with this step has no reverse either.
Ref<FiniteTimeAction> MoveTo::reverse() const {
    return noReverse("MoveTo");
}

// --- JumpBy -------------------------------------------------------------------------------

Ref<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return makeObject<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, Vec2 delta, float height, int jumps) {
    setDuration(duration);
    delta_ = delta;
    height_ = height;
    jumps_ = checkedJumps(jumps);
    return true;
}

// Adds the arc of the hops to a straight line. With delta (100, 0), height 40 and 2 jumps, t =
// 0.25 gives hops = 0.5 and f = 0.5, the top of the first hop at (50 / 2, 40), and t = 0.5 gives f
// = 0, a landing at (50, 0). With 0 jumps f stays 0 and only the line is left.
Vec2 JumpBy::offsetAt(float t, Vec2 delta, float height, int jumps) {
    if (t == 1.0f) return delta;
    // Each hop is a parabola over its share of the time: 4 h f (1 - f) peaks at f = 0.5.
    float hops = t * static_cast<float>(jumps);
    // floor, unlike a cast to int, keeps f from going negative when an ease passes a negative t,
    // so the arc does not flip to the other side of the line.
    float f = hops - std::floor(hops);
    return {delta.x * t, delta.y * t + height * 4.0f * f * (1.0f - f)};
}

Ref<Action> JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

// Only delta changes sign; the height stays, so the hops still go the same way up. As each arc is
// symmetric, the way back follows the same path.
Ref<FiniteTimeAction> JumpBy::reverse() const {
    return create(duration_, -delta_, height_, jumps_);
}

// --- JumpTo -------------------------------------------------------------------------------

Ref<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return makeObject<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, Vec2 position, float height, int jumps) {
    setDuration(duration);
    end_ = position;
    height_ = height;
    jumps_ = checkedJumps(jumps);
    return true;
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpTo::update(float t) {
    if (!target_) return;
    // Uses end_ itself at t = 1, since start_ + (end_ - start_) can miss it by a rounding error.
    target_->setPosition(t == 1.0f ? end_
                                   : start_ + JumpBy::offsetAt(t, end_ - start_, height_, jumps_));
}

Ref<Action> JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}

Ref<FiniteTimeAction> JumpTo::reverse() const {
    return noReverse("JumpTo");
}

// --- ScaleTo ------------------------------------------------------------------------------

Ref<ScaleTo> ScaleTo::create(float duration, float scale) {
    return makeObject<ScaleTo>(duration, scale, scale);
}

Ref<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
    return makeObject<ScaleTo>(duration, sx, sy);
}

bool ScaleTo::init(float duration, float sx, float sy) {
    setDuration(duration);
    endX_ = sx;
    endY_ = sy;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

// Each axis runs from its own start value, so an uneven scale can become even, or the reverse,
// along the way.
void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

Ref<Action> ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

Ref<FiniteTimeAction> ScaleTo::reverse() const {
    return noReverse("ScaleTo");
}

// --- ScaleBy ------------------------------------------------------------------------------

Ref<ScaleBy> ScaleBy::create(float duration, float factor) {
    return makeObject<ScaleBy>(duration, factor, factor);
}

Ref<ScaleBy> ScaleBy::create(float duration, float sx, float sy) {
    return makeObject<ScaleBy>(duration, sx, sy);
}

bool ScaleBy::init(float duration, float sx, float sy) {
    setDuration(duration);
    factorX_ = sx;
    factorY_ = sy;
    return true;
}

// The end depends on the node's scale at this moment: a factor of 1.5 takes a scale of 2 to 3, and
// the reverse, started there, divides 3 by 1.5 and comes back to 2.
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    endX_ = divides_ ? startX_ / factorX_ : startX_ * factorX_;
    endY_ = divides_ ? startY_ / factorY_ : startY_ * factorY_;
}

void ScaleBy::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

Ref<Action> ScaleBy::clone() const {
    Ref<ScaleBy> c = create(duration_, factorX_, factorY_);
    // create() takes no direction, so it has to be copied here; otherwise the clone of a reversed
    // action would scale the wrong way.
    c->divides_ = divides_;
    return c;
}

Ref<FiniteTimeAction> ScaleBy::reverse() const {
    // The reverse divides by both factors, so a 0 on either axis rules it out.
    if (factorX_ == 0 || factorY_ == 0) return noReverse("ScaleBy with a factor of 0");
    Ref<ScaleBy> r = create(duration_, factorX_, factorY_);
    // Keeps the factors and flips the direction, which avoids rounding a reciprocal such as 1 / 3.
    // Reversing twice gives the same multiplication again.
    r->divides_ = !divides_;
    return r;
}

// --- RotateTo / RotateBy --------------------------------------------------------------------

Ref<RotateTo> RotateTo::create(float duration, float degrees) {
    return makeObject<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    setDuration(duration);
    end_ = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

// Interpolates the plain numbers and does not look for the shorter way round: from 350 to 10
// degrees the node passes 180 half-way.
void RotateTo::update(float t) {
    if (target_) target_->setRotation(lerp(start_, end_, t));
}

Ref<Action> RotateTo::clone() const {
    return create(duration_, end_);
}

Ref<FiniteTimeAction> RotateTo::reverse() const {
    return noReverse("RotateTo");
}

Ref<RotateBy> RotateBy::create(float duration, float degrees) {
    return makeObject<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    setDuration(duration);
    delta_ = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // The sum is not wrapped, so a turn of 360 or more makes its full rounds; from 350 by 30 the
    // end is 380.
    end_ = start_ + delta_;
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(lerp(start_, end_, t));
}

Ref<Action> RotateBy::clone() const {
    return create(duration_, delta_);
}

Ref<FiniteTimeAction> RotateBy::reverse() const {
    return create(duration_, -delta_);
}

// --- FadeTo / FadeIn / FadeOut ----------------------------------------------------------------

Ref<FadeTo> FadeTo::create(float duration, int opacity) {
    return makeObject<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, int opacity) {
    setDuration(duration);
    // Clamped before it is stored, so a clone gets the limited value.
    end_ = clampChannel(opacity);
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

// The interpolation runs in float and is rounded only for the node, so slow fades do not lose
// their fractions between frames.
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(channel(lerp(start_, end_, t)));
}

Ref<Action> FadeTo::clone() const {
    return create(duration_, end_);
}

Ref<FiniteTimeAction> FadeTo::reverse() const {
    return noReverse("FadeTo");
}

Ref<FadeIn> FadeIn::create(float duration) {
    return makeObject<FadeIn>(duration);
}

Ref<Action> FadeIn::clone() const {
    return create(duration_);
}

// Needs nothing but the duration, so unlike FadeTo it can be reversed before it has run.
Ref<FiniteTimeAction> FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

Ref<FadeOut> FadeOut::create(float duration) {
    return makeObject<FadeOut>(duration);
}

Ref<Action> FadeOut::clone() const {
    return create(duration_);
}

Ref<FiniteTimeAction> FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

// --- TintTo / TintBy ------------------------------------------------------------------------

Ref<TintTo> TintTo::create(float duration, Color3B color) {
    return makeObject<TintTo>(duration, color);
}

bool TintTo::init(float duration, Color3B color) {
    setDuration(duration);
    end_ = color;
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

// Each channel moves separately from its start to its end, and all three are set in one call.
void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor({channel(lerp(start_.r, end_.r, t)), channel(lerp(start_.g, end_.g, t)),
                       channel(lerp(start_.b, end_.b, t))});
}

Ref<Action> TintTo::clone() const {
    return create(duration_, end_);
}

Ref<FiniteTimeAction> TintTo::reverse() const {
    return noReverse("TintTo");
}

Ref<TintBy> TintBy::create(float duration, int dr, int dg, int db) {
    return makeObject<TintBy>(duration, dr, dg, db);
}

bool TintBy::init(float duration, int dr, int dg, int db) {
    setDuration(duration);
    dr_ = dr;
    dg_ = dg;
    db_ = db;
    return true;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

// Works from start_ and not from the node's current colour, so rounding does not pile up over the
// frames. A channel at 100 changed by 50 is 125 at t = 0.5.
void TintBy::update(float t) {
    if (!target_) return;
    auto at = [t](uint8_t from, int by) {
        return channel(static_cast<float>(from) + static_cast<float>(by) * t);
    };
    target_->setColor({at(start_.r, dr_), at(start_.g, dg_), at(start_.b, db_)});
}

Ref<Action> TintBy::clone() const {
    return create(duration_, dr_, dg_, db_);
}

// Undoes the change as long as no channel was clamped: 200 raised by 100 stops at 255, and
// lowering that by 100 gives 155.
Ref<FiniteTimeAction> TintBy::reverse() const {
    return create(duration_, -dr_, -dg_, -db_);
}

// --- Blink --------------------------------------------------------------------------------

Ref<Blink> Blink::create(float duration, int times) {
    return makeObject<Blink>(duration, times);
}

bool Blink::init(float duration, int times) {
    setDuration(duration);
    if (times < 0) {
        log("Blink: %d blinks taken as 0", times);
        times = 0;
    }
    times_ = times;
    return true;
}

// Each blink is one slice of the progress, hidden in its first half and visible in its second.
// With 2 blinks a slice is 0.5: t = 0.1 is hidden, t = 0.3 visible, t = 0.6 hidden again. The
// early return also prevents a division by 0.
bool Blink::visibleAt(float t, int times) {
    if (times <= 0) return true;
    float slice = 1.0f / static_cast<float>(times);
    return std::fmod(t, slice) > slice * 0.5f;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Remembered so that a node that was hidden before the blink is hidden again after it.
    originalVisible_ = target->isVisible();
}

void Blink::stop() {
    // Stopped half-way (the node left the scene, or the game stopped it): do not leave it hidden.
    if (target_ && !done_) target_->setVisible(originalVisible_);
    // Comes last because the lines above still need target_ and done_ as they were while the
    // action ran.
    ActionInterval::stop();
}

// The test for t >= 1 decides how the blink ends: with 4 blinks, fmod(1, 0.25) is 0, which
// visibleAt reports as hidden. With 0 blinks the node keeps its original state throughout.
void Blink::update(float t) {
    if (!target_) return;
    target_->setVisible(t >= 1.0f || times_ == 0 ? originalVisible_ : visibleAt(t, times_));
}

Ref<Action> Blink::clone() const {
    return create(duration_, times_);
}

// Blinking has no direction, so the reverse is the same action, not a mirrored pattern.
Ref<FiniteTimeAction> Blink::reverse() const {
    return create(duration_, times_);
}

// --- DelayTime ----------------------------------------------------------------------------

Ref<DelayTime> DelayTime::create(float duration) {
    return makeObject<DelayTime>(duration);
}

bool DelayTime::init(float duration) {
    setDuration(duration);
    return true;
}

Ref<Action> DelayTime::clone() const {
    return create(duration_);
}

// A wait has no direction either, but it must keep its length so that a reversed sequence lasts as
// long as the original.
Ref<FiniteTimeAction> DelayTime::reverse() const {
    return create(duration_);
}

}  // namespace eng
