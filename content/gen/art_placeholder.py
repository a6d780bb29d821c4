"""Fallback drawing for a picture no art module draws yet: a labelled rounded card."""

import hashlib

from registry import picture
from svg import INK, WHITE, doc, rect, text

COLOURS = ["#ff9f43", "#4aa8ff", "#5ccf6a", "#ff7eb6", "#9b6bff", "#3ec1c9", "#ffd23f"]


@picture(r".*\.png")
def placeholder(name, w, h, m):
    c = COLOURS[int(hashlib.md5(name.encode()).hexdigest(), 16) % len(COLOURS)]
    sw = max(2, min(w, h) // 30)
    label = name.rsplit("/", 1)[-1][:-4]
    size = max(8, min(h / 4, w / max(4, len(label)) * 1.6))
    return doc(w, h, rect(sw, sw, w - 2 * sw, h - 2 * sw, min(w, h) / 6, c, INK, sw)
               + text(w / 2, h / 2 + size / 3, label, size, WHITE, stroke=INK, sw=max(1, size / 8)))
