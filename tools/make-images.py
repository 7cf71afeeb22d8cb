#!/usr/bin/env python3
"""Writes the host's icon and the logo plug-in's logo bitmap (drawn here, so the tree holds no image made
elsewhere). Run it again after changing a drawing; its outputs are checked in beside their resource scripts."""
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# 5 x 7 glyphs of the letters the pictures use.
GLYPHS = {
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "v": ["00000", "00000", "10001", "10001", "10001", "01010", "00100"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "y": ["00000", "00000", "10001", "10001", "01111", "00001", "01110"],
    "s": ["00000", "00000", "01111", "10000", "01110", "00001", "11110"],
    "t": ["01000", "01000", "11100", "01000", "01000", "01001", "00110"],
    "e": ["00000", "00000", "01110", "10001", "11111", "10000", "01110"],
    "m": ["00000", "00000", "11010", "10101", "10101", "10001", "10001"],
}


def draw_text(pixels, width, text, left, top, scale, colour):
    x = left
    for ch in text:
        for row, bits in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            pixels[(top + row * scale + dy) * width + x + col * scale + dx] = colour
        x += 6 * scale


def write_bmp8(path, width, height, palette, pixels):
    stride = (width + 3) & ~3
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    table += b"\0" * (1024 - len(table))
    rows = b"".join(bytes(pixels[y * width:(y + 1) * width]) + b"\0" * (stride - width)
                    for y in reversed(range(height)))
    offset = 14 + 40 + 1024
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
    with open(path, "wb") as f:
        f.write(header + info + table + rows)


def logo():
    width, height = 272, 80
    palette = [(255, 255, 255), (24, 48, 120), (232, 120, 24), (120, 144, 200)]
    pixels = [0] * (width * height)
    draw_text(pixels, width, "QvSystem", 16, 10, 5, 1)
    for y in range(58, 64):
        for x in range(16, 256):
            pixels[y * width + x] = 2 if x < 96 else 3
    write_bmp8(os.path.join(ROOT, "plugins/logo/logo.bmp"), width, height, palette, pixels)


def icon_image(size):
    """A 32-bit icon image: a blue tile with a white "Q"."""
    pixels = []
    scale = size // 8
    glyph = GLYPHS["Q"]
    for y in reversed(range(size)):
        for x in range(size):
            gx, gy = (x - scale // 2) // scale - 1, (y - scale // 2) // scale
            inside = 0 <= gx < 5 and 0 <= gy < 7 and glyph[gy][gx] == "1"
            pixels.append(struct.pack("<BBBB", 255, 255, 255, 255) if inside
                          else struct.pack("<BBBB", 160, 64, 24, 255))
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    mask = b"\0" * (((size + 31) // 32) * 4 * size)
    return info + b"".join(pixels) + mask


def icon():
    images = [icon_image(32), icon_image(16)]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for size, data in zip((32, 16), images):
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(os.path.join(ROOT, "host/res/QvSystem.ico"), "wb") as f:
        f.write(header + entries + b"".join(images))


logo()
icon()
