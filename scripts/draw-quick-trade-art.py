#!/usr/bin/env python3
"""Draws the pictures of the chart page's price panel and of the quick-trade panel (img/res/<id>.png
for bitmaps, img/png/<id>.png for PNG resources, each with an @2x twin):

- 442 (dark) and 580 (light): the price buttons, 54 x 60, three 20-pixel rows (normal, hover,
  pressed) on magenta, which the buttons leave out (the normal row is all magenta);
- 682 (red) and 683 (green), 702 and 703 their dark-theme twins: the sell and buy buttons' faces
  after a price moved, three rows (normal, hover, pressed) stretched over the button;
- 689 (down) and 690 (up): the spin arrows, a disabled left half and an enabled right half, on white;
- 585: the trade-mode button, two rows (normal, pressed or hovered);
- 586 (light) and 637 (dark): the lot-preset buttons, three rows (normal, hover or pressed, disabled),
  dark enough under their white captions and, disabled, under the light grey caption of a disabled
  button;
- 587/588, 5646/5644, 708/707, 710/709: the falling and rising change arrows (light and dark
  themes, both colour modes).
Pure Python; the PNG writer is draw-button-art.py's."""

import importlib.util
import os
import sys

_spec = importlib.util.spec_from_file_location(
    "button_art", os.path.join(os.path.dirname(os.path.abspath(__file__)), "draw-button-art.py"))
_button_art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_button_art)
write_png = _button_art.write_png

MAGENTA = (255, 0, 255, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)
GREEN = (67, 180, 49)
RED = (215, 50, 50)


def box(width, height, fill, border, outside=CLEAR, radius=0):
    """Rows of a filled box with a one-pixel border (scaled sizes given)."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            corner = (x < radius or x >= width - radius) and (y < radius or y >= height - radius)
            if corner:
                row += bytes(outside)
            elif x == 0 or y == 0 or x == width - 1 or y == height - 1:
                row += bytes((*border, 255))
            else:
                row += bytes((*fill, 255))
        rows.append(bytes(row))
    return rows


def states(width, height, looks, scale, outside=CLEAR, radius=1):
    rows = []
    for fill, border in looks:
        rows += box(width * scale, height * scale, fill, border, outside, radius * scale)
    return rows


def arrow(width, height, colour, up, scale, background=CLEAR):
    """A filled triangle pointing up or down, centred."""
    w, h = width * scale, height * scale
    rows = []
    for y in range(h):
        row = bytearray()
        depth = (y + 0.5) / h if up else (h - y - 0.5) / h
        half = depth * w / 2
        for x in range(w):
            inside = abs(x + 0.5 - w / 2) <= half
            row += bytes((*colour, 255)) if inside else bytes(background)
        rows.append(bytes(row))
    return rows


def spin(up, scale):
    """Two halves side by side: disabled grey, enabled blue, on white."""
    left = arrow(6, 4, (160, 160, 160), up, scale, WHITE)
    right = arrow(6, 4, (1, 65, 153), up, scale, WHITE)
    pad = [bytes(WHITE) * (6 * scale)] * (2 * scale)
    left = pad + left + pad
    right = pad + right + pad
    return [a + b for a, b in zip(left, right)]


def main(root):
    res = os.path.join(root, "res")
    png = os.path.join(root, "png")
    os.makedirs(res, exist_ok=True)
    os.makedirs(png, exist_ok=True)
    for scale, suffix in ((1, ""), (2, "@2x")):
        def save(folder, name, rows):
            write_png(os.path.join(folder, f"{name}{suffix}.png"), rows)

        # The normal row is all magenta: the panel (and its lines) shows through an idle button.
        idle = [bytes(MAGENTA) * (54 * scale)] * (20 * scale)
        save(res, 442, idle + states(54, 20, [((52, 52, 56), (90, 90, 96)), ((36, 36, 40), (120, 120, 128))], scale,
                                     MAGENTA))
        save(res, 580, idle + states(54, 20, [((226, 232, 236), (185, 196, 203)), ((210, 218, 224), (150, 160, 170))],
                                     scale, MAGENTA))
        for name, colour, dark in ((682, RED, False), (683, GREEN, False), (702, RED, True), (703, GREEN, True)):
            shade = tuple(int(c * (0.55 if dark else 0.8)) for c in colour)
            light = tuple(min(255, int(c * (0.75 if dark else 1.0))) for c in colour)
            save(res, name, states(100, 38, [(shade, colour), (light, colour), (colour, (255, 255, 255))],
                                   scale, MAGENTA, 3))
        save(res, 690, spin(True, scale))
        save(res, 689, spin(False, scale))
        save(png, 585, states(66, 20, [((60, 90, 140), (90, 120, 170)), ((80, 115, 170), (120, 150, 200))], scale))
        save(png, 586, states(33, 14, [((96, 128, 176), (70, 100, 150)), ((120, 152, 200), (90, 120, 170)),
                                       ((96, 102, 112), (80, 86, 96))], scale))
        save(png, 637, states(33, 14, [((52, 52, 54), (104, 104, 108)), ((70, 70, 90), (120, 150, 200)),
                                       ((36, 36, 38), (60, 60, 62))], scale))
        for name, colour, up in ((588, GREEN, True), (587, RED, False), (5644, RED, True), (5646, GREEN, False),
                                 (707, GREEN, True), (708, RED, False), (709, RED, True), (710, GREEN, False)):
            save(png, name, arrow(13, 20, colour, up, scale))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "img"))
