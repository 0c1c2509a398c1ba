#!/usr/bin/python3
"""The peers' times for what GeometryEditBench times: on 1aon.pdb (58,870
atoms) PyMOL's cmd.translate and cmd.rotate of every atom and cmd.set_dihedral
of chain A residue 200's phi; on the first ligand of egfr.sdf RDKit's
UFFOptimizeMolecule (1000 iterations), the clean that a contract or an
expand runs. Run with Debian's pymol and python3-rdkit:
    /usr/bin/python3 -m pymol -cq bench/geometry_edit_peers.py -- [testdata folder]
"""
import os
import statistics
import sys
import time

from pymol import cmd
from rdkit import Chem
from rdkit.Chem import AllChem

REPETITIONS = 5
RUNS = 20


def time_runs(action, runs=RUNS):
    times = []
    for _ in range(REPETITIONS):
        start = time.perf_counter()
        for run in range(runs):
            action(run)
        times.append((time.perf_counter() - start) / runs)
    return times


def report(name, times):
    print("%-36s first %.3f ms  median %.3f ms" % (name, times[0] * 1e3, statistics.median(times) * 1e3))


def main():
    arguments = [a for a in sys.argv[1:] if a != "--"]
    testdata = arguments[0] if arguments else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                           "../../shared/testdata")
    cmd.load(os.path.join(testdata, "pdb", "1aon.pdb"), "groel")
    print("atoms:", cmd.count_atoms("groel"))
    report("translate all", time_runs(lambda run: cmd.translate([0.5 if run % 2 == 0 else -0.5, 0, 0], "groel",
                                                                camera=0)))
    report("rotate all", time_runs(lambda run: cmd.rotate("x", 1.0, "groel", camera=0)))
    phi = ("groel and chain A and resi 199 and name C", "groel and chain A and resi 200 and name N",
           "groel and chain A and resi 200 and name CA", "groel and chain A and resi 200 and name C")
    start = cmd.get_dihedral(*phi)
    report("set_dihedral A/200 phi", time_runs(lambda run: cmd.set_dihedral(*phi, start + (2.0 if run % 2 else 0.0))))

    ligand = Chem.AddHs(next(iter(Chem.SDMolSupplier(os.path.join(testdata, "sdf", "egfr.sdf")))), addCoords=True)

    def optimize(_):
        copy = Chem.Mol(ligand)
        AllChem.UFFOptimizeMolecule(copy, maxIters=1000)

    report("UFFOptimizeMolecule egfr ligand 1", time_runs(optimize, 5))


main()
