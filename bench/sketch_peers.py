#!/usr/bin/python3
"""The peers' times for what SketchCommandsBench times on 1aon.pdb (58,870
atoms, the repository's copy unless a path is given): RDKit adding an atom and a bond to the whole structure and finding
its rings again (RWMol.AddAtom + AddBond + GetSymmSSSR), RDKit's
AddHs(addCoords=True), and PyMOL's h_add. Run with Debian's packages:
    /usr/bin/python3 bench/sketch_peers.py [1aon.pdb]
PyMOL's h_add is timed when the script runs inside PyMOL:
    /usr/bin/python3 -m pymol -cq bench/sketch_peers.py -- datamodel/tests/data/pdb/1aon.pdb
"""
import os
import sys

from rdkit import Chem

# PyMOL runs a script with its own __file__ and the script's path in __script__.
sys.path.insert(0, os.path.dirname(os.path.abspath(globals().get("__script__", __file__))))
from peer_timing import report, time_runs  # noqa: E402

WIDTH = 36


def main():
    arguments = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else sys.argv[1:]
    path = arguments[0] if arguments else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                       "../datamodel/tests/data/pdb/1aon.pdb")
    mol = Chem.MolFromPDBFile(path, removeHs=False)
    print("atoms:", mol.GetNumAtoms())

    source = mol.GetNumAtoms() // 2

    def sketch():
        edit = Chem.RWMol(mol)
        index = edit.AddAtom(Chem.Atom(6))
        edit.AddBond(source, index, Chem.BondType.SINGLE)
        Chem.GetSymmSSSR(edit)

    report("AddAtom + AddBond + GetSymmSSSR", time_runs(lambda run: sketch(), 5), WIDTH)
    report("AddHs(addCoords=True)", time_runs(lambda run: Chem.AddHs(mol, addCoords=True), 1), WIDTH)

    try:
        from pymol import cmd
    except ImportError:
        return
    cmd.load(path, "groel")

    def h_add():
        cmd.remove("hydro")
        cmd.h_add("groel")

    report("PyMOL h_add", time_runs(lambda run: h_add(), 1), WIDTH)


main()
