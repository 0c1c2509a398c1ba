#!/usr/bin/python3
"""The peers' times for what CheckingMonitorBench measures, each the median of
five runs with the first run beside it, the structure read beforehand:

- gemmi (Debian python3-gemmi) contacts within 4.0 A on 1aon, as
  "gemmi contact --nosym -d 4.0 --count" finds them (NeighborSearch and
  ContactSearch, no symmetry mates);
- PyMOL (Debian pymol) "distance bumps, all, all, 2.5" and
  "distance hb, all, all, mode=2" on 1aon;
- RDKit (Debian python3-rdkit) AssignStereochemistryFrom3D on 1hpv (on 1aon it
  takes minutes).

Run with Debian's Python:
    /usr/bin/python3 bench/checking_monitor_peers.py
"""
import os
import statistics
import time

REPETITIONS = 5
HERE = os.path.dirname(os.path.abspath(__file__))
PDB = os.path.join(HERE, "..", "datamodel", "tests", "data", "pdb")


def report(what, run, prepare=None):
    times = []
    result = None
    for _ in range(REPETITIONS):
        if prepare is not None:
            prepare()
        start = time.perf_counter()
        result = run()
        times.append(time.perf_counter() - start)
    print("%-46s median %8.2f ms (first %8.2f ms)  %s" % (what, statistics.median(times) * 1e3, times[0] * 1e3,
                                                          result))


def gemmi_contacts():
    import gemmi
    structure = gemmi.read_structure(os.path.join(PDB, "1aon.pdb"))
    structure.setup_entities()

    def run():
        search = gemmi.NeighborSearch(structure[0], structure.cell, 5).populate()
        contacts = gemmi.ContactSearch(4.0)
        contacts.ignore = gemmi.ContactSearch.Ignore.Nothing
        return len(contacts.find_contacts(search))
    report("gemmi contacts 4.0 on 1aon", run)


def pymol_distances():
    import pymol
    from pymol import cmd
    pymol.finish_launching(["pymol", "-qc"])
    cmd.load(os.path.join(PDB, "1aon.pdb"), "groel")

    def clear():
        cmd.delete("bumps")
        cmd.delete("hb")
    report("PyMOL distance all, all, cutoff 2.5 on 1aon", lambda: cmd.distance("bumps", "all", "all", 2.5), clear)
    report("PyMOL distance all, all, mode=2 on 1aon", lambda: cmd.distance("hb", "all", "all", mode=2), clear)


def rdkit_chirality():
    from rdkit import Chem, RDLogger
    RDLogger.DisableLog("rdApp.*")
    for name in ("1hpv.pdb",):
        mol = Chem.MolFromPDBFile(os.path.join(PDB, name), removeHs=False)

        def run():
            Chem.AssignStereochemistryFrom3D(mol)
            return sum(1 for atom in mol.GetAtoms() if atom.HasProp("_CIPCode"))
        report("RDKit AssignStereochemistryFrom3D on " + name, run)


if __name__ == "__main__":
    gemmi_contacts()
    rdkit_chirality()
    pymol_distances()
