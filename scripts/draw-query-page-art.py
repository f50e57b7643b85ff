#!/usr/bin/env python3
"""Draws the query page bar's go button background (img/res/1681.png and 1681@2x.png), 60 x 18:
a light raised face for the bar's grey, with a grey frame whose corner pixels are magenta (the
button leaves the key colour of its edges transparent). The button keeps 8 pixels at each edge
and stretches the middle. Uses the shapes of resources/img/tools/make_artwork.py."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "img", "tools"))
import make_artwork as art  # noqa: E402

WIDTH, HEIGHT = 60, 18
TOP = (252, 252, 250)
BOTTOM = (218, 216, 208)
EDGE = (120, 120, 116)


def go_button(c):
    c.gradient(0, 0, WIDTH, HEIGHT, TOP, BOTTOM)
    c.frame(0, 0, WIDTH, HEIGHT, EDGE)
    s = c.scale
    for x, y in ((0, 0), (WIDTH * s - 1, 0), (0, HEIGHT * s - 1), (WIDTH * s - 1, HEIGHT * s - 1)):
        c.px[y * c.w + x] = list(art.MAGENTA)


def main():
    art.save("res", "1681", WIDTH, HEIGHT, go_button)


if __name__ == "__main__":
    main()
