"""Weltblock (fonts/WELTRON2.TTF): heavy square block letters.

Each letter is a skeleton of straight strokes, buffered into heavy square
strokes (vertical stems thicker than horizontal bars), then given a solid
extrusion towards the lower right; the face itself is drawn hollow so that
in one colour the face and its extrusion still read as two surfaces.
"""
from shapely.geometry import LineString, Point, Polygon, box
from shapely.ops import unary_union
from shapely import affinity

from raster import polygons_of
from truetype import band, build_font, frame, line


CH = 105          # chamfer on the corners of round letters
EXTRUDE = (85, -85)
FACE_LINE = 40    # line width of the hollow face
SIDE = 30         # side bearing

CAPS = dict(height=700, stem=150, k=0.8)
SMALL = dict(height=540, stem=150, k=0.8)
THIN = dict(height=700, stem=120, k=0.85)


# skeletons: width of the skeleton (centre to centre) and polylines in
# (x units, y as a fraction of the skeleton height)
def _letter_skeletons():
    q = 0.17  # chamfer as a fraction of the height
    L = {}
    w = 380
    L["A"] = (w, [[(0, 0), (0, 1 - q), (CH, 1), (w - CH, 1), (w, 1 - q), (w, 0)], [(0, 0.45), (w, 0.45)]])
    L["B"] = (w, [[(0, 0), (0, 1), (w - CH - 30, 1), (w - 30, 1 - q), (w - 30, 0.52 + q * 0.55), (w - 30 - 60, 0.52)],
                  [(0, 0.52), (w - CH, 0.52), (w, 0.52 - q * 0.9), (w, q), (w - CH, 0), (0, 0)]])
    L["C"] = (w, [[(w, 1), (CH, 1), (0, 1 - q), (0, q), (CH, 0), (w, 0)]])
    L["D"] = (w, [[(0, 0), (0, 1), (w - CH, 1), (w, 1 - q), (w, q), (w - CH, 0), (0, 0)]])
    L["E"] = (w - 30, [[(w - 30, 1), (0, 1), (0, 0), (w - 30, 0)], [(0, 0.52), (w - 80, 0.52)]])
    L["F"] = (w - 40, [[(w - 40, 1), (0, 1), (0, 0)], [(0, 0.52), (w - 90, 0.52)]])
    L["G"] = (w, [[(w, 1), (CH, 1), (0, 1 - q), (0, q), (CH, 0), (w, 0), (w, 0.48), (w - 150, 0.48)]])
    L["H"] = (w, [[(0, 0), (0, 1)], [(w, 0), (w, 1)], [(0, 0.52), (w, 0.52)]])
    L["I"] = (0, [[(0, 0), (0, 1)]])
    L["J"] = (w - 40, [[(w - 40, 1), (w - 40, q), (w - 40 - CH, 0), (CH, 0), (0, q), (0, 0.3)]])
    L["K"] = (w, [[(0, 0), (0, 1)], [(0, 0.5), (w - 130, 0.5), (w, 1)], [(w - 130, 0.5), (w, 0)]])
    L["L"] = (w - 40, [[(0, 1), (0, 0), (w - 40, 0)]])
    wm = 520
    L["M"] = (wm, [[(0, 0), (0, 1), (wm / 2, 0.45), (wm, 1), (wm, 0)]])
    L["N"] = (w, [[(0, 0), (0, 1), (w, 0), (w, 1)]])
    L["O"] = (w, [[(CH, 0), (0, q), (0, 1 - q), (CH, 1), (w - CH, 1), (w, 1 - q), (w, q), (w - CH, 0), (CH, 0)]])
    L["P"] = (w, [[(0, 0), (0, 1), (w - CH, 1), (w, 1 - q), (w, 0.45 + q), (w - CH, 0.45), (0, 0.45)]])
    L["Q"] = (w, [[(CH, 0), (0, q), (0, 1 - q), (CH, 1), (w - CH, 1), (w, 1 - q), (w, q), (w - CH, 0), (CH, 0)],
                  [(w - 130, 0.28), (w + 40, -0.1)]])
    L["R"] = (w, [[(0, 0), (0, 1), (w - CH, 1), (w, 1 - q), (w, 0.48 + q), (w - CH, 0.48), (0, 0.48)],
                  [(w - 150, 0.48), (w, 0.3), (w, 0)]])
    L["S"] = (w, [[(w, 1), (CH, 1), (0, 1 - q), (0, 0.52 + q * 0.6), (CH * 0.6, 0.52), (w - CH * 0.6, 0.52),
                   (w, 0.52 - q * 0.6), (w, q), (w - CH, 0), (0, 0)]])
    L["T"] = (w + 20, [[(0, 1), (w + 20, 1)], [((w + 20) / 2, 1), ((w + 20) / 2, 0)]])
    L["U"] = (w, [[(0, 1), (0, q), (CH, 0), (w - CH, 0), (w, q), (w, 1)]])
    L["V"] = (w, [[(0, 1), (0, 0.45), (w / 2, 0), (w, 0.45), (w, 1)]])
    L["W"] = (wm, [[(0, 1), (0, 0), (wm / 2, 0.55), (wm, 0), (wm, 1)]])
    L["X"] = (w, [[(0, 1), (0, 0.85), (w, 0.15), (w, 0)], [(w, 1), (w, 0.85), (0, 0.15), (0, 0)]])
    L["Y"] = (w, [[(0, 1), (0, 0.72), (w / 2, 0.45), (w, 0.72), (w, 1)], [(w / 2, 0.45), (w / 2, 0)]])
    L["Z"] = (w, [[(0, 1), (w, 1), (w, 0.85), (0, 0.15), (0, 0), (w, 0)]])
    return L


def _digit_skeletons():
    q = 0.17
    w = 360
    D = {}
    D["0"] = (w, [[(CH, 0), (0, q), (0, 1 - q), (CH, 1), (w - CH, 1), (w, 1 - q), (w, q), (w - CH, 0), (CH, 0)],
                  [(w * 0.35, 0.4), (w * 0.65, 0.6)]])
    D["1"] = (200, [[(0, 0.8), (120, 1), (120, 0)], [(0, 0), (240, 0)]])
    D["2"] = (w, [[(0, 1), (w - CH, 1), (w, 1 - q), (w, 0.52 + q * 0.6), (w - CH * 0.6, 0.52), (CH * 0.6, 0.52),
                   (0, 0.52 - q * 0.6), (0, 0), (w, 0)]])
    D["3"] = (w, [[(0, 1), (w - CH, 1), (w, 1 - q), (w, q), (w - CH, 0), (0, 0)], [(80, 0.52), (w, 0.52)]])
    D["4"] = (w, [[(0, 1), (0, 0.42), (w, 0.42)], [(w - 60, 1), (w - 60, 0)]])
    D["5"] = (w, [[(w, 1), (0, 1), (0, 0.52), (w - CH, 0.52), (w, 0.52 - q * 0.7), (w, q), (w - CH, 0), (0, 0)]])
    D["6"] = (w, [[(w, 1), (CH, 1), (0, 1 - q), (0, q), (CH, 0), (w - CH, 0), (w, q), (w, 0.52 - q * 0.7),
                   (w - CH, 0.52), (0, 0.52)]])
    D["7"] = (w, [[(0, 1), (w, 1), (w, 0.8), (w * 0.35, 0.25), (w * 0.35, 0)]])
    D["8"] = (w, [[(CH, 0), (0, q), (0, 1 - q), (CH, 1), (w - CH, 1), (w, 1 - q), (w, q), (w - CH, 0), (CH, 0)],
                  [(0, 0.52), (w, 0.52)]])
    D["9"] = (w, [[(0, 0), (w - CH, 0), (w, q), (w, 1 - q), (w - CH, 1), (CH, 1), (0, 1 - q),
                   (0, 0.48 + q * 0.7), (CH, 0.48), (w, 0.48)]])
    return D


def _stroke(polylines, sk_w, m, x0=0.0):
    """Buffers skeleton polylines into a face, in font units, clipped to the line."""
    stem, k, height = m["stem"], m["k"], m["height"]
    bar = stem * k
    y0 = bar / 2.0
    y1 = height - bar / 2.0
    parts = []
    for pl in polylines:
        pts = [(x0 + stem / 2.0 + x, (y0 + y * (y1 - y0)) / k) for x, y in pl]
        if len(pts) == 1:
            g = Point(pts[0]).buffer(stem / 2.0, cap_style=3)
        else:
            g = LineString(pts).buffer(stem / 2.0, cap_style=3, join_style=2, mitre_limit=2.5)
        parts.append(g)
    face = affinity.scale(unary_union(parts), 1.0, k, origin=(0, 0))
    return face


def _clip_line(face, height, low=0):
    return face.intersection(box(-1000, low, 5000, height))


def _extrude(face):
    dx, dy = EXTRUDE
    pieces = [face, affinity.translate(face, dx, dy)]
    for poly in polygons_of(face):
        for ring in [poly.exterior] + list(poly.interiors):
            c = list(ring.coords)
            for (ax, ay), (bx, by) in zip(c, c[1:]):
                quad = Polygon([(ax, ay), (bx, by), (bx + dx, by + dy), (ax + dx, ay + dy)])
                if quad.area > 1:
                    pieces.append(quad.buffer(0))
    sweep = unary_union(pieces)
    hollow = face.buffer(-FACE_LINE, join_style=2)
    return sweep.difference(hollow).buffer(0)


def _marks():
    """Accents, drawn about x 0, y 0 (their centre bottom), in font units."""
    sq = lambda x, y, s: box(x - s / 2, y, x + s / 2, y + s)
    mk = {}
    mk["grave"] = line([(-60, 130), (40, 30)], 80)
    mk["acute"] = line([(60, 130), (-40, 30)], 80)
    mk["circumflex"] = line([(-140, 10), (0, 110), (140, 10)], 75)
    mk["tilde"] = line([(-160, 20), (-80, 100), (80, 30), (160, 110)], 70)
    mk["dieresis"] = unary_union([sq(-100, 0, 110), sq(100, 0, 110)])
    mk["ring"] = band(box(-130, 0, 130, 210), 50)
    mk["macron"] = box(-160, 20, 160, 100)
    return mk


def _base_geometry(ch):
    """Face geometry of a plain character and its face width (without extrusion)."""
    L = _letter_skeletons()
    D = _digit_skeletons()
    up = ch.upper()
    if ch in L or (ch.islower() and up in L and ch.isascii()):
        m = CAPS if ch.isupper() else SMALL
        sk_w, pls = L[up]
        scale = 1.0 if ch.isupper() else 0.86
        pls = [[(x * scale, y) for x, y in pl] for pl in pls]
        face = _stroke(pls, sk_w * scale, m)
        return _clip_line(face, m["height"], -200 if up == "Q" else 0), sk_w * scale + m["stem"], m["height"]
    if ch in D:
        sk_w, pls = D[ch]
        face = _stroke(pls, sk_w, CAPS)
        return _clip_line(face, 700), sk_w + CAPS["stem"] + (40 if ch == "1" else 0), 700
    return None


def _punct(ch):
    """Signs, in font units: (geometry, face width)."""
    s = 150
    b = lambda x0, y0, x1, y1: box(x0, y0, x1, y1)
    dot = lambda x, y: b(x, y, x + s, y + s)
    P = {
        "!": (unary_union([b(0, 220, s, 700), dot(0, 0)]), s),
        "\"": (unary_union([b(0, 450, 110, 700), b(190, 450, 300, 700)]), 300),
        "'": (b(0, 450, 120, 700), 120),
        ".": (dot(0, 0), s),
        ",": (unary_union([dot(0, 0), Polygon([(0, 0), (s, 0), (40, -130), (0, -130)])]), s),
        ":": (unary_union([dot(0, 0), dot(0, 360)]), s),
        ";": (unary_union([dot(0, 360), dot(0, 0), Polygon([(0, 0), (s, 0), (40, -130), (0, -130)])]), s),
        "-": (b(0, 270, 300, 400), 300),
        "_": (b(0, -150, 500, -30), 500),
        "=": (unary_union([b(0, 180, 400, 290), b(0, 400, 400, 510)]), 400),
        "+": (unary_union([b(0, 290, 420, 410), b(140, 140, 280, 560)]), 420),
        "/": (line([(60, -40), (380, 740)], 150, 2).intersection(b(0, 0, 440, 700)), 440),
        "\\": (line([(380, -40), (60, 740)], 150, 2).intersection(b(0, 0, 440, 700)), 440),
        "|": (b(0, -100, 130, 800), 130),
        "(": (line([(230, 760), (75, 560), (75, 140), (230, -60)], 140), 260),
        ")": (line([(30, 760), (185, 560), (185, 140), (30, -60)], 140), 260),
        "[": (line([(240, 780), (75, 780), (75, -80), (240, -80)], 140), 250),
        "]": (line([(10, 780), (175, 780), (175, -80), (10, -80)], 140), 250),
        "{": (unary_union([line([(260, 780), (150, 780), (150, 420), (60, 350), (150, 280), (150, -80), (260, -80)], 130)]), 270),
        "}": (unary_union([line([(10, 780), (120, 780), (120, 420), (210, 350), (120, 280), (120, -80), (10, -80)], 130)]), 270),
        "<": (line([(380, 620), (60, 350), (380, 80)], 140), 420),
        ">": (line([(40, 620), (360, 350), (40, 80)], 140), 420),
        "^": (line([(40, 420), (220, 680), (400, 420)], 130), 440),
        "~": (line([(40, 300), (140, 420), (300, 300), (400, 420)], 120), 440),
        "`": (line([(40, 760), (160, 620)], 110), 200),
        "*": (unary_union([line([(200, 340), (200, 700)], 110, 2), line([(50, 420), (350, 620)], 100, 2),
                           line([(50, 620), (350, 420)], 100, 2)]), 400),
        "#": (unary_union([b(120, 40, 230, 660), b(330, 40, 440, 660), b(20, 190, 540, 290), b(20, 410, 540, 510)]), 560),
        "%": (unary_union([band(b(0, 420, 200, 700), 75), band(b(320, 0, 520, 280), 75),
                           line([(40, 0), (480, 700)], 120, 2).intersection(b(0, 0, 520, 700))]), 520),
        "$": (unary_union([_stroke(_letter_skeletons()["S"][1], 380, CAPS), b(230, -80, 300, 780)]), 530),
        "&": (_stroke([[(420, 0), (70, 0), (0, 0.12), (0, 0.42), (70, 0.54), (250, 0.54), (300, 0.62),
                        (300, 0.9), (240, 1), (110, 1), (50, 0.9), (50, 0.66), (420, 0.12)],
                       [(330, 0.42), (450, 0.42)]], 420, THIN), 560),
        "?": (unary_union([_stroke([[(0, 1), (260, 1), (340, 0.85), (340, 0.6), (170, 0.45), (170, 0.32)]], 340, CAPS)
                           .intersection(b(-100, 230, 800, 700)), dot(170, 0)]), 490),
        "@": (_stroke([[(470, 0), (CH, 0), (0, 0.16), (0, 0.84), (CH, 1), (470 - CH, 1), (470, 0.84), (470, 0.22),
                        (170, 0.22), (170, 0.68), (350, 0.68), (350, 0.22)]], 470, THIN), 590),
    }
    P["¡"] = (affinity.rotate(P["!"][0], 180, origin=(s / 2.0, 350)).intersection(b(-50, -200, 300, 700)), s)
    P["¿"] = (affinity.rotate(P["?"][0], 180, origin=(245, 350)), 490)
    P["«"] = (unary_union([line([(200, 560), (60, 350), (200, 140)], 110), line([(420, 560), (280, 350), (420, 140)], 110)]), 460)
    P["»"] = (unary_union([line([(40, 560), (180, 350), (40, 140)], 110), line([(260, 560), (400, 350), (260, 140)], 110)]), 460)
    P["°"] = (band(b(0, 450, 240, 700), 80), 240)
    P["·"] = (dot(0, 280), s)
    P["×"] = (unary_union([line([(40, 120), (380, 560)], 110, 2), line([(40, 560), (380, 120)], 110, 2)]), 420)
    P["÷"] = (unary_union([b(0, 290, 420, 400), b(140, 450, 280, 580), b(140, 110, 280, 240)]), 420)
    P["±"] = (unary_union([b(0, 330, 420, 440), b(150, 160, 270, 610), b(0, 0, 420, 110)]), 420)
    P["¬"] = (unary_union([b(0, 300, 420, 410), b(300, 150, 420, 410)]), 420)
    P["¦"] = (unary_union([b(0, -100, 130, 300), b(0, 400, 130, 800)]), 130)
    ring = _stroke([[(CH, 0), (0, 0.16), (0, 0.84), (CH, 1), (560 - CH, 1), (560, 0.84), (560, 0.16),
                     (560 - CH, 0), (CH, 0)]], 560, THIN)
    inner = dict(height=330, stem=95, k=0.85)
    small_c = _stroke([[(200, 1), (50, 1), (0, 0.8), (0, 0.2), (50, 0), (200, 0)]], 200, inner)
    small_r = _stroke([[(0, 0), (0, 1), (150, 1), (190, 0.85), (190, 0.62), (150, 0.48), (0, 0.48)],
                       [(90, 0.48), (190, 0.2), (190, 0)]], 190, inner)
    P["©"] = (unary_union([ring, affinity.translate(small_c, 215, 185)]), 680)
    P["®"] = (unary_union([ring, affinity.translate(small_r, 225, 185)]), 680)
    P["£"] = (unary_union([_stroke([[(380, 0.85), (340, 1), (150, 1), (90, 0.85), (90, 0)], [(0, 0), (400, 0)],
                                    [(0, 0.45), (260, 0.45)]], 400, CAPS)]), 550)
    P["¢"] = (unary_union([_stroke([[(300, 1), (70, 1), (0, 0.83), (0, 0.17), (70, 0), (300, 0)]], 300,
                                   dict(height=520, stem=140, k=0.7)), b(185, -90, 255, 610)]), 440)
    P["¥"] = (unary_union([_stroke(_letter_skeletons()["Y"][1], 380, CAPS), b(60, 170, 470, 260), b(60, 320, 470, 390)]), 530)
    P["§"] = (unary_union([_stroke([[(300, 1), (60, 1), (0, 0.85), (0, 0.65), (300, 0.45), (300, 0.15),
                                     (240, 0), (0, 0)], [(0, 0.55), (0, 0.35)], [(300, 0.65), (300, 0.55)]], 300,
                                   CAPS)]), 450)
    return P


def _glyph(ch):
    """Face geometry (before extrusion) and face width, or None."""
    g = _base_geometry(ch)
    if g is not None:
        return g[0], g[1]
    P = _punct(ch)
    if ch in P:
        return P[ch]
    return None


ACCENTS = {
    "À": ("A", "grave"), "Á": ("A", "acute"), "Â": ("A", "circumflex"), "Ã": ("A", "tilde"),
    "Ä": ("A", "dieresis"), "Å": ("A", "ring"), "Ç": ("C", "cedilla"), "È": ("E", "grave"),
    "É": ("E", "acute"), "Ê": ("E", "circumflex"), "Ë": ("E", "dieresis"), "Ì": ("I", "grave"),
    "Í": ("I", "acute"), "Î": ("I", "circumflex"), "Ï": ("I", "dieresis"), "Ñ": ("N", "tilde"),
    "Ò": ("O", "grave"), "Ó": ("O", "acute"), "Ô": ("O", "circumflex"), "Õ": ("O", "tilde"),
    "Ö": ("O", "dieresis"), "Ù": ("U", "grave"), "Ú": ("U", "acute"), "Û": ("U", "circumflex"),
    "Ü": ("U", "dieresis"), "Ý": ("Y", "acute"), "ÿ": ("y", "dieresis"),
}
for _u, (_b, _m) in list(ACCENTS.items()):
    if _u.isupper() and _u.lower() != _u and _u.lower() not in ACCENTS:
        ACCENTS[_u.lower()] = (_b.lower(), _m)


def _latin1_letter(ch):
    """Accented and other Latin-1 letters, built from the plain ones."""
    if ch in ACCENTS:
        base, mark = ACCENTS[ch]
        face, width, height = _base_geometry(base)
        cx = width / 2.0
        if mark == "cedilla":
            ced = line([(cx, 0), (cx, -80), (cx + 70, -80), (cx + 70, -170), (cx - 70, -170)], 55)
            return unary_union([face, ced]), width
        m = _marks()[mark]
        m = affinity.translate(m, cx, height + 55)
        return unary_union([face, m]), width
    small = ch.islower()
    m = SMALL if small else CAPS
    sc = 0.86 if small else 1.0
    up = ch.upper() if ch not in "ßÿ" else ch
    q = 0.17
    if up in "ØÐÆÞ" or ch in "øðæþß":
        key = up if not small else ch.upper()
        if ch == "ß":
            w = 380 * sc
            pls = [[(0, 0), (0, 1 - q), (CH, 1), (w - CH, 1), (w, 1 - q), (w, 0.6), (w - 100, 0.52), (120, 0.52)],
                   [(w - 100, 0.52), (w, 0.44), (w, q), (w - CH, 0), (100, 0)]]
            return _clip_line(_stroke(pls, w, SMALL), 700), w + SMALL["stem"]
        if key == "Ø":
            face, width, height = _base_geometry("O" if not small else "o")
            slash = line([(-30, -40), (width + 30, height + 40)], 90, 2).intersection(box(-60, -60, width + 60, height + 60))
            return unary_union([face, slash]), width
        if key == "Ð":
            face, width, height = _base_geometry("D" if not small else "d")
            return unary_union([face, box(-70, height * 0.43, 230, height * 0.57)]), width
        if key == "Þ":
            w = 380 * sc
            pls = [[(0, 0), (0, 1)], [(0, 0.78), (w - CH, 0.78), (w, 0.78 - q * 0.8), (w, 0.38 + q * 0.8),
                                      (w - CH, 0.22), (0, 0.22)]]
            return _clip_line(_stroke(pls, w, m), m["height"]), w + m["stem"]
        if key == "Æ":
            w = 300 * sc
            we = 560 * sc
            pls = [[(0, 0), (0, 1 - q), (CH, 1), (we, 1)], [(w, 0), (w, 1)], [(w, 0), (we, 0)],
                   [(0, 0.45), (we - 50, 0.45)]]
            return _clip_line(_stroke(pls, we, m), m["height"]), we + m["stem"]
    return None


def _weltron_chars():
    chars = [chr(c) for c in range(33, 127)]
    chars += [c for c in "¡¢£¥¦§©«¬®°±·»¿×÷"]
    chars += [chr(c) for c in range(0xC0, 0x100) if chr(c) not in "×÷"]
    return chars


def make_weltron(path):
    glyphs = {".notdef": (frame(60, 0, 560, 700, 80), 640), "space": (Polygon(), 320),
              "uni00A0": (Polygon(), 320)}
    cmap = {32: "space", 0xA0: "uni00A0"}
    for ch in _weltron_chars():
        got = _glyph(ch) if ch.isascii() else None
        if got is None:
            got = _latin1_letter(ch) if ch.isalpha() else _punct(ch).get(ch)
        if got is None:
            raise ValueError("no drawing for %r" % ch)
        face, width = got
        face = face.buffer(0)
        minx = face.bounds[0] if not face.is_empty else 0
        face = affinity.translate(face, SIDE - minx, 0)
        geom = _extrude(face)
        adv = int(round(SIDE + (width if width else face.bounds[2] - face.bounds[0]) + EXTRUDE[0] + SIDE))
        adv = max(adv, int(round(face.bounds[2] + EXTRUDE[0] + SIDE)))
        name = "uni%04X" % ord(ch)
        glyphs[name] = (geom, adv)
        cmap[ord(ch)] = name
    build_font(path, "Weltblock", glyphs, cmap, ascent=None, descent=None)
