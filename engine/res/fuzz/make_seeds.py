#!/usr/bin/env python3
"""Writes the image fuzzer's seed inputs: small PNGs of every colour type, bit depths from 1 to 16,
a palette with transparency and an interlaced one (standard library only).

usage: make_seeds.py OUTPUT_DIR
"""
import os
import struct
import sys
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, depth, colour, rows, extra=b"", interlace=0):
    """`rows`: the filtered scanline bytes (each starting with its filter byte), already laid out
    for the interlace method."""
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def plain_rows(height, row_bytes, pattern):
    out = b""
    for y in range(height):
        out += bytes([y % 5]) + bytes((pattern + 37 * y + 11 * x) % 256 for x in range(row_bytes))
    return out


def adam7_rows(width, height, bytes_per_pixel):
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
              (0, 1, 1, 2)]
    out = b""
    for x0, y0, dx, dy in passes:
        cols = len(range(x0, width, dx))
        for y in range(y0, height, dy):
            if cols:
                out += b"\x00" + bytes((x * 7 + y * 3) % 256
                                       for x in range(cols * bytes_per_pixel))
    return out


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    seeds = {
        "rgba8.png": png(4, 3, 8, 6, plain_rows(3, 16, 1)),
        "rgb16.png": png(2, 2, 16, 2, plain_rows(2, 12, 2)),
        "grey1.png": png(9, 2, 1, 0, plain_rows(2, 2, 3)),
        "grey-alpha8.png": png(3, 1, 8, 4, plain_rows(1, 6, 4)),
        "palette2.png": png(5, 2, 2, 3, plain_rows(2, 2, 5),
                            chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9])) +
                            chunk(b"tRNS", bytes([0, 128]))),
        "interlaced.png": png(9, 9, 8, 6, adam7_rows(9, 9, 4), interlace=1),
        "one-pixel.png": png(1, 1, 8, 2, b"\x00\x10\x20\x30"),
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
