"""Drawings: the patients and grown-ups of the clinic screens, the status board and the x-ray."""

import math

import figures
from figures import KIDS, kid_figure, kid_of
from registry import picture
from art_common import round_button
from svg import (BLUE, BONE, BROWN, CREAM, DKGREY, FLOOR, GREEN, GREY, INK, MINT, PINK, PURPLE, RED,
                 SKY, TEAL, WHITE, WOOD, YELLOW, ORANGE, DKGREY, circle, doc, ellipse, group, line, path, poly, rect,
                 star, text, up)


# --- reception and final screen patients --------------------------------------------------------

def reception_head(w, h):
    # Eyes (the tear emitters) at (0.3 w, 0.77 h) and (0.75 w, 0.77 h): eye spacing 0.96 u.
    u = 0.45 * w / (2 * figures.EYE_X)
    cx = 0.525 * w
    cy = up(h, 0.77 * h) - figures.EYE_Y * u
    return cx, cy, u


@picture(r"Character/(fiona|ben)_crying\.png")
def crying(name, w, h, m):
    cx, cy, u = reception_head(w, h)
    body, _ = kid_figure(m[1], cx, cy, u, torso=1.5, legs=2.1, arms=(-3, -3), expr="crying")
    return doc(w, h, body)


@picture(r"Character/(fiona|ben)_end_game\.png")
def end_game(name, w, h, m):
    cx, cy, u = reception_head(w, h)
    body, geo = kid_figure(m[1], cx, cy, u, torso=1.5, legs=2.1, arms=(-3, -3), expr="happy")
    # Treated: a round plaster on the arm and a sticker on the shirt.
    hx, hy = geo["hands"][0]
    patch = circle(hx + 4, hy - 0.75 * u, 0.16 * u, "#ffb3c7", INK, 3) + circle(hx + 4, hy - 0.75 * u, 0.06 * u, WHITE, None, 0)
    sticker = star(cx + 0.45 * u, geo["shoulders"] + 0.35 * u, 0.2 * u, fill=YELLOW, sw=3)
    return doc(w, h, body + patch + sticker)


@picture(r"Character/(fiona|ben)_parent\.png")
def parent(name, w, h, m):
    # The bun on top starts 30 points down the picture, so on the end screen it stays below the
    # doctor's line in the balloon on every window shape; the shoes end just above the bottom.
    u = 80.0
    return doc(w, h, figures.parent(m[1], w / 2, 1.75 * u, u))


@picture(r"1_DocTable/Doctor\.png")
def doctor(name, w, h, m):
    # Big enough that the table (top at 229 points up the picture once both have slid in) hides
    # the doctor from the thighs down.
    # The final screen's balloon ends 679 points up the window: the head stays below it.
    u = 95.0
    return doc(w, h, figures.doctor(w * 0.55, 190, u))


@picture(r"Character/(fiona|ben)_button\.png")
def select_button(name, w, h, m):
    kid = m[1]
    k = KIDS[kid]
    card = rect(10, 10, w - 20, h - 20, 40, k["shirt"], INK, 6)
    card += rect(26, 26, w - 52, h - 52, 30, WHITE, None, 0, opacity=0.55)
    u = 62.0
    body, _ = kid_figure(kid, w / 2, 40 + 1.3 * u, u, torso=1.5, legs=1.6, arms=(25, 25), expr="happy",
                         hand_up=1 if kid == "fiona" else -1)
    sparkle = star(w - 60, 70, 20, fill=YELLOW) + star(58, h - 70, 14, fill=YELLOW)
    return doc(w, h, card + sparkle + body)


# --- pill-throw walk frames and the eating face ---------------------------------------------------

def frame_head(h):
    u = 51.0
    return u, 1.24 * u


@picture(r"Character/(fiona|ben)_frame_([123])\.png")
def walk_frame(name, w, h, m):
    u, cy = frame_head(h)
    # Three steps a third of a stride apart, so the looping 1-2-3 animation walks evenly.
    phase = math.sin(math.radians(120 * (int(m[2]) - 1)))
    body, _ = kid_figure(m[1], w / 2, cy, u, torso=1.65, legs=2.2, arms=(10 - 14 * phase, 10 + 14 * phase),
                         leg_phase=phase, expr="sob")
    return doc(w, h, body)


@picture(r"Character/(fiona|ben)_frame_eat\.png")
def frame_eat(name, w, h, m):
    u = 51.0
    cx, cy = w / 2, h / 2
    return doc(w, h, figures.head_base(m[1], cx, cy, u) + figures.expression(m[1], cx, cy, u, "eating"))


# --- status board ----------------------------------------------------------------------------------

# The whole head fits the picture; torso and legs (head units) put the arm, tummy, lower belly and
# shin under their cross-hairs.
STATUS_U = 118.0
STATUS_TORSO, STATUS_LEGS = 2.75, 3.3


def status_pose(w, h):
    # Mouth on the pill-throw cross-hair (0.49 W, 0.77 H).
    u = STATUS_U
    cx = 0.49 * w
    cy = up(h, 0.77 * h) - figures.MOUTH_Y * u
    return cx, cy, u


def chart_background(w, h, tint):
    out = rect(0, 0, w, h, 0, tint, None, 0)
    for x in range(0, w + 1, 48):
        out += line(x, 0, x, h, WHITE, 2, opacity=0.6)
    for y in range(0, h + 1, 48):
        out += line(0, y, w, y, WHITE, 2, opacity=0.6)
    out += rect(24, 24, w - 48, h - 48, 36, None, WHITE, 8, opacity=0.8)
    return out


@picture(r"Character/(fiona|ben)_status_background\.png")
def status_background(name, w, h, m):
    kid = m[1]
    cx, cy, u = status_pose(w, h)
    bg = chart_background(w, h, "#d7ecff" if kid == "ben" else "#ffe3f0")
    bg += ellipse(cx, h - 30, 260, 34, "#000000", None, 0, opacity=0.08)
    body, geo = kid_figure(kid, cx, cy, u, torso=STATUS_TORSO, legs=STATUS_LEGS, arms=(7, 7), expr="sad")
    # The ailments the cross-hairs mark: a bruise on the arm, a sore shin, a sick tummy.
    marks = ellipse(0.35 * w, up(h, 0.5 * h), 26, 20, "#b58ad6", None, 0, opacity=0.8)
    marks += ellipse(0.45 * w, up(h, 0.25 * h), 28, 22, RED, None, 0, opacity=0.55)
    for i in range(3):
        r = 18 + 12 * i
        marks += circle(0.55 * w, up(h, 0.57 * h), r, None, "#6cc26a", 5, opacity=0.8 - 0.2 * i)
    marks += path(f"M{0.52 * w} {up(h, 0.44 * h)} q 12 -14 24 0 q 12 14 24 0", None, "#6cc26a", 5)
    return doc(w, h, bg + body + marks)


def bone(x1, y1, x2, y2, width, fill=BONE, sw=3, glow=None):
    """A bone from (x1, y1) to (x2, y2) with knobbly ends."""
    out = ""
    if glow:
        out += line(x1, y1, x2, y2, glow, width * 2.2, opacity=0.35)
    out += line(x1, y1, x2, y2, INK, width + 2 * sw)
    for (x, y) in ((x1, y1), (x2, y2)):
        dx, dy = x2 - x1, y2 - y1
        n = math.hypot(dx, dy) or 1
        px, py = -dy / n * width * 0.45, dx / n * width * 0.45
        out += circle(x + px, y + py, width * 0.55, fill, INK, sw)
        out += circle(x - px, y - py, width * 0.55, fill, INK, sw)
    out += line(x1, y1, x2, y2, fill, width)
    for (x, y) in ((x1, y1), (x2, y2)):
        dx, dy = x2 - x1, y2 - y1
        n = math.hypot(dx, dy) or 1
        px, py = -dy / n * width * 0.45, dx / n * width * 0.45
        out += circle(x + px, y + py, width * 0.55 - sw / 2, fill, None, 0)
        out += circle(x - px, y - py, width * 0.55 - sw / 2, fill, None, 0)
    return out


def skeleton(w, h, glow="#9fe3ff"):
    cx, cy, u = status_pose(w, h)
    fill = "#f4fbff"
    sw = 3
    y0 = cy + 0.95 * u
    hips = y0 + STATUS_TORSO * u
    feet = hips + STATUS_LEGS * u
    out = ""
    # skull
    out += ellipse(cx, cy - 0.1 * u, 0.85 * u, 0.9 * u, fill, INK, sw)
    for side in (-1, 1):
        out += ellipse(cx + side * 0.36 * u, cy, 0.2 * u, 0.22 * u, "#3a4a66", None, 0)
    out += path(f"M{cx} {cy + 0.2 * u} l -8 18 l 16 0 Z", "#3a4a66", None, 0)
    out += rect(cx - 0.42 * u, cy + 0.55 * u, 0.84 * u, 0.35 * u, 12, fill, INK, sw)
    for i in range(1, 5):
        out += line(cx - 0.42 * u + i * 0.168 * u, cy + 0.55 * u, cx - 0.42 * u + i * 0.168 * u, cy + 0.9 * u, INK, 2)
    # spine
    for i in range(10):
        y = y0 + 0.1 * u + i * 0.27 * u
        out += rect(cx - 0.1 * u, y, 0.2 * u, 0.2 * u, 5, fill, INK, sw)
    # ribs
    for i in range(5):
        y = y0 + 0.35 * u + i * 0.3 * u
        for side in (-1, 1):
            out += path(f"M{cx + side * 0.1 * u} {y} Q{cx + side * 0.7 * u} {y - 0.12 * u} {cx + side * 0.6 * u} {y + 0.22 * u}",
                        None, fill, 14 - i) 
            out += path(f"M{cx + side * 0.1 * u} {y} Q{cx + side * 0.7 * u} {y - 0.12 * u} {cx + side * 0.6 * u} {y + 0.22 * u}",
                        None, INK, 2)
    # pelvis
    out += path(f"M{cx - 0.7 * u} {hips - 0.5 * u} Q{cx} {hips - 0.2 * u} {cx + 0.7 * u} {hips - 0.5 * u} "
                f"L{cx + 0.5 * u} {hips + 0.1 * u} Q{cx} {hips + 0.35 * u} {cx - 0.5 * u} {hips + 0.1 * u} Z", fill, INK, sw)
    # arms
    for side in (-1, 1):
        sx, sy = cx + side * 0.66 * u, y0 + 0.22 * u
        a = math.radians(7 * side)
        length = (STATUS_TORSO * 0.78 + 0.4) * u
        ex, ey = sx + math.sin(a) * length, sy + math.cos(a) * length
        mx, my = sx + math.sin(a) * length * 0.5, sy + math.cos(a) * length * 0.5
        out += bone(sx, sy, mx, my, 0.16 * u, fill, sw)
        out += bone(mx, my, ex, ey, 0.13 * u, fill, sw)
        out += circle(ex, ey + 0.05 * u, 0.14 * u, fill, INK, sw)
    # legs
    for side in (-1, 1):
        lx = cx + side * 0.32 * u
        knee = hips + 1.35 * u
        out += bone(lx, hips, lx, knee, 0.2 * u, fill, sw)
        out += bone(lx, knee + 0.05 * u, lx, feet - 0.3 * u, 0.17 * u, fill, sw)
        out += ellipse(lx + side * 0.08 * u, feet - 0.12 * u, 0.28 * u, 0.12 * u, fill, INK, sw)
    return group(out, opacity=0.95), (cx, cy, u)


@picture(r"Character/(fiona|ben)_skeleton_base\.png")
def skeleton_base(name, w, h, m):
    body, _ = skeleton(w, h)
    return doc(w, h, body)


@picture(r"4_Treatment/XRayScene/SkeletonCracked\.png")
def skeleton_cracked(name, w, h, m):
    # Centred on the 768 x 1024 skeleton and only as large as keeps the crack on its shin, at
    # (0.45, 0.25) of the skeleton, inside: a whole-skeleton picture, nearly all transparent,
    # would cost a full-window scaled copy every frame of the film.
    ox, oy = (768 - w) / 2, (1024 - h) / 2
    x, y = 0.45 * 768 - ox, up(h, 0.25 * 1024 - oy)
    crack = path(f"M{x - 34} {y - 6} L{x - 12} {y + 6} L{x - 2} {y - 10} L{x + 12} {y + 8} L{x + 34} {y - 4}",
                 None, RED, 9)
    crack += path(f"M{x - 34} {y - 6} L{x - 12} {y + 6} L{x - 2} {y - 10} L{x + 12} {y + 8} L{x + 34} {y - 4}",
                  None, YELLOW, 3)
    burst = star(x, y, 70, 38, fill="none", stroke=RED, sw=5, n=8)
    return doc(w, h, burst + crack)


# --- backgrounds --------------------------------------------------------------------------------

def clinic_room(w, h, wall=MINT, floor=FLOOR, floor_y=None, window=True, extras=""):
    fy = floor_y if floor_y is not None else up(h, 110)
    out = rect(0, 0, w, h, 0, wall, None, 0)
    # soft wallpaper dots
    for i in range(0, w + 60, 96):
        for j in range(0, int(fy), 96):
            out += circle(i + (48 if (j // 96) % 2 else 0), j + 40, 10, WHITE, None, 0, opacity=0.5)
    out += rect(0, fy - 26, w, 26, 0, WHITE, INK, 4)
    out += rect(0, fy, w, h - fy, 0, floor, None, 0)
    for i in range(-2, 12):
        out += line(i * 90, fy, i * 90 - 120, h, "#e9c48e", 4)
    if window:
        out += rect(60, 120, 220, 260, 28, SKY, INK, 6)
        out += line(170, 120, 170, 380, INK, 6) + line(60, 250, 280, 250, INK, 6)
        out += circle(230, 180, 26, YELLOW, None, 0)
        out += ellipse(110, 320, 40, 18, WHITE, None, 0)
    return out + extras


def red_cross(cx, cy, s, fill=RED):
    return (rect(cx - s * 0.3, cy - s, s * 0.6, 2 * s, s * 0.12, fill, INK, 4)
            + rect(cx - s, cy - s * 0.3, 2 * s, s * 0.6, s * 0.12, fill, INK, 4)
            + rect(cx - s * 0.3 + 2, cy - s * 0.3 + 2, s * 0.6 - 4, s * 0.6 - 4, 0, fill, None, 0))


@picture(r"1_DocTable/Background\.png")
def doc_table_background(name, w, h, m):
    extras = rect(470, 110, 200, 200, 30, WHITE, INK, 6) + red_cross(570, 210, 60)
    extras += rect(330, 140, 90, 130, 16, "#fff2b3", INK, 5)
    for i in range(4):
        extras += line(345, 170 + i * 24, 405, 170 + i * 24, DKGREY, 4)
    return doc(w, h, clinic_room(w, h, extras=extras))


@picture(r"5_EndGame/Background\.png")
def end_background(name, w, h, m):
    extras = ""
    for i, c in enumerate((PINK, YELLOW, TEAL, PURPLE, GREEN, RED, BLUE)):
        x = 40 + i * 110
        extras += path(f"M{x} 20 L{x + 110} 20 L{x + 55} 80 Z", c, INK, 4)
    extras += line(0, 20, w, 20, INK, 5)
    for i, c in enumerate((RED, YELLOW, BLUE)):
        bx, by = 90 + i * 70, 470 - i * 30
        extras += line(bx, by + 60, 180, 640, INK, 3)
        extras += ellipse(bx, by, 40, 50, c, INK, 5)
    return doc(w, h, clinic_room(w, h, wall="#fff3d6", window=False, extras=extras))


@picture(r"1_DocTable/Table\.png")
def table(name, w, h, m):
    top = rect(8, 8, w - 16, 60, 24, WOOD, INK, 6)
    front = rect(30, 60, w - 60, h - 70, 26, "#f3b776", INK, 6)
    front += rect(60, 100, w - 120, 90, 18, "#ffd9a8", INK, 5)
    front += circle(w / 2, 145, 12, DKGREY, INK, 4)
    front += red_cross(w / 2, 250, 34)
    items = rect(60, -0, 50, 20, 6, WHITE, INK, 0)
    return doc(w, h, front + top)


@picture(r"1_DocTable/Stool\.png")
def stool(name, w, h, m):
    legs = line(30, 40, 18, h - 8, INK, 14) + line(w - 30, 40, w - 18, h - 8, INK, 14)
    legs += line(30, 40, 18, h - 8, "#c47a3c", 8) + line(w - 30, 40, w - 18, h - 8, "#c47a3c", 8)
    legs += line(26, h - 50, w - 26, h - 50, INK, 10) + line(26, h - 50, w - 26, h - 50, "#c47a3c", 5)
    seat = ellipse(w / 2, 34, w / 2 - 6, 26, RED, INK, 6) + ellipse(w / 2, 28, w / 2 - 26, 12, "#ff8a8d", None, 0)
    return doc(w, h, legs + seat)


# --- title screen ---------------------------------------------------------------------------------

@picture(r"0_MainMenu/Background\.png")
def menu_background(name, w, h, m):
    out = rect(0, 0, w, h, 0, "#bfe9ff", None, 0)
    for i, c in enumerate(("#ffe08a", "#ffc2d6", "#c8f0b0", "#d9ccff")):
        out += circle(w / 2, h + 220, 900 - i * 130, c, None, 0, opacity=0.55)
    for x, y, s in ((110, 170, 1.0), (640, 110, 0.8), (560, 640, 0.7)):
        out += group(ellipse(0, 0, 70, 32, WHITE, None, 0) + ellipse(-40, 10, 46, 26, WHITE, None, 0)
                     + ellipse(42, 8, 50, 26, WHITE, None, 0), x, y, s)
    for x, y in ((80, 420), (700, 300), (690, 880), (60, 760), (380, 560)):
        out += star(x, y, 18, fill=YELLOW, sw=3)
    out += rect(0, up(h, 90), w, 90, 0, "#9ed98a", None, 0)
    out += path(f"M0 {up(h, 90)} Q{w / 2} {up(h, 130)} {w} {up(h, 90)}", "#9ed98a", None, 0)
    # the clinic on the hill
    out += rect(w - 250, up(h, 330), 190, 250, 20, WHITE, INK, 6) + red_cross(w - 155, up(h, 250), 40)
    out += poly([(w - 270, up(h, 330)), (w - 155, up(h, 420)), (w - 40, up(h, 330))], RED, INK, 6)
    return doc(w, h, out)


@picture(r"0_MainMenu/title\.png")
def title(name, w, h, m):
    out = rect(16, 30, w - 32, h - 60, 60, WHITE, INK, 8, opacity=0.95)
    letters = "Dokkly"
    colours = (RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE)
    spans = "".join(f'<tspan fill="{c}" dy="{d}">{ch}</tspan>'
                    for ch, c, d in zip(letters, colours, (0, 10, -14, 12, -10, 8)))
    out += (f'<text x="{w / 2}" y="{h / 2 + 44}" font-family="Comfortaa, DejaVu Sans, sans-serif" font-size="128" '
            f'font-weight="bold" text-anchor="middle" stroke="{INK}" stroke-width="10" paint-order="stroke" '
            f'stroke-linejoin="round">{spans}</text>')
    out += red_cross(w - 60, 60, 26) + star(60, h - 60, 24, fill=YELLOW)
    return doc(w, h, out)


@picture(r"0_MainMenu/Play\.png")
def play(name, w, h, m):
    cx, cy = w / 2, h / 2
    icon = poly([(cx - 40, cy - 62), (cx + 70, cy), (cx - 40, cy + 62)], WHITE, INK, 8)
    return round_button(w, h, GREEN, icon, ring=YELLOW)


@picture(r"0_MainMenu/More_Fun\.png")
def more_fun(name, w, h, m):
    cx, cy = w / 2, h / 2
    icon = ""
    for dx, dy, c in ((-28, -28, RED), (28, -28, YELLOW), (-28, 28, BLUE), (28, 28, GREEN)):
        icon += rect(cx + dx - 22, cy + dy - 22, 44, 44, 12, c, INK, 5)
    icon += star(cx, cy, 22, fill=WHITE, sw=4)
    return round_button(w, h, PURPLE, icon)


@picture(r"0_MainMenu/button_feedback\.png")
def for_parents(name, w, h, m):
    # A grown-up and a child holding hands: the grown-ups' button.
    cx, cy = w / 2, h / 2
    icon = circle(cx - 24, cy - 30, 16, WHITE, INK, 4) + rect(cx - 40, cy - 12, 32, 56, 12, WHITE, INK, 4)
    icon += circle(cx + 26, cy - 6, 12, WHITE, INK, 4) + rect(cx + 14, cy + 8, 24, 36, 10, WHITE, INK, 4)
    icon += line(cx - 8, cy + 14, cx + 14, cy + 18, INK, 5)
    return round_button(w, h, TEAL, icon)


# --- patient selection panel -------------------------------------------------------------------------

@picture(r"CharacterSelection/Background\.png")
def selection_panel(name, w, h, m):
    out = rect(10, 22, w - 20, h - 30, 60, "#000000", None, 0, opacity=0.15)
    out += rect(10, 10, w - 20, h - 30, 60, "#fff3c4", INK, 8)
    out += rect(34, 34, w - 68, h - 78, 44, None, ORANGE, 5, opacity=0.7)
    for x, y in ((60, 60), (w - 60, 60), (60, h - 80), (w - 60, h - 80)):
        out += star(x, y, 20, fill=YELLOW, sw=3)
    return doc(w, h, out)


# --- final screen ------------------------------------------------------------------------------------

@picture(r"5_EndGame/Dialogue_Box\.png")
def dialogue_box(name, w, h, m):
    # The balloon's body above, the tail pointing down and right towards the doctor's head.
    # The text sits 50 points above the box's centre: the body spans the upper part, clear of
    # the doctor's head below; the tail points down to it.
    body = rect(8, 8, w - 16, 160, 60, WHITE, INK, 7)
    tail = poly([(w * 0.66, 150), (w * 0.86, h - 8), (w * 0.8, 150)], WHITE, INK, 7)
    cover = rect(w * 0.64, 140, w * 0.18, 18, 0, WHITE, None, 0)
    return doc(w, h, tail + body + cover)


def speech(w, h, line1, line2=None):
    if line2:
        return doc(w, h, text(w / 2, h * 0.42, line1, 36, INK) + text(w / 2, h * 0.86, line2, 36, DKGREY_TEXT))
    return doc(w, h, text(w / 2, h * 0.64, line1, 44, INK))


DKGREY_TEXT = "#5a4f6e"


@picture(r"5_EndGame/Dialogue_I\.png")
def dialogue_1(name, w, h, m):
    return speech(w, h, "You were brave!", "Well done!")


@picture(r"5_EndGame/Dialogue_II\.png")
def dialogue_2(name, w, h, m):
    return speech(w, h, "All better now!", "See you soon!")


@picture(r"5_EndGame/Replay\.png")
def replay(name, w, h, m):
    cx, cy = w / 2, h / 2
    r = 40
    a = math.radians(-60)
    d = f"M{cx + r} {cy} A{r} {r} 0 1 1 {cx + r * math.cos(a)} {cy + r * math.sin(a)}"
    icon = path(d, None, INK, 22) + path(d, None, WHITE, 12)
    ax, ay = cx + r * math.cos(a), cy + r * math.sin(a)
    icon += poly([(ax + 26, ay - 6), (ax - 14, ay - 22), (ax - 4, ay + 18)], WHITE, INK, 5)
    return round_button(w, h, ORANGE, icon, ring=YELLOW)


@picture(r"5_EndGame/button_Share\.png")
def share(name, w, h, m):
    cx, cy = w / 2, h / 2
    pts = [(cx - 26, cy), (cx + 22, cy - 26), (cx + 22, cy + 26)]
    icon = line(*pts[0], *pts[1], INK, 10) + line(*pts[0], *pts[2], INK, 10)
    icon += line(*pts[0], *pts[1], WHITE, 5) + line(*pts[0], *pts[2], WHITE, 5)
    for x, y in pts:
        icon += circle(x, y, 13, WHITE, INK, 4)
    return round_button(w, h, BLUE, icon)


@picture(r"5_EndGame/Picture\.png")
def picture_button(name, w, h, m):
    cx, cy = w / 2, h / 2
    icon = rect(cx - 40, cy - 24, 80, 56, 12, WHITE, INK, 5) + rect(cx - 16, cy - 34, 32, 14, 5, WHITE, INK, 4)
    icon += circle(cx, cy + 4, 17, "#9fd8ff", INK, 4) + circle(cx + 28, cy - 12, 4, RED, None, 0)
    return round_button(w, h, PINK, icon)
