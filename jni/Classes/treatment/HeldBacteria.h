// HeldBacteria: a bacterium carried on screen by a holder, the shared body of the five kinds
// (AlooBacteria, BlueBacteria, GreenBacteria, RedBacteria, SleepyBacteria).
//
// The holder is an invisible colour layer of 100 x 100 design points, placed by its centre; the
// scene adds it to itself, the bacterium keeps a share of it. Its children are the kind's body
// picture and one extra node (a second picture or a particle effect), added at z-order 0 in the
// order the kind gives, so a later child draws on top.
//
// Death, common to every kind and run once: the living pictures go, a scream, the kind's dead
// look, then one sequence on the holder: a 0.2 s hop, 2 s of shrinking to nothing (elastic in,
// period 2) while shaking sideways 20 times, then the blast: a poof, the dead look taken away,
// the holder back at scale 1 and the kind's burst of particles in its middle. The holder stays in
// the scene, and its collision rectangle (its box in the scene) is full size again.
//
// A kind supplies only what differs: its idle pictures and motion, its dead look, its shake step
// and what its blast takes away and emits.
//
// Depends on: Bacteria, GameManager (design points), SoundManager, engine scene/fx/action.
#pragma once

#include <string>

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "treatment/Bacteria.h"

namespace dokkly {

class HeldBacteria : public Bacteria {
public:
    ~HeldBacteria() override;

    // Without a point: no holder, not alive; the operations below then do nothing.
    bool init() override { return true; }
    // Builds the holder, then takes `point` as the location; alive.
    bool init(eng::Vec2 point);

    // Adds the kind's pictures and motion to the holder and moves it to the location. Once:
    // later calls, and calls on a dead bacterium, do nothing.
    void playIdleAnimation() override;
    // The death sequence (see the top of this file); nothing when not alive.
    void playDeathAnimation() override;
    // The holder's box in its parent's space: it shrinks about the holder's centre while the
    // bacterium dies and is full size again after the blast. Empty without a holder.
    eng::Rect returnCollisionRect() const override;
    // The last step of the death sequence.
    void playBlast();

    // The nodes; the holder is shared with the scene, the others belong to the holder's tree
    // (null when not there).
    eng::Node* extraNode = nullptr;
    eng::Ref<eng::ColorLayer> holder;
    eng::Sprite* bodySprite = nullptr;

protected:
    // What each blast takes away from the dead look.
    enum class Remains {
        BodyRemoved,          // the body picture goes
        BodyHidden,           // the body picture is made invisible and stays a child
        BodyAndExtraRemoved,  // both go
    };

    // The living pictures and their motion, added to the holder.
    virtual void buildIdle() = 0;
    // The dead look, added to the holder.
    virtual void buildDeadLook() = 0;
    // How far the holder shakes sideways each way, in points.
    virtual float shakeStep() const { return 5; }
    virtual Remains blastRemains() const = 0;
    // The blast's particle definition.
    virtual const char* blastEffect() const = 0;

    // The holder's centre in its own space.
    eng::Vec2 holderCentre() const;
    // A new body picture of `file` at the holder's centre.
    void addBody(const std::string& file);
    // A new extra picture of `file` at the holder's centre.
    void addExtraPicture(const std::string& file);
    // A new extra particle effect of `file`, at `at` in the holder's space, or where the
    // definition puts its source when `at` is null.
    void addExtraEffect(const std::string& file, const eng::Vec2* at);

private:
    void removeBody();
    void removeExtra();

    bool idleShown_ = false;
};

}  // namespace dokkly
