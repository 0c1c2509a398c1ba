#!/usr/bin/python3
"""Writes rings_charges.txt: rings, aromatic bonds and Gasteiger charges of
the records of the SD files here, as RDKit and Open Babel see them.

Run once with Debian's python3-rdkit and python3-openbabel:
    /usr/bin/python3 make_rings_charges.py > rings_charges.txt
"""

import os
import sys

from openbabel import openbabel as ob
from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

FILES = ["cdk2.sdf", "CID_6830.sdf", "01W_ideal.sdf", "pubchem.200.sdf", "egfr.sdf"]
HERE = os.path.dirname(os.path.abspath(__file__))

# Elements with a Gasteiger row.
WITH_ROW = {1, 6, 7, 8, 9, 13, 15, 16, 17, 35, 53}

RDLogger.DisableLog("rdApp.*")
ob.obErrorLog.SetOutputLevel(0)


def special_atoms(mol):
    """Atoms whose charges follow other rules than RDKit's, with the reason."""
    kekule = Chem.Mol(mol)
    Chem.Kekulize(kekule, clearAromaticFlags=True)
    reasons = {}

    def has_pi_bond(atom):
        return any(b.GetBondType() in (Chem.BondType.DOUBLE, Chem.BondType.TRIPLE) for b in atom.GetBonds())

    for atom in kekule.GetAtoms():
        i = atom.GetIdx()
        z = atom.GetAtomicNum()
        if z not in WITH_ROW:
            reasons.setdefault(i, "no-row")
        if atom.GetFormalCharge() != 0:
            reasons.setdefault(i, "formal-charge")
        if z in (7, 16) and atom.GetTotalValence() > 3:
            reasons.setdefault(i, "valence-above-3")
        terminal_oxygens = [n for n in atom.GetNeighbors() if n.GetAtomicNum() == 8 and n.GetTotalDegree() == 1]
        if z in (6, 7, 15) and len(terminal_oxygens) >= 2:
            for n in [atom] + terminal_oxygens:
                reasons.setdefault(n.GetIdx(), "charged-group")
        if z in (7, 8, 16):
            for bond in atom.GetBonds():
                other = bond.GetOtherAtom(atom)
                if bond.GetBondType() == Chem.BondType.SINGLE and has_pi_bond(other):
                    reasons.setdefault(i, "lone-pair-by-pi")
    # The model's rows of such atoms are not RDKit's, and a heteroatom bonded
    # to one passes much of the difference on.
    for i, reason in list(reasons.items()):
        if reason != "lone-pair-by-pi":
            continue
        for other in kekule.GetAtomWithIdx(i).GetNeighbors():
            if other.GetAtomicNum() in (7, 8, 16):
                reasons.setdefault(other.GetIdx(), "lone-pair-by-pi")
    return reasons


def marks(mol):
    """Per atom: the reason of the nearest special atom within two bonds."""
    special = special_atoms(mol)
    distances = Chem.GetDistanceMatrix(mol)
    result = {}
    for i in range(mol.GetNumAtoms()):
        near = [(distances[i][j], j) for j in special if distances[i][j] <= 2]
        if near:
            result[i] = special[min(near)[1]]
    return result


def aromatic_reason(mol):
    """Why the model's aromatic rings may differ from RDKit's, or None.

    The model counts a ring carbon whose only double bond leaves the ring as
    breaking the ring (pyridones, quinolones, uracils), and rings fused to
    such a ring through a double bond of the drawing follow.
    """
    kekule = Chem.Mol(mol)
    Chem.Kekulize(kekule, clearAromaticFlags=True)
    ring_info = mol.GetRingInfo()
    for ring in ring_info.AtomRings():
        if not all(mol.GetAtomWithIdx(i).GetIsAromatic() for i in ring):
            continue
        for i in ring:
            atom = kekule.GetAtomWithIdx(i)
            for bond in atom.GetBonds():
                if bond.GetBondType() == Chem.BondType.DOUBLE and not bond.IsInRing():
                    return "exocyclic-double-bond"
    return None


def openbabel_charges(path):
    """Gasteiger charges of every record by Open Babel, None where the record has no hydrogens."""
    conversion = ob.OBConversion()
    conversion.SetInFormat("sdf")
    model = ob.OBChargeModel.FindType("gasteiger")
    result = []
    mol = ob.OBMol()
    more = conversion.ReadFile(mol, path)
    while more:
        if any(a.GetAtomicNum() == 1 for a in ob.OBMolAtomIter(mol)):
            model.ComputeCharges(mol)
            result.append([a.GetPartialCharge() for a in ob.OBMolAtomIter(mol)])
        else:
            result.append(None)
        mol = ob.OBMol()
        more = conversion.Read(mol)
    return result


def main():
    out = sys.stdout
    out.write("# record FILE INDEX NAME; cyclomatic N; ringbonds / aromatic: bond indices (file order);\n")
    out.write("# aromark REASON: the model's aromatic bonds may differ; skipped REASON: RDKit refuses it;\n")
    out.write("# atom INDEX RDKIT OPENBABEL MARK (charges with implicit hydrogens; '-' none)\n")
    for name in FILES:
        path = os.path.join(HERE, name)
        supplier = Chem.SDMolSupplier(path, removeHs=False, sanitize=False)
        babel = openbabel_charges(path)
        for index, mol in enumerate(supplier):
            out.write("record %s %d %s\n" % (name, index, mol.GetProp("_Name").strip() or "-"))
            try:
                Chem.SanitizeMol(mol)
            except Exception as error:  # valence errors and the like
                out.write("skipped %s\n" % type(error).__name__)
                continue
            fragments = len(Chem.GetMolFrags(mol))
            out.write("cyclomatic %d\n" % (mol.GetNumBonds() - mol.GetNumAtoms() + fragments))
            out.write("ringbonds %s\n" % " ".join(str(b.GetIdx()) for b in mol.GetBonds() if b.IsInRing()))
            out.write("aromatic %s\n" % " ".join(str(b.GetIdx()) for b in mol.GetBonds() if b.GetIsAromatic()))
            reason = aromatic_reason(mol)
            if reason:
                out.write("aromark %s\n" % reason)
            AllChem.ComputeGasteigerCharges(mol, nIter=50)
            atom_marks = marks(mol)
            charges_ob = babel[index]
            for atom in mol.GetAtoms():
                i = atom.GetIdx()
                charge = atom.GetDoubleProp("_GasteigerCharge") + atom.GetDoubleProp("_GasteigerHCharge")
                ob_text = "%.4f" % charges_ob[i] if charges_ob is not None else "-"
                out.write("atom %d %.4f %s %s\n" % (i, charge, ob_text, atom_marks.get(i, "-")))


if __name__ == "__main__":
    main()
