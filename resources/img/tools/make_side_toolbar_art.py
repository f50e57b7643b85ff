#!/usr/bin/env python3
"""Draws the chart side toolbar's button pictures (img/<name>.png and <name>@2x.png): 22 x 22
pixels per state, three states side by side (normal, hover, pressed), on a clear background so
they read on the dark and on the light strip alike; and the hover overlay the strip shares with
every picture button that asks for it (img/white/ and img/black/hover-overlay.png): a light wash
with a frame, one state, as large as a strip button. Uses the toolkit artwork's canvas.

Run from anywhere:  python3 resources/img/tools/make_side_toolbar_art.py
"""

from make_artwork import arrow, glyph_states, save

SIZE = 22
# Glyph colour and the state's backdrop (None: clear) per state.
STATES = (
    ((140, 140, 146, 255), None),
    ((65, 133, 236, 255), (65, 133, 236, 56)),
    ((40, 98, 196, 255), (65, 133, 236, 96)),
)


def size_left(c, x, col):
    c.frame(x + 4, 5, 14, 12, col)
    c.fill(x + 4, 5, 4, 12, col)
    arrow(c, x + 13, 11, 6, "left", col)


def size_right(c, x, col):
    c.frame(x + 4, 5, 14, 12, col)
    c.fill(x + 14, 5, 4, 12, col)
    arrow(c, x + 9, 11, 6, "right", col)


def swich_chart(c, x, col):
    for (dx, dy) in ((4, 4), (12, 4), (4, 12), (12, 12)):
        c.frame(x + dx, dy, 6, 6, col)


def deal_line(c, x, col):
    c.line(x + 3, 15, x + 9, 9, col, 1.6)
    c.line(x + 9, 9, x + 13, 12, col, 1.6)
    c.line(x + 13, 12, x + 19, 6, col, 1.6)
    for dx in range(3, 20, 4):
        c.fill(x + dx, 18, 2, 1, col)


def kline_pos(c, x, col):
    c.fill(x + 4, 7, 3, 9, col)
    c.fill(x + 5, 5, 1, 13, col)
    c.fill(x + 10, 9, 3, 6, col)
    c.fill(x + 11, 7, 1, 10, col)
    c.frame(x + 15, 4, 4, 14, col)


def zhibiao_mgr(c, x, col):
    c.frame(x + 4, 4, 14, 14, col)
    c.line(x + 6, 14, x + 9, 9, col, 1.4)
    c.line(x + 9, 9, x + 12, 12, col, 1.4)
    c.line(x + 12, 12, x + 16, 7, col, 1.4)


def ask_line(c, x, col):
    c.line(x + 3, 8, x + 19, 8, col, 1.4)
    arrow(c, x + 11, 14, 7, "up", col)


def bid_line(c, x, col):
    c.line(x + 3, 14, x + 19, 14, col, 1.4)
    arrow(c, x + 11, 8, 7, "down", col)


def refresh(c, x, col):
    c.ring(x + 11, 11, 7, 5.4, col, gap_top=0.9)
    arrow(c, x + 15, 6, 5, "right", col)


PICTURES = {
    "Size_left": size_left,
    "Size_right": size_right,
    "SwichChart": swich_chart,
    "DealLine": deal_line,
    "KlinePos": kline_pos,
    "ZhiBiaoMgr": zhibiao_mgr,
    "kline-askline": ask_line,
    "kline-bidline": bid_line,
    "refreshdata": refresh,
}

# The overlay's wash and frame per skin folder: the accent on the light strip, white on the dark.
OVERLAYS = {
    "white": ((65, 133, 236, 48), (65, 133, 236, 150)),
    "black": ((255, 255, 255, 36), (255, 255, 255, 110)),
}


def hover_overlay(wash, edge):
    def draw(c):
        c.fill(1, 1, SIZE - 2, SIZE - 2, wash)
        c.frame(0, 0, SIZE, SIZE, edge)
    return draw


if __name__ == "__main__":
    for name, glyph in PICTURES.items():
        save(".", name, SIZE * len(STATES), SIZE, glyph_states(glyph, SIZE, STATES))
    for folder, (wash, edge) in OVERLAYS.items():
        save(folder, "hover-overlay", SIZE, SIZE, hover_overlay(wash, edge))
