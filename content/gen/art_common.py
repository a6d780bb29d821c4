"""Drawings: buttons and marks shared by many screens, the item picker and its items, pills and
particle textures."""

import math

from registry import picture
from svg import (BLUE, BLUSH, BONE, CREAM, DKBLUE, DKGREEN, DKGREY, GREEN, GREY, INK, ORANGE, PINK,
                 PURPLE, RED, TEAL, TEAR, WHITE, YELLOW, circle, doc, ellipse, group, heart_path, line,
                 path, poly, rect, star, text)

ITEM_COLOURS = [RED, ORANGE, YELLOW, GREEN, TEAL, BLUE, PURPLE, PINK, "#8d6e63"]


def round_button(w, h, fill, icon, ring=WHITE):
    r = min(w, h) / 2 - 4
    cx, cy = w / 2, h / 2
    out = circle(cx, cy + 3, r, "#000000", None, 0, opacity=0.15)
    out += circle(cx, cy, r, fill, INK, 5)
    out += circle(cx, cy, r - 8, None, ring, 3, opacity=0.6)
    return doc(w, h, out + icon)


# --- the button column -------------------------------------------------------------------------

@picture(r"Cross/BaseScene/button_menu\.png")
def button_menu(name, w, h, m):
    icon = "".join(rect(w * 0.28, h * (0.32 + 0.14 * i), w * 0.44, h * 0.08, h * 0.04, WHITE, INK, 2.5)
                   for i in range(3))
    return round_button(w, h, PURPLE, icon)


@picture(r"Cross/BaseScene/button_home\.png")
def button_home(name, w, h, m):
    cx, cy = w / 2, h / 2
    icon = poly([(cx - 24, cy - 2), (cx, cy - 24), (cx + 24, cy - 2)], WHITE, INK, 3)
    icon += rect(cx - 17, cy - 4, 34, 26, 4, WHITE, INK, 3)
    icon += rect(cx - 6, cy + 6, 12, 16, 3, ORANGE, INK, 2.5)
    return round_button(w, h, ORANGE, icon)


@picture(r"Cross/BaseScene/button_replay\.png")
def button_replay(name, w, h, m):
    cx, cy = w / 2, h / 2
    r = 20
    icon = path(f"M{cx + r} {cy} A{r} {r} 0 1 1 {cx + r * math.cos(math.radians(-60))} {cy + r * math.sin(math.radians(-60))}",
                None, INK, 12)
    icon += path(f"M{cx + r} {cy} A{r} {r} 0 1 1 {cx + r * math.cos(math.radians(-60))} {cy + r * math.sin(math.radians(-60))}",
                 None, WHITE, 6)
    ax, ay = cx + r * math.cos(math.radians(-60)), cy + r * math.sin(math.radians(-60))
    icon += poly([(ax + 14, ay - 4), (ax - 8, ay - 12), (ax - 2, ay + 10)], WHITE, INK, 3)
    return round_button(w, h, GREEN, icon)


def speaker(cx, cy, waves=True):
    out = poly([(cx - 22, cy - 8), (cx - 10, cy - 8), (cx + 4, cy - 20), (cx + 4, cy + 20), (cx - 10, cy + 8),
                (cx - 22, cy + 8)], WHITE, INK, 3)
    if waves:
        for r in (12, 22):
            out += path(f"M{cx + 8 + r * 0.5} {cy - r * 0.8} Q{cx + 8 + r * 1.1} {cy} {cx + 8 + r * 0.5} {cy + r * 0.8}",
                        None, WHITE, 5)
    return out


@picture(r"Cross/BaseScene/button_sound\.png")
def button_sound(name, w, h, m):
    return round_button(w, h, BLUE, speaker(w / 2 - 4, h / 2))


@picture(r"Cross/BaseScene/button_sound_off\.png")
def button_sound_off(name, w, h, m):
    cx, cy = w / 2, h / 2
    icon = speaker(cx - 8, cy, waves=False)
    icon += line(cx + 6, cy - 12, cx + 26, cy + 12, INK, 9) + line(cx + 26, cy - 12, cx + 6, cy + 12, INK, 9)
    icon += line(cx + 6, cy - 12, cx + 26, cy + 12, WHITE, 4) + line(cx + 26, cy - 12, cx + 6, cy + 12, WHITE, 4)
    return round_button(w, h, DKGREY, icon)


@picture(r"Cross/BaseScene/arrow\.png")
def pointing_arrow(name, w, h, m):
    # Points down; its tip is the bottom edge of the picture.
    cx = w / 2
    pts = [(cx - 20, 6), (cx + 20, 6), (cx + 20, h * 0.48), (w - 6, h * 0.48), (cx, h - 4), (6, h * 0.48),
           (cx - 20, h * 0.48)]
    return doc(w, h, poly(pts, YELLOW, INK, 5) + line(cx - 6, 18, cx - 6, h * 0.5, WHITE, 5, opacity=0.7))


@picture(r"4_Treatment/BoneScene/Arrow\.png")
def next_arrow(name, w, h, m):
    cy = h / 2
    pts = [(8, cy - 24), (w * 0.55, cy - 24), (w * 0.55, 8), (w - 8, cy), (w * 0.55, h - 8), (w * 0.55, cy + 24),
           (8, cy + 24)]
    out = poly([(x, y + 5) for x, y in pts], "#000000", None, 0, opacity=0.15)
    out += poly(pts, GREEN, INK, 6)
    out += line(20, cy - 10, w * 0.5, cy - 10, WHITE, 6, opacity=0.6)
    return doc(w, h, out)


# --- the quit dialog -----------------------------------------------------------------------------

@picture(r"Cross/Popup/background\.png")
def popup_background(name, w, h, m):
    out = rect(6, 10, w - 12, h - 12, 40, "#000000", None, 0, opacity=0.15)
    out += rect(6, 4, w - 12, h - 14, 40, CREAM, INK, 6)
    out += rect(22, 20, w - 44, h - 46, 28, None, "#f2c879", 4)
    return doc(w, h, out)


@picture(r"Cross/Popup/yes\.png")
def popup_yes(name, w, h, m):
    cx, cy = w / 2, h / 2
    tick = path(f"M{cx - 28} {cy + 2} L{cx - 8} {cy + 22} L{cx + 30} {cy - 20}", None, INK, 20)
    tick += path(f"M{cx - 28} {cy + 2} L{cx - 8} {cy + 22} L{cx + 30} {cy - 20}", None, WHITE, 11)
    return round_button(w, h, GREEN, tick)


@picture(r"Cross/Popup/no\.png")
def popup_no(name, w, h, m):
    cx, cy = w / 2, h / 2
    x = line(cx - 22, cy - 22, cx + 22, cy + 22, INK, 20) + line(cx + 22, cy - 22, cx - 22, cy + 22, INK, 20)
    x += line(cx - 22, cy - 22, cx + 22, cy + 22, WHITE, 11) + line(cx + 22, cy - 22, cx - 22, cy + 22, WHITE, 11)
    return round_button(w, h, RED, x)


# --- cross-hairs and the check mark ---------------------------------------------------------------

@picture(r"3_Status/crosshair_outer\.png")
def crosshair_outer(name, w, h, m):
    cx, cy = w / 2, h / 2
    r = w / 2 - 8
    out = circle(cx, cy, r, None, INK, 12) + circle(cx, cy, r, None, RED, 7)
    for a in range(0, 360, 90):
        x1, y1 = cx + (r - 14) * math.cos(math.radians(a)), cy + (r - 14) * math.sin(math.radians(a))
        x2, y2 = cx + (r + 6) * math.cos(math.radians(a)), cy + (r + 6) * math.sin(math.radians(a))
        out += line(x1, y1, x2, y2, INK, 11) + line(x1, y1, x2, y2, RED, 6)
    return doc(w, h, out)


@picture(r"3_Status/crosshair_inner\.png")
def crosshair_inner(name, w, h, m):
    cx, cy = w / 2, h / 2
    r = w / 2 - 14
    out = circle(cx, cy, r, WHITE, INK, 5, opacity=0.55)
    out += circle(cx, cy, r, None, INK, 5)
    for a in (45, 135, 225, 315):
        x1, y1 = cx + 8 * math.cos(math.radians(a)), cy + 8 * math.sin(math.radians(a))
        x2, y2 = cx + (r - 4) * math.cos(math.radians(a)), cy + (r - 4) * math.sin(math.radians(a))
        out += line(x1, y1, x2, y2, INK, 9) + line(x1, y1, x2, y2, YELLOW, 4)
    out += circle(cx, cy, 7, RED, INK, 3)
    return doc(w, h, out)


@picture(r"3_Status/Target_Check\.png")
def target_check(name, w, h, m):
    cx, cy = w / 2, h / 2
    out = circle(cx, cy, w / 2 - 6, GREEN, INK, 7)
    d = f"M{cx - 30} {cy + 2} L{cx - 8} {cy + 26} L{cx + 32} {cy - 24}"
    out += path(d, None, INK, 24) + path(d, None, WHITE, 13)
    return doc(w, h, out)


@picture(r"3_Status/pemro_arrow\.png")
def pemro_arrow(name, w, h, m):
    # Four arrows pointing in: "drag me over it".
    cx, cy = w / 2, h / 2
    out = ""
    for a in (0, 90, 180, 270):
        t = math.radians(a)
        pts = []
        for px, py in ((w / 2 - 4, 0), (w / 2 - 18, -10), (w / 2 - 18, 10)):
            pts.append((cx + px * math.cos(t) - py * math.sin(t), cy + px * math.sin(t) + py * math.cos(t)))
        # tip towards the centre
        pts = [(cx + (cx - x) * 0 + (x - cx), y) for x, y in pts]
        tip = (cx + 12 * math.cos(t), cy + 12 * math.sin(t))
        base1 = (cx + 28 * math.cos(t) - 10 * math.sin(t), cy + 28 * math.sin(t) + 10 * math.cos(t))
        base2 = (cx + 28 * math.cos(t) + 10 * math.sin(t), cy + 28 * math.sin(t) - 10 * math.cos(t))
        out += poly([tip, base1, base2], YELLOW, INK, 3)
    return doc(w, h, out)


# --- item picker -----------------------------------------------------------------------------------

@picture(r"PopupLayer/Background\.png")
def picker_background(name, w, h, m):
    out = rect(8, 14, w - 16, h - 20, 48, "#000000", None, 0, opacity=0.18)
    out += rect(8, 4, w - 16, h - 16, 48, "#ffe9b8", INK, 7)
    # The well frames the grid, not the scroll view: the view is 0.8 w x 0.8 h at (60, 90) from
    # the bottom left, but its three columns of 157-point cells stand at x 113..567 and its three
    # rows (the content resting at the view's top) at y 200..654, all from the bottom left.
    gx0, gx1, gy0, gy1 = 113, 567, 200, 654
    pad = 20
    out += rect(gx0 - pad, h - gy1 - pad, gx1 - gx0 + 2 * pad, gy1 - gy0 + 2 * pad, 30, WHITE, INK, 5)
    # Handles at the top and the bottom, as if the panel were a tray hung from a rail.
    for y in (16, h - 70):
        out += rect(w / 2 - 70, y, 140, 26, 13, ORANGE, INK, 5)
        for x in (w / 2 - 40, w / 2, w / 2 + 40):
            out += circle(x, y + 13, 5, WHITE, None, 0)
    return doc(w, h, out)


def round_plaster(w, h, i):
    cx, cy = w / 2, h / 2
    c = ITEM_COLOURS[i % len(ITEM_COLOURS)]
    r = w / 2 - 6
    out = circle(cx, cy + 3, r, "#000000", None, 0, opacity=0.12)
    out += circle(cx, cy, r, c, INK, 5)
    out += circle(cx, cy, r * 0.5, CREAM, INK, 3)
    pattern = i % 3
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        px, py = cx + r * 0.76 * math.cos(a), cy + r * 0.76 * math.sin(a)
        if pattern == 0:
            out += circle(px, py, 6, WHITE, None, 0)
        elif pattern == 1:
            out += star(px, py, 9, fill=WHITE, stroke=None, sw=0)
        else:
            out += path(heart_path(px, py, 6), WHITE, None, 0)
    return out


@picture(r"PopupLayer/Bandage(?:_Grid)?/([1-9])\.png")
def bandage(name, w, h, m):
    return doc(w, h, round_plaster(w, h, int(m[1]) - 1))


def cast_colour(i):
    return ITEM_COLOURS[i % len(ITEM_COLOURS)]


def cast_decor(cx, cy, s, i):
    kind = i % 3
    if kind == 0:
        return star(cx, cy, s, fill=WHITE, stroke=None, sw=0)
    if kind == 1:
        return path(heart_path(cx, cy, s * 0.8), WHITE, None, 0)
    return circle(cx, cy, s * 0.6, WHITE, None, 0)


@picture(r"PopupLayer/Plaster_Grid/plaster([1-9])\.png")
def plaster_cell(name, w, h, m):
    i = int(m[1]) - 1
    c = cast_colour(i)
    out = rect(8, 8, w - 16, h - 16, 28, WHITE, INK, 5)
    # A little rolled cast: a tube seen at an angle.
    out += group(rect(-34, -44, 68, 88, 20, c, INK, 5) + ellipse(0, -44, 34, 12, CREAM, INK, 4)
                 + cast_decor(-8, 4, 12, i) + cast_decor(12, 24, 9, i), w / 2, h / 2, rot=-20)
    return doc(w, h, out)


@picture(r"PopupLayer/Steth_Grid/([1-9])\.png")
def steth_cell(name, w, h, m):
    i = int(m[1]) - 1
    c = ITEM_COLOURS[i]
    out = rect(8, 8, w - 16, h - 16, 28, WHITE, INK, 5)
    out += path(f"M38 34 Q40 80 70 84 Q100 80 102 34", None, INK, 12) + path(f"M38 34 Q40 80 70 84 Q100 80 102 34", None, c, 6)
    out += path(f"M70 84 Q72 104 92 104", None, INK, 12) + path(f"M70 84 Q72 104 92 104", None, c, 6)
    out += circle(38, 32, 7, DKGREY, INK, 3) + circle(102, 32, 7, DKGREY, INK, 3)
    out += circle(100, 104, 15, GREY, INK, 4) + circle(100, 104, 7, WHITE, None, 0)
    return doc(w, h, out)


# Stethoscope in the station: the chest piece is drawn on the invisible contact box, whose
# lower-left corner is at (0.1 w - 0.025 * 768, 0.375 h) with size (0.025 * 768, 0.025 * 1024).
@picture(r"PopupLayer/Steth/([1-9])\.png")
def stethoscope(name, w, h, m):
    i = int(m[1]) - 1
    c = ITEM_COLOURS[i]
    bw, bh = 0.025 * 768, 0.025 * 1024
    px = 0.1 * w - bw / 2
    py = h - (0.375 * h + bh / 2)
    tube = (f"M{px + 20} {py - 10} C{px + 120} {py - 90} {w * 0.45} {h * 0.62} {w * 0.55} {h * 0.45} "
            f"C{w * 0.62} {h * 0.32} {w * 0.6} {h * 0.2} {w * 0.55} {h * 0.12}")
    right = f"M{w * 0.55} {h * 0.45} C{w * 0.72} {h * 0.42} {w * 0.86} {h * 0.3} {w * 0.85} {h * 0.12}"
    out = path(tube, None, INK, 20) + path(tube, None, c, 12)
    out += path(right, None, INK, 20) + path(right, None, c, 12)
    for x in (w * 0.55, w * 0.85):
        out += line(x, h * 0.12, x, h * 0.06, INK, 12) + circle(x, h * 0.05, 11, DKGREY, INK, 4)
    out += circle(w * 0.55, h * 0.45, 10, DKGREY, INK, 4)
    out += line(px + 6, py, px + 26, py - 12, INK, 14) + line(px + 6, py, px + 26, py - 12, GREY, 7)
    out += circle(px, py, 30, GREY, INK, 6) + circle(px, py, 20, WHITE, INK, 3) + circle(px - 5, py - 5, 5, WHITE, None, 0)
    return doc(w, h, out)


# --- pills -------------------------------------------------------------------------------------------

PILL_PAIRS = [(RED, WHITE), (BLUE, YELLOW), (GREEN, WHITE), (PURPLE, PINK), (ORANGE, WHITE), (TEAL, YELLOW),
              (PINK, WHITE), (YELLOW, BLUE)]


def capsule(w, h, a, b, sw, angle=-35):
    cx, cy = w / 2, h / 2
    L, r = w * 0.42, w * 0.19
    body = (rect(-L, -r, L, 2 * r, r, a, None, 0) + rect(0, -r, L, 2 * r, r, b, None, 0)
            + rect(-L + r * 0.2, -r, 2 * L - r * 0.4, 2 * r, 0, "none", None, 0))
    body = (path(f"M0 {-r} L{-L + r} {-r} A{r} {r} 0 0 0 {-L + r} {r} L0 {r} Z", a, INK, sw)
            + path(f"M0 {-r} L{L - r} {-r} A{r} {r} 0 0 1 {L - r} {r} L0 {r} Z", b, INK, sw)
            + line(-L + r, -r * 0.45, -r * 0.4, -r * 0.45, WHITE, sw * 1.2, opacity=0.7))
    return group(body, cx, cy, rot=angle)


@picture(r"PillMaze/pill-([0-7])\.png")
def maze_pill(name, w, h, m):
    a, b = PILL_PAIRS[int(m[1])]
    # The physics disk fills the picture: a round tablet, not a capsule.
    cx, cy = w / 2, h / 2
    out = circle(cx, cy, w / 2 - 1.5, a, INK, 2.5)
    out += path(f"M{cx - w * 0.3} {cy} L{cx + w * 0.3} {cy}", None, b, 3)
    out += circle(cx - 4, cy - 5, 2.5, WHITE, None, 0, opacity=0.8)
    return doc(w, h, out)


@picture(r"PillThrow/pill_([0-5])\.png")
def throw_pill(name, w, h, m):
    a, b = PILL_PAIRS[int(m[1])]
    return doc(w, h, capsule(w, h, a, b, 5))


# --- particle textures -----------------------------------------------------------------------------

@picture(r"Particles/tear\.png")
def tex_tear(name, w, h, m):
    cx = w / 2
    d = f"M{cx} 2 C{cx + 4} 10 {w - 2} {h * 0.5} {w - 2} {h * 0.68} A{w / 2 - 2} {w / 2 - 2} 0 0 1 2 {h * 0.68} C2 {h * 0.5} {cx - 4} 10 {cx} 2 Z"
    return doc(w, h, path(d, WHITE, None, 0) + ellipse(cx - 3, h * 0.66, 3, 5, "#e8f6ff", None, 0))


@picture(r"Particles/dot\.png")
def tex_dot(name, w, h, m):
    cx, cy = w / 2, h / 2
    defs = ('<defs><radialGradient id="g"><stop offset="0" stop-color="#fff" stop-opacity="1"/>'
            '<stop offset="0.55" stop-color="#fff" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>')
    return doc(w, h, defs + f'<circle cx="{cx}" cy="{cy}" r="{w / 2}" fill="url(#g)"/>')


@picture(r"Particles/star\.png")
def tex_star(name, w, h, m):
    return doc(w, h, star(w / 2, h / 2, w / 2 - 1, w * 0.18, fill=WHITE, stroke=None, sw=0, n=4, rot=0))


@picture(r"Particles/z\.png")
def tex_z(name, w, h, m):
    d = f"M7 7 L{w - 7} 7 L7 {h - 7} L{w - 7} {h - 7}"
    return doc(w, h, path(d, None, "#4a5a8a", 8) + path(d, None, WHITE, 4))
