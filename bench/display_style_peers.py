#!/usr/bin/python3
"""The peer's time for what DisplayStyleBench times on 1aon.pdb (58,870
atoms): PyMOL's cmd.show_as("sticks") and cmd.color("green") on every atom,
the structure loaded beforehand. Each run switches between two
representations and two colours, as the benchmark switches styles, so that
every run changes every atom. Run with Debian's pymol:
    /usr/bin/python3 -m pymol -cq bench/display_style_peers.py -- [testdata folder]
"""
import os
import statistics
import sys
import time

from pymol import cmd

REPETITIONS = 5
RUNS = 20


def time_runs(action):
    times = []
    for _ in range(REPETITIONS):
        start = time.perf_counter()
        for run in range(RUNS):
            action(run)
        times.append((time.perf_counter() - start) / RUNS)
    return times


def report(name, times):
    print("%-28s first %.3f ms  median %.3f ms" % (name, times[0] * 1e3, statistics.median(times) * 1e3))


def main():
    arguments = [a for a in sys.argv[1:] if a != "--"]
    testdata = arguments[0] if arguments else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                           "../../shared/testdata")
    cmd.load(os.path.join(testdata, "pdb", "1aon.pdb"), "groel")
    print("atoms:", cmd.count_atoms("groel"))
    report('show_as("sticks")', time_runs(lambda run: cmd.show_as("sticks" if run % 2 == 0 else "lines")))
    report('color("green")', time_runs(lambda run: cmd.color("green" if run % 2 == 0 else "red")))


main()
