"""The people of the game, composed from shared parts so every pose is the same person.

A head is measured in head units u (half its width); its centre is (cx, cy) in SVG coordinates.
Features sit at fixed places of the head in every picture: eyes at (+-0.52 u, -0.094 u), the nose
at 0.17 u below the centre, the mouth at 0.79 u below it, the chin at 1.09 u. The close-up face,
the status board, the reception and the pill-throw frames all use these, so the thermometer's
lips and the throat's open mouth land where the stations' numbers put them.
"""

import math

from svg import (BLUSH, BROWN, CREAM, DKBLUE, DKBROWN, DKGREY, GINGER, GREEN, GREY, INK, LIP, MOUTH,
                 ORANGE, PINK, PURPLE, RED, SKIN, SKIN_SHADE, TEAL, TEAR, TONGUE, WHITE, YELLOW, BLUE,
                 circle, ellipse, f, group, path, poly, rect, smooth_open, star)

HEAD_RY = 1.09  # head height / head width
EYE_X, EYE_Y = 0.52, -0.094
# Ears and hair stay within 1.08 u of the centre line: the reception picture is only that wide.
NOSE_Y = 0.17
MOUTH_Y = 0.79

KIDS = {
    "fiona": dict(hair=GINGER, hair_dark="#b84c1c", shirt=PINK, shirt_dark="#e0559a", lower=PURPLE,
                  skirt=True, shoes=RED, bow=YELLOW, skin=SKIN),
    "ben": dict(hair=DKBROWN, hair_dark="#4a2c17", shirt=BLUE, shirt_dark=DKBLUE, lower="#2f9e55",
                skirt=False, shoes=ORANGE, bow=None, skin="#f9cda9"),
}


def kid_of(name):
    return "fiona" if "fiona" in name else "ben"


def sw_for(u):
    return max(2.0, u * 0.04)


# --- hair -------------------------------------------------------------------------------------

def hair_back(kid, cx, cy, u):
    k = KIDS[kid]
    sw = sw_for(u)
    if kid == "fiona":
        out = ""
        # Bunches hanging low beside the cheeks, a bow on each.
        for side in (-1, 1):
            px, py = cx + side * 0.84 * u, cy + 0.5 * u
            out += ellipse(px, py, 0.16 * u, 0.34 * u, k["hair"], INK, sw, rot=-side * 12)
            out += ellipse(px, py - 0.34 * u, 0.14 * u, 0.1 * u, k["bow"], INK, sw * 0.8)
        out += ellipse(cx, cy - 0.12 * u, 1.06 * u, 1.02 * HEAD_RY * u, k["hair"], INK, sw)
        return out
    return ellipse(cx, cy - 0.08 * u, 1.03 * u, 1.0 * HEAD_RY * u, k["hair"], INK, sw)


def hair_front(kid, cx, cy, u):
    k = KIDS[kid]
    sw = sw_for(u)
    top = cy - HEAD_RY * u
    if kid == "fiona":
        # A rounded fringe with three scallops.
        pts = [(cx - 0.98 * u, cy - 0.05 * u), (cx - 0.9 * u, cy - 0.62 * u), (cx - 0.45 * u, top - 0.02 * u),
               (cx + 0.25 * u, top - 0.05 * u), (cx + 0.85 * u, cy - 0.7 * u), (cx + 0.99 * u, cy - 0.1 * u)]
        d = smooth_open(pts)
        d += (f" C{f(cx + 0.8 * u)} {f(cy - 0.55 * u)} {f(cx + 0.55 * u)} {f(cy - 0.48 * u)} {f(cx + 0.35 * u)} {f(cy - 0.52 * u)}"
              f" C{f(cx + 0.22 * u)} {f(cy - 0.4 * u)} {f(cx + 0.02 * u)} {f(cy - 0.42 * u)} {f(cx - 0.1 * u)} {f(cy - 0.52 * u)}"
              f" C{f(cx - 0.25 * u)} {f(cy - 0.4 * u)} {f(cx - 0.5 * u)} {f(cy - 0.42 * u)} {f(cx - 0.6 * u)} {f(cy - 0.5 * u)}"
              f" C{f(cx - 0.8 * u)} {f(cy - 0.4 * u)} {f(cx - 0.9 * u)} {f(cy - 0.2 * u)} {f(cx - 0.98 * u)} {f(cy - 0.05 * u)} Z")
        return path(d, k["hair"], INK, sw)
    # Ben: a short cap of hair with a tuft on top.
    pts = [(cx - 1.0 * u, cy - 0.15 * u), (cx - 0.92 * u, cy - 0.7 * u), (cx - 0.4 * u, top - 0.06 * u),
           (cx + 0.1 * u, top - 0.2 * u), (cx + 0.3 * u, top - 0.02 * u), (cx + 0.85 * u, cy - 0.72 * u),
           (cx + 1.0 * u, cy - 0.15 * u)]
    d = smooth_open(pts)
    d += (f" C{f(cx + 0.85 * u)} {f(cy - 0.45 * u)} {f(cx + 0.6 * u)} {f(cy - 0.62 * u)} {f(cx + 0.4 * u)} {f(cy - 0.56 * u)}"
          f" L{f(cx + 0.2 * u)} {f(cy - 0.68 * u)} L{f(cx - 0.05 * u)} {f(cy - 0.55 * u)} L{f(cx - 0.3 * u)} {f(cy - 0.66 * u)}"
          f" L{f(cx - 0.55 * u)} {f(cy - 0.54 * u)} C{f(cx - 0.75 * u)} {f(cy - 0.5 * u)} {f(cx - 0.92 * u)} {f(cy - 0.35 * u)}"
          f" {f(cx - 1.0 * u)} {f(cy - 0.15 * u)} Z")
    return path(d, k["hair"], INK, sw)


def head_base(kid, cx, cy, u, with_hair=True, cheeks=True):
    """Hair, ears, head, nose and cheeks: everything but brows, eyes and mouth."""
    k = KIDS[kid]
    sw = sw_for(u)
    out = hair_back(kid, cx, cy, u) if with_hair else ""
    for side in (-1, 1):
        out += circle(cx + side * 0.95 * u, cy + 0.05 * u, 0.13 * u, k["skin"], INK, sw)
        out += circle(cx + side * 0.95 * u, cy + 0.05 * u, 0.055 * u, SKIN_SHADE, None, 0)
    out += ellipse(cx, cy, u, HEAD_RY * u, k["skin"], INK, sw)
    if cheeks:
        for side in (-1, 1):
            out += ellipse(cx + side * 0.58 * u, cy + 0.36 * u, 0.17 * u, 0.1 * u, BLUSH, None, 0, opacity=0.7)
        if kid == "fiona":
            for side in (-1, 1):
                for dx, dy in ((0.5, 0.22), (0.6, 0.27), (0.55, 0.3)):
                    out += circle(cx + side * dx * u, cy + dy * u, 0.018 * u, "#d9875a", None, 0)
    out += ellipse(cx, cy + NOSE_Y * u, 0.07 * u, 0.05 * u, SKIN_SHADE, INK, sw * 0.6)
    if with_hair:
        out += hair_front(kid, cx, cy, u)
    return out


# --- expressions --------------------------------------------------------------------------------

def eye_open(x, y, u, look=(0.0, 0.0), lashes=False, outward=1):
    """An open eye at (x, y); `look` moves the pupil (-1..1 each way); lashes (Fiona's) fan out
    at the upper outer edge, `outward` being -1 for the picture-left eye and 1 for the right."""
    sw = sw_for(u)
    out = ""
    if lashes:
        for a in (20, 45, 70):
            t = math.radians(a)
            x1 = x + outward * 0.13 * u * math.cos(t)
            y1 = y - 0.17 * u * math.sin(t)
            x2 = x + outward * 0.24 * u * math.cos(t)
            y2 = y - 0.27 * u * math.sin(t)
            out += line_(x1, y1, x2, y2, sw * 1.1)
    out += ellipse(x, y, 0.16 * u, 0.2 * u, WHITE, INK, sw)
    px, py = x + look[0] * 0.06 * u, y + look[1] * 0.07 * u
    out += ellipse(px, py, 0.1 * u, 0.13 * u, INK, None, 0)
    out += circle(px + 0.035 * u, py - 0.05 * u, 0.035 * u, WHITE, None, 0)
    return out


def eyes_open(kid, cx, cy, u, look=(0.0, 0.0), look_right=None):
    """Both open eyes of a child; `look_right` overrides the right eye's look."""
    lashes = kid == "fiona"
    ey = cy + EYE_Y * u
    return (eye_open(cx - EYE_X * u, ey, u, look, lashes, -1)
            + eye_open(cx + EYE_X * u, ey, u, look_right if look_right else look, lashes, 1))


def eye_closed(x, y, u, sad=False):
    """Squeezed shut: an arch (happy) or a downward bow with a tear line (crying)."""
    sw = sw_for(u) * 1.3
    if sad:
        d = f"M{f(x - 0.15 * u)} {f(y - 0.02 * u)} Q{f(x)} {f(y + 0.1 * u)} {f(x + 0.15 * u)} {f(y - 0.02 * u)}"
    else:
        d = f"M{f(x - 0.15 * u)} {f(y + 0.04 * u)} Q{f(x)} {f(y - 0.14 * u)} {f(x + 0.15 * u)} {f(y + 0.04 * u)}"
    return path(d, None, INK, sw)


def brows(cx, cy, u, mood):
    sw = sw_for(u) * 1.4
    out = ""
    for side in (-1, 1):
        x = cx + side * EYE_X * u
        y = cy + (EYE_Y - 0.3) * u
        if mood == "sad":
            # inner end raised
            x1, y1, x2, y2 = x - side * 0.14 * u, y - 0.06 * u, x + side * 0.13 * u, y + 0.03 * u
        elif mood == "cross":
            x1, y1, x2, y2 = x - side * 0.14 * u, y + 0.04 * u, x + side * 0.13 * u, y - 0.04 * u
        else:
            x1, y1, x2, y2 = x - side * 0.14 * u, y, x + side * 0.13 * u, y - 0.02 * u
        out += path(f"M{f(x1)} {f(y1)} Q{f((x1 + x2) / 2)} {f(min(y1, y2) - 0.05 * u)} {f(x2)} {f(y2)}", None, INK, sw)
    return out


def mouth(cx, cy, u, kind):
    sw = sw_for(u)
    mx, my = cx, cy + MOUTH_Y * u
    if kind == "smile":
        return path(f"M{f(mx - 0.24 * u)} {f(my - 0.06 * u)} Q{f(mx)} {f(my + 0.22 * u)} {f(mx + 0.24 * u)} {f(my - 0.06 * u)} "
                    f"Q{f(mx)} {f(my + 0.02 * u)} {f(mx - 0.24 * u)} {f(my - 0.06 * u)} Z", MOUTH, INK, sw)
    if kind == "grin":
        d = (f"M{f(mx - 0.28 * u)} {f(my - 0.1 * u)} Q{f(mx)} {f(my - 0.02 * u)} {f(mx + 0.28 * u)} {f(my - 0.1 * u)} "
             f"Q{f(mx + 0.22 * u)} {f(my + 0.24 * u)} {f(mx)} {f(my + 0.24 * u)} Q{f(mx - 0.22 * u)} {f(my + 0.24 * u)} "
             f"{f(mx - 0.28 * u)} {f(my - 0.1 * u)} Z")
        return (path(d, MOUTH, INK, sw)
                + ellipse(mx, my + 0.15 * u, 0.12 * u, 0.06 * u, TONGUE, None, 0))
    if kind == "wail":
        # crying: wide open, corners down
        d = (f"M{f(mx - 0.3 * u)} {f(my + 0.14 * u)} C{f(mx - 0.28 * u)} {f(my - 0.32 * u)} {f(mx + 0.28 * u)} {f(my - 0.32 * u)} "
             f"{f(mx + 0.3 * u)} {f(my + 0.14 * u)} Q{f(mx)} {f(my + 0.22 * u)} {f(mx - 0.3 * u)} {f(my + 0.14 * u)} Z")
        return (path(d, MOUTH, INK, sw)
                + ellipse(mx, my + 0.1 * u, 0.15 * u, 0.06 * u, TONGUE, None, 0))
    if kind == "frown":
        return path(f"M{f(mx - 0.18 * u)} {f(my + 0.06 * u)} Q{f(mx)} {f(my - 0.1 * u)} {f(mx + 0.18 * u)} {f(my + 0.06 * u)}",
                    None, INK, sw * 1.3)
    if kind == "chew":
        return (ellipse(mx, my - 0.02 * u, 0.2 * u, 0.12 * u, MOUTH, INK, sw)
                + ellipse(mx, my + 0.04 * u, 0.1 * u, 0.04 * u, TONGUE, None, 0))
    raise ValueError(kind)


def tears_on_cheeks(cx, cy, u):
    out = ""
    for side in (-1, 1):
        x = cx + side * (EYE_X + 0.12) * u
        y = cy + (EYE_Y + 0.16) * u
        out += path(f"M{f(x)} {f(y)} Q{f(x + side * 0.06 * u)} {f(y + 0.2 * u)} {f(x)} {f(y + 0.3 * u)} "
                    f"Q{f(x - side * 0.06 * u)} {f(y + 0.2 * u)} {f(x)} {f(y)} Z", TEAR, INK, sw_for(u) * 0.6, opacity=0.9)
    return out


def expression(kid, cx, cy, u, kind):
    """Brows, eyes and mouth for one mood."""
    eyes = ""
    lx, rx_, ey = cx - EYE_X * u, cx + EYE_X * u, cy + EYE_Y * u
    if kind == "crying":
        eyes = eye_closed(lx, ey, u, sad=True) + eye_closed(rx_, ey, u, sad=True)
        return brows(cx, cy, u, "sad") + eyes + tears_on_cheeks(cx, cy, u) + mouth(cx, cy, u, "wail")
    if kind == "sob":
        eyes = eyes_open(kid, cx, cy, u, (0, 0.6))
        return brows(cx, cy, u, "sad") + eyes + tears_on_cheeks(cx, cy, u) + mouth(cx, cy, u, "frown")
    if kind == "sad":
        eyes = eyes_open(kid, cx, cy, u, (0, 0.5))
        return brows(cx, cy, u, "sad") + eyes + mouth(cx, cy, u, "frown")
    if kind == "happy":
        eyes = eyes_open(kid, cx, cy, u)
        return brows(cx, cy, u, "calm") + eyes + mouth(cx, cy, u, "grin")
    if kind == "smile":
        eyes = eyes_open(kid, cx, cy, u)
        return brows(cx, cy, u, "calm") + eyes + mouth(cx, cy, u, "smile")
    if kind == "eating":
        eyes = eye_closed(lx, ey, u) + eye_closed(rx_, ey, u)
        cheeks = "".join(ellipse(cx + s * 0.45 * u, cy + 0.62 * u, 0.2 * u, 0.16 * u, BLUSH, None, 0, opacity=0.8)
                         for s in (-1, 1))
        return brows(cx, cy, u, "calm") + eyes + cheeks + mouth(cx, cy, u, "chew")
    raise ValueError(kind)


# --- bodies -------------------------------------------------------------------------------------

def limb(x1, y1, x2, y2, width, fill, sw):
    """A rounded limb segment from (x1, y1) to (x2, y2)."""
    return (f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" stroke="{INK}" '
            f'stroke-width="{f(width + 2 * sw)}" stroke-linecap="round"/>'
            f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" stroke="{fill}" '
            f'stroke-width="{f(width)}" stroke-linecap="round"/>')


def arm(kid, sx, sy, angle, length, u, sleeve_colour):
    """An arm hanging from the shoulder (sx, sy); angle in degrees from straight down, positive
    turning the hand outwards to the picture's right."""
    k = KIDS[kid]
    sw = sw_for(u)
    a = math.radians(angle)
    ex, ey = sx + math.sin(a) * length, sy + math.cos(a) * length
    mx, my = sx + math.sin(a) * length * 0.4, sy + math.cos(a) * length * 0.4
    out = limb(sx, sy, ex, ey, 0.3 * u, k["skin"], sw)
    out += limb(sx, sy, mx, my, 0.42 * u, sleeve_colour, sw)
    out += circle(ex, ey, 0.19 * u, k["skin"], INK, sw)
    return out, (ex, ey)


def kid_figure(kid, cx, cy, u, torso=1.5, legs=1.7, arms=(8, -8), leg_phase=0.0, expr="smile",
               head=True, hand_up=None, badge=True):
    """A whole child, front view. (cx, cy) is the head centre; torso and legs in head units.
    arms: angles of the picture-left and picture-right arms (degrees from down, outwards positive
    on each side). leg_phase in -1..1 swings the legs for walking. badge: the star or heart on the
    shirt. Returns (svg, geometry)."""
    k = KIDS[kid]
    sw = sw_for(u)
    y0 = cy + 0.95 * u  # shoulders
    hips = y0 + torso * u
    feet = hips + legs * u
    geo = dict(shoulders=y0, hips=hips, feet=feet)
    out = ""
    # legs
    for side in (-1, 1):
        lx = cx + side * 0.32 * u
        swing = leg_phase * side * 0.35 * u
        fx = lx + swing
        out += limb(lx, hips, fx, feet - 0.12 * u, 0.4 * u, k["skin"], sw)
        out += limb(fx, feet - 0.45 * u, fx, feet - 0.12 * u, 0.42 * u, WHITE, sw)  # socks
        out += ellipse(fx + side * 0.08 * u, feet - 0.04 * u, 0.3 * u, 0.16 * u, k["shoes"], INK, sw)
    # lower clothes
    if k["skirt"]:
        out += path(f"M{f(cx - 0.7 * u)} {f(hips - 0.45 * u)} L{f(cx + 0.7 * u)} {f(hips - 0.45 * u)} "
                    f"L{f(cx + 0.95 * u)} {f(hips + 0.45 * u)} Q{f(cx)} {f(hips + 0.62 * u)} {f(cx - 0.95 * u)} {f(hips + 0.45 * u)} Z",
                    k["lower"], INK, sw)
    else:
        out += path(f"M{f(cx - 0.72 * u)} {f(hips - 0.45 * u)} L{f(cx + 0.72 * u)} {f(hips - 0.45 * u)} "
                    f"L{f(cx + 0.78 * u)} {f(hips + 0.5 * u)} L{f(cx + 0.06 * u)} {f(hips + 0.5 * u)} L{f(cx)} {f(hips + 0.15 * u)} "
                    f"L{f(cx - 0.06 * u)} {f(hips + 0.5 * u)} L{f(cx - 0.78 * u)} {f(hips + 0.5 * u)} Z", k["lower"], INK, sw)
    # arms behind the shirt's edge
    arm_out = ""
    hands = []
    for side, ang in ((-1, arms[0]), (1, arms[1])):
        sx = cx + side * 0.66 * u
        a = ang * side
        if hand_up is not None and side == hand_up:
            a = side * 150
        s, hand = arm(kid, sx, y0 + 0.22 * u, a, (torso * 0.78 + 0.4) * u, u, k["shirt"])
        arm_out += s
        hands.append(hand)
    geo["hands"] = hands
    out += arm_out
    # shirt
    out += path(f"M{f(cx - 0.7 * u)} {f(y0)} Q{f(cx)} {f(y0 - 0.12 * u)} {f(cx + 0.7 * u)} {f(y0)} "
                f"L{f(cx + 0.78 * u)} {f(hips - 0.3 * u)} Q{f(cx)} {f(hips - 0.18 * u)} {f(cx - 0.78 * u)} {f(hips - 0.3 * u)} Z",
                k["shirt"], INK, sw)
    # collar and a star or heart on the shirt
    out += path(f"M{f(cx - 0.25 * u)} {f(y0 - 0.03 * u)} Q{f(cx)} {f(y0 + 0.22 * u)} {f(cx + 0.25 * u)} {f(y0 - 0.03 * u)}",
                k["skin"], INK, sw)
    badge_y = y0 + min(0.9, torso * 0.45) * u
    if not badge:
        pass
    elif kid == "ben":
        out += star(cx, badge_y, 0.26 * u, fill=YELLOW, sw=sw * 0.8)
    else:
        from svg import heart_path
        out += path(heart_path(cx, badge_y, 0.22 * u), WHITE, INK, sw * 0.8)
    if head:
        out += head_base(kid, cx, cy, u)
        out += expression(kid, cx, cy, u, expr)
    return out, geo


# --- grown-ups -----------------------------------------------------------------------------------

def adult(cx, cy, u, torso, legs, hair, hair_style, top, bottom, shoes, skin=SKIN, coat=False,
          glasses=False, beard=False, wave=False):
    sw = sw_for(u)
    y0 = cy + 0.95 * u
    hips = y0 + torso * u
    feet = hips + legs * u
    out = ""
    for side in (-1, 1):
        lx = cx + side * 0.35 * u
        out += limb(lx, hips - 0.2 * u, lx, feet - 0.12 * u, 0.55 * u, bottom, sw)
        out += ellipse(lx + side * 0.1 * u, feet - 0.04 * u, 0.34 * u, 0.16 * u, shoes, INK, sw)
    for side in (-1, 1):
        sx = cx + side * 0.72 * u
        # The waving arm is raised nearly straight up: on a 9:16 end screen the parent stands just
        # left of the doctor, and a wave reaching further left would cross the parent's face.
        a = side * (170 if (wave and side == -1) else 10)
        s, _ = arm_adult(sx, y0 + 0.25 * u, a, torso * 0.8 * u, u, top if not coat else WHITE, skin)
        out += s
    body_fill = WHITE if coat else top
    out += path(f"M{f(cx - 0.75 * u)} {f(y0)} Q{f(cx)} {f(y0 - 0.15 * u)} {f(cx + 0.75 * u)} {f(y0)} "
                f"L{f(cx + 0.85 * u)} {f(hips + (0.9 if coat else 0.0) * u)} L{f(cx - 0.85 * u)} {f(hips + (0.9 if coat else 0.0) * u)} Z",
                body_fill, INK, sw)
    if coat:
        out += path(f"M{f(cx - 0.28 * u)} {f(y0 - 0.04 * u)} L{f(cx)} {f(y0 + 0.9 * u)} L{f(cx + 0.28 * u)} {f(y0 - 0.04 * u)} Z",
                    top, INK, sw)
        out += line_(cx, y0 + 0.9 * u, cx, hips + 0.9 * u, sw)
        for i in range(3):
            out += circle(cx + 0.12 * u, y0 + (1.2 + 0.5 * i) * u, 0.05 * u, GREY, INK, sw * 0.5)
        out += rect(cx + 0.3 * u, y0 + 0.6 * u, 0.35 * u, 0.3 * u, 0.05 * u, WHITE, INK, sw * 0.7)
        out += rect(cx + 0.36 * u, y0 + 0.45 * u, 0.05 * u, 0.25 * u, 0, RED, None, 0)
        out += rect(cx + 0.46 * u, y0 + 0.5 * u, 0.05 * u, 0.2 * u, 0, BLUE, None, 0)
        # stethoscope round the neck
        out += path(f"M{f(cx - 0.32 * u)} {f(y0)} Q{f(cx - 0.45 * u)} {f(y0 + 1.0 * u)} {f(cx - 0.1 * u)} {f(y0 + 1.2 * u)}",
                    None, DKGREY, sw * 1.6)
        out += path(f"M{f(cx + 0.32 * u)} {f(y0)} Q{f(cx + 0.4 * u)} {f(y0 + 0.6 * u)} {f(cx + 0.2 * u)} {f(y0 + 0.9 * u)}",
                    None, DKGREY, sw * 1.6)
        out += circle(cx - 0.1 * u, y0 + 1.25 * u, 0.12 * u, GREY, INK, sw)
    else:
        out += path(f"M{f(cx - 0.28 * u)} {f(y0 - 0.04 * u)} Q{f(cx)} {f(y0 + 0.25 * u)} {f(cx + 0.28 * u)} {f(y0 - 0.04 * u)}",
                    skin, INK, sw)
    # head
    if hair_style == "bun":
        out += circle(cx, cy - 1.15 * u, 0.38 * u, hair, INK, sw)
    out += ellipse(cx, cy - 0.1 * u, 1.03 * u, 1.05 * u, hair, INK, sw) if hair_style in ("bun", "long") else ""
    if hair_style == "long":
        out += path(f"M{f(cx - 1.0 * u)} {f(cy)} L{f(cx - 1.05 * u)} {f(cy + 1.3 * u)} L{f(cx + 1.05 * u)} {f(cy + 1.3 * u)} "
                    f"L{f(cx + 1.0 * u)} {f(cy)} Z", hair, INK, sw)
    for side in (-1, 1):
        out += circle(cx + side * 0.97 * u, cy + 0.05 * u, 0.16 * u, skin, INK, sw)
    out += ellipse(cx, cy, 0.95 * u, 1.08 * u, skin, INK, sw)
    if beard:
        out += path(f"M{f(cx - 0.9 * u)} {f(cy + 0.2 * u)} Q{f(cx - 0.85 * u)} {f(cy + 1.2 * u)} {f(cx)} {f(cy + 1.18 * u)} "
                    f"Q{f(cx + 0.85 * u)} {f(cy + 1.2 * u)} {f(cx + 0.9 * u)} {f(cy + 0.2 * u)} "
                    f"Q{f(cx)} {f(cy + 0.75 * u)} {f(cx - 0.9 * u)} {f(cy + 0.2 * u)} Z", hair, INK, sw)
    # hair on top
    out += path(f"M{f(cx - 0.97 * u)} {f(cy - 0.1 * u)} Q{f(cx - 0.95 * u)} {f(cy - 1.15 * u)} {f(cx)} {f(cy - 1.12 * u)} "
                f"Q{f(cx + 0.95 * u)} {f(cy - 1.15 * u)} {f(cx + 0.97 * u)} {f(cy - 0.1 * u)} "
                f"Q{f(cx + 0.7 * u)} {f(cy - 0.6 * u)} {f(cx + 0.1 * u)} {f(cy - 0.62 * u)} "
                f"Q{f(cx - 0.6 * u)} {f(cy - 0.55 * u)} {f(cx - 0.97 * u)} {f(cy - 0.1 * u)} Z", hair, INK, sw)
    ey = cy - 0.05 * u
    for side in (-1, 1):
        out += ellipse(cx + side * 0.38 * u, ey, 0.09 * u, 0.12 * u, INK, None, 0)
        out += circle(cx + side * 0.38 * u + 0.03 * u, ey - 0.04 * u, 0.03 * u, WHITE, None, 0)
        out += ellipse(cx + side * 0.55 * u, cy + 0.35 * u, 0.14 * u, 0.08 * u, BLUSH, None, 0, opacity=0.7)
        if glasses:
            out += circle(cx + side * 0.38 * u, ey, 0.22 * u, None, INK, sw)
    if glasses:
        out += line_(cx - 0.16 * u, ey, cx + 0.16 * u, ey, sw)
    out += ellipse(cx, cy + 0.22 * u, 0.08 * u, 0.06 * u, SKIN_SHADE, INK, sw * 0.6)
    out += path(f"M{f(cx - 0.3 * u)} {f(cy + 0.5 * u)} Q{f(cx)} {f(cy + 0.8 * u)} {f(cx + 0.3 * u)} {f(cy + 0.5 * u)} "
                f"Q{f(cx)} {f(cy + 0.6 * u)} {f(cx - 0.3 * u)} {f(cy + 0.5 * u)} Z", MOUTH, INK, sw)
    return out


def line_(x1, y1, x2, y2, sw):
    return (f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" stroke="{INK}" '
            f'stroke-width="{f(sw)}" stroke-linecap="round"/>')


def arm_adult(sx, sy, angle, length, u, sleeve, skin):
    sw = sw_for(u)
    a = math.radians(angle)
    ex, ey = sx + math.sin(a) * length, sy + math.cos(a) * length
    out = limb(sx, sy, ex, ey, 0.36 * u, sleeve, sw)
    out += circle(ex, ey, 0.19 * u, skin, INK, sw)
    return out, (ex, ey)


def doctor(cx, cy, u, wave=True):
    return adult(cx, cy, u, 3.0, 4.2, hair="#5a4636", hair_style="short", top=TEAL, bottom="#3f6f9f",
                 shoes=DKGREY, coat=True, glasses=True, wave=wave)


def parent(kid, cx, cy, u):
    if kid == "fiona":
        return adult(cx, cy, u, 2.9, 3.9, hair=GINGER, hair_style="bun", top=GREEN, bottom="#3d7d63",
                     shoes=PURPLE)
    return adult(cx, cy, u, 2.9, 3.9, hair=DKBROWN, hair_style="short", top=ORANGE, bottom="#4b5d8c",
                 shoes=BROWN, beard=True)
