#!/usr/bin/env python3
"""Generates the installed style: its definition, written here as XML, and its
pictures (cursors, icons, bitmaps and the few textured images of knobs, dials,
check marks and scroll bars), each drawn here from simple anti-aliased shapes
and stored as an uncompressed 32-bit TGA image. Most control looks are vector
state images of the definition (fills, gradients, outlines, rounded corners).

The output is a style resource stream: three little-endian 32-bit words (0, the
length D of the packed description, the length N of the data area), the
description as UTF-8 XML packed with zlib, then the data area. It depends only
on this file. The build runs it:

    python3 tools/gen_style.py <folder>            writes ystyle.yrf and Default.yrf
    python3 tools/gen_style.py --check <folder>    exits 1 unless both are what it writes
"""
import colorsys
import math
import struct
import sys
import zlib

# The names of the style's standard objects, in their number order.
CONTROL_TYPES = ["empty", "nobackground", "window", "panel", "control", "static", "button",
                 "captionbutton", "checkbox", "tracker", "rotator", "knob", "hscrollbar",
                 "vscrollbar", "edit", "switcher", "progressbar", "listbox", "treecontrol",
                 "tabset", "menu", "menubar"]
CURSORS = ["arrow", "wait", "cross", "ibeam", "link", "no", "pen", "eraser", "selection", "move",
           "size", "arrowud", "arrowlr", "hollow"]
ICONS = ["left", "right", "up", "down", "add", "delete", "moveup", "movedown", "duplicate",
         "report", "list", "eye", "plus", "minus", "mul", "div", "close", "maximize",
         "unmaximize", "minimize", "help", "collapse", "load", "save", "saveas", "deletefile",
         "directory", "directoryup", "cancel", "ok", "default", "enable", "pencil", "selector",
         "eraser", "arrow", "clipboardcopy", "clipboardpaste", "process", "play", "pause",
         "zoomin", "zoomout", "zoomdefault", "bullet1", "bullet2", "bullet3", "checkboxoff",
         "checkboxon", "checkboxgrayed", "www", "mail", "phone"]
BITMAPS = ["yes", "no", "notice", "question", "exclamation"]

# The palette: a dark slate look with one blue accent.
TEXT = (230, 232, 235)
ICON = (216, 220, 224)
ACCENT = (79, 163, 224)
RED = (224, 85, 85)
GREEN = (92, 196, 106)
YELLOW = (232, 190, 70)
DARK = (30, 33, 38)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
# Main colours: general control background, control titles, editors, selectors.
MAIN = [(43, 47, 54), (51, 74, 99), (28, 31, 36), ACCENT]


# Shapes are signed distance functions of a point: negative inside, in pixels.

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(x0, y0, x1, y1, radius=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def segment(ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - width / 2
    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey or 1e-9)))
            best = min(best, math.hypot(wx - t * ex, wy - t * ey))
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -best if inside else best
    return d


def ring(shape, width):
    return lambda x, y: abs(shape(x, y)) - width / 2


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


def both(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def grown(shape, amount):
    return lambda x, y: shape(x, y) - amount


def turned(shape, cx, cy, angle):
    c, s = math.cos(angle), math.sin(angle)
    return lambda x, y: shape(cx + (x - cx) * c + (y - cy) * s, cy - (x - cx) * s + (y - cy) * c)


class Picture:
    """Straight-alpha RGBA pixels, rows from the top."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[0, 0, 0, 0] for _ in range(width * height)]

    def draw(self, shape, colour, alpha=255):
        """Covers the shape (a colour, or a function of the point giving one)."""
        for y in range(self.height):
            for x in range(self.width):
                px, py = x + 0.5, y + 0.5
                cover = 0.5 - shape(px, py)
                if cover <= 0:
                    continue
                rgb = colour(px, py) if callable(colour) else colour
                self.blend(x, y, rgb, alpha * min(cover, 1.0) / 255.0)

    def blend(self, x, y, rgb, a):
        p = self.pixels[y * self.width + x]
        below = p[3] / 255.0 * (1 - a)
        out = a + below
        for i in range(3):
            p[i] = int(round((rgb[i] * a + p[i] * below) / out)) if out > 0 else 0
        p[3] = int(round(out * 255))

    def outlined(self, shape, fill, outline=BLACK, width=1.0):
        self.draw(grown(shape, width), outline)
        self.draw(shape, fill)

    def tga(self):
        header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0,
                             self.width, self.height, 32, 0x28)
        return header + bytes(c for p in self.pixels for c in (p[2], p[1], p[0], p[3]))


def shade(rgb, factor):
    """The colour with its value times the factor, hue and saturation kept."""
    h, s, v = colorsys.rgb_to_hsv(*(c / 255.0 for c in rgb))
    return tuple(int(round(c * 255)) for c in colorsys.hsv_to_rgb(h, s, min(1.0, v * factor)))


def vertical(top, bottom, y0, y1):
    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))
    return colour


# Icons: 16 x 16.

def arrow_head(direction, cx=8, cy=8, size=5):
    points = {"left": [(cx + size * 0.6, cy - size), (cx + size * 0.6, cy + size), (cx - size * 0.8, cy)],
              "right": [(cx - size * 0.6, cy - size), (cx - size * 0.6, cy + size), (cx + size * 0.8, cy)],
              "up": [(cx - size, cy + size * 0.6), (cx + size, cy + size * 0.6), (cx, cy - size * 0.8)],
              "down": [(cx - size, cy - size * 0.6), (cx + size, cy - size * 0.6), (cx, cy + size * 0.8)]}
    return polygon(points[direction])


def cross(cx, cy, size, width):
    return union(segment(cx - size, cy - size, cx + size, cy + size, width),
                 segment(cx - size, cy + size, cx + size, cy - size, width))


def plus_sign(cx, cy, size, width):
    return union(segment(cx - size, cy, cx + size, cy, width), segment(cx, cy - size, cx, cy + size, width))


def page(x0, y0, x1, y1):
    fold = 3.5
    return polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)])


def folder(x0, y0, x1, y1):
    return union(box(x0, y0 + 2, x1, y1, 1.2), box(x0, y0, x0 + 6, y0 + 4, 1.0))


def magnifier():
    return union(ring(circle(6.5, 6.5, 4.3), 1.8), segment(9.6, 9.6, 14, 14, 2.6))


def check_mark(scale=1.0, dx=0.0, dy=0.0, width=2.2):
    def p(x, y):
        return x * scale + dx, y * scale + dy
    return union(segment(*p(3.5, 8.5), *p(6.5, 11.5), width * scale),
                 segment(*p(6.5, 11.5), *p(12.5, 4.5), width * scale))


def question_mark(cx, cy, size, width):
    """A hook above a stem and a dot, size the hook's radius."""
    hook = both(ring(circle(cx, cy - size * 0.6, size), width),
                lambda x, y: -1.0 if not (x < cx and y > cy - size * 0.6) else 1.0)
    stem = segment(cx + size * 0.0, cy + size * 0.4, cx, cy + size * 0.9, width)
    tail = segment(cx + size * 0.7, cy - size * 0.0, cx, cy + size * 0.4, width)
    dot = circle(cx, cy + size * 1.75, width * 0.62)
    return union(hook, stem, tail, dot)


def gear(cx, cy, outer, inner, teeth):
    parts = [circle(cx, cy, inner + 1.2)]
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        tooth = box(cx - 1.2, cy - outer, cx + 1.2, cy - inner, 0.4)
        parts.append(turned(tooth, cx, cy, a))
    return minus(union(*parts), circle(cx, cy, inner * 0.45))


def icon(name):
    p = Picture(16, 16)
    if name in ("left", "right", "up", "down"):
        p.draw(arrow_head(name), ICON)
    elif name == "add":
        p.draw(plus_sign(8, 8, 5.5, 2.6), GREEN)
    elif name == "delete":
        p.draw(cross(8, 8, 4.6, 2.6), RED)
    elif name in ("moveup", "movedown"):
        up = name == "moveup"
        p.draw(arrow_head("up" if up else "down", 8, 6 if up else 10, 5.5), ICON)
        p.draw(box(6.5, 8.5 if up else 2.5, 9.5, 13.5 if up else 7.5), ICON)
    elif name == "duplicate":
        p.draw(ring(box(2.5, 2.5, 10.5, 10.5, 1.5), 1.4), shade(ICON, 0.7))
        p.draw(box(5, 5, 14, 14, 1.5), DARK)
        p.draw(ring(box(5.5, 5.5, 13.5, 13.5, 1.5), 1.4), ICON)
    elif name == "report":
        p.draw(ring(page(3, 1.5, 13, 14.5), 1.3), ICON)
        for y in (6, 8.5, 11):
            p.draw(segment(5.5, y, 10.5, y, 1.2), ACCENT)
    elif name == "list":
        for y in (4, 8, 12):
            p.draw(circle(3.5, y, 1.4), ACCENT)
            p.draw(segment(6.5, y, 13.5, y, 1.6), ICON)
    elif name == "eye":
        lids = both(circle(8, 13, 9.5), circle(8, 3, 9.5))
        p.draw(ring(lids, 1.4), ICON)
        p.draw(circle(8, 8, 2.6), ACCENT)
        p.draw(circle(8, 8, 1.1), DARK)
    elif name == "plus":
        p.draw(plus_sign(8, 8, 5.5, 2.4), ICON)
    elif name == "minus":
        p.draw(segment(2.5, 8, 13.5, 8, 2.4), ICON)
    elif name in ("mul", "close"):
        p.draw(cross(8, 8, 4.2, 2.2), ICON)
    elif name == "div":
        p.draw(segment(2.5, 8, 13.5, 8, 2.2), ICON)
        p.draw(circle(8, 3.8, 1.6), ICON)
        p.draw(circle(8, 12.2, 1.6), ICON)
    elif name == "maximize":
        p.draw(ring(box(3, 3.5, 13, 12.5, 0.5), 1.4), ICON)
        p.draw(box(2.5, 3, 13.5, 5.5), ICON)
    elif name == "unmaximize":
        p.draw(ring(box(5.5, 2.5, 13.5, 9.5, 0.5), 1.3), shade(ICON, 0.75))
        p.draw(box(2, 6, 11, 14), DARK)
        p.draw(ring(box(2.5, 6.5, 10.5, 13.5, 0.5), 1.3), ICON)
        p.draw(box(2, 6, 11, 8.2), ICON)
    elif name == "minimize":
        p.draw(segment(3.5, 12, 12.5, 12, 2.4), ICON)
    elif name == "help":
        p.draw(question_mark(8, 6.6, 3.2, 2.1), ICON)
    elif name == "collapse":
        p.draw(union(segment(3, 10.5, 8, 5.5, 2.2), segment(8, 5.5, 13, 10.5, 2.2)), ICON)
    elif name in ("load", "directory", "directoryup"):
        p.draw(folder(1.5, 2.5, 14.5, 13.5), YELLOW)
        p.draw(box(1.5, 6, 14.5, 13.5, 1.2), shade(YELLOW, 0.8))
        if name == "load":
            p.draw(arrow_head("right", 9, 9.8, 3.2), DARK)
            p.draw(segment(3.5, 9.8, 8, 9.8, 1.8), DARK)
        if name == "directoryup":
            p.draw(arrow_head("up", 8, 8.6, 3.2), GREEN)
            p.draw(segment(8, 9, 8, 12.5, 1.8), GREEN)
    elif name in ("save", "saveas"):
        p.draw(polygon([(2, 2), (12, 2), (14, 4), (14, 14), (2, 14)]), ACCENT)
        p.draw(box(4.5, 2, 11, 6.5, 0.3), ICON)
        p.draw(box(8.5, 2.8, 10, 5.7), ACCENT)
        p.draw(box(4, 9, 12, 14, 0.5), shade(ICON, 0.85))
        if name == "saveas":
            pen = turned(box(9, 6.5, 11.6, 16.5, 0.4), 10.3, 11.5, math.radians(-40))
            p.outlined(pen, YELLOW, DARK, 0.8)
    elif name == "deletefile":
        p.draw(page(2.5, 1.5, 11.5, 14.5), ICON)
        p.draw(grown(cross(11, 11, 2.8, 2.4), 1.0), DARK)
        p.draw(cross(11, 11, 2.8, 2.4), RED)
    elif name == "cancel":
        p.draw(minus(circle(8, 8, 6.5), cross(8, 8, 3, 2.2)), RED)
    elif name == "ok":
        p.draw(check_mark(), GREEN)
    elif name == "default":
        arc = both(ring(circle(8, 8, 5), 2.0), lambda x, y: -1.0 if not (x > 8 and y < 8) else 1.0)
        p.draw(arc, ICON)
        p.draw(polygon([(8, 0.8), (12.2, 3.3), (8, 5.8)]), ICON)
    elif name == "enable":
        p.draw(both(ring(circle(8, 8.8, 5.2), 2.0), lambda x, y: -1.0 if not (abs(x - 8) < 2.6 and y < 8) else 1.0), GREEN)
        p.draw(segment(8, 2, 8, 8, 2.0), GREEN)
    elif name == "pencil":
        def tilted(shape):
            return turned(shape, 8, 8, math.radians(-45))
        p.outlined(tilted(union(box(6.6, 0.5, 9.4, 11.5, 0.4),
                                polygon([(6.6, 11.5), (9.4, 11.5), (8, 15.2)]))), YELLOW, DARK, 0.8)
        p.draw(tilted(polygon([(6.6, 11.5), (9.4, 11.5), (8, 15.2)])), (225, 190, 140))
        p.draw(tilted(polygon([(7.4, 13.4), (8.6, 13.4), (8, 15.2)])), DARK)
        p.draw(tilted(box(6.6, 0.5, 9.4, 2.6, 0.4)), (235, 120, 140))
    elif name == "selector":
        p.draw(ring(circle(8, 8, 5), 1.4), ICON)
        for a, b, c, d in ((8, 0.5, 8, 4), (8, 12, 8, 15.5), (0.5, 8, 4, 8), (12, 8, 15.5, 8)):
            p.draw(segment(a, b, c, d, 1.4), ICON)
        p.draw(circle(8, 8, 1.5), ACCENT)
    elif name == "eraser":
        rubber = turned(box(3, 5, 13, 11, 1.2), 8, 8, math.radians(-35))
        p.outlined(rubber, (235, 120, 140), DARK, 0.8)
        p.draw(both(rubber, lambda x, y: (x - 7.2) * 0.82 + (y - 9.5) * 0.57), ICON)
    elif name == "arrow":
        p.outlined(polygon([(4, 1.5), (4, 13), (6.8, 10.4), (8.8, 14.6), (10.6, 13.8), (8.6, 9.7), (12.2, 9.7)]),
                   ICON, DARK, 0.8)
    elif name == "clipboardcopy":
        p.draw(page(1.5, 1.5, 9.5, 11), shade(ICON, 0.7))
        p.draw(grown(page(6, 5, 14.5, 14.5), 1.0), DARK)
        p.draw(page(6, 5, 14.5, 14.5), ICON)
    elif name == "clipboardpaste":
        p.draw(box(2, 2.5, 14, 15, 1.5), (170, 120, 70))
        p.draw(box(4, 5, 12, 13.5, 0.5), ICON)
        p.draw(box(5.5, 1, 10.5, 4.5, 1.0), shade(ICON, 0.7))
    elif name == "process":
        p.draw(gear(8, 8, 7.2, 4.4, 8), ICON)
    elif name == "play":
        p.draw(polygon([(4, 2), (13.5, 8), (4, 14)]), GREEN)
    elif name == "pause":
        p.draw(box(3.5, 2.5, 6.5, 13.5, 0.6), ICON)
        p.draw(box(9.5, 2.5, 12.5, 13.5, 0.6), ICON)
    elif name in ("zoomin", "zoomout", "zoomdefault"):
        p.draw(magnifier(), ICON)
        if name == "zoomin":
            p.draw(plus_sign(6.5, 6.5, 2.2, 1.4), ACCENT)
        elif name == "zoomout":
            p.draw(segment(4.3, 6.5, 8.7, 6.5, 1.4), ACCENT)
        else:
            p.draw(segment(4.6, 5.4, 8.4, 5.4, 1.2), ACCENT)
            p.draw(segment(4.6, 7.6, 8.4, 7.6, 1.2), ACCENT)
    elif name == "bullet1":
        p.draw(circle(8, 8, 3.2), ICON)
    elif name == "bullet2":
        p.draw(ring(circle(8, 8, 3), 1.4), ICON)
    elif name == "bullet3":
        p.draw(box(5, 5, 11, 11, 0.5), ICON)
    elif name in ("checkboxoff", "checkboxon", "checkboxgrayed"):
        p.draw(box(1.5, 1.5, 14.5, 14.5, 2.2), MAIN[2])
        p.draw(ring(box(2, 2, 14, 14, 2), 1.2), shade(ICON, 0.8))
        if name == "checkboxon":
            p.draw(check_mark(0.85, 1.2, 1.4, 2.4), ACCENT)
        if name == "checkboxgrayed":
            p.draw(box(5, 5, 11, 11, 1), shade(ICON, 0.55))
    elif name == "www":
        globe = circle(8, 8, 6.3)
        p.draw(globe, shade(ACCENT, 0.8))
        lines = union(ring(both(circle(3.5, 8, 7), circle(12.5, 8, 7)), 1.0),
                      segment(1.5, 8, 14.5, 8, 1.0), segment(8, 1.5, 8, 14.5, 1.0),
                      segment(2.6, 4.8, 13.4, 4.8, 1.0), segment(2.6, 11.2, 13.4, 11.2, 1.0))
        p.draw(both(lines, globe), ICON)
        p.draw(ring(globe, 1.2), ICON)
    elif name == "mail":
        p.draw(box(1.5, 3.5, 14.5, 12.5, 1), ICON)
        p.draw(union(segment(2, 4.5, 8, 9, 1.3), segment(8, 9, 14, 4.5, 1.3)), shade(ICON, 0.45))
    elif name == "phone":
        # The handle bends round the upper left; ear and mouth pieces at its ends.
        handle = both(ring(circle(14, 14, 9.5), 3.0), lambda x, y: -1.0 if (x < 14 and y < 14) else 1.0)
        p.draw(union(handle, box(11.5, 2.0, 15.5, 7.5, 1.8), box(2.0, 11.5, 7.5, 15.5, 1.8)), ICON)
    else:
        raise ValueError(name)
    return p


# Bitmaps of message windows: 32 x 32.

def message_bitmap(name):
    p = Picture(32, 32)
    if name == "exclamation":
        sign = grown(polygon([(16, 4.5), (28.5, 26.5), (3.5, 26.5)]), 1.8)
        p.draw(grown(sign, 1.0), shade(YELLOW, 0.55))
        p.draw(sign, vertical(shade(YELLOW, 1.1), shade(YELLOW, 0.85), 3, 28))
        p.draw(segment(16, 11.5, 16, 19, 3.2), DARK)
        p.draw(circle(16, 23.4, 1.9), DARK)
        return p
    colour = {"yes": GREEN, "no": RED, "notice": ACCENT, "question": ACCENT}[name]
    p.draw(circle(16, 16, 14.5), shade(colour, 0.6))
    p.draw(circle(16, 16, 13.3), vertical(shade(colour, 1.15), shade(colour, 0.85), 3, 29))
    if name == "yes":
        p.draw(check_mark(1.9, 0.8, 1.0, 2.0), WHITE)
    elif name == "no":
        p.draw(cross(16, 16, 6.5, 4.0), WHITE)
    elif name == "notice":
        p.draw(circle(16, 9.5, 2.2), WHITE)
        p.draw(segment(16, 14.5, 16, 23.5, 4.0), WHITE)
    else:
        p.draw(question_mark(16, 13.8, 5.4, 3.6), WHITE)
    return p


# Cursors: 32 x 32, white with a black rim (or black text cursors), and the
# hot spot of each.

POINTER = [(0, 0), (0, 17), (4.2, 13.2), (7, 19.6), (9.6, 18.5), (6.9, 12.2), (12.2, 12.2)]


def offset(points, dx, dy, scale=1.0):
    return [(x * scale + dx, y * scale + dy) for x, y in points]


def double_arrow(ax, ay, bx, by, head=5.0, width=2.4):
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    nx, ny = -uy, ux

    def head_at(px, py, sx, sy):
        return polygon([(px, py), (px - sx * head + nx * head * 0.85, py - sy * head + ny * head * 0.85),
                        (px - sx * head - nx * head * 0.85, py - sy * head - ny * head * 0.85)])
    return union(segment(ax + ux * head * 0.8, ay + uy * head * 0.8, bx - ux * head * 0.8,
                         by - uy * head * 0.8, width),
                 head_at(bx, by, ux, uy), head_at(ax, ay, -ux, -uy))


def lowest_left(picture):
    """The opaque pixel farthest down and left: the point of a tool."""
    best = None
    for y in range(picture.height):
        for x in range(picture.width):
            if picture.pixels[y * picture.width + x][3] >= 128 and (best is None or y - x > best[1] - best[0]):
                best = (x, y)
    return best


def cursor(name):
    """The picture and its hot spot."""
    p = Picture(32, 32)
    if name == "arrow":
        p.outlined(polygon(offset(POINTER, 1.5, 1.5)), WHITE)
        return p, (1, 1)
    if name == "wait":
        glass = polygon([(9, 5), (23, 5), (17.3, 16), (23, 27), (9, 27), (14.7, 16)])
        p.outlined(glass, WHITE)
        p.draw(polygon([(12, 25.5), (20, 25.5), (16, 20)]), ACCENT)
        p.draw(polygon([(12.6, 8.5), (19.4, 8.5), (16, 13.2)]), ACCENT)
        p.outlined(box(7.5, 3.5, 24.5, 6, 1), WHITE)
        p.outlined(box(7.5, 26, 24.5, 28.5, 1), WHITE)
        return p, (16, 16)
    if name == "cross":
        lines = union(segment(16, 4, 16, 13.5, 1.6), segment(16, 18.5, 16, 28, 1.6),
                      segment(4, 16, 13.5, 16, 1.6), segment(18.5, 16, 28, 16, 1.6))
        p.outlined(lines, WHITE)
        p.draw(circle(16, 16, 1.0), WHITE)
        return p, (16, 16)
    if name == "ibeam":
        beam = union(segment(16, 7, 16, 25, 1.6), segment(12, 6, 20, 6, 1.6), segment(12, 26, 20, 26, 1.6))
        p.outlined(beam, BLACK, WHITE)
        return p, (16, 16)
    if name == "link":
        hand = union(box(9.5, 1.5, 13.5, 16, 2.0), box(8, 11, 22, 26, 3.5), box(13.5, 8.5, 17.5, 16, 2.0),
                     box(17.5, 9.5, 21.5, 16, 2.0), turned(box(3, 12, 7, 20, 2.0), 7, 19, math.radians(35)))
        p.outlined(hand, WHITE)
        for x in (13.5, 17.5):
            p.draw(segment(x, 11.5, x, 16.5, 0.8), shade(WHITE, 0.55))
        return p, (11, 2)
    if name == "no":
        p.outlined(union(ring(circle(16, 16, 10), 3.4), segment(9, 23, 23, 9, 3.4)), RED, WHITE)
        return p, (16, 16)
    if name in ("pen", "eraser"):
        if name == "pen":
            body = union(box(13.5, 2, 18.5, 22, 0.8), polygon([(13.5, 22), (18.5, 22), (16, 29.5)]))
            colour = YELLOW
        else:
            body = box(11, 6, 21, 27, 1.8)
            colour = (235, 120, 140)
        tilted = turned(body, 16, 16, math.radians(-40 if name == "pen" else -45))
        p.outlined(tilted, colour)
        if name == "eraser":
            p.draw(both(tilted, turned(box(11, 20, 21, 27, 1.8), 16, 16, math.radians(-45))), WHITE)
        return p, lowest_left(p)
    if name == "selection":
        p.outlined(polygon(offset(POINTER, 1.5, 1.5, 0.8)), WHITE)
        for i in range(5):
            x = 15 + i * 3
            p.outlined(box(x, 15, x + 1.5, 16.5), WHITE, BLACK, 0.7)
            p.outlined(box(x, 28, x + 1.5, 29.5), WHITE, BLACK, 0.7)
            p.outlined(box(15, 15 + i * 3, 16.5, 16.5 + i * 3), WHITE, BLACK, 0.7)
            p.outlined(box(28, 15 + i * 3, 29.5, 16.5 + i * 3), WHITE, BLACK, 0.7)
        return p, (1, 1)
    if name == "move":
        p.outlined(union(double_arrow(16, 3, 16, 29), double_arrow(3, 16, 29, 16)), WHITE)
        return p, (16, 16)
    if name == "size":
        p.outlined(double_arrow(6, 6, 26, 26, 6.0, 2.6), WHITE)
        return p, (16, 16)
    if name == "arrowud":
        p.outlined(double_arrow(16, 3, 16, 29, 6.0, 2.6), WHITE)
        return p, (16, 16)
    if name == "arrowlr":
        p.outlined(double_arrow(3, 16, 29, 16, 6.0, 2.6), WHITE)
        return p, (16, 16)
    if name == "hollow":
        p.outlined(ring(circle(16, 16, 6), 1.2), WHITE)
        return p, (16, 16)
    raise ValueError(name)


# The textured images of the definition.

def knob_dial(size):
    p = Picture(size, size)
    c = size / 2
    p.draw(circle(c, c + 0.8, c - 1.2), (0, 0, 0), 110)
    p.draw(circle(c, c, c - 2), shade(MAIN[0], 0.55))
    p.draw(circle(c, c, c - 3.2), vertical(shade(MAIN[0], 2.0), shade(MAIN[0], 0.9), 3, size - 3))
    p.draw(ring(circle(c, c, c - 3.2), 0.8), shade(MAIN[0], 2.6), 120)
    return p


def dial_with_ticks(size):
    p = knob_dial(size)
    c = size / 2
    for i in range(11):
        a = math.pi / 4 + (2 * math.pi - math.pi / 2) * i / 10 - math.pi / 2
        x0, y0 = c - math.cos(a) * (c - 1.2), c - math.sin(a) * (c - 1.2)
        x1, y1 = c - math.cos(a) * (c - 4.5), c - math.sin(a) * (c - 4.5)
        p.draw(segment(x0, y0, x1, y1, 1.1), ICON)
    return p


def dot(size, colour):
    p = Picture(size, size)
    c = size / 2
    p.draw(circle(c, c, c - 0.4), shade(colour, 0.6))
    p.draw(circle(c, c, c - 1.2), colour)
    return p


def knob_value_box(width, height, dial):
    """Beside the dial, the box the value is shown in: the knob draws its caption over the
    upper half of its client area and the value over the lower half."""
    p = Picture(width, height)
    p.draw(box(dial + 3, height / 2, width - 1, height - 2, 3), shade(MAIN[2], 0.8))
    p.draw(ring(box(dial + 3.5, height / 2 + 0.5, width - 1.5, height - 2.5, 3), 1.0), shade(MAIN[0], 1.8))
    return p


def check_picture(kind, radio=False):
    p = Picture(14, 14)
    frame = circle(7, 7, 6.3) if radio else box(0.7, 0.7, 13.3, 13.3, 2.5)
    p.draw(frame, shade(MAIN[2], 0.9))
    p.draw(ring(frame, 1.1), shade(ICON, 0.75))
    if kind == "on":
        p.draw(circle(7, 7, 3.2) if radio else check_mark(0.78, 0.9, 0.9, 2.5), ACCENT)
    elif kind == "grayed":
        p.draw(circle(7, 7, 3.0) if radio else box(4, 4, 10, 10, 1), shade(ICON, 0.55))
    return p


def scroll_bar(horizontal, arrow=14, middle=16):
    """Arrows at both ends around the groove; the ends are drawn unscaled."""
    length = 2 * arrow + middle
    p = Picture(length, arrow) if horizontal else Picture(arrow, length)

    def along(a, b):
        return (a, b) if horizontal else (b, a)
    groove = box(*along(0, 0), *along(length, arrow), 0)
    p.draw(groove, shade(MAIN[2], 1.1))
    p.draw(box(*along(arrow, 3), *along(length - arrow, arrow - 3), 2), shade(MAIN[2], 0.75))
    h = arrow / 2
    first = [along(h - 2.2, h), along(h + 2, h - 3.8), along(h + 2, h + 3.8)]
    last = [along(length - h + 2.2, h), along(length - h - 2, h - 3.8), along(length - h - 2, h + 3.8)]
    p.draw(polygon(first), ICON)
    p.draw(polygon(last), ICON)
    return p


def pictures():
    """The pictures (resource id, picture, extra resource attributes) in data order."""
    items = []
    for name in CURSORS:
        picture, (x, y) = cursor(name)
        items.append(("cursor" + name, picture, {"hotx": x, "hoty": y, "minalpha": 128}))
    for name in ICONS:
        items.append(("icon" + name, icon(name), {}))
    for name in BITMAPS:
        items.append(("bitmap" + name, message_bitmap(name), {}))
    items += [("knobimage", knob_dial(40), {}), ("knobselector", dot(6, ACCENT), {}),
              ("knobvalue", knob_value_box(96, 40, 40), {}),
              ("rotatorimage", dial_with_ticks(48), {}), ("rotatorselector", dot(7, ACCENT), {}),
              ("hscrollbar", scroll_bar(True), {}), ("vscrollbar", scroll_bar(False), {})]
    for kind in ("off", "on", "grayed"):
        items.append(("check" + kind, check_picture(kind), {}))
        items.append(("radio" + kind, check_picture(kind, True), {}))
    return items


# The definition.

class Node:
    def __init__(self, name, attributes=None, children=None):
        self.name = name
        self.attributes = dict(attributes or {})
        self.children = list(children or [])

    def add(self, name, attributes=None, children=None):
        node = Node(name, attributes, children)
        self.children.append(node)
        return node

    def xml(self, depth=0):
        def value(v):
            text = str(v)
            return text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")
        attributes = "".join(' %s="%s"' % (k, value(v)) for k, v in self.attributes.items())
        indent = "  " * depth
        if not self.children:
            return "%s<%s%s/>\n" % (indent, self.name, attributes)
        inner = "".join(child.xml(depth + 1) for child in self.children)
        return "%s<%s%s>\n%s%s</%s>\n" % (indent, self.name, attributes, inner, indent, self.name)


def hexa(rgb, alpha=255):
    return "%02X%02X%02X%02X" % (int(rgb[0]), int(rgb[1]), int(rgb[2]), alpha)


def state(fill=None, outline=None, gradient=0, corner=0, width=None, height=None, alpha=None,
          images=(), **extra):
    """A state image: a fill (colour, alpha) and an outline, or bitmap layers."""
    attributes = {}
    if fill is not None:
        attributes["color"] = hexa(*fill) if isinstance(fill[0], tuple) else hexa(fill)
    if outline is not None:
        attributes["rectanglecolor"] = hexa(*outline) if isinstance(outline[0], tuple) else hexa(outline)
    attributes["Gradient"] = gradient
    if corner:
        attributes["cornersize"] = corner
    if width is not None:
        attributes["width"] = width
    if height is not None:
        attributes["height"] = height
    if alpha is not None:
        attributes["alpha"] = alpha
    attributes.update(extra)
    return attributes, [Node("image", layer) for layer in images]


def element(name, states, **attributes):
    """An element item with its states ("normal" first)."""
    node = Node(name, attributes)
    for state_name, (state_attributes, layers) in states.items():
        node.add(state_name, state_attributes, layers)
    return node


def surface(colour, width, height, main=None, corner=0, gradient=0, outline=None, hover=True,
            pressed=True, disabled=True):
    """The usual states of a control surface around one colour."""
    tone = {"changecolortomain%d" % main: 255} if main is not None else {}
    edge = outline if outline is not None else shade(colour, 0.6)
    states = {"normal": state(colour, edge, gradient, corner, width, height, **tone)}
    if hover:
        states["hl"] = state(shade(colour, 1.18), shade(edge, 1.3), gradient, corner, width, height, **tone)
        states["focused"] = state(colour, ACCENT, gradient, corner, width, height, **tone)
        states["focusedhl"] = state(shade(colour, 1.18), ACCENT, gradient, corner, width, height, **tone)
    if pressed:
        states["clicked"] = state(shade(colour, 0.8), edge, gradient // 2, corner, width, height, **tone)
        states["clickedhl"] = state(shade(colour, 0.88), shade(edge, 1.3), gradient // 2, corner, width,
                                    height, **tone)
    if disabled:
        states["disabled"] = state(colour, edge, gradient, corner, width, height, alpha=120, **tone)
    return states


def layered(image, width=None, height=None, **layer):
    attributes = {"id": image}
    attributes.update(layer)
    return {"normal": state(width=width, height=height, images=[attributes])}


def caption(name, height, font, colour):
    states = {"normal": state(colour, shade(colour, 0.7), 24, 0, changecolortomain1=255)}
    return element(name, states, captionheight=height, captiontextcolor=hexa(TEXT), captionfont=font,
                   topborder=0, contentleftborder=4, contentrightborder=4, centertext=1)


def frame(name, colour, border, main=None):
    image = element("image", surface(colour, 2 * border + 4, 2 * border + 4, main, hover=False,
                                     pressed=False, disabled=False),
                    borderx=border, bordery=border)
    return Node(name, {}, [image, caption("smallcaption", 16, "small", MAIN[1]),
                           caption("normalcaption", 20, "bold", MAIN[1]),
                           caption("largecaption", 26, "large1", MAIN[1])])


def items_bar(name, height):
    bar = element("image", {"normal": state(shade(MAIN[0], 0.8), None, 0, 0, 8, height)})
    item = element("item", {"normal": state(MAIN[0], shade(MAIN[0], 0.6), 12, 3, 24, height),
                            "hl": state(shade(MAIN[0], 1.2), shade(MAIN[0], 0.8), 12, 3, 24, height),
                            "disabled": state(MAIN[0], shade(MAIN[0], 0.6), 12, 3, 24, height, alpha=120)})
    selected = element("selecteditem", {"normal": state(shade(MAIN[0], 1.45), ACCENT, 12, 3, 24, height),
                                        "hl": state(shade(MAIN[0], 1.6), ACCENT, 12, 3, 24, height)})
    return Node(name, {}, [bar, item, selected])


def selector_pair(parent):
    """The selector and the selected item of a list or menu."""
    parent.children.append(element("selector", {"normal": state(None, ACCENT, 0, 2),
                                                "hl": state(None, shade(ACCENT, 1.2), 0, 2)}))
    parent.children.append(element("selecteditem", {
        "normal": state((ACCENT, 110), None, 0, 2, changecolortomain3=255),
        "disabled": state((ACCENT, 60), None, 0, 2, changecolortomain3=255)}))


SIZES = {"deflayoutspace": 4, "scrollerlayoutspace": 2, "xspaceinycontent": 4,
         "yspaceinycontent": 2, "xborderinycontent": 4, "yborderinycontent": 2,
         "defaultlistboxitemheight": 18, "listboxitemcheckboxsize": 14, "defaulttreeitemheight": 18,
         "treeitemcheckboxsize": 14, "alphaenabled": 255, "alphadisabled": 110,
         "tabsetleftsize": 4, "tabsetrightsize": 4, "tabsetoverlapsize": 2, "menubarleftsize": 4,
         "menubarrightsize": 4, "menubaroverlapsize": 0, "checkboxiconsize": 16,
         "maxstdiconsizex": 16, "maxstdiconsizey": 16, "maxstdbitmapsizex": 32,
         "maxstdbitmapsizey": 32, "hsplittersize": 5, "vsplittersize": 5, "windowbordersizex": 4,
         "windowbordersizey": 4}

# Default and minimal sizes (width, height) of the control types from "panel" on.
CONTROL_SIZES = {"panel": ((24, 24), (8, 8)), "control": ((40, 24), (8, 8)),
                 "static": ((10, 14), (1, 1)), "button": ((72, 22), (16, 18)),
                 "captionbutton": ((16, 16), (12, 12)), "checkbox": ((100, 18), (16, 16)),
                 "tracker": ((120, 18), (40, 14)), "rotator": ((48, 62), (32, 44)),
                 "knob": ((96, 40), (40, 40)), "hscrollbar": ((60, 14), (42, 14)),
                 "vscrollbar": ((14, 60), (14, 42)), "edit": ((80, 20), (20, 18)),
                 "switcher": ((60, 20), (30, 18)), "progressbar": ((100, 12), (20, 8)),
                 "listbox": ((120, 100), (40, 30)), "treecontrol": ((120, 100), (40, 30)),
                 "tabset": ((120, 22), (40, 20)), "menu": ((120, 22), (40, 18)),
                 "menubar": ((120, 20), (40, 18))}

# Font elements: height and the installed face, as the installed-font list
# names it (family and style, the style left out for Regular, Bold and Italic).
FONTS = [("normal", 12, "DejaVu Sans Book", 0, 0), ("bold", 12, "DejaVu Sans", 1, 0),
         ("italic", 12, "DejaVu Sans Oblique", 0, 1), ("small", 10, "DejaVu Sans Book", 0, 0),
         ("large1", 14, "DejaVu Sans", 1, 0), ("large2", 17, "DejaVu Sans", 1, 0),
         ("large3", 21, "DejaVu Sans", 1, 0), ("large4", 26, "DejaVu Sans Bold Oblique", 1, 1)]

COLORS = {"text": TEXT, "shape": (154, 163, 173), "highlight": ACCENT, "light": (61, 67, 75),
          "dark": DARK, "red": RED, "green": GREEN, "blue": (90, 143, 230),
          "control": (208, 212, 217), "controlitem": (200, 204, 209), "info": (154, 163, 173),
          "shortcut": (127, 184, 232)}


def definition():
    root = Node("ystyle", {"iconcolor": hexa(ICON)})
    for i, colour in enumerate(MAIN):
        root.attributes["maincolor%d" % i] = hexa(colour)
    root.attributes["ResizeX"] = "1"
    root.attributes["ResizeY"] = "1"
    root.attributes.update(SIZES)
    root.attributes["inverticons"] = 0
    root.attributes["invertbitmaps"] = 0

    given = root.add("defaultcontrolsizes", {"x": 24, "y": 20})
    least = root.add("minimalcontrolsizes", {"x": 8, "y": 8})
    for name in CONTROL_TYPES[CONTROL_TYPES.index("panel"):]:
        (gx, gy), (mx, my) = CONTROL_SIZES[name]
        given.attributes.update({name + "x": gx, name + "y": gy})
        least.attributes.update({name + "x": mx, name + "y": my})

    fonts = root.add("fonts")
    for name, height, face, bold, italic in FONTS:
        fonts.add(name, {"height": height, "bold": bold, "italic": italic},
                  [Node("face", {"name": face, "bold": bold, "italic": italic})])

    colors = root.add("colors", {name: hexa(rgb) for name, rgb in COLORS.items()})
    colors.attributes.update({"disabledalpha": "0.45", "focusedalpha": "1",
                              "highlightedalpha": "1", "clickedalpha": "1"})

    rendering = root.add("contentrendering")
    for name in CONTROL_TYPES:
        rendering.add(name, {"invert": -1, "textshadowalpha": 70})

    # Frames and their captions.
    root.children.append(frame("window", MAIN[0], 4, 0))
    root.children.append(frame("panel", MAIN[0], 2, 0))
    root.children.append(frame("control", shade(MAIN[0], 0.85), 2, 0))
    root.children.append(frame("edit", MAIN[2], 3, 2))
    menu = frame("menu", shade(MAIN[0], 0.9), 2, 0)
    selector_pair(menu)
    root.children.append(menu)

    # Buttons.
    button = element("image", surface(shade(MAIN[0], 1.45), 24, 20, 0, corner=3, gradient=24),
                     borderx=4, bordery=3)
    root.add("button", {"contentmovex": 1, "contentmovey": 1}, [button])
    caption_button = element("image", {
        "normal": state((WHITE, 0), None, 0, 3, 16, 16),
        "hl": state((WHITE, 40), None, 0, 3, 16, 16),
        "clicked": state((BLACK, 60), None, 0, 3, 16, 16),
        "clickedhl": state((BLACK, 60), None, 0, 3, 16, 16)}, borderx=1, bordery=1)
    root.add("captionbutton", {"contentmovex": 1, "contentmovey": 1}, [caption_button])

    # Check boxes and radio buttons: the mark's pictures beside the text.
    for name, prefix in (("checkbox", "check"), ("radiobutton", "radio")):
        node = root.add(name)
        node.children.append(element("image", {"normal": state(None, None, 0, 0, 16, 16),
                                                "hl": state((WHITE, 16), None, 0, 3, 16, 16)}))
        for kind in ("on", "off", "grayed"):
            node.children.append(element(kind, layered(prefix + kind), Disabledalpha=120))

    # Trackers and the progress bar.
    groove = surface(shade(MAIN[2], 1.2), 12, 12, 2, corner=3, pressed=False)
    fill = {"normal": state(ACCENT, shade(ACCENT, 0.7), 16, 3, 12, 12, changecolortomain3=255),
            "hl": state(shade(ACCENT, 1.15), shade(ACCENT, 0.7), 16, 3, 12, 12, changecolortomain3=255),
            "disabled": state(ACCENT, shade(ACCENT, 0.7), 16, 3, 12, 12, alpha=110,
                              changecolortomain3=255)}
    # The value box is as wide for every tracker: wide enough for the longest texts the
    # values show ("10.0 kHz", "100.0%") with the content's margins in the normal font.
    value_box = surface(shade(MAIN[2], 0.9), 64, 16, 2, corner=3)
    root.add("tracker", {"selectoroverlay": 0, "bordersize": 2, "enablevaluebutton": 1},
             [element("image", groove, borderx=2, bordery=2), element("selector", fill),
              element("valuebutton", value_box)])
    root.add("progressbar", {"selectoroverlay": 1, "bordersize": 1, "enablevaluebutton": 0},
             [element("image", surface(shade(MAIN[2], 1.2), 12, 8, 2, corner=2, hover=False,
                                       pressed=False), borderx=1, bordery=1),
              element("selector", fill)])

    # The rotator (a dial with its value below) and the knob (a dial beside its value).
    root.add("rotator", {"baseangle": "0.785398", "selectorratio": "0.62"},
             [element("image", layered("rotatorimage")), element("selector", layered("rotatorselector")),
              element("valuebutton", surface(shade(MAIN[2], 0.9), 40, 14, 2, corner=3, pressed=False))])
    # The client area lies beside the dial (a border of half the dial's width, moved right by
    # as much); the value box keeps its left and right ends whatever the knob's width.
    root.add("knob", {"baseangle": "0.785398", "selectorratio": "0.66"},
             [element("image", layered("knobimage"), borderx=22, contentoffsetx=22),
              element("selector", layered("knobselector")),
              element("valuebutton", layered("knobvalue", hcorner=46, vcorner=19), Disabledalpha=140)])

    # Scroll bars: arrows at the ends, the locator between them.
    for name, horizontal in (("hscrollbar", True), ("vscrollbar", False)):
        corners = {"hcorner": 14, "vcorner": 0} if horizontal else {"hcorner": 0, "vcorner": 14}
        locator = surface(shade(MAIN[0], 1.9), 14 if horizontal else 10, 10 if horizontal else 14,
                          None, corner=3, outline=shade(MAIN[0], 1.2))
        for s in locator.values():
            s[0].update({"rectangleborderx": 0 if horizontal else 2,
                         "rectanglebordery": 2 if horizontal else 0})
        root.add(name, {"arrowsize": 14},
                 [element("image", layered(name, **corners)), element("locator", locator)])

    root.children.append(items_bar("tabset", 22))
    root.children.append(items_bar("menubar", 20))

    root.add("controlcheckbox", {"iconon": "checkon", "iconoff": "checkoff", "icongrayed": "checkgrayed",
                                 "alpha": 255})
    lists = root.add("listcontrol")
    selector_pair(lists)
    root.add("treecontrol", {"linecolor": hexa(ICON, 110), "fillcolor": hexa(shade(MAIN[0], 1.3)),
                             "parentcrossoffset": 3})
    bar = {"normal": state(shade(MAIN[0], 0.75), None, 0, 0, 5, 5),
           "hl": state(shade(MAIN[0], 1.2), None, 0, 0, 5, 5),
           "clicked": state(ACCENT, None, 0, 0, 5, 5, changecolortomain3=255)}
    root.add("splitter", {}, [element("vimage", bar), element("himage", bar)])
    return root


def style_file():
    root = definition()
    resources = Node("resources")
    data = b""
    for rid, picture, extra in pictures():
        content = picture.tga()
        attributes = {"id": rid, "offset": len(data), "size": len(content)}
        attributes.update(extra)
        resources.add("resource", attributes)
        data += content
    root.children.insert(0, resources)
    text = ('<?xml version="1.0" encoding="utf-8"?>\n' + root.xml()).encode("utf-8")
    packed = zlib.compress(text, 9)
    return struct.pack("<III", 0, len(packed), len(data)) + packed + data


def main():
    arguments = sys.argv[1:]
    check = arguments[:1] == ["--check"]
    folder = arguments[-1]
    content = style_file()
    for name in ("ystyle.yrf", "Default.yrf"):
        path = folder + "/" + name
        if check:
            with open(path, "rb") as f:
                if f.read() != content:
                    print("%s differs from what the generator writes" % path)
                    sys.exit(1)
        else:
            with open(path, "wb") as f:
                f.write(content)


if __name__ == "__main__":
    main()
