#!/usr/bin/env python3
"""Draws the chart title bar's image buttons (img/<name>.png and <name>@2x.png): 24 x 24 pixels per
state, two states side by side, on a clear background so they read on the dark and on the light bar
alike. The link button is a toggle: its second state is the linked look. The overflow button's
second state is its pressed look. Uses the toolkit artwork's canvas.

Run from anywhere:  python3 resources/img/tools/make_title_bar_art.py
"""

from make_artwork import glyph_states, save

SIZE = 24
# Glyph colour and the state's backdrop (None: clear) per state: the grey reads at about 4:1 on the
# dark and on the light bar; the second state is solid, so the linked look is the same on both.
STATES = (
    ((122, 122, 128, 255), None),
    ((255, 255, 255, 255), (65, 133, 236, 255)),
)


def link(c, x, col):
    # Two chain links across each other.
    c.ring(x + 9, 12, 5.2, 3.4, col)
    c.ring(x + 15, 12, 5.2, 3.4, col)


def overflow_list(c, x, col):
    for y in (7, 11, 15):
        c.fill(x + 6, y, 12, 2, col)


PICTURES = {
    "kline-link": link,
    "kline-btn-list": overflow_list,
}

if __name__ == "__main__":
    for name, glyph in PICTURES.items():
        save(".", name, SIZE * len(STATES), SIZE, glyph_states(glyph, SIZE, STATES))
