#!/usr/bin/python3
"""Writes records.smi: RDKit's isomeric SMILES of the 3-D records of
../mdl/cdk2.sdf, ../mdl/CID_6830.sdf and ../mdl/egfr.sdf that have
tetrahedral stereo centres (stereo assigned from the coordinates), each with
its file and record number as the name; of egfr.sdf the first 40 such
records. Run once by hand with Debian's python3-rdkit; generate_rdkit_fixture.py
then describes its lines in rdkit.txt.
"""
import os

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
HERE = os.path.dirname(os.path.abspath(__file__))
LIMITS = {"cdk2.sdf": None, "CID_6830.sdf": None, "egfr.sdf": 40}


def main():
    lines = []
    for name, limit in LIMITS.items():
        taken = 0
        for number, mol in enumerate(Chem.SDMolSupplier(os.path.join(HERE, "..", "mdl", name), removeHs=False), 1):
            if mol is None or (limit is not None and taken >= limit):
                continue
            Chem.AssignStereochemistryFrom3D(mol)
            mol = Chem.RemoveHs(mol)
            if not Chem.FindMolChiralCenters(mol):
                continue
            lines.append(f"{Chem.MolToSmiles(mol)} {name}:{number}")
            taken += 1
    with open(os.path.join(HERE, "records.smi"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
