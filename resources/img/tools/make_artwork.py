#!/usr/bin/env python3
"""Draws the toolkit's own artwork: the bitmaps the controls load by resource number
(img/res/<id>.png), the PNG resources (img/png/<id>.png), and the per-theme pictures and
animations under img/black/ and img/white/. Every picture is also written at twice the size
(<name>@2x.png) for 200 % displays.

Plain Python: PNG through zlib and struct, GIF through a literal-code LZW writer.
Run from anywhere:  python3 resources/img/tools/make_artwork.py
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
IMG = os.path.dirname(HERE)

MAGENTA = (255, 0, 255, 255)
WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
CLEAR = (0, 0, 0, 0)

# Theme palettes: panel, panel edge, accent, text-like glyph colour.
DARK = {"panel": (38, 38, 40), "panel2": (26, 26, 26), "edge": (80, 80, 80), "hover": (64, 64, 68),
        "pressed": (20, 20, 22), "accent": (255, 80, 80), "glyph": (214, 214, 214), "disabled": (90, 90, 90)}
LIGHT = {"panel": (241, 246, 249), "panel2": (255, 255, 255), "edge": (185, 196, 203), "hover": (221, 233, 242),
         "pressed": (200, 214, 224), "accent": (65, 133, 236), "glyph": (51, 51, 51), "disabled": (170, 170, 170)}


class Canvas:
    """An RGBA raster drawn in logical pixels at a scale (1 or 2)."""

    def __init__(self, width, height, scale=1, fill=CLEAR):
        # Pictures on a key colour are drawn with hard edges: a pixel half blended with the key
        # would be neither key nor shape, and would show as a coloured fringe.
        self.hard_edges = False
        self.scale = scale
        self.w = width * scale
        self.h = height * scale
        self.px = [list(fill) for _ in range(self.w * self.h)]

    def _set(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            c = colour if len(colour) == 4 else (*colour, 255)
            if self.hard_edges:
                if c[3] < 128:
                    return
                c = (*c[:3], 255)
            a = c[3] / 255.0
            if a >= 1.0:
                self.px[y * self.w + x] = list(c)
                return
            old = self.px[y * self.w + x]
            out_a = a + old[3] / 255.0 * (1 - a)
            if out_a <= 0:
                return
            mix = [int((c[i] * a + old[i] * old[3] / 255.0 * (1 - a)) / out_a) for i in range(3)]
            self.px[y * self.w + x] = [*mix, int(out_a * 255)]

    def fill(self, x, y, w, h, colour):
        s = self.scale
        for yy in range(y * s, (y + h) * s):
            for xx in range(x * s, (x + w) * s):
                self._set(xx, yy, colour)

    def clear(self, x, y, w, h):
        """Makes an area fully transparent (drawing with a clear colour would leave it as it was)."""
        s = self.scale
        for yy in range(y * s, (y + h) * s):
            for xx in range(x * s, (x + w) * s):
                if 0 <= xx < self.w and 0 <= yy < self.h:
                    self.px[yy * self.w + xx] = list(CLEAR)

    def gradient(self, x, y, w, h, top, bottom):
        s = self.scale
        total = max(h * s - 1, 1)
        for yy in range(h * s):
            t = yy / total
            c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
            for xx in range(w * s):
                self._set(x * s + xx, y * s + yy, c)

    def frame(self, x, y, w, h, colour):
        """A one-logical-pixel frame (one device pixel thick at every scale: crisp)."""
        s = self.scale
        x0, y0, x1, y1 = x * s, y * s, (x + w) * s - 1, (y + h) * s - 1
        for xx in range(x0, x1 + 1):
            self._set(xx, y0, colour)
            self._set(xx, y1, colour)
        for yy in range(y0, y1 + 1):
            self._set(x0, yy, colour)
            self._set(x1, yy, colour)

    def polygon(self, points, colour):
        """Fills a polygon given in logical coordinates, with 4x4 supersampling at its edges."""
        s = self.scale
        pts = [(px * s, py * s) for px, py in points]
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        for yy in range(int(min(ys)), int(math.ceil(max(ys)))):
            for xx in range(int(min(xs)), int(math.ceil(max(xs)))):
                hits = 0
                for sy in range(4):
                    for sx in range(4):
                        if _inside(pts, xx + (sx + 0.5) / 4, yy + (sy + 0.5) / 4):
                            hits += 1
                if hits:
                    c = colour if len(colour) == 4 else (*colour, 255)
                    self._set(xx, yy, (*c[:3], c[3] * hits // 16))

    def disc(self, cx, cy, r, colour):
        s = self.scale
        for yy in range(int((cy - r) * s) - 1, int((cy + r) * s) + 2):
            for xx in range(int((cx - r) * s) - 1, int((cx + r) * s) + 2):
                hits = 0
                for sy in range(4):
                    for sx in range(4):
                        dx = xx + (sx + 0.5) / 4 - cx * s
                        dy = yy + (sy + 0.5) / 4 - cy * s
                        if dx * dx + dy * dy <= (r * s) ** 2:
                            hits += 1
                if hits:
                    c = colour if len(colour) == 4 else (*colour, 255)
                    self._set(xx, yy, (*c[:3], c[3] * hits // 16))

    def ring(self, cx, cy, r_out, r_in, colour, gap_top=0.0):
        """A ring between two radii; with gap_top, an opening of that half-angle at the top."""
        s = self.scale
        for yy in range(int((cy - r_out) * s) - 1, int((cy + r_out) * s) + 2):
            for xx in range(int((cx - r_out) * s) - 1, int((cx + r_out) * s) + 2):
                hits = 0
                for sy in range(4):
                    for sx in range(4):
                        dx = xx + (sx + 0.5) / 4 - cx * s
                        dy = yy + (sy + 0.5) / 4 - cy * s
                        d2 = dx * dx + dy * dy
                        if (r_in * s) ** 2 <= d2 <= (r_out * s) ** 2:
                            if gap_top and dy < 0 and abs(math.atan2(dx, -dy)) < gap_top:
                                continue
                            hits += 1
                if hits:
                    c = colour if len(colour) == 4 else (*colour, 255)
                    self._set(xx, yy, (*c[:3], c[3] * hits // 16))

    def line(self, x0, y0, x1, y1, colour, width=1.2):
        """A thick segment as a quadrilateral."""
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy) or 1
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], colour)

    def png(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(self.png_bytes())

    def png_bytes(self):
        raw = b"".join(b"\x00" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                       for y in range(self.h))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def _inside(pts, x, y):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def save(folder, name, width, height, draw):
    """Draws the picture at 1x and 2x."""
    for scale, suffix in ((1, ""), (2, "@2x")):
        canvas = Canvas(width, height, scale)
        draw(canvas)
        canvas.png(os.path.join(IMG, folder, f"{name}{suffix}.png"))


# ---- Shapes used by several pictures -----------------------------------------------------------

def glyph_states(glyph, size, states):
    """A strip of square state pictures side by side: each state is (glyph colour, backdrop colour
    or None for clear), and glyph(c, left, colour) draws the glyph in the square at left."""
    def draw(c):
        for index, (colour, backdrop) in enumerate(states):
            left = index * size
            if backdrop is not None:
                c.fill(left + 1, 1, size - 2, size - 2, backdrop)
            glyph(c, left, colour)
    return draw


def panel(c, x, y, w, h, pal, state="normal"):
    top = {"normal": pal["panel"], "hover": pal["hover"], "pressed": pal["pressed"], "disabled": pal["panel2"]}[state]
    bottom = tuple(max(0, v - 10) for v in top)
    c.gradient(x, y, w, h, top, bottom)
    c.frame(x, y, w, h, pal["edge"])


def arrow(c, cx, cy, size, direction, colour):
    half = size / 2
    shapes = {
        "up": [(cx - half, cy + half / 2), (cx + half, cy + half / 2), (cx, cy - half / 2)],
        "down": [(cx - half, cy - half / 2), (cx + half, cy - half / 2), (cx, cy + half / 2)],
        "left": [(cx + half / 2, cy - half), (cx + half / 2, cy + half), (cx - half / 2, cy)],
        "right": [(cx - half / 2, cy - half), (cx - half / 2, cy + half), (cx + half / 2, cy)],
    }
    c.polygon(shapes[direction], colour)


def keyed_edges(c, w, h, inset):
    """Magenta corners that skinned edges leave out (rounded look when blitted with a key)."""
    for (x, y) in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        c.fill(x, y, 1, 1, MAGENTA)


# ---- Bitmaps by resource number --------------------------------------------------------------

def stacked_states(w, h, count, pal, key_corners=False):
    def draw(c):
        states = ["normal", "hover", "pressed", "disabled"]
        for i in range(count):
            panel(c, 0, i * h, w, h, pal, states[i % 4])
            if key_corners:
                for (x, y) in ((0, i * h), (w - 1, i * h), (0, i * h + h - 1), (w - 1, i * h + h - 1)):
                    c.fill(x, y, 1, 1, MAGENTA)
    return draw


def scroll_button(direction, pal):
    def draw(c):
        states = ["normal", "hover", "pressed", "disabled"]
        for i, state in enumerate(states):
            panel(c, 0, i * 24, 16, 24, pal, state)
            colour = pal["disabled"] if state == "disabled" else pal["glyph"]
            arrow(c, 8, i * 24 + 12, 7, direction, colour)
    return draw


def icon_strip(c):
    """Eight 16 x 16 icons on magenta: up, down, star, check, cross, plus, minus, dot."""
    c.hard_edges = True
    c.fill(0, 0, 128, 16, MAGENTA)
    red, green, gold, blue, grey = (215, 50, 50), (67, 180, 49), (230, 180, 40), (65, 133, 236), (150, 150, 150)
    arrow(c, 8, 8, 10, "up", red)
    arrow(c, 24, 8, 10, "down", green)
    star = [(40 + 6 * math.cos(math.pi / 2 + k * math.pi / 5) * (1 if k % 2 == 0 else 0.45),
             8 - 6 * math.sin(math.pi / 2 + k * math.pi / 5) * (1 if k % 2 == 0 else 0.45)) for k in range(10)]
    c.polygon(star, gold)
    c.line(51, 8, 54, 11, green, 2)
    c.line(54, 11, 60, 4, green, 2)
    c.line(68, 4, 76, 12, red, 2)
    c.line(76, 4, 68, 12, red, 2)
    c.fill(83, 7, 10, 2, blue)
    c.fill(87, 3, 2, 10, blue)
    c.fill(99, 7, 10, 2, grey)
    c.disc(120, 8, 4, blue)


def close_images(c):
    """Three 16-pixel close buttons (normal, hot, pressed) on white (the key colour), 48 x 14:
    a light cross alone, then a white cross on red, on a darker red while pressed."""
    c.fill(0, 0, 48, 14, WHITE)
    for i, back in enumerate((None, (214, 62, 62), (170, 40, 40))):
        if back is not None:
            c.fill(i * 16 + 1, 0, 14, 14, back)
        cross = (200, 205, 212, 255) if back is None else WHITE
        c.line(i * 16 + 4.5, 3.5, i * 16 + 11.5, 10.5, cross, 1.6)
        c.line(i * 16 + 11.5, 3.5, i * 16 + 4.5, 10.5, cross, 1.6)


def tip_close_strip(c):
    """The network tip's close button, 12 x 36 on magenta: its skin button shows the whole strip
    squeezed into 12 x 12, so the cross is drawn three times as tall as it will look. Mid grey
    reads on the tip's black and on its white."""
    c.hard_edges = True
    c.fill(0, 0, 12, 36, MAGENTA)
    grey = (128, 128, 128, 255)
    c.line(2.5, 7.5, 9.5, 28.5, grey, 1.4)
    c.line(9.5, 7.5, 2.5, 28.5, grey, 1.4)


def mode_toggle_images(c):
    """The trading dialog's mode toggle on white (the key colour), 96 x 16: normal, hot and pressed
    for the full surface (a window to shrink: a frame with a bar at its foot), then the same three
    for the compact surface (a window to grow: a full frame with a caption band)."""
    c.fill(0, 0, 96, 16, WHITE)
    for i in range(6):
        x = i * 16
        state = i % 3
        if state:
            c.fill(x + 1, 1, 14, 14, (214, 170, 40) if state == 1 else (170, 130, 20))
        glyph = (230, 232, 236) if state == 0 else (40, 40, 40)
        if i < 3:
            c.fill(x + 4, 10, 8, 2, glyph)
        else:
            c.frame(x + 4, 4, 8, 8, glyph)
            c.fill(x + 4, 4, 8, 2, glyph)


def spin_arrows(direction):
    def draw(c):
        c.fill(0, 0, 24, 10, BLACK)
        for i, colour in enumerate(((150, 150, 150), (1, 65, 153))):
            c.fill(i * 12 + 1, 0, 10, 10, (235, 240, 248) if i else (212, 208, 200))
            arrow(c, i * 12 + 6, 5, 6, direction, colour)
    return draw


def cell_frames(c):
    """Three 103 x 25 grid cell frames: normal, selected, header."""
    pal = DARK
    for i, (top, bottom) in enumerate((((36, 36, 38), (30, 30, 30)), ((70, 70, 74), (58, 58, 62)),
                                       ((48, 48, 50), (40, 40, 42)))):
        c.gradient(0, i * 25, 103, 25, top, bottom)
        c.frame(0, i * 25, 103, 25, pal["edge"])


def check_boxes(c):
    """Three 13 x 13 check boxes: checked, unchecked, disabled."""
    for i in range(3):
        back = (240, 240, 240) if i < 2 else (200, 200, 200)
        c.fill(i * 13, 0, 13, 13, back)
        c.frame(i * 13, 0, 13, 13, (110, 110, 110))
        if i == 0:
            c.line(i * 13 + 3, 6.5, i * 13 + 5.5, 9.5, (30, 120, 200), 1.8)
            c.line(i * 13 + 5.5, 9.5, i * 13 + 10, 3.5, (30, 120, 200), 1.8)


def info_icon(c):
    """The info tip's icon: a white "i" on a blue disc."""
    c.disc(8, 8, 7.5, (65, 133, 236, 255))
    c.fill(7, 3, 2, 2, WHITE)
    c.fill(7, 6, 2, 7, WHITE)


def plain_panel(w, h, pal, accent=False):
    def draw(c):
        panel(c, 0, 0, w, h, pal)
        if accent:
            c.fill(1, 1, w - 2, 2, pal["accent"])
    return draw


def header_cell(w, h, pal):
    def draw(c):
        c.gradient(0, 0, w, h, pal["panel"], pal["panel2"])
        c.fill(0, h - 1, w, 1, pal["edge"])
    return draw


def sort_mark(direction, pal):
    def draw(c):
        c.hard_edges = True
        c.fill(0, 0, 10, 7, MAGENTA)
        arrow(c, 5, 3.5, 7, direction, pal["glyph"])
    return draw


def bitmaps():
    pal = DARK
    res = "res"
    save(res, "266", 128, 16, icon_strip)
    save(res, "187", 103, 75, cell_frames)
    save(res, "219", 39, 13, check_boxes)
    save(res, "33522", 48, 14, close_images)
    save(res, "1598", 16, 16, info_icon)
    save(res, "440", 12, 36, tip_close_strip)
    save(res, "450", 96, 16, mode_toggle_images)
    save(res, "643", 24, 10, spin_arrows("up"))
    save(res, "642", 24, 10, spin_arrows("down"))
    save(res, "675", 16, 96, scroll_button("left", LIGHT))
    save(res, "674", 16, 96, scroll_button("right", LIGHT))
    save(res, "676", 16, 96, scroll_button("left", DARK))
    save(res, "677", 16, 96, scroll_button("right", DARK))
    # 490 and 488, the order dialog's header tabs, are drawn by scripts/draw-order-tab-art.py.
    for rid, (w, h) in {489: (120, 31), 485: (130, 112), 51010: (82, 88), 498: (232, 120),
                        33523: (118, 75), 33527: (69, 69), 33528: (180, 20)}.items():
        save(res, str(rid), w, h, plain_panel(w, h, pal, accent=rid in (489, 33528)))
    save(res, "487", 15, 45, stacked_states(15, 15, 3, pal, key_corners=True))
    save(res, "486", 15, 45, stacked_states(15, 15, 3, pal, key_corners=True))
    save(res, "329", 18, 54, stacked_states(18, 18, 3, pal))
    save(res, "497", 24, 80, stacked_states(24, 20, 4, pal))
    save(res, "492", 14, 28, stacked_states(14, 14, 2, pal))
    save(res, "491", 28, 14, stacked_states(28, 7, 2, pal))
    for rid in (51016, 51018):
        save(res, str(rid), 10, 26, header_cell(10, 26, pal))
    save(res, "51017", 10, 25, header_cell(10, 25, pal))
    save(res, "51006", 10, 7, sort_mark("up", pal))
    save(res, "51007", 10, 7, sort_mark("down", pal))
    for rid in (51000, 51003, 51001, 51002, 51015, 51014):
        save(res, str(rid), 94, 248, stacked_states(94, 31, 8, pal))
    for rid in (51012, 51011):
        save(res, str(rid), 89, 248, stacked_states(89, 31, 8, pal))
    save(res, "51005", 16, 32, stacked_states(16, 16, 2, pal))
    save(res, "51009", 16, 32, stacked_states(16, 16, 2, pal))
    save(res, "51004", 11, 22, stacked_states(11, 11, 2, pal))
    save(res, "51008", 5, 21, plain_panel(5, 21, pal))
    for rid, (w, h) in {1660: (8, 21), 1661: (7, 21), 1659: (8, 21)}.items():
        save(res, str(rid), w, h, plain_panel(w, h, pal))
    theme_bitmaps()
    trade_login_popup()


# ---- The trading login popup (shown when the trading module runs without the login window) ------

POPUP_W, POPUP_H = 443, 212


def cut_round_corners(c, w, h, r):
    """Gives a keyed picture rounded corners: device pixels outside the radius become the key."""
    s = c.scale
    rad = r * s
    for cy, ys in ((rad, range(0, rad)), (h * s - rad, range(h * s - rad, h * s))):
        for cx, xs in ((rad, range(0, rad)), (w * s - rad, range(w * s - rad, w * s))):
            for yy in ys:
                for xx in xs:
                    if (xx + 0.5 - cx) ** 2 + (yy + 0.5 - cy) ** 2 > rad * rad:
                        c.px[yy * c.w + xx] = list(MAGENTA)


def popup_background(c):
    """1438: a deep blue panel on the key colour, a chart emblem at the left under the title."""
    c.hard_edges = True
    c.fill(0, 0, POPUP_W, POPUP_H, MAGENTA)
    c.gradient(0, 0, POPUP_W, POPUP_H, (36, 56, 100), (16, 26, 52))
    c.gradient(10, 46, 170, 112, (28, 44, 82), (22, 34, 66))
    c.frame(10, 46, 170, 112, (58, 82, 132))
    # The emblem: candles rising left to right under a trend line.
    candles = [(30, 118, 132, 104, 140, "up"), (52, 110, 124, 98, 132, "down"), (74, 100, 116, 90, 122, "up"),
               (96, 96, 108, 84, 114, "up"), (118, 86, 100, 76, 106, "down"), (140, 74, 92, 64, 98, "up")]
    for x, top, bottom, high, low, way in candles:
        colour = (90, 170, 255) if way == "up" else (255, 110, 110)
        c.fill(x + 5, high, 1, low - high, colour)
        c.fill(x, top, 11, bottom - top, colour)
    c.line(24, 136, 160, 70, (250, 214, 90, 255), 2.0)
    c.frame(0, 0, POPUP_W, POPUP_H, (88, 118, 176))
    c.fill(172, 160, 264, 1, (58, 82, 132))
    cut_round_corners(c, POPUP_W, POPUP_H, 8)


def popup_button(fills):
    """1439 and 1440: 109 x 41 faces stacked (normal, hover, and a pressed face the button never
    shows), corners keyed: the popup is transparent where it is magenta."""
    def draw(c):
        c.hard_edges = True
        for i, (top, bottom) in enumerate(fills):
            y = i * 41
            c.gradient(0, y, 109, 41, top, bottom)
            c.frame(0, y, 109, 41, tuple(min(255, v + 40) for v in top))
            for (x, yy) in ((0, y), (108, y), (0, y + 40), (108, y + 40)):
                c.fill(x, yy, 1, 1, MAGENTA)
    return draw


def trade_login_popup():
    save("res", "1438", POPUP_W, POPUP_H, popup_background)
    save("res", "1440", 109, 123, popup_button([((52, 118, 228), (36, 94, 196)), ((72, 140, 246), (52, 114, 216)),
                                                ((30, 80, 170), (24, 66, 146))]))
    save("res", "1439", 109, 123, popup_button([((74, 90, 126), (58, 72, 104)), ((94, 112, 152), (76, 92, 128)),
                                                ((50, 62, 90), (42, 52, 78))]))


TRADE_BUTTON_W, TRADE_BUTTON_STATE_H = 94, 62  # the tile's buttons, four states stacked


def trade_button(band_colour):
    """A light-theme trade button: the tile's 94 x 62 face in its four states stacked (normal,
    hover, pressed, disabled), each neutral or with a green or red band along its foot."""
    band = {"none": None, "green": (67, 180, 49), "red": (215, 50, 50)}[band_colour]

    def draw(c):
        for i, state in enumerate(("normal", "hover", "pressed", "disabled")):
            top = i * TRADE_BUTTON_STATE_H
            panel(c, 0, top, TRADE_BUTTON_W, TRADE_BUTTON_STATE_H, LIGHT, state)
            if band is not None:
                c.fill(1, top + TRADE_BUTTON_STATE_H - 4, TRADE_BUTTON_W - 2, 3, band)
    return draw


def light_check_images(c):
    """Two 14 x 14 check images on magenta (the key colour): unchecked, checked."""
    c.fill(0, 0, 28, 14, MAGENTA)
    for i in range(2):
        c.fill(i * 14 + 1, 1, 12, 12, (255, 255, 255))
        c.frame(i * 14 + 1, 1, 12, 12, LIGHT["edge"])
    c.line(14 + 4, 7, 14 + 6, 9.5, LIGHT["accent"], 1.8)
    c.line(14 + 6, 9.5, 14 + 10.5, 4, LIGHT["accent"], 1.8)


def dark_check_images(c):
    """The dark theme's two 14 x 14 check images on magenta: unchecked, checked. A light frame
    on a dark box, so the box reads on the dark dialog."""
    c.fill(0, 0, 28, 14, MAGENTA)
    for i in range(2):
        c.fill(i * 14 + 1, 1, 12, 12, (44, 44, 46))
        c.frame(i * 14 + 1, 1, 12, 12, (150, 150, 150))
    c.line(14 + 4, 7, 14 + 6, 9.5, (90, 160, 255), 1.8)
    c.line(14 + 6, 9.5, 14 + 10.5, 4, (90, 160, 255), 1.8)


def formula_dialog_pictures():
    """The formula dialogs' check images of the dark theme (the light theme's are 636)."""
    save("res", "635", 28, 14, dark_check_images)


def tree_images():
    """The shared tree image list's 16 x 16 pictures on white (the list's mask colour): 148 an
    open folder, 149 a group (closed folder), 150 a formula (a page with a curve), 156 a function."""
    folder, edge, page, ink = (232, 180, 60, 255), (150, 105, 20, 255), (250, 250, 250, 255), (40, 90, 190, 255)

    def open_folder(c):
        c.hard_edges = True
        c.fill(0, 0, 16, 16, WHITE)
        c.fill(1, 3, 6, 2, edge)
        c.fill(1, 5, 13, 9, edge)
        c.polygon([(3, 8), (15, 8), (13, 14), (1, 14)], folder)

    def group(c):
        c.hard_edges = True
        c.fill(0, 0, 16, 16, WHITE)
        c.fill(1, 3, 6, 2, edge)
        c.fill(1, 5, 14, 9, edge)
        c.fill(2, 6, 12, 7, folder)

    def formula(c):
        c.hard_edges = True
        c.fill(0, 0, 16, 16, WHITE)
        c.fill(3, 1, 10, 14, (110, 110, 110, 255))
        c.fill(4, 2, 8, 12, page)
        c.line(5, 12, 8, 6, ink, 1.4)
        c.line(8, 6, 11, 9, ink, 1.4)

    def function(c):
        c.hard_edges = True
        c.fill(0, 0, 16, 16, WHITE)
        c.fill(4, 2, 2, 12, (20, 120, 60, 255))
        c.fill(4, 2, 7, 2, (20, 120, 60, 255))
        c.fill(2, 7, 8, 2, (20, 120, 60, 255))
        c.fill(10, 10, 2, 4, (20, 120, 60, 255))
        c.fill(13, 10, 2, 4, (20, 120, 60, 255))
        c.fill(12, 9, 1, 1, (20, 120, 60, 255))

    for rid, draw in ((148, open_folder), (149, group), (150, formula), (156, function)):
        save("res", str(rid), 16, 16, draw)


def trade_buttons():
    """The eight light trade buttons, entries 0 to 7 of the theme's list: the tile takes 1 and 5 (red)
    for a sell or buy side moving the red way and 3 and 7 (green) for one moving the green way."""
    bands = ("none", "red", "none", "green", "none", "red", "none", "green")
    for rid, band in zip((53002, 53001, 53000, 53003, 53006, 53005, 53004, 53007), bands):
        save("res", str(rid), TRADE_BUTTON_W, 4 * TRADE_BUTTON_STATE_H, trade_button(band))


def theme_bitmaps():
    """The pictures the colour themes keep loaded: dark and light pairs, the eight light trade
    buttons, the light button background and check images."""
    res = "res"
    for rid, pal in ((483, DARK), (423, LIGHT)):  # status-bar background, stretched by its users
        save(res, str(rid), 2, 46, header_cell(2, 46, pal))
    for rid, pal in ((406, DARK), (631, LIGHT)):  # toolbar pressed button; the lower half is used
        save(res, str(rid), 97, 42, stacked_states(97, 21, 2, pal))
    for rid, pal in ((380, DARK), (394, LIGHT), (400, DARK), (403, LIGHT), (399, DARK)):
        save(res, str(rid), 20, 20, plain_panel(20, 20, pal))
    trade_buttons()
    save(res, "53105", 72, 88, stacked_states(72, 22, 4, LIGHT))  # light button background
    for rid in (53103, 53104, 53102, 53106, 53108):
        save(res, str(rid), 72, 22, plain_panel(72, 22, LIGHT))
    save(res, "636", 28, 14, light_check_images)
    for rid in (581, 582):
        save(res, str(rid), 16, 16, plain_panel(16, 16, LIGHT))


# The positions panel's action buttons: 96 x 20 faces, two states stacked (normal; pressed and
# hover). The faces are flat so that the caption reads at 4.5:1 all over: the yellow face under
# the white caption of the order and close-mode buttons, the blue face under the close-range
# button's caption, white on the dark theme and near black on the light one. The panel makes its
# captions readable on the same face colours.
PANEL_BUTTON_W, PANEL_BUTTON_H = 96, 20
PANEL_YELLOW = {"face": (156, 108, 0), "edge": (112, 76, 0)}
PANEL_BLUE = {"face": (40, 115, 215), "edge": (24, 76, 150)}


def panel_button(colours):
    def draw(c):
        w, h = PANEL_BUTTON_W, PANEL_BUTTON_H
        for state in range(2):
            top = state * h
            c.fill(0, top, w, h, colours["face"])
            c.frame(0, top, w, h, colours["edge"])
            if state == 1:
                c.frame(1, top + 1, w - 2, h - 2, (255, 255, 255, 150))
            # Rounded corners: the tab strip shows through.
            for (x, y) in ((0, top), (w - 1, top), (0, top + h - 1), (w - 1, top + h - 1)):
                c.clear(x, y, 1, 1)
    return draw


def panel_button_pictures():
    save(".", "button-yellow", PANEL_BUTTON_W, 2 * PANEL_BUTTON_H, panel_button(PANEL_YELLOW))
    save(".", "button-blue", PANEL_BUTTON_W, 2 * PANEL_BUTTON_H, panel_button(PANEL_BLUE))


def dock_aim_icon(c):
    """A 28 x 25 dock mark on magenta (the key colour): a tray with an arrow into it."""
    c.hard_edges = True
    c.fill(0, 0, 28, 25, MAGENTA)
    c.fill(4, 16, 20, 7, (255, 255, 255))
    c.fill(6, 17, 16, 4, (50, 150, 255))
    c.fill(12, 2, 4, 8, (255, 255, 255))
    arrow(c, 14, 11, 12, "down", (255, 255, 255))


def dock_aim_pattern(c):
    """One 2 x 59 slice of the aim band: dark with a light top edge, repeated along the band."""
    c.gradient(0, 0, 2, 59, (70, 90, 120), (30, 40, 60))
    c.fill(0, 0, 2, 1, (140, 180, 230))


def dock_pictures():
    """The positions panel's floating window: the dark button background and the aim band."""
    save("res", "507", 72, 88, stacked_states(72, 22, 4, DARK))
    save("res", "511", 28, 25, dock_aim_icon)
    save("res", "512", 2, 59, dock_aim_pattern)


# ---- Per-theme pictures ------------------------------------------------------------------------

def menu_icon(kind, pal):
    def draw(c):
        colour = pal["accent"]
        if kind == "main":
            c.fill(2, 3, 16, 14, CLEAR)
            c.frame(2, 3, 16, 14, colour)
            c.fill(2, 3, 16, 3, colour)
            for i, bar in enumerate((5, 8, 4)):
                c.fill(5 + i * 4, 16 - bar, 3, bar, pal["glyph"])
        else:
            c.ring(10, 10.5, 7.5, 5.8, colour, gap_top=0.55)
            c.fill(9, 2, 2, 8, colour)
    return draw


def button_states(pal):
    """A 80 x 78 push-button picture: normal, pressed, hover states of 26 pixels."""
    def draw(c):
        for i, state in enumerate(("normal", "pressed", "hover")):
            panel(c, 0, i * 26, 80, 26, pal, state)
    return draw


def choice_states(pal):
    """A 100 x 248 picture choice: four 100 x 62 states (unchecked, checked, hover, disabled) of a
    small chart thumbnail at the top, above room for the caption the box writes over the picture,
    all framed in a single line of the theme's edge or accent colour."""
    def draw(c):
        for i in range(4):
            top = i * 62
            c.fill(0, top, 100, 62, pal["panel2"])
            edge = pal["accent"] if i == 1 else (pal["disabled"] if i == 3 else pal["edge"])
            c.frame(0, top, 100, 62, edge)
            bars = [(12, 20, True), (24, 14, False), (36, 24, True), (48, 10, True), (60, 18, False), (72, 22, True),
                    (84, 12, False)]
            for x, height, up in bars:
                colour = pal["disabled"] if i == 3 else ((215, 50, 50) if up else (67, 180, 49))
                c.fill(x, top + 32 - height, 6, height, colour)
    return draw


def tool_button(pal):
    """A chart tool button of 120 x 31 in two frames: normal over selected (accent underline)."""
    def draw(c):
        panel(c, 0, 0, 120, 31, pal, "normal")
        panel(c, 0, 31, 120, 31, pal, "hover")
        c.fill(1, 31 + 28, 118, 2, pal["accent"])
    return draw


def theme_pictures():
    for folder, pal in (("black", DARK), ("white", LIGHT)):
        save(folder, "main_icon", 20, 20, menu_icon("main", pal))
        save(folder, "exit_icon", 20, 20, menu_icon("exit", pal))
        save(folder, "button_states", 80, 78, button_states(pal))
        save(folder, "choice_states", 100, 248, choice_states(pal))
        save(folder, "tool_button", 120, 62, tool_button(pal))
        for name, size in (("load", 32), ("linking", 24), ("loading", 32)):
            write_gif(os.path.join(IMG, folder, f"{name}.gif"), spinner_frames(size, pal))


def tray_menu_icons():
    """The tray menu's icons in each brand's image folder: restore (a window with a chart), the
    customer centre (a person), deposit (a coin) and exit (a power sign), 20 x 20, in a mid blue that
    reads on the menu's light and dark icon column alike."""
    blue, white = (52, 128, 230), (255, 255, 255)

    def person(c):
        c.disc(10, 6.5, 3.6, blue)
        c.polygon([(3, 18), (4.5, 12.5), (8, 10.5), (12, 10.5), (15.5, 12.5), (17, 18)], blue)

    def coin(c):
        c.disc(10, 10, 8, blue)
        c.ring(10, 10, 6.2, 5.0, white)
        c.fill(9, 6, 2, 8, white)
        c.fill(7, 8, 6, 1, white)
        c.fill(7, 11, 6, 1, white)

    pal = {"accent": blue, "glyph": blue}
    for company in ("0", "1"):
        folder = os.path.join("..", "company", company, "img")
        os.makedirs(os.path.join(IMG, folder), exist_ok=True)
        save(folder, "main_icon", 20, 20, menu_icon("main", pal))
        save(folder, "contact_icon", 20, 20, person)
        save(folder, "deposit_icon", 20, 20, coin)
        save(folder, "exit_icon", 20, 20, menu_icon("exit", pal))


# ---- Title strip of the main frame (top logo window) -------------------------------------------

TITLE = {"black": (61, 61, 61), "white": (241, 246, 249)}
CLOSE_HOVER = (232, 17, 35)


def caption_glyph(c, kind, top, colour):
    """One 25 x 25 caption glyph: minimise, maximise, restore, close, mini mode or positions."""
    if kind == "minimise":
        c.fill(8, top + 12, 9, 1, colour)
    elif kind == "maximise":
        c.frame(8, top + 8, 9, 9, colour)
        c.fill(8, top + 8, 9, 2, colour)
    elif kind == "restore":
        c.frame(10, top + 7, 8, 8, colour)
        c.fill(7, top + 10, 8, 8, TITLE_FILL[0])
        c.frame(7, top + 10, 8, 8, colour)
        c.fill(7, top + 10, 8, 2, colour)
    elif kind == "close":
        c.line(8, top + 8, 17, top + 17, colour, 1.4)
        c.line(17, top + 8, 8, top + 17, colour, 1.4)
    elif kind == "mini":
        c.frame(6, top + 7, 13, 11, colour)
        c.fill(6, top + 7, 13, 2, colour)
        c.fill(12, top + 12, 5, 4, colour)
    elif kind == "positions":
        for row in range(3):
            c.fill(7, top + 8 + row * 4, 2, 2, colour)
            c.fill(11, top + 8 + row * 4, 8, 2, colour)


TITLE_FILL = [TITLE["black"]]


def caption_button(kind, theme):
    """Three 25 x 25 states stacked: normal, pressed, hover (the close button turns red)."""
    base = TITLE[theme]
    glyph = DARK["glyph"] if theme == "black" else LIGHT["glyph"]
    shift = 24 if theme == "black" else -18

    def draw(c):
        states = (base, tuple(max(0, min(255, v - 12)) for v in base),
                  CLOSE_HOVER if kind == "close" else tuple(max(0, min(255, v + shift)) for v in base))
        for i, face in enumerate(states):
            c.fill(0, i * 25, 25, 25, face)
            TITLE_FILL[0] = face
            colour = WHITE if kind == "close" and i == 2 else glyph
            caption_glyph(c, kind, i * 25, colour)
    return draw


def strip_pieces(theme):
    """The strip's pictures: background tile, separator, hover area, switch face and panel face."""
    base = TITLE[theme]
    pal = DARK if theme == "black" else LIGHT

    def tile(c):
        c.gradient(0, 0, 4, 30, base, tuple(max(0, v - 6) for v in base))

    def separator(c):
        c.fill(0, 0, 2, 30, base)
        c.fill(0, 6, 1, 18, pal["edge"])

    def hover(c):
        c.fill(0, 0, 70, 30, pal["hover"])

    def switch_face(c):
        c.fill(0, 0, 80, 30, base)
        c.fill(4, 5, 72, 20, (90, 157, 204))
        c.frame(4, 5, 72, 20, pal["edge"])

    def panel_face(c):
        c.fill(0, 0, 26, 30, base)
        c.frame(2, 4, 22, 22, pal["edge"])
    return tile, separator, hover, switch_face, panel_face


def title_strip():
    png = "png"
    for kind, light, dark in (("mini", 663, 664), ("close", 668, 5670), ("restore", 665, 5671),
                              ("maximise", 667, 5669), ("minimise", 666, 5672), ("positions", 688, 687)):
        save(png, str(light), 25, 75, caption_button(kind, "white"))
        save(png, str(dark), 25, 75, caption_button(kind, "black"))
    res = "res"
    sizes = ((4, 30), (2, 30), (70, 30), (80, 30), (26, 30))
    for ids, theme in (((378, 377, 376, 383, 384), "black"), ((393, 398, 395, 396, 397), "white"),
                       ((379, 386, 381, 382, 385), "black")):
        for rid, (w, h), draw in zip(ids, sizes, strip_pieces(theme)):
            save(res, str(rid), w, h, draw)

    def banner_frame(c):
        c.frame(0, 0, 210, 25, DARK["edge"])
    save(res, "516", 210, 25, banner_frame)


# ---- GIF --------------------------------------------------------------------------------------

def spinner_frames(size, pal):
    """Eight frames of a ring of dots whose bright dot walks round; palette-indexed."""
    frames = []
    for step in range(8):
        pixels = [0] * (size * size)
        for dot in range(8):
            angle = 2 * math.pi * dot / 8
            cx = size / 2 + size * 0.34 * math.cos(angle)
            cy = size / 2 + size * 0.34 * math.sin(angle)
            shade = 1 + ((dot - step) % 8) // 3  # 1 bright .. 3 dim
            radius = size * 0.09
            for y in range(size):
                for x in range(size):
                    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                        pixels[y * size + x] = shade
        frames.append(pixels)
    accent = pal["accent"]
    palette = [pal["panel2"], accent, tuple((a + b) // 2 for a, b in zip(accent, pal["panel2"])),
               tuple((a + 3 * b) // 4 for a, b in zip(accent, pal["panel2"]))]
    return size, palette, frames


def write_gif(path, spec, delay=8):
    size, palette, frames = spec
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", size, size, 0x80 | 1, 0, 0)  # 4-entry global table
    for colour in palette:
        out += bytes(colour)
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for pixels in frames:
        out += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 0, delay, 0, 0)
        out += struct.pack("<BHHHHB", 0x2C, 0, 0, size, size, 0)
        out += lzw_literal(pixels, 2)
    out += b"\x3b"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(out)


def lzw_literal(pixels, min_code_size):
    clear = 1 << min_code_size
    width = min_code_size + 1
    per_clear = clear - 2
    bits, count, data = 0, 0, bytearray()

    def put(code):
        nonlocal bits, count
        bits |= code << count
        count += width
        while count >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            count -= 8

    since = per_clear
    for p in pixels:
        if since == per_clear:
            put(clear)
            since = 0
        put(p)
        since += 1
    put(clear + 1)
    if count:
        data.append(bits & 0xFF)
    out = bytearray([min_code_size])
    for i in range(0, len(data), 255):
        block = data[i:i + 255]
        out.append(len(block))
        out += block
    out.append(0)
    return bytes(out)


def network_icon(connected, pal):
    """Four signal bars of the status bar: green when connected, grey with a red cross when not."""
    def draw(c):
        colour = (70, 190, 90) if connected else pal["disabled"]
        for i in range(4):
            h = 4 + 3 * i
            c.fill(1 + 4 * i, 14 - h, 3, h, colour)
        if not connected:
            c.line(9, 1, 16, 8, (230, 60, 60), 1.6)
            c.line(16, 1, 9, 8, (230, 60, 60), 1.6)
    return draw


def message_icon(pal):
    """The trade message's envelope."""
    def draw(c):
        c.fill(0, 2, 12, 9, pal["glyph"])
        c.fill(1, 3, 10, 7, pal["panel"])
        c.line(1, 3, 6, 7, pal["glyph"], 1.0)
        c.line(11, 3, 6, 7, pal["glyph"], 1.0)
    return draw


def setting_choice(w, h, paint):
    """A two-state choice picture of the default-setting page: unchecked, then checked with an
    accent frame; `paint(c, top)` draws the picture's content in the state at `top`."""
    def draw(c):
        for state in range(2):
            top = state * h
            if state == 1:
                c.frame(0, top, w, h, (65, 133, 236))
                c.frame(1, top + 1, w - 2, h - 2, (65, 133, 236))
            paint(c, top)
    return draw


def skin_preview(pal):
    def paint(c, top):
        c.fill(14, top + 8, 141, 68, pal["panel2"])
        c.fill(14, top + 8, 141, 10, pal["edge"])
        for i, colour in enumerate(((230, 60, 60), (70, 190, 90), (230, 60, 60), (70, 190, 90))):
            x = 26 + i * 30
            c.fill(x + 4, top + 30, 2, 34, pal["glyph"])
            c.fill(x, top + 38 + (i % 2) * 6, 10, 16, colour)
    return paint


def chart_layout(count):
    def paint(c, top):
        g = (150, 150, 150)
        x, y, w, h = 17, top + 6, 28, 24
        c.frame(x, y, w, h, g)
        if count >= 2:
            c.fill(x, y + h // 2, w, 1, g)
        if count == 4:
            c.fill(x + w // 2, y, 1, h, g)
    return paint


def rise_colour(up, down):
    def paint(c, top):
        c.fill(23, top + 8, 2, 24, (150, 150, 150))
        c.fill(19, top + 12, 10, 14, up)
        c.fill(37, top + 8, 2, 24, (150, 150, 150))
        c.fill(33, top + 14, 10, 14, down)
    return paint


def settings_check_boxes(c):
    """The settings dialog's check box pictures, side by side: unchecked, checked. A mid-grey frame
    that reads on the dark and the light dialog alike."""
    for i in range(2):
        x = i * 14
        c.fill(x + 1, 1, 12, 12, (150, 150, 150))
        c.fill(x + 2, 2, 10, 10, (250, 250, 250))
        if i == 1:
            c.line(x + 3.5, 7, x + 6, 9.5, (40, 120, 220), 1.8)
            c.line(x + 6, 9.5, x + 10.5, 3.5, (40, 120, 220), 1.8)


def toolbar_icon(kind, pal):
    """A 16 x 16 toolbar button picture of the brand folder."""
    def draw(c):
        g = pal["glyph"]
        if kind == "trade":
            c.fill(4, 2, 1, 12, g)
            c.fill(2, 5, 5, 6, (230, 60, 60))
            c.fill(11, 2, 1, 12, g)
            c.fill(9, 4, 5, 7, (70, 190, 90))
        elif kind == "settings":
            c.ring(8, 8, 6.5, 3.0, g)
            c.disc(8, 8, 1.5, g)
        elif kind == "hotkeys":
            c.frame(1, 4, 14, 9, g)
            for x in (3, 6, 9, 12):
                c.fill(x, 6, 2, 2, g)
            c.fill(4, 9, 8, 2, g)
        elif kind == "fullscreen":
            for x, y, dx, dy in ((1, 1, 1, 1), (10, 1, -1, 1), (1, 10, 1, -1), (10, 10, -1, -1)):
                c.fill(x, y if dy > 0 else y + 4, 5, 1, g)
                c.fill(x if dx > 0 else x + 4, y, 1, 5, g)
        elif kind == "faq":
            c.ring(8, 8, 7, 5.6, g)
            c.line(6, 6, 8, 4.5, g, 1.4)
            c.line(8, 4.5, 10, 6, g, 1.4)
            c.line(10, 6, 8, 9, g, 1.4)
            c.fill(7, 11, 2, 2, g)
        elif kind == "live":
            c.polygon([(4, 2), (13, 8), (4, 14)], (230, 60, 60))
    return draw


def message_icon_picture(kind):
    """The message dialog's 24 x 24 icons: error (a red disc with a cross), question (a blue disc
    with a question mark) and warning (an amber triangle with an exclamation mark)."""
    def draw(c):
        if kind == "error":
            c.disc(12, 12, 11, (220, 60, 60))
            c.line(7.5, 7.5, 16.5, 16.5, WHITE, 2.4)
            c.line(16.5, 7.5, 7.5, 16.5, WHITE, 2.4)
        elif kind == "question":
            c.disc(12, 12, 11, (50, 130, 220))
            c.line(8.5, 9, 10.5, 6.5, WHITE, 2.0)
            c.line(10.5, 6.5, 14, 6.5, WHITE, 2.0)
            c.line(14, 6.5, 15.5, 9, WHITE, 2.0)
            c.line(15.5, 9, 12, 13, WHITE, 2.0)
            c.line(12, 13, 12, 15, WHITE, 2.0)
            c.fill(11, 17, 2, 2, WHITE)
        elif kind == "success":
            c.disc(12, 12, 11, (67, 180, 49))
            c.line(6.5, 12.5, 10.5, 16.5, WHITE, 2.4)
            c.line(10.5, 16.5, 17.5, 8, WHITE, 2.4)
        else:
            c.polygon([(12, 1), (23, 22), (1, 22)], (235, 170, 40))
            c.fill(11, 7, 2, 9, BLACK)
            c.fill(11, 18, 2, 2, BLACK)
    return draw


def write_bmp(path, width, height, pixel):
    """An 8-bit run-length encoded (RLE8) bottom-up BMP of pixel(x, y) -> (r, g, b); at most 256
    colours. Flat pictures stay a few kilobytes."""
    palette = []
    index = {}
    rows = []
    for y in range(height - 1, -1, -1):
        row = []
        for x in range(width):
            colour = pixel(x, y)
            if colour not in index:
                index[colour] = len(palette)
                palette.append(colour)
            row.append(index[colour])
        rows.append(row)
    assert len(palette) <= 256
    data = bytearray()
    for row in rows:
        x = 0
        while x < width:
            run = 1
            while x + run < width and run < 255 and row[x + run] == row[x]:
                run += 1
            data += bytes((run, row[x]))
            x += run
        data += b"\x00\x00"  # end of line
    data += b"\x00\x01"  # end of bitmap
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 54 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(data), 2835, 2835, len(palette), 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(header + info + colours + data)


def trade_disclaimer_backgrounds():
    """The trading disclaimer's backgrounds (650 x 520, stretched over the dialog's client area) of
    every company: the page colour of the skin, a band behind the heading that fades into it, and a
    frame round the place of the page (32, 85)-(618, 428)."""
    for light, suffix in ((False, ""), (True, "-white")):
        page = (244, 244, 244) if light else (26, 26, 26)
        band = (221, 233, 242) if light else (46, 46, 50)
        edge = (200, 208, 214) if light else (64, 64, 68)

        def pixel(x, y):
            if 31 <= x <= 618 and 84 <= y <= 428 and (x in (31, 618) or y in (84, 428)):
                return edge
            if y < 60:
                t = y / 60
                return tuple(int(band[i] + (page[i] - band[i]) * t) for i in range(3))
            return page

        for company in ("0", "1"):
            write_bmp(os.path.join(IMG, "..", "company", company, "img", f"mianzeshengming{suffix}-bk.bmp"),
                      650, 520, pixel)


def order_entry_pictures():
    """The flash-order popup's filled icon (503, a green disc with a tick) and the trading side's
    busy animation img/loading.gif (80 x 80, the dark theme's spinner: the waiting window shows it
    in both themes)."""
    save("png", "503", 24, 24, message_icon_picture("success"))
    write_gif(os.path.join(IMG, "loading.gif"), spinner_frames(80, DARK))


def toolbar_pictures():
    for rid, kind in ((501, "error"), (502, "question"), (499, "warning")):
        save("png", str(rid), 24, 24, message_icon_picture(kind))
    folder = os.path.join("..", "company", "1", "img")
    os.makedirs(os.path.join(IMG, folder), exist_ok=True)
    for kind in ("trade", "settings", "hotkeys", "fullscreen", "faq", "live"):
        save(folder, f"toolbar_{kind}_black", 16, 16, toolbar_icon(kind, DARK))
        save(folder, f"toolbar_{kind}_white", 16, 16, toolbar_icon(kind, LIGHT))


def setting_pictures():
    save("res", "53107", 28, 14, settings_check_boxes)
    save(".", "white-skin-setting", 169, 168, setting_choice(169, 84, skin_preview(LIGHT)))
    save(".", "black-skin-setting", 169, 168, setting_choice(169, 84, skin_preview(DARK)))
    for n in (1, 2, 4):
        save(".", f"chart{n}", 62, 124, setting_choice(62, 62, chart_layout(n)))
    save(".", "redup", 62, 124, setting_choice(62, 62, rise_colour((230, 60, 60), (70, 190, 90))))
    save(".", "reddown", 62, 124, setting_choice(62, 62, rise_colour((70, 190, 90), (230, 60, 60))))


def disclaimer_icon(c):
    """The status bar's disclaimer-link icon: a page with a folded corner and text lines, a white
    page in a blue frame so that it reads on the dark and the light status bar alike."""
    frame = (40, 110, 210)
    c.fill(3, 1, 10, 14, frame)
    c.fill(4, 2, 8, 12, WHITE)
    c.polygon([(9, 1), (13, 1), (13, 5)], CLEAR)
    c.line(9, 1.5, 12.5, 5, frame, 1.0)
    c.fill(9, 2, 1, 3, frame)
    c.fill(9, 5, 3, 1, frame)
    for y in (7, 9, 11):
        c.fill(5, y, 6, 1, frame)


def corner_grip(c):
    """The status bar's corner grip, 9 x 8 on magenta (the key colour): six 2 x 2 dots stepping
    down to the bottom-right corner. Their mid grey stands 3:1 off the dark and the light bar."""
    c.hard_edges = True
    c.fill(0, 0, 9, 8, MAGENTA)
    for row, y in enumerate((0, 3, 6)):
        for x in (7, 4, 1)[:row + 1]:
            c.fill(x, y, 2, 2, (124, 124, 124))


def status_pictures():
    save("res", "418", 9, 8, corner_grip)
    png = "png"
    save(png, "384", 16, 16, disclaimer_icon)
    save(png, "593", 18, 14, network_icon(False, DARK))
    save(png, "594", 18, 14, network_icon(True, DARK))
    save(png, "596", 18, 14, network_icon(False, LIGHT))
    save(png, "597", 18, 14, network_icon(True, LIGHT))
    save(png, "500", 12, 12, message_icon(DARK))
    save(png, "592", 12, 12, message_icon(LIGHT))


# ---- The application icon ---------------------------------------------------------------------

def app_icon(c):
    """The terminal's icon on a 16-unit grid: two candles, a falling red and a rising green one,
    on a dark tile, readable from 16 pixels up."""
    c.polygon([(1, 0), (15, 0), (16, 1), (16, 15), (15, 16), (1, 16), (0, 15), (0, 1)], (32, 36, 44))
    c.fill(4, 2, 1, 12, (230, 72, 72))    # red wick
    c.fill(3, 4, 3, 6, (230, 72, 72))     # red body
    c.fill(11, 3, 1, 11, (46, 190, 96))   # green wick
    c.fill(10, 6, 3, 6, (46, 190, 96))    # green body
    c.line(1.5, 13.5, 14.5, 2.5, (255, 196, 64), 1.0)


def write_icon(path, sizes, draw):
    """A Windows icon file holding one PNG picture per size."""
    pictures = []
    for size in sizes:
        canvas = Canvas(16, 16, size // 16)
        draw(canvas)
        pictures.append((size, canvas.png_bytes()))
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries = b""
    for size, data in pictures:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as out:
        out.write(header + entries + b"".join(data for _, data in pictures))


# ---- The dialogs' push buttons ---------------------------------------------------------------------

def dialog_button(pal):
    """The three-state push button of the dialogs (640 light, 645 dark): 95 x 28 states (normal,
    pressed, hover) stacked; the caption is drawn in the dialog's text colour."""
    def draw(c):
        for i, state in enumerate(("normal", "pressed", "hover")):
            panel(c, 0, i * 28, 95, 28, pal, state)
    return draw


def dialog_buttons():
    save("png", "640", 95, 84, dialog_button(LIGHT))
    save("png", "645", 95, 84, dialog_button(DARK))


def application_icon():
    save(".", "main", 16, 16, app_icon)
    write_icon(os.path.join(IMG, "main.ico"), (16, 32, 48, 64), app_icon)



# ---- The full-screen mode's floating toolbar ---------------------------------------------------

FLOAT_INK = (40, 90, 160)


def float_icon(key, draw_shape):
    """A 15 x 15 icon on its key colour, drawn with hard edges so the key stays exact."""
    def draw(c):
        c.hard_edges = True
        c.fill(0, 0, 15, 15, (*key, 255))
        draw_shape(c)
    return draw


def leave_full_screen_shape(c):
    """Four corners pointing inward: the screen shrinks back into a window."""
    for (x, y, dx, dy) in ((1, 1, 1, 1), (13, 1, -1, 1), (1, 13, 1, -1), (13, 13, -1, -1)):
        c.line(x, y, x + 4 * dx, y + 4 * dy, FLOAT_INK, 1.6)
        c.polygon([(x + 5 * dx, y + 5 * dy), (x + 5 * dx, y + 2 * dy), (x + 2 * dx, y + 5 * dy)], FLOAT_INK)


def news_shape(c):
    """A page with a headline block and text lines."""
    c.fill(2, 1, 11, 13, (250, 250, 250))
    c.frame(2, 1, 11, 13, FLOAT_INK)
    c.fill(4, 3, 7, 3, FLOAT_INK)
    for y in (7, 9, 11):
        c.fill(4, y, 7, 1, (90, 90, 90))


def refresh_shape(c):
    """A circular arrow."""
    c.ring(7.5, 7.5, 6, 4, (30, 140, 60), gap_top=0.6)
    c.polygon([(9, 0.5), (13, 3), (9, 5.5)], (30, 140, 60))


def service_shape(c):
    """A speech bubble with three dots."""
    c.polygon([(1, 2), (14, 2), (14, 10), (7, 10), (3, 14), (4, 10), (1, 10)], FLOAT_INK)
    for x in (4, 7, 10):
        c.fill(x, 5, 2, 2, (255, 255, 255))


def account_shape(c):
    """A person: head and shoulders."""
    c.disc(7.5, 4.5, 3.2, FLOAT_INK)
    c.polygon([(1.5, 14), (2.5, 10), (5, 8.5), (10, 8.5), (12.5, 10), (13.5, 14)], FLOAT_INK)


def f11_logo(c):
    """The toolbar's logo: a blue tile with a rising price line."""
    c.polygon([(1, 3), (55, 3), (55, 27), (1, 27)], (24, 72, 140))
    points = [(6, 22), (16, 16), (24, 19), (35, 10), (44, 13), (50, 7)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        c.line(x0, y0, x1, y1, (255, 200, 40), 2.2)
    c.disc(50, 7, 2.2, (255, 200, 40))


def floating_toolbar_pictures():
    """The icons of the floating toolbar (15 x 15 on the key colours it uses), the size of its logo
    area (165) and its logo."""
    save("res", "165", 82, 38, plain_panel(82, 38, LIGHT))
    save("res", "201", 15, 15, float_icon((192, 192, 192), leave_full_screen_shape))
    save("res", "298", 15, 15, float_icon((255, 255, 255), news_shape))
    save("res", "446", 15, 15, float_icon((255, 0, 255), refresh_shape))
    save("res", "294", 15, 15, float_icon((255, 0, 255), service_shape))
    save("res", "515", 15, 15, float_icon((255, 0, 255), account_shape))
    save(".", "f11-logo", 56, 30, f11_logo)

if __name__ == "__main__":
    import sys
    # A name on the command line draws only that group (e.g. trade_login_popup).
    if len(sys.argv) > 1:
        for group in sys.argv[1:]:
            globals()[group]()
        sys.exit(0)
    application_icon()
    dialog_buttons()
    toolbar_pictures()
    setting_pictures()
    status_pictures()
    bitmaps()
    theme_pictures()
    tray_menu_icons()
    formula_dialog_pictures()
    tree_images()
    title_strip()
    dock_pictures()
    panel_button_pictures()
    floating_toolbar_pictures()
    order_entry_pictures()
    trade_disclaimer_backgrounds()
