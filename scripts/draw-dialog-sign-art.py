#!/usr/bin/env python3
"""Draws the signs of the frame's two small dialogs: the exit question's question mark, PNG
resource img/png/695.png, and the full-screen hint's information sign, img/information-sign.png;
32 x 32 each, and @2x. A blue disc with a white glyph reads on the dark and the light dialog
background alike. Run from the repository root; writes into resources/."""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("login_art", os.path.join(HERE, "make-login-art.py"))
art = importlib.util.module_from_spec(spec)
spec.loader.exec_module(art)
ROOT = art.ROOT

DISC = (38, 110, 220, 255)
RIM = (255, 255, 255, 255)
GLYPH = (255, 255, 255, 255)


def arc(cx, cy, r, start, end, width):
    """An arc of the circle (cx, cy, r) from angle start to end (degrees, clockwise from east)."""
    def sdf(x, y):
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        if start <= angle <= end:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2
        ends = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in (start, end)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2
    return sdf


def disc(c, s):
    c.shape(art.circle(16 * s, 16 * s, 15 * s), RIM)
    c.shape(art.circle(16 * s, 16 * s, 13.5 * s), DISC)


def question(scale):
    s = scale
    c = art.Canvas(32 * s, 32 * s)
    disc(c, s)
    # The hook: from the upper left round to the right and down to the stem.
    c.shape(arc(16 * s, 12.5 * s, 4.8 * s, 180, 360, 3.2 * s), GLYPH)
    c.shape(arc(16 * s, 12.5 * s, 4.8 * s, 0, 80, 3.2 * s), GLYPH)
    c.shape(art.segment(16.8 * s, 17.3 * s, 16 * s, 19.5 * s, 3.2 * s), GLYPH)
    c.shape(art.circle(16 * s, 24.5 * s, 2 * s), GLYPH)
    suffix = "@2x" if s == 2 else ""
    c.png(os.path.join(ROOT, "img", "png", "695%s.png" % suffix))


def information(scale):
    s = scale
    c = art.Canvas(32 * s, 32 * s)
    disc(c, s)
    c.shape(art.circle(16 * s, 9.5 * s, 2.2 * s), GLYPH)
    c.shape(art.rrect(14.3 * s, 13.5 * s, 17.7 * s, 25 * s, 0.8 * s), GLYPH)
    suffix = "@2x" if s == 2 else ""
    c.png(os.path.join(ROOT, "img", "information-sign%s.png" % suffix))


if __name__ == "__main__":
    for scale in (1, 2):
        question(scale)
        information(scale)
