#!/usr/bin/env python3
"""Draws the three-state secondary push-button pictures of the dialogs (img/png/<id>.png and
<id>@2x.png): 641 for the light theme, 644 for the dark theme (the primary buttons 640 and 645 are
drawn by make-login-art.py), and the same two looks as the first-run settings dialog's OK button
(img/white/ and img/black/default-setting-ok.png, 90 x 26). States are stacked top to bottom:
normal, pressed, hover. Pure Python (zlib), so it runs wherever the build does."""

import os
import struct
import sys
import zlib

WIDTH, HEIGHT, RADIUS = 100, 24, 3
OK_WIDTH, OK_HEIGHT = 90, 26

# id: (normal fill, pressed fill, hover fill, border)
BUTTONS = {
    641: ((236, 236, 236), (214, 214, 214), (246, 246, 246), (190, 190, 190)),
    644: ((52, 52, 54), (36, 36, 38), (70, 70, 74), (104, 104, 108)),
}


def inside(x, y, w, h, r):
    """True when the pixel centre lies inside the rounded rectangle."""
    cx = min(max(x + 0.5, r), w - r)
    cy = min(max(y + 0.5, r), h - r)
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def state_rows(fill, border, scale, width=WIDTH, height=HEIGHT):
    w, h, r = width * scale, height * scale, RADIUS * scale
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            if not inside(x, y, w, h, r):
                row += bytes((0, 0, 0, 0))
            elif not inside(x - scale, y - scale, w - 2 * scale, h - 2 * scale, max(r - scale, 0)) or \
                    x < scale or y < scale or x >= w - scale or y >= h - scale:
                row += bytes((*border, 255))
            else:
                row += bytes((*fill, 255))
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    height, width = len(rows), len(rows[0]) // 4
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def write_states(path_of_suffix, colours, width, height):
    normal, pressed, hover, border = colours
    for scale, suffix in ((1, ""), (2, "@2x")):
        rows = []
        for fill in (normal, pressed, hover):
            rows += state_rows(fill, border, scale, width, height)
        write_png(path_of_suffix(suffix), rows)


def main(folder):
    for button, colours in BUTTONS.items():
        write_states(lambda suffix: os.path.join(folder, f"{button}{suffix}.png"), colours, WIDTH, HEIGHT)
    images = os.path.dirname(os.path.normpath(folder))
    for theme, button in (("white", 641), ("black", 644)):
        write_states(lambda suffix: os.path.join(images, theme, f"default-setting-ok{suffix}.png"), BUTTONS[button],
                     OK_WIDTH, OK_HEIGHT)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "img", "png"))
