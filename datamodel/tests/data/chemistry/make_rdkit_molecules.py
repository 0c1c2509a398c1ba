#!/usr/bin/python3
"""Writes rdkit_molecules.txt: small molecules as RDKit sees them.

Run once with Debian's python3-rdkit (/usr/bin/python3 make_rdkit_molecules.py >
rdkit_molecules.txt); the tests read the output and need neither RDKit nor
this script.

Each molecule: its hydrogens made explicit, coordinates from a fixed-seed
embedding, and per atom the hybridization, the number of hydrogens (as the
stripped molecule's implicit count), the formal charge and the CIP label;
per molecule the formula, MolWt and ExactMolWt. Where the rules of the model
differ from RDKit's on purpose, the row carries a mark and the model's value:
  mark <atom> <hybridization> <reason>
  weightmark <weight> <reason>
  exactmark <exact weight> <reason>
"""

from rdkit import Chem, rdBase
from rdkit.Chem import AllChem, Descriptors, rdCIPLabeler, rdMolDescriptors

MOLECULES = [
    ("methane", "C"),
    ("ammonium", "[NH4+]"),
    ("hydroxide", "[OH-]"),
    ("acetone", "CC(C)=O"),
    ("acetylene", "C#C"),
    ("benzene", "c1ccccc1"),
    ("dmso", "CS(C)=O"),
    ("ethanol", "CCO"),
    ("chfclbr", "F[C@H](Cl)Br"),
    ("alanine", "C[C@H](N)C(=O)O"),
]

# (molecule, atom index): the model's hybridization and why it differs.
HYBRIDIZATION_MARKS = {
    ("dmso", 1): ("SP2", "sulfoxide S: one double bond gives Sp2"),
    ("alanine", 5): ("SP3", "acid OH: an oxygen with two single bonds is Sp3"),
}

# The model's table weighs oxygen 16.0 where RDKit has 15.999.
MODEL_WEIGHTS = {8: 16.0}

BOND_TYPES = {
    Chem.BondType.SINGLE: 1,
    Chem.BondType.AROMATIC: 3,
    Chem.BondType.DOUBLE: 4,
    Chem.BondType.TRIPLE: 6,
}

SEED = 0x5EED


def model_weight(mol):
    table = Chem.GetPeriodicTable()
    return sum(MODEL_WEIGHTS.get(a.GetAtomicNum(), table.GetAtomicWeight(a.GetAtomicNum()))
               for a in mol.GetAtoms())


def model_exact_weight(mol):
    table = Chem.GetPeriodicTable()
    return sum(table.GetMostCommonIsotopeMass(a.GetAtomicNum()) for a in mol.GetAtoms())


def main():
    print("# Small molecules as RDKit %s sees them; written by make_rdkit_molecules.py." % rdBase.rdkitVersion)
    print("# molecule <name> <smiles>; formula; weights <MolWt> <ExactMolWt>;")
    print("# atom <index> <symbol> <charge> <x> <y> <z> <hybridization> <hydrogens> <cip or ->;")
    print("# bond <atom1> <atom2> <type: 1 single, 3 aromatic, 4 double, 6 triple>;")
    print("# mark, weightmark and exactmark: the model's value where its rules differ on purpose.")
    for name, smiles in MOLECULES:
        heavy = Chem.MolFromSmiles(smiles)
        mol = Chem.AddHs(heavy)
        if AllChem.EmbedMolecule(mol, randomSeed=SEED) != 0:
            raise SystemExit("cannot embed " + name)
        if mol.GetNumAtoms() > 1:
            AllChem.MMFFOptimizeMolecule(mol)
        rdCIPLabeler.AssignCIPLabels(mol)
        # The labels must follow from the coordinates as well.
        check = Chem.Mol(mol)
        Chem.AssignStereochemistryFrom3D(check)
        rdCIPLabeler.AssignCIPLabels(check)
        conf = mol.GetConformer()
        print("molecule %s %s" % (name, smiles))
        print("formula %s" % rdMolDescriptors.CalcMolFormula(mol))
        print("weights %.6f %.6f" % (Descriptors.MolWt(mol), Descriptors.ExactMolWt(mol)))
        if any(a.GetAtomicNum() in MODEL_WEIGHTS for a in mol.GetAtoms()):
            print("weightmark %.6f O weight 16: the model's table weighs oxygen 16.0" % model_weight(mol))
        if Chem.GetFormalCharge(mol) != 0:
            print("exactmark %.6f charged: the model counts no electron mass" % model_exact_weight(mol))
        for atom in mol.GetAtoms():
            i = atom.GetIdx()
            p = conf.GetAtomPosition(i)
            hydrogens = heavy.GetAtomWithIdx(i).GetTotalNumHs() if i < heavy.GetNumAtoms() else 0
            cip = atom.GetProp("_CIPCode") if atom.HasProp("_CIPCode") else "-"
            cip3d = check.GetAtomWithIdx(i).GetProp("_CIPCode") if check.GetAtomWithIdx(i).HasProp("_CIPCode") else "-"
            if cip != cip3d:
                raise SystemExit("%s atom %d: %s from the SMILES, %s from 3-D" % (name, i, cip, cip3d))
            print("atom %d %s %d %.4f %.4f %.4f %s %d %s" % (
                i, atom.GetSymbol(), atom.GetFormalCharge(), p.x, p.y, p.z,
                atom.GetHybridization(), hydrogens, cip))
        for bond in mol.GetBonds():
            print("bond %d %d %d" % (bond.GetBeginAtomIdx(), bond.GetEndAtomIdx(), BOND_TYPES[bond.GetBondType()]))
        for (molecule, index), (hybridization, reason) in HYBRIDIZATION_MARKS.items():
            if molecule == name:
                print("mark %d %s %s" % (index, hybridization, reason))
        print("end")


main()
