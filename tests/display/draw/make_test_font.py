#!/usr/bin/python3
"""Writes test_font.ttf, the tiny TrueType font the text tests read.

1000 units per em, so at 20 pixels one pixel is 50 units and every edge
below lies on the pixel grid unless said otherwise. Ascender 800 (16 px).
  space  advance 400 (8 px), no outline
  A      box x 100..600, y 0..500 (2..12 px, 10 px tall), advance 700 (14 px)
  B      box x 0..300, y -200..700 (descends 4 px below the baseline), advance 350 (7 px)
  D      box x 0..75, y 0..500: 1.5 px wide, so its second column is half covered; advance 200
  eacute (Latin-1 233) box x 50..250, y 0..300, advance 300 (6 px)
There is no glyph for C.
Run with Debian's /usr/bin/python3 (python3-fonttools).
"""
import os
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def box(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    if x1 > x0:
        pen.moveTo((x0, y0))
        pen.lineTo((x0, y1))
        pen.lineTo((x1, y1))
        pen.lineTo((x1, y0))
        pen.closePath()
    return pen.glyph()


glyphs = {
    ".notdef": (box(0, 0, 0, 0), 500),
    "space": (box(0, 0, 0, 0), 400),
    "A": (box(100, 0, 600, 500), 700),
    "B": (box(0, -200, 300, 700), 350),
    "D": (box(0, 0, 75, 500), 200),
    "eacute": (box(50, 0, 250, 300), 300),
}
order = list(glyphs)
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder(order)
fb.setupCharacterMap({32: "space", 65: "A", 66: "B", 68: "D", 233: "eacute"})
fb.setupGlyf({name: g for name, (g, _) in glyphs.items()})
fb.setupHorizontalMetrics({name: (adv, fb.font["glyf"][name].xMin if hasattr(fb.font["glyf"][name], "xMin") else 0)
                           for name, (_, adv) in glyphs.items()})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": "DrawTest", "styleName": "Regular"})
fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
fb.setupPost()
# Mark the font as hinted, so that FreeType runs its TrueType interpreter
# (which leaves these outlines exactly where they are) rather than the
# auto-hinter, which would snap D's half-covered column.
fb.font["maxp"].maxSizeOfInstructions = 1
fb.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "test_font.ttf"))
