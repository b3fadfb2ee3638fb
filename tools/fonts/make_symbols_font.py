#!/usr/bin/python3
"""Builds resources/fonts/ZLSymbols_New.ttf, the app's symbol font, from Fork Awesome.

The screens address their symbols by private-use code points; this script copies a freely
licensed Fork Awesome drawing to each of those code points and names the result
"ZLSymbols_New". It is run by hand when the glyph table changes (the build uses the committed
font and needs neither this script nor the network):

    apt-get install fonts-fork-awesome fonttools
    /usr/bin/python3 tools/fonts/make_symbols_font.py

The output is deterministic: the same inputs give the same bytes.
"""

import argparse
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._c_m_a_p import cmap_format_4

SOURCE_FONT = "/usr/share/fonts/truetype/fork-awesome/forkawesome-webfont.ttf"
SOURCE_INDEX = "/usr/share/fonts-fork-awesome/icons.yml"

# Our code point -> Fork Awesome icon id.
GLYPHS = {
    0xE903: "times",                 # closeX
    0xE904: "cog",                   # settings
    0xE906: "refresh",               # refresh
    0xE908: "lightbulb-o",           # bulb
    0xE910: "arrow-circle-right",    # circleArrowRight
    0xE913: "ellipsis-h",            # moreFull
    0xE917: "info-circle",           # info
    0xE923: "home",                  # home
    0xE924: "sliders",               # filterEmpty
    0xE928: "bars",                  # menu
    0xE92D: "list",                  # list
    0xE930: "compress",              # shrink
    0xE944: "trash",                 # trash (survey photo picker)
    0xE94E: "share-alt",             # share
    0xE956: "picture-o",             # gallery
    0xE957: "th-large",              # appsEmpty
    0xE958: "circle-o",              # empty choice mark (survey list picker)
    0xE959: "caret-square-o-right",  # goToSquare
    0xE95D: "filter",                # filterFull
    0xE95F: "camera",                # cameraFull
    0xE960: "folder",                # folderFull
    0xE962: "mobile",                # phoneCellularlineFull
    0xE964: "map-marker",            # appleMapsPinFull
    0xE966: "check-circle",          # chosen choice mark (survey list picker)
    0xE967: "map-pin",               # googleMapsPinFull
    0xE968: "location-arrow",        # wazeFull
    0xE969: "commenting",            # smsFull
    0xE96B: "phone",                 # phoneLandlineFull
    0xE96D: "file-image-o",          # image (survey photo picker)
    0xE96F: "camera-retro",          # cameraNew
    0xE970: "picture-o",             # galleryNew
    0xE971: "list-alt",              # survey
    0xE972: "plus-square",           # addImage
    0xE973: "star-o",                # uncheckedStar
    0xE974: "star",                  # checkedStar
    0xE975: "camera",                # addFromCamera
    0xE976: "picture-o",             # addFromGallery
    0xE977: "plus-circle",           # addImageNew
    # The social networks of the person card's links row.
    0xE9F0: "facebook",              # socialFacebook
    0xE9F1: "twitter",               # socialTwitter
    0xE9F2: "linkedin",              # socialLinkedIn
    0xE9F3: "google-plus",           # socialGooglePlus
}

FAMILY = "ZLSymbols_New"
COPYRIGHT = ("Glyph drawings from Fork Awesome (c) 2012-2018 Dave Gandy, 2018 Fork Awesome, "
             "based on Font Awesome 4.7.0. Rearranged for Zenlark.")
LICENSE = "This Font Software is licensed under the SIL Open Font License, Version 1.1."
LICENSE_URL = "https://openfontlicense.org"


def icon_code_points(index_path):
    """Reads the icon id -> code point table of Fork Awesome's icons.yml."""
    table = {}
    current = None
    for line in pathlib.Path(index_path).read_text(encoding="utf-8").splitlines():
        m = re.match(r"\s+id:\s+(\S+)\s*$", line)
        if m:
            current = m.group(1)
            continue
        m = re.match(r"\s+unicode:\s+([0-9a-fA-F]+)\s*$", line)
        if m and current:
            table[current] = int(m.group(1), 16)
            current = None
    return table


def build(source_font, source_index, output):
    codes = icon_code_points(source_index)
    font = TTFont(source_font, recalcTimestamp=False)
    source_cmap = font.getBestCmap()

    mapping = {}
    for ours, icon in GLYPHS.items():
        if icon not in codes or codes[icon] not in source_cmap:
            sys.exit(f"icon {icon!r} is missing from {source_font}")
        mapping[ours] = source_cmap[codes[icon]]

    options = subset.Options()
    options.layout_features = []
    options.name_IDs = []
    options.notdef_outline = True
    options.glyph_names = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(glyphs=sorted(set(mapping.values())))
    subsetter.subset(font)

    cmap = newTable("cmap")
    cmap.tableVersion = 0
    tables = []
    for platform_id, encoding_id in ((0, 3), (3, 1)):
        sub = cmap_format_4(4)
        sub.platformID, sub.platEncID, sub.language = platform_id, encoding_id, 0
        sub.cmap = dict(mapping)
        tables.append(sub)
    cmap.tables = tables
    font["cmap"] = cmap

    os2 = font["OS/2"]
    os2.usFirstCharIndex = min(mapping)
    os2.usLastCharIndex = max(mapping)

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


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source-font", default=SOURCE_FONT)
    parser.add_argument("--source-index", default=SOURCE_INDEX)
    parser.add_argument("--output", default=str(root / "resources" / "fonts" / "ZLSymbols_New.ttf"))
    args = parser.parse_args()
    build(args.source_font, args.source_index, args.output)


if __name__ == "__main__":
    main()
