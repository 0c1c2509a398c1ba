#!/usr/bin/python3
"""Open Babel's time for the files CoordinateFileBench reads: the shared XYZ
and MOL2 test files tiled to 10^4 molecules (blank lines dropped), read with
pybel.readfile. Run with Debian's python3-openbabel:
    /usr/bin/python3 bench/openbabel_read_time.py [testdata folder]
"""
import os
import sys
import tempfile
import time

from openbabel import pybel

COUNT = 10000


def molecule_texts(folder, xyz):
    molecules = []
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name)) as f:
            lines = [line if line.endswith("\n") else line + "\n" for line in f if line.strip()]
        i = 0
        while i < len(lines):
            if xyz:
                end = min(len(lines), i + 2 + int(lines[i].split()[0]))
                molecules.append("".join(lines[i:end]))
                i = end
            elif lines[i].startswith("@<TRIPOS>MOLECULE"):
                start = i
                i += 1
                while i < len(lines) and not lines[i].startswith("@<TRIPOS>MOLECULE"):
                    i += 1
                molecules.append("".join(lines[start:i]))
            else:
                i += 1
    return molecules


def main():
    testdata = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../shared/testdata")
    for fmt in ("xyz", "mol2"):
        molecules = molecule_texts(os.path.join(testdata, fmt), fmt == "xyz")
        text = "".join(molecules[i % len(molecules)] for i in range(COUNT))
        with tempfile.NamedTemporaryFile("w", suffix="." + fmt, delete=False) as f:
            f.write(text)
        start = time.perf_counter()
        atoms = sum(molecule.OBMol.NumAtoms() for molecule in pybel.readfile(fmt, f.name))
        seconds = time.perf_counter() - start
        os.unlink(f.name)
        print(f"{fmt}: {atoms} atoms in {seconds:.2f} s, {seconds / atoms * 1e9:.0f} ns/atom")


if __name__ == "__main__":
    sys.exit(main())
