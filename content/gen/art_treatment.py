"""Drawings: the treatment stations (x-ray button, bone setting and casts, injection, stomach hunt
and its bacteria, pill maze, pill throw background)."""

import math
import os
import re

import figures
from art_clinic import bone, clinic_room, red_cross
from art_common import ITEM_COLOURS, cast_colour, cast_decor, round_button, round_plaster
from figures import KIDS
from registry import picture
from svg import (BLUE, BLUSH, BONE, CREAM, DKBLUE, DKGREEN, DKGREY, FLOOR, GREEN, GREY, INK, MINT,
                 ORANGE, PINK, PURPLE, RED, SKIN, SKIN_SHADE, SKY, TEAL, TONGUE, WHITE, YELLOW,
                 blob_path, circle, doc, ellipse, group, heart_path, line, path, poly, rect, star,
                 text, up)

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MAZE_WALLS = os.path.join(REPO, "jni", "Classes", "content", "MazeWalls.h")


# --- x-ray ---------------------------------------------------------------------------------------

@picture(r"4_Treatment/XRayScene/X-Ray_Btn_White\.png")
def xray_button(name, w, h, m):
    cx, cy = w / 2, h / 2
    icon = rect(cx - 46, cy - 40, 92, 74, 14, "#1c2c4a", INK, 5)
    icon += bone(cx - 26, cy - 14, cx + 26, cy + 10, 12, BONE, 2.5, glow="#9fe3ff")
    icon += rect(cx - 20, cy + 36, 40, 12, 5, DKGREY, INK, 4)
    return round_button(w, h, "#f4f8ff", icon, ring=TEAL)


# --- bone setting ---------------------------------------------------------------------------------

@picture(r"4_Treatment/BoneScene/Background\.png")
def bone_background(name, w, h, m):
    extras = ellipse(w * 0.62, 90, 150, 40, "#fffbe0", INK, 5) + rect(w * 0.62 - 10, 0, 20, 55, 6, DKGREY, INK, 4)
    return doc(w, h, clinic_room(w, h, wall="#e2f5e9", floor="#cfe4d8", window=False, extras=extras))


@picture(r"4_Treatment/BoneScene/tray\.png")
def bone_tray(name, w, h, m):
    out = rect(8, 14, w - 16, h - 20, 40, "#000000", None, 0, opacity=0.15)
    out += rect(8, 6, w - 16, h - 18, 40, "#d6dde8", INK, 6)
    out += rect(30, 28, w - 60, h - 62, 28, "#eef2f7", "#aab4c3", 4)
    return doc(w, h, out)


def long_bone_svg(w, h, fill=BONE, ghost=False):
    cx = w / 2
    if ghost:
        body = bone(cx, 22, cx, h - 22, w * 0.38, fill="none", sw=0)
        return (bone(cx, 22, cx, h - 22, w * 0.38, "#ffffff", 0)).replace('stroke="#3b2b4f"', 'stroke="#ffffff"')
    return bone(cx, 24, cx, h - 24, w * 0.36, fill, 4)


@picture(r"4_Treatment/BoneScene/Bones/big_([12])\.png")
def big_bone(name, w, h, m):
    return doc(w, h, bone(w / 2, 26, w / 2, h - 26, w * 0.36, BONE, 4))


@picture(r"4_Treatment/BoneScene/Bones/(lower|upper)_([1-4])\.png")
def small_bone(name, w, h, m):
    return doc(w, h, bone(16, h / 2, w - 16, h / 2, h * 0.42, BONE, 3))


def ghost(svg_body):
    return f'<g opacity="0.55">{svg_body}</g>'


@picture(r"4_Treatment/BoneScene/Bone_([12])\.png")
def long_target(name, w, h, m):
    cx = w / 2
    shape = bone(cx, 26, cx, h - 26, w * 0.36, "#bfe6ff", 4)
    dash = (f'<line x1="{cx}" y1="40" x2="{cx}" y2="{h - 40}" stroke="{WHITE}" stroke-width="4" '
            f'stroke-dasharray="10 10" stroke-linecap="round"/>')
    return doc(w, h, ghost(shape) + dash)


# The foot target: the eight small bones rest at these offsets (x right, y up) from its centre.
FOOT_OFFSETS = [(-135, -5), (-65, -20), (10, -35), (90, -40), (-50, 38), (7, 25), (68, 13), (140, 5)]


@picture(r"4_Treatment/BoneScene/Bone_3\.png")
def foot_target(name, w, h, m):
    cx, cy = w / 2, h / 2
    out = ellipse(cx, cy, w / 2 - 6, h / 2 - 8, "#bfe6ff", INK, 4, opacity=0.45)
    for dx, dy in FOOT_OFFSETS:
        out += ellipse(cx + dx, cy - dy, 28, 13, None, WHITE, 3, opacity=0.9)
    return doc(w, h, out)


# The leg, seen from the side: hip at the top, knee at 0.55 h, ankle at 0.2 h (from the bottom),
# toes to the left; the bone targets lie on it at (0.43 w, 0.73 h), (0.42 w, 0.36 h) and
# (0.3 w, 0.13 h).
def leg_outline(w, h):
    axis = 0.425 * w
    top, knee, ankle, sole = 0, up(h, 0.55 * h), up(h, 0.2 * h), up(h, 0.04 * h)
    d = (f"M{axis - 95} {top} L{axis + 95} {top} C{axis + 90} {knee - 200} {axis + 80} {knee - 60} {axis + 70} {knee} "
         f"C{axis + 66} {knee + 120} {axis + 60} {ankle - 80} {axis + 62} {ankle} "
         f"C{axis + 90} {ankle + 30} {axis + 95} {sole - 20} {axis + 70} {sole} "
         f"L{28} {sole} C{6} {sole - 4} {4} {ankle + 60} {40} {ankle + 48} "
         f"C{axis - 90} {ankle + 20} {axis - 66} {ankle - 10} {axis - 62} {ankle - 40} "
         f"C{axis - 64} {knee + 120} {axis - 70} {knee + 40} {axis - 72} {knee} "
         f"C{axis - 80} {knee - 60} {axis - 92} {knee - 200} {axis - 95} {top} Z")
    return d, axis, knee, ankle, sole


@picture(r"Character/character_legs\.png")
def legs(name, w, h, m):
    d, axis, knee, ankle, sole = leg_outline(w, h)
    out = path(d, SKIN, INK, 6)
    out += path(d, "#ffffff", None, 0, opacity=0.25)
    out += rect(axis - 110, -20, 220, 150, 40, TEAL, INK, 6)  # shorts
    out += circle(axis + 40, knee, 22, SKIN_SHADE, None, 0, opacity=0.6)
    # a sore, red shin
    out += ellipse(axis, up(h, 0.36 * h), 50, 70, "#ff9f9f", None, 0, opacity=0.45)
    for k in range(4):
        out += ellipse(30 + k * 30, ankle + 60 - k * 2, 12, 9, "#ffe4d2", INK, 3)
    return doc(w, h, out)


@picture(r"PopupLayer/Plaster/plaster([1-9])\.png")
def cast(name, w, h, m):
    # Same size as the legs, centred at (0.4 w, 0.52 h) of them: a legs point (x, y) is at
    # (x + 0.1 w, y - 0.02 h) here (both measured from the bottom left).
    i = int(m[1]) - 1
    c = cast_colour(i)
    lw, lh = w, h
    axis = 0.425 * lw + 0.1 * w
    top = up(h, 0.6 * lh - 0.02 * h)
    bottom = up(h, 0.17 * lh - 0.02 * h)
    out = path(f"M{axis - 88} {top} L{axis + 88} {top} L{axis + 80} {bottom} L{axis - 78} {bottom} Z", c, INK, 7)
    for k in range(1, 6):
        y = top + (bottom - top) * k / 6
        out += path(f"M{axis - 84} {y} Q{axis} {y + 16} {axis + 84} {y}", None, WHITE, 4, opacity=0.5)
    out += ellipse(axis, top, 88, 16, CREAM, INK, 5)
    for k, (dx, dy) in enumerate(((-30, 70), (28, 150), (-20, 230))):
        out += cast_decor(axis + dx, top + dy, 20, i + k)
    return doc(w, h, out)


@picture(r"4_Treatment/BoneScene/Plaster_Btn\.png")
def plaster_button(name, w, h, m):
    cx, cy = w / 2, h / 2
    icon = group(rect(-26, -34, 52, 68, 16, WHITE, INK, 5) + ellipse(0, -34, 26, 10, CREAM, INK, 4)
                 + path("M-26 10 Q0 20 26 10", None, GREY, 3) + path("M-26 -10 Q0 0 26 -10", None, GREY, 3),
                 cx, cy, rot=-20)
    return round_button(w, h, ORANGE, icon)


# --- injection ---------------------------------------------------------------------------------------

@picture(r"4_Treatment/InjectionScene/Background\.png")
def injection_background(name, w, h, m):
    extras = rect(w - 250, 130, 190, 150, 24, WHITE, INK, 5) + red_cross(w - 155, 205, 46)
    return doc(w, h, clinic_room(w, h, wall="#f1e8ff", window=True, extras=extras))


@picture(r"Character/(fiona|ben)_injection_arm\.png")
def injection_arm(name, w, h, m):
    k = KIDS[m[1]]
    cx = w / 2
    d = (f"M{cx - 100} 60 C{cx - 110} 260 {cx - 96} 500 {cx - 80} {h + 10} L{cx + 80} {h + 10} "
         f"C{cx + 96} 500 {cx + 110} 260 {cx + 100} 60 Z")
    out = path(d, k["skin"], INK, 6)
    out += ellipse(cx + 40, 300, 30, 120, WHITE, None, 0, opacity=0.2)
    out += path(f"M{cx - 130} 0 L{cx + 130} 0 L{cx + 120} 170 Q{cx} 195 {cx - 120} 170 Z", k["shirt"], INK, 6)
    out += path(f"M{cx - 120} 150 Q{cx} 175 {cx + 120} 150", None, WHITE, 5, opacity=0.6)
    return doc(w, h, out)


@picture(r"4_Treatment/InjectionScene/Tray\.png")
def injection_tray(name, w, h, m):
    out = path(f"M20 {h - 40} Q{w / 2} {h - 5} {w - 20} {h - 40} Q{w - 5} 70 {w - 60} 70 Q{w / 2} 100 60 70 Q5 70 20 {h - 40} Z",
               "#d6dde8", INK, 6)
    for x, y in ((90, 110), (130, 120), (110, 90)):
        out += path(blob_path(x, y, 22, n=6, wobble=0.1), WHITE, INK, 3)
    out += rect(170, 96, 80, 26, 8, "#9fd8ff", INK, 4) + rect(178, 84, 20, 14, 4, DKGREY, INK, 3)
    return doc(w, h, out)


# Barrel: centre at (0.5 gW, 0.48 gH) of the syringe group; the needle's tip at (+5, +149) from
# the picture's centre (y up), so it meets the target after the turn and approach.
@picture(r"4_Treatment/InjectionScene/Injection_Top\.png")
def injection_top(name, w, h, m):
    cx, cy = w / 2, h / 2
    tipx, tipy = cx + 5, cy - 149
    out = line(tipx, tipy + 2, tipx, tipy + 80, INK, 7) + line(tipx, tipy + 2, tipx, tipy + 80, "#e6ecf5", 3)
    out += rect(cx - 14, tipy + 74, 28, 18, 5, TEAL, INK, 4)
    out += rect(cx - 34, tipy + 88, 68, 216, 18, "#e8f7ff", INK, 5, opacity=0.55)
    out += rect(cx - 34, tipy + 88, 68, 216, 18, None, INK, 5)
    for i in range(6):
        y = tipy + 110 + i * 32
        out += line(cx - 34, y, cx - 16, y, INK, 3)
    out += rect(cx - 48, h - 22, 96, 16, 7, WHITE, INK, 4)
    out += line(cx + 16, tipy + 100, cx + 16, h - 40, WHITE, 5, opacity=0.7)
    return doc(w, h, out)


@picture(r"4_Treatment/InjectionScene/Injection_Liquid\.png")
def injection_liquid(name, w, h, m):
    return doc(w, h, rect(2, 2, w - 4, h - 4, 14, "#5fd1c4", None, 0, opacity=0.85)
               + rect(8, 8, 10, h - 16, 5, WHITE, None, 0, opacity=0.5))


@picture(r"4_Treatment/InjectionScene/Injection_Back\.png")
def injection_back(name, w, h, m):
    cx = w / 2
    stopper = up(h, 150)
    out = rect(cx - 8, stopper, 16, h - stopper - 20, 5, "#c9d3e2", INK, 4)
    out += rect(cx - 26, stopper - 14, 52, 22, 8, DKGREY, INK, 4)
    out += rect(cx - 38, h - 24, 76, 18, 8, "#c9d3e2", INK, 4)
    return doc(w, h, out)


@picture(r"4_Treatment/InjectionScene/Target_Btn\.png")
def injection_target(name, w, h, m):
    cx, cy = w / 2, h / 2
    out = circle(cx, cy, w / 2 - 4, WHITE, RED, 5) + circle(cx, cy, w / 2 - 16, None, RED, 5)
    out += circle(cx, cy, 7, RED, None, 0)
    return doc(w, h, out)


@picture(r"4_Treatment/InjectionScene/BloodSpot\.png")
def blood_spot(name, w, h, m):
    return doc(w, h, circle(w / 2, h / 2, w / 2 - 3, "#e0303a", None, 0) + circle(w / 2 - 5, h / 2 - 5, 4, WHITE, None, 0, opacity=0.6))


@picture(r"4_Treatment/InjectionScene/button_bandage\.png")
def bandage_button(name, w, h, m):
    icon = group(round_plaster(100, 100, 7), w / 2 - 50, h / 2 - 50)
    return round_button(w, h, TEAL, icon)


# --- stomach hunt ----------------------------------------------------------------------------------

@picture(r"4_Treatment/TummyScene/Background\.png")
def tummy_background(name, w, h, m):
    out = rect(0, 0, w, h, 0, "#ffb3c1", None, 0)
    for k in range(9):
        y = 60 + k * 115
        out += path(f"M-20 {y} Q{w * 0.25} {y - 40} {w * 0.5} {y} T{w + 20} {y}", None, "#ff8fa6", 22, opacity=0.6)
    for k, (x, y, r) in enumerate(((120, 180, 30), (600, 300, 22), (300, 520, 26), (680, 820, 34), (90, 760, 20),
                                   (460, 900, 18), (520, 640, 14))):
        out += circle(x, y, r, WHITE, "#ff8fa6", 4, opacity=0.7)
    return doc(w, h, out)


@picture(r"4_Treatment/TummyScene/Black_Layer_Small\.png")
def black_layer(name, w, h, m):
    out = rect(0, 0, w, h, 0, "#140c26", None, 0)
    for x, y in ((80, 120), (620, 90), (400, 300), (160, 620), (700, 520), (300, 880), (560, 960), (60, 940)):
        out += circle(x, y, 3, "#3a2e5e", None, 0)
    return doc(w, h, out)


@picture(r"4_Treatment/TummyScene/Black_Hole\.png")
def black_hole(name, w, h, m):
    # Multiplied into the darkness: clear where this is transparent, unchanged where opaque.
    cx, cy = w / 2, h / 2
    defs = ('<defs><radialGradient id="hole" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#000" stop-opacity="0"/>'
            '<stop offset="0.68" stop-color="#000" stop-opacity="0"/>'
            '<stop offset="0.78" stop-color="#000" stop-opacity="1"/>'
            '<stop offset="1" stop-color="#000" stop-opacity="1"/></radialGradient></defs>')
    return doc(w, h, defs + f'<rect width="{w}" height="{h}" fill="url(#hole)"/>')


def bug_face(cx, cy, s, mood):
    out = ""
    if mood == "dead":
        for side in (-1, 1):
            x, y = cx + side * 14 * s, cy - 6 * s
            out += line(x - 7 * s, y - 7 * s, x + 7 * s, y + 7 * s, INK, 4) + line(x + 7 * s, y - 7 * s, x - 7 * s, y + 7 * s, INK, 4)
        out += path(f"M{cx - 12 * s} {cy + 14 * s} Q{cx} {cy + 6 * s} {cx + 12 * s} {cy + 14 * s}", None, INK, 4)
        out += ellipse(cx + 6 * s, cy + 18 * s, 5 * s, 7 * s, TONGUE, INK, 2)
        return out
    if mood == "sleep":
        for side in (-1, 1):
            x, y = cx + side * 14 * s, cy - 4 * s
            out += path(f"M{x - 8 * s} {y} Q{x} {y + 6 * s} {x + 8 * s} {y}", None, INK, 4)
        out += ellipse(cx, cy + 14 * s, 5 * s, 4 * s, "#8a2f4a", INK, 2)
        return out
    for side in (-1, 1):
        x, y = cx + side * 14 * s, cy - 6 * s
        out += circle(x, y, 9 * s, WHITE, INK, 3) + circle(x + 2 * s, y + 1 * s, 4.5 * s, INK, None, 0)
        if mood == "angry":
            out += line(x - 9 * s * side, y - 14 * s, x + 6 * s * side, y - 9 * s, INK, 4)
    if mood == "laugh":
        out += path(f"M{cx - 16 * s} {cy + 8 * s} Q{cx} {cy + 30 * s} {cx + 16 * s} {cy + 8 * s} Z", "#8a2f4a", INK, 3)
    elif mood == "angry":
        out += path(f"M{cx - 14 * s} {cy + 16 * s} Q{cx} {cy + 6 * s} {cx + 14 * s} {cy + 16 * s}", None, INK, 4)
        out += poly([(cx - 8 * s, cy + 12 * s), (cx - 4 * s, cy + 18 * s), (cx, cy + 11 * s)], WHITE, None, 0)
    else:
        out += path(f"M{cx - 14 * s} {cy + 10 * s} Q{cx} {cy + 22 * s} {cx + 14 * s} {cy + 10 * s}", None, INK, 4)
    return out


BUGS = {
    "Aloo": dict(colour="#b98a55", dead="#a39a8c"),
    "Blue": dict(colour=BLUE, dead="#9fb2cc"),
    "Green": dict(colour=GREEN, dead="#a8c4a8"),
    "Red": dict(colour=RED, dead="#d79a9a"),
    "Sleepy": dict(colour="#f3dcae", dead="#d8cbb0"),
}


@picture(r"4_Treatment/TummyScene/Bacterias/(Aloo|Blue|Green|Red|Sleepy)/([123])\.png")
def bacterium(name, w, h, m):
    kind, part = m[1], m[2]
    cx, cy = w / 2, h / 2
    c = BUGS[kind]["colour"]
    if kind == "Aloo":
        if part == "1":
            out = path(blob_path(cx, cy, 34, n=5, wobble=0.08, phase=0.7), c, INK, 4)
            for x, y in ((-16, 16), (18, 12), (4, -22)):
                out += circle(cx + x, cy + y, 3, "#7a5430", None, 0)
            return doc(w, h, out + bug_face(cx, cy, 1, "happy"))
        if part == "2":
            # sprouts round the rim, the same at every quarter turn
            out = ""
            for a in range(0, 360, 90):
                t = math.radians(a + 45)
                x1, y1 = cx + 32 * math.cos(t), cy + 32 * math.sin(t)
                x2, y2 = cx + 46 * math.cos(t), cy + 46 * math.sin(t)
                out += line(x1, y1, x2, y2, INK, 8) + line(x1, y1, x2, y2, GREEN, 4)
                out += ellipse(x2, y2, 7, 4, GREEN, INK, 2, rot=a + 45)
            return doc(w, h, out)
        out = path(blob_path(cx, cy, 30, n=5, wobble=0.08, phase=0.7), BUGS[kind]["dead"], INK, 4)
        return doc(w, h, out + bug_face(cx, cy, 1, "dead"))
    if kind in ("Blue", "Green"):
        spikes = 0.35 if kind == "Blue" else 0.0
        wob = 0.06 if kind == "Blue" else 0.14
        if part == "1":
            out = path(blob_path(cx, cy, 32, n=8 if kind == "Blue" else 6, wobble=wob, spikes=spikes), c, INK, 4)
            out += ellipse(cx - 12, cy - 16, 9, 5, WHITE, None, 0, opacity=0.5, rot=-30)
            return doc(w, h, out)
        if part == "2":
            return doc(w, h, bug_face(cx, cy + 2, 0.9, "laugh" if kind == "Blue" else "happy"))
        out = path(blob_path(cx, cy, 28, n=8 if kind == "Blue" else 6, wobble=wob, spikes=spikes * 0.5),
                   BUGS[kind]["dead"], INK, 4)
        return doc(w, h, out + bug_face(cx, cy, 0.9, "dead"))
    if kind == "Red":
        out = path(blob_path(cx, cy + 4, 30, n=10, wobble=0.05, spikes=0.25), c, INK, 4)
        out += poly([(cx - 18, cy - 20), (cx - 24, cy - 40), (cx - 8, cy - 26)], ORANGE, INK, 3)
        out += poly([(cx + 18, cy - 20), (cx + 24, cy - 40), (cx + 8, cy - 26)], ORANGE, INK, 3)
        return doc(w, h, out + bug_face(cx, cy + 4, 0.9, "angry"))
    # Sleepy
    if part == "1":
        out = path(blob_path(cx, cy + 6, 32, n=4, wobble=0.06), c, INK, 4)
        out += path(f"M{cx - 26} {cy - 12} Q{cx} {cy - 50} {cx + 28} {cy - 14} Z", PURPLE, INK, 3)
        out += circle(cx + 30, cy - 14, 6, WHITE, INK, 2)
        return doc(w, h, out + bug_face(cx, cy + 8, 0.9, "sleep"))
    out = path(blob_path(cx, cy + 6, 28, n=4, wobble=0.06), BUGS[kind]["dead"], INK, 4)
    return doc(w, h, out + bug_face(cx, cy + 8, 0.9, "dead"))


# --- pill maze ---------------------------------------------------------------------------------------

def maze_walls(index):
    """The wall rows of maze `index` (1 or 2) from the game's own table."""
    with open(MAZE_WALLS, encoding="utf-8") as fh:
        src = fh.read()
    block = re.search(rf"// maze_{index} begin(.*?)// maze_{index} end", src, re.S)
    if not block:
        raise ValueError(f"{MAZE_WALLS}: no 'maze_{index} begin/end' block")
    rows = re.findall(r"\{\s*(-?[\d.]+)f?\s*,\s*(-?[\d.]+)f?\s*,\s*(-?[\d.]+)f?\s*,\s*(-?[\d.]+)f?\s*\}", block[1])
    return [tuple(float(v) for v in r) for r in rows]


@picture(r"PillMaze/maze_([12])\.png")
def maze(name, w, h, m):
    index = int(m[1])
    walls = maze_walls(index)
    expected = {1: 52, 2: 97}[index]
    if len(walls) != expected:
        raise ValueError(f"maze {index}: {len(walls)} walls in the table, expected {expected}")
    cx, cy = w / 2, h / 2
    out = rect(cx - 272, cy - 303, 544, 606, 18, "#fff7e8", None, 0)
    segs = [(cx + x1, cy - y1, cx + x2, cy - y2) for x1, y1, x2, y2 in walls]
    for x1, y1, x2, y2 in segs:
        out += line(x1, y1, x2, y2, INK, 12)
    for x1, y1, x2, y2 in segs:
        out += line(x1, y1, x2, y2, "#7fb2ff", 6)
    # the way in (top left) and the way out (the gap in the bottom wall)
    out += star(cx - 257, cy - 318, 10, fill=YELLOW, sw=2)
    gap_x = cx + (236.5 if index == 1 else 235.5)
    out += poly([(gap_x - 12, cy + 290), (gap_x + 12, cy + 290), (gap_x, cy + 306)], GREEN, INK, 2)
    return doc(w, h, out)


@picture(r"PillMaze/pill_maze_background\.png")
def maze_background(name, w, h, m):
    out = rect(0, 0, w, h, 0, "#fde6ee", None, 0)
    for i in range(0, w, 64):
        for j in range(0, h, 64):
            if (i // 64 + j // 64) % 2 == 0:
                out += rect(i, j, 64, 64, 0, WHITE, None, 0, opacity=0.5)
    return doc(w, h, out)


@picture(r"PillMaze/clean_stomach\.png")
def clean_stomach(name, w, h, m):
    # The goal area is the top-right corner (x 0.85..1.0 w, y 0.85..1.05 h from the bottom): the
    # gullet comes in there.
    gx = 0.85 * w
    body = (f"M{gx - 10} {h * 0.28} C{w * 0.98} {h * 0.4} {w * 0.97} {h * 0.92} {w * 0.62} {h * 0.95} "
            f"C{w * 0.3} {h * 0.98} {w * 0.03} {h * 0.85} {w * 0.04} {h * 0.6} C{w * 0.05} {h * 0.35} {w * 0.25} {h * 0.22} "
            f"{w * 0.45} {h * 0.36} C{w * 0.6} {h * 0.46} {w * 0.72} {h * 0.3} {gx - 10} {h * 0.28} Z")
    out = rect(gx - 4, 2, 0.15 * w - 4, h * 0.36, 18, "#ff9fb2", INK, 5)
    out += path(body, "#ffb3c1", INK, 6)
    out += ellipse(gx + 0.075 * w - 4, 10, 0.075 * w - 10, 8, "#c2546e", None, 0)
    out += path(f"M{w * 0.25} {h * 0.62} Q{w * 0.32} {h * 0.72} {w * 0.4} {h * 0.62}", None, INK, 5)
    out += circle(w * 0.22, h * 0.52, 7, INK, None, 0) + circle(w * 0.43, h * 0.52, 7, INK, None, 0)
    out += ellipse(w * 0.16, h * 0.64, 14, 8, BLUSH, None, 0, opacity=0.8) + ellipse(w * 0.49, h * 0.64, 14, 8, BLUSH, None, 0, opacity=0.8)
    return doc(w, h, out)


# --- pill throw ----------------------------------------------------------------------------------------

@picture(r"PillThrow/pill_throw_background\.png")
def throw_background(name, w, h, m):
    out = rect(0, 0, w, h, 0, SKY, None, 0)
    out += ellipse(140, 120, 70, 30, WHITE, None, 0) + ellipse(560, 180, 90, 34, WHITE, None, 0)
    out += rect(0, 300, w, h - 300, 0, "#bde8a8", None, 0)
    out += path(f"M0 300 Q{w / 2} 260 {w} 300 L{w} 330 L0 330 Z", "#9ed98a", None, 0)
    # the path the patient walks along (feet at H / 1.36 - 161 from the bottom), and a ring
    # where the pill waits
    feet = up(h, h / 1.36 - 161)
    out += rect(40, feet - 34, w - 80, 56, 28, "#f3dfb5", INK, 4)
    out += ellipse(w / 2, up(h, h / 7), 90, 36, "#ffffff", INK, 4, opacity=0.7)
    out += ellipse(w / 2, up(h, h / 7), 56, 22, None, ORANGE, 4)
    for x, y in ((80, 700), (690, 640), (120, 480), (640, 900)):
        out += circle(x, y, 10, YELLOW, INK, 3) + circle(x, y, 4, ORANGE, None, 0)
    return doc(w, h, out)
