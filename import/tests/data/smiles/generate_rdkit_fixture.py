#!/usr/bin/python3
"""Writes rdkit.txt: what RDKit reads from every line of the SMILES files here.

Run once by hand (python3-rdkit); the tests only read the fixture. It also
writes 102Uridine_rdkit.smi: RDKit's own SMILES of the oligonucleotide, whose
ring numbers stay below 100 (the original's "%(100)" are not in the grammar). Atoms are
numbered as the parser numbers them: a bracket atom's hydrogens follow it.

Per line:
  mol <file> <line>
  text <the whole line>
  name <the text after the SMILES>
  atom <element> <charge> <isotope> <aromatic> <bracket H> <in ring> <implicit H outside brackets, -1 unknown>
  bond <atom> <atom> <type 1 2 3 4>
  chiral <atom> <1 anticlockwise, 2 clockwise> <neighbours in RDKit's bond order, hydrogens explicit>
  ez <atom> <atom> <higher-ranked neighbour of each> <E or Z>
  end
"""
import os
from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
HERE = os.path.dirname(os.path.abspath(__file__))
FILES = ["drugs.smi", "bzr.smi", "Steffen_PubChem.smi", "102Uridine.smi", "102Uridine_rdkit.smi", "first_500.smi",
         "records.smi"]
TYPES = {Chem.BondType.SINGLE: 1, Chem.BondType.DOUBLE: 2, Chem.BondType.TRIPLE: 3, Chem.BondType.AROMATIC: 4}


def bracket_hydrogens(atom):
    return atom.GetNumExplicitHs() if atom.GetNoImplicit() else 0


def describe(name, number, line, out):
    parts = line.split(None, 1)
    smiles = parts[0]
    mol = Chem.MolFromSmiles(smiles, sanitize=False)
    if mol is None:
        return
    ours = []
    n = 1
    for atom in mol.GetAtoms():
        ours.append(n)
        n += 1 + bracket_hydrogens(atom)
    sane = Chem.MolFromSmiles(smiles)
    Chem.FastFindRings(mol)
    out.append(f"mol {name} {number}")
    out.append(f"text {line}")
    out.append(f"name {parts[1].strip() if len(parts) > 1 else ''}")
    for atom in mol.GetAtoms():
        implicit = -1
        if sane is not None and not atom.GetNoImplicit():
            implicit = sane.GetAtomWithIdx(atom.GetIdx()).GetTotalNumHs()
        h = bracket_hydrogens(atom)
        out.append(f"atom {atom.GetAtomicNum()} {atom.GetFormalCharge()} {atom.GetIsotope()} "
                   f"{int(atom.GetIsAromatic())} {h} {int(atom.IsInRing())} {implicit}")
        for _ in range(h):
            out.append("atom 1 0 0 0 0 0 -1")
    for atom in mol.GetAtoms():
        for k in range(bracket_hydrogens(atom)):
            out.append(f"bond {ours[atom.GetIdx()]} {ours[atom.GetIdx()] + 1 + k} 1")
    for bond in mol.GetBonds():
        out.append(f"bond {ours[bond.GetBeginAtomIdx()]} {ours[bond.GetEndAtomIdx()]} "
                   f"{TYPES.get(bond.GetBondType(), 0)}")
    mol.UpdatePropertyCache(strict=False)
    full = Chem.AddHs(mol)
    for atom in full.GetAtoms():
        tag = atom.GetChiralTag()
        if tag not in (Chem.ChiralType.CHI_TETRAHEDRAL_CCW, Chem.ChiralType.CHI_TETRAHEDRAL_CW):
            continue
        i = atom.GetIdx()
        if bracket_hydrogens(mol.GetAtomWithIdx(i)) > 1:
            continue
        neighbours = []
        for bond in atom.GetBonds():
            j = bond.GetOtherAtomIdx(i)
            neighbours.append(ours[j] if j < mol.GetNumAtoms() else ours[i] + 1)
        hand = 1 if tag == Chem.ChiralType.CHI_TETRAHEDRAL_CCW else 2
        out.append(f"chiral {ours[i]} {hand} " + " ".join(map(str, neighbours)))
    if sane is not None:
        Chem.AssignStereochemistry(sane, cleanIt=True, force=True)
        for bond in sane.GetBonds():
            if bond.GetStereo() not in (Chem.BondStereo.STEREOE, Chem.BondStereo.STEREOZ):
                continue
            ends = [bond.GetBeginAtom(), bond.GetEndAtom()]
            high = []
            for end, other in ((ends[0], ends[1]), (ends[1], ends[0])):
                ranked = [(int(a.GetProp("_CIPRank")), a.GetIdx()) for a in end.GetNeighbors()
                          if a.GetIdx() != other.GetIdx()]
                high.append(max(ranked)[1])
            label = "E" if bond.GetStereo() == Chem.BondStereo.STEREOE else "Z"
            out.append(f"ez {ours[ends[0].GetIdx()]} {ours[ends[1].GetIdx()]} "
                       f"{ours[high[0]]} {ours[high[1]]} {label}")
    out.append("end")


def write_uridine():
    with open(os.path.join(HERE, "102Uridine.smi")) as f:
        mol = Chem.MolFromSmiles(f.read().split()[0])
    with open(os.path.join(HERE, "102Uridine_rdkit.smi"), "w") as f:
        f.write(Chem.MolToSmiles(mol) + " 102Uridine\n")


def main():
    write_uridine()
    out = []
    for name in FILES:
        with open(os.path.join(HERE, name)) as f:
            for number, line in enumerate(f, 1):
                line = line.rstrip("\r\n")
                if line.strip():
                    describe(name, number, line, out)
    with open(os.path.join(HERE, "rdkit.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
