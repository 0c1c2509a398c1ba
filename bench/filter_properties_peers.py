#!/usr/bin/python3
"""The peer's time for the Select of element C that FilterPropertiesBench
times on 1aon.pdb: PyMOL's cmd.select("elem C"), the selection emptied before
each run. Run with Debian's pymol, from the repository's folder:
    /usr/bin/python3 -m pymol -cq bench/filter_properties_peers.py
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
        cmd.delete("sele")
        start = time.perf_counter()
        cmd.select("elem C")
        times.append(time.perf_counter() - start)
    print('%-40s first %.3f ms  median %.3f ms' % ('select("elem C")', times[0] * 1e3, statistics.median(times) * 1e3))


main()
