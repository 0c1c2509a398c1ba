#!/usr/bin/python3
"""Writes charged_hydrogens.txt: the hydrogens RDKit gives charged atoms and
ions drawn without hydrogens, and the SMILES the writer gives them, checked
here to read back in RDKit to the same formula.

Run once by hand with Debian's python3-rdkit; the tests only read the fixture:
    /usr/bin/python3 make_charged_hydrogens.py > charged_hydrogens.txt

Per case, one line of tab-separated fields:
  name
  atoms     element:charge, blank-separated, numbered from 0
  bonds     first-second:order (1 single, 2 double, 3 triple), or "-"
  hydrogens RDKit's implicit hydrogens per atom
  formula   RDKit's formula of the case
  smiles    the writer's SMILES of the case, RDKit's formula of it equal
  gasteiger RDKit's Gasteiger charge per atom, its hydrogens' added, or "-"
"""
from rdkit import Chem
from rdkit.Chem import AllChem, rdMolDescriptors

ORDERS = {1: Chem.BondType.SINGLE, 2: Chem.BondType.DOUBLE, 3: Chem.BondType.TRIPLE}

# name, atoms, bonds, the writer's SMILES, whether Gasteiger charges are listed
CASES = [
    ("ammonium", ["N:1"], [], "[NH4+]", False),
    ("hydronium", ["O:1"], [], "[OH3+]", False),
    ("methyl-cation", ["C:1"], [], "[CH3+]", False),
    ("methyl-anion", ["C:-1"], [], "[CH3-]", False),
    ("borohydride", ["B:-1"], [], "[BH4-]", False),
    ("sodium-ion", ["Na:1"], [], "[Na+]", False),
    ("magnesium-ion", ["Mg:2"], [], "[Mg++]", False),
    ("iron-ion", ["Fe:3"], [], "[Fe+3]", False),
    ("chloride", ["Cl:-1"], [], "[Cl-]", False),
    ("hydroxide", ["O:-1"], [], "[OH-]", False),
    ("amide-anion", ["N:-1"], [], "[NH2-]", False),
    ("calcium-ion", ["Ca:2"], [], "[Ca++]", False),
    ("isopropyl-cation", ["C:0", "C:1", "C:0"], [(0, 1, 1), (1, 2, 1)], "C[CH+]C", True),
    ("methylammonium", ["C:0", "N:1"], [(0, 1, 1)], "C[NH3+]", False),
    ("acetate", ["C:0", "C:0", "O:0", "O:-1"], [(0, 1, 1), (1, 2, 2), (1, 3, 1)], "CC([O-])=O", False),
]


def build(atoms, bonds):
    mol = Chem.RWMol()
    for text in atoms:
        symbol, charge = text.split(":")
        atom = Chem.Atom(symbol)
        atom.SetFormalCharge(int(charge))
        mol.AddAtom(atom)
    for first, second, order in bonds:
        mol.AddBond(first, second, ORDERS[order])
    mol = mol.GetMol()
    Chem.SanitizeMol(mol)
    return mol


def main():
    for name, atoms, bonds, smiles, with_charges in CASES:
        mol = build(atoms, bonds)
        formula = rdMolDescriptors.CalcMolFormula(mol)
        written = Chem.MolFromSmiles(smiles)
        assert written is not None, smiles
        assert rdMolDescriptors.CalcMolFormula(written) == formula, (name, smiles, formula)
        hydrogens = " ".join(str(atom.GetTotalNumHs()) for atom in mol.GetAtoms())
        charges = "-"
        if with_charges:
            AllChem.ComputeGasteigerCharges(mol, nIter=50)
            charges = " ".join(
                "%.4f" % (atom.GetDoubleProp("_GasteigerCharge") + atom.GetDoubleProp("_GasteigerHCharge"))
                for atom in mol.GetAtoms())
        bond_text = " ".join("%d-%d:%d" % bond for bond in bonds) or "-"
        print("\t".join([name, " ".join(atoms), bond_text, hydrogens, formula, smiles, charges]))


main()
