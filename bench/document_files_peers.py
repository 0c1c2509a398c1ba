#!/usr/bin/python3
"""PyMOL's times for what DocumentFilesBench measures on 1aon (58,870 atoms),
each the median of five runs with the first run beside it, the structure read
beforehand (Debian pymol):

- cmd.save of the session as .pse (the native document) and as .pdb;
- cmd.load of the saved .pse (native Open);
- cmd.create("cp", "all") (Copy of all), then deleted;
- cmd.save of a small molecule as a molfile.

Run with Debian's Python:
    /usr/bin/python3 bench/document_files_peers.py
"""
import os
import statistics
import tempfile
import time

REPETITIONS = 5
TESTDATA = os.environ.get("ZYL_TESTDATA_DIR", "/work/shared/testdata")
PDB = os.path.join(TESTDATA, "pdb", "1aon.pdb")
HERE = os.path.dirname(os.path.abspath(__file__))
SMALL = os.path.join(HERE, "..", "import", "tests", "data", "mdl", "FeCO5.mol")


def report(what, run, after=None):
    times = []
    for _ in range(REPETITIONS):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
        if after is not None:
            after()
    print("%-34s median %8.2f ms (first %8.2f ms)" % (what, statistics.median(times) * 1e3, times[0] * 1e3))


def main():
    import pymol
    from pymol import cmd
    pymol.finish_launching(["pymol", "-qc"])
    cmd.load(PDB, "groel")
    with tempfile.TemporaryDirectory() as folder:
        pse = os.path.join(folder, "groel.pse")
        report("PyMOL save .pse", lambda: cmd.save(pse))
        report("PyMOL save .pdb", lambda: cmd.save(os.path.join(folder, "groel.pdb"), "groel"))
        report("PyMOL load .pse", lambda: cmd.load(pse))
        report("PyMOL create copy of all", lambda: cmd.create("cp", "groel"), lambda: cmd.delete("cp"))
        cmd.delete("all")
        cmd.load(SMALL, "small")
        report("PyMOL save small molfile", lambda: cmd.save(os.path.join(folder, "small.mol"), "small"))


if __name__ == "__main__":
    main()
