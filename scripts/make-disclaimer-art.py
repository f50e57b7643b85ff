#!/usr/bin/env python3
"""Draws the login disclaimer's backgrounds (img/mianzeshengming-bk.bmp for the dark theme and
img/mianzeshengming-white-bk.bmp for the light one): a title band, the page colour behind the text
and a footer band behind the two buttons, at the window's height. Every row is one colour, so the
pictures are a few pixels wide and the window stretches them across. Run from the repository root;
writes 24-bit BMP files into resources/img/."""
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "img")
WIDTH, HEIGHT = 8, 580
TITLE_BOTTOM = 60   # the title is drawn centred in 20..60
FOOTER_TOP = 512    # the buttons sit at height - 65; the check box above the band


def bands(page, title, footer, line):
    rows = []
    for y in range(HEIGHT):
        if y < TITLE_BOTTOM:
            colour = title
        elif y == TITLE_BOTTOM or y == FOOTER_TOP:
            colour = line
        elif y > FOOTER_TOP:
            colour = footer
        else:
            colour = page
        rows.append(colour)
    return rows


def write_bmp(path, rows):
    stride = (WIDTH * 3 + 3) & ~3
    pixels = bytearray()
    for colour in reversed(rows):  # bottom-up rows
        r, g, b = colour
        row = bytes((b, g, r)) * WIDTH
        pixels += row + b"\0" * (stride - WIDTH * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


def main():
    # Dark: the page colour of the disclaimer text, a lighter title band, the buttons' black band.
    write_bmp(os.path.join(ROOT, "mianzeshengming-bk.bmp"),
              bands(page=(26, 26, 26), title=(38, 38, 38), footer=(0, 0, 0), line=(64, 64, 64)))
    # Light: the page colour, white title and button bands.
    write_bmp(os.path.join(ROOT, "mianzeshengming-white-bk.bmp"),
              bands(page=(244, 244, 244), title=(255, 255, 255), footer=(255, 255, 255), line=(214, 214, 214)))


if __name__ == "__main__":
    main()
