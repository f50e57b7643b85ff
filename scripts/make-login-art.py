#!/usr/bin/env python3
"""Draws the login window's pictures (dark and light theme, 1x and @2x) with signed distances, so
edges are smooth without a drawing library. Run from the repository root; writes into resources/."""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def blend(self, x, y, color, cover):
        if cover <= 0 or x < 0 or y < 0 or x >= self.w or y >= self.h:
            return
        a = color[3] / 255.0 * min(cover, 1.0)
        p = self.px[y * self.w + x]
        out_a = a + p[3] / 255.0 * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = (color[i] * a + p[i] * (p[3] / 255.0) * (1 - a)) / out_a
        p[3] = out_a * 255

    def shape(self, sdf, color, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, int(y0) - 1), min(self.h, int(y1) + 2)):
            for x in range(max(0, int(x0) - 1), min(self.w, int(x1) + 2)):
                d = sdf(x + 0.5, y + 0.5)
                self.blend(x, y, color, 0.5 - d)

    def gradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = [top[i] + (bottom[i] - top[i]) * t for i in range(3)] + [255]
            for x in range(self.w):
                self.px[y * self.w + x] = list(c)

    def png(self, path):
        raw = b"".join(b"\0" + bytes(int(round(v)) for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                       for y in range(self.h))
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

    def bmp(self, path):
        # An 8-bit palette picture when the colours fit (a gradient does), else 24-bit.
        colors = sorted({tuple(int(round(v)) for v in p[:3]) for p in self.px})
        if len(colors) <= 256:
            index = {c: i for i, c in enumerate(colors)}
            palette = b"".join(bytes((c[2], c[1], c[0], 0)) for c in colors)
            pad = (4 - self.w % 4) % 4
            body = b"".join(bytes(index[tuple(int(round(v)) for v in p[:3])] for p in self.px[y * self.w:(y + 1) * self.w])
                            + b"\0" * pad for y in range(self.h - 1, -1, -1))
            offset = 54 + len(palette)
            header = b"BM" + struct.pack("<IHHI", offset + len(body), 0, 0, offset)
            info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 8, 0, len(body), 2835, 2835, len(colors), 0)
            with open(path, "wb") as f:
                f.write(header + info + palette + body)
            return
        row = self.w * 3
        pad = (4 - row % 4) % 4
        body = b"".join(bytes(int(round(v)) for p in self.px[y * self.w:(y + 1) * self.w] for v in (p[2], p[1], p[0]))
                        + b"\0" * pad for y in range(self.h - 1, -1, -1))
        header = b"BM" + struct.pack("<IHHI", 54 + len(body), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(header + info + body)


def rrect(x0, y0, x1, y1, r):
    def sdf(x, y):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return sdf


def ring(sdf, width):
    return lambda x, y: abs(sdf(x, y)) - width / 2


def segment(ax, ay, bx, by, width):
    def sdf(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        t = max(0, min(1, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - dx * t, py - dy * t) - width / 2
    return sdf


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def polygon(points):
    def sdf(x, y):
        d = min(segment(ax, ay, bx, by, 0)(x, y)
                for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]))
        inside = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -d if inside else d
    return sdf


def star(cx, cy, outer, inner):
    return polygon([(cx + (outer if i % 2 == 0 else inner) * math.sin(i * math.pi / 5),
                     cy - (outer if i % 2 == 0 else inner) * math.cos(i * math.pi / 5)) for i in range(10)])


THEMES = {
    "dark": dict(top=(18, 30, 54), bottom=(30, 52, 92), band=(255, 255, 255, 18), frame=(255, 255, 255, 255),
                 edge=(110, 140, 190, 255), glyph=(255, 255, 255, 255), label=(142, 193, 255, 255),
                 corner=(38, 110, 220, 255), hover=(255, 255, 255, 40)),
    "light": dict(top=(236, 242, 250), bottom=(208, 222, 242), band=(40, 80, 140, 20), frame=(255, 255, 255, 255),
                  edge=(150, 170, 200, 255), glyph=(60, 70, 90, 255), label=(40, 100, 180, 255),
                  corner=(38, 110, 220, 255), hover=(40, 80, 140, 40)),
}
# The password edit's field (the login window fills it with this colour) and its hint's grey.
PASSWORD_FIELD = (241, 244, 252)
CUE_INK = (112, 124, 156, 255)
CUE_SIZE = (320, 26)
BUTTON_STATES = [(38, 110, 220, 255), (62, 134, 240, 255), (28, 88, 186, 255), (130, 140, 160, 255)]


def draw(scale, theme, out, program_out):
    s = scale
    t = THEMES[theme]
    suffix = "@2x" if s == 2 else ""

    bk = Canvas(654, 400)
    bk.gradient(t["top"], t["bottom"])
    bk.shape(rrect(7, 60, 647, 120, 6), t["band"], (7, 60, 647, 120))
    # The background is stretched over the window, so one size serves both densities.
    if s == 1:
        bk.bmp(os.path.join(out, "new_login_bk.bmp"))

    # The button covers its whole rectangle (a child window shows no background through it).
    button = Canvas(320 * s, 200 * s)
    for i, color in enumerate(BUTTON_STATES):
        y = i * 50 * s
        button.shape(rrect(0, y, 320 * s, y + 50 * s, 0.01), color, (0, y, 320 * s, y + 50 * s))
    button.png(os.path.join(out, "login-btn2" + suffix + ".png"))

    for name, glyph in (("btn-min", "min"), ("btn-close", "close")):
        c = Canvas(34 * s, 102 * s)
        for i in range(3):
            y = i * 34 * s
            if i > 0:
                c.shape(rrect(3 * s, y + 3 * s, 31 * s, y + 31 * s, 4 * s), t["hover"], (0, y, 34 * s, y + 34 * s))
            if glyph == "min":
                c.shape(segment(11 * s, y + 17 * s, 23 * s, y + 17 * s, 2 * s), t["glyph"], (0, y, 34 * s, y + 34 * s))
            else:
                c.shape(segment(11 * s, y + 11 * s, 23 * s, y + 23 * s, 2 * s), t["glyph"], (0, y, 34 * s, y + 34 * s))
                c.shape(segment(23 * s, y + 11 * s, 11 * s, y + 23 * s, 2 * s), t["glyph"], (0, y, 34 * s, y + 34 * s))
        c.png(os.path.join(out, name + suffix + ".png"))

    for name, w, h in (("cmb-bk", 324, 42), ("pwd-edit-bk", 320, 38)):
        c = Canvas(w * s, h * s)
        c.shape(rrect(1 * s, 1 * s, (w - 1) * s, (h - 1) * s, 4 * s), t["frame"])
        c.shape(ring(rrect(1 * s, 1 * s, (w - 1) * s, (h - 1) * s, 4 * s), 1 * s), t["edge"])
        c.png(os.path.join(out, name + suffix + ".png"))

    # The hint behind an empty password edit (a pattern brush tiled from the edit's corner, so one
    # tile covers the whole edit): a key and six empty places for the password's characters, in a
    # grey that stands out from the field without reading as typed text. Without words, it reads
    # alike in every language.
    cue = Canvas(CUE_SIZE[0] * s, CUE_SIZE[1] * s, PASSWORD_FIELD + (255,))
    mid = CUE_SIZE[1] / 2 * s
    cue.shape(ring(circle(8.5 * s, mid, 4 * s), 1.8 * s), CUE_INK)
    cue.shape(segment(12.5 * s, mid, 23 * s, mid, 1.8 * s), CUE_INK)
    for tooth in (19, 22.5):
        cue.shape(segment(tooth * s, mid, tooth * s, mid + 3.5 * s, 1.8 * s), CUE_INK)
    for place in range(6):
        cue.shape(ring(circle((34 + place * 13) * s, mid, 3.6 * s), 1.6 * s), CUE_INK)
    cue.bmp(os.path.join(out, "cue-pwd" + suffix + ".bmp"))

    c = Canvas(16 * s, 32 * s)
    for i in range(2):
        y = i * 16 * s
        c.shape(rrect(1 * s, y + 1 * s, 15 * s, y + 15 * s, 2 * s), t["frame"], (0, y, 16 * s, y + 16 * s))
        c.shape(ring(rrect(1 * s, y + 1 * s, 15 * s, y + 15 * s, 2 * s), 1 * s), t["edge"], (0, y, 16 * s, y + 16 * s))
        if i == 1:
            c.shape(segment(4 * s, y + 8 * s, 7 * s, y + 11 * s, 2 * s), (38, 110, 220, 255), (0, y, 16 * s, y + 16 * s))
            c.shape(segment(7 * s, y + 11 * s, 12 * s, y + 5 * s, 2 * s), (38, 110, 220, 255), (0, y, 16 * s, y + 16 * s))
    c.png(os.path.join(out, "checkbox" + suffix + ".png"))

    # The account box's per-row delete button: a white cross on a neutral disc, which reads on a
    # plain row and on the highlighted one in either theme.
    remove = Canvas(14 * s, 14 * s)
    remove.shape(circle(7 * s, 7 * s, 6.5 * s), (112, 120, 134, 255))
    remove.shape(segment(4.5 * s, 4.5 * s, 9.5 * s, 9.5 * s, 1.6 * s), (255, 255, 255, 255))
    remove.shape(segment(9.5 * s, 4.5 * s, 4.5 * s, 9.5 * s, 1.6 * s), (255, 255, 255, 255))
    remove.png(os.path.join(out, "cmb_close" + suffix + ".png"))

    person = Canvas(20 * s, 23 * s)
    person.shape(circle(10 * s, 7 * s, 4 * s), t["label"])
    person.shape(rrect(3 * s, 13 * s, 17 * s, 22 * s, 5 * s), t["label"])
    person.png(os.path.join(out, "lable-account" + suffix + ".png"))
    lock = Canvas(20 * s, 23 * s)
    lock.shape(ring(rrect(5 * s, 2 * s, 15 * s, 14 * s, 5 * s), 2 * s), t["label"])
    lock.shape(rrect(2 * s, 10 * s, 18 * s, 22 * s, 2 * s), t["label"])
    lock.png(os.path.join(out, "lable-pwd" + suffix + ".png"))

    if program_out is None:
        return
    # The QR panel's pictures (program folder, one set for both themes).
    def corner(glyph):
        c = Canvas(74 * s, 74 * s)
        c.shape(lambda x, y: (74 * s - x) + (74 * s - y) - 74 * s, (38, 110, 220, 230))
        if glyph == "qr":
            for gx, gy in ((44, 44), (58, 44), (44, 58)):
                c.shape(ring(rrect(gx * s, gy * s, (gx + 10) * s, (gy + 10) * s, 1 * s), 2 * s), (255, 255, 255, 255))
            c.shape(rrect(59 * s, 59 * s, 67 * s, 67 * s, 1 * s), (255, 255, 255, 255))
        else:
            c.shape(ring(rrect(44 * s, 44 * s, 68 * s, 60 * s, 2 * s), 2 * s), (255, 255, 255, 255))
            c.shape(segment(50 * s, 66 * s, 62 * s, 66 * s, 2 * s), (255, 255, 255, 255))
        return c
    corner("qr").png(os.path.join(program_out, "right_sqcode" + suffix + ".png"))
    corner("computer").png(os.path.join(program_out, "right_computer" + suffix + ".png"))
    phone = Canvas(36 * s, 36 * s)
    phone.shape(ring(rrect(10 * s, 3 * s, 26 * s, 33 * s, 3 * s), 2 * s), (142, 193, 255, 255))
    phone.shape(segment(15 * s, 28 * s, 21 * s, 28 * s, 2 * s), (142, 193, 255, 255))
    phone.png(os.path.join(program_out, "loginappdown" + suffix + ".png"))
    for name, good in (("sqlogin_success", True), ("sqlogin_fail", False)):
        c = Canvas(135 * s, 135 * s, (255, 255, 255, 215))
        color = (40, 160, 90, 255) if good else (210, 60, 60, 255)
        c.shape(circle(67.5 * s, 67.5 * s, 28 * s), color)
        if good:
            c.shape(segment(54 * s, 68 * s, 64 * s, 78 * s, 5 * s), (255, 255, 255, 255))
            c.shape(segment(64 * s, 78 * s, 82 * s, 58 * s, 5 * s), (255, 255, 255, 255))
        else:
            c.shape(segment(57 * s, 57 * s, 78 * s, 78 * s, 5 * s), (255, 255, 255, 255))
            c.shape(segment(78 * s, 57 * s, 57 * s, 78 * s, 5 * s), (255, 255, 255, 255))
        c.png(os.path.join(program_out, name + suffix + ".png"))


def draw_chooser(scale, out):
    """The phone account chooser's radio pictures (463 unchecked, 464 checked, 461 and 462 their
    inactive twins). Its buttons are the dialogs' push buttons (640, 645) of make_artwork.py."""
    s = scale
    suffix = "@2x" if s == 2 else ""
    for number, checked, active in ((463, False, True), (464, True, True), (461, False, False), (462, True, False)):
        c = Canvas(12 * s, 12 * s)
        edge = (38, 110, 220, 255) if active else (150, 150, 150, 255)
        c.shape(circle(6 * s, 6 * s, 5.5 * s), (255, 255, 255, 255))
        c.shape(ring(circle(6 * s, 6 * s, 5 * s), 1 * s), edge)
        if checked:
            c.shape(circle(6 * s, 6 * s, 2.5 * s), edge)
        c.png(os.path.join(out, str(number) + suffix + ".png"))


def draw_language_flags(scale, out):
    """The flags beside the login window's language choices: simplified Chinese (lang_zhs),
    traditional Chinese (lang_zht) and English (lang_en), 20 x 14 with a thin edge so they read on
    light and dark."""
    s = scale
    suffix = "@2x" if s == 2 else ""
    for name, field, mark in (("lang_zhs", (222, 41, 16, 255), (255, 222, 0, 255)),
                              ("lang_zht", (0, 132, 118, 255), (255, 255, 255, 255)),
                              ("lang_en", (32, 56, 128, 255), (255, 255, 255, 255))):
        c = Canvas(20 * s, 14 * s)
        c.shape(rrect(0.5 * s, 0.5 * s, 19.5 * s, 13.5 * s, 1.5 * s), field)
        c.shape(ring(rrect(0.5 * s, 0.5 * s, 19.5 * s, 13.5 * s, 1.5 * s), 1 * s), (0, 0, 0, 60))
        c.shape(star(6 * s, 6 * s, 3.6 * s, 1.5 * s), mark)
        c.png(os.path.join(out, name + suffix + ".png"))


if __name__ == "__main__":
    for scale in (1, 2):
        draw_language_flags(scale, os.path.join(ROOT, "img"))
    for scale in (1, 2):
        draw_chooser(scale, os.path.join(ROOT, "img", "png"))
    brand = os.path.join(ROOT, "company", "1", "img")
    for scale in (1, 2):
        draw(scale, "dark", brand, os.path.join(ROOT, "img", "qrcode"))
        draw(scale, "light", os.path.join(brand, "white"), None)
