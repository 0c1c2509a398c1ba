#!/usr/bin/python3
"""The peers' times for what GeometryEditBench times: on 1aon.pdb (58,870
atoms) PyMOL's cmd.translate and cmd.rotate of every atom and cmd.set_dihedral
of chain A residue 200's phi; on the first ligand of egfr.sdf RDKit's
UFFOptimizeMolecule (1000 iterations), the clean that a contract or an
expand runs. Run with Debian's pymol and python3-rdkit:
    /usr/bin/python3 -m pymol -cq bench/geometry_edit_peers.py -- [testdata folder]
"""
import os
import sys

from pymol import cmd
from rdkit import Chem
from rdkit.Chem import AllChem

# PyMOL runs a script with its own __file__ and the script's path in __script__.
sys.path.insert(0, os.path.dirname(os.path.abspath(globals().get("__script__", __file__))))
from peer_timing import report, testdata_folder, time_runs  # noqa: E402

RUNS = 20
WIDTH = 36


def main():
    testdata = testdata_folder()
    cmd.load(os.path.join(testdata, "pdb", "1aon.pdb"), "groel")
    print("atoms:", cmd.count_atoms("groel"))
    report("translate all", time_runs(lambda run: cmd.translate([0.5 if run % 2 == 0 else -0.5, 0, 0], "groel",
                                                                camera=0), RUNS), WIDTH)
    report("rotate all", time_runs(lambda run: cmd.rotate("x", 1.0, "groel", camera=0), RUNS), WIDTH)
    phi = ("groel and chain A and resi 199 and name C", "groel and chain A and resi 200 and name N",
           "groel and chain A and resi 200 and name CA", "groel and chain A and resi 200 and name C")
    start = cmd.get_dihedral(*phi)
    report("set_dihedral A/200 phi",
           time_runs(lambda run: cmd.set_dihedral(*phi, start + (2.0 if run % 2 else 0.0)), RUNS), WIDTH)

    ligand = Chem.AddHs(next(iter(Chem.SDMolSupplier(os.path.join(testdata, "sdf", "egfr.sdf")))), addCoords=True)

    def optimize(_):
        copy = Chem.Mol(ligand)
        AllChem.UFFOptimizeMolecule(copy, maxIters=1000)

    report("UFFOptimizeMolecule egfr ligand 1", time_runs(optimize, 5), WIDTH)


main()
