#!/usr/bin/python3
"""The peers' times for what AlignAtomsBench measures, each the median of five
runs with the first run beside it, the structure read beforehand: two copies
of 1aon (58,870 atoms each), the second rotated and shifted, fitted on 3 atom
pairs (atoms 100, n/2 and n-100 in file order):

- PyMOL (Debian pymol) cmd.pair_fit, one fit moving the whole second copy;
- RDKit (Debian python3-rdkit) rdMolAlign.AlignMol with a 3-pair atom map on
  bare coordinates (no bonds perceived).

Run with Debian's Python:
    /usr/bin/python3 bench/align_peers.py
"""
import os
import statistics
import time

REPETITIONS = 5
TESTDATA = os.environ.get("ZYL_TESTDATA_DIR", "/work/shared/testdata")
PDB = os.path.join(TESTDATA, "pdb", "1aon.pdb")


def report(what, run, prepare=None):
    times = []
    result = None
    for _ in range(REPETITIONS):
        if prepare is not None:
            prepare()
        start = time.perf_counter()
        result = run()
        times.append(time.perf_counter() - start)
    print("%-46s median %8.2f ms (first %8.2f ms)  %s" % (what, statistics.median(times) * 1e3, times[0] * 1e3,
                                                          result))


def pymol_pair_fit():
    import pymol
    from pymol import cmd
    pymol.finish_launching(["pymol", "-qc"])
    cmd.load(PDB, "target")
    cmd.create("moving", "target")
    count = cmd.count_atoms("target")
    picks = [100, count // 2, count - 100]

    def shift():
        cmd.rotate([0.3, -0.8, 0.5], 73, "moving", camera=0, origin=[0, 0, 0])
        cmd.translate([12, -7, 30], "moving", camera=0)

    pairs = []
    for i in picks:
        pairs += ["moving and index %d" % (i + 1), "target and index %d" % (i + 1)]
    report("PyMOL pair_fit, 3 pairs, 1aon", lambda: cmd.pair_fit(*pairs), shift)


def rdkit_align():
    from rdkit import Chem
    from rdkit.Chem import rdMolAlign
    fixed = Chem.MolFromPDBFile(PDB, sanitize=False, removeHs=False, proximityBonding=False)
    moving = Chem.Mol(fixed)
    count = fixed.GetNumAtoms()
    atom_map = [(i, i) for i in (100, count // 2, count - 100)]
    report("RDKit AlignMol, 3-pair map, 1aon", lambda: rdMolAlign.AlignMol(moving, fixed, atomMap=atom_map))


if __name__ == "__main__":
    pymol_pair_fit()
    rdkit_align()
