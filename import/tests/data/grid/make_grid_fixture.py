#!/usr/bin/python3
# Writes grid.txt: for each grid file, the interval counts, the number of
# values and their mean, read with Python's own number parser (run once; CI
# never runs it). Lines: name nx ny nz count mean.
import math
import os

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "grid.txt"), "w") as out:
    for name in ("HKUST1_nitrogen_network.grd", "BHP_nitrogen_network.grd"):
        with open(os.path.join(here, name)) as f:
            lines = f.read().splitlines()
        counts = [int(w) for w in lines[3].split()[:3]]
        values = [float(w) for line in lines[5:] for w in line.split()[:20]]
        out.write("%s %d %d %d %d %.9g\n" % (name, *counts, len(values), math.fsum(values) / len(values)))
