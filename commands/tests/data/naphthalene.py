#!/usr/bin/env python3
"""Writes naphthalene.txt: what RDKit says of naphthalene, which two fused
benzene rings make: its formula, its heavy atoms and its rings. Run once by
hand (Debian's python3-rdkit); the tests read the output, never RDKit."""

from pathlib import Path

from rdkit import Chem
from rdkit.Chem.rdMolDescriptors import CalcMolFormula

molecule = Chem.MolFromSmiles("c1ccc2ccccc2c1")
lines = [
    f"formula {CalcMolFormula(molecule)}",
    f"atoms {molecule.GetNumAtoms()}",
    f"rings {molecule.GetRingInfo().NumRings()}",
]
(Path(__file__).resolve().parent / "naphthalene.txt").write_text("\n".join(lines) + "\n")
