#!/usr/bin/env python3
"""Draws the brand's logos in the brand's image folder: the main window's title bar's
company/1/img/main-logo.png (the dark title band) and main-logo-white.png (the light one),
112 x 28, and the mini mode's title bar's mini-logo.png and mini-logo-white.png, the same art at
three quarters of the size (84 x 21, it sits at (5, 5) of the 32-pixel bar), all with their @2x
twins: a blue tile with a rising price line, as the full-screen toolbar's logo has it, beside the
wordmark "PXR9" in the theme's ink.
Run from the repository root; writes into resources/."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
found = importlib.util.spec_from_file_location("login_art", os.path.join(HERE, "make-login-art.py"))
art = importlib.util.module_from_spec(found)
found.loader.exec_module(art)
ROOT = art.ROOT

WIDTH, HEIGHT = 112, 28
TILE = (24, 72, 140, 255)
PRICE = (255, 200, 40, 255)
# The wordmark's ink of each title band: light on the dark band (61, 61, 61), dark on the light
# band (241, 246, 249); the mini mode's title bar has the same two colours.
DARK_INK = (240, 240, 240, 255)
LIGHT_INK = (24, 46, 84, 255)
# Each logo's ink and size (a share of the main logo's).
LOOKS = {
    "main-logo": (DARK_INK, 1.0),
    "main-logo-white": (LIGHT_INK, 1.0),
    "mini-logo": (DARK_INK, 0.75),
    "mini-logo-white": (LIGHT_INK, 0.75),
}
STROKE = 2.6
TOP, BOTTOM = 6.0, 22.0


def draw_tile(c, s):
    c.shape(art.rrect(1 * s, 2 * s, 27 * s, 26 * s, 3 * s), TILE)
    points = [(5, 20), (10, 15), (14, 17), (19, 10), (23, 7)]
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        c.shape(art.segment(ax * s, ay * s, bx * s, by * s, 2.0 * s), PRICE)
    c.shape(art.circle(23 * s, 7 * s, 1.8 * s), PRICE)


def letter_p(c, s, x, ink, leg=False):
    middle = (TOP + BOTTOM) / 2 + 0.5
    c.shape(art.segment(x * s, TOP * s, x * s, BOTTOM * s, STROKE * s), ink)
    c.shape(art.ring(art.rrect(x * s, TOP * s, (x + 10) * s, middle * s, 3.6 * s), STROKE * s), ink)
    if leg:
        c.shape(art.segment((x + 4.5) * s, middle * s, (x + 10) * s, BOTTOM * s, STROKE * s), ink)


def letter_x(c, s, x, ink):
    c.shape(art.segment(x * s, TOP * s, (x + 11) * s, BOTTOM * s, STROKE * s), ink)
    c.shape(art.segment((x + 11) * s, TOP * s, x * s, BOTTOM * s, STROKE * s), ink)


def letter_9(c, s, x, ink):
    c.shape(art.ring(art.circle((x + 5) * s, (TOP + 5) * s, 5 * s), STROKE * s), ink)
    c.shape(art.segment((x + 10) * s, (TOP + 5) * s, (x + 6) * s, BOTTOM * s, STROKE * s), ink)


def draw(name, scale):
    ink, size = LOOKS[name]
    s = scale * size
    c = art.Canvas(round(WIDTH * s), round(HEIGHT * s))
    draw_tile(c, s)
    letter_p(c, s, 36, ink)
    letter_x(c, s, 52, ink)
    letter_p(c, s, 70, ink, leg=True)
    letter_9(c, s, 88, ink)
    suffix = "@2x" if scale == 2 else ""
    c.png(os.path.join(ROOT, "company", "1", "img", "%s%s.png" % (name, suffix)))


if __name__ == "__main__":
    for name in LOOKS:
        for scale in (1, 2):
            draw(name, scale)
