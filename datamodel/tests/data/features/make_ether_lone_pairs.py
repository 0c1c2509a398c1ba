#!/usr/bin/python3
"""Writes ether_lone_pairs.txt: for ether oxygens of a few molecules embedded
by RDKit with a fixed seed, the oxygen, its two heavy neighbours and the two
lone-pair directions of RDKit's FeatDirUtilsRD.GetAcceptor2FeatVects, as unit
vectors. Run once with Debian's python3-rdkit:

    /usr/bin/python3 make_ether_lone_pairs.py > ether_lone_pairs.txt
"""

from rdkit import Chem
from rdkit.Chem import AllChem
from rdkit.Chem.Features import FeatDirUtilsRD

MOLECULES = [("dimethyl_ether", "COC"), ("diethyl_ether", "CCOCC"), ("tetrahydrofuran", "C1CCOC1"),
             ("anisole", "COc1ccccc1"), ("dioxane", "C1COCCO1"), ("methyl_acetate", "COC(C)=O")]


def unit(v):
    v = Chem.rdGeometry.Point3D(v.x, v.y, v.z)
    v.Normalize()
    return v


def main():
    print("# name  O xyz  neighbour 1 xyz  neighbour 2 xyz  lone pair 1 unit  lone pair 2 unit")
    for name, smiles in MOLECULES:
        mol = Chem.AddHs(Chem.MolFromSmiles(smiles))
        AllChem.EmbedMolecule(mol, randomSeed=61)
        conf = mol.GetConformer()
        for atom in mol.GetAtoms():
            heavy = [n for n in atom.GetNeighbors() if n.GetAtomicNum() > 1]
            if atom.GetAtomicNum() != 8 or len(heavy) != 2 or atom.GetTotalNumHs() != 0:
                continue
            vectors, _ = FeatDirUtilsRD.GetAcceptor2FeatVects(conf, [atom.GetIdx()])
            centre = conf.GetAtomPosition(atom.GetIdx())
            points = [centre] + [conf.GetAtomPosition(n.GetIdx()) for n in heavy]
            pairs = [unit(end - start) for start, end in vectors]
            numbers = [c for p in points + pairs for c in (p.x, p.y, p.z)]
            print(name, " ".join("%.6f" % c for c in numbers))


if __name__ == "__main__":
    main()
