#!/usr/bin/env python3
"""Draws the marks the K-line chart puts on its bars: the 14 icons a formula draws with DRAWICON
(img/drawicon.png and drawicon@2x.png: 15 x 15 pixels each, side by side in the order of their
numbers 1 to 14) and the ex-rights arrows under the bars of a product's ex-rights days
(img/exrights-left.png for prices adjusted forward, img/exrights-right.png for backward: 16 x 13),
on a clear background so they read on the dark and on the light chart alike. Uses the toolkit
artwork's canvas.

Run from anywhere:  python3 resources/img/tools/make_drawicon_art.py
"""

from make_artwork import save

SIDE = 15
RED = (230, 30, 30, 255)
GREEN = (0, 200, 0, 255)
YELLOW = (250, 200, 0, 255)
BLUE = (40, 120, 250, 255)
PURPLE = (190, 60, 220, 255)
WHITE = (240, 240, 240, 255)


def arrow_up(c, x, col):
    c.polygon([(x + 7.5, 1), (x + 1.5, 8), (x + 13.5, 8)], col)
    c.fill(x + 5, 8, 5, 6, col)


def arrow_down(c, x, col):
    c.polygon([(x + 7.5, 14), (x + 1.5, 7), (x + 13.5, 7)], col)
    c.fill(x + 5, 1, 5, 6, col)


def cross(c, x, col):
    c.line(x + 2, 2, x + 13, 13, col, 2.6)
    c.line(x + 13, 2, x + 2, 13, col, 2.6)


def plus(c, x, col):
    c.fill(x + 6, 1, 3, 13, col)
    c.fill(x + 1, 6, 13, 3, col)


def star(c, x, col):
    import math
    points = []
    for k in range(10):
        radius = 7 if k % 2 == 0 else 3
        angle = -math.pi / 2 + k * math.pi / 5
        points.append((x + 7.5 + radius * math.cos(angle), 7.5 + radius * math.sin(angle)))
    c.polygon(points, col)


def flag(c, x, col):
    c.fill(x + 2, 1, 2, 13, col)
    c.polygon([(x + 4, 1), (x + 13, 4.5), (x + 4, 8)], col)


def target(c, x, col):
    c.ring(x + 7.5, 7.5, 6.5, 4.5, col)
    c.disc(x + 7.5, 7.5, 2, col)


# Icon n of a formula is picture n - 1.
ICONS = (
    lambda c, x: arrow_up(c, x, RED),
    lambda c, x: arrow_down(c, x, GREEN),
    lambda c, x: c.disc(x + 7.5, 7.5, 6.5, RED),
    lambda c, x: c.disc(x + 7.5, 7.5, 5.5, GREEN),
    lambda c, x: c.ring(x + 7.5, 7.5, 6, 4, YELLOW),
    lambda c, x: cross(c, x, RED),
    lambda c, x: plus(c, x, GREEN),
    lambda c, x: star(c, x, YELLOW),
    lambda c, x: c.polygon([(x + 7.5, 0.5), (x + 14.5, 7.5), (x + 7.5, 14.5), (x + 0.5, 7.5)], BLUE),
    lambda c, x: c.fill(x + 2, 2, 11, 11, PURPLE),
    lambda c, x: c.polygon([(x + 7.5, 1), (x + 1, 14), (x + 14, 14)], RED),
    lambda c, x: c.polygon([(x + 1, 1), (x + 14, 1), (x + 7.5, 14)], GREEN),
    lambda c, x: flag(c, x, WHITE),
    lambda c, x: target(c, x, BLUE),
)


def draw(c):
    for index, icon in enumerate(ICONS):
        icon(c, index * SIDE)


ORANGE = (255, 150, 0, 255)


def ex_rights_arrow(left):
    def draw_arrow(c):
        if left:
            c.polygon([(1, 6.5), (7, 1), (7, 12)], ORANGE)
            c.fill(7, 5, 8, 3, ORANGE)
        else:
            c.polygon([(15, 6.5), (9, 1), (9, 12)], ORANGE)
            c.fill(1, 5, 8, 3, ORANGE)
    return draw_arrow


if __name__ == "__main__":
    save("", "drawicon", SIDE * len(ICONS), SIDE, draw)
    save("", "exrights-left", 16, 13, ex_rights_arrow(True))
    save("", "exrights-right", 16, 13, ex_rights_arrow(False))
