#!/usr/bin/env python3
"""Draws the toolbar's product-lookup button pictures in the brand's image folder:
company/1/img/toolbar_lookup_black.png (dark theme) and toolbar_lookup_white.png (light theme),
16 x 16 with their @2x twins, in the strokes of the brand's other toolbar pictures: a magnifying
glass over a short list of products. Run from the repository root; writes into resources/."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("login_art", os.path.join(HERE, "make-login-art.py"))
art = importlib.util.module_from_spec(spec)
spec.loader.exec_module(art)
ROOT = art.ROOT

SIZE = 16
# The stroke colour of the brand's toolbar pictures of each theme.
LOOKS = {"black": (214, 214, 214, 255), "white": (51, 51, 51, 255)}


def draw(theme, scale):
    s = scale
    color = LOOKS[theme]
    c = art.Canvas(SIZE * s, SIZE * s)
    # The list: three lines, the lowest cut short where the glass lies.
    for y, right in ((2.5, 14.5), (5.5, 14.5), (8.5, 4.0)):
        c.shape(art.segment(1.5 * s, y * s, right * s, y * s, 1.2 * s), color)
    # The glass and its handle.
    c.shape(art.ring(art.circle(9.0 * s, 10.0 * s, 3.4 * s), 1.4 * s), color)
    c.shape(art.segment(11.6 * s, 12.6 * s, 14.4 * s, 15.0 * s, 1.8 * s), color)
    suffix = "@2x" if s == 2 else ""
    c.png(os.path.join(ROOT, "company", "1", "img", "toolbar_lookup_%s%s.png" % (theme, suffix)))


if __name__ == "__main__":
    for theme in LOOKS:
        for scale in (1, 2):
            draw(theme, scale)
