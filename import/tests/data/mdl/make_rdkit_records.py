#!/usr/bin/python3
"""Writes rdkit_records.txt: every record of the molfiles and SD files beside
this script as RDKit reads it, SDMolSupplier(F, removeHs=False, sanitize=False).
Run once with Debian's python3-rdkit (/usr/bin/python3); the MOL reader's tests
compare their reading with it.

One block per record:
    record <file> <number>
    title <first line>
    v3000                          the record is a V3000 one (the reader skips it)
    atoms <count> then, per atom, <symbol as written>:<atomic number>
    charges <formal charge per atom>
    sums <x> <y> <z>               the coordinates added up
    bonds <count> then, per bond, <atom>-<atom>:<MDL bond type as read here>
    item <name><TAB><value>        one per data item with a value
    end
Values have their line breaks as the two characters backslash and n and no
leading white space. Query bond types (5 to 8) are read as single bonds here,
so they are listed as 1.
"""

import glob
import os

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")

HERE = os.path.dirname(os.path.abspath(__file__))
BOND_TYPES = {
    Chem.BondType.SINGLE: 1,
    Chem.BondType.DOUBLE: 2,
    Chem.BondType.TRIPLE: 3,
    Chem.BondType.AROMATIC: 4,
}


def record_texts(path):
    """The lines of each record, split at the "$$$$" lines."""
    records = [[]]
    with open(path, encoding="latin-1") as f:
        for line in f.read().splitlines():
            if line == "$$$$":
                records.append([])
            else:
                records[-1].append(line)
    return [r for r in records if any(line.strip() for line in r)]


def symbols(lines):
    count = int(lines[3][0:3])
    return [line[31:34].strip() for line in lines[4 : 4 + count]]


def main():
    out = []
    files = sorted(glob.glob(os.path.join(HERE, "*.mol")) + glob.glob(os.path.join(HERE, "*.sdf")))
    for path in files:
        name = os.path.basename(path)
        texts = record_texts(path)
        molecules = list(Chem.SDMolSupplier(path, removeHs=False, sanitize=False))
        assert len(texts) == len(molecules), name
        for number, (lines, mol) in enumerate(zip(texts, molecules), start=1):
            out.append(f"record {name} {number}")
            out.append("title " + lines[0])
            if "V3000" in lines[3]:
                out.append("v3000")
                out.append("end")
                continue
            atoms = mol.GetAtoms()
            out.append(
                f"atoms {mol.GetNumAtoms()} "
                + " ".join(f"{s}:{a.GetAtomicNum()}" for s, a in zip(symbols(lines), atoms))
            )
            out.append("charges " + " ".join(str(a.GetFormalCharge()) for a in atoms))
            positions = mol.GetConformer().GetPositions()
            sums = positions.sum(axis=0) if len(positions) else [0.0, 0.0, 0.0]
            out.append("sums " + " ".join(f"{s:.4f}" for s in sums))
            bonds = [
                f"{b.GetBeginAtomIdx() + 1}-{b.GetEndAtomIdx() + 1}:{BOND_TYPES.get(b.GetBondType(), 1)}"
                for b in mol.GetBonds()
            ]
            out.append(f"bonds {len(bonds)} " + " ".join(bonds))
            for key in mol.GetPropNames():
                value = mol.GetProp(key).replace("\n", "\\n").lstrip()
                if value:
                    out.append(f"item {key}\t{value}")
            out.append("end")
    with open(os.path.join(HERE, "rdkit_records.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
