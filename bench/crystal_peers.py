#!/usr/bin/python3
"""gemmi's time for what CrystalBench times on the shared 1aon.pdb: three
symmetry copies of the model (Model.clone() and transform_pos_and_adp with
each operator but the identity, in Cartesian form), and the transform alone
on flat coordinate arrays (numpy), the bar for re-placing the images. Run
with Debian's python3-gemmi:
    /usr/bin/python3 bench/crystal_peers.py [/work/shared/testdata/pdb/1aon.pdb]
"""
import statistics
import sys
import time

import gemmi
import numpy

REPETITIONS = 5


def copies(structure):
    model = structure[0]
    cell = structure.cell
    made = []
    for op in list(structure.find_spacegroup().operations())[1:]:
        transform = cell.op_as_transform(op)
        copy = model.clone()
        copy.transform_pos_and_adp(transform)
        made.append(copy)
    return len(made)


def flat(structure, positions):
    cell = structure.cell
    out = None
    for op in list(structure.find_spacegroup().operations())[1:]:
        transform = cell.op_as_transform(op)
        rotation = numpy.array(transform.mat.tolist())
        shift = numpy.array(transform.vec.tolist())
        out = positions @ rotation.T + shift
    return out.shape[0]


def timed(work, *args):
    times = []
    for _ in range(REPETITIONS):
        start = time.perf_counter()
        work(*args)
        times.append(time.perf_counter() - start)
    return times[0], statistics.median(times)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "/work/shared/testdata/pdb/1aon.pdb"
    structure = gemmi.read_structure(path)
    positions = numpy.array([atom.pos.tolist() for residue_atoms in
                             (residue for chain in structure[0] for residue in chain)
                             for atom in residue_atoms])
    for name, work, args in (("clone + transform_pos_and_adp x3", copies, (structure,)),
                             ("transform of flat arrays x3", flat, (structure, positions))):
        first, median = timed(work, *args)
        print(f"{name}: first {first * 1000:.1f} ms, median {median * 1000:.1f} ms")


if __name__ == "__main__":
    main()
