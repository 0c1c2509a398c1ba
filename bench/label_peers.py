#!/usr/bin/python3
"""Times the peer of bench/LabelBench: PyMOL's "label all, name" on 1aon.pdb
(58,674 atoms), the label of every atom made from its name. Run with Debian's
pymol:

    /usr/bin/python3 bench/label_peers.py [runs] [1aon.pdb]

The file is read once, outside the timing; each run clears the labels first."""

import os
import sys
import time

import pymol
from pymol import cmd


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        here, "..", "datamodel", "tests", "data", "pdb", "1aon.pdb")
    pymol.finish_launching(["pymol", "-qc"])
    cmd.load(path, "groel")
    times = []
    for _ in range(runs):
        cmd.label("all", "''")
        start = time.perf_counter()
        cmd.label("all", "name")
        times.append(time.perf_counter() - start)
    print(f"pymol label all, name: {cmd.count_atoms('all')} atoms")
    print(f"  first {times[0] * 1000:.1f} ms, median {sorted(times)[len(times) // 2] * 1000:.1f} ms")


if __name__ == "__main__":
    main()
