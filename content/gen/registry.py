"""Which function draws which picture.

Art modules register a drawing function for a content name or a regular expression over names:

    @picture(r"Cross/BaseScene/button_(home|menu)\\.png")
    def column_button(name, w, h, m): ...   # m: the match; returns the SVG document text

The first registered pattern that matches the whole name wins.
"""

import re

_PICTURES = []


def picture(pattern):
    rx = re.compile(pattern)

    def deco(fn):
        _PICTURES.append((rx, fn))
        return fn

    return deco


def drawer_for(name):
    for rx, fn in _PICTURES:
        m = rx.fullmatch(name)
        if m:
            return fn, m
    return None, None
