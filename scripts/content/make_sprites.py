#!/usr/bin/env python3
"""Draws the interface's sprites into assets/Sprites/ (or the folder given as the first argument).

Only the standard library: shapes are signed distances in pixels, covered with one pixel of
anti-aliasing, composited back to front in straight alpha, written as 8-bit RGBA PNG. The same
script gives the same pixels on every machine (the PNG bytes may differ with zlib's version, so
the test that checks the committed files compares decoded pixels).

Sprites meant to be tinted (buttons, panels, cells, bars, icons, the win card's star) are white where the tint shows
and black in their shadows; the coin, the hand and the aim marker carry their own colours.
"""
import math
import os
import struct
import sys
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smoothstep(a, b, x):
    t = clamp((x - a) / (b - a))
    return t * t * (3 - 2 * t)


# Signed distances (negative inside), in pixels, y down.
def box(px, py, cx, cy, hw, hh, r=0.0):
    qx = abs(px - cx) - hw + r
    qy = abs(py - cy) - hh + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def capsule(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy))
    return math.hypot(px - ax - dx * t, py - ay - dy * t) - r


def polygon(px, py, points):
    d = float("inf")
    inside = False
    n = len(points)
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        dx, dy = bx - ax, by - ay
        t = clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy))
        d = min(d, math.hypot(px - ax - dx * t, py - ay - dy * t))
        if (ay > py) != (by > py) and px < (bx - ax) * (py - ay) / (by - ay) + ax:
            inside = not inside
    return -d if inside else d


def cover(d):
    """Coverage of a pixel by a shape at signed distance d from its centre."""
    return clamp(0.5 - d)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def layer(self, distance, color, alpha=1.0, soft=0.0):
        """Puts a shape over what is there: `distance(x, y)` at pixel centres, `soft` blurs its
        edge by that many pixels (a shadow)."""
        r, g, b = color
        for y in range(self.height):
            for x in range(self.width):
                d = distance(x + 0.5, y + 0.5)
                a = (1.0 - smoothstep(-soft, soft, d)) if soft > 0 else cover(d)
                a *= alpha
                if a <= 0:
                    continue
                p = self.pixels[y * self.width + x]
                out = a + p[3] * (1 - a)
                if out <= 0:
                    continue
                for c, v in enumerate((r, g, b)):
                    p[c] = (v * a + p[c] * p[3] * (1 - a)) / out
                p[3] = out

    def shade(self, distance, shade_fn):
        """Multiplies the colour inside a shape by shade_fn(x, y) (0..1), keeping alpha."""
        for y in range(self.height):
            for x in range(self.width):
                a = cover(distance(x + 0.5, y + 0.5))
                if a <= 0:
                    continue
                p = self.pixels[y * self.width + x]
                s = 1 - a + a * shade_fn(x + 0.5, y + 0.5)
                for c in range(3):
                    p[c] *= s

    def fill_transparent(self):
        """Gives fully transparent pixels the colour of the nearest drawn one along their row,
        so filtering at an edge blends towards the shape's colour, not towards black."""
        for y in range(self.height):
            row = self.pixels[y * self.width:(y + 1) * self.width]
            last = None
            for p in row:
                if p[3] > 0:
                    last = p
                elif last is not None:
                    p[0], p[1], p[2] = last[0], last[1], last[2]
            last = None
            for p in reversed(row):
                if p[3] > 0:
                    last = p
                elif last is not None and p[0] == p[1] == p[2] == 0:
                    p[0], p[1], p[2] = last[0], last[1], last[2]

    def png(self):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            for x in range(self.width):
                for v in self.pixels[y * self.width + x]:
                    raw.append(int(round(clamp(v) * 255)))
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


WHITE = (1.0, 1.0, 1.0)
BLACK = (0.0, 0.0, 0.0)


def button():
    # A rounded key with a darker lip along its bottom and a soft shadow under it. Drawn sliced
    # with a border of 44 pixels: 128 by 128, the key 112 by 104 inside.
    c = Canvas(128, 128)
    c.layer(lambda x, y: box(x, y, 64, 70, 54, 50, 30), BLACK, 0.35, soft=6)
    c.layer(lambda x, y: box(x, y, 64, 62, 56, 52, 30), WHITE)
    c.shade(lambda x, y: box(x, y, 64, 62, 56, 52, 30),
            lambda x, y: 0.72 if y > 104 else 1.0 - 0.12 * smoothstep(20, 104, y))
    c.layer(lambda x, y: box(x, y, 64, 30, 44, 14, 14), WHITE, 0.22)
    return c


def panel():
    # A plain rounded card with a soft shadow; sliced, border 48.
    c = Canvas(128, 128)
    c.layer(lambda x, y: box(x, y, 64, 68, 54, 54, 34), BLACK, 0.3, soft=7)
    c.layer(lambda x, y: box(x, y, 64, 62, 56, 56, 34), WHITE)
    return c


def pill():
    # The bar's track and its fill: a capsule; sliced, border 30 (the fill's ends stay round).
    c = Canvas(64, 64)
    c.layer(lambda x, y: box(x, y, 32, 32, 30, 24, 24), WHITE)
    c.shade(lambda x, y: box(x, y, 32, 32, 30, 24, 24),
            lambda x, y: 1.0 if y < 36 else 0.82)
    return c


def cell():
    # A magazine cell: a round standing up, tip at the top.
    c = Canvas(40, 96)
    c.layer(lambda x, y: min(box(x, y, 20, 66, 14, 26, 3),
                             capsule(x, y, 20, 30, 20, 44, 14)), WHITE)
    c.shade(lambda x, y: box(x, y, 20, 52, 16, 42, 3), lambda x, y: 1.0 if x < 26 else 0.8)
    c.layer(lambda x, y: box(x, y, 20, 86, 16, 4, 1), BLACK, 0.35)
    return c


def coin():
    c = Canvas(128, 128)
    gold, dark, light = (1.0, 0.78, 0.16), (0.80, 0.50, 0.05), (1.0, 0.93, 0.55)
    c.layer(lambda x, y: circle(x, y, 64, 68, 56), BLACK, 0.3, soft=5)
    c.layer(lambda x, y: circle(x, y, 64, 62, 58), dark)
    c.layer(lambda x, y: circle(x, y, 64, 58, 54), gold)
    c.layer(lambda x, y: abs(circle(x, y, 64, 58, 40)) - 3, dark)
    # A star in the middle.
    star = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 26 if i % 2 == 0 else 11
        star.append((64 + r * math.cos(a), 60 + r * math.sin(a)))
    c.layer(lambda x, y: polygon(x, y, star), dark)
    c.layer(lambda x, y: capsule(x, y, 36, 34, 50, 22, 5), light, 0.8)
    return c


def hand():
    # A pointing hand, finger up, its tip at the top centre: the place it points at.
    c = Canvas(128, 160)
    skin, line = (1.0, 0.86, 0.72), (0.18, 0.12, 0.10)

    def shape(x, y):
        finger = capsule(x, y, 52, 18, 52, 80, 13)
        palm = box(x, y, 70, 112, 34, 32, 18)
        thumb = capsule(x, y, 34, 112, 18, 88, 12)
        knuckles = min(capsule(x, y, 76, 82, 76, 96, 12), capsule(x, y, 96, 88, 96, 100, 11))
        return min(finger, palm, thumb, knuckles)

    c.layer(lambda x, y: shape(x - 3, y - 5), BLACK, 0.3, soft=5)
    c.layer(lambda x, y: shape(x, y) - 5, line)
    c.layer(shape, skin)
    c.layer(lambda x, y: capsule(x, y, 76, 84, 76, 100, 1.2), line)
    c.layer(lambda x, y: capsule(x, y, 64, 84, 64, 96, 1.2), line)
    return c


def icon(parts, width=192, height=96):
    """A white silhouette with a soft shadow; `parts` gives signed distances in a 192 by 96 box."""
    c = Canvas(width, height)
    shape = lambda x, y: min(p(x, y) for p in parts)
    c.layer(lambda x, y: shape(x - 2, y - 4), BLACK, 0.35, soft=4)
    c.layer(shape, WHITE)
    c.shade(shape, lambda x, y: 1.0 if y < height * 0.55 else 0.85)
    return c


def grip(x0, y0, x1, y1, w):
    """A slanted handle from its top (x0, y0) down to (x1, y1)."""
    return lambda x, y: capsule(x, y, x0, y0, x1, y1, w)


WEAPONS = {
    "Pistol": [lambda x, y: box(x, y, 92, 32, 46, 11, 4), grip(66, 40, 56, 78, 10),
               lambda x, y: abs(circle(x, y, 84, 50, 8)) - 3],
    "Revolver": [lambda x, y: box(x, y, 112, 30, 52, 7, 3), lambda x, y: box(x, y, 70, 38, 20, 15, 6),
                 grip(56, 46, 42, 80, 11), lambda x, y: abs(circle(x, y, 82, 58, 7)) - 3],
    "Smg": [lambda x, y: box(x, y, 96, 32, 58, 12, 4), lambda x, y: box(x, y, 88, 62, 7, 22, 3),
            grip(62, 40, 54, 74, 9), lambda x, y: box(x, y, 26, 32, 14, 5, 2)],
    "Shotgun": [lambda x, y: box(x, y, 116, 34, 70, 7, 3), lambda x, y: box(x, y, 130, 46, 30, 6, 3),
                lambda x, y: polygon(x, y, [(50, 28), (62, 28), (40, 66), (10, 70), (14, 52)])],
    "Rifle": [lambda x, y: box(x, y, 104, 36, 66, 8, 3), lambda x, y: box(x, y, 96, 22, 20, 5, 2),
              lambda x, y: box(x, y, 92, 60, 6, 18, 2), grip(74, 44, 66, 72, 8),
              lambda x, y: polygon(x, y, [(42, 30), (52, 30), (48, 48), (10, 62), (10, 44)])],
    "Machine Gun": [lambda x, y: box(x, y, 104, 34, 74, 11, 4), lambda x, y: box(x, y, 176, 34, 8, 5, 2),
                    lambda x, y: box(x, y, 96, 58, 16, 14, 3), grip(70, 44, 62, 74, 9),
                    (lambda x, y: min(capsule(x, y, 150, 44, 138, 80, 3),
                                       capsule(x, y, 150, 44, 162, 80, 3)))],
    "Rocket Launcher": [lambda x, y: box(x, y, 100, 40, 78, 14, 6), lambda x, y: polygon(
                            x, y, [(178, 26), (190, 40), (178, 54)]),
                        grip(96, 52, 90, 80, 8), grip(130, 52, 126, 74, 7),
                        lambda x, y: box(x, y, 106, 22, 10, 6, 2)],
    "Laser Cannon": [lambda x, y: box(x, y, 92, 38, 58, 18, 12), lambda x, y: box(x, y, 162, 38, 22, 6, 3),
                     lambda x, y: circle(x, y, 186, 38, 8), grip(78, 54, 68, 84, 10),
                     lambda x, y: box(x, y, 92, 14, 30, 5, 3)],
}


def gear():
    c = Canvas(96, 96)

    def shape(x, y):
        a = math.atan2(y - 48, x - 48)
        teeth = 30 + 8 * smoothstep(-0.2, 0.2, math.cos(8 * a))
        outer = math.hypot(x - 48, y - 48) - teeth
        return max(outer, -circle(x, y, 48, 48, 12))

    c.layer(lambda x, y: shape(x - 2, y - 3), BLACK, 0.35, soft=3)
    c.layer(shape, WHITE)
    return c


def wrench():
    c = Canvas(96, 96)

    def shape(x, y):
        handle = capsule(x, y, 28, 70, 62, 36, 8)
        head = circle(x, y, 66, 30, 18)
        jaw = capsule(x, y, 72, 24, 86, 10, 8)
        return max(min(handle, head), -jaw)

    c.layer(lambda x, y: shape(x - 2, y - 3), BLACK, 0.35, soft=3)
    c.layer(shape, WHITE)
    return c


def monster():
    # The wave bar's head: a round monster face.
    c = Canvas(96, 96)
    face = lambda x, y: min(circle(x, y, 48, 52, 34), capsule(x, y, 24, 30, 18, 12, 6),
                            capsule(x, y, 72, 30, 78, 12, 6))
    c.layer(lambda x, y: face(x - 2, y - 3), BLACK, 0.35, soft=3)
    c.layer(face, WHITE)
    c.layer(lambda x, y: min(circle(x, y, 36, 48, 7), circle(x, y, 60, 48, 7)), BLACK, 0.85)
    c.layer(lambda x, y: polygon(x, y, [(32, 66), (64, 66), (58, 74), (38, 74)]), BLACK, 0.85)
    return c


def aim():
    # The aim marker: a white ring with four ticks pointing at a red dot, each inside a dark
    # outline, so it reads on sand, on the canyon's orange, on asphalt and over the red stickmen.
    # It carries its own colours (drawn with a white tint).
    c = Canvas(128, 128)
    ink, red = (0.08, 0.09, 0.12), (1.0, 0.22, 0.16)
    ticks = [(64, 8, 64, 30), (64, 98, 64, 120), (8, 64, 30, 64), (98, 64, 120, 64)]

    def strokes(x, y, grow):
        ring = abs(circle(x, y, 64, 64, 40)) - 5 - grow
        return min([ring] + [capsule(x, y, *t, 4 + grow) for t in ticks])

    c.layer(lambda x, y: strokes(x - 2, y - 3, 3), BLACK, 0.3, soft=3)
    c.layer(lambda x, y: strokes(x, y, 3.5), ink, 0.9)
    c.layer(lambda x, y: circle(x, y, 64, 64, 11), ink, 0.9)
    c.layer(lambda x, y: strokes(x, y, 0), WHITE)
    c.layer(lambda x, y: circle(x, y, 64, 64, 7.5), red)
    c.layer(lambda x, y: circle(x, y, 61.5, 61.5, 2.5), WHITE, 0.6)
    return c


def star():
    # The win card's emblem: a plump five-pointed star (tinted), a lighter facet on its upper left.
    c = Canvas(160, 160)
    points = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 70 if i % 2 == 0 else 32
        points.append((80 + r * math.cos(a), 86 + r * math.sin(a)))
    shape = lambda x, y: polygon(x, y, points) - 4
    c.layer(lambda x, y: shape(x - 3, y - 5), BLACK, 0.35, soft=5)
    c.layer(shape, WHITE)
    c.shade(shape, lambda x, y: 1.0 if (x - 80) * 0.5 + (y - 86) < 0 else 0.86)
    return c


def sprites():
    made = {"Aim": aim(), "Button": button(), "Panel": panel(), "Pill": pill(), "Cell": cell(), "Coin": coin(),
            "Hand": hand(), "Gear": gear(), "Wrench": wrench(), "Monster": monster(),
            "Star": star()}
    for name, parts in WEAPONS.items():
        made["Weapons/" + name] = icon(parts)
    return made


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Sprites")
    for name, canvas in sorted(sprites().items()):
        canvas.fill_transparent()
        path = os.path.join(out, name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(canvas.png())
        print(path)


if __name__ == "__main__":
    main()
