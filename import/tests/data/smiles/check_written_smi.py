#!/usr/bin/python3
"""Checks that RDKit reads written.smi, the SMILES writer's output for every
record of ../mdl/cdk2.sdf, ../mdl/egfr.sdf and ../mdl/CID_6830.sdf, as the
same molecules as the 3-D records they were written from, stereo included,
and writes what it found to written_smi_check.txt. Run once with Debian's
python3-rdkit whenever written.smi changes (the test
TheWrittenFormCheckedWithRDKitIsWhatIsWritten says when).

Compared per record: RDKit's canonical isomeric SMILES of the record (read
with its hydrogens, stereo assigned from the 3-D coordinates, hydrogens
removed) and of the written line.
"""

import os

from rdkit import Chem, RDLogger

HERE = os.path.dirname(os.path.abspath(__file__))
FILES = ["cdk2.sdf", "egfr.sdf", "CID_6830.sdf"]


def canonical_record(mol):
    Chem.AssignStereochemistryFrom3D(mol)
    return Chem.MolToSmiles(Chem.RemoveHs(mol))


def canonical_line(text):
    mol = Chem.MolFromSmiles(text)
    return None if mol is None else Chem.MolToSmiles(mol)


def main():
    RDLogger.DisableLog("rdApp.*")
    records = []
    for name in FILES:
        for i, mol in enumerate(Chem.SDMolSupplier(os.path.join(HERE, "..", "mdl", name), removeHs=False)):
            records.append((name, i + 1, mol))
    with open(os.path.join(HERE, "written.smi")) as f:
        lines = f.read().splitlines()
    report = [f"{len(records)} records, {len(lines)} lines in written.smi"]
    same = 0
    differences = []
    for (name, number, mol), line in zip(records, lines):
        smiles = line.split(" ", 1)[0]
        if mol is None:
            differences.append(f"  {name} record {number}: RDKit cannot read the record")
            continue
        expected = canonical_record(mol)
        got = canonical_line(smiles)
        if got == expected:
            same += 1
            continue
        if got is None:
            differences.append(f"  {name} record {number}: RDKit cannot read the line")
            continue
        flat = Chem.MolToSmiles(Chem.MolFromSmiles(expected), isomericSmiles=False)
        kind = "stereo differs" if Chem.MolToSmiles(Chem.MolFromSmiles(got), isomericSmiles=False) == flat \
            else "another molecule"
        differences.append(f"  {name} record {number}: {kind}: record {expected} written {got}")
    report.append(f"RDKit: {same} of {len(records)} records read alike")
    report += differences
    with open(os.path.join(HERE, "written_smi_check.txt"), "w") as f:
        f.write("\n".join(report) + "\n")
    print("\n".join(report))


if __name__ == "__main__":
    main()
