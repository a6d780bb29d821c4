"""Particle definitions: XML property lists in the common particle-designer key format.

Each definition names its texture (a file beside it under Particles/) and also carries the same
picture embedded (base64 of the gzip'ed PNG), so a reader that prefers either finds it. Units are
points of the 768 x 1024 design space, seconds and degrees (directions counter-clockwise from +x).
"""

import base64
import gzip
import os

SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE = 770, 771, 1

BASE = dict(
    emitterType=0, maxParticles=30, duration=-1.0, particleLifespan=1.0, particleLifespanVariance=0.0,
    angle=90.0, angleVariance=0.0, speed=0.0, speedVariance=0.0, gravityx=0.0, gravityy=0.0,
    radialAcceleration=0.0, radialAccelVariance=0.0, tangentialAcceleration=0.0, tangentialAccelVariance=0.0,
    sourcePositionx=0.0, sourcePositiony=0.0, sourcePositionVariancex=0.0, sourcePositionVariancey=0.0,
    startParticleSize=16.0, startParticleSizeVariance=0.0, finishParticleSize=16.0, finishParticleSizeVariance=0.0,
    rotationStart=0.0, rotationStartVariance=0.0, rotationEnd=0.0, rotationEndVariance=0.0,
    maxRadius=0.0, maxRadiusVariance=0.0, minRadius=0.0, minRadiusVariance=0.0,
    rotatePerSecond=0.0, rotatePerSecondVariance=0.0, rotationIsDir=0,
    blendFuncSource=SRC_ALPHA, blendFuncDestination=ONE_MINUS_SRC_ALPHA,
    start=(1, 1, 1, 1), startVar=(0, 0, 0, 0), finish=(1, 1, 1, 0), finishVar=(0, 0, 0, 0),
)


def tears(angle, big):
    if big:
        return dict(texture="tear.png", maxParticles=36, particleLifespan=1.3, particleLifespanVariance=0.2,
                    angle=angle, angleVariance=10.0, speed=210.0, speedVariance=40.0, gravityy=-650.0,
                    sourcePositionVariancex=6.0, sourcePositionVariancey=6.0,
                    startParticleSize=48.0, startParticleSizeVariance=8.0, finishParticleSize=34.0,
                    start=(0.3, 0.65, 1.0, 1.0), startVar=(0.05, 0.05, 0, 0.0), finish=(0.45, 0.75, 1.0, 0.1))
    # The reception lowers the speed to 10 once the patient has arrived: then the drops only
    # dribble down under the light gravity.
    return dict(texture="tear.png", maxParticles=26, particleLifespan=0.9, particleLifespanVariance=0.2,
                angle=angle, angleVariance=14.0, speed=95.0, speedVariance=20.0, gravityy=-220.0,
                sourcePositionVariancex=3.0, sourcePositionVariancey=3.0,
                startParticleSize=24.0, startParticleSizeVariance=5.0, finishParticleSize=16.0,
                start=(0.3, 0.65, 1.0, 1.0), startVar=(0.05, 0.05, 0, 0.0), finish=(0.45, 0.75, 1.0, 0.1))


def blast(rgb):
    r, g, b = rgb
    return dict(texture="dot.png", maxParticles=90, duration=0.2, particleLifespan=0.85, particleLifespanVariance=0.25,
                angle=90.0, angleVariance=180.0, speed=200.0, speedVariance=80.0, gravityy=-120.0,
                sourcePositionVariancex=12.0, sourcePositionVariancey=12.0,
                startParticleSize=38.0, startParticleSizeVariance=12.0, finishParticleSize=10.0,
                start=(r, g, b, 1.0), startVar=(0.08, 0.08, 0.08, 0), finish=(r, g, b, 0.0))


DEFINITIONS = {
    "Particles/tearDropsLeft.plist": tears(30.0, False),
    "Particles/tearDropsRight.plist": tears(150.0, False),
    "Particles/BigTearDropsLeft.plist": tears(20.0, True),
    "Particles/BigTearDropsRight.plist": tears(160.0, True),
    # Left where the game does not place it, an emitter stands at its source position: the
    # centre of the 100 x 100 holder.
    "Particles/redBacteriaAura.plist": dict(
        texture="dot.png", maxParticles=34, particleLifespan=0.9, particleLifespanVariance=0.3,
        angle=90.0, angleVariance=180.0, speed=26.0, speedVariance=10.0,
        sourcePositionx=50.0, sourcePositiony=50.0, sourcePositionVariancex=14.0, sourcePositionVariancey=14.0,
        startParticleSize=60.0, startParticleSizeVariance=16.0, finishParticleSize=120.0,
        start=(1.0, 0.35, 0.3, 0.22), startVar=(0, 0.1, 0.1, 0.06), finish=(1.0, 0.6, 0.2, 0.0)),
    "Particles/sleepParticle.plist": dict(
        texture="z.png", maxParticles=4, particleLifespan=2.2, particleLifespanVariance=0.3,
        angle=65.0, angleVariance=12.0, speed=34.0, speedVariance=6.0, gravityx=6.0,
        sourcePositionx=50.0, sourcePositiony=50.0, sourcePositionVariancex=4.0,
        startParticleSize=30.0, startParticleSizeVariance=4.0, finishParticleSize=48.0,
        rotationStart=-10.0, rotationStartVariance=8.0, rotationEnd=12.0, rotationEndVariance=8.0,
        start=(0.85, 0.9, 1.0, 1.0), finish=(0.85, 0.9, 1.0, 0.0)),
    "Particles/brownBlast.plist": blast((0.66, 0.42, 0.23)),
    "Particles/blueBlast.plist": blast((0.29, 0.66, 1.0)),
    "Particles/greenBlast.plist": blast((0.36, 0.81, 0.42)),
    "Particles/redBlast.plist": blast((1.0, 0.35, 0.37)),
    "Particles/beigeBlast.plist": blast((0.86, 0.7, 0.42)),
    "Particles/tummySparkles.plist": dict(
        texture="star.png", maxParticles=120, particleLifespan=1.3, particleLifespanVariance=0.4,
        angle=90.0, angleVariance=180.0, speed=45.0, speedVariance=20.0,
        sourcePositionVariancex=300.0, sourcePositionVariancey=380.0,
        startParticleSize=40.0, startParticleSizeVariance=14.0, finishParticleSize=8.0,
        rotationStart=0.0, rotationStartVariance=90.0, rotationEnd=180.0, rotationEndVariance=90.0,
        blendFuncDestination=ONE,
        start=(1.0, 0.92, 0.45, 1.0), startVar=(0, 0.08, 0.4, 0), finish=(1.0, 1.0, 1.0, 0.0)),
}


def _value(v):
    if isinstance(v, bool):
        return "<true/>" if v else "<false/>"
    if isinstance(v, int):
        return f"<integer>{v}</integer>"
    if isinstance(v, float):
        return f"<real>{v:g}</real>"
    return f"<string>{v}</string>"


def make(name, res_dir):
    """The plist text of definition `name` (bytes). Raises KeyError for an unknown name."""
    d = dict(BASE)
    d.update(DEFINITIONS[name])
    tex = d.pop("texture")
    with open(os.path.join(res_dir, "Particles", tex), "rb") as fh:
        png = fh.read()
    data = base64.b64encode(gzip.compress(png, mtime=0)).decode("ascii")
    items = []
    for prefix, key in (("startColor", "start"), ("startColorVariance", "startVar"),
                        ("finishColor", "finish"), ("finishColorVariance", "finishVar")):
        for channel, v in zip(("Red", "Green", "Blue", "Alpha"), d.pop(key)):
            items.append((prefix + channel, float(v)))
    items += sorted(d.items())
    items.append(("textureFileName", tex))
    items.append(("textureImageData", data))
    body = "".join(f"\t<key>{k}</key>\n\t{_value(v)}\n" for k, v in sorted(items))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            f'<plist version="1.0">\n<dict>\n{body}</dict>\n</plist>\n').encode("utf-8")
