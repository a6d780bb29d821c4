/*
 * Builds an emitter description from a property-list dictionary, checking values as it copies
 * them. Most numbers pass through num, which swaps a non-finite value for the default; integer
 * codes pass through whole, which turns an unusable value into -1 for a later check to refuse.
 * Within a dictionary, only the particle limit, emitter type, lifespan and blend factors can cause
 * a rejection. The order of reading matters, because some defaults come from fields already filled
 * in.
 */
#include "engine/fx/ParticleConfig.h"

#include <cmath>

namespace eng {

namespace {

float num(const plist::Value& d, const char* key, float fallback) {
    double v = plist::numberFor(d, key, fallback);
    // Infinite or NaN values never reach the simulation.
    return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

Color4F colour(const plist::Value& d, const char* prefix, Color4F fallback) {
    std::string p(prefix);
    return {num(d, (p + "Red").c_str(), fallback.r), num(d, (p + "Green").c_str(), fallback.g),
            num(d, (p + "Blue").c_str(), fallback.b), num(d, (p + "Alpha").c_str(), fallback.a)};
}

// A whole number from a value that may be anything; out-of-range values become -1 (never valid).
int whole(const plist::Value& d, const char* key, int fallback) {
    double v = plist::numberFor(d, key, fallback);
    // The range test comes before the conversion because casting a double that does not fit an int
    // is undefined. A fraction fails too: 1.5 gives -1.
    if (!std::isfinite(v) || v < -1e9 || v > 1e9 || v != std::floor(v)) return -1;
    return static_cast<int>(v);
}

// Relies on the colour and alpha factors being consecutive, 0x0300 to 0x0307. The -1 that whole
// returns for a bad value falls outside and is refused.
bool knownBlendFactor(int f) {
    return f == ParticleConfig::kGlZero || f == ParticleConfig::kGlOne ||
           (f >= ParticleConfig::kGlSrcColor && f <= ParticleConfig::kGlOneMinusDstColor);
}

}  // namespace

std::optional<ParticleConfig> ParticleConfig::fromPlist(const plist::Value& d, std::string* error) {
    // Lets each check report and leave in one statement; the error pointer may be null when the
    // caller needs no reason.
    auto fail = [error](const std::string& why) -> std::optional<ParticleConfig> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (d.type != plist::Value::Type::Dict) return fail("the top value is not a dictionary");

    ParticleConfig c;
    double maxParticles = plist::numberFor(d, "maxParticles", 0);
    // The negated comparison refuses NaN as well, which a plain "less than 1" would let through. A
    // fraction is cut off afterwards: 12.7 becomes 12.
    if (!(maxParticles >= 1) || maxParticles > kMaxParticlesLimit) {
        return fail("maxParticles must be between 1 and 20000");
    }
    c.maxParticles = static_cast<int>(maxParticles);

    int type = whole(d, "emitterType", 0);
    if (type != 0 && type != 1) return fail("unknown emitterType " + std::to_string(type));
    c.mode = static_cast<EmitterMode>(type);

    c.duration = num(d, "duration", -1);
    // Folds every negative duration into the single value that means forever.
    if (c.duration < 0) c.duration = -1;
    c.life = num(d, "particleLifespan", 1);
    c.lifeVariance = num(d, "particleLifespanVariance", 0);
    if (c.life < 0) return fail("negative particleLifespan");
    c.emissionRate = num(d, "emissionRate", 0);
    // Replaces a zero or negative rate as well as a missing one: 100 particles living 2 seconds
    // give 50 per second. A zero lifespan leaves the rate at 0 instead of dividing by zero. Both
    // maxParticles and life must be set by now.
    if (c.emissionRate <= 0) c.emissionRate = c.life > 0 ? c.maxParticles / c.life : 0;

    c.angle = num(d, "angle", 90);
    c.angleVariance = num(d, "angleVariance", 0);
    c.sourcePosition = {num(d, "sourcePositionx", 0), num(d, "sourcePositiony", 0)};
    c.sourcePositionVariance = {num(d, "sourcePositionVariancex", 0),
                                num(d, "sourcePositionVariancey", 0)};

    c.startColor = colour(d, "startColor", {1, 1, 1, 1});
    c.startColorVariance = colour(d, "startColorVariance", {0, 0, 0, 0});
    // Falls back channel by channel, so a definition that gives only a finish alpha fades while
    // keeping its start red, green and blue.
    c.finishColor = colour(d, "finishColor", c.startColor);
    c.finishColorVariance = colour(d, "finishColorVariance", {0, 0, 0, 0});
    c.startSize = num(d, "startParticleSize", 10);
    c.startSizeVariance = num(d, "startParticleSizeVariance", 0);
    c.finishSize = num(d, "finishParticleSize", -1);
    c.finishSizeVariance = num(d, "finishParticleSizeVariance", 0);
    c.startSpin = num(d, "rotationStart", 0);
    c.startSpinVariance = num(d, "rotationStartVariance", 0);
    // Defaults to the start spin, so it has to be read after it.
    c.finishSpin = num(d, "rotationEnd", c.startSpin);
    c.finishSpinVariance = num(d, "rotationEndVariance", 0);

    c.gravity = {num(d, "gravityx", 0), num(d, "gravityy", 0)};
    c.speed = num(d, "speed", 0);
    c.speedVariance = num(d, "speedVariance", 0);
    c.radialAccel = num(d, "radialAcceleration", 0);
    c.radialAccelVariance = num(d, "radialAccelVariance", 0);
    c.tangentialAccel = num(d, "tangentialAcceleration", 0);
    c.tangentialAccelVariance = num(d, "tangentialAccelVariance", 0);
    c.rotationIsDir = num(d, "rotationIsDir", 0) != 0;

    // The keys map by role, maxRadius to the start and minRadius to the end; which of them is
    // larger is not checked.
    c.startRadius = num(d, "maxRadius", 0);
    c.startRadiusVariance = num(d, "maxRadiusVariance", 0);
    c.endRadius = num(d, "minRadius", 0);
    c.endRadiusVariance = num(d, "minRadiusVariance", 0);
    c.rotatePerSecond = num(d, "rotatePerSecond", 0);
    c.rotatePerSecondVariance = num(d, "rotatePerSecondVariance", 0);

    c.blendSource = whole(d, "blendFuncSource", kGlSrcAlpha);
    c.blendDestination = whole(d, "blendFuncDestination", kGlOneMinusSrcAlpha);
    // Tested after both are read so that the message can show the pair.
    if (!knownBlendFactor(c.blendSource) || !knownBlendFactor(c.blendDestination)) {
        return fail("unknown blend factor " + std::to_string(c.blendSource) + "/" +
                    std::to_string(c.blendDestination));
    }

    // Neither text is checked here, so an unusable picture does not reject the definition.
    c.textureFileName = plist::textFor(d, "textureFileName");
    c.textureImageData = plist::textFor(d, "textureImageData");
    return c;
}

}  // namespace eng
