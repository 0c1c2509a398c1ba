#!/usr/bin/python3
"""Writes cip_labels.txt: the R/S label RDKit's CIP labeller (rdCIPLabeler,
the new algorithm, not the legacy ranks) gives each stereocentre of the 3-D
SD files beside this script, for the centres the data model ranks: atoms
with four explicit bonds and at most one hydrogen. Run once with Debian's
python3-rdkit (/usr/bin/python3).

One line per centre: <file> <record> <atom> <R or S>, record and atom
counted from 1."""

import os

from rdkit import Chem, RDLogger
from rdkit.Chem import rdCIPLabeler

RDLogger.DisableLog("rdApp.*")

HERE = os.path.dirname(os.path.abspath(__file__))
FILES = ["CID_6830.sdf", "cdk2.sdf", "egfr.sdf", "01W_ideal.sdf"]

with open(os.path.join(HERE, "cip_labels.txt"), "w") as out:
    for name in FILES:
        supplier = Chem.SDMolSupplier(os.path.join(HERE, name), removeHs=False)
        for record, mol in enumerate(supplier, 1):
            if mol is None or not mol.GetConformer().Is3D():
                continue
            Chem.AssignStereochemistryFrom3D(mol)
            rdCIPLabeler.AssignCIPLabels(mol)
            for atom in mol.GetAtoms():
                if atom.GetDegree() != 4 or sum(n.GetAtomicNum() == 1 for n in atom.GetNeighbors()) > 1:
                    continue
                if atom.HasProp("_CIPCode") and atom.GetProp("_CIPCode") in ("R", "S"):
                    out.write(f"{name} {record} {atom.GetIdx() + 1} {atom.GetProp('_CIPCode')}\n")
