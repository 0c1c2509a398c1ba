#!/usr/bin/python3
"""Writes rdkit_queries.sdf, query molfiles written by RDKit from SMARTS (atom
lists as "M  ALS" lines, query bond types 5, 6 and 8), and
rdkit_queries.txt, what RDKit reads back from each record:

    record <number>
    list <atom number> <T or F> <atomic numbers>     one per atom list
    bond <atom>-<atom> <MDL query bond type>          one per query bond
    end

Run once with Debian's python3-rdkit (/usr/bin/python3 make_rdkit_queries.py).
"""

import os
import re

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

RDLogger.DisableLog("rdApp.*")

HERE = os.path.dirname(os.path.abspath(__file__))
SMARTS = [
    "[C,N,O]1=CC=C[c,n]c1-[#6]~[#7]",
    "[!#6;!#7]-,=[C,N]~[#8]-,:[F,Cl,Br,I]",
    "[S,P,Se]-,=[C,N,O,Si]",
]
# RDKit's own names of the query bond kinds, as the MDL types.
BOND_QUERIES = {"SingleOrDoubleBond": 5, "SingleOrAromaticBond": 6, "DoubleOrAromaticBond": 7, "BondNull": 8}

blocks = []
for smarts in SMARTS:
    query = Chem.MolFromSmarts(smarts)
    query.UpdatePropertyCache(strict=False)
    AllChem.Compute2DCoords(query)
    blocks.append(Chem.MolToMolBlock(query))
with open(os.path.join(HERE, "rdkit_queries.sdf"), "w") as sdf:
    sdf.write("$$$$\n".join(blocks) + "$$$$\n")

lines = []
supplier = Chem.SDMolSupplier(os.path.join(HERE, "rdkit_queries.sdf"), sanitize=False)
for number, mol in enumerate(supplier, 1):
    mol.UpdatePropertyCache(strict=False)
    lines.append("record %d" % number)
    for atom in mol.GetAtoms():
        smarts = atom.GetSmarts()
        numbers = [int(n) for n in re.findall(r"#(\d+)", smarts)]
        if atom.HasQuery() and len(numbers) > 1:
            negated = "!" in smarts
            lines.append("list %d %s %s" % (atom.GetIdx() + 1, "T" if negated else "F",
                                            " ".join(str(n) for n in numbers)))
    for bond in mol.GetBonds():
        kind = BOND_QUERIES.get(bond.DescribeQuery().split()[0]) if bond.HasQuery() else None
        if kind is not None:
            lines.append("bond %d-%d %d" % (bond.GetBeginAtomIdx() + 1, bond.GetEndAtomIdx() + 1, kind))
    lines.append("end")
with open(os.path.join(HERE, "rdkit_queries.txt"), "w") as out:
    out.write("\n".join(lines) + "\n")
