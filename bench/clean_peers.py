#!/usr/bin/python3
"""The peers' time for what CleanBench's BM_Clean2dTo3dPerRecord times: each
flat record of pubchem.200.sdf given 3-D coordinates, per record. Open Babel
by its command, obabel -isdf F --gen3d fastest -osdf (the process start
shared out over the records), and RDKit's AllChem.EmbedMolecule after AddHs
(molecules read beforehand). Run with Debian's openbabel and python3-rdkit:

    /usr/bin/python3 bench/clean_peers.py [shared testdata folder]
"""

import os
import statistics
import subprocess
import sys
import time

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

REPETITIONS = 5

RDLogger.DisableLog("rdApp.*")


def time_obabel(path):
    start = time.perf_counter()
    subprocess.run(["obabel", "-isdf", path, "--gen3d", "fastest", "-osdf"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def time_rdkit(path):
    molecules = [m for m in Chem.SDMolSupplier(path) if m is not None]
    start = time.perf_counter()
    for mol in molecules:
        AllChem.EmbedMolecule(Chem.AddHs(mol), randomSeed=7)
    return time.perf_counter() - start


def main():
    testdata = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..",
                                                                  "shared", "testdata")
    path = os.path.join(testdata, "sdf", "pubchem.200.sdf")
    records = sum(1 for m in Chem.SDMolSupplier(path) if m is not None)
    for name, run in (("obabel --gen3d fastest", time_obabel), ("RDKit EmbedMolecule", time_rdkit)):
        times = [run(path) for _ in range(REPETITIONS)]
        print("%-24s first %.2f ms/record, median %.2f ms/record" %
              (name, 1000 * times[0] / records, 1000 * statistics.median(times) / records))


main()
