#!/usr/bin/python3
"""Writes 1aon.pdb (the shared test files) as a data-model text file for
bench/QrtBench: one model, a sequence per chain, a subunit per residue, the
atoms with element, position, Id and name, and the covalent bonds (pairs
closer than 1.2 times their covalent radii, found with gemmi's contact
search; gemmi itself makes no bonds). Run with Debian's python3-gemmi:

    /usr/bin/python3 bench/qrt_1aon.py [output, /tmp/1aon.qrt] [shared testdata folder]
"""
import os
import sys

import gemmi


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "/tmp/1aon.qrt"
    here = os.path.dirname(os.path.abspath(__file__))
    testdata = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "../../shared/testdata")
    structure = gemmi.read_structure(os.path.join(testdata, "pdb", "1aon.pdb"))
    structure.setup_entities()
    model = structure[0]
    lines = ["# QRT TARVEX2 DataModel File Version 3 8", "(1 Model", ' (A C Label "1AON")']
    number = 1
    numbers = {}
    for chain in model:
        number += 1
        lines.append(f" ({number} Sequence")
        for residue in chain:
            number += 1
            lines += [f"  ({number} Subunit", f'   (A C SubId "{residue.seqid.num}")', f'   (A C Label "{residue.name}")']
            for atom in residue:
                number += 1
                numbers[(chain.name, residue.seqid.num, residue.seqid.icode, atom.name, atom.altloc)] = number
                p = atom.pos
                lines += [f"   ({number} Atom", f'    (A C ACL "{atom.element.atomic_number} {atom.element.name}")',
                          f"    (A D XYZ ({p.x!r} {p.y!r} {p.z!r}))", f"    (A I Id {atom.serial})",
                          f'    (A C Label "{atom.name}")', "   )"]
            lines.append("  )")
        lines.append(" )")
    search = gemmi.NeighborSearch(model, structure.cell, 5).populate()
    contacts = gemmi.ContactSearch(2.2)
    contacts.ignore = gemmi.ContactSearch.Ignore.Nothing
    for result in contacts.find_contacts(search):
        if result.image_idx != 0:
            continue
        a, b = result.partner1, result.partner2
        limit = 1.2 * (a.atom.element.covalent_r + b.atom.element.covalent_r)
        if result.dist > limit:
            continue
        key = lambda cra: (cra.chain.name, cra.residue.seqid.num, cra.residue.seqid.icode, cra.atom.name,
                           cra.atom.altloc)
        number += 1
        lines += [f" ({number} Bond", f"  (A O Atom1 {numbers[key(a)]})", f"  (A O Atom2 {numbers[key(b)]})",
                  "  (A I Type 1)", " )"]
    lines.append(")")
    with open(output, "w") as out:
        out.write("\n".join(lines) + "\n")
    print(f"{output}: {len(numbers)} atoms, {len(lines)} lines")


if __name__ == "__main__":
    main()
