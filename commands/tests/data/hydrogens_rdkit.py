#!/usr/bin/python3
"""Writes hydrogens_rdkit.txt: the hydrogens RDKit adds to every heavy atom of
the test molecules once their own hydrogens are stripped. Run once by hand
(python3-rdkit); the tests read the fixture and never run RDKit.

Each line: file, record index, heavy-atom index (file order), element, count.
"""
import pathlib

from rdkit import Chem

HERE = pathlib.Path(__file__).resolve().parent
FILES = ["CID_6830.sdf", "NCI_aids_few.sdf", "egfr-3.sdf"]

lines = ["# file record atom element hydrogens (RDKit AddHs after RemoveHs)"]
for name in FILES:
    for record, mol in enumerate(Chem.SDMolSupplier(str(HERE / name), removeHs=False)):
        heavy = Chem.AddHs(Chem.RemoveHs(mol))
        index = 0
        for atom in heavy.GetAtoms():
            if atom.GetAtomicNum() == 1:
                continue
            count = sum(1 for n in atom.GetNeighbors() if n.GetAtomicNum() == 1)
            lines.append(f"{name} {record} {index} {atom.GetSymbol()} {count}")
            index += 1
(HERE / "hydrogens_rdkit.txt").write_text("\n".join(lines) + "\n")
