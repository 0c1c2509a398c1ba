#!/usr/bin/env python3
"""Prints the triangle table of datamodel/graphics/MarchingCubes.cpp from the
published table beside this script, its edges renumbered 0..11 -> 1, 2, 3, 4,
5, 6, 7, 8, 9, 10, 12, 11, each row padded with 0 to 21 entries."""
import pathlib

RENUMBER = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11]
lines = pathlib.Path(__file__).with_name("marching_cubes_triangles_bourke.txt").read_text().split("\n")
rows = [line.split() for line in lines if not line.startswith("#")][:256]
assert len(rows) == 256
for row in rows:
    edges = []
    for t in range(0, len(row), 3):
        edges += [RENUMBER[int(e)] for e in row[t:t + 3]] + [0]
    edges += [0] * (21 - len(edges))
    print("    {" + ", ".join(str(e) for e in edges) + "},")
