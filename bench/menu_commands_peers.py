#!/usr/bin/python3
"""The peer's time for what MenuCommandsBench's Select > Parent does on
1aon.pdb: PyMOL's cmd.select("s", "byres name CA"), every residue of a CA.
Run with Debian's pymol, from the repository's folder:
    /usr/bin/python3 -m pymol -cq bench/menu_commands_peers.py
"""
import os
import statistics
import time

from pymol import cmd

PDB = os.path.join("datamodel", "tests", "data", "pdb", "1aon.pdb")
REPETITIONS = 5


def main():
    cmd.load(PDB, "groel")
    times = []
    for _ in range(REPETITIONS):
        start = time.perf_counter()
        count = cmd.select("s", "byres name CA")
        times.append(time.perf_counter() - start)
    print("%-32s first %.3f ms  median %.3f ms  (%d atoms)" %
          ('select("s", "byres name CA")', times[0] * 1e3, statistics.median(times) * 1e3, count))


main()
