#!/usr/bin/python3
"""PyMOL beside OptionsSheetBench's Apply of a moved light with the view's
redraw, on GroEL-GroES (1aon.pdb) as lines in an 800 x 600 window:
cmd.set("light", ...) to a new direction, then cmd.refresh(). Wall time of
one step, first run and median. Run in the same Xvfb as OptionsSheetBench,
with Debian's pymol:
    xvfb-run -a -s "-screen 0 1024x768x24" /usr/bin/python3 bench/options_sheet_peers.py
"""
import math
import os
import statistics
import time

import pymol
from pymol import cmd

PDB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "datamodel", "tests", "data", "pdb", "1aon.pdb")
REPETITIONS = 5


def main():
    pymol.finish_launching(["pymol", "-q", "-W", "800", "-H", "600"])
    cmd.load(PDB, "groel")
    cmd.hide("everything")
    cmd.show("lines")
    cmd.orient()
    cmd.refresh()
    times = []
    for step in range(REPETITIONS):
        angle = math.radians(10 * (step + 1))
        start = time.perf_counter()
        cmd.set("light", [math.sin(angle), 0.3, -math.cos(angle)])
        cmd.refresh()
        times.append(time.perf_counter() - start)
    print(f"pymol set light; refresh: first {times[0] * 1e3:.2f} ms, median {statistics.median(times) * 1e3:.2f} ms")
    cmd.quit()


if __name__ == "__main__":
    main()
