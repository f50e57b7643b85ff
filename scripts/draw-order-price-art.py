#!/usr/bin/env python3
"""Draws the direction marks of the pending-order list's price cells (img/png/<id>.png and
<id>@2x.png): a mark beside an order price that waits above the market (up) or below it (down),
471 up and 472 down for the dark theme, 678 up and 679 down for the light theme. Uses the shapes
of resources/img/tools/make_artwork.py."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "img", "tools"))
import make_artwork as art  # noqa: E402

# Quiet marks that read on each theme's rows without taking the rise and fall colours.
DARK_THEME_MARK = (150, 172, 204)
LIGHT_THEME_MARK = (70, 96, 140)


def mark(up, colour):
    def draw(c):
        if up:
            c.polygon([(4.5, 1.5), (8.5, 8.5), (0.5, 8.5)], colour)
        else:
            c.polygon([(0.5, 1.5), (8.5, 1.5), (4.5, 8.5)], colour)
    return draw


def main():
    art.save("png", "471", 9, 10, mark(True, DARK_THEME_MARK))
    art.save("png", "472", 9, 10, mark(False, DARK_THEME_MARK))
    art.save("png", "678", 9, 10, mark(True, LIGHT_THEME_MARK))
    art.save("png", "679", 9, 10, mark(False, LIGHT_THEME_MARK))


if __name__ == "__main__":
    main()
