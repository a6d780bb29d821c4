#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/fx/EmbeddedImage.h"
#include "engine/fx/PlistReader.h"
#include "engine/res/FileUtils.h"
#include "engine/res/Texture.h"
#include "engine/res/TextureCache.h"

namespace eng {

namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// A particle whose remaining life is below this is dead: a life counted down in float steps of
// 1/60 s must end on the frame where it is due, not one later.
constexpr float kLifeEpsilon = 1e-4f;
constexpr float kMaxSize = 1e4f;

BlendFactor factorOrDefault(int gl, BlendFactor fallback) {
    BlendFactor f = fallback;
    return BlendFunc::factorFromGl(gl, f) ? f : fallback;
}

// The directory part of a content name ("Particles/a.plist" -> "Particles/").
std::string directoryOf(const std::string& name) {
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// An emitter's own seed, from the game's strong source.
uint64_t drawSeed() {
    uint64_t high = random::strong32();
    return (high << 32) | random::strong32();
}

}  // namespace

Ref<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    Ref<ParticleSystem> system(new ParticleSystem());
    if (!system->initWithFile(plistFile)) {
        // An inert emitter keeps the screen working without its effect. It draws its seed all
        // the same, so a broken definition leaves the game's later random choices as they were
        // (a seeded run stays the same run).
        system->random_.reseed(drawSeed());
        system->inert_ = true;
        system->active_ = false;
        system->particles_.clear();
    }
    return system;
}

Ref<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                     Texture* texture) {
    Ref<ParticleSystem> system(new ParticleSystem());
    if (!system->initWithConfig(config, texture)) return {};
    return system;
}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::shared().getFileData(plistFile, bytes) || bytes.empty()) {
        logOnce("particles:" + plistFile, "ParticleSystem: cannot read '%s'", plistFile.c_str());
        return false;
    }
    std::string error;
    auto doc = plist::parse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error);
    std::optional<ParticleConfig> config;
    if (doc) config = ParticleConfig::fromPlist(*doc, &error);
    if (!config) {
        logOnce("particles:" + plistFile, "ParticleSystem: '%s' is not a particle definition: %s",
                plistFile.c_str(), error.c_str());
        return false;
    }

    Ref<Texture> texture;
    TextureCache& cache = TextureCache::shared();
    const std::string& name = config->textureFileName;
    if (!name.empty()) {
        // Designer files name their texture next to themselves.
        std::string besideFile = directoryOf(plistFile) + name;
        const std::string* file = FileUtils::shared().isFileExist(besideFile) ? &besideFile
                                  : FileUtils::shared().isFileExist(name)     ? &name
                                                                              : nullptr;
        if (file) texture = cache.addImage(*file);
        // A stand-in for a broken file is for pictures that give a layout its shape: particles
        // are drawn with the definition's own picture instead, or not at all.
        if (file && cache.isStandIn(*file)) texture = {};
    }
    if ((!texture || texture->empty()) && !config->textureImageData.empty()) {
        std::string key = "embedded:" + plistFile + ":" + name;
        texture = cache.textureForKey(key);
        if (!texture) {
            auto png = decodeEmbeddedImage(config->textureImageData);
            if (png) texture = cache.addImageData(key, png->data(), png->size());
        }
    }
    if (!texture || texture->empty()) {
        logOnce("particles-texture:" + plistFile,
                "ParticleSystem: '%s' has no usable texture ('%s')", plistFile.c_str(),
                name.c_str());
    }
    return initWithConfig(*config, texture.get());
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, Texture* texture) {
    config_ = config;
    config_.maxParticles = std::clamp(config_.maxParticles, 1, ParticleConfig::kMaxParticlesLimit);
    texture_ = texture;
    blend_ = BlendFunc{factorOrDefault(config_.blendSource, BlendFactor::SrcAlpha),
                       factorOrDefault(config_.blendDestination, BlendFactor::OneMinusSrcAlpha)};
    random_.reseed(drawSeed());
    particles_.clear();
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    setPosition(config_.sourcePosition);
    setAnchorPoint({0.5f, 0.5f});
    active_ = true;
    inert_ = false;
    elapsed_ = 0;
    emitCounter_ = 0;
    scheduleUpdate();
    return true;
}

void ParticleSystem::setTexture(Texture* texture) {
    texture_ = texture;
}

void ParticleSystem::start() {
    if (inert_) return;
    active_ = true;
    if (config_.duration >= 0 && elapsed_ >= config_.duration) elapsed_ = 0;
}

void ParticleSystem::stop() {
    active_ = false;
    elapsed_ = config_.duration >= 0 ? config_.duration : elapsed_;
    emitCounter_ = 0;
}

void ParticleSystem::reset() {
    particles_.clear();
    elapsed_ = 0;
    emitCounter_ = 0;
    active_ = !inert_;
}

void ParticleSystem::setEmissionRate(float perSecond) {
    config_.emissionRate = std::isfinite(perSecond) ? std::max(0.0f, perSecond) : 0.0f;
}

void ParticleSystem::setTotalParticles(int count) {
    config_.maxParticles = std::clamp(count, 1, ParticleConfig::kMaxParticlesLimit);
    if (particles_.size() > static_cast<size_t>(config_.maxParticles)) {
        particles_.resize(static_cast<size_t>(config_.maxParticles));
    }
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Clean-up drops the per-frame update; a system that is added again must step again.
    if (!inert_) scheduleUpdate();
}

Vec2 ParticleSystem::emitterReference() const {
    switch (positionType_) {
        case PositionType::Free:
            return convertToWorldSpace({0, 0});
        case PositionType::Relative:
            return getPosition();
        case PositionType::Grouped:
            break;
    }
    return {};
}

void ParticleSystem::emit(float age) {
    ParticleRandom& r = random_;
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = c.life + c.lifeVariance * r.minusOneToOne();
    if (p.timeToLive <= 0) return;
    const float life = p.timeToLive;

    p.pos = {c.sourcePositionVariance.x * r.minusOneToOne(),
             c.sourcePositionVariance.y * r.minusOneToOne()};
    p.origin = emitterReference();

    Color4F start{clamp01(c.startColor.r + c.startColorVariance.r * r.minusOneToOne()),
                  clamp01(c.startColor.g + c.startColorVariance.g * r.minusOneToOne()),
                  clamp01(c.startColor.b + c.startColorVariance.b * r.minusOneToOne()),
                  clamp01(c.startColor.a + c.startColorVariance.a * r.minusOneToOne())};
    Color4F end{clamp01(c.finishColor.r + c.finishColorVariance.r * r.minusOneToOne()),
                clamp01(c.finishColor.g + c.finishColorVariance.g * r.minusOneToOne()),
                clamp01(c.finishColor.b + c.finishColorVariance.b * r.minusOneToOne()),
                clamp01(c.finishColor.a + c.finishColorVariance.a * r.minusOneToOne())};
    p.color = start;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    // Sizes stay finite whatever a definition says (a larger particle would cover any window).
    p.size = std::clamp(c.startSize + c.startSizeVariance * r.minusOneToOne(), 0.0f, kMaxSize);
    if (c.finishSize >= 0) {
        float endSize =
            std::clamp(c.finishSize + c.finishSizeVariance * r.minusOneToOne(), 0.0f, kMaxSize);
        p.deltaSize = (endSize - p.size) / life;
    }
    p.spin = c.startSpin + c.startSpinVariance * r.minusOneToOne();
    float endSpin = c.finishSpin + c.finishSpinVariance * r.minusOneToOne();
    p.deltaSpin = (endSpin - p.spin) / life;

    float angle = degreesToRadians(c.angle + c.angleVariance * r.minusOneToOne());
    if (c.mode == ParticleConfig::EmitterMode::Gravity) {
        float speed = c.speed + c.speedVariance * r.minusOneToOne();
        p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVariance * r.minusOneToOne();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * r.minusOneToOne();
        // Spin is clockwise; the direction's angle counter-clockwise.
        if (c.rotationIsDir) p.spin = -radiansToDegrees(std::atan2(p.dir.y, p.dir.x));
    } else {
        p.radius = c.startRadius + c.startRadiusVariance * r.minusOneToOne();
        float endRadius = c.endRadius + c.endRadiusVariance * r.minusOneToOne();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = angle;
        p.degreesPerSecond =
            degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVariance * r.minusOneToOne());
        p.pos = p.pos + Vec2{std::cos(angle), std::sin(angle)} * p.radius;
    }

    // The particle was born `age` seconds before the end of this frame.
    if (age > 0) advance(p, age);
    if (p.timeToLive > kLifeEpsilon) particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    p.timeToLive -= dt;
    if (config_.mode == ParticleConfig::EmitterMode::Gravity) {
        Vec2 radial = p.pos.normalized();
        Vec2 tangential{-radial.y, radial.x};
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.spin += p.deltaSpin * dt;
}

void ParticleSystem::update(float dt) {
    if (inert_ || dt <= 0) return;

    // Move the living particles; the dead ones leave by swapping with the last.
    for (size_t i = 0; i < particles_.size();) {
        advance(particles_[i], dt);
        if (particles_[i].timeToLive > kLifeEpsilon) {
            ++i;
        } else {
            particles_[i] = particles_.back();
            particles_.pop_back();
        }
    }

    if (active_) {
        // Only the part of the frame inside the duration emits.
        double window = dt;
        if (config_.duration >= 0)
            window = std::clamp(config_.duration - elapsed_, 0.0, double(dt));
        elapsed_ += dt;
        if (config_.emissionRate > 0) {
            const double interval = 1.0 / config_.emissionRate;
            const size_t capacity = static_cast<size_t>(config_.maxParticles);
            emitCounter_ += window;
            // A small tolerance keeps stepped time exact (50 a second over 60 steps is 50).
            while (particles_.size() < capacity && emitCounter_ >= interval - 1e-9) {
                emitCounter_ -= interval;
                emit(static_cast<float>(std::max(0.0, emitCounter_) + (dt - window)));
            }
            // A full system does not save up a burst for when slots free; one is due at once.
            if (particles_.size() >= capacity) emitCounter_ = std::min(emitCounter_, interval);
        }
        if (config_.duration >= 0 && elapsed_ >= config_.duration) active_ = false;
    }

    if (autoRemoveOnFinish_ && isFinished() && getParent()) {
        // The scheduler is calling us: stay alive until this step returns.
        Ref<Node> keep(this);
        removeFromParent(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (particles_.empty() || !texture_ || texture_->empty() || getOpacity() == 0) return;

    // Particles of the free and relative kinds keep the place they were emitted at: shift each
    // by how far the emitter's reference point has moved since.
    Vec2 reference = emitterReference();
    AffineTransform worldToNode{};
    if (positionType_ == PositionType::Free) worldToNode = nodeToWorld.inverted();
    AffineTransform parentToNode{};
    if (positionType_ == PositionType::Relative) parentToNode = nodeToParentTransform().inverted();

    const float opacity = getOpacity() / 255.0f;
    const Color3B tint = getColor();
    const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f;

    // One quad per particle through the renderer, which picks the cheapest way to draw each:
    // with SDL's software renderer plain and rotated copies beat triangle geometry by about
    // two to one for small quads.
    const Size texSize = texture_->pixelSize();
    const Rect src{0, 0, texSize.width, texSize.height};
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        Vec2 center = p.pos;
        if (positionType_ == PositionType::Free) {
            center += worldToNode.applyToVector(p.origin - reference);
        } else if (positionType_ == PositionType::Relative) {
            center += parentToNode.applyToVector(p.origin - reference);
        }
        Color4B colour = Color4F{clamp01(p.color.r) * tr, clamp01(p.color.g) * tg,
                                 clamp01(p.color.b) * tb, clamp01(p.color.a) * opacity}
                             .toBytes();
        if (colour.a == 0) continue;
        float half = p.size * 0.5f;
        AffineTransform quad = AffineTransform::translation(-half, -half);
        if (p.spin != 0) quad = quad.then(AffineTransform::rotation(p.spin));
        quad = quad.then(AffineTransform::translation(center.x, center.y)).then(nodeToWorld);
        renderer.drawTexture(texture_.get(), src, {p.size, p.size}, quad, colour, blend_);
    }
}

}  // namespace eng
