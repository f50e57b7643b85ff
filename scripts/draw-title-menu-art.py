#!/usr/bin/env python3
"""Draws the pictures of the chart title bar's overflow menu (img/res/<id>.png and <id>@2x.png),
16 x 16 pixels on a transparent ground, in one mid blue that reads on light and dark menus:
606 the drawing tools (a pencil), 607 page left, 608 page right, 609 zoom out, 610 zoom in,
670 the cross-hair. Edges are smoothed by sampling each pixel 4 x 4 times. Pure Python (zlib)."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from importlib import import_module  # noqa: E402

write_png = import_module("draw-button-art").write_png

SIZE = 16
COLOUR = (58, 120, 196)
SAMPLES = 4


def near_segment(x, y, ax, ay, bx, by, half_width):
    """True when the point lies within half_width of the segment from a to b."""
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= half_width


def on_ring(x, y, cx, cy, radius, half_width):
    return abs(math.hypot(x - cx, y - cy) - radius) <= half_width


def page(x, y, right):
    """A triangle pointing left or right."""
    if not right:
        x = SIZE - x
    return 5 <= x <= 12 and abs(y - 8) <= (12 - x) * 5 / 7


def magnifier(x, y, plus):
    if on_ring(x, y, 6.5, 6.5, 4.5, 0.8) or near_segment(x, y, 9.8, 9.8, 14.2, 14.2, 1.1):
        return True
    if near_segment(x, y, 4.5, 6.5, 8.5, 6.5, 0.6):
        return True
    return plus and near_segment(x, y, 6.5, 4.5, 6.5, 8.5, 0.6)


def cross_hair(x, y):
    across = near_segment(x, y, 1, 8, 15, 8, 0.6) or near_segment(x, y, 8, 1, 8, 15, 0.6)
    return across or on_ring(x, y, 8, 8, 3.5, 0.6)


def pencil(x, y):
    return near_segment(x, y, 5, 11, 12.5, 3.5, 1.8) or near_segment(x, y, 2.5, 13.5, 5, 11, 0.9)


PICTURES = {
    606: pencil,
    607: lambda x, y: page(x, y, False),
    608: lambda x, y: page(x, y, True),
    609: lambda x, y: magnifier(x, y, False),
    610: lambda x, y: magnifier(x, y, True),
    670: cross_hair,
}


def rows_of(shape, scale):
    rows = []
    for py in range(SIZE * scale):
        row = bytearray()
        for px in range(SIZE * scale):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / scale
                    y = (py + (sy + 0.5) / SAMPLES) / scale
                    hits += 1 if shape(x, y) else 0
            row += bytes((*COLOUR, round(255 * hits / (SAMPLES * SAMPLES))))
        rows.append(bytes(row))
    return rows


def main(folder):
    for picture, shape in PICTURES.items():
        write_png(os.path.join(folder, f"{picture}.png"), rows_of(shape, 1))
        write_png(os.path.join(folder, f"{picture}@2x.png"), rows_of(shape, 2))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "img", "res"))
