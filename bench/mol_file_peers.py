#!/usr/bin/python3
"""Times the peers of bench/MolFileBench on the same tiled SD file: RDKit's
SDMolSupplier(F, removeHs=False) and Open Babel's pybel.readfile("sdf", F),
every record read. Run with Debian's python3-rdkit and python3-openbabel:

    /usr/bin/python3 bench/mol_file_peers.py [records] [shared testdata folder]

The file is built as the benchmark builds it: the records of the V2000 SD
files in turn, repeated up to the count (100000 by default)."""

import os
import sys
import tempfile
import time

from openbabel import pybel
from rdkit import Chem, RDLogger

FILES = ["01W_ideal.sdf", "CID_6830.sdf", "NCI_aids_few.sdf", "cdk2.sdf",
         "egfr.sdf", "long_animation.sdf", "pubchem.200.sdf"]


def tiled_file(count, testdata):
    records = []
    for name in FILES:
        with open(os.path.join(testdata, "sdf", name), "rb") as f:
            record = b""
            for line in f.read().split(b"\n"):
                record += line + b"\n"
                if line == b"$$$$":
                    records.append(record)
                    record = b""
    path = os.path.join(tempfile.gettempdir(), f"mol-peers-{count}.sdf")
    with open(path, "wb") as out:
        for i in range(count):
            out.write(records[i % len(records)])
    return path


def timed(name, read):
    start = time.perf_counter()
    cpu = time.process_time()
    records = read()
    print(f"{name}: {time.perf_counter() - start:.2f} s ({time.process_time() - cpu:.2f} s of CPU) "
          f"for {records} records")


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
    here = os.path.dirname(os.path.abspath(__file__))
    testdata = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "..", "shared", "testdata")
    path = tiled_file(count, testdata)
    RDLogger.DisableLog("rdApp.*")
    pybel.ob.obErrorLog.SetOutputLevel(0)
    timed("RDKit", lambda: sum(1 for _ in Chem.SDMolSupplier(path, removeHs=False)))
    timed("Open Babel", lambda: sum(1 for _ in pybel.readfile("sdf", path)))


if __name__ == "__main__":
    main()
