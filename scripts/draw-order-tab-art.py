#!/usr/bin/env python3
"""Draws the order dialog's header tab pictures of the dark theme (img/res/<id>.png and
<id>@2x.png), 120 x 30, stretched across each tab: 490 the active tab (drawing code 94), which runs
into the dialog's body, and 488 an inactive tab (drawing code 95), in the header band's colour.
The top corners are magenta, left out when the picture is drawn. Uses the shapes of
resources/img/tools/make_artwork.py."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "img", "tools"))
import make_artwork as art  # noqa: E402

WIDTH = 120
HEIGHT = 30
# The dark theme's dialog body, header band, frame edge and accent (ui/TradeSkin.cpp).
BODY = (36, 38, 43)
BODY_TOP = (48, 51, 58)
BAND = (24, 26, 30)
BAND_TOP = (30, 32, 37)
EDGE = (68, 72, 80)
ACCENT = (66, 110, 176)


def keyed_top_corners(c):
    for x in (0, WIDTH - 1):
        c.fill(x, 0, 1, 1, art.MAGENTA)


def active_tab(c):
    c.hard_edges = True
    c.gradient(0, 0, WIDTH, HEIGHT, BODY_TOP, BODY)
    c.fill(0, 0, WIDTH, 2, ACCENT)
    c.fill(0, 0, 1, HEIGHT, EDGE)
    c.fill(WIDTH - 1, 0, 1, HEIGHT, EDGE)
    keyed_top_corners(c)


def inactive_tab(c):
    c.hard_edges = True
    c.gradient(0, 0, WIDTH, HEIGHT, BAND_TOP, BAND)
    c.fill(0, HEIGHT - 1, WIDTH, 1, EDGE)
    keyed_top_corners(c)


def main():
    art.save("res", "490", WIDTH, HEIGHT, active_tab)
    art.save("res", "488", WIDTH, HEIGHT, inactive_tab)


if __name__ == "__main__":
    main()
