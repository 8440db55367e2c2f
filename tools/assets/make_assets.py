#!/usr/bin/python3
"""Draws every picture and builds both fonts of the four scenes.

Run from anywhere with Debian's python: /usr/bin/python3 tools/assets/make_assets.py
It writes pictures/ and fonts/ at the repository root; the same run gives the
same bytes every time.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import font_tequila_town  # noqa: E402
import font_weltblock  # noqa: E402
import pictures  # noqa: E402


def main():
    root = os.path.dirname(os.path.dirname(HERE))
    picture_dir = os.path.join(root, "pictures")
    font_dir = os.path.join(root, "fonts")
    os.makedirs(picture_dir, exist_ok=True)
    os.makedirs(font_dir, exist_ok=True)
    pictures.make_small(picture_dir)
    pictures.make_cloud(picture_dir)
    pictures.make_blue_wind(picture_dir)
    pictures.make_plasmas(picture_dir)
    pictures.make_big_star(picture_dir)
    pictures.make_sky(picture_dir)
    pictures.make_ufo(picture_dir)
    font_tequila_town.make_tequilah(os.path.join(font_dir, "TEQUILAH.TTF"))
    font_weltblock.make_weltron(os.path.join(font_dir, "WELTRON2.TTF"))


if __name__ == "__main__":
    main()
