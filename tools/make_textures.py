#!/usr/bin/env python3
"""Writes the small pattern textures under assets/Resources/Textures (plain PNG, no dependencies)."""
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "Resources" / "Textures"


def write_png(path, width, height, pixel, alpha=False):
    """`pixel(x, y)` gives (r, g, b), or (r, g, b, a) with `alpha`; y counts down from the top row."""
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                     chunk(b"IEND", b""))


def planks(x, y):
    # Four planks across, dark seams between them, a gentle grain along each.
    plank, along = divmod(x, 16)
    if along == 0:
        return (70, 45, 25)
    shade = (plank * 37 % 5) * 6 + ((y * 7 + plank * 13) % 11 < 2) * -14 + (y // 3 % 2) * 4
    return (150 + shade, 105 + shade, 62 + shade // 2)


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    write_png(OUT / "Planks.png", 64, 64, planks)
    print(OUT / "Planks.png")
