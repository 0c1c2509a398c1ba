#!/usr/bin/python3
"""gemmi's time beside bench/QrtBench: read_structure on 1aon.pdb (58,870
atoms; gemmi makes no bonds). Run with Debian's python3-gemmi:

    /usr/bin/python3 bench/qrt_peers.py [shared testdata folder]
"""
import os

import gemmi

from peer_timing import report, testdata_folder, time_runs


def main():
    path = os.path.join(testdata_folder(), "pdb", "1aon.pdb")
    times = time_runs(lambda run: gemmi.read_structure(path), 3)
    report("gemmi read_structure 1aon", times)


if __name__ == "__main__":
    main()
