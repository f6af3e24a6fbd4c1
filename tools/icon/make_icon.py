#!/usr/bin/env python3
"""Draws the game's desktop icon: a cab-over truck hauling a box trailer on a dusk-blue tile.

Plain shapes sampled 4x4 per pixel for smooth edges, written as PNG with the standard library only, so
the picture is ours and the same on every machine. Writes dist/linux/icons/<size>/haulvane.png.

    python3 tools/icon/make_icon.py
"""
import math
import os
import struct
import zlib

SIZES = (48, 64, 128, 256)
SAMPLES = 4

BACKGROUND_TOP = (38, 70, 120)
BACKGROUND_BOTTOM = (18, 32, 60)
ROAD = (52, 54, 60)
ROAD_LINE = (235, 200, 70)
TRAILER = (232, 236, 240)
TRAILER_STRIPE = (230, 120, 40)
CAB = (214, 50, 44)
WINDOW = (150, 200, 235)
TYRE = (24, 24, 28)
HUB = (180, 184, 190)


def rounded_rect(x, y, x0, y0, x1, y1, r):
    """Inside a rectangle with corners rounded by r (all in unit square coordinates)."""
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def shade(x, y):
    """Colour and coverage (RGBA) at a point of the unit square, y down."""
    if not rounded_rect(x, y, 0.02, 0.02, 0.98, 0.98, 0.18):
        return (0, 0, 0, 0)
    t = y
    colour = tuple(int(a + (b - a) * t) for a, b in zip(BACKGROUND_TOP, BACKGROUND_BOTTOM))
    if 0.72 <= y <= 0.90:
        colour = ROAD
        if 0.80 <= y <= 0.82 and math.fmod(x + 0.02, 0.16) < 0.09:
            colour = ROAD_LINE
    # Trailer: a long box with a stripe along it.
    if rounded_rect(x, y, 0.08, 0.30, 0.62, 0.66, 0.02):
        colour = TRAILER_STRIPE if 0.55 <= y <= 0.59 else TRAILER
    # Coupling between trailer and cab.
    if 0.60 <= x <= 0.66 and 0.62 <= y <= 0.66:
        colour = TYRE
    # Cab: tall box with a rounded roof and a window.
    if rounded_rect(x, y, 0.64, 0.36, 0.90, 0.70, 0.05):
        colour = CAB
        if rounded_rect(x, y, 0.72, 0.41, 0.87, 0.53, 0.02):
            colour = WINDOW
    for cx in (0.18, 0.30, 0.52, 0.79):
        if circle(x, y, cx, 0.71, 0.065):
            colour = HUB if circle(x, y, cx, 0.71, 0.028) else TYRE
    return colour + (255,)


def render(size):
    rows = []
    for py in range(size):
        row = bytearray([0])  # PNG filter: none
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = shade((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / (SAMPLES * SAMPLES)
            if acc[3] == 0:
                row += bytes(4)
            else:
                row += bytes([round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(alpha)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    for size in SIZES:
        out = os.path.join(root, "dist", "linux", "icons", f"{size}x{size}", "haulvane.png")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "wb") as f:
            f.write(png(size, render(size)))
        print(out)


if __name__ == "__main__":
    main()
