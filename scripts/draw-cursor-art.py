#!/usr/bin/env python3
"""Draws the charts' mouse cursors into resources/cursor/ as 32x32 .cur files: white shapes with
a black outline, so they read on the dark and the light charts.

The drawing tools':
  hdraw.cur    a tool is armed: a cross-hair with a pencil
  hover.cur    a drawn line under the mouse: an arrow over a line
  hmove.cur    a line being moved: four arrows
  hselect.cur  an end point being dragged: a cross-hair around a square
  herase.cur   the eraser over a line: a cross-hair with an eraser
The K-line and tick charts':
  hLeftright.cur  the time strip, which scrolls the chart sideways: a double arrow across two bars
The trade lines' (DealLine/):
  hover.cur    a line that can be dragged under the mouse: an arrow over a line
  hmove.cur    a line being dragged to a new price: arrows up and down
  hselect.cur  a label being slid along its line: arrows left and right

Run it again after changing a shape; the files are kept in the repository."""

import os
import struct

SIZE = 32


def canvas():
    return [[0] * SIZE for _ in range(SIZE)]


def put(c, x, y):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        c[y][x] = 1


def line(c, x0, y0, x1, y1):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        put(c, round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps))


def rect(c, x0, y0, x1, y1, filled=True):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if filled or x in (x0, x1) or y in (y0, y1):
                put(c, x, y)


def cross_hair(c, cx, cy, reach=10, gap=2):
    for d in range(gap, reach + 1):
        put(c, cx - d, cy)
        put(c, cx + d, cy)
        put(c, cx, cy - d)
        put(c, cx, cy + d)


def arrow_head(c, tip_x, tip_y, dx, dy):
    """A small filled head pointing along (dx, dy) with its tip at the point."""
    for back in range(4):
        for side in range(-back, back + 1):
            put(c, tip_x - dx * back + dy * side, tip_y - dy * back + dx * side)


def hdraw():
    c = canvas()
    cross_hair(c, 15, 15)
    for t in range(3):  # the pencil at the upper right
        line(c, 20 + t, 12, 28 + t, 4)
    return c, (15, 15)


def hover():
    c = canvas()
    for y in range(16):  # the pointer
        for x in range(0, y * 2 // 3 + 1):
            put(c, x, y)
    rect(c, 4, 14, 6, 20)
    rect(c, 12, 24, 30, 25)  # the line under it
    return c, (0, 0)


def hmove():
    c = canvas()
    line(c, 15, 4, 15, 26)
    line(c, 4, 15, 26, 15)
    arrow_head(c, 15, 3, 0, -1)
    arrow_head(c, 15, 27, 0, 1)
    arrow_head(c, 3, 15, -1, 0)
    arrow_head(c, 27, 15, 1, 0)
    return c, (15, 15)


def hmove_up_down():
    c = canvas()
    line(c, 15, 4, 15, 26)
    arrow_head(c, 15, 3, 0, -1)
    arrow_head(c, 15, 27, 0, 1)
    rect(c, 8, 15, 22, 15)
    return c, (15, 15)


def hslide_left_right():
    c = canvas()
    line(c, 4, 15, 26, 15)
    arrow_head(c, 3, 15, -1, 0)
    arrow_head(c, 27, 15, 1, 0)
    rect(c, 15, 8, 15, 22)
    return c, (15, 15)


def hleftright():
    c = canvas()
    line(c, 3, 15, 27, 15)
    arrow_head(c, 2, 15, -1, 0)
    arrow_head(c, 28, 15, 1, 0)
    rect(c, 13, 9, 13, 21)
    rect(c, 17, 9, 17, 21)
    return c, (15, 15)


def hselect():
    c = canvas()
    cross_hair(c, 15, 15, reach=11, gap=5)
    rect(c, 12, 12, 18, 18, filled=False)
    return c, (15, 15)


def herase():
    c = canvas()
    cross_hair(c, 15, 15)
    for t in range(5):  # the eraser at the upper right, slanted
        line(c, 20 + t, 10 - 0, 26 + t, 4)
    return c, (15, 15)


def outlined(shape):
    """ARGB rows: the shape white, the pixels around it black, the rest transparent."""
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if shape[y][x]:
                row.append((255, 255, 255, 255))
            elif any(0 <= x + dx < SIZE and 0 <= y + dy < SIZE and shape[y + dy][x + dx]
                     for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                row.append((255, 0, 0, 0))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def cur_bytes(shape, hotspot):
    pixels = outlined(shape)
    xor = b"".join(struct.pack("<BBBB", b, g, r, a) for row in reversed(pixels) for (a, r, g, b) in row)
    mask = b""
    for row in reversed(pixels):
        bits = 0
        for x, (a, _, _, _) in enumerate(row):
            if a == 0:
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return directory + entry + image


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "cursor")
    os.makedirs(folder, exist_ok=True)
    os.makedirs(os.path.join(folder, "DealLine"), exist_ok=True)
    for name, draw in (("hdraw", hdraw), ("hover", hover), ("hmove", hmove), ("hselect", hselect),
                       ("herase", herase), ("hLeftright", hleftright), ("DealLine/hover", hover), ("DealLine/hmove", hmove_up_down),
                       ("DealLine/hselect", hslide_left_right)):
        shape, hotspot = draw()
        with open(os.path.join(folder, name + ".cur"), "wb") as out:
            out.write(cur_bytes(shape, hotspot))


if __name__ == "__main__":
    main()
