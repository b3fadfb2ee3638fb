#!/usr/bin/python3
"""Builds resources/fonts/NewsIcons.ttf, the news cards' category icon font, from IcoMoon Free.

A news card draws its category icon from the font named "NewsIcons" at a private-use code point
from U+E900 to U+E955. IcoMoon Free (already beside it in resources/fonts) has its drawings at
those very code points; this script keeps just that range and names the result "NewsIcons". It
is run by hand when the range changes (the build uses the committed font):

    apt-get install python3-fonttools
    /usr/bin/python3 tools/fonts/make_news_icons_font.py

The output is deterministic: the same inputs give the same bytes.
"""

import argparse
import pathlib

from fontTools import subset
from fontTools.ttLib import TTFont, newTable

FIRST, LAST = 0xE900, 0xE955
FAMILY = "NewsIcons"
COPYRIGHT = ("Glyph drawings from IcoMoon Free (c) 2015 IcoMoon.io, by Keyamoon. "
             "Renamed and cut to U+E900-U+E955 for Zenlark.")
LICENSE = "Licensed under the Creative Commons Attribution 4.0 International licence."
LICENSE_URL = "http://creativecommons.org/licenses/by/4.0/"


def build(source_font, output):
    font = TTFont(source_font, recalcTimestamp=False)
    source_cmap = font.getBestCmap()
    unicodes = [code for code in range(FIRST, LAST + 1) if code in source_cmap]

    options = subset.Options()
    options.layout_features = []
    options.name_IDs = []
    options.notdef_outline = True
    options.glyph_names = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)

    os2 = font["OS/2"]
    os2.usFirstCharIndex = min(unicodes)
    os2.usLastCharIndex = max(unicodes)

    name = newTable("name")
    name.names = []
    for name_id, text in ((0, COPYRIGHT), (1, FAMILY), (2, "Regular"), (3, FAMILY + ";1.0"),
                          (4, FAMILY), (5, "Version 1.0"), (6, FAMILY), (13, LICENSE),
                          (14, LICENSE_URL)):
        name.setName(text, name_id, 3, 1, 0x409)
        name.setName(text, name_id, 1, 0, 0)
    font["name"] = name
    font["post"].formatType = 3.0  # no glyph names: keeps the file small and stable
    font["head"].created = font["head"].modified = 0x7C259DC0  # fixed date: reproducible output
    if "FFTM" in font:
        del font["FFTM"]
    font.save(output)
    return len(unicodes)


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source-font", default=str(root / "resources" / "fonts" / "IcoMoon-Free.ttf"))
    parser.add_argument("--output", default=str(root / "resources" / "fonts" / "NewsIcons.ttf"))
    args = parser.parse_args()
    count = build(args.source_font, args.output)
    print(f"{args.output}: {count} glyphs")


if __name__ == "__main__":
    main()
