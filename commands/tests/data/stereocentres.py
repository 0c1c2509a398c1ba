#!/usr/bin/env python3
"""Writes stereocentres.txt: the stereocentres of CID_6830.sdf as RDKit assigns
them from the 3-D coordinates, one line each: the atom's 1-based number in the
file, its element and R or S. Run once by hand (Debian's python3-rdkit); the
tests read the output, never RDKit."""

from pathlib import Path

from rdkit import Chem

here = Path(__file__).resolve().parent
molecule = next(iter(Chem.SDMolSupplier(str(here / "CID_6830.sdf"), removeHs=False)))
Chem.AssignStereochemistryFrom3D(molecule)
centres = Chem.FindMolChiralCenters(molecule, includeUnassigned=True, useLegacyImplementation=False)
lines = ["# atom element label (RDKit, from 3-D)"]
for index, label in centres:
    lines.append(f"{index + 1} {molecule.GetAtomWithIdx(index).GetSymbol()} {label}")
(here / "stereocentres.txt").write_text("\n".join(lines) + "\n")
