#!/usr/bin/env python3
"""Draws the tick lists' change arrows (img/png/<id>.png and <id>@2x.png), 7 x 13 pixels: an
arrow head over a stem, up or down, in the rise and the fall colours of both colour modes. 5645 up
and 5647 down where red rises, 589 up and 590 down where green rises. Pure Python (zlib)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from importlib import import_module  # noqa: E402

write_png = import_module("draw-button-art").write_png

WIDTH, HEIGHT = 7, 13
RED, GREEN = (215, 50, 50), (67, 180, 49)
# id: (colour, points up)
ARROWS = {5645: (RED, True), 5647: (GREEN, False), 589: (GREEN, True), 590: (RED, False)}


def covered(x, y, up):
    """True when the pixel centre (in 7 x 13 units) lies on the arrow."""
    if not up:
        y = HEIGHT - y
    head = 4.5
    if y <= head:
        half = (WIDTH / 2) * (y / head)
        return abs(x - WIDTH / 2) <= half
    return abs(x - WIDTH / 2) <= 1.2 and y <= HEIGHT - 0.5


def rows_of(colour, up, scale):
    rows = []
    for py in range(HEIGHT * scale):
        row = bytearray()
        for px in range(WIDTH * scale):
            x, y = (px + 0.5) / scale, (py + 0.5) / scale
            row += bytes((*colour, 255)) if covered(x, y, up) else bytes((0, 0, 0, 0))
        rows.append(bytes(row))
    return rows


def main(folder):
    for picture, (colour, up) in ARROWS.items():
        write_png(os.path.join(folder, f"{picture}.png"), rows_of(colour, up, 1))
        write_png(os.path.join(folder, f"{picture}@2x.png"), rows_of(colour, up, 2))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "img", "png"))
