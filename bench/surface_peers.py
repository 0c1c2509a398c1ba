#!/usr/bin/python3
"""PyMOL's time for what SurfaceMeshBench times as the solvent surface: the
molecular surface of 1hpv and 1aon (waters left out) with solvent radius 1.4
and surface_quality 0, built by cmd.show("surface") and written as .obj
(the save makes PyMOL build it). Run with Debian's pymol:
    /usr/bin/python3 bench/surface_peers.py [test data folder]
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peer_timing  # noqa: E402


def main():
    import pymol
    pymol.finish_launching(["pymol", "-cq"])
    from pymol import cmd

    folder = os.path.join(peer_timing.testdata_folder(), "pdb")
    with tempfile.TemporaryDirectory() as scratch:
        obj = os.path.join(scratch, "surface.obj")
        for name in ("1hpv", "1aon"):
            cmd.load(os.path.join(folder, name + ".pdb"), name)
            cmd.remove("solvent")
            cmd.set("solvent_radius", 1.4)
            cmd.set("surface_quality", 0)
            cmd.hide("everything")

            def surface(run):
                cmd.rebuild()
                cmd.show("surface", name)
                cmd.save(obj)

            atoms = cmd.count_atoms(name)
            peer_timing.report("pymol surface %s (%d atoms)" % (name, atoms), peer_timing.time_runs(surface, 1),
                               width=36)
            cmd.delete("all")


if __name__ == "__main__":
    main()
