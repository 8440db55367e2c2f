"""TrueType fonts from shapely shapes: outlines, metrics and the tables
FreeType needs, and the stroke helpers both fonts draw with."""
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables import ttProgram
from shapely.geometry import LineString, box
from shapely.geometry.polygon import orient

from raster import polygons_of

UPM = 1000
# 2026-01-01 in the head table's epoch (1904): fixed so the bytes never change
FIXED_TIME = 3850156800
W = 85  # default line width of the drawings


def band(poly, w=W):
    """The drawn edge of a shape: a band of width w inside its outline."""
    return poly.difference(poly.buffer(-w, join_style=2))


def frame(x0, y0, x1, y1, w=W):
    return band(box(x0, y0, x1, y1), w)


def line(pts, w=W, cap=2):
    return LineString(pts).buffer(w / 2.0, cap_style=cap, join_style=2)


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
