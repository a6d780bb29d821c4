#!/usr/bin/env python3
"""Generates the content pack from the manifest.

    build.py --manifest content/manifest --out BUILD/content [--rsvg rsvg-convert] [--jobs N]
    build.py --manifest content/manifest --out BUILD/content --contact-sheet

The second form draws OUT/contact_sheet.png (every picture, labelled) and OUT/previews/ (the
pictures put together as the stations place them; see previews.py).

Writes every file the manifest lists under OUT/resources/<name>: pictures are drawn as SVG
(kept under OUT/svg/) and rasterised with rsvg-convert, several at a time; particle definitions
are written as plists with their textures embedded; sounds are synthesised; the font is copied.
Beside them, OUT/resources/picture_sizes.txt lists every picture's size (name | WxH): the game
draws a stand-in of that size for a picture that is missing or cannot be decoded.
Only what changed is redone: a picture whose SVG text is unchanged and whose PNG exists is not
rasterised again, and a sound or plist whose generator source is unchanged is not rebuilt.
Fails (exit 1) when a picture's size differs from the manifest's or a file could not be made.
Standard library only.
"""

import argparse
import concurrent.futures
import hashlib
import os
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import registry  # noqa: E402
import art_common  # noqa: E402,F401  (registers drawings)
import art_clinic  # noqa: E402,F401
import art_checkup  # noqa: E402,F401
import art_treatment  # noqa: E402,F401
import particles  # noqa: E402
import sounds  # noqa: E402
import contact_sheet  # noqa: E402
import previews  # noqa: E402

# The engine's name for the index (engine/res/PictureIndex.h).
PICTURE_INDEX = "picture_sizes.txt"

FONT_SOURCES = [
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
]


class Entry:
    def __init__(self, name, size, why, line):
        self.name, self.size, self.why, self.line = name, size, why, line


def read_manifest(path):
    entries = []
    with open(path, encoding="utf-8") as fh:
        for no, raw in enumerate(fh, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            parts = [p.strip() for p in line.split("|")]
            if len(parts) != 3:
                raise SystemExit(f"manifest:{no}: expected 'name | size | why'")
            name, size, why = parts
            if size == "-":
                dims = None
            else:
                w, h = size.split("x")
                dims = (int(w), int(h))
            entries.append(Entry(name, dims, why, no))
    return entries


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def write_if_changed(path, data):
    """Writes `data` (bytes) unless the file already holds exactly that. True when written."""
    try:
        with open(path, "rb") as fh:
            if fh.read() == data:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as fh:
        fh.write(data)
    os.replace(tmp, path)
    return True


def source_key(*modules):
    h = hashlib.sha256()
    for m in modules:
        with open(m.__file__, "rb") as fh:
            h.update(fh.read())
    return h.hexdigest()


def rasterise(rsvg, svg_path, png_path, w, h):
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    tmp = png_path + ".tmp.png"
    r = subprocess.run([rsvg, "-w", str(w), "-h", str(h), "-f", "png", "-o", tmp, svg_path],
                       capture_output=True, text=True)
    if r.returncode != 0:
        return f"{svg_path}: rsvg-convert failed: {r.stderr.strip()}"
    os.replace(tmp, png_path)
    return None


def build(args):
    entries = read_manifest(args.manifest)
    res = os.path.join(args.out, "resources")
    svgdir = os.path.join(args.out, "svg")
    cache = os.path.join(args.out, "cache")
    errors = []

    # Pictures: draw every SVG (cheap), rasterise the ones that changed (in parallel).
    jobs = []
    for e in entries:
        if not e.name.endswith(".png"):
            continue
        if e.size is None:
            errors.append(f"manifest:{e.line}: {e.name} has no size")
            continue
        fn, m = registry.drawer_for(e.name)
        if fn is None:
            errors.append(f"manifest:{e.line}: no drawing for {e.name}")
            continue
        w, h = e.size
        svg = fn(e.name, w, h, m)
        svg_path = os.path.join(svgdir, e.name[:-4] + ".svg")
        png_path = os.path.join(res, e.name)
        changed = write_if_changed(svg_path, svg.encode("utf-8"))
        if changed or not os.path.exists(png_path) or png_size(png_path) != (w, h):
            jobs.append((svg_path, png_path, w, h))
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for err in pool.map(lambda j: rasterise(args.rsvg, *j), jobs):
            if err:
                errors.append(err)
    print(f"content: {len(jobs)} picture(s) rasterised")

    for e in entries:
        if e.name.endswith(".png") and e.size:
            p = os.path.join(res, e.name)
            got = png_size(p) if os.path.exists(p) else None
            if got != e.size:
                errors.append(f"{e.name}: {got} but the manifest says {e.size}")

    # The picture index beside the pack: the game draws a stand-in of this size for a picture
    # that is missing or broken, so that its button and its layout survive.
    index = ["# Every picture of the content pack and its size in pixels (name | WxH), written by",
             "# the build from content/manifest."]
    index += [f"{e.name} | {e.size[0]}x{e.size[1]}" for e in entries
              if e.name.endswith(".png") and e.size]
    write_if_changed(os.path.join(res, PICTURE_INDEX), ("\n".join(index) + "\n").encode())

    # Particle definitions (after their textures exist).
    key = source_key(particles)
    for e in entries:
        if e.name.endswith(".plist"):
            out = os.path.join(res, e.name)
            stamp = os.path.join(cache, e.name + ".key")
            if os.path.exists(out) and _read(stamp) == key and not _newer_texture(res, out):
                continue
            try:
                data = particles.make(e.name, res)
            except Exception as ex:  # a broken definition must fail the build, with its name
                errors.append(f"{e.name}: {ex}")
                continue
            write_if_changed(out, data)
            write_if_changed(stamp, key.encode())

    # Sounds, in parallel processes (pure Python synthesis is the slow part of the pack).
    key = source_key(sounds)
    todo = []
    for e in entries:
        if e.name.endswith(".wav"):
            out = os.path.join(res, e.name)
            stamp = os.path.join(cache, e.name + ".key")
            if os.path.exists(out) and _read(stamp) == key:
                continue
            todo.append(e.name)
    if todo:
        with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as pool:
            for name, result in zip(todo, pool.map(sounds.make_safe, todo)):
                if isinstance(result, str):
                    errors.append(f"{name}: {result}")
                    continue
                write_if_changed(os.path.join(res, name), result)
                write_if_changed(os.path.join(cache, name + ".key"), key.encode())
    print(f"content: {len(todo)} sound(s) synthesised")

    for e in entries:
        if e.name.endswith(".ttf"):
            src = next((p for p in FONT_SOURCES if os.path.exists(p)), None)
            if not src:
                errors.append(f"{e.name}: no font source found ({', '.join(FONT_SOURCES)})")
                continue
            out = os.path.join(res, e.name)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            if not os.path.exists(out) or os.path.getsize(out) != os.path.getsize(src):
                shutil.copyfile(src, out)

    for e in entries:
        if not os.path.exists(os.path.join(res, e.name)):
            errors.append(f"{e.name}: was not written")
    if errors:
        for err in errors:
            print("content: error: " + err, file=sys.stderr)
        return 1
    print(f"content: {len(entries)} files in {res}")
    return 0


def _read(path):
    try:
        with open(path) as fh:
            return fh.read()
    except OSError:
        return None


def _newer_texture(res, plist_path):
    t = os.path.getmtime(plist_path)
    d = os.path.join(res, "Particles")
    return any(n.endswith(".png") and os.path.getmtime(os.path.join(d, n)) > t for n in os.listdir(d))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--rsvg", default="rsvg-convert")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 2))
    ap.add_argument("--contact-sheet", action="store_true")
    args = ap.parse_args()
    if args.contact_sheet:
        entries = read_manifest(args.manifest)
        names = [(e.name, e.size) for e in entries if e.name.endswith(".png")]
        return contact_sheet.make(names, args.out, args.rsvg) or previews.make(args.out, args.rsvg)
    return build(args)


if __name__ == "__main__":
    sys.exit(main())
