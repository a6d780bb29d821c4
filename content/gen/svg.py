"""Small SVG writing helpers and the pack's one palette.

Every picture of the pack is composed from these: flat fills, one outline colour, round joins.
Coordinates are SVG's own (origin top left, y down) unless a helper says otherwise; `up(h, y)`
turns a y measured upwards from the bottom (the game's convention) into an SVG y.
"""

import math

# One palette for the whole game.
INK = "#3b2b4f"  # outline
WHITE = "#ffffff"
CREAM = "#fff6e3"
SKIN = "#ffd7bd"
SKIN_SHADE = "#f5b997"
BLUSH = "#ff9fae"
LIP = "#e0607a"
MOUTH = "#8a2f4a"
TONGUE = "#ff8fa3"
RED = "#ff5a5f"
ORANGE = "#ff9f43"
YELLOW = "#ffd23f"
GREEN = "#5ccf6a"
DKGREEN = "#2f9e55"
TEAL = "#3ec1c9"
BLUE = "#4aa8ff"
DKBLUE = "#2e66c4"
PURPLE = "#9b6bff"
PINK = "#ff7eb6"
BROWN = "#a8693a"
DKBROWN = "#6b4226"
GINGER = "#e0672b"
GREY = "#c9cfdb"
DKGREY = "#7b8194"
MINT = "#dff6f0"
SKY = "#cfeeff"
FLOOR = "#f6d7a7"
WOOD = "#d99a5b"
BONE = "#fffbea"
TEAR = "#7fd0ff"

FONT = "Comfortaa, DejaVu Sans, sans-serif"


def f(v):
    """A number for an SVG attribute: short, no trailing zeros."""
    if isinstance(v, str):
        return v
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{f(v)}"')
    return " ".join(out)


def style(fill=None, stroke=INK, sw=4, opacity=None, extra=""):
    s = f'fill="{fill or "none"}"'
    if stroke and sw:
        s += f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="round"'
    if opacity is not None:
        s += f' opacity="{f(opacity)}"'
    return s + (" " + extra if extra else "")


def rect(x, y, w, h, r=0, fill=None, stroke=INK, sw=4, **kw):
    return f'<rect {attrs(x=x, y=y, width=w, height=h, rx=r, ry=r)} {style(fill, stroke, sw, **kw)}/>'


def circle(cx, cy, r, fill=None, stroke=INK, sw=4, **kw):
    return f'<circle {attrs(cx=cx, cy=cy, r=r)} {style(fill, stroke, sw, **kw)}/>'


def ellipse(cx, cy, rx, ry, fill=None, stroke=INK, sw=4, rot=0, **kw):
    t = f' transform="rotate({f(rot)} {f(cx)} {f(cy)})"' if rot else ""
    return f'<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry)} {style(fill, stroke, sw, **kw)}{t}/>'


def path(d, fill=None, stroke=INK, sw=4, **kw):
    return f'<path d="{d}" {style(fill, stroke, sw, **kw)}/>'


def line(x1, y1, x2, y2, stroke=INK, sw=4, opacity=None):
    o = f' opacity="{f(opacity)}"' if opacity is not None else ""
    return (f'<line {attrs(x1=x1, y1=y1, x2=x2, y2=y2)} stroke="{stroke}" stroke-width="{f(sw)}" '
            f'stroke-linecap="round"{o}/>')


def poly(points, fill=None, stroke=INK, sw=4, closed=True, **kw):
    d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in points) + (" Z" if closed else "")
    return path(d, fill, stroke, sw, **kw)


def text(x, y, s, size, fill=INK, anchor="middle", weight="bold", stroke=None, sw=0):
    st = f' stroke="{stroke}" stroke-width="{f(sw)}" paint-order="stroke" stroke-linejoin="round"' if stroke else ""
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return (f'<text x="{f(x)}" y="{f(y)}" font-family="{FONT}" font-size="{f(size)}" '
            f'font-weight="{weight}" text-anchor="{anchor}" fill="{fill}"{st}>{s}</text>')


def group(body, tx=0, ty=0, s=1, rot=0, sx=None, sy=None, opacity=None):
    t = []
    if tx or ty:
        t.append(f"translate({f(tx)} {f(ty)})")
    if rot:
        t.append(f"rotate({f(rot)})")
    if sx is not None or sy is not None:
        t.append(f"scale({f(sx if sx is not None else 1)} {f(sy if sy is not None else 1)})")
    elif s != 1:
        t.append(f"scale({f(s)})")
    tr = f' transform="{" ".join(t)}"' if t else ""
    o = f' opacity="{f(opacity)}"' if opacity is not None else ""
    return f"<g{tr}{o}>{body}</g>"


def clip(cid, shape, body):
    return f'<clipPath id="{cid}">{shape}</clipPath><g clip-path="url(#{cid})">{body}</g>'


def doc(w, h, body, background=None):
    bg = f'<rect width="{w}" height="{h}" fill="{background}"/>' if background else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{bg}{body}</svg>\n')


def up(h, y):
    """SVG y of a point y measured upwards from the bottom of a picture h high."""
    return h - y


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r_out, r_in=None, fill=YELLOW, stroke=INK, sw=4, n=5, rot=-90):
    return poly(star_points(cx, cy, r_out, r_in or r_out * 0.48, n, rot), fill, stroke, sw)


def heart_path(cx, cy, s):
    """A heart of width about 2 s centred at (cx, cy)."""
    return (f"M{f(cx)} {f(cy + 0.85 * s)} "
            f"C{f(cx - 1.3 * s)} {f(cy + 0.05 * s)} {f(cx - 1.05 * s)} {f(cy - 0.95 * s)} {f(cx)} {f(cy - 0.45 * s)} "
            f"C{f(cx + 1.05 * s)} {f(cy - 0.95 * s)} {f(cx + 1.3 * s)} {f(cy + 0.05 * s)} {f(cx)} {f(cy + 0.85 * s)} Z")


def blob_path(cx, cy, r, n=9, wobble=0.12, phase=0.0, spikes=0.0):
    """A soft irregular round outline (bacteria, clouds); `spikes` adds little bumps."""
    pts = []
    m = n * 4
    for i in range(m):
        a = 2 * math.pi * i / m
        rr = r * (1 + wobble * math.sin(n * a + phase) + spikes * max(0.0, math.cos(2 * n * a)) ** 6)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return smooth_closed(pts)


def smooth_closed(pts):
    """A closed Catmull-Rom curve through the points, as cubic Beziers."""
    n = len(pts)
    d = f"M{f(pts[0][0])} {f(pts[0][1])}"
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} {f(p2[0])} {f(p2[1])}"
    return d + " Z"


def smooth_open(pts):
    d = f"M{f(pts[0][0])} {f(pts[0][1])}"
    n = len(pts)
    for i in range(n - 1):
        p0 = pts[i - 1] if i > 0 else pts[i]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[i + 2] if i + 2 < n else pts[i + 1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} {f(p2[0])} {f(p2[1])}"
    return d
