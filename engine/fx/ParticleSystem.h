// ParticleSystem: a node that emits, moves and draws textured particles, described by a
// ParticleConfig (usually read from a ".plist" particle definition).
//
// Both emitter modes are simulated: gravity (direction, speed, gravity, radial and tangential
// acceleration) and radius (particles circle the emitter from a start to an end radius). Each
// particle interpolates colour, size and spin from its start to its finish values over its life.
// Emission runs at `emissionRate` particles a second while the system is active, up to
// maxParticles alive; a system with a duration stops emitting after it, and the particles in the
// air live out their lives.
//
// Each system owns its random generator, seeded from the engine's strong source, so a seeded run
// repeats. Time comes only from update(dt): the system steps while it is in the running scene.
//
// Depends on: base, scene/Node, fx/ParticleConfig, fx/PlistReader, fx/EmbeddedImage,
// res/TextureCache, platform/Renderer.
#pragma once

#include <string>
#include <vector>

#include "engine/fx/ParticleConfig.h"
#include "engine/fx/ParticleRandom.h"
#include "engine/platform/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

class ParticleSystem : public Node {
public:
    // Where particles live once emitted: Free — they stay where they were emitted in the window
    // when the emitter (or any ancestor) moves; Relative — they follow the emitter's parent but
    // not the emitter; Grouped — they move with the emitter.
    enum class PositionType { Free, Relative, Grouped };

    // Loads a particle definition through the content lookup. A missing or malformed file is
    // logged and gives an inert system (a node that never emits): never an empty Ref.
    // The node starts at the definition's source position and emits as soon as it runs.
    static Ref<ParticleSystem> create(const std::string& plistFile);
    // A system from a configuration and a texture (may be null: particles are then not drawn).
    static Ref<ParticleSystem> createWithConfig(const ParticleConfig& config, Texture* texture);

    bool init() { return true; }
    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const ParticleConfig& config, Texture* texture);
    ~ParticleSystem() override;

    // Emission control. start: emit again (particles alive stay); stop: stop emitting, the
    // particles in the air finish their lives; reset: drop every particle and start over from
    // the beginning of the duration.
    void start();
    void stop();
    void reset();
    bool isActive() const { return active_; }
    // True for a system whose definition could not be read; it never emits.
    bool isInert() const { return inert_; }
    // Emitting stopped and no particle left.
    bool isFinished() const { return !active_ && particles_.empty(); }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }

    // When set, the system removes itself from its parent (with clean-up) once it is finished.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }

    // The definition in use. Changes apply to the particles emitted afterwards (and, for the
    // gravity vector and the emission rate, at once).
    const ParticleConfig& getConfig() const { return config_; }
    ParticleConfig& config() { return config_; }
    float getEmissionRate() const { return config_.emissionRate; }
    // Particles a second; negative values count as 0.
    void setEmissionRate(float perSecond);
    // The most particles alive at once (1 to ParticleConfig::kMaxParticlesLimit); extra live
    // particles are dropped when it shrinks.
    void setTotalParticles(int count);
    int getTotalParticles() const { return config_.maxParticles; }
    void setSpeed(float speed) { config_.speed = speed; }
    void setSpeedVariance(float v) { config_.speedVariance = v; }
    void setGravity(Vec2 g) { config_.gravity = g; }
    void setDuration(float seconds) { config_.duration = seconds < 0 ? -1 : seconds; }
    void setSourcePositionVariance(Vec2 v) { config_.sourcePositionVariance = v; }

    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture);
    BlendFunc getBlendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    // Replaces the generator's seed (tests).
    void setRandomSeed(uint64_t seed) { random_.reseed(seed); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // A particle, in the emitter's space (see PositionType for how `origin` is used).
    struct Particle {
        Vec2 pos;
        Vec2 origin;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float spin = 0, deltaSpin = 0;
        float timeToLive = 0;
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // Radius mode.
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    void emit(float age);
    void advance(Particle& p, float dt) const;
    Vec2 emitterReference() const;

    ParticleConfig config_;
    Ref<Texture> texture_;
    BlendFunc blend_;
    std::vector<Particle> particles_;
    ParticleRandom random_;
    PositionType positionType_ = PositionType::Free;
    double elapsed_ = 0;
    double emitCounter_ = 0;
    bool active_ = false;
    bool inert_ = false;
    bool autoRemoveOnFinish_ = false;
};

}  // namespace eng
