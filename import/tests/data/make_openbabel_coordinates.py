#!/usr/bin/python3
"""Writes xyz/openbabel.txt and mol2/openbabel.txt: what Open Babel reads from
every XYZ and MOL2 file beside them, per molecule: its title, each atom's
element, position, file charge and residue (MOL2), and each bond with its
order and aromatic flag. Run once with Debian's python3-openbabel:
    /usr/bin/python3 make_openbabel_coordinates.py
"""
import os
import sys

from openbabel import openbabel, pybel

HERE = os.path.dirname(os.path.abspath(__file__))


def describe(fmt, path, out):
    out.write(f"file {os.path.basename(path)}\n")
    # Open Babel computes charges of its own for a file that has none.
    with open(path) as text:
        file_charges = "NO_CHARGES" not in text.read()
    for molecule in pybel.readfile(fmt, path):
        ob = molecule.OBMol
        out.write(f"molecule {ob.NumAtoms()} {ob.NumBonds()}\n")
        for atom in openbabel.OBMolAtomIter(ob):
            line = (f"atom {atom.GetIdx()} {atom.GetAtomicNum()} "
                    f"{atom.GetX():.4f} {atom.GetY():.4f} {atom.GetZ():.4f}")
            if fmt == "mol2":
                residue = atom.GetResidue()
                line += f" {atom.GetPartialCharge():.4f}" if file_charges else " -"
                line += f" {residue.GetNum()} {residue.GetName()}" if residue else " 0 -"
            out.write(line + "\n")
        for bond in openbabel.OBMolBondIter(ob):
            out.write(f"bond {bond.GetBeginAtomIdx()} {bond.GetEndAtomIdx()} "
                      f"{bond.GetBondOrder()} {int(bond.IsAromatic())}\n")


def main():
    for fmt in ("xyz", "mol2"):
        folder = os.path.join(HERE, fmt)
        with open(os.path.join(folder, "openbabel.txt"), "w") as out:
            for name in sorted(os.listdir(folder)):
                if name.endswith("." + fmt):
                    describe(fmt, os.path.join(folder, name), out)


if __name__ == "__main__":
    sys.exit(main())
