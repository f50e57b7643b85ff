#!/usr/bin/env python3
"""Draws the pictures of the toolbar buttons the brand adds, in the brand's image folder:
company/1/img/toolbar_<name>_black.png (dark theme) and toolbar_<name>_white.png (light theme),
16 x 16 with their @2x twins, in the strokes of the brand's other toolbar pictures:
- deposit: a coin with a plus, as the positions panel's deposit button draws it;
- lookup: a magnifying glass over a short list of products;
- blocks: two stacked blocks of a watch list with a pen across the lower right corner.
Run from the repository root; writes into resources/."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
found = importlib.util.spec_from_file_location("login_art", os.path.join(HERE, "make-login-art.py"))
art = importlib.util.module_from_spec(found)
found.loader.exec_module(art)
ROOT = art.ROOT

SIZE = 16
# The stroke colour of the brand's toolbar pictures of each theme.
LOOKS = {"black": (214, 214, 214, 255), "white": (51, 51, 51, 255)}


def draw_deposit(c, s, color):
    # The coin and the plus on it.
    c.shape(art.ring(art.circle(8.0 * s, 8.0 * s, 6.4 * s), 1.3 * s), color)
    c.shape(art.segment(8.0 * s, 4.9 * s, 8.0 * s, 11.1 * s, 1.4 * s), color)
    c.shape(art.segment(4.9 * s, 8.0 * s, 11.1 * s, 8.0 * s, 1.4 * s), color)


def draw_lookup(c, s, color):
    # The list: three lines, the lowest cut short where the glass lies.
    for y, right in ((2.5, 14.5), (5.5, 14.5), (8.5, 4.0)):
        c.shape(art.segment(1.5 * s, y * s, right * s, y * s, 1.2 * s), color)
    # The glass and its handle.
    c.shape(art.ring(art.circle(9.0 * s, 10.0 * s, 3.4 * s), 1.4 * s), color)
    c.shape(art.segment(11.6 * s, 12.6 * s, 14.4 * s, 15.0 * s, 1.8 * s), color)


def draw_blocks(c, s, color):
    # Two blocks, one above the other, the lower one shorter where the pen lies.
    c.shape(art.ring(art.rrect(1.5 * s, 1.5 * s, 12.5 * s, 6.0 * s, 1.0 * s), 1.2 * s), color)
    c.shape(art.ring(art.rrect(1.5 * s, 8.5 * s, 8.0 * s, 13.0 * s, 1.0 * s), 1.2 * s), color)
    # The pen: its shaft and its tip.
    c.shape(art.segment(14.5 * s, 8.0 * s, 10.5 * s, 12.0 * s, 2.0 * s), color)
    c.shape(art.polygon([(9.2 * s, 12.0 * s), (10.5 * s, 13.3 * s), (8.6 * s, 13.9 * s)]), color)


PICTURES = {"deposit": draw_deposit, "lookup": draw_lookup, "blocks": draw_blocks}


def draw(name, theme, scale):
    c = art.Canvas(SIZE * scale, SIZE * scale)
    PICTURES[name](c, scale, LOOKS[theme])
    suffix = "@2x" if scale == 2 else ""
    c.png(os.path.join(ROOT, "company", "1", "img", "toolbar_%s_%s%s.png" % (name, theme, suffix)))


if __name__ == "__main__":
    for name in PICTURES:
        for theme in LOOKS:
            for scale in (1, 2):
                draw(name, theme, scale)
