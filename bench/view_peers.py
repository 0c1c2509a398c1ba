#!/usr/bin/python3
"""PyMOL beside ViewBench and PictureBench on GroEL-GroES (1aon.pdb) as
lines: 20 times (turn y, 5; refresh) in a window, plain, with every atom
selected (`select all`, its indicators shown) and with every atom labelled
with its element (`label all, elem`), and a 1600 x 1200 PNG without ray
tracing. Wall time of each, first run and median. Run in the same Xvfb as
ViewBench, with Debian's pymol:
    xvfb-run -a -s "-screen 0 1024x768x24" /usr/bin/python3 bench/view_peers.py
"""
import os
import statistics
import tempfile
import time

import pymol
from pymol import cmd

PDB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "datamodel", "tests", "data", "pdb", "1aon.pdb")
REPETITIONS = 5


def timed(work):
    times = []
    for _ in range(REPETITIONS):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return times[0], statistics.median(times)


def spin():
    for _ in range(20):
        cmd.turn("y", 5)
        cmd.refresh()


def main():
    pymol.finish_launching(["pymol", "-q", "-W", "800", "-H", "600"])
    cmd.load(PDB, "groel")
    cmd.hide("everything")
    cmd.show("lines")
    cmd.orient()
    cmd.refresh()
    picture = os.path.join(tempfile.gettempdir(), "view_peers.png")
    for name, work in (("pymol 20 x (turn y, 5; refresh)", spin),
                       ("pymol png 1600 x 1200, ray=0", lambda: cmd.png(picture, 1600, 1200, ray=0))):
        first, median = timed(work)
        print(f"{name}: first {first:.3f} s, median {median:.3f} s")
    os.remove(picture)
    cmd.select("sele", "all")
    cmd.enable("sele")
    first, median = timed(spin)
    print(f"pymol 20 x (turn y, 5; refresh), every atom selected: first {first:.3f} s, median {median:.3f} s")
    cmd.delete("sele")
    cmd.label("all", "elem")
    first, median = timed(spin)
    print(f"pymol 20 x (turn y, 5; refresh), every atom labelled: first {first:.3f} s, median {median:.3f} s")
    cmd.quit()


if __name__ == "__main__":
    main()
