#!/usr/bin/python3
"""Writes the fuzzers' seed corpus: a few tiny PNGs of the kinds the loader
takes and refuses, and the text tests' fonts behind a size-and-style byte."""
import os
import struct
import zlib

here = os.path.dirname(os.path.abspath(__file__))


def png(width, height, color_type, depth, row):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row(y) for y in range(height))
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, 0))
    if color_type == 3:
        out += chunk(b"PLTE", bytes([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255]))
    return out + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


seeds = {
    "rgb.png": png(4, 3, 2, 8, lambda y: bytes([0, 0, 0, 255, 0, 0, 10, 20, 30, 0, 0, 0])),
    "rgba.png": png(3, 3, 6, 8, lambda y: bytes([255, 255, 255, 128] * 3)),
    "rgb16.png": png(2, 2, 2, 16, lambda y: bytes(12)),
    "palette.png": png(4, 2, 3, 8, lambda y: bytes([0, 1, 2, 1])),
    # A text chunk that declares 2 GiB in a 45-byte file, and 4096 x 4096
    # pixels from a few compressed bytes: both once made the loader take that
    # much memory before failing.
    "huge-text-chunk.png": png(16, 16, 2, 8, lambda y: b"")[:33] + struct.pack(">I", 0x7FFFFFFF) + b"tEXt" + bytes(4),
    "huge-pixels.png": png(4096, 4096, 2, 8, lambda y: b"")[:33]
    + png(1, 1, 2, 8, lambda y: bytes(3))[33:],
}
os.makedirs(os.path.join(here, "corpus", "png"), exist_ok=True)
for name, data in seeds.items():
    open(os.path.join(here, "corpus", "png", name), "wb").write(data)

tests = os.path.join(here, "..", "tests", "display", "draw")
ttf = open(os.path.join(tests, "test_font.ttf"), "rb").read()
bdf = (b"STARTFONT 2.1\nFONT -test-strike-medium-r-normal--10-100-75-75-c-60-iso8859-1\n"
       b"SIZE 10 75 75\nFONTBOUNDINGBOX 6 10 0 -2\nSTARTPROPERTIES 2\nFONT_ASCENT 8\nFONT_DESCENT 2\n"
       b"ENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 600 0\nDWIDTH 6 0\nBBX 6 10 0 -2\n"
       b"BITMAP\n" + b"FC\n" * 10 + b"ENDCHAR\nENDFONT\n")
os.makedirs(os.path.join(here, "corpus", "font"), exist_ok=True)
# First byte: pixel size - 1 in the low 6 bits, 0x40 for smoothed.
open(os.path.join(here, "corpus", "font", "smooth20.ttf"), "wb").write(bytes([0x40 | 19]) + ttf)
open(os.path.join(here, "corpus", "font", "mono12.ttf"), "wb").write(bytes([11]) + ttf)
open(os.path.join(here, "corpus", "font", "strike13.bdf"), "wb").write(bytes([12]) + bdf)
