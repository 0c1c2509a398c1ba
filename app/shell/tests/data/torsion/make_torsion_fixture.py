#!/usr/bin/python3
# Writes butylcyclopropylbenzene.mol (RDKit 3-D coordinates, hydrogens
# included) and torsion.txt: the dihedral C4-C3-C2-C1 of its butyl chain
# (1-based atom numbers of the file) and every atom's position after RDKit
# turned that dihedral by +90 and by -90 degrees. RDKit moves the side of the
# last atom, here the smaller one (C1 and its hydrogens). Run once by hand
# (Debian python3-rdkit); the test reads the files, never RDKit.
from rdkit import Chem
from rdkit.Chem import AllChem, rdMolTransforms

mol = Chem.AddHs(Chem.MolFromSmiles("CCCCc1ccc(cc1)C1CC1"))
AllChem.EmbedMolecule(mol, randomSeed=7)
AllChem.MMFFOptimizeMolecule(mol)
Chem.MolToMolFile(mol, "butylcyclopropylbenzene.mol")
# Turned from the file's own rounded coordinates.
mol = Chem.MolFromMolFile("butylcyclopropylbenzene.mol", removeHs=False)

i, j, k, l = 3, 2, 1, 0  # 0-based
conf = mol.GetConformer()
start = rdMolTransforms.GetDihedralDeg(conf, i, j, k, l)
with open("torsion.txt", "w") as out:
    out.write("# rdkit %s: dihedral atoms (1-based), then its value in degrees\n" % Chem.rdBase.rdkitVersion)
    out.write("%d %d %d %d %.6f\n" % (i + 1, j + 1, k + 1, l + 1, start))
    for turn in (90.0, -90.0):
        turned = Chem.Conformer(conf)
        rdMolTransforms.SetDihedralDeg(turned, i, j, k, l, start + turn)
        out.write("turn %.1f dihedral %.6f\n" % (turn, rdMolTransforms.GetDihedralDeg(turned, i, j, k, l)))
        for a in range(mol.GetNumAtoms()):
            p = turned.GetAtomPosition(a)
            out.write("%.6f %.6f %.6f\n" % (p.x, p.y, p.z))
