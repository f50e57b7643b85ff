#!/usr/bin/env python3
"""Draws the pictures of the close and stop-loss/take-profit dialogs (img/png/<id>.png and
<id>@2x.png): 503 the success mark of their result pages (a green disc with a tick), and the price
marks beside the close dialog's bid and ask: 459 up and 460 down in the green-rises colours, 681 up
and 680 down in the red-rises colours. Uses the shapes of resources/img/tools/make_artwork.py."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "img", "tools"))
import make_artwork as art  # noqa: E402

GREEN = (67, 180, 49)
RED = (215, 50, 50)
WHITE = (255, 255, 255)


def success(c):
    c.disc(12, 12, 11, GREEN)
    c.line(6.5, 12.5, 10.5, 16.5, WHITE, 2.4)
    c.line(10.5, 16.5, 17.5, 8, WHITE, 2.4)


def mark(up, colour):
    def draw(c):
        if up:
            c.polygon([(4.5, 1), (9, 8), (0, 8)], colour)
        else:
            c.polygon([(0, 2), (9, 2), (4.5, 9)], colour)
    return draw


def main():
    art.save("png", "503", 24, 24, success)
    art.save("png", "459", 9, 10, mark(True, GREEN))
    art.save("png", "460", 9, 10, mark(False, RED))
    art.save("png", "681", 9, 10, mark(True, RED))
    art.save("png", "680", 9, 10, mark(False, GREEN))


if __name__ == "__main__":
    main()
