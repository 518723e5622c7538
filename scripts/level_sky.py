#!/usr/bin/env python3
"""Lays the sky of a sky level: fills the empty cells of layer 2 with the sky tiles of tile set 7.

Usage: level_sky.py LEVEL.level day|dusk   (rewrites the file in place; run it again after layer 2 or 3
changes shape, it keeps what is there)
Row r takes band min(r, 14) (day: tiles 20..34, with a far cloud 35..49; dusk: 50..64, with stars
65..79, the variant picked by a fixed hash of the cell). A decoration (16..18) in layer 2 would stand
on black in front of the sky, so it moves to layer 3's cell, which must be empty. Cells are written
right-aligned in four characters, as the levels are laid out.
"""
import re
import sys


def layer_rows(lines, k):
    for i, line in enumerate(lines):
        if re.match(r"layer %d tileset" % k, line):
            j = i + 1
            while not lines[j].startswith("end"):
                j += 1
            return i + 1, j
    sys.exit("level_sky: no layer %d" % k)


def cell_hash(c, r, salt):
    x = (c * 374761393 + r * 668265263 + salt * 2246822519) & 0xFFFFFFFF
    x = ((x ^ (x >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((x ^ (x >> 16)) & 0xFFFF) / 65535.0


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("day", "dusk"):
        sys.exit("usage: level_sky.py LEVEL.level day|dusk")
    path, sky = sys.argv[1], sys.argv[2]
    first, bands = (20 if sky == "day" else 50), 15
    lines = open(path).read().split("\n")
    a2, b2 = layer_rows(lines, 2)
    a3, b3 = layer_rows(lines, 3)
    l2 = [lines[i].split() for i in range(a2, b2)]
    l3 = [lines[i].split() for i in range(a3, b3)]
    for r, row in enumerate(l2):
        for c, t in enumerate(row):
            if t.rstrip("hv") in ("16", "17", "18"):
                if l3[r][c] != ".":
                    sys.exit("level_sky: %s: the decoration at row %d, column %d has no empty cell in layer 3" % (path, r, c))
                l3[r][c], t = t, "."
            if t == ".":
                if sky == "day":
                    variant = 1 <= r <= 9 and cell_hash(c, r, 1) < 0.10
                else:
                    variant = r <= 10 and cell_hash(c, r, 2) < 0.22
                row[c] = str(first + min(r, bands - 1) + (bands if variant else 0))
    for i, row in zip(range(a2, b2), l2):
        lines[i] = "".join("%4s" % x for x in row) + " "
    for i, row in zip(range(a3, b3), l3):
        lines[i] = "".join("%4s" % x for x in row) + " "
    open(path, "w").write("\n".join(lines))


if __name__ == "__main__":
    main()
