#!/usr/bin/python3
"""PyMOL's time for what MarchingCubesBench times: the same sum of eight
Gaussians on 128^3 and 256^3 grids, written once as a CCP4 map by gemmi and
loaded into PyMOL unnormalised, then cmd.isosurface at level 0.5 followed by
cmd.refresh() (the surface is built on the refresh). Run with Debian's
python3-gemmi and pymol:
    /usr/bin/python3 bench/isosurface_peers.py
"""
import os
import sys
import tempfile

import gemmi
import numpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peer_timing  # noqa: E402

CENTRES = [(0.3, 0.3, 0.3), (0.7, 0.3, 0.3), (0.3, 0.7, 0.3), (0.7, 0.7, 0.35),
           (0.3, 0.3, 0.7), (0.65, 0.3, 0.7), (0.3, 0.7, 0.7), (0.7, 0.7, 0.7)]
SIGMA = 0.08


def gaussians(n):
    """Values at the (n + 1)^3 points of the unit cube, x slowest."""
    axis = numpy.arange(n + 1) / n
    x, y, z = numpy.meshgrid(axis, axis, axis, indexing="ij")
    total = numpy.zeros_like(x)
    for cx, cy, cz in CENTRES:
        total += numpy.exp(-((x - cx) ** 2 + (y - cy) ** 2 + (z - cz) ** 2) / (2 * SIGMA * SIGMA))
    return total.astype(numpy.float32)


def write_map(values, path):
    """A CCP4 map of the grid points, the cell one grid step larger than the
    unit cube so that every point is stored once."""
    n = values.shape[0]
    ccp4 = gemmi.Ccp4Map()
    ccp4.grid = gemmi.FloatGrid(values, gemmi.UnitCell(n / (n - 1), n / (n - 1), n / (n - 1), 90, 90, 90),
                                gemmi.SpaceGroup("P1"))
    ccp4.update_ccp4_header()
    ccp4.write_ccp4_map(path)


def main():
    import pymol
    pymol.finish_launching(["pymol", "-cq"])
    from pymol import cmd

    # PyMOL scales CCP4 maps to sigma units unless told not to.
    cmd.set("normalize_ccp4_maps", 0)
    with tempfile.TemporaryDirectory() as folder:
        for n in (128, 256):
            path = os.path.join(folder, "gaussians%d.ccp4" % n)
            write_map(gaussians(n), path)
            cmd.load(path, "map")

            def contour(run):
                cmd.delete("surface")
                cmd.isosurface("surface", "map", 0.5)
                cmd.refresh()

            peer_timing.report("pymol isosurface %d^3" % n, peer_timing.time_runs(contour, 1))
            cmd.delete("all")


if __name__ == "__main__":
    main()
