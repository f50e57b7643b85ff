#!/usr/bin/env python3
"""Draws the pictures of the K-line chart's trade-line labels, each with its @2x form:
img/white/ and img/black/: KLineOrderFrame.png, the label's frame (100 x 20), and
KLineOrderFrameMove.png, the frame of a dragged copy's label, for the light and the dark theme;
img/KLineOrderSet.png, the settings icon at the label's left end (18 x 18), two states stacked:
normal (a grey gear) and hovered (a white gear on a blue cell). Pure Python (zlib)."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from importlib import import_module  # noqa: E402

write_png = import_module("draw-button-art").write_png

FRAME_WIDTH, FRAME_HEIGHT = 100, 20
ICON_SIZE = 18
SAMPLES = 4  # per pixel side, for smooth edges
LINE = (236, 122, 0)
GHOST = (255, 0, 255)
# folder: {picture: (border, fill)}
FRAMES = {
    "white": {"KLineOrderFrame": (LINE, (255, 255, 255)), "KLineOrderFrameMove": (GHOST, (255, 236, 255))},
    "black": {"KLineOrderFrame": (LINE, (40, 40, 40)), "KLineOrderFrameMove": (GHOST, (56, 28, 56))},
}
GEAR_NORMAL = (150, 150, 150)
GEAR_HOVERED = (255, 255, 255)
HOVER_CELL = (64, 132, 214)


def inside_rounded(x, y, width, height, radius):
    """True when (x, y) lies in the rectangle (0, 0, width, height) with rounded corners."""
    cx = min(max(x, radius), width - radius)
    cy = min(max(y, radius), height - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and 0 <= x <= width and 0 <= y <= height


def frame_colour(x, y, border, fill):
    """The frame at (x, y) in 1x units: a 1-unit border with rounded corners round the fill."""
    if not inside_rounded(x, y, FRAME_WIDTH, FRAME_HEIGHT, 2.5):
        return None
    if inside_rounded(x - 1, y - 1, FRAME_WIDTH - 2, FRAME_HEIGHT - 2, 1.5):
        return fill
    return border


def on_gear(x, y):
    """True when (x, y) in 1x units of the 18 x 18 icon lies on the gear: eight teeth round a ring."""
    dx, dy = x - ICON_SIZE / 2, y - ICON_SIZE / 2
    r = math.hypot(dx, dy)
    angle = math.atan2(dy, dx)
    tooth = math.cos(angle * 8) > 0.3
    outer = 7.0 if tooth else 5.2
    return 2.2 <= r <= outer


def icon_colour(x, y, hovered):
    if on_gear(x, y):
        return GEAR_HOVERED if hovered else GEAR_NORMAL
    if hovered and inside_rounded(x, y, ICON_SIZE, ICON_SIZE, 3):
        return HOVER_CELL
    return None


def rows_of(colour_at, width, height, scale):
    """RGBA rows of a picture width x height (1x units) at `scale`, each pixel the mean of its samples."""
    rows = []
    for py in range(height * scale):
        row = bytearray()
        for px in range(width * scale):
            total = [0, 0, 0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = colour_at((px + (sx + 0.5) / SAMPLES) / scale, (py + (sy + 0.5) / SAMPLES) / scale)
                    if colour is not None:
                        covered += 1
                        total = [t + c for t, c in zip(total, colour)]
            if covered == 0:
                row += bytes((0, 0, 0, 0))
            else:
                alpha = round(255 * covered / (SAMPLES * SAMPLES))
                row += bytes([round(t / covered) for t in total] + [alpha])
        rows.append(bytes(row))
    return rows


def main(folder):
    for style, pictures in FRAMES.items():
        for picture, (border, fill) in pictures.items():
            for scale, suffix in ((1, ""), (2, "@2x")):
                rows = rows_of(lambda x, y: frame_colour(x, y, border, fill), FRAME_WIDTH, FRAME_HEIGHT, scale)
                write_png(os.path.join(folder, style, f"{picture}{suffix}.png"), rows)
    for scale, suffix in ((1, ""), (2, "@2x")):
        rows = []
        for hovered in (False, True):
            rows += rows_of(lambda x, y: icon_colour(x, y, hovered), ICON_SIZE, ICON_SIZE, scale)
        write_png(os.path.join(folder, f"KLineOrderSet{suffix}.png"), rows)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "img"))
