#!/usr/bin/env python3
"""Draws the drawing-tool palette's pictures for both themes: img/<theme>/tool-<n>.png (two 20 x 20
state pictures side by side: normal, pressed) and img/<theme>/close-11x11.png (two 11 x 11 state
pictures side by side), each also at twice the size (@2x). Pure Python (zlib): shapes are drawn as
anti-aliased strokes by supersampling.

Run from anywhere:  python3 scripts/draw-drawing-tool-art.py
"""

import math
import os
import struct
import zlib

IMG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "img")
THEMES = {
    "white": {"glyph": (51, 51, 51), "accent": (214, 48, 49), "pressed": (204, 224, 246), "edge": (120, 160, 210)},
    "black": {"glyph": (220, 220, 220), "accent": (255, 96, 96), "pressed": (46, 72, 110), "edge": (90, 130, 190)},
}
SUPER = 4


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


class Frame:
    """One state picture in logical pixels; strokes are kept as coverage masks per colour."""

    def __init__(self, size, scale):
        self.size, self.scale = size, scale
        self.px = size * scale
        self.layers = []  # (colour, coverage list)

    def _mask(self):
        return [0.0] * (self.px * self.px)

    def stroke(self, points, colour, width=1.2, closed=False):
        mask = self._mask()
        segs = list(zip(points, points[1:] + (points[:1] if closed else [])))
        n = self.px * SUPER
        f = self.scale * SUPER
        half = width * f / 2
        for sy in range(n):
            y = sy + 0.5
            for sx in range(n):
                x = sx + 0.5
                for (x0, y0), (x1, y1) in segs:
                    ax, ay, bx, by = x0 * f, y0 * f, x1 * f, y1 * f
                    dx, dy = bx - ax, by - ay
                    length = dx * dx + dy * dy
                    t = 0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
                    if (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= half * half:
                        mask[(sy // SUPER) * self.px + sx // SUPER] += 1.0 / (SUPER * SUPER)
                        break
        self.layers.append((colour, mask))

    def fill_rect(self, x0, y0, x1, y1, colour):
        mask = self._mask()
        s = self.scale
        for y in range(int(y0 * s), int(y1 * s)):
            for x in range(int(x0 * s), int(x1 * s)):
                mask[y * self.px + x] = 1.0
        self.layers.append((colour, mask))

    def pixels(self):
        out = [0.0] * (self.px * self.px * 4)
        for colour, mask in self.layers:
            for i, cover in enumerate(mask):
                a = min(cover, 1.0)
                if a <= 0:
                    continue
                da = out[i * 4 + 3]
                na = a + da * (1 - a)
                for c in range(3):
                    out[i * 4 + c] = (colour[c] * a + out[i * 4 + c] * da * (1 - a)) / na
                out[i * 4 + 3] = na
        return [int(round(v if (k % 4) != 3 else v * 255)) for k, v in enumerate(out)]


def arc(cx, cy, r, a0, a1, steps=16):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy - r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def arrow(x0, y0, x1, y1):
    """A shaft from (x0, y0) to (x1, y1) with a head at the end."""
    ang = math.atan2(y1 - y0, x1 - x0)
    left = (x1 - 4 * math.cos(ang - 0.6), y1 - 4 * math.sin(ang - 0.6))
    right = (x1 - 4 * math.cos(ang + 0.6), y1 - 4 * math.sin(ang + 0.6))
    return [[(x0, y0), (x1, y1)], [left, (x1, y1), right]]


# The glyph of each picture: a list of (polyline, uses accent colour, closed).
def glyph(number):
    g = lambda *pts: ([list(pts)], False)
    a = lambda *pts: ([list(pts)], True)
    shapes = {
        31: [g((3, 16), (17, 4)), a((3, 16), (3.1, 16)), a((17, 4), (17.1, 4))],
        32: [g((4, 15), (16, 5))],
        33: [g((3, 13), (13, 3)), g((7, 17), (17, 7))],
        34: [g((2, 10), (18, 10))],
        35: [g((10, 2), (10, 18))],
        36: [([[(4, 5), (16, 5), (16, 15), (4, 15)]], True)],
        37: [g((3, 15), (17, 5)), a((4, 12), (4.1, 12)), a((8, 11), (8.1, 11)), a((12, 7), (12.1, 7)), a((16, 7), (16.1, 7))],
        38: [g((3, 12), (17, 4)), g((3, 16), (17, 8))],
        39: [([[(5, 14), (11, 5), (16, 9), (10, 17), (5, 14)]], False), g((2, 18), (18, 18))],
        40: [a((5, 5), (15, 15)), a((15, 5), (5, 15))],
        50: [g((3, 17), (17, 3))],
        51: [g((3, 3), (17, 17))],
        52: [g(*[(2 + i, 10 - 6 * math.sin(i / 16 * 2 * math.pi)) for i in range(17)])],
        53: [g(*arc(10, 15, 8, 180, 0))],
        54: [g((3, 17), (17, 3)), g((3, 17), (17, 8)), g((3, 17), (17, 13))],
        55: [g((3, 17), (17, 3)), g((3, 17), (17, 10)), g((3, 17), (10, 3)), g((3, 17), (17, 15))],
        56: [g((3, 4), (17, 4)), g((3, 8), (17, 8)), g((3, 11), (17, 11)), g((3, 16), (17, 16))],
        57: [g((3, 4), (17, 4)), g((3, 10), (17, 10)), g((3, 16), (17, 16))],
        58: [g((3, 3), (17, 3)), g((3, 7), (17, 7)), g((3, 10), (17, 10)), g((3, 13), (17, 13)), g((3, 17), (17, 17))],
        59: [g((4, 3), (4, 17)), g((9, 3), (9, 17)), g((14, 3), (14, 17))],
        60: [g((3, 3), (3, 17)), g((5, 3), (5, 17)), g((8, 3), (8, 17)), g((13, 3), (13, 17))],
        61: [g(*[(10 + (0.8 * t) * math.cos(t), 10 + (0.8 * t) * math.sin(t)) for t in [i * 0.3 for i in range(30)]])],
        70: [(arrow(10, 17, 10, 3), True)],
        71: [(arrow(4, 16, 16, 4), True)],
        72: [(arrow(16, 16, 4, 4), True)],
        73: [g((5, 4), (15, 4)), g((10, 4), (10, 16))],
        74: [(arrow(10, 3, 10, 17), True)],
        75: [(arrow(4, 4, 16, 16), True)],
        76: [(arrow(16, 4, 4, 16), True)],
    }
    return shapes[number]


def draw_tool(number, theme, scale):
    size = 20
    frames = []
    for pressed in (False, True):
        f = Frame(size, scale)
        if pressed:
            f.fill_rect(0, 0, size, size, theme["pressed"])
            f.stroke([(0.5, 0.5), (19.5, 0.5), (19.5, 19.5), (0.5, 19.5)], theme["edge"], 1.0, closed=True)
        for lines, accent in glyph(number):
            for line in lines:
                closed = number == 36
                f.stroke(line, theme["accent"] if accent else theme["glyph"], 1.4 if accent else 1.2, closed)
        frames.append(f.pixels())
    return side_by_side(frames, size * scale)


def draw_close(theme, scale):
    size = 11
    frames = []
    for pressed in (False, True):
        f = Frame(size, scale)
        colour = theme["accent"] if pressed else theme["glyph"]
        f.stroke([(2.5, 2.5), (8.5, 8.5)], colour, 1.3)
        f.stroke([(8.5, 2.5), (2.5, 8.5)], colour, 1.3)
        frames.append(f.pixels())
    return side_by_side(frames, size * scale)


def side_by_side(frames, px):
    out = []
    for y in range(px):
        for frame in frames:
            out += frame[y * px * 4:(y + 1) * px * 4]
    return px * len(frames), px, out


def main():
    numbers = list(range(31, 41)) + list(range(50, 62)) + list(range(70, 77))
    for name, theme in THEMES.items():
        folder = os.path.join(IMG, name)
        for scale, suffix in ((1, ""), (2, "@2x")):
            for number in numbers:
                write_png(os.path.join(folder, f"tool-{number}{suffix}.png"), *draw_tool(number, theme, scale))
            write_png(os.path.join(folder, f"close-11x11{suffix}.png"), *draw_close(theme, scale))


if __name__ == "__main__":
    main()
