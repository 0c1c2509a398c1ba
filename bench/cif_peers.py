#!/usr/bin/python3
"""gemmi's time for what CifBench times: 6zu5.cif (read_structure of the
unpacked file, no bonds) and hashizume.cif (every block's small structure
with the sites of its whole unit cell). Run with Debian's python3-gemmi:
    /usr/bin/python3 bench/cif_peers.py [shared test-data folder]
"""
import gzip
import os
import tempfile

import gemmi

from peer_timing import report, testdata_folder, time_runs


def ribosome(path):
    return gemmi.read_structure(path)


def unit_cells(text):
    sites = 0
    for block in gemmi.cif.read_string(text):
        if block.find_value("_cell_length_a") is None:
            continue
        sites += len(gemmi.make_small_structure_from_block(block).get_all_unit_cell_sites())
    return sites


def main():
    folder = testdata_folder()
    unpacked = tempfile.NamedTemporaryFile(suffix=".cif")
    with gzip.open(os.path.join(folder, "mmcif/6zu5.cif.gz"), "rb") as f:
        unpacked.write(f.read())
    unpacked.flush()
    with open(os.path.join(folder, "cif/hashizume.cif")) as f:
        small = f.read()
    report("6zu5.cif structure", time_runs(lambda run: ribosome(unpacked.name), 1))
    report("hashizume.cif unit cells", time_runs(lambda run: unit_cells(small), 10))


if __name__ == "__main__":
    main()
