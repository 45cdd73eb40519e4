#!/usr/bin/env python3
"""Writes the interface's placeholder sprite images under assets/Resources/Ui/Textures (plain PNG)."""
import math
import pathlib

from make_textures import write_png

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "Resources" / "Ui" / "Textures"

PANEL_SIZE = 32
# Corner radius and frame width in pixels; the panel's sprite borders (6 px) cover both.
RADIUS = 5
FRAME = 2


def panel(x, y):
    # Distance inwards from the rounded outline, at the pixel's centre.
    px, py = x + 0.5, y + 0.5
    cx = min(max(px, RADIUS), PANEL_SIZE - RADIUS)
    cy = min(max(py, RADIUS), PANEL_SIZE - RADIUS)
    if (cx, cy) != (px, py):
        inside = RADIUS - math.hypot(px - cx, py - cy)
    else:
        inside = min(px, py, PANEL_SIZE - px, PANEL_SIZE - py)
    coverage = max(0.0, min(1.0, inside + 0.5))
    if inside < FRAME:
        return (235, 235, 230, round(255 * coverage))
    # A dark, slightly see-through body, so the world shows faintly behind a long action.
    return (22, 26, 30, 215)


def fill_bar(x, y):
    # White, to be tinted by the image's colour; a little lighter along the top.
    shade = 255 - y * 8
    return (shade, shade, shade, 255)


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    write_png(OUT / "Panel.png", PANEL_SIZE, PANEL_SIZE, panel, alpha=True)
    write_png(OUT / "FillBar.png", 32, 8, fill_bar, alpha=True)
    print(OUT / "Panel.png")
    print(OUT / "FillBar.png")
