#!/usr/bin/python3
"""The peer's time for what MouseToolBench's torsion step measures, the median
of five runs with the first run beside it, the structure read beforehand:
PyMOL (Debian pymol) cmd.set_dihedral on the psi angle (N-CA-C-N) of a residue
of 1aon's chain A well inside the chain, turned by 1 degree a run.

Run with Debian's Python:
    /usr/bin/python3 bench/mouse_tool_peers.py
"""
import os
import statistics
import time

REPETITIONS = 5
TESTDATA = os.environ.get("ZYL_TESTDATA_DIR", "/work/shared/testdata")
PDB = os.path.join(TESTDATA, "pdb", "1aon.pdb")
RESIDUE = 200


def main():
    import pymol
    from pymol import cmd
    pymol.finish_launching(["pymol", "-qc"])
    cmd.load(PDB, "groel")
    atoms = ["groel and chain A and resi %d and name %s" % (RESIDUE, name) for name in ("N", "CA", "C")]
    atoms.append("groel and chain A and resi %d and name N" % (RESIDUE + 1))
    angle = cmd.get_dihedral(*atoms)
    times = []
    for _ in range(REPETITIONS):
        angle += 1.0
        start = time.perf_counter()
        cmd.set_dihedral(*atoms, angle)
        times.append(time.perf_counter() - start)
    print("%-46s median %8.2f ms (first %8.2f ms)  %d atoms" % ("PyMOL set_dihedral, psi of A%d, 1aon" % RESIDUE,
                                                               statistics.median(times) * 1e3, times[0] * 1e3,
                                                               cmd.count_atoms("groel")))


if __name__ == "__main__":
    main()
