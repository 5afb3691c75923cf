#!/usr/bin/env python3
"""Draws the digit strip of the number displays: eleven cells of 14 x 20 pixels, the digits
0 to 9 and a blank, black seven-segment digits on a grey tile with a light upper edge and a
dark lower edge. Writes resources/digits.png and, at twice the size for 200 % scaling,
resources/digits@2x.png, both as 16-colour (4-bit palette) PNG files."""
import struct
import sys
import zlib
from pathlib import Path

CELL_W, CELL_H, CELLS = 14, 20, 11
GREY, LIGHT, DARK, BLACK = 0, 1, 2, 3
PALETTE = [(0xC0, 0xC0, 0xC0), (0xFF, 0xFF, 0xFF), (0x80, 0x80, 0x80), (0x00, 0x00, 0x00)]

# Segment rectangles (x, y, width, height) inside one cell.
SEGMENTS = {
    "a": (5, 2, 4, 2), "b": (9, 4, 2, 5), "c": (9, 11, 2, 5), "d": (5, 16, 4, 2),
    "e": (3, 11, 2, 5), "f": (3, 4, 2, 5), "g": (5, 9, 4, 2),
}
DIGITS = ["abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg", ""]


def strip(scale):
    width, height = CELL_W * CELLS * scale, CELL_H * scale
    pixels = [[GREY] * width for _ in range(height)]
    for cell, segments in enumerate(DIGITS):
        left = cell * CELL_W * scale
        for x in range(left, left + CELL_W * scale):
            for y in range(scale):
                pixels[y][x] = LIGHT
                pixels[height - 1 - y][x] = DARK
        for name in segments:
            sx, sy, sw, sh = (v * scale for v in SEGMENTS[name])
            for y in range(sy, sy + sh):
                for x in range(left + sx, left + sx + sw):
                    pixels[y][x] = BLACK
    return width, height, pixels


def png(width, height, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b""
    for row in pixels:
        packed = bytes((row[i] << 4) | (row[i + 1] if i + 1 < width else 0) for i in range(0, width, 2))
        rows += b"\x00" + packed
    palette = b"".join(bytes(c) for c in PALETTE) + b"\x00\x00\x00" * (16 - len(PALETTE))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0))
            + chunk(b"PLTE", palette) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "resources")
    (out / "digits.png").write_bytes(png(*strip(1)))
    (out / "digits@2x.png").write_bytes(png(*strip(2)))
