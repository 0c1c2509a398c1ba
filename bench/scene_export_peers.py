#!/usr/bin/python3
"""PyMOL's time for what SceneExportBench times: GroEL-GroES (1aon.pdb) shown
as sticks and spheres, then the scene written as POV-Ray text
(cmd.get_povray()) and as a VRML file (cmd.save of a .wrl), timed apart. Run
with Debian's pymol:
    /usr/bin/python3 bench/scene_export_peers.py [testdata folder]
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

    cmd.load(os.path.join(peer_timing.testdata_folder(), "pdb", "1aon.pdb"), "groel")
    cmd.hide("everything")
    cmd.show("sticks")
    cmd.show("spheres")
    cmd.set("sphere_scale", 0.25)
    cmd.orient()
    peer_timing.report("pymol get_povray", peer_timing.time_runs(lambda run: cmd.get_povray(), 1))
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "1aon.wrl")
        peer_timing.report("pymol save wrl", peer_timing.time_runs(lambda run: cmd.save(path), 1))


if __name__ == "__main__":
    main()
