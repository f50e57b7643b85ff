#!/usr/bin/env python3
"""Draws the tick-by-tick view's collapse button (img/<skin>/Size_right.png and Size_right@2x.png):
a chevron pointing right, 14 x 14 pixels a state, two states stacked top to bottom (normal,
pressed), for the dark (black) and the light (white) skin. The button fills its own background, so
the pictures are transparent around the chevron. Pure Python (zlib)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from importlib import import_module  # noqa: E402

write_png = import_module("draw-button-art").write_png

SIZE = 14
# skin folder: (normal chevron, pressed chevron)
SKINS = {"black": ((200, 200, 200), (255, 178, 0)), "white": ((90, 90, 90), (0, 84, 190))}


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return ((px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2) ** 0.5


def coverage(x, y):
    """How much of a 14 x 14 unit pixel the chevron's two strokes cover (0 to 1)."""
    tip, half_width = (9.0, 7.0), 1.1
    d = min(distance_to_segment(x, y, 5.0, 3.0, *tip), distance_to_segment(x, y, 5.0, 11.0, *tip))
    return max(0.0, min(1.0, half_width + 0.5 - d))


def state_rows(colour, scale):
    rows = []
    for py in range(SIZE * scale):
        row = bytearray()
        for px in range(SIZE * scale):
            alpha = coverage((px + 0.5) / scale, (py + 0.5) / scale)
            row += bytes((*colour, int(round(255 * alpha))))
        rows.append(bytes(row))
    return rows


def main(img_folder):
    for skin, (normal, pressed) in SKINS.items():
        folder = os.path.join(img_folder, skin)
        for scale, suffix in ((1, ""), (2, "@2x")):
            rows = state_rows(normal, scale) + state_rows(pressed, scale)
            write_png(os.path.join(folder, f"Size_right{suffix}.png"), rows)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "img"))
