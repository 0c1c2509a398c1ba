#!/usr/bin/python3
"""The peer's times for what ImportCommandBench times on 1aon.pdb (58,870
atoms): PyMOL's cmd.load (read and show), cmd.create of the whole structure
and of one ADP (the copies), and cmd.orient (the fit). Run with Debian's pymol:
    /usr/bin/python3 -m pymol -cq bench/import_command_peers.py -- [testdata folder]
"""
import os
import statistics
import sys
import time

from pymol import cmd

REPETITIONS = 5


def time_runs(action, runs):
    times = []
    for _ in range(REPETITIONS):
        start = time.perf_counter()
        for run in range(runs):
            action(run)
        times.append((time.perf_counter() - start) / runs)
    return times


def report(name, times):
    print("%-28s first %.3f ms  median %.3f ms" % (name, times[0] * 1e3, statistics.median(times) * 1e3))


def main():
    arguments = [a for a in sys.argv[1:] if a != "--"]
    testdata = arguments[0] if arguments else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                           "../../shared/testdata")
    path = os.path.join(testdata, "pdb", "1aon.pdb")

    def load(run):
        cmd.delete("all")
        cmd.load(path, "groel")

    report("load", time_runs(load, 1))
    print("atoms:", cmd.count_atoms("groel"))

    def create(selection):
        def run_once(run):
            cmd.create("copy", selection)
            cmd.delete("copy")
        return run_once

    report("create(all)", time_runs(create("groel"), 3))
    ligand = "groel and resn ADP and chain A"
    print("ligand atoms:", cmd.count_atoms(ligand))
    report("create(one ADP)", time_runs(create(ligand), 20))
    report("orient", time_runs(lambda run: cmd.orient("groel"), 20))


main()
