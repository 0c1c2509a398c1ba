#!/usr/bin/python3
"""The peer's time for what DisplayStyleBench times on 1aon.pdb (58,870
atoms): PyMOL's cmd.show_as("sticks") and cmd.color("green") on every atom,
the structure loaded beforehand. Each run switches between two
representations and two colours, as the benchmark switches styles, so that
every run changes every atom. Run with Debian's pymol:
    /usr/bin/python3 -m pymol -cq bench/display_style_peers.py -- [testdata folder]
"""
import os
import sys

from pymol import cmd

# PyMOL runs a script with its own __file__ and the script's path in __script__.
sys.path.insert(0, os.path.dirname(os.path.abspath(globals().get("__script__", __file__))))
from peer_timing import report, testdata_folder, time_runs  # noqa: E402

RUNS = 20


def main():
    testdata = testdata_folder()
    cmd.load(os.path.join(testdata, "pdb", "1aon.pdb"), "groel")
    print("atoms:", cmd.count_atoms("groel"))
    report('show_as("sticks")', time_runs(lambda run: cmd.show_as("sticks" if run % 2 == 0 else "lines"), RUNS))
    report('color("green")', time_runs(lambda run: cmd.color("green" if run % 2 == 0 else "red"), RUNS))


main()
