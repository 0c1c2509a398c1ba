#!/usr/bin/python3
"""Writes cell_build_gemmi.tsv, the gemmi fixture of the cell build tests,
once, with Debian's python3-gemmi (/usr/bin/python3); CI never runs this.

Read from ../shared/testdata/cif (copied here as the .cif files beside this
script). One block per structure:
  structure <name> a b c alpha beta gamma <space-group symbol>
  site <label> <element> fx fy fz              (the listed sites)
  cellsite <element> fx fy fz                  (gemmi's get_all_unit_cell_sites)
"""
import os

import gemmi

HERE = os.path.dirname(os.path.abspath(__file__))

STRUCTURES = [
    ("ethyl98K", "hashizume_ethyl98K.cif", None),
    ("SiC", "1011031.cif", None),
]


def main():
    lines = []
    for name, file, block_name in STRUCTURES:
        doc = gemmi.cif.read(os.path.join(HERE, file))
        block = doc.find_block(block_name) if block_name else doc.sole_block()
        small = gemmi.make_small_structure_from_block(block)
        c = small.cell
        lines.append("structure\t%s\t%r\t%r\t%r\t%r\t%r\t%r\t%s" % (
            name, c.a, c.b, c.c, c.alpha, c.beta, c.gamma, small.spacegroup_hm))
        for site in small.sites:
            f = site.fract
            lines.append("site\t%s\t%s\t%r\t%r\t%r" % (site.label, site.element.name, f.x, f.y, f.z))
        for site in small.get_all_unit_cell_sites():
            f = site.fract
            lines.append("cellsite\t%s\t%r\t%r\t%r" % (site.element.name, f.x, f.y, f.z))
    with open(os.path.join(HERE, "cell_build_gemmi.tsv"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
