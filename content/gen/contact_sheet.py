"""The contact sheet: every picture of the pack at small size on one labelled PNG."""

import os
import subprocess

from svg import FONT, INK, doc, rect

CELL_W, CELL_H, THUMB, COLS = 190, 200, 160, 12


def make(names, out, rsvg):
    """names: [(content name, (w, h))]. Writes OUT/contact_sheet.png; returns an exit code."""
    rows = (len(names) + COLS - 1) // COLS
    w, h = COLS * CELL_W, rows * CELL_H
    body = []
    for i, (name, (pw, ph)) in enumerate(names):
        x0, y0 = (i % COLS) * CELL_W, (i // COLS) * CELL_H
        s = min(THUMB / pw, THUMB / ph, 1.0)
        tw, th = pw * s, ph * s
        tx, ty = x0 + (CELL_W - tw) / 2, y0 + 6 + (THUMB - th) / 2
        body.append(rect(x0 + 4, y0 + 4, CELL_W - 8, CELL_H - 8, 8, "#eef1f6", "#b9c0cf", 1))
        # A checker board shows where a picture is transparent.
        body.append(f'<rect x="{tx:.1f}" y="{ty:.1f}" width="{tw:.1f}" height="{th:.1f}" fill="url(#chk)"/>')
        href = "resources/" + name.replace(" ", "%20")
        body.append(f'<image x="{tx:.1f}" y="{ty:.1f}" width="{tw:.1f}" height="{th:.1f}" href="{href}" '
                    'preserveAspectRatio="none"/>')
        label = name.split("/", 1)[-1]
        if len(label) > 30:
            label = "…" + label[-29:]
        body.append(f'<text x="{x0 + CELL_W / 2:.1f}" y="{y0 + CELL_H - 14}" font-family="{FONT}" '
                    f'font-size="11" text-anchor="middle" fill="{INK}">{label}</text>')
    defs = ('<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
            '<rect width="16" height="16" fill="#ffffff"/><rect width="8" height="8" fill="#d9dde6"/>'
            '<rect x="8" y="8" width="8" height="8" fill="#d9dde6"/></pattern></defs>')
    svg_path = os.path.join(out, "contact_sheet.svg")
    with open(svg_path, "w", encoding="utf-8") as fh:
        fh.write(doc(w, h, defs + "".join(body), background="#ffffff"))
    png = os.path.join(out, "contact_sheet.png")
    r = subprocess.run([rsvg, "-o", png, svg_path], capture_output=True, text=True)
    if r.returncode != 0:
        print("contact_sheet: rsvg-convert failed: " + r.stderr.strip())
        return 1
    print(f"contact_sheet: {png} ({len(names)} pictures)")
    return 0
