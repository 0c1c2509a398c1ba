#!/usr/bin/python3
"""PyMOL beside ScriptReplayBench: GroEL-GroES (1aon.pdb) loaded and 10^4
lines "turn y, 1" played from a .pml script by /usr/bin/python3 -m pymol -cq,
less the same run that only loads; microseconds a line, first run and median
of 5. Run by hand: /usr/bin/python3 bench/script_replay_peers.py
"""
import os
import statistics
import subprocess
import tempfile
import time

PDB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "datamodel", "tests", "data", "pdb", "1aon.pdb")
LINES = 10000
REPETITIONS = 5


def run(script):
    start = time.perf_counter()
    subprocess.run(["/usr/bin/python3", "-m", "pymol", "-cq", script], check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    with tempfile.TemporaryDirectory() as folder:
        load_only = os.path.join(folder, "load.pml")
        turns = os.path.join(folder, "turns.pml")
        with open(load_only, "w") as out:
            out.write("load %s\n" % PDB)
        with open(turns, "w") as out:
            out.write("load %s\n" % PDB)
            out.write("turn y, 1\n" * LINES)
        per_line = []
        for _ in range(REPETITIONS):
            per_line.append((run(turns) - run(load_only)) / LINES * 1e6)
        print("pymol turn y, 1: first %.1f us a line, median %.1f us a line" % (per_line[0], statistics.median(per_line)))


if __name__ == "__main__":
    main()
