#!/usr/bin/python3
"""The peer's times for what ImportCommandBench times on 1aon.pdb (58,870
atoms): PyMOL's cmd.load (read and show), cmd.create of the whole structure
and of one ADP (the copies), and cmd.orient (the fit). Run with Debian's pymol:
    /usr/bin/python3 -m pymol -cq bench/import_command_peers.py -- [testdata folder]
"""
import os
import sys

from pymol import cmd

# PyMOL runs a script with its own __file__ and the script's path in __script__.
sys.path.insert(0, os.path.dirname(os.path.abspath(globals().get("__script__", __file__))))
from peer_timing import report, testdata_folder, time_runs  # noqa: E402


def main():
    testdata = testdata_folder()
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
