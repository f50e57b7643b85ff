#!/usr/bin/env python3
"""Draws the chart title bar's image buttons (img/<name>.png and <name>@2x.png) on a clear background
so they read on the dark and on the light bar alike. Uses the toolkit artwork's canvas.
- The link and overflow buttons: 24 x 24 pixels per state, two states side by side. The link button
  is a toggle: its second state is the linked look. The overflow button's second state is its
  pressed look.
- The row's small buttons (scrolling, zoom, cross-hair, drawing tools and the period face): one
  button's size per state, two states stacked top to bottom (normal, then pressed or checked), as
  the row draws them. The period face carries no glyph: the period's caption is drawn over it; it is
  as wide as the widest period button, whose narrower neighbours show its left part.

Run from anywhere:  python3 resources/img/tools/make_title_bar_art.py
"""

from make_artwork import arrow, glyph_states, save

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

# The row buttons: the narrow and the wide (period) button of the row, 20 pixels high. No single
# glyph colour reads on both bars (about 47 grey dark, 190 grey light), so each glyph stands on a
# face of its own: white on slate, then (pressed or checked) white on the link's linked blue.
ROW_STATES = (
    ((250, 250, 250, 255), (88, 96, 108, 255)),
    ((255, 255, 255, 255), (65, 133, 236, 255)),
)
ROW_WIDTH = 26
PERIOD_WIDTH = 34
ROW_HEIGHT = 20
# The period face: clear, then (checked) a light wash of the accent with a bar along the bottom, so
# the caption drawn over it keeps the contrast it has on the bar.
PERIOD_WASH = (65, 133, 236, 70)
PERIOD_BAR = (65, 133, 236, 255)


def stacked_states(glyph, width, height, states):
    """A strip of state pictures top to bottom: each state is (glyph colour, backdrop or None);
    glyph(c, left, top, colour) draws the glyph in the state's box."""
    def draw(c):
        for index, (colour, backdrop) in enumerate(states):
            top = index * height
            if backdrop is not None:
                c.fill(1, top + 1, width - 2, height - 2, backdrop)
            glyph(c, 0, top, colour)
    return draw


def page_right(c, x, y, col):
    arrow(c, x + 14, y + 10, 12, "right", col)


def page_left(c, x, y, col):
    arrow(c, x + 12, y + 10, 12, "left", col)


def magnifier(c, x, y, col, plus):
    # The glass with a minus (fewer, wider bars) or a plus (more, narrower bars), and its handle.
    c.ring(x + 12, y + 9, 6, 4.6, col)
    c.fill(x + 9, y + 8, 6, 2, col)
    if plus:
        c.fill(x + 11, y + 6, 2, 6, col)
    c.line(x + 16.2, y + 13.2, x + 19.5, y + 16.5, col, 2.2)


def zoom_minus(c, x, y, col):
    magnifier(c, x, y, col, plus=False)


def zoom_plus(c, x, y, col):
    magnifier(c, x, y, col, plus=True)


def cross_hair(c, x, y, col):
    c.fill(x + 12, y + 3, 2, 14, col)
    c.fill(x + 6, y + 9, 14, 2, col)


def line_tool(c, x, y, col):
    # A drawn line between two handles.
    c.line(x + 8, y + 15, x + 18, y + 5, col, 1.6)
    c.fill(x + 5, y + 13, 4, 4, col)
    c.fill(x + 17, y + 3, 4, 4, col)


ROW_PICTURES = {
    "kline-right": page_right,
    "kline-left": page_left,
    "zoom-in": zoom_minus,
    "zoom-out": zoom_plus,
    "kline-+Line": cross_hair,
    "kline-linetool": line_tool,
}


def period_face(c):
    c.fill(1, ROW_HEIGHT + 1, PERIOD_WIDTH - 2, ROW_HEIGHT - 2, PERIOD_WASH)
    c.fill(1, 2 * ROW_HEIGHT - 3, PERIOD_WIDTH - 2, 2, PERIOD_BAR)


if __name__ == "__main__":
    for name, glyph in PICTURES.items():
        save(".", name, SIZE * len(STATES), SIZE, glyph_states(glyph, SIZE, STATES))
    for name, glyph in ROW_PICTURES.items():
        save(".", name, ROW_WIDTH, ROW_HEIGHT * len(ROW_STATES), stacked_states(glyph, ROW_WIDTH, ROW_HEIGHT, ROW_STATES))
    save(".", "BtnTwoState24", PERIOD_WIDTH, ROW_HEIGHT * 2, period_face)
