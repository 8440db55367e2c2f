"""The pictures of the four scenes."""
import numpy as np
from PIL import Image
from shapely.geometry import Polygon, Point, box, LineString
from shapely.ops import unary_union
from shapely import affinity

from raster import Canvas, ellipse, star_polygon, downscale_mask, save_png

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)

# eye boxes, inclusive pixel ranges: (x0, x1, y0, y1)
STAR_EYES = [(27, 30, 23, 35), (37, 40, 23, 35)]
HEART_EYES = [(26, 29, 18, 30), (37, 40, 18, 30)]
CLOUD_EYES = [(505, 523, 403, 446), (539, 557, 403, 446)]


def eye_coverage(w, h, boxes, s=8):
    """Coverage of black ovals that exactly fill the given pixel boxes."""
    c = Canvas(w, h, s)
    m = np.zeros((h * s, w * s))
    for x0, x1, y0, y1 in boxes:
        e = ellipse((x0 + x1 + 1) / 2, (y0 + y1 + 1) / 2, (x1 + 1 - x0) / 2, (y1 + 1 - y0) / 2)
        inside = np.zeros_like(m)
        inside[y0 * s:(y1 + 1) * s, x0 * s:(x1 + 1) * s] = 1.0
        # the rasteriser may bleed a sub-pixel past the edge: keep each eye in its box
        m = np.maximum(m, c.shape_mask(e) * inside)
    return downscale_mask(m, s)


def with_eyes(closed, boxes):
    """The open-eyes picture: same alpha, eyes blended to black inside the boxes."""
    arr = np.asarray(closed).astype(np.float64)
    cov = eye_coverage(arr.shape[1], arr.shape[0], boxes)
    arr[..., :3] *= (1.0 - cov)[..., None]
    return Image.fromarray(np.round(arr).astype(np.uint8), "RGBA")


def small_shape(geom):
    c = Canvas(67, 60, 8)
    c.fill(geom, WHITE)
    return c.rgba_image()


def star_shape():
    # slightly plump star with rounded tips, centred between the eyes
    s = star_polygon(34.0, 32.3, 32.0, 14.2)
    return s.buffer(-1.6, join_style=1).buffer(1.6, join_style=1)


def heart_shape():
    lobes = unary_union([Point(33.5 - 12.5, 18.5).buffer(14.5, resolution=64),
                         Point(33.5 + 12.5, 18.5).buffer(14.5, resolution=64)])
    # the point: tangent-ish flanks from the lobes down to the tip
    body = Polygon([(33.5 - 26.0, 24.0), (33.5, 56.5), (33.5 + 26.0, 24.0), (33.5, 14.0)])
    h = unary_union([lobes, body])
    return h.buffer(1.2, join_style=1).buffer(-1.2, join_style=1)


def make_small(out):
    star_closed = small_shape(star_shape())
    heart_closed = small_shape(heart_shape())
    star_open = with_eyes(star_closed, STAR_EYES)
    heart_open = with_eyes(heart_closed, HEART_EYES)
    save_png(star_open, out + "/pelmostar-eyes_opened.png")
    save_png(star_closed, out + "/pelmostar-eyes_closed.png")
    save_png(heart_open, out + "/heart-eyes_opened.png")
    save_png(heart_closed, out + "/heart-eyes_closed.png")
    # the star parade uses the same star
    save_png(star_open, out + "/ecran_constitution_equipe-STAR_SMALL_SIZE-LOOK1.png")
    save_png(star_closed, out + "/ecran_constitution_equipe-STAR_SMALL_SIZE-LOOK4.png")


def make_cloud(out):
    c = Canvas(640, 480, 4)
    line = 5.0
    # the figure: a fluffy cloud filling the lower right corner
    bumps = [(540, 600, 215), (530, 398, 60), (458, 422, 50), (396, 462, 44),
             (604, 408, 54), (650, 440, 50), (360, 505, 40)]
    figure = unary_union([Point(x, y).buffer(r, resolution=96) for x, y, r in bumps])
    figure = figure.buffer(3, join_style=1).buffer(-3, join_style=1)
    # the speech balloon with its tail down to the figure
    balloon = ellipse(358, 263, 141, 72)
    tail = Polygon([(392, 318), (434, 308), (452, 352)])
    balloon = unary_union([balloon, tail]).buffer(2, join_style=1).buffer(-2, join_style=1)
    c.outlined(balloon, line, WHITE)
    c.paint(c.text_mask("I'm in love with", "DejaVuSans-Bold.ttf", 23, 358, 248, "mm"), BLACK)
    c.paint(c.text_mask("every one of you!", "DejaVuSans-Bold.ttf", 23, 358, 279, "mm"), BLACK)
    c.outlined(figure, line, WHITE)
    # blushing cheeks and a small smile, all outside the eye area
    for cx in (487, 576):
        c.fill(ellipse(cx, 462, 13, 7), (255, 150, 190))
    smile = LineString([(519 + 12 * np.sin(t) * 1.0, 455 + 8 * np.cos(t) * 0.9)
                        for t in np.linspace(-1.3, 1.3, 40)])
    smile = affinity.translate(affinity.scale(smile, 1, 1), 12, 0)
    c.fill(smile.buffer(2.0, cap_style=1), BLACK)
    img = c.rgba_image()
    img = with_eyes(img, CLOUD_EYES)
    save_png(img, out + "/cloud-in_love.png")


def make_blue_wind(out):
    w, h = 640, 480
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    t = y / (h - 1)
    # sky blue, a little lighter towards the band
    base = np.stack([30 + 25 * (1 - abs(t - 0.5) * 2), 95 + 45 * (1 - abs(t - 0.5) * 2),
                     200 + 40 * (1 - abs(t - 0.5) * 2)], axis=-1)
    # soft wind swirls
    wind = (np.sin(x / 37.0 + 3.0 * np.sin(y / 41.0) + y / 23.0) *
            np.sin(y / 9.0 + np.sin(x / 83.0) * 2.0))
    wind = np.clip(wind - 0.55, 0, None) / 0.45
    base = base + wind[..., None] * np.array([28, 32, 30])
    band = (y >= 176) & (y <= 300)
    bt = (y - 176) / 124.0
    band_col = np.stack([10 + 8 * np.sin(np.pi * bt), 30 + 18 * np.sin(np.pi * bt),
                         105 + 30 * np.sin(np.pi * bt)], axis=-1)
    streak = 0.5 + 0.5 * np.sin(y * 0.9) * np.sin(x / 61.0 + y * 0.31)
    band_col = band_col + (streak > 0.93)[..., None] * np.array([10, 14, 22])
    img = np.where(band[..., None], band_col, base)
    lines = ((y >= 170) & (y <= 175)) | ((y >= 301) & (y <= 306))
    img = np.where(lines[..., None], 255.0, img)
    c = Canvas(w, h, 4)
    c.rgb[...] = np.repeat(np.repeat(img / 255.0, 4, axis=0), 4, axis=1)
    c.a[...] = 1.0
    shade = (12, 40, 120)
    for text, size, x0, y0, anchor in [("Star Parade", 58, 24, 150, "ls"),
                                       ("all the stars ride the blue wind", 27, 616, 356, "rs")]:
        c.paint(c.text_mask(text, "DejaVuSans-BoldOblique.ttf", size, x0 + 3, y0 + 3, anchor), shade, 0.7)
        c.paint(c.text_mask(text, "DejaVuSans-BoldOblique.ttf", size, x0, y0, anchor), WHITE)
    save_png(c.rgba_image().convert("RGB"), out + "/blue_wind.png")


def make_big_star(out):
    c = Canvas(640, 480, 4)
    star = star_polygon(140, 450, 280, 128, angle_deg=14)
    star = star.buffer(-10, join_style=1).buffer(10, join_style=1)
    yellow = (255, 204, 0)
    c.outlined(star, 9, yellow, WHITE)
    for ex in (140, 200):
        ey = 345 + (ex - 140) * 0.25
        e = affinity.rotate(ellipse(ex, ey, 14, 30), 14, origin=(ex, ey))
        c.fill(e, BLACK)
        c.fill(ellipse(ex - 4, ey - 14, 4.5, 6), WHITE)
    mouth = LineString([(167 + 30 * np.sin(t), 387 + 16 * np.cos(t)) for t in np.linspace(-1.2, 1.2, 40)])
    c.fill(affinity.rotate(mouth, 14, origin=(167, 387)).buffer(4, cap_style=1), BLACK)
    bubble = ellipse(456, 136, 172, 110)
    tail = Polygon([(340, 222), (390, 240), (296, 288)])
    bubble = unary_union([bubble, tail]).buffer(3, join_style=1).buffer(-3, join_style=1)
    c.outlined(bubble, 6, WHITE)
    for text, y in [("WOW! WHAT A", 92), ("GORGEOUS", 138), ("PLASMA!!", 184)]:
        c.paint(c.text_mask(text, "DejaVuSans-Bold.ttf", 34, 458, y, "mm"), BLACK)
    save_png(c.rgba_image(), out + "/big_yellow_star_eyes_open.png")


def _palette(stops, v):
    """Cyclic smooth palette: v in any range, one cycle per unit."""
    stops = np.asarray(stops, np.float64)
    n = len(stops)
    f = (v % 1.0) * n
    i = np.floor(f).astype(int) % n
    t = f - np.floor(f)
    t = t * t * (3 - 2 * t)
    return stops[i] * (1 - t)[..., None] + stops[(i + 1) % n] * t[..., None]


def _ramp(stops, v):
    """Non-cyclic smooth ramp: v from 0 to 1 over the stops."""
    stops = np.asarray(stops, np.float64)
    f = np.clip(v, 0, 1) * (len(stops) - 1)
    i = np.minimum(np.floor(f).astype(int), len(stops) - 2)
    t = f - i
    t = t * t * (3 - 2 * t)
    return stops[i] * (1 - t)[..., None] + stops[i + 1] * t[..., None]


def _wobble(x, y, k):
    return (np.sin(x / (173.0 * k) + 1.7 * np.sin(y / (131.0 * k))) +
            np.sin((x + 2 * y) / (251.0 * k)) + np.sin(np.hypot(x - 500 * k, y - 300 * k) / (97.0 * k)))


def _save_plasma(rgb, path):
    rgb = np.clip(np.round(rgb), 1, 255).astype(np.uint8)  # never pure black: black is the mask colour
    save_png(Image.fromarray(rgb, "RGB"), path)


def make_plasmas(out):
    y, x = np.mgrid[0:480, 0:1280].astype(np.float64)
    v = (x + 0.9 * y) / 460.0 + 0.13 * _wobble(x, y, 1.0)
    left = _palette([(225, 30, 60), (250, 105, 175), (150, 60, 205), (25, 160, 165)], v)
    _save_plasma(left, out + "/left_plasma_component2.png")

    u = x / 1279.0 + 0.05 * _wobble(x, y, 1.3)
    right = _ramp([(255, 232, 40), (255, 170, 25), (252, 120, 20), (240, 70, 25)], u)
    right *= (0.94 + 0.06 * np.sin(_wobble(y, x, 0.8)))[..., None]
    _save_plasma(right, out + "/right_plasma_component2.png")

    y, x = np.mgrid[0:960, 0:640].astype(np.float64)
    u = np.abs(y / 959.0 - 0.5) * 2 + 0.06 * _wobble(x, y, 1.1)
    upper = _ramp([(255, 235, 50), (255, 190, 30), (250, 130, 20)], u)
    upper *= (0.94 + 0.06 * np.sin(_wobble(x, y, 0.7)))[..., None]
    _save_plasma(upper, out + "/upper_plasma_component2.png")

    v = (x + y) / 1600.0 + 0.045 * _wobble(x, y, 1.2)
    stops = [(235, 30, 40), (230, 40, 220), (40, 50, 235), (30, 220, 230), (40, 215, 60), (245, 230, 40)]
    lower = _palette(stops, v * 1.0)
    _save_plasma(lower, out + "/lower_plasma_component2.png")


def make_sky(out):
    w, h = 640, 254
    rng = np.random.RandomState(5)
    t = np.arange(h, dtype=np.float64) / (h - 1)
    base = 34.0 + 152.0 * (1.0 - t) ** 1.35
    sky = np.repeat(base[:, None], w, axis=1)

    def streaks(cols, amp, rows_blur):
        # noise stretched along x into long thin streaks
        n = rng.standard_normal((h, cols)).astype(np.float32)
        im = Image.fromarray(n, "F").resize((w, h), Image.BICUBIC)
        a = np.asarray(im, np.float64)
        if rows_blur:
            k = np.array([0.25, 0.5, 0.25])
            a = np.apply_along_axis(lambda c: np.convolve(c, k, mode="same"), 0, a)
        return a * amp

    # broad cloud banks, then fine streaks, stronger in the lighter upper sky
    bank = np.asarray(Image.fromarray(rng.standard_normal((16, 6)).astype(np.float32), "F")
                      .resize((w, h), Image.BICUBIC), np.float64)
    sky += bank * 7.0 * (1.0 - 0.5 * t)[:, None]
    sky += streaks(9, 4.5, True) * (1.0 - 0.6 * t)[:, None]
    sky += streaks(24, 2.0, False)
    # the first and last rows are what the scene is matched to: means 186 and 34
    for row, mean in ((0, 186.0), (h - 1, 34.0)):
        sky[row] += mean - sky[row].mean()
    g = np.clip(np.round(sky), 0, 255).astype(np.uint8)
    save_png(Image.fromarray(np.dstack([g, g, g]), "RGB"), out + "/greyscale_background5.png")


def make_ufo(out):
    c = Canvas(78, 76, 8)
    ink = (28, 30, 44)
    # antenna with a red light
    c.fill(box(38.2, 2.0, 39.8, 12.0), ink)
    c.fill(Point(39, 4).buffer(3.4), ink)
    c.fill(Point(39, 4).buffer(2.3), (240, 50, 50))
    c.fill(Point(38.3, 3.3).buffer(0.8), (255, 200, 200))
    # glass dome, outlined, with Dr Zembo inside
    dome = ellipse(39, 45, 25, 36).intersection(box(0, 0, 78, 46))
    c.fill(dome, ink)
    glass = dome.buffer(-1.3)
    c.fill(glass, (168, 222, 238))
    # Dr Zembo: bald crown, white hair tufts, round glasses, green jacket, red bow tie
    c.fill(ellipse(39, 45, 15, 10), ink)
    c.fill(ellipse(39, 45, 13.8, 9), (60, 140, 80))
    c.fill(box(37.5, 35, 40.5, 45), (245, 245, 240))
    c.fill(Polygon([(33.5, 36.5), (39, 38.5), (33.5, 40.5)]), (220, 30, 40))
    c.fill(Polygon([(44.5, 36.5), (39, 38.5), (44.5, 40.5)]), (220, 30, 40))
    for sx in (-1, 1):
        c.fill(ellipse(39 + sx * 11, 24, 4.5, 5.5), ink)
        c.fill(ellipse(39 + sx * 11, 24, 3.5, 4.5), (250, 250, 250))
    c.fill(ellipse(39, 25, 10.5, 12), ink)
    c.fill(ellipse(39, 25, 9.5, 11), (242, 200, 168))
    c.fill(ellipse(39, 35.2, 4, 1.2), (200, 120, 110))  # mouth
    c.fill(ellipse(39, 30, 2.4, 3.2), (225, 160, 135))   # nose
    for sx in (-1, 1):
        c.fill(Point(39 + sx * 4.6, 24.5).buffer(3.6), ink)
        c.fill(Point(39 + sx * 4.6, 24.5).buffer(2.6), (235, 250, 255))
        c.fill(Point(39 + sx * 4.6, 25.0).buffer(1.1), ink)
    c.fill(box(37.6, 24, 40.4, 25), ink)
    c.fill(ellipse(35, 18, 2.5, 1.2), (255, 230, 210))  # shine on the bald crown
    # glare on the glass
    glare = ellipse(39, 45, 21, 32).difference(ellipse(41.5, 47, 21, 32)).intersection(box(0, 0, 33, 36))
    c.fill(glare, (255, 255, 255), 0.85)
    # the saucer
    disc = ellipse(39, 53, 38.5, 11.5)
    c.fill(disc, ink)
    c.fill(ellipse(39, 52.5, 37.2, 10.2), (150, 158, 172))
    c.fill(ellipse(39, 50.2, 33, 6.4), (200, 206, 218))
    c.fill(ellipse(39, 48.8, 26, 3.6), (232, 236, 244))
    c.fill(box(0, 55.2, 78, 56.6).intersection(disc.buffer(-1.3)), (92, 98, 112))
    for lx, col in [(12, (255, 214, 40)), (25, (90, 230, 255)), (39, (255, 90, 90)),
                    (53, (90, 230, 255)), (66, (255, 214, 40))]:
        ly = 58.5 - 2.6 * abs(lx - 39) / 27.0
        c.fill(Point(lx, ly).buffer(2.7), ink)
        c.fill(Point(lx, ly).buffer(1.8), col)
    # underside with its glowing ring
    under = ellipse(39, 64, 19, 6.5).difference(box(0, 0, 78, 62))
    c.fill(under.buffer(1.0), ink)
    c.fill(under.buffer(-0.2), (105, 112, 126))
    c.fill(ellipse(39, 68.2, 11, 2.4), (120, 255, 160))
    save_png(c.rgba_image(binary_alpha=True), out + "/dr_zembo_in_ufo.png")
