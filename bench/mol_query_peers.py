#!/usr/bin/python3
"""Times RDKit's SDMolSupplier(F, removeHs=False) on the tiled SD file with
queries that bench/MolFileBench writes (an atom list, a query bond and a point
offset in each record), every record read. Run the benchmark first, then with
Debian's python3-rdkit:

    /usr/bin/python3 bench/mol_query_peers.py [file]

The file defaults to mol-bench-queries-10000.sdf in the temporary folder."""

import os
import sys
import tempfile
import time

from rdkit import Chem, RDLogger


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(tempfile.gettempdir(), "mol-bench-queries-10000.sdf")
    RDLogger.DisableLog("rdApp.*")
    start = time.perf_counter()
    records = sum(1 for _ in Chem.SDMolSupplier(path, removeHs=False))
    print(f"RDKit: {time.perf_counter() - start:.3f} s for {records} records of {path}")


if __name__ == "__main__":
    main()
