#!/usr/bin/python3
"""Writes font_metrics.tsv: what the renderer's fonts must measure, read
straight from the Liberation face files with fontTools (python3-fonttools).

Sizes are points at 96 pixels an inch. Ascent and descent are the OS/2
table's Windows metrics, the external leading the hhea line gap less what
those reach beyond the hhea ascender and descender; advances are the hmtx
widths; all scaled to the size and rounded half up. Bytes are code page 1252;
control codes and bytes it leaves undefined measure 0.

Run: /usr/bin/python3 make_font_metrics.py > font_metrics.tsv
"""
import math
import os
import subprocess

from fontTools.ttLib import TTFont

FAMILIES = {1: "Liberation Sans", 2: "Liberation Serif", 3: "Liberation Mono"}
POINTS = [8, 10, 12, 16, 18, 24]
STRINGS = [b"Hello, World", b"WWW iii", b"0123456789", b"Mixed Case Text", b"\x80 \xe9\xfc\x9f\xa9"]


def round_half_up(x):
    return int(math.floor(x + 0.5))


def character(byte):
    if byte < 0x20 or byte == 0x7F:
        return None
    try:
        return bytes([byte]).decode("cp1252")
    except UnicodeDecodeError:
        return None


def main():
    print("# kind\tfamily\tpoints\tface or text (hex)\tvalues")
    for family, name in FAMILIES.items():
        path = subprocess.run(["fc-match", "-f", "%{file}", name + ":style=Regular"], check=True,
                              capture_output=True, text=True).stdout
        font = TTFont(path)
        upem = font["head"].unitsPerEm
        os2 = font["OS/2"]
        hhea = font["hhea"]
        cmap = font.getBestCmap()
        hmtx = font["hmtx"]

        def advance_units(byte):
            c = character(byte)
            if c is None:
                return 0
            return hmtx[cmap.get(ord(c), ".notdef")][0]

        for points in POINTS:
            ppem = round_half_up(points * 96 / 72)
            scale = lambda units: round_half_up(units * ppem / upem)
            ascent = scale(os2.usWinAscent)
            descent = scale(os2.usWinDescent)
            gap = hhea.lineGap - ((os2.usWinAscent + os2.usWinDescent) - (hhea.ascent - hhea.descent))
            leading = max(0, scale(gap))
            print(f"metrics\t{family}\t{points}\t{os.path.basename(path)}\t{ascent} {descent} {leading}")
            for text in STRINGS:
                width = sum(scale(advance_units(b)) for b in text)
                print(f"width\t{family}\t{points}\t{text.hex()}\t{width}")
        # Every byte's advance at 12 points.
        ppem = round_half_up(12 * 96 / 72)
        advances = " ".join(str(round_half_up(advance_units(b) * ppem / upem)) for b in range(256))
        print(f"advances\t{family}\t12\t-\t{advances}")


if __name__ == "__main__":
    main()
