#!/usr/bin/env python3
"""Writes the xwd picture read from stdin as a PNG file: xwd -root -display :N | xwd-to-png.py out.png

Reads the pixel size from the xwd header: Xvfb's 24-bit screens store 3 bytes a pixel, and reading
them as 4 squeezes the picture to three quarters of its width."""
import struct
import sys
import zlib


def main(path):
    data = sys.stdin.buffer.read()
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    bits_per_pixel, bytes_per_line, colour_count = header[11], header[12], header[19]
    if bits_per_pixel not in (24, 32):
        sys.exit(f"only 24- and 32-bit pictures are read, this one has {bits_per_pixel} bits a pixel")
    step = bits_per_pixel // 8
    start = header_size + colour_count * 12
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::step], line[1::step], line[0::step]
        rows.append(b"\x00" + bytes(rgb))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: xwd -root -display :N | xwd-to-png.py out.png")
    main(sys.argv[1])
