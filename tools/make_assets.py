#!/usr/bin/python3
"""Draws every picture and builds both fonts of the four scenes.

Run from anywhere with Debian's python: /usr/bin/python3 tools/make_assets.py
It writes pictures/ and fonts/ at the repository root; the same run gives the
same bytes every time.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import asset_pictures  # noqa: E402
import asset_fonts  # noqa: E402


def main():
    root = os.path.dirname(HERE)
    pictures = os.path.join(root, "pictures")
    fonts = os.path.join(root, "fonts")
    os.makedirs(pictures, exist_ok=True)
    os.makedirs(fonts, exist_ok=True)
    asset_pictures.make_small(pictures)
    asset_pictures.make_cloud(pictures)
    asset_pictures.make_blue_wind(pictures)
    asset_pictures.make_plasmas(pictures)
    asset_pictures.make_big_star(pictures)
    asset_pictures.make_sky(pictures)
    asset_pictures.make_ufo(pictures)
    asset_fonts.make_tequilah(os.path.join(fonts, "TEQUILAH.TTF"))
    asset_fonts.make_weltron(os.path.join(fonts, "WELTRON2.TTF"))


if __name__ == "__main__":
    main()
