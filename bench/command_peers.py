#!/usr/bin/python3
"""The peers' time for what ColorLabelCommandBench, MonitorCommandBench and
CleanAlignCommandBench time, in one run. PyMOL on 1aon.pdb: cmd.color("red",
"all"), "label all, elem" (labels cleared before each run, untimed) and a
colour of "elem C". RDKit: ComputeGasteigerCharges on 1aon.pdb (read with its
hydrogens kept) and UFFOptimizeMolecule(maxIters=1000) on the first record of
cdk2.sdf, from the positions as read at each run. Run with Debian's pymol and
python3-rdkit:
    /usr/bin/python3 bench/command_peers.py [test data folder]
The PyMOL figures come from this script run inside PyMOL (python3 -m pymol
-cq), where its commands are plain calls, not requests to a launched thread.
"""
import os
import subprocess
import sys

# Inside PyMOL, __file__ names PyMOL's package; the script is argv[0].
SCRIPT = os.path.abspath(sys.argv[0] if __name__ == "pymol" else __file__)
sys.path.insert(0, os.path.dirname(SCRIPT))
import peer_timing  # noqa: E402

WIDTH = 40


def pymol_figures(groel):
    from pymol import cmd

    cmd.load(groel, "groel")
    atoms = cmd.count_atoms("all")
    colors = ("red", "blue")
    peer_timing.report("pymol color red, all (%d atoms)" % atoms,
                       peer_timing.time_runs(lambda run: cmd.color(colors[run % 2], "all"), 20), WIDTH)

    def label(run):
        cmd.label("all", "")
        cmd.label("all", "elem")

    def clear(run):
        cmd.label("all", "")

    # The clearing is timed apart and taken off.
    with_clear = peer_timing.time_runs(label, 3)
    clear_only = peer_timing.time_runs(clear, 3)
    peer_timing.report("pymol label all, elem", [a - b for a, b in zip(with_clear, clear_only)], WIDTH)
    peer_timing.report("pymol color on elem C",
                       peer_timing.time_runs(lambda run: cmd.color(colors[run % 2], "elem C"), 20), WIDTH)


def rdkit_figures(groel, cdk2):
    from rdkit import Chem, RDLogger
    from rdkit.Chem import AllChem

    RDLogger.DisableLog("rdApp.*")
    protein = Chem.MolFromPDBFile(groel, removeHs=False)
    peer_timing.report("RDKit Gasteiger 1aon (%d atoms)" % protein.GetNumAtoms(),
                       peer_timing.time_runs(lambda run: AllChem.ComputeGasteigerCharges(protein), 1), WIDTH)

    ligand = next(iter(Chem.SDMolSupplier(cdk2, removeHs=False)))
    peer_timing.report("RDKit UFF 1000 cycles cdk2 (%d atoms)" % ligand.GetNumAtoms(),
                       peer_timing.time_runs(lambda run: AllChem.UFFOptimizeMolecule(Chem.Mol(ligand), maxIters=1000),
                                             10), WIDTH)


def main():
    folder = peer_timing.testdata_folder()
    groel = os.path.join(folder, "pdb", "1aon.pdb")
    if __name__ == "pymol":
        pymol_figures(groel)
        return
    subprocess.run(["/usr/bin/python3", "-m", "pymol", "-cq", SCRIPT, "--", folder], check=True)
    rdkit_figures(groel, os.path.join(folder, "sdf", "cdk2.sdf"))


if __name__ in ("__main__", "pymol"):
    main()
