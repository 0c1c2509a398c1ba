#!/usr/bin/python3
"""Writes charged_atoms.sdf and charged_atoms_rdkit.txt: aromatic ions and
charged atoms as Kekule molfiles without hydrogens, and what RDKit says of
each record as it reads it back. Run once by hand with Debian's python3-rdkit;
the tests read both files and never run RDKit:
    /usr/bin/python3 charged_atoms_rdkit.py

Per record of the SD file, one line of tab-separated fields:
  name      the record's title
  atoms     per heavy atom in file order: element, RDKit's hydrogens (its
            implicit ones as it reads the record) and the verdict of a valence
            check before hydrogens are added: "under" when RDKit gives the
            atom hydrogens, "over" when RDKit refuses the atom's valence,
            "ok" otherwise; blank-separated element:hydrogens:verdict
  formula   RDKit's formula of the record, or "-" when RDKit refuses it
  smiles    the SMILES the program's writer gives the record as read, its
            hydrogens implicit, which RDKit reads to the same formula, or "-"
            when RDKit refuses the record (the writer appends the title)
  drawn     the same with the hydrogens added by the program
  gasteiger RDKit's Gasteiger charges summed over the record with its
            hydrogens, or "-" where the program's charge model does not place
            a formal charge: an element without a parameter row, or a charge
            on an atom other than C, N, O and the anion of S
"""

import math
import pathlib

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem, rdMolDescriptors

HERE = pathlib.Path(__file__).resolve().parent
RDLogger.DisableLog("rdApp.*")

# Elements with a Gasteiger parameter row in the program.
WITH_ROW = {1, 6, 7, 8, 9, 13, 15, 16, 17, 35, 53}


def charge_placed(atom):
    """Whether the program's Gasteiger group codes place the atom's formal charge."""
    return atom.GetAtomicNum() in (6, 7, 8) or (atom.GetAtomicNum() == 16 and atom.GetFormalCharge() < 0)


# name, SMILES RDKit builds the record from, the program's SMILES of the
# record as read, and with its hydrogens added
CASES = [
    # aromatic ions, and rings with a lone-pair donor
    ("cyclopropenylium", "[cH+]1cc1", "[cH+]1cc1", "[H][c+]1c([H])c1[H]"),
    ("tropylium", "[cH+]1cccccc1", "[cH+]1cccccc1", "[H][c+]1c([H])c([H])c([H])c([H])c([H])c1[H]"),
    ("cyclopentadienide", "[cH-]1cccc1", "[cH-]1cccc1", "[H][c-]1c([H])c([H])c([H])c1[H]"),
    ("pyridinium", "c1cc[nH+]cc1", "c1cc[nH+]cc1", "[H]c1c([H])c([H])[n+]([H])c([H])c1[H]"),
    ("imidazolium", "c1c[nH+]c[nH]1", "c1[nH]c[nH+]c1", "[H]c1n([H])c([H])[n+]([H])c1[H]"),
    ("N-methylpyridinium", "C[n+]1ccccc1", "C[n+]1ccccc1", "[H]C([H])([H])[n+]1c([H])c([H])c([H])c([H])c1[H]"),
    ("pyrrole", "c1cc[nH]c1", "c1c[nH]cc1", "[H]c1c([H])n([H])c([H])c1[H]"),
    ("furan", "c1ccoc1", "c1cocc1", "[H]c1c([H])oc([H])c1[H]"),
    ("thiophene", "c1ccsc1", "c1c[s]cc1", "[H]c1c([H])[s]c([H])c1[H]"),
    ("naphthalene", "c1ccc2ccccc2c1", "c1cc2c(cccc2)cc1", "[H]c1c([H])c2c(c([H])c([H])c([H])c2[H])c([H])c1[H]"),
    # charged carbon
    ("methyl-cation", "[CH3+]", "[CH3+]", "[H][C+]([H])[H]"),
    ("isopropyl-cation", "C[CH+]C", "C[CH+]C", "[H]C([H])([H])[C+]([H])C([H])([H])[H]"),
    ("tert-butyl-cation", "C[C+](C)C", "C[C+](C)C", "[H]C([H])([H])[C+](C([H])([H])[H])C([H])([H])[H]"),
    ("methyl-anion", "[CH3-]", "[CH3-]", "[H][C-]([H])[H]"),
    ("tert-butyl-anion", "C[C-](C)C", "C[C-](C)C", "[H]C([H])([H])[C-](C([H])([H])[H])C([H])([H])[H]"),
    # right of carbon
    ("ammonium", "[NH4+]", "[NH4+]", "[H][N+]([H])([H])[H]"),
    ("tetramethylammonium", "C[N+](C)(C)C", "C[N+](C)(C)C", "[H]C([H])([H])[N+](C([H])([H])[H])(C([H])([H])[H])C([H])([H])[H]"),
    ("amide-anion", "[NH2-]", "[NH2-]", "[H][N-][H]"),
    ("hydronium", "[OH3+]", "[OH3+]", "[H][O+]([H])[H]"),
    ("hydroxide", "[OH-]", "[OH-]", "[O-][H]"),
    ("acetate", "CC(=O)[O-]", "CC([O-])=O", "O=C([O-])C([H])([H])[H]"),
    ("methanethiolate", "C[S-]", "C[S-]", "[S-]C([H])([H])[H]"),
    ("trimethylsulfonium", "C[S+](C)C", "C[S+](C)C", "[H]C([H])([H])[S+](C([H])([H])[H])C([H])([H])[H]"),
    ("tetramethylphosphonium", "C[P+](C)(C)C", "C[P+](C)(C)C", "[H]C([H])([H])[P+](C([H])([H])[H])(C([H])([H])[H])C([H])([H])[H]"),
    ("chloride", "[Cl-]", "[Cl-]", "[Cl-]"),
    # left of carbon: boron, aluminium, the s block
    ("borane", "[BH3]", "[BH3]", "[H][B]([H])[H]"),
    ("trimethylborane", "CB(C)C", "C[B](C)C", "[H]C([H])([H])[B](C([H])([H])[H])C([H])([H])[H]"),
    ("borohydride", "[BH4-]", "[BH4-]", "[H][B-]([H])([H])[H]"),
    ("tetrafluoroborate", "F[B-](F)(F)F", "[F][B-]([F])([F])[F]", "[F][B-]([F])([F])[F]"),
    ("boron-cation", "[BH2+]", "[BH2+]", "[H][B+][H]"),
    ("aluminium-hydride", "[AlH4-]", "[AlH4-]", "[H][Al-]([H])([H])[H]"),
    ("lithium-ion", "[Li+]", "[Li+]", "[Li+]"),
    ("sodium-ion", "[Na+]", "[Na+]", "[Na+]"),
    ("magnesium-ion", "[Mg+2]", "[Mg++]", "[Mg++]"),
    ("calcium-ion", "[Ca+2]", "[Ca++]", "[Ca++]"),
    # metals of the d and f blocks
    ("iron-3-ion", "[Fe+3]", "[Fe+3]", "[Fe+3]"),
    ("copper-1-ion", "[Cu+]", "[Cu+]", "[Cu+]"),
    ("cerium-ion", "[Ce+3]", "[Ce+3]", "[Ce+3]"),
    ("iron-pentacarbonyl", "O=C=[Fe](=C=O)(=C=O)(=C=O)=C=O", "O=C=[Fe](=C=O)(=C=O)(=C=O)=C=O", "O=C=[Fe](=C=O)(=C=O)(=C=O)=C=O"),
    ("dimethylzinc", "C[Zn]C", "C[Zn]C", "[H]C([H])([H])[Zn]C([H])([H])[H]"),
    # beyond the valence: RDKit refuses these
    ("pentavalent-carbon", "CC(C)(C)(C)C", "-", "-"),
    ("carbanion-four-bonds", "C[C-](C)(C)C", "-", "-"),
    ("oxonium-four-bonds", "C[O+](C)(C)C", "-", "-"),
    ("neutral-boron-four-bonds", "CB(C)(C)C", "-", "-"),
    ("neutral-nitrogen-four-bonds", "CN(C)(C)C", "-", "-"),
    ("sodium-ion-bonded", "C[Na+]", "-", "-"),
]


def record(name, smiles):
    """The record's molfile: Kekule bonds, 2-D coordinates, no hydrogens."""
    mol = Chem.MolFromSmiles(smiles, sanitize=False)
    mol.UpdatePropertyCache(strict=False)
    Chem.FastFindRings(mol)
    if not Chem.DetectChemistryProblems(mol):
        Chem.SanitizeMol(mol)
        Chem.Kekulize(mol, clearAromaticFlags=True)
    for atom in mol.GetAtoms():
        atom.SetNoImplicit(False)
        atom.SetNumExplicitHs(0)
    AllChem.Compute2DCoords(mol)
    mol.SetProp("_Name", name)
    return Chem.MolToMolBlock(mol, kekulize=False)


def describe(block, name, smiles, drawn):
    """What RDKit reads from the record: per atom, hydrogens and verdict."""
    mol = Chem.MolFromMolBlock(block, sanitize=False, removeHs=False)
    mol.UpdatePropertyCache(strict=False)
    problems = Chem.DetectChemistryProblems(mol)
    over = {p.GetAtomIdx() for p in problems if p.GetType() == "AtomValenceException"}
    assert len(problems) == len(over), (name, [p.Message() for p in problems])
    atoms = []
    for atom in mol.GetAtoms():
        hydrogens = 0 if atom.GetIdx() in over else atom.GetTotalNumHs()
        verdict = "over" if atom.GetIdx() in over else "under" if hydrogens > 0 else "ok"
        atoms.append("%s:%d:%s" % (atom.GetSymbol(), hydrogens, verdict))
    if over:
        assert smiles == "-" and drawn == "-", name
        return [name, " ".join(atoms), "-", "-", "-", "-"]

    Chem.SanitizeMol(mol)
    formula = rdMolDescriptors.CalcMolFormula(mol)
    assert formula == rdMolDescriptors.CalcMolFormula(Chem.MolFromSmiles(CASE_SMILES[name])), name
    for text in (smiles, drawn):
        written = Chem.MolFromSmiles(text)
        assert written is not None, (name, text)
        assert rdMolDescriptors.CalcMolFormula(written) == formula, (name, text, formula)

    gasteiger = "-"
    charged = [a for a in mol.GetAtoms() if a.GetFormalCharge() != 0]
    if all(a.GetAtomicNum() in WITH_ROW for a in mol.GetAtoms()) and all(charge_placed(a) for a in charged):
        AllChem.ComputeGasteigerCharges(mol, nIter=50)
        total = sum(a.GetDoubleProp("_GasteigerCharge") + a.GetDoubleProp("_GasteigerHCharge")
                    for a in mol.GetAtoms())
        if math.isfinite(total):
            gasteiger = "%.4f" % total
    return [name, " ".join(atoms), formula, smiles, drawn, gasteiger]


CASE_SMILES = {name: smiles for name, smiles, _, _ in CASES}


def main():
    blocks = [record(name, smiles) for name, smiles, _, _ in CASES]
    (HERE / "charged_atoms.sdf").write_text("".join(block + "$$$$\n" for block in blocks))
    lines = ["# name\tatoms (element:hydrogens:verdict)\tformula\tsmiles\tdrawn\tgasteiger sum"]
    for block, (name, _, written, drawn) in zip(blocks, CASES):
        lines.append("\t".join(describe(block, name, written, drawn)))
    (HERE / "charged_atoms_rdkit.txt").write_text("\n".join(lines) + "\n")


main()
