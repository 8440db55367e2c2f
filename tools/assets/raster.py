"""Supersampled painting of shapely shapes and text into premultiplied RGBA.

Everything is drawn at S times the final size and box-filtered down, which
gives exact area coverage at the edges (soft edges, no ringing).
"""
import numpy as np
from PIL import Image, ImageDraw, ImageFont
from shapely.geometry import Polygon, MultiPolygon, GeometryCollection, Point
from shapely import affinity

DEJAVU = "/usr/share/fonts/truetype/dejavu/"


def ellipse(cx, cy, rx, ry, n=256):
    return affinity.scale(Point(cx, cy).buffer(1.0, resolution=n // 4), rx, ry)


def star_polygon(cx, cy, outer, inner, angle_deg=0.0, points=5):
    """A star with its first point at angle_deg clockwise from straight up."""
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = np.radians(angle_deg + i * 180.0 / points)
        pts.append((cx + r * np.sin(a), cy - r * np.cos(a)))
    return Polygon(pts)


def polygons_of(geom):
    if geom is None or geom.is_empty:
        return []
    if isinstance(geom, Polygon):
        return [geom]
    if isinstance(geom, (MultiPolygon, GeometryCollection)):
        out = []
        for g in geom.geoms:
            out.extend(polygons_of(g))
        return out
    return []


class Canvas:
    def __init__(self, w, h, s=4):
        self.w, self.h, self.s = w, h, s
        self.rgb = np.zeros((h * s, w * s, 3), np.float64)  # premultiplied
        self.a = np.zeros((h * s, w * s), np.float64)

    # coverage masks at the supersampled size, values 0..1
    def shape_mask(self, geom):
        s = self.s
        acc = np.zeros((self.h * s, self.w * s), np.float64)
        for poly in polygons_of(geom):
            img = Image.new("L", (self.w * s, self.h * s), 0)
            d = ImageDraw.Draw(img)
            # PIL puts integer coordinates on pixel centres
            conv = lambda ring: [(x * s - 0.5, y * s - 0.5) for x, y in ring.coords]
            d.polygon(conv(poly.exterior), fill=255)
            for hole in poly.interiors:
                d.polygon(conv(hole), fill=0)
            acc = np.maximum(acc, np.asarray(img, np.float64) / 255.0)
        return acc

    def text_mask(self, text, font_file, size, x, y, anchor="la"):
        s = self.s
        img = Image.new("L", (self.w * s, self.h * s), 0)
        font = ImageFont.truetype(DEJAVU + font_file, size * s)
        ImageDraw.Draw(img).text((x * s, y * s), text, font=font, fill=255, anchor=anchor)
        return np.asarray(img, np.float64) / 255.0

    def paint(self, mask, colour, alpha=1.0):
        m = mask * alpha
        c = np.asarray(colour, np.float64) / 255.0
        self.rgb = self.rgb * (1.0 - m)[..., None] + m[..., None] * c
        self.a = self.a * (1.0 - m) + m

    def fill(self, geom, colour, alpha=1.0):
        self.paint(self.shape_mask(geom), colour, alpha)

    def outlined(self, geom, width, fill_colour, line_colour=(0, 0, 0)):
        """A shape in fill_colour with a line of the given width inside its edge."""
        self.fill(geom, line_colour)
        self.fill(geom.buffer(-width, join_style=1), fill_colour)

    def downscale(self):
        s = self.s
        h, w = self.h, self.w
        rgb = self.rgb.reshape(h, s, w, s, 3).mean(axis=(1, 3))
        a = self.a.reshape(h, s, w, s).mean(axis=(1, 3))
        return rgb, a

    def rgba_image(self, binary_alpha=False, clear_colour=(255, 255, 255)):
        rgb, a = self.downscale()
        safe = np.where(a > 1e-9, a, 1.0)
        col = rgb / safe[..., None]
        col = np.where((a > 1e-9)[..., None], col, np.asarray(clear_colour) / 255.0)
        if binary_alpha:
            a = np.where(a >= 0.5, 1.0, 0.0)
        out = np.dstack([np.clip(np.round(col * 255.0), 0, 255),
                         np.clip(np.round(a * 255.0), 0, 255)]).astype(np.uint8)
        return Image.fromarray(out, "RGBA")


def downscale_mask(mask, s):
    h, w = mask.shape[0] // s, mask.shape[1] // s
    return mask.reshape(h, s, w, s).mean(axis=(1, 3))


def save_png(img, path):
    # no text chunks, no time stamp: the same pixels give the same bytes
    img.save(path, format="PNG", optimize=False, compress_level=9)
