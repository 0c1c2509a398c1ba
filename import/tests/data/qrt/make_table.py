#!/usr/bin/python3
# Writes qrt-table.txt: what the data-model files named on the command line
# hold, taken from their lines with plain patterns (no reader of ours):
#   file <name> <atoms> <bonds>
#   atom <Id> <element symbol> <charge> <x> <y> <z> <label, "-" for none>
#   bond <Id of the first atom> <Id of the second> <file bond type>
# Run once from this folder: ./make_table.py water32.qrt alphaglucose.qrt
import re
import sys

OBJECT = re.compile(r"^\s*\((\d+)\s+(\w+)")
ATTRIBUTE = re.compile(r'^\s*\(A\s+\w\s+(\S+)\s+(.*)\)\s*$')


def read(path):
    atoms, bonds, current = {}, [], None
    with open(path) as f:
        text = f.read().replace("\\\n", " ")
    for line in text.split("\n"):
        found = OBJECT.match(line)
        if found:
            current = {"kind": found.group(2), "number": int(found.group(1))}
            if current["kind"] == "Atom":
                atoms[current["number"]] = current
            elif current["kind"] == "Bond":
                bonds.append(current)
            continue
        found = ATTRIBUTE.match(line)
        if found and current is not None:
            current[found.group(1)] = found.group(2).strip().strip('"()').strip()
    return atoms, bonds


def main():
    out = []
    for path in sys.argv[1:]:
        atoms, bonds = read(path)
        out.append(f"file {path} {len(atoms)} {len(bonds)}")
        for atom in atoms.values():
            symbol = atom["ACL"].split()[1]
            x, y, z = atom["XYZ"].split()
            out.append(f"atom {atom.get('Id', '0')} {symbol} {atom.get('Charge', '0')} {x} {y} {z} "
                       f"{atom.get('Label', '') or '-'}")
        for bond in bonds:
            ids = [atoms[int(bond[key])].get("Id", "0") for key in ("Atom1", "Atom2")]
            out.append(f"bond {ids[0]} {ids[1]} {bond.get('Type', '1')}")
    with open("qrt-table.txt", "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
