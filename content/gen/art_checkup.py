"""Drawings: the four check-up stations (face close-up and expressions, thermometer, spatula,
stethoscope scene, blood pressure)."""

import math

import figures
from art_clinic import clinic_room, red_cross
from figures import KIDS, kid_figure
from registry import picture
from svg import (BLUE, BLUSH, CREAM, DKBLUE, DKGREEN, DKGREY, GREEN, GREY, INK, LIP, MINT, MOUTH,
                 ORANGE, PINK, PURPLE, RED, SKY, TEAL, TONGUE, WHITE, WOOD, YELLOW, circle, doc,
                 ellipse, group, line, path, poly, rect, star, text, up)

# The face close-up: 768 x 1024, head centre at y 450 from the bottom, 330 points per head unit.
FACE_W, FACE_H = 768, 1024
FACE_CX, FACE_CY, FACE_U = 384.0, FACE_H - 450.0, 330.0
# Expression pictures (560 x 600) are centred at (0.5 or 0.55 fW, 0.4 fH): their top-left corner
# in the face's SVG coordinates.
EXPR_TOP = FACE_H - 0.4 * FACE_H - 300


@picture(r"Character/(fiona|ben)_face\.png")
def face(name, w, h, m):
    return doc(w, h, figures.head_base(m[1], FACE_CX, FACE_CY, FACE_U))


def expr_doc(w, h, body, centre_x):
    left = centre_x - w / 2
    return doc(w, h, group(body, -left, -EXPR_TOP))


@picture(r"Character/(fiona|ben)_default_expression\.png")
def default_expression(name, w, h, m):
    body = figures.expression(m[1], FACE_CX, FACE_CY, FACE_U, "crying")
    return expr_doc(w, h, body, 0.5 * FACE_W)


# Thermometer in the mouth: body centre at (235, 187) from the bottom left; its right end at
# x 385 meets the pursed lips.
LIPS_X, LIPS_Y = 413.0, FACE_H - 187.0


@picture(r"Character/(fiona|ben)_thermometer_expression\.png")
def thermometer_expression(name, w, h, m):
    u, cx, cy = FACE_U, FACE_CX, FACE_CY
    eyes = figures.eyes_open(m[1], cx, cy, u, (-0.7, 0.8))
    lips = (ellipse(LIPS_X, LIPS_Y, 34, 30, LIP, figures.INK, 8)
            + ellipse(LIPS_X - 4, LIPS_Y, 14, 12, MOUTH, None, 0))
    cheek = ellipse(LIPS_X + 60, LIPS_Y - 20, 40, 26, BLUSH, None, 0, opacity=0.6)
    return expr_doc(w, h, figures.brows(cx, cy, u, "calm") + eyes + cheek + lips, 0.55 * FACE_W)


# The open "aah" mouth: x 250..520, y 140..370 from the bottom, round the throat bacteria at y 307.
MOUTH_OPEN = (385.0, FACE_H - 255.0, 135.0, 115.0)


@picture(r"Character/(fiona|ben)_throat_check_expression\.png")
def throat_expression(name, w, h, m):
    u, cx, cy = FACE_U, FACE_CX, FACE_CY
    eyes = figures.eyes_open(m[1], cx, cy, u, (0.2, -0.5), look_right=(-0.2, -0.5))
    mx, my, rx, ry = MOUTH_OPEN
    mouth = ellipse(mx, my, rx, ry, LIP, figures.INK, 8)
    mouth += ellipse(mx, my + 4, rx - 16, ry - 16, "#6b1d35", None, 0)
    # throat and uvula
    mouth += ellipse(mx, my - 40, 40, 30, "#4d1226", None, 0)
    mouth += path(f"M{mx - 16} {my - ry + 18} Q{mx} {my - 20} {mx + 16} {my - ry + 18} Z", "#ff7f95", None, 0)
    mouth += ellipse(mx, my - 50, 12, 18, "#ff7f95", figures.INK, 3)
    mouth += ellipse(mx, my + ry - 45, rx - 40, 40, TONGUE, figures.INK, 4)
    mouth += line(mx, my + ry - 70, mx, my + ry - 30, "#e86f86", 4)
    mouth += rect(mx - 60, my - ry + 12, 120, 20, 8, WHITE, figures.INK, 3)
    return expr_doc(w, h, figures.brows(cx, cy, u, "calm") + eyes + mouth, 0.5 * FACE_W)


# --- thermometer ---------------------------------------------------------------------------------

def thermometer(w, h, level=None, in_mouth=False):
    """Horizontal across the picture's middle, bulb to the right (the end that goes in the mouth).
    level: None (no reading), 0 (cold), 1, 2, 3 (hot)."""
    cy = h / 2
    x0, x1 = 10, w - 10
    t = 26  # half thickness
    end = x1 - (16 if in_mouth else 0)
    out = rect(x0, cy - t + 6, end - x0, 2 * t, t, "#000000", None, 0, opacity=0.12)
    out += rect(x0, cy - t, end - x0, 2 * t, t, WHITE, INK, 6)
    # scale marks
    for i in range(9):
        x = x0 + 40 + i * 22
        out += line(x, cy - t + 8, x, cy - t + (20 if i % 2 == 0 else 14), DKGREY, 3)
    colours = {None: "#9fd8ff", 0: "#7ec8ff", 1: YELLOW, 2: ORANGE, 3: RED}
    c = colours[level]
    length = {None: 60, 0: 60, 1: 120, 2: 180, 3: 240}[level]
    out += rect(end - 36 - length, cy - 7, length + 10, 14, 7, c, None, 0)
    if not in_mouth:
        out += circle(x1 - 30, cy, 24, c, INK, 6)
        out += circle(x1 - 36, cy - 8, 6, WHITE, None, 0, opacity=0.8)
    else:
        out += circle(end - 20, cy, 18, c, INK, 5)
    out += rect(x0 + 4, cy - t + 4, 40, 2 * t - 8, t - 4, BLUE, None, 0)
    out += line(x0 + 24, cy - 12, end - 60, cy - 12, WHITE, 5, opacity=0.6)
    if level == 3:
        out += star(x0 + 110, cy - t - 40, 18, fill=YELLOW)
    return out


@picture(r"2_Checkup/1_tempratureScene/Thermometer\.png")
def thermometer_plain(name, w, h, m):
    return doc(w, h, thermometer(w, h))


@picture(r"2_Checkup/1_tempratureScene/Thermometer_In_Mouth(|_I|_II|_III)\.png")
def thermometer_in_mouth(name, w, h, m):
    level = {"": 0, "_I": 1, "_II": 2, "_III": 3}[m[1]]
    return doc(w, h, thermometer(w, h, level, in_mouth=True))


@picture(r"2_Checkup/3_spatulaScene/Spatula\.png")
def spatula(name, w, h, m):
    cy = h / 2
    out = rect(10, cy - 20, w - 20, 40, 20, "#000000", None, 0, opacity=0.1)
    out += rect(10, cy - 22, w - 20, 40, 20, "#f5d39a", INK, 5)
    for i in range(6):
        x = 40 + i * 55
        out += path(f"M{x} {cy - 14} q 20 8 40 0", None, "#d9a864", 3)
    return doc(w, h, out)


def mouth_bug(w, h, colour, spots, horns):
    cx, cy = w / 2, h / 2
    from svg import blob_path
    out = path(blob_path(cx, cy, w * 0.36, n=7, wobble=0.12, spikes=0.2), colour, INK, 4)
    for sx, sy in spots:
        out += circle(cx + sx, cy + sy, 5, WHITE, None, 0, opacity=0.6)
    for side in (-1, 1):
        out += circle(cx + side * 10, cy - 6, 9, WHITE, INK, 3) + circle(cx + side * 10 + 2, cy - 5, 4, INK, None, 0)
    out += path(f"M{cx - 12} {cy + 12} Q{cx} {cy + 22} {cx + 12} {cy + 12}", None, INK, 3)
    if horns:
        out += line(cx - 14, cy - 28, cx - 22, cy - 40, INK, 4) + line(cx + 14, cy - 28, cx + 22, cy - 40, INK, 4)
        out += circle(cx - 22, cy - 40, 5, YELLOW, INK, 2) + circle(cx + 22, cy - 40, 5, YELLOW, INK, 2)
    return doc(w, h, out)


@picture(r"2_Checkup/3_spatulaScene/Bacteria_Mouth_I\.png")
def mouth_bug_1(name, w, h, m):
    return mouth_bug(w, h, PURPLE, [(-16, 14), (18, 10)], True)


@picture(r"2_Checkup/3_spatulaScene/Bacteria_Mouth_II\.png")
def mouth_bug_2(name, w, h, m):
    # Drawn white: the station colours it, blue at rest and green when it swells.
    return mouth_bug(w, h, WHITE, [(-18, 10), (16, 16), (0, 20)], False)


# --- stethoscope scene -----------------------------------------------------------------------------

@picture(r"2_Checkup/2_stethScene/Background\.png")
def steth_background(name, w, h, m):
    out = rect(0, 0, w, h, 0, "#e4f1ff", None, 0)
    for i in range(0, w, 64):
        out += rect(i, 0, 32, h, 0, WHITE, None, 0, opacity=0.45)
    out += rect(0, up(h, 120), w, 120, 0, "#c9dcf0", None, 0)
    # Little hearts on the wall at both sides of the body.
    from svg import heart_path
    for x, y, sz in ((40, 180, 16), (30, 330, 12), (40, 470, 14), (w - 36, 200, 14), (w - 30, 380, 12),
                     (w - 40, 520, 16)):
        out += path(heart_path(x, y, sz), PINK, INK, 3)
    return doc(w, h, out)


@picture(r"Character/(fiona|ben)_body\.png")
def steth_body(name, w, h, m):
    # Torso close-up: shoulders at the top, the heart's place (0.6 W, 0.75 H) on the left chest.
    u = 320.0
    cx = w / 2
    cy = 80 - figures.HEAD_RY * u
    # No shirt badge: on the close-up it would sit beside the heart and look like a second one.
    body, _ = kid_figure(m[1], cx, cy, u, torso=2.8, legs=1.0, arms=(4, 4), head=False, badge=False)
    chin = figures.head_base(m[1], cx, cy, u, with_hair=False, cheeks=False)
    # No mark where the heart goes: the heart stands at a fraction of the window, the body in the
    # background, and on a tall window the two part by a few points.
    return doc(w, h, body + chin)


@picture(r"2_Checkup/2_stethScene/Stethoscope_Box\.png")
def steth_box(name, w, h, m):
    out = rect(8, 30, w - 16, h - 40, 30, "#6fb7ff", INK, 6)
    out += rect(8, 30, w - 16, 50, 24, DKBLUE, INK, 6)
    out += rect(w / 2 - 40, 14, 80, 26, 12, DKGREY, INK, 5)
    out += rect(24, 96, w - 48, h - 122, 20, WHITE, None, 0, opacity=0.4)
    return doc(w, h, out)


@picture(r"2_Checkup/2_stethScene/Stethoscope_Btn\.png")
def steth_button(name, w, h, m):
    out = rect(6, 6, w - 12, h - 12, 30, YELLOW, INK, 5)
    out += path("M44 28 Q44 76 75 80 Q106 76 106 28", None, INK, 12) + path("M44 28 Q44 76 75 80 Q106 76 106 28", None, RED, 6)
    out += path("M75 80 Q76 100 96 100", None, INK, 12) + path("M75 80 Q76 100 96 100", None, RED, 6)
    out += circle(104, 100, 13, GREY, INK, 4) + circle(44, 26, 6, DKGREY, INK, 3) + circle(106, 26, 6, DKGREY, INK, 3)
    return doc(w, h, out)


@picture(r"2_Checkup/2_stethScene/ECG_Machine\.png")
def ecg_machine(name, w, h, m):
    out = rect(8, 20, w - 16, h - 28, 30, "#b9c6d8", INK, 6)
    # the screen under the wave at (0.6 w, 0.5 h)
    sx, sy = 0.6 * w, h / 2
    out += rect(sx - 100, sy - 60, 200, 120, 16, "#0f3d2e", INK, 5)
    for i in range(1, 5):
        out += line(sx - 100 + i * 40, sy - 58, sx - 100 + i * 40, sy + 58, "#1f6b50", 2)
    for j in (-30, 0, 30):
        out += line(sx - 98, sy + j, sx + 98, sy + j, "#1f6b50", 2)
    out += rect(22, 40, 28, 100, 10, WHITE, INK, 3)
    for k, c in enumerate((RED, YELLOW, GREEN)):
        out += circle(0.25 * w + k * 50, h - 50, 14, c, INK, 4)
    out += red_cross(40, h - 60, 14)
    return doc(w, h, out)


@picture(r"2_Checkup/2_stethScene/ECG_Wave\.png")
def ecg_wave(name, w, h, m):
    cy = h / 2
    pts = []
    for x in range(0, w + 1, 2):
        p = (x % 85) / 85
        y = cy
        if 0.35 < p < 0.4:
            y = cy - 8
        elif 0.45 < p < 0.5:
            y = cy + 10
        elif 0.5 <= p < 0.55:
            y = cy - 36
        elif 0.55 <= p < 0.6:
            y = cy + 18
        elif 0.7 < p < 0.8:
            y = cy - 10
        pts.append((x, y))
    d = "M" + " L".join(f"{x} {y}" for x, y in pts)
    return doc(w, h, path(d, None, "#7dffb0", 5) + path(d, None, WHITE, 1.5, opacity=0.8))


@picture(r"2_Checkup/2_stethScene/Heart_II\.png")
def heart(name, w, h, m):
    from svg import heart_path
    cx, cy = w / 2, h / 2 + 4
    out = path(heart_path(cx, cy, 56), RED, INK, 6)
    out += ellipse(cx - 24, cy - 18, 14, 9, WHITE, None, 0, opacity=0.6, rot=-30)
    return doc(w, h, out)


# --- blood pressure -----------------------------------------------------------------------------------

@picture(r"2_Checkup/4_bloodPressureScene/Background\.png")
def bp_background(name, w, h, m):
    return doc(w, h, clinic_room(w, h, wall="#eaf0ff", window=False))


DIAL_START = 225.0  # the needle's direction at rotation 0, degrees counter-clockwise from +x


@picture(r"Character/(fiona|ben)_blood_pressure_body\.png")
def bp_body(name, w, h, m):
    kid = m[1]
    k = KIDS[kid]
    u = 130.0
    # The picture is narrower than the background, so the dial and the pump near its right edge
    # stay inside the part of the background that a 9:16 window shows (x 96..672).
    cx, cy = 235.0, 230.0
    # sitting child: a chair behind
    chair = cx - 160
    out = rect(chair, 470, 320, 40, 16, WOOD, INK, 5) + rect(chair + 10, 300, 40, 520, 14, WOOD, INK, 5)
    out += rect(chair + 20, 510, 24, 400, 8, "#b97a3e", INK, 4) + rect(chair + 280, 510, 24, 400, 8, "#b97a3e", INK, 4)
    body, geo = kid_figure(kid, cx, cy, u, torso=1.9, legs=2.6, arms=(6, 0), expr="smile")
    out += body
    # the right arm held out on a cushion, with the cuff; the hand rests just above the dial
    sx, sy = cx + 0.66 * u, geo["shoulders"] + 0.22 * u
    ex, ey = 0.85 * w - 90, 470.0
    out += rect(ex - 80, ey + 20, 150, 50, 24, PURPLE, INK, 5)
    out += figures.limb(sx, sy, ex, ey, 0.34 * u, k["skin"], figures.sw_for(u))
    out += circle(ex + 20, ey, 0.22 * u, k["skin"], INK, figures.sw_for(u))
    cuff_x = sx + (ex - sx) * 0.45
    cuff_y = sy + (ey - sy) * 0.45
    out += group(rect(-50, -42, 100, 84, 16, DKBLUE, INK, 5) + line(-30, -42, -30, 42, WHITE, 3, opacity=0.5),
                 cuff_x, cuff_y, rot=math.degrees(math.atan2(ey - sy, ex - sx)))
    # tubes to the pump and the dial
    px, py = 0.79 * w, up(h, 0.65 * h)
    dx, dy = 0.85 * w, up(h, 0.35 * h)
    for tx, ty in ((px, py + 60), (dx - 60, dy - 40)):
        t = f"M{cuff_x} {cuff_y} C{cuff_x + 80} {cuff_y - 120} {tx - 40} {ty + 80} {tx} {ty}"
        out += path(t, None, INK, 14) + path(t, None, "#333b4f", 7)
    # the dial, centred on the needle's pivot
    r = 96
    out += circle(dx, dy + 6, r, "#000000", None, 0, opacity=0.15)
    out += circle(dx, dy, r, WHITE, INK, 8)
    for i in range(11):
        a = math.radians(DIAL_START - i * 30)
        x1, y1 = dx + (r - 12) * math.cos(a), dy - (r - 12) * math.sin(a)
        x2, y2 = dx + (r - 30) * math.cos(a), dy - (r - 30) * math.sin(a)
        c = GREEN if i < 5 else (ORANGE if i < 8 else RED)
        out += line(x1, y1, x2, y2, c, 7)
    out += path(f"M{dx + (r - 40) * math.cos(math.radians(DIAL_START))} {dy - (r - 40) * math.sin(math.radians(DIAL_START))} "
                f"A{r - 40} {r - 40} 0 1 1 {dx + (r - 40) * math.cos(math.radians(DIAL_START - 300))} "
                f"{dy - (r - 40) * math.sin(math.radians(DIAL_START - 300))}", None, GREY, 4)
    return doc(w, h, out)


@picture(r"2_Checkup/4_bloodPressureScene/Needle\.png")
def needle(name, w, h, m):
    # Pivot at the anchor (0.65, 0.67): picture point (65, 33) from the top left.
    px, py = 0.65 * w, h - 0.67 * h
    a = math.radians(DIAL_START)
    tx, ty = px + 78 * math.cos(a), py - 78 * math.sin(a)
    out = line(px, py, tx, ty, INK, 10) + line(px, py, tx, ty, RED, 5)
    out += circle(px, py, 11, DKGREY, INK, 4)
    return doc(w, h, out)


@picture(r"2_Checkup/4_bloodPressureScene/Pump\.png")
def pump(name, w, h, m):
    cx = w / 2
    out = rect(cx - 8, 4, 16, 40, 6, "#333b4f", INK, 4)
    out += rect(cx - 18, 36, 36, 20, 8, DKGREY, INK, 4)
    out += ellipse(cx, 112, 56, 62, "#3b4358", INK, 6)
    out += ellipse(cx - 16, 94, 14, 22, WHITE, None, 0, opacity=0.3)
    return doc(w, h, out)
