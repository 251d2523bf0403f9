#!/usr/bin/env python3
"""Generates the resource block built into the library: the product logo, the
multiband button states, the filter-shape icons and the band-point markers, all
drawn here as uncompressed 32-bit TGA images, and the installed style (the
style resource stream tools/gen_style.py writes) as the resource "ystyle",
described by a plain XML document.

The block is a resource stream: three little-endian 32-bit words (0, the length
D of the description, the length N of the data area), the description, then the
data area. The build runs it:

    python3 tools/gen_builtin_resources.py <output.cpp> [<ystyle.yrf>]
"""
import math
import struct
import sys

# Filter shapes of the equalizer icons, in block order.
EQ_SHAPES = ["bandpass", "highpass", "highshelf", "lowpass", "lowshelf",
             "highslope", "lowslope", "notch", "allpass", "peak"]


class Image:
    """A BGRA picture, rows from the top, drawn with coverage-weighted blending."""

    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [[list(background) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, colour, coverage=1.0):
        if not (0 <= x < self.width and 0 <= y < self.height) or coverage <= 0:
            return
        coverage = min(coverage, 1.0)
        r, g, b, a = colour
        p = self.pixels[y][x]
        alpha = a / 255.0 * coverage
        keep = 1.0 - alpha
        out_alpha = alpha + p[3] / 255.0 * keep
        for i, c in enumerate((r, g, b)):
            mixed = c * alpha + p[i] * (p[3] / 255.0) * keep
            p[i] = int(round(mixed / out_alpha)) if out_alpha > 0 else 0
        p[3] = int(round(out_alpha * 255))

    def disc(self, cx, cy, radius, colour):
        """A filled circle with an anti-aliased rim (4 x 4 samples per pixel)."""
        for y in range(self.height):
            for x in range(self.width):
                inside = 0
                for sy in range(4):
                    for sx in range(4):
                        dx = x + (sx + 0.5) / 4 - cx
                        dy = y + (sy + 0.5) / 4 - cy
                        inside += dx * dx + dy * dy <= radius * radius
                self.blend(x, y, colour, inside / 16.0)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.blend(x, y, colour)

    def glyph(self, rows, left, top, colour):
        for dy, row in enumerate(rows):
            for dx, bit in enumerate(row):
                if bit == "#":
                    self.blend(left + dx, top + dy, colour)

    def curve(self, ys, colour):
        """Joins one y (in pixels, fractional) per column into a 1.5-pixel line."""
        for x in range(self.width):
            y0 = ys[x]
            y1 = ys[x + 1] if x + 1 < self.width else y0
            low, high = min(y0, y1) - 0.75, max(y0, y1) + 0.75
            for y in range(self.height):
                cover = min(y + 1, high) - max(y, low)
                self.blend(x, y, colour, cover)

    def tga(self, alpha_bits, top_left, footer):
        """The image as a TGA file: type 2, 32 bits per pixel."""
        descriptor = alpha_bits | (0x20 if top_left else 0)
        header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0,
                             self.width, self.height, 32, descriptor)
        rows = self.pixels if top_left else list(reversed(self.pixels))
        body = bytes(c for row in rows for p in row for c in (p[2], p[1], p[0], p[3]))
        tail = struct.pack("<II", 0, 0) + b"TRUEVISION-XFILE.\0" if footer else b""
        return header + body + tail


# 3 x 5 pixel glyphs for the button letters and the band numbers.
GLYPHS = {
    "M": ["#.#", "###", "###", "#.#", "#.#"],
    "S": [".##", "#..", ".#.", "..#", "##."],
    "B": ["##.", "#.#", "##.", "#.#", "##."],
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["##.", "..#", ".#.", "#..", "###"],
    "3": ["##.", "..#", ".#.", "..#", "##."],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
    "5": ["###", "#..", "##.", "..#", "##."],
    "6": [".##", "#..", "###", "#.#", "###"],
    "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"],
    "9": ["###", "#.#", "###", "..#", "##."],
}


def logo():
    image = Image(32, 32)
    image.disc(15.5, 15.5, 15.5, (24, 40, 56, 255))
    image.disc(15.5, 15.5, 13.5, (30, 120, 150, 255))
    # Eight bars: the eight bands.
    heights = [6, 10, 15, 19, 17, 12, 8, 11]
    for i, h in enumerate(heights):
        x = 6 + i * 2 + (1 if i >= 4 else 0)
        image.rect(x, 24 - h, x + 1, 24, (235, 245, 250, 255))
    return image.tga(alpha_bits=8, top_left=False, footer=True)


def multiband(letter, on):
    colours = {"M": (210, 60, 50, 255), "S": (230, 190, 40, 255), "B": (60, 120, 220, 255)}
    image = Image(11, 11)
    image.rect(0, 1, 11, 10, (70, 70, 76, 255))
    image.rect(1, 0, 10, 11, (70, 70, 76, 255))
    image.rect(1, 1, 10, 10, colours[letter] if on else (40, 40, 44, 255))
    image.glyph(GLYPHS[letter], 4, 3, (255, 255, 255, 255) if on else (150, 150, 156, 255))
    return image.tga(alpha_bits=8, top_left=False, footer=True)


def response(shape, t):
    """The icon's level in -1..1 at the position t in 0..1 of a log-frequency axis."""
    x = (t - 0.5) * 8.0  # octaves around the centre

    def step(v):
        return 1.0 / (1.0 + math.exp(-v))

    if shape == "peak":
        return 0.8 * math.exp(-x * x / 2.0)
    if shape == "notch":
        return -0.9 * math.exp(-x * x * 2.0)
    if shape == "bandpass":
        return 1.2 * math.exp(-x * x / 3.0) - 0.6
    if shape == "lowpass":
        return 0.2 - 1.2 * step(2.0 * x)
    if shape == "highpass":
        return 0.2 - 1.2 * step(-2.0 * x)
    if shape == "lowshelf":
        return 0.7 - 1.0 * step(1.5 * x)
    if shape == "highshelf":
        return -0.3 + 1.0 * step(1.5 * x)
    if shape == "lowslope":
        return max(-0.9, min(0.6, -0.25 * x))
    if shape == "highslope":
        return max(-0.9, min(0.6, 0.25 * x))
    if shape == "allpass":
        # The phase turns while the level stays: a flat line with a twist.
        return 0.12 * math.sin(x * 1.2) * math.exp(-x * x / 6.0)
    raise ValueError(shape)


def eq_icon(shape):
    image = Image(26, 16, (28, 30, 34, 255))
    image.rect(0, 8, 26, 9, (60, 64, 70, 255))  # the 0 dB line
    ys = [7.5 - 6.0 * response(shape, (x + 0.5) / 26) for x in range(26)]
    image.curve(ys, (120, 210, 240, 255))
    return image.tga(alpha_bits=0, top_left=True, footer=False)


def band_point(number):
    image = Image(19, 19)
    image.disc(9.5, 9.5, 9.0, (20, 20, 24, 255))
    image.disc(9.5, 9.5, 7.5, (240, 170, 50, 255) if number else (200, 200, 210, 255))
    if number:
        digits = str(number)
        left = 9 - (len(digits) * 4 - 1) // 2
        for i, d in enumerate(digits):
            image.glyph(GLYPHS[d], left + i * 4, 7, (20, 20, 24, 255))
    return image.tga(alpha_bits=0, top_left=True, footer=False)


def resources(style):
    """(element, id, bytes) in block order; the style stream last, when given."""
    items = [("resource", "logo", logo())]
    for name, letter in (("Mute", "M"), ("Solo", "S"), ("Bypass", "B")):
        for state in (0, 1):
            items.append(("resourceMultiBand", "MultiBand%s%d" % (name, state),
                          multiband(letter, state == 1)))
    for shape in EQ_SHAPES:
        items.append(("resourceEq", "Eq" + shape, eq_icon(shape)))
    items.append(("resourceEq", "Eqeqpoint", band_point(0)))
    for n in range(1, 11):
        items.append(("resourceEq", "Eqeqpoint%d" % n, band_point(n)))
    if style is not None:
        items.append(("resource", "ystyle", style))
    return items


def block(style):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<solution>", "  <resources>"]
    data = b""
    for element, rid, content in resources(style):
        lines.append('    <%s id="%s" offset="%d" size="%d"/>' % (element, rid, len(data), len(content)))
        data += content
    lines += ["  </resources>", "</solution>", ""]
    description = "\n".join(lines).encode("utf-8")
    return struct.pack("<III", 0, len(description), len(data)) + description + data


def main():
    style = None
    if len(sys.argv) > 2:
        with open(sys.argv[2], "rb") as f:
            style = f.read()
    data = block(style)
    out = ["// Generated by tools/gen_builtin_resources.py; do not edit.",
           '#include "services/YBuiltInResources.h"', "",
           "namespace", "{", "alignas(16) const unsigned char s_block[%d] = {" % len(data)]
    for i in range(0, len(data), 16):
        out.append("    " + ", ".join("0x%02X" % b for b in data[i:i + 16]) + ",")
    out += ["};", "} // namespace", "",
            "YBuiltInResourceBlock YBuiltInResources = {s_block, %d};" % len(data), ""]
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
