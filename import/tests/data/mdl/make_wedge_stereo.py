#!/usr/bin/python3
"""Writes wedge_stereo.txt: for every wedged stereo centre of the V2000 files
below, the handedness that RDKit's 3-D embedding of the record gives it. Run
once with Debian's python3-rdkit (/usr/bin/python3); the import tests convert
the same flat records to 3-D and compare.

A wedged centre is the first atom of a solid or hashed wedge bond to which
RDKit assigns a tetrahedral chirality and which has at least three atoms
bonded in the file. One line per centre:
    centre <file> <record> <atoms> <centre> <n1> <n2> <n3> <sign>
numbers from 1 in file order; <atoms> is the record's atom count, n1..n3 the
centre's first three neighbours by number, and <sign> (+1 or -1) the sign of
(n1 - c) . ((n2 - c) x (n3 - c)) in the embedding. Records that RDKit cannot
embed are left out.
"""

import os

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

RDLogger.DisableLog("rdApp.*")

HERE = os.path.dirname(os.path.abspath(__file__))
FILES = ["largemol.mol", "pubchem.200.sdf"]


def signed_volume(conf, c, a, b, d):
    p = conf.GetAtomPosition(c)
    u = conf.GetAtomPosition(a) - p
    v = conf.GetAtomPosition(b) - p
    w = conf.GetAtomPosition(d) - p
    return u.DotProduct(v.CrossProduct(w))


def wedge_starts(block):
    """The first atoms (from 0) of the bonds with stereo 1 (solid) or 6
    (hashed) in a V2000 record's text."""
    lines = block.split("\n")
    atoms = int(lines[3][0:3])
    bonds = int(lines[3][3:6])
    starts = []
    for line in lines[4 + atoms:4 + atoms + bonds]:
        if int(line[9:12]) in (1, 6):
            starts.append(int(line[0:3]) - 1)
    return starts


def centres(mol, block):
    found = []
    for start in wedge_starts(block):
        atom = mol.GetAtomWithIdx(start)
        if atom.GetChiralTag() not in (Chem.ChiralType.CHI_TETRAHEDRAL_CW, Chem.ChiralType.CHI_TETRAHEDRAL_CCW):
            continue
        if atom.GetDegree() < 3 or atom.GetIdx() in found:
            continue
        found.append(atom.GetIdx())
    return sorted(found)


def main():
    lines = []
    for name in FILES:
        with open(os.path.join(HERE, name)) as f:
            blocks = f.read().split("$$$$\n")
        for number, block in enumerate(blocks, start=1):
            if "M  END" not in block:
                continue
            mol = Chem.MolFromMolBlock(block, removeHs=False)
            if mol is None:
                continue
            wanted = centres(mol, block)
            if not wanted:
                continue
            with_h = Chem.AddHs(mol)
            params = AllChem.ETKDGv3()
            params.randomSeed = 7
            # Large records embed only from random coordinates.
            params.useRandomCoords = True
            if AllChem.EmbedMolecule(with_h, params) != 0:
                continue
            conf = with_h.GetConformer()
            for c in wanted:
                neighbours = sorted(n.GetIdx() for n in mol.GetAtomWithIdx(c).GetNeighbors())[:3]
                volume = signed_volume(conf, c, *neighbours)
                sign = 1 if volume > 0 else -1
                lines.append("centre %s %d %d %d %d %d %d %+d" % (name, number, mol.GetNumAtoms(), c + 1,
                                                                 neighbours[0] + 1, neighbours[1] + 1,
                                                                 neighbours[2] + 1, sign))
    with open(os.path.join(HERE, "wedge_stereo.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")


main()
