#!/usr/bin/python3
"""Times the peer of bench/BriselBench: gemmi's read_structure on the shared
1aon.pdb (58,870 atoms, no bonds), in batches, first batch beside the median.
Run with Debian's python3-gemmi:

    /usr/bin/python3 bench/brisel_peers.py [shared testdata folder]
"""
import os

import gemmi

from peer_timing import report, testdata_folder, time_runs


def main():
    path = os.path.join(testdata_folder(), "pdb", "1aon.pdb")
    structure = gemmi.read_structure(path)
    print("gemmi %s: %d atoms" % (gemmi.__version__, structure[0].count_atom_sites()))
    report("gemmi read_structure", time_runs(lambda run: gemmi.read_structure(path), 5))


if __name__ == "__main__":
    main()
