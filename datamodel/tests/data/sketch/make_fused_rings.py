"""Writes fused_rings.txt: the products of fusing six-rings onto benzene, as
RDKit sees them with explicit hydrogens. One line per molecule:
name, Hill formula, atoms, bonds, rings (smallest set), bonds in a ring,
aromatic bonds."""
from rdkit import Chem
from rdkit.Chem.rdMolDescriptors import CalcMolFormula

MOLECULES = [
    ("benzene", "c1ccccc1"),
    ("naphthalene", "c1ccc2ccccc2c1"),
    ("anthracene", "c1ccc2cc3ccccc3cc2c1"),
    ("phenanthrene", "c1ccc2c(c1)ccc1ccccc12"),
    ("pyrene", "c1cc2ccc3cccc4ccc(c1)c2c34"),
]

print("# name formula atoms bonds rings ring-bonds aromatic-bonds")
for name, smiles in MOLECULES:
    mol = Chem.AddHs(Chem.MolFromSmiles(smiles))
    ring_bonds = sum(1 for bond in mol.GetBonds() if bond.IsInRing())
    aromatic_bonds = sum(1 for bond in mol.GetBonds() if bond.GetIsAromatic())
    print(name, CalcMolFormula(mol), mol.GetNumAtoms(), mol.GetNumBonds(),
          mol.GetRingInfo().NumRings(), ring_bonds, aromatic_bonds)
