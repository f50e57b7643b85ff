#!/usr/bin/env python3
"""Draws the toolbar's learn-more button and the picture of its tool tip: the button's background
img/res/126.png (dark theme) and 127.png (light theme), 78 x 28, a plain field with a small
scan-code mark at the left where the caption leaves room, and img/demo.bmp (100 x 100), the tip's
picture: a phone over a scan-code mark. Run from the repository root; writes into resources/."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("login_art", os.path.join(HERE, "make-login-art.py"))
art = importlib.util.module_from_spec(spec)
spec.loader.exec_module(art)
ROOT = art.ROOT

LOOKS = {
    126: dict(fill=(40, 64, 110, 255), edge=(86, 124, 196, 255), mark=(255, 255, 255, 255)),
    127: dict(fill=(226, 236, 250, 255), edge=(150, 180, 222, 255), mark=(38, 110, 220, 255)),
}


def scan_mark(c, x, y, size, color, s):
    """Three finder squares and a dot: the look of a scan code, at (x, y) and size wide."""
    cell = size / 7
    for fx, fy in ((0, 0), (4, 0), (0, 4)):
        box = (x + fx * cell, y + fy * cell, x + (fx + 3) * cell, y + (fy + 3) * cell)
        c.shape(art.ring(art.rrect(*box, 0.5 * s), 1 * s), color)
        c.shape(art.rrect(box[0] + cell, box[1] + cell, box[2] - cell, box[3] - cell, 0.3 * s), color)
    c.shape(art.rrect(x + 4.5 * cell, y + 4.5 * cell, x + 6.5 * cell, y + 6.5 * cell, 0.3 * s), color)


def draw_button(number, scale):
    s = scale
    look = LOOKS[number]
    c = art.Canvas(78 * s, 28 * s, look["fill"])
    c.shape(art.ring(art.rrect(0, 0, 78 * s, 28 * s, 0), 2 * s), look["edge"])
    scan_mark(c, 6 * s, 7 * s, 14 * s, look["mark"], s)
    suffix = "@2x" if s == 2 else ""
    c.png(os.path.join(ROOT, "img", "res", "%d%s.png" % (number, suffix)))


def draw_tip_picture():
    c = art.Canvas(100, 100, (255, 255, 255, 255))
    c.shape(art.rrect(30, 8, 70, 92, 6), (52, 60, 76, 255))
    c.shape(art.rrect(33, 16, 67, 80, 2), (236, 242, 250, 255))
    c.shape(art.circle(50, 86, 2.5), (236, 242, 250, 255))
    scan_mark(c, 37, 30, 26, (38, 110, 220, 255), 1.5)
    c.bmp(os.path.join(ROOT, "img", "demo.bmp"))


if __name__ == "__main__":
    for number in LOOKS:
        for scale in (1, 2):
            draw_button(number, scale)
    draw_tip_picture()
