#!/usr/bin/env python3
"""Draws every picture of Quorvane from code and writes them as PNG files.

The pictures are the 18 toolbar images and their strip, the seven cursors (with a list of their
hot spots), the splash picture, the two about-box pictures and the application icon in several
sizes. Shapes are drawn on a canvas several times larger than the picture and scaled down with a
Lanczos filter, which gives smooth edges; the monochrome hands and the cursor arrow are drawn on
the pixel grid instead, because 1-bit style cursors only look sharp when every pixel is chosen.

Usage, from the repository's top folder (the output folder is found from this file's place):

    python3 tools/artgen/draw_pictures.py [--out DIR] [--contact-sheet FILE]

The output is deterministic: the same Pillow and FreeType give the same bytes on every run.
"""

import argparse
import math
import os
import sys

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:  # pragma: no cover - depends on the machine
    # A per-user Python (pyenv, venv) may shadow the system one that carries python3-pil.
    system_python = "/usr/bin/python3"
    if os.path.exists(system_python) and os.path.realpath(sys.executable) != os.path.realpath(
        system_python
    ):
        os.execv(system_python, [system_python] + sys.argv)
    sys.exit("draw_pictures.py needs Pillow: apt-get install -y python3-pil")

LANCZOS = getattr(Image, "Resampling", Image).LANCZOS
NEAREST = getattr(Image, "Resampling", Image).NEAREST

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FONT_DIR = "/usr/share/fonts/truetype/dejavu"

# Colours of the simulation's objects.
RED = (222, 36, 36)
RED_DARK = (128, 0, 0)
RED_LIGHT = (255, 150, 140)
BLUE = (36, 84, 222)
BLUE_DARK = (0, 24, 120)
BLUE_LIGHT = (140, 175, 255)
GREEN = (0, 165, 0)
GREEN_DARK = (0, 90, 0)
YELLOW = (255, 214, 0)
BLACK = (0, 0, 0)
INK = (40, 40, 40)
WHITE = (255, 255, 255)
WEIGHT = (58, 58, 64)
WEIGHT_LIGHT = (120, 120, 130)


def font(name, size):
    path = os.path.join(FONT_DIR, name)
    if not os.path.exists(path):
        sys.exit("missing font %s: apt-get install -y fonts-dejavu-core" % path)
    return ImageFont.truetype(path, size)


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def potential_colour(t):
    """Colour of the potential map for t in [-1, 1]: white at zero, red for positive, blue for
    negative, darkening toward the ends."""
    t = clamp(t, -1.0, 1.0)
    if t >= 0:
        return lerp(WHITE, (238, 70, 56), t / 0.65) if t < 0.65 else lerp(
            (238, 70, 56), (150, 0, 0), (t - 0.65) / 0.35)
    t = -t
    return lerp(WHITE, (66, 104, 236), t / 0.65) if t < 0.65 else lerp(
        (66, 104, 236), (0, 16, 140), (t - 0.65) / 0.35)


class Canvas:
    """An enlarged drawing surface addressed in the picture's own pixel units.

    Coordinates are floats; pixel i covers [i, i + 1), so a 1-pixel line on the grid sits at
    i + 0.5. Drawing replaces the pixels it covers (no blending), so a translucent colour leaves
    a translucent patch that shows what lies under the whole layer once it is composited.
    `result` scales the drawing down to the picture's size."""

    def __init__(self, width, height, scale=8, background=(0, 0, 0, 0)):
        self.width, self.height, self.s = width, height, scale
        if len(background) == 3:
            background = background + (255,)
        self.img = Image.new("RGBA", (width * scale, height * scale), background)
        self.draw = ImageDraw.Draw(self.img)

    def _p(self, x, y):
        return (x * self.s, y * self.s)

    def _c(self, colour):
        return colour if len(colour) == 4 else colour + (255,)

    def rect(self, x0, y0, x1, y1, fill):
        s = self.s
        self.draw.rectangle([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], fill=self._c(fill))

    def round_rect(self, x0, y0, x1, y1, radius, fill, outline=None, width=0):
        s = self.s
        if outline is not None and width > 0:
            self.draw.rounded_rectangle(
                [x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], radius * s, fill=self._c(outline))
            x0, y0, x1, y1 = x0 + width, y0 + width, x1 - width, y1 - width
            radius = max(0.0, radius - width)
        self.draw.rounded_rectangle(
            [x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], radius * s, fill=self._c(fill))

    def disc(self, cx, cy, r, fill, outline=None, width=0.0):
        s = self.s
        if outline is not None and width > 0:
            self.draw.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s],
                              fill=self._c(outline))
            r -= width
        self.draw.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s],
                          fill=self._c(fill))

    def shaded_disc(self, cx, cy, r, base, light, outline, width):
        """A disc lit from the upper left, so that a charge looks like a small sphere."""
        self.disc(cx, cy, r, outline)
        r -= width
        steps = 24
        for i in range(steps):
            t = i / steps
            rr = r * (1 - 0.78 * t)
            off = r * 0.32 * t
            self.disc(cx - off, cy - off, rr, lerp(base, light, t ** 1.6))

    def ellipse_ring(self, cx, cy, rx, ry, width, colour):
        s = self.s
        ox, oy = rx + width / 2, ry + width / 2
        self.draw.ellipse([(cx - ox) * s, (cy - oy) * s, (cx + ox) * s, (cy + oy) * s],
                          outline=self._c(colour), width=max(1, int(round(width * s))))

    def polygon(self, points, fill, outline=None, width=0.0):
        """A filled polygon; an outline is drawn outside its edges with round joins."""
        if outline is not None and width > 0:
            self.polyline(points, 2 * width, outline, closed=True)
        self.draw.polygon([self._p(x, y) for x, y in points], fill=self._c(fill))

    def polyline(self, points, width, colour, closed=False, caps=True):
        """A thick line through the points with round joins and, unless told, round caps."""
        colour = self._c(colour)
        s = self.s
        pts = list(points) + ([points[0]] if closed else [])
        h = width / 2
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            dx, dy = x1 - x0, y1 - y0
            n = math.hypot(dx, dy)
            if n == 0:
                continue
            nx, ny = -dy / n * h, dx / n * h
            quad = [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny),
                    (x0 - nx, y0 - ny)]
            self.draw.polygon([self._p(x, y) for x, y in quad], fill=colour)
        joints = pts if (caps or closed) else pts[1:-1]
        for x, y in joints:
            self.draw.ellipse([(x - h) * s, (y - h) * s, (x + h) * s, (y + h) * s], fill=colour)

    def dotted(self, points, spacing, radius, colour):
        """Round dots every `spacing` pixels along a polyline."""
        carry = 0.0
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            seg = math.hypot(x1 - x0, y1 - y0)
            d = carry
            while d <= seg:
                t = d / seg if seg else 0
                self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, radius, colour)
                d += spacing
            carry = d - seg

    def arrow(self, x0, y0, x1, y1, width, head_len, head_width, colour, outline=None,
              outline_width=0.0):
        """An arrow from (x0, y0) with its tip at (x1, y1)."""
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy)
        ux, uy = dx / n, dy / n
        nx, ny = -uy, ux
        bx, by = x1 - ux * head_len, y1 - uy * head_len
        w, hw = width / 2, head_width / 2
        pts = [(x0 + nx * w, y0 + ny * w), (bx + nx * w, by + ny * w),
               (bx + nx * hw, by + ny * hw), (x1, y1), (bx - nx * hw, by - ny * hw),
               (bx - nx * w, by - ny * w), (x0 - nx * w, y0 - ny * w)]
        self.polygon(pts, colour, outline, outline_width)

    def text(self, x, y, string, face, size, colour, anchor="mm"):
        f = font(face, int(round(size * self.s)))
        self.draw.text(self._p(x, y), string, font=f, fill=self._c(colour), anchor=anchor)

    def result(self):
        return self.img.resize((self.width, self.height), LANCZOS)


def arc_points(cx, cy, rx, ry, a0, a1, steps=48):
    """Points of an elliptic arc, angles in degrees, y down."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps)))
            for i in range(steps + 1)]


def bezier(p0, p1, p2, p3, steps=40):
    pts = []
    for i in range(steps + 1):
        t = i / steps
        a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
        pts.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                    a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return pts


# ---------------------------------------------------------------------------------------------
# Shared motifs


def charge_colours(positive):
    """Body, highlight and rim colours of a positive (red) or negative (blue) charge."""
    return (RED, RED_LIGHT, RED_DARK) if positive else (BLUE, BLUE_LIGHT, BLUE_DARK)


def charge(c, cx, cy, r, positive, sign_width=None, sign_half=None):
    """A point charge: red disc with a white plus, or blue disc with a white minus."""
    base, light, dark = charge_colours(positive)
    c.shaded_disc(cx, cy, r, base, light, dark, max(0.9, r * 0.09))
    sign(c, cx, cy, sign_half or r * 0.58, sign_width or max(1.6, r * 0.26), positive)


def sign(c, cx, cy, half, width, plus, colour=WHITE):
    """A plus or minus of bars `width` thick reaching `half` from the centre."""
    c.rect(cx - half, cy - width / 2, cx + half, cy + width / 2, colour)
    if plus:
        c.rect(cx - width / 2, cy - half, cx + width / 2, cy + half, colour)


def weight_block(c, cx, top, w, h):
    """A dark trapezoid weight with a light streak on its left flank."""
    pts = [(cx - w * 0.32, top), (cx + w * 0.32, top), (cx + w / 2, top + h), (cx - w / 2, top + h)]
    c.polygon(pts, WEIGHT, BLACK, 0.5)
    c.polygon([(cx - w * 0.24, top + h * 0.2), (cx - w * 0.14, top + h * 0.2),
               (cx - w * 0.26, top + h * 0.85), (cx - w * 0.36, top + h * 0.85)], WEIGHT_LIGHT)


def red_x(c, cx, cy, half, width):
    """A red cross with a white rim, readable on any background."""
    a = [(cx - half, cy - half), (cx + half, cy + half)]
    b = [(cx + half, cy - half), (cx - half, cy + half)]
    for pts in (a, b):
        c.polyline(pts, width + 2.4, WHITE)
    for pts in (a, b):
        c.polyline(pts, width + 1.0, (120, 0, 0))
    for pts in (a, b):
        c.polyline(pts, width, (230, 20, 20))


# ---------------------------------------------------------------------------------------------
# Toolbar


def tb_move(c):
    cx = cy = 16
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        c.arrow(cx, cy, cx + dx * 14.5, cy + dy * 14.5, 3, 6.5, 10, INK)
    c.disc(cx, cy, 3.2, INK)


def tb_positive(c):
    charge(c, 16, 16, 13, True, 4, 8)


def tb_negative(c):
    charge(c, 16, 16, 13, False, 4, 8)


def tb_delete(c):
    c.shaded_disc(13, 14, 10, (150, 150, 156), (225, 225, 230), (70, 70, 76), 1.0)
    red_x(c, 18, 18, 9, 3.6)


def tb_mobile(c):
    c.polyline([(16, 12), (16, 19)], 1.4, INK)
    charge(c, 16, 8.5, 7.5, True, 2.2)
    weight_block(c, 16, 19.5, 18, 11)


def tb_create_lines(c):
    curve = bezier((3, 29), (7, 12), (20, 22), (25, 5))
    c.polyline(curve, 3, GREEN)
    c.disc(13.8, 18.7, 3.4, GREEN, GREEN_DARK, 1.0)
    sign(c, 7.5, 7.5, 5.5, 2.6, True, INK)


def tb_delete_lines(c):
    for rx, ry in ((4, 3), (8.5, 6.5), (13, 10.5)):
        c.ellipse_ring(14.5, 13, rx, ry, 2, GREEN)
    red_x(c, 21.5, 22, 7, 3.4)


def tb_voltages(c):
    # A 4 x 4 sample of a dipole's potential, positive on the left, negative on the right.
    c.rect(2, 2, 30, 30, (70, 70, 70))
    for i in range(4):
        for j in range(4):
            x, y = 3 + i * 7, 3 + j * 7
            px, py = x + 3, y + 3
            v = 60 / math.hypot(px - 2, py - 12) - 60 / math.hypot(px - 30, py - 20)
            c.rect(x, y, x + 6, y + 6, potential_colour(math.tanh(v / 3.5)))


def tb_fields(c):
    # Arrows of a positive charge's field, the charge just off the picture's lower left.
    qx, qy = -6, 38
    for i in range(3):
        for j in range(3):
            px, py = 6 + i * 10, 6 + j * 10
            dx, dy = px - qx, py - qy
            n = math.hypot(dx, dy)
            ux, uy = dx / n, dy / n
            c.arrow(px - ux * 4.5, py - uy * 4.5, px + ux * 4.5, py + uy * 4.5, 1.5, 4, 5.2, INK)


def tb_lines(c):
    for k, (rx, ry) in enumerate(((4.5, 3), (9.2, 6.8), (14, 10.8))):
        c.ellipse_ring(14 + k * 1.0, 16, rx, ry, 2.2, GREEN)


def tb_control_points(c):
    curve = bezier((2, 26), (9, 2), (22, 30), (30, 6))
    c.polyline(curve, 2.2, GREEN)
    for t in (6, 20, 34):
        x, y = curve[t]
        c.disc(x, y, 4, GREEN, GREEN_DARK, 1.2)


def tb_vectors(c):
    ox, oy = 8, 8
    c.arrow(ox, oy, ox, oy + 20, 2.2, 6, 7, BLACK)  # weight
    c.arrow(ox, oy, ox + 20, oy, 2.2, 6, 7, BLACK)  # electric force
    c.arrow(ox, oy, ox + 19, oy + 19, 3.0, 7.5, 9, YELLOW, INK, 0.9)  # resultant
    c.shaded_disc(ox, oy, 4.5, RED, RED_LIGHT, RED_DARK, 0.8)


def tb_grid(c):
    c.rect(2, 2, 30, 30, (110, 110, 110))
    c.rect(3, 3, 29, 29, WHITE)
    for k in range(1, 4):
        p = 3 + k * 6.5
        c.rect(p - 0.5, 3, p + 0.5, 29, (165, 175, 195))
        c.rect(3, p - 0.5, 29, p + 0.5, (165, 175, 195))
    c.rect(15, 3, 17, 29, (20, 40, 110))
    c.rect(3, 15, 29, 17, (20, 40, 110))


def tb_values(c):
    c.round_rect(1, 6, 31, 26, 3, (255, 255, 236), (110, 110, 110), 1)
    c.text(16, 16.5, "1.2", "DejaVuSans-Bold.ttf", 15, (20, 40, 110))


def tb_animation(c):
    c.dotted(bezier((1.5, 28), (4, 24), (6, 21), (11, 17)), 4.2, 1.3, INK)
    c.polygon([(12, 4), (29, 15), (12, 26)], (32, 96, 200), (10, 40, 110), 1.0)


def chevron(c, x, cy, w, h, colour):
    c.polygon([(x, cy - h), (x + w * 0.45, cy - h), (x + w, cy), (x + w * 0.45, cy + h),
               (x, cy + h), (x + w * 0.55, cy)], colour, (10, 40, 110), 0.7)


def tb_faster(c):
    chevron(c, 4, 19, 12, 10, (32, 96, 200))
    chevron(c, 15, 19, 12, 10, (32, 96, 200))
    sign(c, 25, 6, 4.5, 2.4, True, (0, 130, 0))


def tb_slower(c):
    chevron(c, 10, 19, 13, 10, (32, 96, 200))
    sign(c, 25, 6, 4.5, 2.4, False, (190, 20, 20))


def tb_about(c):
    c.shaded_disc(16, 16, 14, (30, 90, 200), (120, 170, 250), (10, 40, 120), 1.0)
    c.disc(16, 8.8, 2.5, WHITE)
    c.round_rect(13.6, 12.5, 18.4, 25, 1, WHITE)
    c.rect(12, 23, 20, 25, WHITE)
    c.rect(12, 12.5, 16, 14.5, WHITE)


TOOLBAR = [
    ("move", 32794, tb_move),
    ("positive_charge", 32771, tb_positive),
    ("negative_charge", 32772, tb_negative),
    ("delete", 32779, tb_delete),
    ("mobile_charge", 32795, tb_mobile),
    ("create_equipotentials", 32774, tb_create_lines),
    ("delete_equipotentials", 32792, tb_delete_lines),
    ("voltages", 32780, tb_voltages),
    ("fields", 32781, tb_fields),
    ("equipotentials", 32778, tb_lines),
    ("control_points", 32787, tb_control_points),
    ("vectors", 32800, tb_vectors),
    ("measuring_lines", 32776, tb_grid),
    ("values", 32777, tb_values),
    ("animation", 32799, tb_animation),
    ("faster", 32796, tb_faster),
    ("slower", 32797, tb_slower),
    ("about", 57664, tb_about),
]


def toolbar_images():
    images = []
    for name, _cmd, draw in TOOLBAR:
        c = Canvas(32, 32)
        draw(c)
        images.append((name, c.result()))
    return images


# ---------------------------------------------------------------------------------------------
# Cursors

# The classic pointer, tip at the top-left: B black, W white.
ARROW = [
    "B",
    "BB",
    "BWB",
    "BWWB",
    "BWWWB",
    "BWWWWB",
    "BWWWWWB",
    "BWWWWWWB",
    "BWWWWWWWB",
    "BWWWWWWWWB",
    "BWWWWWWWWWB",
    "BWWWWWWBBBBB",
    "BWWWBWWB",
    "BWWBBWWB",
    "BWB  BWWB",
    "BB   BWWB",
    "B     BWWB",
    "      BWWB",
    "       BB",
]


def stamp(img, rows, x, y):
    """Puts a B/W pixel pattern onto an RGBA image with its top-left corner at (x, y)."""
    px = img.load()
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch in "BW":
                px[x + i, y + j] = (0, 0, 0, 255) if ch == "B" else (255, 255, 255, 255)


def with_arrow(background, hot_x, hot_y):
    img = background.copy()
    stamp(img, ARROW, hot_x, hot_y)
    return img


def sprite(interior, extra_black=()):
    """A monochrome sprite: white interior pixels, ringed by a one-pixel black outline
    (4-neighbour, so corners come out slightly rounded)."""
    img = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    px = img.load()
    inside = set(interior)
    for x, y in inside:
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if (nx, ny) not in inside and 0 <= nx < 32 and 0 <= ny < 32:
                px[nx, ny] = (0, 0, 0, 255)
    for x, y in inside:
        px[x, y] = (255, 255, 255, 255)
    for x, y in extra_black:
        px[x, y] = (0, 0, 0, 255)
    return img


def box(x0, y0, x1, y1):
    """Pixels of the rectangle with inclusive corners."""
    return {(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)}


def band(ax, ay, bx, by, half):
    """Pixels whose centres lie within `half` of the segment from a to b."""
    out = set()
    for x in range(32):
        for y in range(32):
            px, py = x + 0.5, y + 0.5
            dx, dy = bx - ax, by - ay
            t = clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy))
            if math.hypot(px - ax - t * dx, py - ay - t * dy) <= half:
                out.add((x, y))
    return out


def hand_open():
    # Four spread fingers of two pixels each, separated by one outline column, over a palm
    # centred on x = 15; the thumb leans out to the left.
    inside = set()
    for x0, top in ((9, 5), (12, 2), (15, 3), (18, 5)):
        inside |= box(x0, top, x0 + 1, 12)
    inside |= box(20, 8, 20, 12) - box(20, 8, 20, 9)
    inside |= box(9, 12, 20, 19)
    inside |= box(10, 20, 19, 22)
    inside |= box(11, 23, 18, 24)
    inside |= band(5.5, 10.5, 10.0, 17.0, 1.25)
    return sprite(inside)


def hand_closed():
    # Fingers curled into the palm: four knuckles on top, the folded finger tips drawn as short
    # lines across the palm and the thumb laid along the left side.
    inside = set()
    for x0 in (9, 12, 15, 18):
        inside |= box(x0, 6, x0 + 1, 9)
    inside |= box(9, 8, 20, 19)
    inside |= box(10, 20, 19, 21)
    inside |= box(11, 22, 18, 23)
    inside |= box(6, 11, 8, 15)
    inside |= {(7, 10), (6, 16), (7, 16), (8, 16)}
    creases = [(x, 11) for x in (11, 14, 17)] + [(x, 10) for x in (11, 14, 17)]
    creases += [(9, y) for y in (12, 13, 14)]
    return sprite(inside, creases)


def cursor_charge(positive):
    c = Canvas(32, 32)
    base, light, dark = charge_colours(positive)
    c.disc(7.5, 21.5, 7.2, WHITE)
    c.shaded_disc(7.5, 21.5, 6.5, base, light, dark, 1.0)
    sign(c, 7.5, 21.5, 4, 2, True)
    return with_arrow(c.result(), 14, 9)


def cursor_delete():
    c = Canvas(32, 32)
    red_x(c, 16.5, 13.5, 7, 3)
    return c.result()


def cursor_equipotential():
    c = Canvas(32, 32)
    arc = arc_points(21.5, 21.5, 17.7, 17.7, 178, 283)
    c.polyline(arc, 3.4, WHITE)
    c.polyline(arc, 2.0, GREEN)
    c.disc(9.5, 9.5, 4.2, GREEN, GREEN_DARK, 1.0)
    sign(c, 26, 6, 4.8, 3.6, True, WHITE)
    sign(c, 26, 6, 4, 1.8, True, BLACK)
    return with_arrow(c.result(), 9, 9)


def cursor_mobile():
    c = Canvas(32, 32)
    c.disc(6.5, 11, 4.2, WHITE)
    c.shaded_disc(6.5, 11, 3.6, RED, RED_LIGHT, RED_DARK, 0.8)
    c.polyline([(6.5, 14.5), (6.5, 18.5)], 2.4, WHITE)
    c.polyline([(6.5, 14.5), (6.5, 18.5)], 1.0, INK)
    c.polygon([(3.5, 18.5), (9.5, 18.5), (12, 28), (1, 28)], WHITE, WHITE, 0.8)
    weight_block(c, 6.5, 18.5, 11, 9.5)
    return with_arrow(c.result(), 14, 12)


CURSORS = [
    ("cursor_charge_positive.png", 312, (14, 9), lambda: cursor_charge(True)),
    ("cursor_charge_negative.png", 313, (14, 9), lambda: cursor_charge(False)),
    ("cursor_hand_open.png", 314, (15, 13), hand_open),
    ("cursor_hand_closed.png", 315, (15, 13), hand_closed),
    ("cursor_delete.png", 317, (16, 13), cursor_delete),
    ("cursor_equipotential.png", 318, (9, 9), cursor_equipotential),
    ("cursor_mobile_charge.png", 324, (14, 12), cursor_mobile),
]


# ---------------------------------------------------------------------------------------------
# Field pictures: potential map, equipotential curves, field arrows


class Field:
    """The potential of a few point charges in picture pixels, softened at the centres."""

    def __init__(self, charges, soft=3.0):
        self.charges = charges  # (x, y, q)
        self.soft2 = soft * soft

    def potential(self, x, y):
        return sum(q / math.sqrt((x - cx) ** 2 + (y - cy) ** 2 + self.soft2)
                   for cx, cy, q in self.charges)

    def gradient(self, x, y):
        gx = gy = 0.0
        for cx, cy, q in self.charges:
            r2 = (x - cx) ** 2 + (y - cy) ** 2 + self.soft2
            k = -q / (r2 * math.sqrt(r2))
            gx += k * (x - cx)
            gy += k * (y - cy)
        return gx, gy


def field_map(width, height, field, v_scale, levels_step, line_width, line_colour=GREEN):
    """The potential colour map with anti-aliased equipotential curves, one pixel at a time.

    The curves are drawn where asinh(V / v_scale) crosses a multiple of levels_step; their
    distance to a pixel is estimated from the gradient, which keeps them smooth without
    supersampling. Where curves would crowd closer than a few pixels they fade out."""
    data = bytearray(width * height * 3)
    i = 0
    for y in range(height):
        for x in range(width):
            px, py = x + 0.5, y + 0.5
            v = field.potential(px, py)
            u = math.asinh(v / v_scale)
            colour = potential_colour(math.tanh(u / 2.4))
            gx, gy = field.gradient(px, py)
            slope = math.hypot(gx, gy) / math.sqrt(v_scale * v_scale + v * v)
            if slope > 0:
                k = u / levels_step
                frac = abs(k - round(k))
                dist = frac * levels_step / slope
                spacing = levels_step / slope
                alpha = clamp(line_width / 2 + 0.5 - dist) * clamp((spacing - 4) / 4)
                if round(k) == 0:
                    alpha = 0.0  # the zero-potential line would cut the picture in two
                if alpha > 0:
                    colour = lerp(colour, line_colour, alpha)
            data[i:i + 3] = bytes(colour)
            i += 3
    return Image.frombytes("RGB", (width, height), bytes(data))


def field_arrows(c, field, spacing, length, keep_clear, colour, offset=(0, 0)):
    """A grid of equal-length arrows along the electric field (minus the gradient)."""
    y = spacing / 2 + offset[1]
    while y < c.height:
        x = spacing / 2 + offset[0]
        while x < c.width:
            if all(math.hypot(x - cx, y - cy) > keep_clear for cx, cy, _q in field.charges):
                gx, gy = field.gradient(x, y)
                n = math.hypot(gx, gy)
                if n > 0:
                    ux, uy = -gx / n, -gy / n
                    h = length / 2
                    c.arrow(x - ux * h, y - uy * h, x + ux * h, y + uy * h,
                            length * 0.09, length * 0.34, length * 0.32, colour)
            x += spacing
        y += spacing


def level_crossing(field, x0, y0, angle, level, v_scale):
    """The point on the ray from (x0, y0) at `angle` degrees where asinh(V / v_scale) equals
    `level`, found by bisection (the potential of a lone charge falls along the ray)."""
    ux, uy = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def u(r):
        return math.asinh(field.potential(x0 + ux * r, y0 + uy * r) / v_scale)

    lo, hi = 1.0, 400.0
    for _ in range(60):
        mid = (lo + hi) / 2
        if (u(mid) - level) * (u(lo) - level) > 0:
            lo = mid
        else:
            hi = mid
    return x0 + ux * lo, y0 + uy * lo


def overlay(base, canvas):
    out = base.convert("RGBA")
    out.alpha_composite(canvas.result())
    return out.convert("RGB")


def splash():
    w, h = 514, 499
    plus, minus = (170, 205, 1.3), (352, 205, -1.0)
    field = Field([(plus[0], plus[1], plus[2] * 60), (minus[0], minus[1], minus[2] * 60)])
    base = field_map(w, h, field, 0.35, 0.42, 1.9)
    c = Canvas(w, h, 4)
    field_arrows(c, field, 36, 15, 34, (40, 40, 48, 150), (0, -6))
    # A mobile charge with its dotted trajectory and force arrows, above the pair.
    path = bezier((40, 40), (140, 20), (230, 70), (262, 112), 60)
    c.dotted(path, 7, 1.5, (30, 30, 30, 230))
    # Weight straight down, electric force along the field, resultant their sum.
    mx, my = 262, 112
    gx, gy = field.gradient(mx, my)
    n = math.hypot(gx, gy)
    ex, ey = -gx / n * 54, -gy / n * 54
    c.arrow(mx, my, mx, my + 48, 3.2, 11, 12, BLACK)
    c.arrow(mx, my, mx + ex, my + ey, 3.2, 11, 12, BLACK)
    c.arrow(mx, my, mx + ex, my + ey + 48, 4.2, 13, 15, YELLOW, INK, 1.2)
    charge(c, mx, my, 9, True)
    # Green control points where a few equipotential curves cross rays from the charges.
    for (qx, qy, _q), angles, levels in ((field.charges[0], (200, 320), (2, 3)),
                                         (field.charges[1], (20, 230), (-2, -3))):
        for a, level in zip(angles, levels):
            x, y = level_crossing(field, qx, qy, a, level * 0.42, 0.35)
            c.disc(x, y, 5, GREEN, GREEN_DARK, 1.4)
    charge(c, plus[0], plus[1], 17, True)
    charge(c, minus[0], minus[1], 17, False)
    # Title band.
    c.rect(0, 372, w, h, (255, 255, 255, 238))
    c.rect(0, 372, w, 374, (0, 120, 0, 255))
    c.text(w / 2 + 2, 421 + 2, "Quorvane", "DejaVuSans-Bold.ttf", 58, (196, 198, 204))
    c.text(w / 2, 421, "Quorvane", "DejaVuSans-Bold.ttf", 58, (18, 36, 96))
    c.text(w / 2, 470, "Simulador de campos electrostáticos", "DejaVuSans.ttf", 22, (40, 40, 40))
    return overlay(base, c)


def about_logo():
    w, h = 137, 106
    cx, cy = 68.5, 53
    field = Field([(cx, cy, 40.0)], soft=2)
    base = field_map(w, h, field, 0.9, 0.55, 1.4)
    c = Canvas(w, h, 8)
    for k in range(12):
        a = math.radians(k * 30 + 15)
        ux, uy = math.cos(a), math.sin(a)
        r0, r1 = 15, 60
        c.polyline([(cx + ux * r0, cy + uy * r0), (cx + ux * r1, cy + uy * r1)], 1.1,
                   (30, 30, 30, 220))
        tip = 36
        c.arrow(cx + ux * (tip - 9), cy + uy * (tip - 9), cx + ux * tip, cy + uy * tip,
                1.1, 7.5, 7.5, (30, 30, 30, 255))
    charge(c, cx, cy, 12, True)
    return overlay(base, c)


def about_emblem():
    w, h = 77, 66
    c = Canvas(w, h, 8, (250, 250, 247))
    c.dotted(bezier((3, 6), (12, 4), (20, 8), (25, 18)), 4, 0.9, (60, 60, 60))
    mx, my = 25, 20
    c.arrow(mx, my, mx, my + 38, 2.2, 8, 9, BLACK)  # weight
    c.arrow(mx, my, mx + 38, my - 10, 2.2, 8, 9, BLACK)  # electric force
    c.arrow(mx, my, mx + 38, my + 28, 3, 10, 11, YELLOW, INK, 0.9)  # resultant
    charge(c, mx, my, 7.5, True)
    return c.result().convert("RGB")


# ---------------------------------------------------------------------------------------------
# Application icon


def icon(size):
    """A larger red charge and a smaller blue one on a tile tinted by their potential, with the
    green zero-potential curve bending round the smaller charge between them. Strokes keep a
    minimum width in output pixels so that the 16-pixel icon stays clear."""
    scale = max(4, 1024 // size)
    c = Canvas(size, size, scale)
    u = size / 32.0
    px = 1.0 / u  # one output pixel in the 32-unit drawing space

    def P(v):
        return v * u

    ax, ay, ra = 10.0, 10.0, 7.6
    bx, by, rb = 22.6, 22.6, 6.0
    border = max(1.0, P(1.0))
    c.round_rect(P(0.5), P(0.5), P(31.5), P(31.5), P(5), (252, 252, 250), (80, 84, 96), border)
    # The tint: the pair's potential sampled coarsely, washed out and smoothed up to the canvas.
    field = Field([(ax, ay, 1.5), (bx, by, -1.0)], soft=1.0)
    n = 48
    tint = Image.new("RGB", (n, n))
    tint.putdata([lerp(potential_colour(math.tanh(field.potential((i + 0.5) * 32 / n,
                                                                  (j + 0.5) * 32 / n) * 4)),
                       WHITE, 0.45) for j in range(n) for i in range(n)])
    tint = tint.resize(c.img.size, getattr(Image, "Resampling", Image).BICUBIC)
    mask = Image.new("L", c.img.size, 0)
    inset = P(0.5) + border
    ImageDraw.Draw(mask).rounded_rectangle(
        [inset * scale, inset * scale, (size - inset) * scale - 1, (size - inset) * scale - 1],
        (P(5) - border) * scale, fill=255)
    c.img.paste(tint, (0, 0), mask)
    # A circle centred beyond the lower right corner passing through the gap between the discs.
    gap = (ax + ra / math.sqrt(2) + bx - rb / math.sqrt(2)) / 2
    centre = 37.0
    radius = (centre - gap) * math.sqrt(2)
    arc = arc_points(centre, centre, radius, radius, 180, 270, 96)
    arc = [(x, y) for x, y in arc if x < 31.5 - border * px and y < 31.5 - border * px]
    c.polyline([(P(x), P(y)) for x, y in arc], P(max(2.2, 1.3 * px)), GREEN, caps=False)
    for x, y, r, pos in ((ax, ay, ra, True), (bx, by, rb, False)):
        base, light, dark = charge_colours(pos)
        # The sign's bars must fall on whole output pixels to stay sharp: odd widths are
        # centred on a pixel's middle, even widths on a pixel edge.
        bar = max(1, round(P(2.0)))
        odd = (bar % 2) * 0.5
        cx, cy = math.floor(P(x)) + odd, math.floor(P(y)) + odd
        half = round(P(r * 0.6) - odd) + odd
        c.shaded_disc(cx, cy, P(r), base, light, dark, P(max(0.7, 0.8 * px)))
        sign(c, cx, cy, half, bar, pos)
    return c.result()


ICON_SIZES = (16, 32, 48, 64, 128, 256)


# ---------------------------------------------------------------------------------------------
# Output


def save(img, path):
    # No time stamps or other metadata, so that the bytes depend on the pixels only.
    img.save(path, format="PNG", optimize=False, compress_level=9)


def contact_sheet(named_images, path, zoom=4):
    """An overview for checking the pictures by eye: each small picture enlarged without
    smoothing over a checker (to show its transparent parts) and at its true size beside it;
    the large pictures at their true size below."""
    small = [(n, img) for n, img in named_images if img.width <= 64]
    large = [(n, img) for n, img in named_images if img.width > 64]
    f = font("DejaVuSans.ttf", 12)
    tiles = []
    for name, img in small:
        z = img.resize((img.width * zoom, img.height * zoom), NEAREST)
        tile = Image.new("RGB", (max(z.width + img.width + 12, 200), z.height + 20), (200, 205, 210))
        checker = Image.new("RGB", z.size, (236, 236, 236))
        cd = ImageDraw.Draw(checker)
        for i in range(0, z.width, 8):
            for j in range(0, z.height, 8):
                if (i // 8 + j // 8) % 2:
                    cd.rectangle([i, j, i + 7, j + 7], fill=(212, 212, 212))
        rgba = z.convert("RGBA")
        checker.paste(rgba, (0, 0), rgba)
        tile.paste(checker, (0, 0))
        small_rgba = img.convert("RGBA")
        tile.paste(small_rgba, (z.width + 6, 0), small_rgba)
        ImageDraw.Draw(tile).text((0, z.height + 3), name, font=f, fill=(0, 0, 0))
        tiles.append(tile)
    for name, img in large:
        tile = Image.new("RGB", (img.width + 10, img.height + 20), (200, 205, 210))
        rgba = img.convert("RGBA")
        tile.paste(rgba, (0, 0), rgba)
        ImageDraw.Draw(tile).text((0, img.height + 3), name, font=f, fill=(0, 0, 0))
        tiles.append(tile)
    # Simple row packing, 1400 pixels wide.
    rows, row, width = [], [], 0
    for tile in tiles:
        if row and width + tile.width > 1400:
            rows.append(row)
            row, width = [], 0
        row.append(tile)
        width += tile.width + 10
    rows.append(row)
    height = sum(max(t.height for t in r) + 10 for r in rows)
    sheet = Image.new("RGB", (1410, height), (200, 205, 210))
    y = 5
    for r in rows:
        x = 5
        for tile in r:
            sheet.paste(tile, (x, y))
            x += tile.width + 10
        y += max(t.height for t in r) + 10
    sheet.save(path)


def main():
    parser = argparse.ArgumentParser(description="Draws the pictures of Quorvane.")
    parser.add_argument("--out", default=os.path.join(REPO, "resources", "images"),
                        help="folder for the PNG files (default: resources/images)")
    parser.add_argument("--contact-sheet", metavar="FILE",
                        help="also write an enlarged overview of every picture to FILE")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    written = []

    def out(name, img):
        save(img, os.path.join(args.out, name))
        written.append((name, img))

    strip = Image.new("RGBA", (32 * len(TOOLBAR), 32), (0, 0, 0, 0))
    for k, (name, img) in enumerate(toolbar_images()):
        out("toolbar_%02d_%s.png" % (k + 1, name), img)
        strip.paste(img, (32 * k, 0))
    save(strip, os.path.join(args.out, "toolbar.png"))

    lines = ["# Cursor pictures: file, resource id, hot spot x, hot spot y (pixels from the",
             "# top-left corner of the 32 x 32 picture)."]
    for name, rid, (hx, hy), draw in CURSORS:
        out(name, draw())
        lines.append("%s %d %d %d" % (name, rid, hx, hy))
    with open(os.path.join(args.out, "cursors.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")

    for size in ICON_SIZES:
        out("icon_%d.png" % size, icon(size))
    out("about_emblem.png", about_emblem())
    out("about_logo.png", about_logo())
    out("splash.png", splash())

    if args.contact_sheet:
        contact_sheet(written, args.contact_sheet)


if __name__ == "__main__":
    main()
