#!/usr/bin/env python3
"""Draws Zellupo's icon - a two-digit display showing 27 - at the sizes desktops ask for (16 to
256 pixels) as PNG files, and at any size as an SVG file, in resources/ (or the folder
given)."""
import struct
import sys
import zlib
from pathlib import Path

# Layers on a 256 x 256 canvas, painted in order: (x, y, w, h, corner radius, RGBA).
SHAPES = [
    (8, 40, 240, 176, 24, (0x50, 0x50, 0x50, 255)),
    (16, 48, 224, 160, 18, (0xC0, 0xC0, 0xC0, 255)),
    (16, 48, 224, 12, 6, (0xF0, 0xF0, 0xF0, 255)),
    (36, 72, 80, 112, 0, (0x80, 0x80, 0x80, 255)),
    (40, 76, 72, 104, 0, (0xD8, 0xD8, 0xD8, 255)),
    (140, 72, 80, 112, 0, (0x80, 0x80, 0x80, 255)),
    (144, 76, 72, 104, 0, (0xD8, 0xD8, 0xD8, 255)),
    # 2
    (56, 82, 40, 12, 0, (0, 0, 0, 255)), (84, 94, 12, 28, 0, (0, 0, 0, 255)),
    (56, 122, 40, 12, 0, (0, 0, 0, 255)), (56, 134, 12, 28, 0, (0, 0, 0, 255)),
    (56, 162, 40, 12, 0, (0, 0, 0, 255)),
    # 7
    (160, 82, 40, 12, 0, (0, 0, 0, 255)), (188, 94, 12, 80, 0, (0, 0, 0, 255)),
]
SAMPLES = 4
SIZES = (16, 24, 32, 48, 64, 128, 256)


def inside(shape, x, y):
    sx, sy, w, h, r, _ = shape
    if not (sx <= x < sx + w and sy <= y < sy + h):
        return False
    cx = min(max(x, sx + r), sx + w - r)
    cy = min(max(y, sy + r), sy + h - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def render(size):
    scale = 256 / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) * scale
                    y = (py + (sy + 0.5) / SAMPLES) * scale
                    colour = (0, 0, 0, 0)
                    for shape in SHAPES:
                        if inside(shape, x, y):
                            colour = shape[5]
                    for i in range(4):
                        acc[i] += colour[i]
            row += bytes(round(v / SAMPLES ** 2) for v in acc)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def svg():
    """The same layers as vector shapes on the 256 x 256 canvas."""
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">']
    for x, y, w, h, r, (red, green, blue, alpha) in SHAPES:
        corner = f' rx="{r}"' if r else ""
        opacity = f' fill-opacity="{alpha / 255:.3f}"' if alpha != 255 else ""
        lines.append(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}"{corner}'
                     f' fill="#{red:02x}{green:02x}{blue:02x}"{opacity}/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "resources")
    for size in SIZES:
        (out / f"zellupo-{size}.png").write_bytes(png(size, render(size)))
    (out / "zellupo.svg").write_text(svg())
