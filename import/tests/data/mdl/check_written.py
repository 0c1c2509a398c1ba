#!/usr/bin/python3
"""Checks that RDKit and Open Babel read written.sdf, the writer's output for
a selection of the records here, as they read the records it was written
from, and writes what it found to written_check.txt. Run once with Debian's
python3-rdkit and python3-openbabel (/usr/bin/python3) whenever written.sdf
changes (the test TheWrittenFormCheckedWithOtherProgramsIsWhatIsWritten says
when).

The selection (as the test makes it): every record of the molfiles and the
first three of each SD file, files in the order of their names, V3000 records
left out. Compared per record: elements, formal charges, coordinates (to
1e-4), bonds with their orders, and the data items; RDKit reads with
removeHs=False and sanitize=False.
"""

import glob
import os

from openbabel import openbabel, pybel
from rdkit import Chem, RDLogger

HERE = os.path.dirname(os.path.abspath(__file__))


def v2000_indices(path):
    """The places of the V2000 records of a file."""
    places = []
    record = []
    number = 0
    with open(path, encoding="latin-1") as f:
        lines = f.read().splitlines() + ["$$$$"]
    for line in lines:
        if line != "$$$$":
            record.append(line)
            continue
        if any(x.strip() for x in record):
            if len(record) > 3 and "V3000" not in record[3]:
                places.append(number)
            number += 1
        record = []
    return places


def selection():
    """(file, record index) of every record written, in order."""
    chosen = []
    for path in sorted(glob.glob(os.path.join(HERE, "*.mol")) + glob.glob(os.path.join(HERE, "*.sdf"))):
        name = os.path.basename(path)
        if name == "written.sdf":
            continue
        places = v2000_indices(path)
        if name.endswith(".sdf"):
            places = places[:3]
        chosen += [(name, i) for i in places]
    return chosen


def rdkit_view(mol):
    atoms = [(a.GetAtomicNum(), a.GetFormalCharge()) for a in mol.GetAtoms()]
    coords = [tuple(round(c, 4) for c in p) for p in mol.GetConformer().GetPositions()]
    bonds = sorted((min(b.GetBeginAtomIdx(), b.GetEndAtomIdx()), max(b.GetBeginAtomIdx(), b.GetEndAtomIdx()),
                    str(b.GetBondType())) for b in mol.GetBonds())
    data = {k: mol.GetProp(k).strip() for k in mol.GetPropNames()}
    return {"atoms": atoms, "coords": coords, "bonds": bonds, "data": data}


def openbabel_view(mol):
    ob = mol.OBMol
    atoms = [(a.GetAtomicNum(), a.GetFormalCharge()) for a in openbabel.OBMolAtomIter(ob)]
    coords = [(round(a.GetX(), 4), round(a.GetY(), 4), round(a.GetZ(), 4)) for a in openbabel.OBMolAtomIter(ob)]
    bonds = sorted((min(b.GetBeginAtomIdx(), b.GetEndAtomIdx()), max(b.GetBeginAtomIdx(), b.GetEndAtomIdx()),
                    b.GetBondOrder()) for b in openbabel.OBMolBondIter(ob))
    data = {k: str(v).strip() for k, v in mol.data.items()}
    return {"atoms": atoms, "coords": coords, "bonds": bonds, "data": data}


def differences(original, written):
    found = []
    for key in ("atoms", "coords", "bonds", "data"):
        if original[key] != written[key]:
            if key == "atoms":
                diff = [(i + 1, a, b) for i, (a, b) in enumerate(zip(original[key], written[key])) if a != b]
                found.append(f"atoms (place, original, written): {diff}")
            elif key == "data":
                keys = sorted(set(original[key]) ^ set(written[key])) + sorted(
                    k for k in set(original[key]) & set(written[key]) if original[key][k] != written[key][k])
                found.append(f"data items differ: {keys}")
            else:
                found.append(f"{key} differ")
    return found


def main():
    RDLogger.DisableLog("rdApp.*")
    pybel.ob.obErrorLog.SetOutputLevel(0)
    chosen = selection()
    written_path = os.path.join(HERE, "written.sdf")
    readers = {
        "RDKit": (lambda path: list(Chem.SDMolSupplier(path, removeHs=False, sanitize=False)), rdkit_view),
        "Open Babel": (lambda path: list(pybel.readfile("sdf", path)), openbabel_view),
    }
    report = [f"{len(chosen)} records written to written.sdf"]
    for name, (read, view) in readers.items():
        written = read(written_path)
        originals = {}
        same = 0
        lines = []
        if len(written) != len(chosen):
            lines.append(f"  {len(written)} records read from written.sdf")
        for (file, index), mol in zip(chosen, written):
            if file not in originals:
                originals[file] = read(os.path.join(HERE, file))
            found = differences(view(originals[file][index]), view(mol))
            if found:
                lines.append(f"  {file} record {index + 1}: " + "; ".join(found))
            else:
                same += 1
        report.append(f"{name}: {same} of {len(chosen)} records read alike")
        report += lines
    with open(os.path.join(HERE, "written_check.txt"), "w") as f:
        f.write("\n".join(report) + "\n")
    print("\n".join(report))


if __name__ == "__main__":
    main()
