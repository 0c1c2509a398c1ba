#!/usr/bin/python3
"""Writes rdkit-counts.txt: the atoms and bonds of every record RDKit reads from cdk2-copy.mol, the molfile text
this program puts on the clipboard for a copy of all of ../../../../../import/tests/data/mdl/cdk2.sdf
(written by ClipboardTest to /tmp/cdk2-copy.mol when it differs). Debian python3-rdkit; run once by hand."""
import pathlib

from rdkit import Chem

here = pathlib.Path(__file__).resolve().parent
supplier = Chem.SDMolSupplier(str(here / "cdk2-copy.mol"), sanitize=False, removeHs=False)
mols = [mol for mol in supplier]
atoms = sum(mol.GetNumAtoms() for mol in mols)
bonds = sum(mol.GetNumBonds() for mol in mols)
(here / "rdkit-counts.txt").write_text(f"{atoms} {bonds}\n")
