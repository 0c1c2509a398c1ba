#!/usr/bin/python3
"""The peers' whole copies of GroEL-GroES (1aon.pdb), beside UndoBench's
checkpoint: RDKit's Chem.Mol(m) (atoms and bonds) and gemmi's
Structure.clone() (no bonds). CPU time per copy, first run and median of
the runs. Run with Debian's python3-rdkit and python3-gemmi:
    /usr/bin/python3 bench/undo_peers.py
"""
import os
import statistics
import time

import gemmi
from rdkit import Chem

PDB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "datamodel", "tests", "data", "pdb", "1aon.pdb")
REPETITIONS = 7


def timed(work):
    times = []
    for _ in range(REPETITIONS):
        start = time.process_time()
        work()
        times.append(time.process_time() - start)
    return times[0], statistics.median(times)


def main():
    molecule = Chem.MolFromPDBFile(PDB, removeHs=False)
    structure = gemmi.read_structure(PDB)
    for name, work in (("RDKit Chem.Mol(m)", lambda: Chem.Mol(molecule)),
                       ("gemmi Structure.clone()", structure.clone)):
        first, median = timed(work)
        print(f"{name}: first {first * 1e3:.1f} ms, median {median * 1e3:.1f} ms")


if __name__ == "__main__":
    main()
