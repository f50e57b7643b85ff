#!/usr/bin/env python3
"""Draws the pictures of the positions panel's account strip and of the contract specification's
tier table, each also at twice the size (<name>@2x.png):

- the eye button that hides the amounts (img/png/<id>.png, 20 x 20 state pictures stacked top to
  bottom: normal, pressed, hover, disabled): 654 the open eye of the light theme (four states),
  662 its closed eye (three states), 659 the dark theme's eye (four states). The light theme's
  eyes are a mid blue that also reads on the dark theme's strip, where the eye button shows them
  once it was pressed;
- the demo broker's deposit button (company/1/img/gofront_black.png and gofront_white.png, named
  by [INDENT] gofrontimage_black and gofrontimage_white of its server settings; four 20 x 20
  states): a coin with a plus;
- the expander of a tiered margin (img/cell-right-btn.png): two 12 x 12 pictures stacked, the
  expanded (an arrow pointing down) above the collapsed (an arrow pointing right).

Uses the shapes of resources/img/tools/make_artwork.py."""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "img", "tools"))
import make_artwork as art  # noqa: E402

SIZE = 20

# Glyph colours of the states: normal, pressed, hover, disabled.
LIGHT_EYE = [(52, 128, 230), (30, 90, 180), (92, 160, 245), (160, 166, 172)]
DARK_EYE = [(196, 200, 206), (150, 154, 160), (255, 255, 255), (96, 96, 100)]
DEPOSIT_LIGHT = [(214, 150, 20), (170, 112, 8), (240, 180, 40), (170, 170, 170)]
DEPOSIT_DARK = [(240, 184, 52), (200, 146, 24), (255, 210, 90), (100, 100, 100)]


def lens_points(cx, cy, half_width, half_height, steps=24):
    """The outline of an eye: two arcs meeting at the corners."""
    upper = [(cx - half_width + 2 * half_width * i / steps,
              cy - half_height * math.sin(math.pi * i / steps)) for i in range(steps + 1)]
    lower = [(cx + half_width - 2 * half_width * i / steps,
              cy + half_height * math.sin(math.pi * i / steps)) for i in range(steps + 1)]
    return upper + lower


def outline(c, points, colour, width=1.3):
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        c.line(x0, y0, x1, y1, colour, width)


def open_eye(c, top, colour):
    cx, cy = SIZE / 2, top + SIZE / 2
    outline(c, lens_points(cx, cy, 8, 5), colour)
    c.disc(cx, cy, 2.6, colour)


def closed_eye(c, top, colour):
    cx, cy = SIZE / 2, top + SIZE / 2 - 1
    # The lowered lid and its lashes.
    lid = [(cx - 8 + 16 * i / 16, cy + 4 * math.sin(math.pi * i / 16)) for i in range(17)]
    for (x0, y0), (x1, y1) in zip(lid, lid[1:]):
        c.line(x0, y0, x1, y1, colour, 1.3)
    for t in (0.2, 0.5, 0.8):
        x = cx - 8 + 16 * t
        y = cy + 4 * math.sin(math.pi * t)
        c.line(x, y, x + (t - 0.5) * 3, y + 3, colour, 1.1)


def coin(c, top, colour):
    cx, cy = SIZE / 2, top + SIZE / 2
    c.ring(cx, cy, 8.5, 7.0, colour)
    c.fill(9, top + 6, 2, 8, colour)
    c.fill(6, top + 9, 8, 2, colour)


def states(glyph, colours):
    def draw(c):
        for index, colour in enumerate(colours):
            glyph(c, index * SIZE, colour)
    return draw


def expander(c):
    colour = (65, 133, 238)
    # Expanded: the arrow points down at the rows it shows.
    c.polygon([(2.5, 4), (9.5, 4), (6, 8.5)], colour)
    # Collapsed: the arrow points right.
    c.polygon([(4, 14.5), (8.5, 18), (4, 21.5)], colour)


def main():
    art.save("png", "654", SIZE, SIZE * 4, states(open_eye, LIGHT_EYE))
    art.save("png", "662", SIZE, SIZE * 3, states(closed_eye, LIGHT_EYE[:3]))
    art.save("png", "659", SIZE, SIZE * 4, states(open_eye, DARK_EYE))
    brand = os.path.join("..", "company", "1", "img")
    art.save(brand, "gofront_white", SIZE, SIZE * 4, states(coin, DEPOSIT_LIGHT))
    art.save(brand, "gofront_black", SIZE, SIZE * 4, states(coin, DEPOSIT_DARK))
    art.save(".", "cell-right-btn", 12, 24, expander)


if __name__ == "__main__":
    main()
