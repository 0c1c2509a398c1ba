#!/usr/bin/python3
"""Writes atom-counts.txt: the atoms of each PDB file of datamodel/tests/data/pdb
as gemmi reads them (every model, the first of alternate locations), one "file count" line each; files gemmi
rejects are left out. Run once by hand."""
import pathlib

import gemmi

here = pathlib.Path(__file__).resolve().parent
pdb_dir = here.parents[3] / "datamodel" / "tests" / "data" / "pdb"
lines = []
for path in sorted(pdb_dir.glob("*.pdb")):
    try:
        structure = gemmi.read_structure(str(path))
    except RuntimeError:
        continue
    structure.remove_alternative_conformations()
    atoms = sum(1 for model in structure for chain in model for residue in chain for atom in residue)
    lines.append(f"{path.name} {atoms}\n")
(here / "atom-counts.txt").write_text("".join(lines))
