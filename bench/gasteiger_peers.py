#!/usr/bin/python3
"""The peers' time for what RingsAndChargesBench times on egfr.sdf tiled
seven times (104,706 atoms): Gasteiger charges of every record by Open Babel
(which perceives its rings and aromaticity on the way) and by RDKit (on
sanitized molecules, whose rings and aromaticity are perceived by the
sanitizing, timed with it), molecules read beforehand; and the obabel
command with and without --partialcharge gasteiger. Run with Debian's
python3-openbabel and python3-rdkit:
    /usr/bin/python3 bench/gasteiger_peers.py [testdata folder]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

from openbabel import openbabel as ob
from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

COPIES = 7
REPETITIONS = 5

RDLogger.DisableLog("rdApp.*")
ob.obErrorLog.SetOutputLevel(0)


def openbabel_molecules(path):
    conversion = ob.OBConversion()
    conversion.SetInFormat("sdf")
    molecules = []
    mol = ob.OBMol()
    more = conversion.ReadFile(mol, path)
    while more:
        molecules.append(mol)
        mol = ob.OBMol()
        more = conversion.Read(mol)
    return molecules


def time_openbabel(path):
    model = ob.OBChargeModel.FindType("gasteiger")
    molecules = openbabel_molecules(path)
    start = time.process_time()
    for mol in molecules:
        model.ComputeCharges(mol)
    return time.process_time() - start


def time_rdkit(path):
    molecules = [m for m in Chem.SDMolSupplier(path, removeHs=False, sanitize=False) if m is not None]
    start = time.process_time()
    for mol in molecules:
        try:
            Chem.SanitizeMol(mol)
        except Exception:
            continue
        AllChem.ComputeGasteigerCharges(mol, nIter=50)
    return time.process_time() - start


def time_command(arguments):
    start = os.times()
    subprocess.run(arguments, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    end = os.times()
    return (end.children_user + end.children_system) - (start.children_user + start.children_system)


def report(name, times):
    print("%-34s first %.4f s  median %.4f s  min %.4f s" % (name, times[0], statistics.median(times), min(times)))


def main():
    testdata = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../shared/testdata")
    with open(os.path.join(testdata, "sdf", "egfr.sdf")) as f:
        text = f.read()
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "egfr7.sdf")
        with open(path, "w") as f:
            f.write(text * COPIES)
        atoms = sum(m.NumAtoms() for m in openbabel_molecules(path))
        print("egfr.sdf x %d: %d atoms" % (COPIES, atoms))
        report("Open Babel charges", [time_openbabel(path) for _ in range(REPETITIONS)])
        report("RDKit sanitize + charges", [time_rdkit(path) for _ in range(REPETITIONS)])
        command = ["obabel", "-isdf", path, "-osdf", "-O", os.devnull]
        with_option, without = [], []
        for _ in range(REPETITIONS):
            with_option.append(time_command(command + ["--partialcharge", "gasteiger"]))
            without.append(time_command(command))
        report("obabel --partialcharge gasteiger", with_option)
        report("obabel", without)
        print("obabel difference of the minima: %.4f s" % (min(with_option) - min(without)))


if __name__ == "__main__":
    main()
