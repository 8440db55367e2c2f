"""The two TrueType fonts of the city intro, drawn as shapely shapes."""
import math

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables import ttProgram
from shapely.geometry import Polygon, MultiPolygon, GeometryCollection, LineString, Point, box
from shapely.geometry.polygon import orient
from shapely.ops import unary_union
from shapely import affinity

from asset_raster import polygons_of

UPM = 1000
# 2026-01-01 in the head table's epoch (1904): fixed so the bytes never change
FIXED_TIME = 3850156800


# ---------------------------------------------------------------- building

def _draw_ring(pen, coords):
    pts = [(int(round(x)), int(round(y))) for x, y in coords[:-1]]
    clean = []
    for p in pts:
        if not clean or clean[-1] != p:
            clean.append(p)
    if len(clean) > 1 and clean[0] == clean[-1]:
        clean.pop()
    if len(clean) < 3:
        return
    pen.moveTo(clean[0])
    for p in clean[1:]:
        pen.lineTo(p)
    pen.closePath()


def glyph_from_geometry(geom):
    """TrueType outline: outer contours clockwise, holes counter-clockwise."""
    pen = TTGlyphPen(None)
    geom = geom.simplify(1.2, preserve_topology=True) if not geom.is_empty else geom
    for poly in polygons_of(geom):
        poly = orient(poly, sign=-1.0)
        _draw_ring(pen, list(poly.exterior.coords))
        for hole in poly.interiors:
            _draw_ring(pen, list(hole.coords))
    return pen.glyph()


def build_font(path, family, glyphs, cmap, ascent, descent, line_gap=0):
    """glyphs: ordered dict name -> (geometry, advance). '.notdef' first."""
    order = list(glyphs)
    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    ttglyphs = {n: glyph_from_geometry(g) for n, (g, _) in glyphs.items()}
    fb.setupGlyf(ttglyphs)
    glyf = fb.font["glyf"]
    metrics = {}
    for n, (_, adv) in glyphs.items():
        g = glyf[n]
        g.recalcBounds(glyf)
        metrics[n] = (adv, getattr(g, "xMin", 0) if g.numberOfContours else 0)
    fb.setupHorizontalMetrics(metrics)
    fb.setupNameTable({
        "familyName": family,
        "styleName": "Regular",
        "uniqueFontIdentifier": family + " Regular 1.0",
        "fullName": family + " Regular",
        "psName": family.replace(" ", "") + "-Regular",
        "version": "Version 1.000",
        "copyright": "Made for the scene programs of this project",
    })
    y_max = max((getattr(glyf[n], "yMax", 0) for n in order if glyf[n].numberOfContours), default=0)
    y_min = min((getattr(glyf[n], "yMin", 0) for n in order if glyf[n].numberOfContours), default=0)
    if ascent is None:
        # the line reaches from the highest accent down to the lowest tail
        ascent, descent = y_max, -y_min
    fb.setupHorizontalHeader(ascent=ascent, descent=-descent, lineGap=line_gap)
    fb.setupOS2(sTypoAscender=ascent, sTypoDescender=-descent, sTypoLineGap=line_gap,
                usWinAscent=max(ascent, y_max), usWinDescent=max(descent, -y_min),
                version=4, achVendID="NONE", fsType=0, fsSelection=0x40 | 0x80,
                usWeightClass=400, sxHeight=0, sCapHeight=0)
    fb.setupPost()
    head = fb.font["head"]
    head.created = head.modified = FIXED_TIME
    head.flags = 0x0009  # baseline at y 0, whole-pixel ppem
    # a tiny pre-program (dropout control) so that FreeType scales the outlines
    # as drawn instead of running its auto-hinter over picture glyphs
    prep = newTable("prep")
    prog = ttProgram.Program()
    prog.fromAssembly(["PUSHW[ ]", "511", "SCANCTRL[ ]", "PUSHB[ ]", "4", "SCANTYPE[ ]"])
    prep.program = prog
    fb.font["prep"] = prep
    gasp = newTable("gasp")
    gasp.version = 1
    gasp.gaspRange = {0xFFFF: 0x000F}
    fb.font["gasp"] = gasp
    maxp = fb.font["maxp"]
    maxp.maxStackElements = 8
    maxp.maxZones = 2
    fb.font.recalcTimestamp = False
    fb.font.save(path)


# ------------------------------------------------------- TEQUILAH: the city

W = 85          # line width of the drawings
GROUND = 70     # height of the street line under every building


def band(poly, w=W):
    """The drawn edge of a shape: a band of width w inside its outline."""
    return poly.difference(poly.buffer(-w, join_style=2))


def frame(x0, y0, x1, y1, w=W):
    return band(box(x0, y0, x1, y1), w)


def line(pts, w=W, cap=2):
    return LineString(pts).buffer(w / 2.0, cap_style=cap, join_style=2)


def windows(x0, x1, y0, y1, cols, rows, ww=90, wh=115):
    """A grid of solid (lit) windows centred in the given area."""
    out = []
    gx = (x1 - x0 - cols * ww) / (cols + 1)
    gy = (y1 - y0 - rows * wh) / (rows + 1)
    for c in range(cols):
        for r in range(rows):
            wx = x0 + gx + c * (ww + gx)
            wy = y0 + gy + r * (wh + gy)
            out.append(box(wx, wy, wx + ww, wy + wh))
    return unary_union(out)


def gable(x0, x1, eave, ridge, base=0):
    return Polygon([(x0, base), (x1, base), (x1, eave), ((x0 + x1) / 2.0, ridge), (x0, eave)])


def half_disc(cx, cy, rx, ry):
    pts = [(cx + rx * math.cos(math.pi * i / 48.0), cy + ry * math.sin(math.pi * i / 48.0))
           for i in range(49)]
    return Polygon(pts)


def disc(cx, cy, r):
    return Point(cx, cy).buffer(r, resolution=24)


def door(cx, w=110, h=190):
    return box(cx - w / 2.0, GROUND - 1, cx + w / 2.0, GROUND + h)


def _city_glyphs():
    g = {}

    # a: small house with a pitched roof, chimney, door and window
    h = gable(40, 480, 330, 560)
    g["a"] = (520, [band(h), box(330, 430, 405, 620).difference(h.buffer(-W)), door(200, 100, 180),
                    box(300, 170, 390, 260), disc(260, 430, 32)])

    # b: a thin tower with an antenna
    g["b"] = (300, [frame(55, 0, 245, 640), windows(55 + W, 245 - W, 80, 560, 1, 4, 70, 85),
                    line([(150, 640), (150, 900)], 40), box(120, 640, 180, 700)])

    # c: capitol with a dome and columns
    base = box(40, 0, 780, 300)
    dome = half_disc(410, 420, 180, 170)
    drum = box(250, 300, 570, 420)
    c = [band(base), band(drum), band(dome.union(box(230, 410, 590, 430))),
         line([(410, 590), (410, 720)], 40), disc(410, 730, 30)]
    for x in range(140, 700, 105):
        c.append(box(x, GROUND, x + 45, 300 - W))
    c.append(windows(250 + W, 570 - W, 300 + W, 420 - 20, 3, 1, 40, 40))
    g["c"] = (820, c)

    # d: a leafy tree
    crown = unary_union([disc(190, 420, 120), disc(110, 330, 85), disc(270, 330, 85), disc(190, 290, 90)])
    g["d"] = (380, [band(crown, 70), line([(190, 0), (190, 250)], 85),
                    line([(190, 230), (125, 310)], 45), line([(190, 240), (255, 320)], 45)])

    # e: skyscraper with setbacks
    e = [frame(60, 0, 500, 420), frame(130, 420 - W, 430, 640), frame(200, 640 - W, 360, 820),
         line([(280, 820), (280, 940)], 40),
         windows(60 + W, 500 - W, GROUND, 420 - W, 3, 2, 70, 100),
         windows(130 + W, 430 - W, 420, 640 - W, 2, 1, 60, 90)]
    g["e"] = (560, e)

    # f: church with a steeple
    nave = gable(280, 660, 330, 470)
    tower = box(60, 0, 280, 480)
    spire = Polygon([(60, 480 - W), (280, 480 - W), (170, 800)])
    f = [band(nave), band(tower), band(spire), line([(170, 800), (170, 920)], 40),
         line([(125, 880), (215, 880)], 40), door(170, 100, 180),
         box(400, 150, 450, 280), box(500, 150, 550, 280), disc(170, 360, 42)]
    g["f"] = (700, f)

    # g: factory with saw-tooth roof and two chimneys
    teeth = [(40, 0), (1020, 0), (1020, 330)]
    x = 1020
    while x > 40 + 1:
        teeth += [(x - 200, 480), (x - 200, 330)]
        x -= 245
    teeth += [(40, 330)]
    hall = Polygon([p for p in teeth]).buffer(0)
    gg = [band(hall), frame(90, 330 - W, 190, 860), frame(250, 330 - W, 340, 760),
          windows(40 + W, 1020 - W, GROUND, 330 - W, 6, 1, 85, 110)]
    g["g"] = (1060, gg)

    # h: a row of three gabled houses
    hh = []
    for i, (eave, ridge) in enumerate([(350, 560), (410, 650), (330, 520)]):
        x0 = 30 + i * 380
        hh += [band(gable(x0, x0 + 380, eave, ridge)), door(x0 + 150, 90, 170),
               box(x0 + 235, 150, x0 + 300, 250), disc(x0 + 190, (eave + ridge) / 2.0 - 20, 30)]
    g["h"] = (1200, hh)

    # i: street lamp
    g["i"] = (330, [line([(165, 0), (165, 560)], 60), line([(125, 90), (205, 90)], 90),
                    band(Polygon([(95, 560), (235, 560), (205, 690), (125, 690)]), 45),
                    box(125, 580, 205, 600), line([(165, 690), (165, 740)], 40)])

    # j: pine tree
    tiers = [Polygon([(30, 160), (330, 160), (180, 420)]), Polygon([(60, 330), (300, 330), (180, 580)]),
             Polygon([(95, 490), (265, 490), (180, 740)])]
    g["j"] = (360, [band(unary_union(tiers), 70), line([(180, 0), (180, 160)], 90)])

    # k: onion-dome tower
    prof = [(110, 0), (150, 40), (175, 100), (165, 160), (120, 220), (60, 270), (22, 310), (0, 340)]
    bulb = Polygon([(270 + r, 520 + y) for r, y in prof] + [(270 - r, 520 + y) for r, y in reversed(prof)])
    kk = [frame(110, 0, 430, 540), band(bulb.union(box(160, 500, 380, 540)), 70),
          line([(270, 850), (270, 960)], 40), line([(235, 920), (305, 920)], 35),
          door(270, 110, 200), windows(110 + W, 430 - W, 300, 540 - W, 2, 1, 60, 110)]
    g["k"] = (540, kk)

    # l: water tower on legs
    tank = box(120, 440, 480, 700).union(Polygon([(120, 700), (480, 700), (300, 820)]))
    ll = [band(tank), line([(170, 0), (200, 440)], 60), line([(430, 0), (400, 440)], 60),
          line([(185, 220), (415, 220)], 50), line([(180, 90), (410, 300)], 40),
          line([(420, 90), (190, 300)], 40)]
    g["l"] = (600, ll)

    # m: apartment block, flat roof, many windows
    g["m"] = (900, [frame(40, 0, 860, 620), line([(40, 620 - W / 2), (860, 620 - W / 2)], W),
                    box(90, 620, 200, 680), box(620, 620, 760, 700),
                    windows(40 + W, 860 - W, GROUND, 620 - W, 6, 4, 80, 85)])

    # n: castle tower with crenellations
    crenel = [(60, 0), (580, 0), (580, 700)]
    for i in range(5):
        xr = 580 - i * 104
        crenel += [(xr - 52, 700), (xr - 52, 620), (xr - 104, 620), (xr - 104, 700)]
    crenel = [(60, 0), (580, 0)] + crenel[2:-1] + [(60, 700)]
    castle = Polygon(crenel).buffer(0)
    nn = [band(castle), half_disc(320, GROUND + 160, 90, 110).union(box(230, GROUND, 410, GROUND + 160)),
          box(180, 400, 230, 520), box(410, 400, 460, 520)]
    g["n"] = (640, nn)

    # o: planetarium: a wide dome on a low base
    base = box(40, 0, 940, 230)
    dome = half_disc(490, 230 - W, 380, 420)
    oo = [band(base), band(dome), line([(290, 200), (290, 430)], 45), line([(690, 200), (690, 430)], 45),
          line([(490, 200), (490, 500)], 45), windows(40 + W, 940 - W, GROUND, 230 - W, 7, 1, 60, 60)]
    g["o"] = (980, oo)

    # p: lattice radio mast
    pp = [line([(60, 0), (230, 950)], 55), line([(400, 0), (230, 950)], 55)]
    for yy in (150, 330, 510, 690):
        xl = 60 + 170 * yy / 950.0
        xr = 400 - 170 * yy / 950.0
        pp.append(line([(xl, yy), (xr, yy)], 45))
    for y0, y1 in ((150, 330), (330, 510), (510, 690)):
        pp.append(line([(60 + 170 * y0 / 950.0, y0), (400 - 170 * y1 / 950.0, y1)], 35))
    pp.append(disc(230, 950, 35))
    g["p"] = (460, pp)

    # q: arcade: a long low building with arches
    qq = [frame(30, 0, 1250, 420), line([(30, 420 - W / 2), (1250, 420 - W / 2)], W),
          frame(560, 420 - W, 720, 560, 45)]
    for i in range(7):
        cx = 120 + i * 173
        qq.append(band(half_disc(cx, 220, 55, 70).union(box(cx - 55, GROUND, cx + 55, 220)), 40))
    g["q"] = (1280, qq)

    # r: warehouse with a barrel roof
    hall = box(40, 0, 720, 320).union(half_disc(380, 320 - 1, 340, 200))
    rr = [band(hall), line([(40, 320), (720, 320)], 50), frame(250, GROUND - 5, 510, 300, 50),
          line([(250, GROUND), (510, 290)], 35), line([(510, GROUND), (250, 290)], 35),
          windows(120, 640, 360, 470, 3, 1, 90, 70)]
    g["r"] = (760, rr)

    # s: twin towers with a bridge
    ss = [frame(60, 0, 280, 820), frame(400, 0, 620, 820), frame(280 - W, 520, 400 + W, 620),
          windows(60 + W, 280 - W, GROUND, 820 - W, 1, 5, 50, 90),
          windows(400 + W, 620 - W, GROUND, 820 - W, 1, 5, 50, 90)]
    g["s"] = (680, ss)

    # t: clock tower
    tt = [frame(80, 0, 340, 600), band(Polygon([(60, 600 - W), (360, 600 - W), (210, 820)])),
          band(disc(210, 450, 95), 40), line([(210, 450), (210, 520)], 30),
          line([(210, 450), (260, 450)], 30), door(210, 100, 170)]
    g["t"] = (420, tt)

    # u: shop with a striped awning
    uu = [frame(40, 0, 700, 520), box(40, 440, 700, 520),
          band(Polygon([(20, 400), (720, 400), (680, 300), (60, 300)]), 40)]
    for i in range(6):
        x0 = 60 + i * 104
        uu.append(Polygon([(x0, 300), (x0 + 52, 300), (x0 + 52 - 8, 400), (x0 - 8, 400)]))
    uu += [box(110, GROUND + 30, 330, 240), door(520, 120, 200)]
    g["u"] = (740, uu)

    # v: round tower with a conical roof
    vv = [frame(80, 0, 360, 520), band(Polygon([(50, 520 - W), (390, 520 - W), (220, 860)])),
          box(190, 300, 250, 420), half_disc(220, 150, 60, 60).union(box(160, GROUND, 280, 150)),
          disc(220, 890, 30)]
    g["v"] = (440, vv)

    # w: skyscraper with a spire
    ww = [frame(60, 0, 340, 780), band(Polygon([(60, 780 - W), (340, 780 - W), (200, 900)]), 60),
          line([(200, 880), (200, 1000)], 35),
          windows(60 + W, 340 - W, GROUND, 780 - W, 2, 6, 40, 75)]
    g["w"] = (400, ww)

    # x: office tower with cross bracing
    xx = [frame(50, 0, 450, 700), line([(50 + W, GROUND), (450 - W, 700 - W)], 60),
          line([(450 - W, GROUND), (50 + W, 700 - W)], 60),
          line([(50, 380), (450, 380)], 55), box(90, 700, 410, 740)]
    g["x"] = (500, xx)

    # y: tall townhouse with a stepped gable
    steps = [(40, 0), (540, 0), (540, 460), (480, 460), (480, 560), (420, 560), (420, 660),
             (350, 660), (350, 740), (230, 740), (230, 660), (160, 660), (160, 560), (100, 560),
             (100, 460), (40, 460)]
    yy = [band(Polygon(steps)), door(170, 100, 190), windows(250, 540 - W, 110, 440, 2, 2, 70, 110),
          box(255, 520, 325, 640)]
    g["y"] = (580, yy)

    # z: long modern building with ribbon windows
    zz = [frame(30, 0, 1110, 450), frame(700, 450 - W, 1110, 600), line([(800, 600), (800, 720)], 40)]
    for yy0 in (130, 250, 360 - 20):
        zz.append(box(30 + W + 40, yy0, 1110 - W - 40, yy0 + 55))
    zz.append(box(760, 480, 1050, 520))
    g["z"] = (1140, zz)

    # digits: little blocks of flats with as many floors as the digit
    for d in range(1, 10):
        wd = 260 + 30 * d
        top = 120 + 95 * d
        g[str(d)] = (wd, [frame(30, 0, wd - 30, top + W),
                          windows(30 + W, wd - 30 - W, GROUND, top, 1 if d < 5 else 2, d, 60, 55)])
    # a few signs: bushes, a bench and a fence
    g["."] = (300, [band(disc(150, 150, 110).union(disc(90, 120, 80)).union(disc(215, 115, 75)), 60)])
    g[","] = (320, [line([(40, 160), (280, 160)], 50), line([(60, 230), (260, 230)], 40),
                    line([(70, 0), (70, 160)], 40), line([(250, 0), (250, 160)], 40)])
    g["-"] = (400, [line([(30, 220), (370, 220)], 40)] + [line([(x, 0), (x, 280)], 40) for x in (50, 170, 290)]
              + [line([(x, 280), (x, 310)], 40, 1) for x in (50, 170, 290)])
    g["!"] = (300, [line([(150, 0), (150, 520)], 55), band(Polygon([(60, 520), (240, 520), (240, 690), (60, 690)]), 40),
                    disc(150, 605, 35)])
    return g


def make_tequilah(path):
    glyphs = {".notdef": (frame(50, 0, 450, 700, 60), 500), "space": (Polygon(), 250)}
    cmap = {32: "space"}
    for ch, (adv, parts) in sorted(_city_glyphs().items()):
        geom = unary_union([p for p in parts if not p.is_empty])
        geom = geom.union(box(0, 0, adv, GROUND))  # the street runs on under every piece
        geom = geom.intersection(box(0, 0, adv, 1100))
        name = {".": "period", ",": "comma", "-": "hyphen", "!": "exclam"}.get(ch, ch)
        if ch.isdigit():
            name = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine"][int(ch) - 1]
        glyphs[name] = (geom, adv)
        cmap[ord(ch)] = name
    build_font(path, "Tequila Town", glyphs, cmap, ascent=750, descent=250)


# ------------------------------------------------- WELTRON2: block letters
#
# Each letter is a skeleton of straight strokes, buffered into heavy square
# strokes (vertical stems thicker than horizontal bars), then given a solid
# extrusion towards the lower right; the face itself is drawn hollow so that
# in one colour the face and its extrusion still read as two surfaces.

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
