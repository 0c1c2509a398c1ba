#!/usr/bin/python3
"""Whole-process opens, timed from outside with their start-up: ours
(build/bin/zyl_open_file, the program's open through the format registry)
beside the peers, in turn, on 1aon.pdb and on egfr.sdf tiled to 10^4 records.
Peers run in Python; each is also run with its imports only, and its figure
is given net of that start-up (the minima subtracted). Run with Debian's
python3-gemmi, python3-rdkit, openbabel and pymol:

    /usr/bin/python3 bench/open_file_peers.py [runs] [build folder] [shared testdata folder]

Prints per command the CPU seconds (user + system) of the first run after the
warm-up, their minimum and median, wall seconds, minor page faults and peak
resident memory of the process."""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RUNS = int(sys.argv[1]) if len(sys.argv) > 1 else 7
BUILD = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "build")
TESTDATA = sys.argv[3] if len(sys.argv) > 3 else os.path.join(HERE, "..", "..", "shared", "testdata")
OURS = os.path.join(BUILD, "bin", "zyl_open_file")
RECORDS = 10000


def tiled_sd(path):
    with open(path, "rb") as f:
        text = f.read()
    records = [r + b"$$$$\n" for r in text.split(b"$$$$\n") if r.strip()]
    out = os.path.join(tempfile.gettempdir(), f"open-peers-{RECORDS}.sdf")
    with open(out, "wb") as f:
        for i in range(RECORDS):
            f.write(records[i % len(records)])
    return out


def python(imports, code=""):
    return [sys.executable, "-c", imports + "\n" + code]


def run(command):
    """CPU, wall, minor faults and peak memory of one run of command."""
    start = os.times().elapsed
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = os.times().elapsed - start
    if status != 0:
        sys.exit(f"{command[0]} failed ({status})")
    return usage.ru_utime + usage.ru_stime, wall, usage.ru_minflt, usage.ru_maxrss


def measure(commands):
    """Every command once per round, in turn, RUNS rounds after a warm-up."""
    figures = {name: [] for name in commands}
    for round_ in range(RUNS + 1):
        for name, command in commands.items():
            figure = run(command)
            if round_ > 0:
                figures[name].append(figure)
    return figures


def report(title, commands, startups):
    figures = measure({**commands, **startups})
    print(f"\n{title} ({RUNS} runs each; CPU = user + system seconds)")
    print(f"{'command':34} {'CPU 1st':>8} {'CPU min':>8} {'CPU med':>8} {'net min':>8} {'wall med':>8} {'faults':>8} {'peak MB':>8}")
    for name in commands:
        cpu = [f[0] for f in figures[name]]
        startup = name + " start-up"
        net = min(cpu) - min(f[0] for f in figures[startup]) if startup in startups else min(cpu)
        print(f"{name:34} {cpu[0]:8.3f} {min(cpu):8.3f} {statistics.median(cpu):8.3f} {net:8.3f} "
              f"{statistics.median(f[1] for f in figures[name]):8.3f} "
              f"{int(statistics.median(f[2] for f in figures[name])):8d} "
              f"{max(f[3] for f in figures[name]) / 1024:8.1f}")


def main():
    if not os.path.exists(OURS):
        sys.exit(f"{OURS} not found: build the benchmarks (scripts/setup.sh)")
    pdb = os.path.join(TESTDATA, "pdb", "1aon.pdb")
    sdf = tiled_sd(os.path.join(TESTDATA, "sdf", "egfr.sdf"))
    rdkit = "from rdkit import Chem, RDLogger\nRDLogger.DisableLog('rdApp.*')"
    pymol = "from pymol import cmd"
    obabel = shutil.which("obabel")

    commands = {
        "ours": [OURS, pdb],
        "gemmi read_structure": python("import gemmi", f"gemmi.read_structure({pdb!r})"),
        "RDKit MolFromPDBFile": python(rdkit, f"Chem.MolFromPDBFile({pdb!r}, removeHs=False)"),
        "PyMOL load": python(pymol, f"cmd.load({pdb!r})"),
    }
    startups = {
        "gemmi read_structure start-up": python("import gemmi"),
        "RDKit MolFromPDBFile start-up": python(rdkit),
        "PyMOL load start-up": python(pymol),
    }
    if obabel:
        commands["obabel"] = [obabel, "-ipdb", pdb, "-onul"]
    report("1aon.pdb (58,870 atoms)", commands, startups)

    commands = {
        "ours": [OURS, sdf],
        "RDKit SDMolSupplier": python(rdkit, f"n = sum(1 for m in Chem.SDMolSupplier({sdf!r}, removeHs=False))"),
    }
    startups = {"RDKit SDMolSupplier start-up": python(rdkit)}
    if obabel:
        commands["obabel"] = [obabel, "-isdf", sdf, "-onul"]
    report(f"egfr.sdf tiled to {RECORDS} records", commands, startups)


if __name__ == "__main__":
    main()
