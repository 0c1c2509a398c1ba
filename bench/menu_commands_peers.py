#!/usr/bin/python3
"""The peer's times for what MenuCommandsBench's Select > Parent and
Select > Invert Set do on 1aon.pdb: PyMOL's cmd.select("s", "byres name CA"),
every residue of a CA, and with every CA selected cmd.select("s", "not ca").
Run with Debian's pymol, from the repository's folder:
    /usr/bin/python3 -m pymol -cq bench/menu_commands_peers.py
"""
import os
import statistics
import time

from pymol import cmd

PDB = os.path.join("datamodel", "tests", "data", "pdb", "1aon.pdb")
REPETITIONS = 5


def timed(name, expression, before=None):
    times = []
    for _ in range(REPETITIONS):
        if before:
            cmd.select(*before)
        start = time.perf_counter()
        count = cmd.select("s", expression)
        times.append(time.perf_counter() - start)
    print("%-32s first %.3f ms  median %.3f ms  (%d atoms)" %
          (name, times[0] * 1e3, statistics.median(times) * 1e3, count))


def main():
    cmd.load(PDB, "groel")
    timed('select("s", "byres name CA")', "byres name CA")
    timed('select("s", "not ca")', "not ca", before=("ca", "name CA"))


main()
