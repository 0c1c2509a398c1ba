#!/usr/bin/python3
"""RDKit's time for what SmilesParserBench times: Chem.MolFromSmiles on every
line of first_5K.smi and on 102Uridine.smi (sanitized, the default); the
benchmark parses RDKit's own SMILES of the latter, the same molecule. Run with
Debian's python3-rdkit:
    /usr/bin/python3 bench/smiles_peers.py [testdata folder]
"""
import os
import statistics
import sys
import time

from rdkit import Chem, RDLogger

REPETITIONS = 5
RDLogger.DisableLog("rdApp.*")


def lines(path):
    with open(path) as f:
        return [line.split()[0] for line in f if line.strip()]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../shared/testdata")
    for name in ("first_5K.smi", "102Uridine.smi"):
        smiles = lines(os.path.join(folder, "smiles", name))
        times = []
        for _ in range(REPETITIONS):
            start = time.perf_counter()
            for s in smiles:
                Chem.MolFromSmiles(s)
            times.append(time.perf_counter() - start)
        print(f"{name}: RDKit MolFromSmiles first {times[0] * 1000:.1f} ms, "
              f"median {statistics.median(times) * 1000:.1f} ms")


if __name__ == "__main__":
    main()
