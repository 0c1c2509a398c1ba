#!/usr/bin/python3
"""RDKit's time for what SmilesFileBench times: Chem.MolToSmiles over the
records of egfr.sdf and over 1aon.pdb, and, per molecule, Chem.AddHs then
AllChem.EmbedMolecule (seed 7) over the first 300 lines of first_5K.smi. Run
with Debian's python3-rdkit:
    /usr/bin/python3 bench/smiles_file_peers.py [testdata folder]
"""
import os
import statistics
import sys
import time

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

REPETITIONS = 5
RDLogger.DisableLog("rdApp.*")


def timed(work, repetitions=REPETITIONS):
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return times[0], statistics.median(times)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../shared/testdata")
    records = [m for m in Chem.SDMolSupplier(os.path.join(folder, "sdf", "egfr.sdf"), removeHs=False) if m]
    first, median = timed(lambda: [Chem.MolToSmiles(m) for m in records])
    print(f"egfr.sdf: MolToSmiles first {first * 1000:.1f} ms, median {median * 1000:.1f} ms")
    protein = Chem.MolFromPDBFile(os.path.join(folder, "pdb", "1aon.pdb"), removeHs=False)
    first, median = timed(lambda: Chem.MolToSmiles(protein))
    print(f"1aon.pdb: MolToSmiles first {first * 1000:.1f} ms, median {median * 1000:.1f} ms")
    with open(os.path.join(folder, "smiles", "first_5K.smi")) as f:
        smiles = [line.split()[0] for line in f.readlines()[:300] if line.strip()]
    molecules = [m for m in (Chem.MolFromSmiles(s) for s in smiles) if m]

    def embed():
        for m in molecules:
            AllChem.EmbedMolecule(Chem.AddHs(m), randomSeed=7)

    first, median = timed(embed, 3)
    n = len(molecules)
    print(f"first_5K.smi 300 lines: AddHs + EmbedMolecule first {first / n * 1000:.2f} ms, "
          f"median {median / n * 1000:.2f} ms per molecule")


if __name__ == "__main__":
    main()
