#!/usr/bin/python3
"""The peer's time for what SelectionCommandBench times on 1aon.pdb: PyMOL's
cmd.select("all within 5 of resn ADP"), cmd.remove("chain A") (on a fresh
copy each run, the copy not timed) and cmd.get_coords("all"). Run with
Debian's pymol, from the repository's folder:
    /usr/bin/python3 -m pymol -cq bench/selection_command_peers.py
"""
import os
import statistics
import time

from pymol import cmd

PDB = os.path.join("datamodel", "tests", "data", "pdb", "1aon.pdb")
REPETITIONS = 5


def timed(action, prepare=None):
    times = []
    for _ in range(REPETITIONS):
        if prepare:
            prepare()
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return times


def report(name, times):
    print("%-40s first %.3f ms  median %.3f ms" % (name, times[0] * 1e3, statistics.median(times) * 1e3))


def fresh_copy():
    cmd.delete("copy")
    cmd.create("copy", "groel")


def main():
    cmd.load(PDB, "groel")
    report('select("all within 5 of resn ADP")', timed(lambda: cmd.select("near", "groel within 5 of resn ADP")))
    report('remove("chain A") on a copy', timed(lambda: cmd.remove("copy and chain A"), fresh_copy))
    report('get_coords("all")', timed(lambda: cmd.get_coords("groel")))


main()
