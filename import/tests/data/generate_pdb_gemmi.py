#!/usr/bin/python3
# Writes pdb-gemmi.txt, what gemmi (python3-gemmi, Debian) reads from each PDB
# file named on the command line: per model the atom count, the residue count,
# the sums of x, y and z, the first and last serial and the sum of the serials,
# the atoms per chain identifier and per element.
# In files with alternate locations only the first conformer of each atom is
# kept (remove_alternative_conformations; not in the others, where it would
# also drop residues whose numbers repeat, as segments restarting at 1 do).
#
# The lines are prepared for gemmi's conventions first, changing no atom:
# column 21 is blanked (gemmi reads two-character chain identifiers from
# columns 21-22, where some writers put a fourth residue-name letter); columns
# 73-80 are blanked where columns 77-78 hold no letters (old files put an ID
# and line numbers there); in helix_amber.pdb, names shorter than four
# characters are moved from column 13 to column 14 (that writer starts every
# name in column 13, which gemmi reads as a two-letter element); serials
# past 99,999 and residue numbers past 9,999 that the writer went on with in
# hexadecimal (as ProDy does: 99999 is followed by 186a0) are rewritten in
# hybrid-36, which gemmi reads; blank chain identifiers become a digit per
# TER block and segment (columns 73-76), counted as blank again, since gemmi
# would merge residues of equal numbers in different blocks or segments.
#
#   /usr/bin/python3 generate_pdb_gemmi.py 1a0q.pdb ... > pdb-gemmi.txt
import os
import sys
from collections import Counter

import gemmi


def hybrid36(value, width):
    if value < 10 ** width:
        return str(value).rjust(width)
    rest = value - 10 ** width + 10 * 36 ** (width - 1)
    digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    text = ""
    for _ in range(width):
        text = digits[rest % 36] + text
        rest //= 36
    return text


class Hexadecimal:
    # After a full field, fields read as hexadecimal while that ascends.
    def __init__(self, width, repeats):
        self.width = width
        self.repeats = repeats
        self.previous = None

    def __call__(self, field):
        text = field.strip()
        value = int(text) if text.lstrip("-").isdigit() else None
        if self.previous is not None and self.previous >= 10 ** self.width - 1 and value != self.previous:
            try:
                hexadecimal = int(text, 16)
                if (hexadecimal > self.previous or (self.repeats and hexadecimal == self.previous)) and text == text.lower():
                    value = hexadecimal
            except ValueError:
                pass
        if value is None:
            return field
        self.previous = value
        return hybrid36(value, self.width)


def prepare(path):
    amber = os.path.basename(path) == "helix_amber.pdb"
    # Residue numbers repeat on every line of a residue; serials do not.
    serials, numbers = Hexadecimal(5, False), Hexadecimal(4, True)
    block = 0
    groups = []
    lines = []
    for line in open(path, encoding="latin-1").read().splitlines():
        if line.startswith("TER"):
            block += 1
        if line.startswith(("ATOM", "HETATM")):
            line = line.ljust(80)
            group = (block, line[72:76])
            if group not in groups:
                groups.append(group)
            line = line[:20] + " " + line[21:]
            line = line[:6] + serials(line[6:11]) + line[11:22] + numbers(line[22:26]) + line[26:]
            if line[21] == " ":
                line = line[:21] + str(groups.index(group) % 10) + line[22:]
            if not line[76:78].strip().isalpha():
                line = line[:72] + " " * 8
            if amber and line[12] != " " and line[15] == " ":
                line = line[:12] + " " + line[12:15] + line[16:]
        lines.append(line)
    return "\n".join(lines) + "\n"


for path in sys.argv[1:]:
    text = prepare(path)
    structure = gemmi.read_pdb_string(text)
    if any(line.startswith(("ATOM", "HETATM")) and line[16] != " " for line in text.splitlines()):
        structure.remove_alternative_conformations()
    print("file", os.path.basename(path))
    for index, model in enumerate(structure):
        atoms = [atom for chain in model for residue in chain for atom in residue]
        residues = sum(len(chain) for chain in model)
        sums = [sum(getattr(atom.pos, axis) for atom in atoms) for axis in "xyz"]
        print("model %d atoms %d residues %d sum %.3f %.3f %.3f" % (index + 1, len(atoms), residues, *sums))
        serials = [atom.serial for atom in atoms]
        print("serials %d %d %d" % (serials[0], serials[-1], sum(serials)))
        chains = Counter()
        for chain in model:
            chains[chain.name if not chain.name.isdigit() else ""] += sum(len(residue) for residue in chain)
        for name, count in sorted(chains.items()):
            print("chain %s %d" % (name or "-", count))
        for name, count in sorted(Counter(atom.element.name for atom in atoms).items()):
            print("element %s %d" % (name, count))
