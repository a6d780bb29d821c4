// Interval actions: moves, jumps, scales, turns, fades, tints, blinking and waiting.
//
// "To" actions go from wherever the node is when they start to a fixed value and end exactly on
// it. "By" actions change the value by an amount, measured from the value the node has when they
// start (so a repeated "by" action keeps going); each has a reverse that undoes it. Moves and
// jumps by an amount add to other changes of the position made meanwhile (two of them running
// together, or a drag, combine).
//
// Depends on: Action, Node, base geometry and colour.
#pragma once

#include <cstdint>

#include "engine/action/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

// The base of the moves by an amount (MoveBy, JumpBy): the node goes to the start position plus
// offset(t), where whatever else moved the node since the last update moves the start along.
class StackingMove : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // The offset from the start at progress t.
    virtual Vec2 offset(float t) const = 0;

    Vec2 delta_;

private:
    Vec2 start_, previous_;
};

// Moves the node by `delta` points.
class MoveBy : public StackingMove {
public:
    static Ref<MoveBy> create(float duration, Vec2 delta);
    bool init(float duration, Vec2 delta);

    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

protected:
    Vec2 offset(float t) const override { return delta_ * t; }
};

// Moves the node to `position` (in its parent's space).
class MoveTo : public ActionInterval {
public:
    static Ref<MoveTo> create(float duration, Vec2 position);
    bool init(float duration, Vec2 position);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    Vec2 end_, start_;
};

// Moves the node by `delta` in `jumps` hops of `height` points (parabolic arcs).
class JumpBy : public StackingMove {
public:
    static Ref<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    bool init(float duration, Vec2 delta, float height, int jumps);

    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

    // The offset from the start at progress t (no stacking): the jump's formula.
    static Vec2 offsetAt(float t, Vec2 delta, float height, int jumps);

protected:
    Vec2 offset(float t) const override { return offsetAt(t, delta_, height_, jumps_); }

private:
    float height_ = 0;
    int jumps_ = 1;
};

// Jumps to `position` in `jumps` hops of `height` points; lands exactly on it.
class JumpTo : public ActionInterval {
public:
    static Ref<JumpTo> create(float duration, Vec2 position, float height, int jumps);
    bool init(float duration, Vec2 position, float height, int jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    Vec2 end_, start_;
    float height_ = 0;
    int jumps_ = 1;
};

// Scales the node to (sx, sy).
class ScaleTo : public ActionInterval {
public:
    static Ref<ScaleTo> create(float duration, float scale);
    static Ref<ScaleTo> create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    float endX_ = 1, endY_ = 1, startX_ = 1, startY_ = 1;
};

// Multiplies the node's scale by (sx, sy). Its reverse divides by the same factors, so a scale
// by and its reverse come back to the start.
class ScaleBy : public ActionInterval {
public:
    static Ref<ScaleBy> create(float duration, float factor);
    static Ref<ScaleBy> create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;
    // Empty (with a log line) for a factor of 0, which cannot be undone.
    Ref<FiniteTimeAction> reverse() const override;

private:
    float factorX_ = 1, factorY_ = 1;
    bool divides_ = false;
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Turns the node to `degrees` (clockwise), the direct way from its angle at the start.
class RotateTo : public ActionInterval {
public:
    static Ref<RotateTo> create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    float end_ = 0, start_ = 0;
};

// Turns the node by `degrees` (clockwise positive).
class RotateBy : public ActionInterval {
public:
    static Ref<RotateBy> create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    float delta_ = 0, start_ = 0, end_ = 0;
};

// Changes the node's opacity to `opacity` (clamped to 0-255).
class FadeTo : public ActionInterval {
public:
    static Ref<FadeTo> create(float duration, int opacity);
    bool init(float duration, int opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

protected:
    uint8_t end_ = 255, start_ = 255;
};

// Fades to fully opaque from the opacity at the start; the reverse is FadeOut.
class FadeIn : public FadeTo {
public:
    static Ref<FadeIn> create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;
};

// Fades to fully transparent from the opacity at the start; the reverse is FadeIn.
class FadeOut : public FadeTo {
public:
    static Ref<FadeOut> create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;
};

// Changes the node's colour to `color`.
class TintTo : public ActionInterval {
public:
    static Ref<TintTo> create(float duration, Color3B color);
    bool init(float duration, Color3B color);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    Color3B end_, start_;
};

// Adds (dr, dg, db) to the node's colour; each channel is clamped to 0-255 along the way.
class TintBy : public ActionInterval {
public:
    static Ref<TintBy> create(float duration, int dr, int dg, int db);
    bool init(float duration, int dr, int dg, int db);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    int dr_ = 0, dg_ = 0, db_ = 0;
    Color3B start_;
};

// Hides and shows the node `times` times over the duration (each blink: hidden for the first
// half, shown for the second). When it ends or is stopped, the node gets back the visibility it
// had at the start.
class Blink : public ActionInterval {
public:
    static Ref<Blink> create(float duration, int times);
    bool init(float duration, int times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

    // Whether the node shows at progress t (0 <= t < 1) of a blink `times` times.
    static bool visibleAt(float t, int times);

private:
    int times_ = 1;
    bool originalVisible_ = true;
};

// Waits; does nothing to the node.
class DelayTime : public ActionInterval {
public:
    static Ref<DelayTime> create(float duration);
    bool init(float duration);

    void update(float) override {}
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;
};

}  // namespace eng
