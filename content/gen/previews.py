"""Layout previews: the pack's pictures put together as each station places them on a 768 x 1024
window (positions from the stations' layout numbers), to check by eye that the sizes in the
manifest make the layouts hold: the thermometer's end at the lips, the spatula on the tongue, the
needle on the target after the syringe's turn (about the syringe group's centre), the bones on
the legs, the pill's way out over the stomach's gullet, the mouth where a flick lands.

A review aid written next to the contact sheet; the game itself draws the real screens.
"""

import math
import os
import struct
import subprocess

W, H = 768, 1024


class Screen:
    def __init__(self, res):
        self.res = res
        self.parts = []

    def size(self, name):
        with open(os.path.join(self.res, name), "rb") as fh:
            return struct.unpack(">II", fh.read(24)[16:24])

    def add(self, name, x, y, scale=1.0, rot=0.0, anchor=(0.5, 0.5)):
        """Places a picture with its anchor at (x, y), y up; rot in degrees, clockwise."""
        w, h = self.size(name)
        w, h = w * scale, h * scale
        left, top = x - anchor[0] * w, H - (y + (1 - anchor[1]) * h)
        t = f' transform="rotate({rot:.2f} {x:.2f} {H - y:.2f})"' if rot else ""
        href = "resources/" + name.replace(" ", "%20")
        self.parts.append(f'<image x="{left:.2f}" y="{top:.2f}" width="{w:.2f}" height="{h:.2f}" '
                          f'href="{href}" preserveAspectRatio="none"{t}/>')

    def raw(self, svg):
        self.parts.append(svg)

    def svg(self):
        return f'<svg width="{W}" height="{H}" viewBox="0 0 {W} {H}">{"".join(self.parts)}</svg>'


def screens(res, kid):
    k = kid + "_"
    out = {}

    s = Screen(res)
    s.add("1_DocTable/Background.png", W / 2, H / 2)
    s.add(f"Character/{k}face.png", W / 2, H / 2)
    s.add(f"Character/{k}thermometer_expression.png", 0.55 * W, 0.4 * H)
    # the mouth target's corner (0.3 W, 0.1 H), minus (20, -85), then moved by (25, 0)
    s.add("2_Checkup/1_tempratureScene/Thermometer_In_Mouth_II.png", 0.3 * W - 20 + 25, 0.1 * H + 85)
    out["thermometer"] = s

    s = Screen(res)
    s.add("1_DocTable/Background.png", W / 2, H / 2)
    s.add(f"Character/{k}face.png", W / 2, H / 2)
    s.add(f"Character/{k}throat_check_expression.png", 0.5 * W, 0.4 * H)
    s.add("2_Checkup/3_spatulaScene/Spatula.png", 0.3 * W - 50, 0.1 * H + 40, rot=-15)
    s.add("2_Checkup/3_spatulaScene/Bacteria_Mouth_I.png", 0.4 * W, 0.3 * H)
    s.add("2_Checkup/3_spatulaScene/Bacteria_Mouth_II.png", 0.6 * W, 0.3 * H)
    out["throat"] = s

    s = Screen(res)
    s.add("2_Checkup/2_stethScene/Background.png", W / 2, H / 2)
    s.add(f"Character/{k}body.png", W / 2, H / 2)
    mw, mh = s.size("2_Checkup/2_stethScene/ECG_Machine.png")
    s.add("2_Checkup/2_stethScene/ECG_Machine.png", mw / 2, 0.3 * H)
    s.add("2_Checkup/2_stethScene/ECG_Wave.png", 0.6 * mw, 0.3 * H)
    s.add("2_Checkup/2_stethScene/Heart_II.png", 0.6 * W, 0.75 * H)
    sw, sh = s.size("PopupLayer/Steth/4.png")
    # the chest piece's box centre on the heart
    piece = (0.1 * sw - 0.025 * W / 2, 0.375 * sh + 0.025 * H / 2)
    s.add("PopupLayer/Steth/4.png", 0.6 * W + sw / 2 - piece[0], 0.75 * H + sh / 2 - piece[1])
    out["stethoscope"] = s

    s = Screen(res)
    s.add("2_Checkup/4_bloodPressureScene/Background.png", W / 2, H / 2)
    bw, bh = s.size(f"Character/{k}blood_pressure_body.png")
    s.add(f"Character/{k}blood_pressure_body.png", bw / 2, 0.45 * H)
    s.add("2_Checkup/4_bloodPressureScene/Needle.png", 0.85 * bw, 0.35 * bh, rot=150, anchor=(0.65, 0.67))
    s.add("2_Checkup/4_bloodPressureScene/Pump.png", 0.79 * bw, 0.65 * bh)
    out["blood_pressure"] = s

    s = Screen(res)
    s.add(f"Character/{k}status_background.png", W / 2, H / 2)
    for x, y in ((0.35, 0.5), (0.55, 0.57), (0.45, 0.25), (0.52, 0.44), (0.49, 0.77)):
        s.add("3_Status/crosshair_outer.png", x * W, y * H)
        s.add("3_Status/crosshair_inner.png", x * W, y * H)
    out["status"] = s

    s = Screen(res)
    s.add(f"Character/{k}status_background.png", W / 2, H / 2)
    s.raw(f'<rect width="{W}" height="{H}" fill="#000" opacity="0.78"/>')
    s.add(f"Character/{k}skeleton_base.png", W / 2, H / 2)
    s.add("4_Treatment/XRayScene/SkeletonCracked.png", W / 2, H / 2)
    out["xray"] = s

    # bone setting, all ten pieces in place and the cast on, legs moved to 0.6 W
    s = Screen(res)
    s.add("4_Treatment/BoneScene/Background.png", W / 2, H / 2)
    lw, lh = s.size("Character/character_legs.png")
    lx, ly = 0.6 * W - lw / 2, 0.6 * H - lh / 2

    def on_legs(name, fx, fy):
        s.add(name, lx + fx, ly + fy)

    on_legs("Character/character_legs.png", lw / 2, lh / 2)
    targets = [(0.43 * lw, 0.73 * lh), (0.42 * lw, 0.36 * lh), (0.3 * lw, 0.13 * lh)]
    for i, (x, y) in enumerate(targets, 1):
        on_legs(f"4_Treatment/BoneScene/Bone_{i}.png", x, y)
    on_legs("4_Treatment/BoneScene/Bones/big_1.png", *targets[0])
    on_legs("4_Treatment/BoneScene/Bones/big_2.png", *targets[1])
    offsets = [(-135, -5), (-65, -20), (10, -35), (90, -40), (-50, 38), (7, 25), (68, 13), (140, 5)]
    names = [f"lower_{i}" for i in range(1, 5)] + [f"upper_{i}" for i in range(1, 5)]
    for n, (dx, dy) in zip(names, offsets):
        on_legs(f"4_Treatment/BoneScene/Bones/{n}.png", targets[2][0] + dx, targets[2][1] + dy)
    cw, ch = s.size("PopupLayer/Plaster/plaster2.png")
    on_legs("PopupLayer/Plaster/plaster2.png", 0.4 * cw, 0.52 * ch)
    out["bone_setting"] = s

    # bones in the tray, legs at their start
    s = Screen(res)
    s.add("4_Treatment/BoneScene/Background.png", W / 2, H / 2)
    lx0 = W - 0.2 * lw - lw / 2
    s.add("Character/character_legs.png", W - 0.2 * lw, 0.6 * H)
    for i, (x, y) in enumerate(targets, 1):
        s.add(f"4_Treatment/BoneScene/Bone_{i}.png", lx0 + x, ly + y)
    tw, th = s.size("4_Treatment/BoneScene/tray.png")
    s.add("4_Treatment/BoneScene/tray.png", 0.55 * tw, 0.5 * H)
    starts = [("big_1", 115, 360), ("big_2", 230, 480), ("lower_1", 380, 600), ("lower_2", 380, 400),
              ("lower_3", 350, 500), ("lower_4", 295, 300), ("upper_1", 395, 225), ("upper_2", 285, 100),
              ("upper_3", 280, 225), ("upper_4", 355, 150)]
    for n, x, y in starts:
        s.add(f"4_Treatment/BoneScene/Bones/{n}.png", 0.55 * tw - tw / 2 + x, 0.5 * H - th / 2 + y)
    out["bone_tray"] = s

    # injection at the moment the needle goes in: the group turned -130 about its centre
    s = Screen(res)
    s.add("4_Treatment/InjectionScene/Background.png", W / 2, H / 2)
    s.add(f"Character/{k}injection_arm.png", 0.35 * W, 0.5 * H)
    s.add("4_Treatment/InjectionScene/Target_Btn.png", 0.35 * W, 0.45 * H)
    gw, gh = 0.25 * W, 0.75 * H
    gx, gy = 0.65 * W - 1.15 * gw, H / 2.6 - 235
    cx, cy = gx + gw / 2, gy + gh / 2
    group = Screen(res)
    group.add("4_Treatment/InjectionScene/Injection_Liquid.png", gx + 0.5 * gw, gy + 0.45 * gh)
    group.add("4_Treatment/InjectionScene/Injection_Back.png", gx + 0.5 * gw, gy + 0.25 * gh)
    group.add("4_Treatment/InjectionScene/Injection_Top.png", gx + 0.5 * gw, gy + 0.48 * gh)
    s.raw(f'<g transform="rotate(-130 {cx:.2f} {H - cy:.2f})">{"".join(group.parts)}</g>')
    out["injection"] = s

    s = Screen(res)
    s.add("PillMaze/pill_maze_background.png", W / 2, H / 2)
    s.add("PillMaze/maze_1.png", W / 2, H / 2)
    stw, sth = s.size("PillMaze/clean_stomach.png")
    s.add("PillMaze/clean_stomach.png", 0.574 * W, 0.5 * sth)
    s.raw(f'<rect x="{0.574 * W - stw / 2 + 0.85 * stw:.1f}" y="{H - 1.05 * sth:.1f}" width="{0.15 * stw:.1f}" '
          f'height="{0.2 * sth:.1f}" fill="none" stroke="#ff0000" stroke-width="2" stroke-dasharray="4 3"/>')
    s.add("PillMaze/pill-2.png", W / 2 + 236.5, H / 2 - 301)
    out["pill_maze"] = s

    s = Screen(res)
    s.add("PillThrow/pill_throw_background.png", W / 2, H / 2)
    fw, fh = s.size(f"Character/{k}frame_1.png")
    ew, eh = s.size(f"Character/{k}frame_eat.png")
    s.add(f"Character/{k}frame_2.png", W / 2, H / 1.36)
    s.add(f"Character/{k}frame_eat.png", W / 2, H / 1.36 - fh / 2 + fh - eh / 2)
    s.add("PillThrow/pill_3.png", W / 2, H / 7)
    s.add("PillThrow/pill_1.png", W / 2, 0.125 * H + H / 1.5, scale=0.3)
    out["pill_throw"] = s
    return out


def make(out, rsvg):
    """Writes OUT/previews/<screen>_<patient>.png. Returns an exit code."""
    res = os.path.join(out, "resources")
    folder = os.path.join(out, "previews")
    os.makedirs(folder, exist_ok=True)
    count = 0
    for kid in ("fiona", "ben"):
        for name, screen in screens(res, kid).items():
            svg_path = os.path.join(out, f"preview_{name}_{kid}.svg")
            with open(svg_path, "w", encoding="utf-8") as fh:
                fh.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}">{screen.svg()}</svg>\n')
            png = os.path.join(folder, f"{name}_{kid}.png")
            r = subprocess.run([rsvg, "-o", png, svg_path], capture_output=True, text=True)
            if r.returncode != 0:
                print("previews: rsvg-convert failed: " + r.stderr.strip())
                return 1
            count += 1
    print(f"previews: {count} screens in {folder}")
    return 0
