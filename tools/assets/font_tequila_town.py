"""Tequila Town (fonts/TEQUILAH.TTF): a-z are townscape pieces standing on
one street line, so that a row of letters reads as a skyline."""
import math

from shapely.geometry import Point, Polygon, box
from shapely.ops import unary_union

from truetype import W, band, build_font, frame, line

GROUND = 70     # height of the street line under every building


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
