#!/usr/bin/env python3
"""Writes dssp-hbonds-1orc.txt: the backbone N-H...O hydrogen bonds that DSSP
(Debian package dssp, mkdssp 4.2) lists for 1orc.pdb with an energy of at
most -0.5 kcal/mol, whose N and O lie at most 3.1 angstrom apart. Run once by
hand; the tests read the result and never need DSSP.

One line per bond: the residue of the donor (its N) and of the acceptor (its
O), each a number with its insertion code, and their N...O distance."""
import math
import os
import subprocess
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
pdb = os.path.join(here, "1orc.pdb")

backbone = {}
with open(pdb) as f:
    for line in f:
        if line.startswith("ENDMDL"):
            break
        if line.startswith("ATOM") and line[12:16].strip() in ("N", "O") and line[16] in " A":
            key = (line[22:27].strip(), line[12:16].strip())
            backbone.setdefault(key, tuple(float(line[c:c + 8]) for c in (30, 38, 46)))

with tempfile.TemporaryDirectory() as work:
    out = os.path.join(work, "1orc.dssp")
    subprocess.run(["mkdssp", "--output-format", "dssp", pdb, out], check=True, stderr=subprocess.DEVNULL)
    with open(out) as f:
        lines = f.read().splitlines()
    version = subprocess.run(["mkdssp", "--version"], capture_output=True, text=True).stdout.splitlines()[0]

start = next(i for i, line in enumerate(lines) if line.startswith("  #  RESIDUE")) + 1
residues = {}
rows = []
for line in lines[start:]:
    if line[13] == "!":
        continue
    index = int(line[0:5])
    residues[index] = line[5:11].strip()
    for column in (39, 61):
        offset, energy = line[column:column + 11].split(",")
        rows.append((index, int(offset), float(energy)))

with open(os.path.join(here, "dssp-hbonds-1orc.txt"), "w") as f:
    f.write("# %s: mkdssp --output-format dssp 1orc.pdb; N-H-->O with energy <= -0.5 and N...O <= 3.1\n" % version)
    for index, offset, energy in rows:
        if offset == 0 or energy > -0.5 or index + offset not in residues:
            continue
        donor, acceptor = residues[index], residues[index + offset]
        n, o = backbone.get((donor, "N")), backbone.get((acceptor, "O"))
        if n is None or o is None:
            continue
        distance = math.dist(n, o)
        if distance <= 3.1:
            f.write("%s %s %.3f\n" % (donor, acceptor, distance))
