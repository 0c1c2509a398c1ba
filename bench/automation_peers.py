#!/usr/bin/python3
"""PyMOL's in-process API beside AutomationBench: GroEL-GroES (1aon.pdb) loaded
and shown, then cmd.count_atoms("visible") (beside NumberOfObjects("Atom")) and
cmd.get_names() (beside the collection's Count and Item); time a call, first
batch and median of five.
Run by hand inside PyMOL (Debian's, on Debian's python), from the repository:
    /usr/bin/python3 -m pymol -cq bench/automation_peers.py
"""
import os
import statistics
import time

from pymol import cmd

# PyMOL runs the script with its own __file__: the path is the repository's.
PDB = os.path.join(os.getcwd(), "datamodel", "tests", "data", "pdb", "1aon.pdb")


def batches(call, runs):
    times = []
    for _ in range(5):
        start = time.perf_counter()
        for _ in range(runs):
            call()
        times.append((time.perf_counter() - start) / runs)
    return times


def report(name, times):
    print("pymol %-26s first %9.3f us  median %9.3f us" % (name, times[0] * 1e6, statistics.median(times) * 1e6))


cmd.load(PDB, "groel")
cmd.show("lines")
print("atoms shown:", cmd.count_atoms("visible"))
report('count_atoms("visible")', batches(lambda: cmd.count_atoms("visible"), 200))
report("get_names()", batches(cmd.get_names, 20000))
