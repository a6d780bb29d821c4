// ParticleConfig: everything that describes a particle emitter, read from a particle-designer
// style property list (see PlistReader) or filled in by code.
//
// Units: points, seconds, degrees. Directions ("angle") are counter-clockwise from +x with y
// up, as designer tools write them; particle spin ("rotation") is clockwise like node rotation.
// Colours are 0-1 floats. A finish size of -1 means "keep the start size".
//
// Depends on: base, PlistReader.
#pragma once

#include <optional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/fx/PlistReader.h"

namespace eng {

struct ParticleConfig {
    enum class EmitterMode { Gravity = 0, Radius = 1 };
    // Designer tools write blend factors as GL enum values; kept as such here and mapped when
    // drawing.
    enum : int {
        kGlZero = 0,
        kGlOne = 1,
        kGlSrcColor = 0x0300,
        kGlOneMinusSrcColor = 0x0301,
        kGlSrcAlpha = 0x0302,
        kGlOneMinusSrcAlpha = 0x0303,
        kGlDstAlpha = 0x0304,
        kGlOneMinusDstAlpha = 0x0305,
        kGlDstColor = 0x0306,
        kGlOneMinusDstColor = 0x0307,
    };
    // More particles than this are refused as a malformed definition.
    static constexpr int kMaxParticlesLimit = 20000;

    EmitterMode mode = EmitterMode::Gravity;
    int maxParticles = 0;
    float duration = -1;  // seconds of emission; -1: forever
    float life = 1, lifeVariance = 0;
    // Particles per second; by default maxParticles / life, so the system stays about full.
    float emissionRate = 0;

    float angle = 90, angleVariance = 0;
    Vec2 sourcePosition;  // the emitter's initial position in its parent's space
    Vec2 sourcePositionVariance;

    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F finishColor, finishColorVariance{0, 0, 0, 0};
    float startSize = 10, startSizeVariance = 0;
    float finishSize = -1, finishSizeVariance = 0;
    float startSpin = 0, startSpinVariance = 0;
    float finishSpin = 0, finishSpinVariance = 0;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    bool rotationIsDir = false;

    // Radius mode: particles circle the emitter, from the start radius to the end radius.
    float startRadius = 0, startRadiusVariance = 0;
    float endRadius = 0, endRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    int blendSource = kGlSrcAlpha;
    int blendDestination = kGlOneMinusSrcAlpha;

    std::string textureFileName;
    std::string textureImageData;  // base64 of a (usually gzip'ed) PNG; empty when not embedded

    // Reads a designer dictionary. Missing keys keep the defaults above; a definition that
    // cannot describe an emitter (not a dict, no or too many particles, an unknown emitter type,
    // negative life) gives nothing and a reason in `error`.
    static std::optional<ParticleConfig> fromPlist(const plist::Value& dict, std::string* error);
};

}  // namespace eng
