#!/usr/bin/python3
"""Writes atom-counts.txt: the atoms of each PDB file of datamodel/tests/data/pdb and of pdb/ here
as gemmi reads them (every model, the first of alternate locations), one "file count" line each.
A file whose columns 73-80 gemmi rejects (old-style line numbers where charges go) is counted with
those columns blanked. Run once by hand."""
import pathlib
import tempfile

import gemmi

here = pathlib.Path(__file__).resolve().parent
folders = [here.parents[3] / "datamodel" / "tests" / "data" / "pdb", here / "pdb"]


def read(path):
    try:
        return gemmi.read_structure(str(path))
    except RuntimeError:
        lines = path.read_text().splitlines()
        with tempfile.NamedTemporaryFile("w", suffix=".pdb") as trimmed:
            trimmed.write("\n".join(line[:72] for line in lines) + "\n")
            trimmed.flush()
            return gemmi.read_structure(trimmed.name)


lines = []
for path in sorted(p for folder in folders for p in folder.glob("*.pdb")):
    structure = read(path)
    # Only where there are alternate locations: the call also merges residues that merely
    # repeat a number (the doubled 1tw7 system).
    if any(atom.altloc != "\0" for model in structure for chain in model for residue in chain for atom in residue):
        structure.remove_alternative_conformations()
    atoms = sum(1 for model in structure for chain in model for residue in chain for atom in residue)
    lines.append(f"{path.name} {atoms}\n")
(here / "atom-counts.txt").write_text("".join(lines))
