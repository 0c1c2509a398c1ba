#!/usr/bin/python3
"""RDKit's time for what MonitorBench's BM_TorsionAnglesAfterMove reads: the
phi torsion (C of the previous residue, N, CA, C) of every residue of 1aon
that has a previous residue in its chain, by rdMolTransforms.GetDihedralDeg on
the structure read beforehand; the median of five runs, per dihedral. Run with
Debian's python3-rdkit:
    /usr/bin/python3 bench/monitor_peers.py [1aon.pdb]
"""
import os
import statistics
import sys
import time

from rdkit import Chem, RDLogger
from rdkit.Chem import rdMolTransforms

REPETITIONS = 5

RDLogger.DisableLog("rdApp.*")


def phi_quadruples(mol):
    residues = {}
    order = []
    for atom in mol.GetAtoms():
        info = atom.GetPDBResidueInfo()
        key = (info.GetChainId(), info.GetResidueNumber(), info.GetInsertionCode())
        if key not in residues:
            residues[key] = {}
            order.append(key)
        residues[key].setdefault(info.GetName().strip(), atom.GetIdx())
    quadruples = []
    for previous, current in zip(order, order[1:]):
        if previous[0] != current[0]:
            continue
        p, r = residues[previous], residues[current]
        if "C" in p and all(name in r for name in ("N", "CA", "C")):
            quadruples.append((p["C"], r["N"], r["CA"], r["C"]))
    return quadruples


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "datamodel", "tests", "data", "pdb",
                                                              "1aon.pdb")
    mol = Chem.MolFromPDBFile(path, sanitize=False, removeHs=False)
    conformer = mol.GetConformer()
    quadruples = phi_quadruples(mol)
    times = []
    for _ in range(REPETITIONS):
        start = time.perf_counter()
        for i, j, k, l in quadruples:
            rdMolTransforms.GetDihedralDeg(conformer, i, j, k, l)
        times.append(time.perf_counter() - start)
    median = statistics.median(times)
    print("RDKit GetDihedralDeg: %d phi torsions, median %.2f ms (first %.2f ms), %.3f us per dihedral"
          % (len(quadruples), median * 1e3, times[0] * 1e3, median / len(quadruples) * 1e6))


if __name__ == "__main__":
    main()
