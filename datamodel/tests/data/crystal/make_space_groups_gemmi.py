#!/usr/bin/python3
"""Writes the gemmi fixtures of the space-group tests, once, with Debian's
python3-gemmi (/usr/bin/python3); CI never runs this.

space_groups_gemmi.tsv: every setting of groups 1-230 in gemmi's table:
number, symbol with blanks, extension (origin choice, H or R), gemmi's axes
or cell-choice qualifier, and every operator (centring included) as
";"-separated triplets.

space_group_symbols_gemmi.tsv: the symbol texts of the CIF and PDB test files
and a few written with a "b" after a digit, each with the setting gemmi's
find_spacegroup_by_name gives: number, symbol with blanks, extension.
"""
import os

import gemmi

HERE = os.path.dirname(os.path.abspath(__file__))

# As the test files write them (CIF _symmetry_space_group_name_H-M and
# _space_group_name_H-M_alt values, PDB CRYST1 columns 56-66), and texts whose
# "b" is a glide, not a bar.
SYMBOLS = [
    "P -1", "F -4 3 m", "I 41/a m d :2", "P 1 21/c 1", "P 1", "P 21/a", "P 4/n b m :1", "P m -3 m",
    "R -3 c :R", "C 1 2 1", "P 1 21 1", "P 21 21 2", "P 21 21 21", "P 43 21 2", "P 61",
    "H 3", "H 3 2", "P 4 b m", "P -4 b 2", "P 1 1 b", "Ia-3d", "F d -3 m :1", "F d -3 m :2",
    "R 3 :H", "R 3 :R", "P 21/c", "P 21/n", "C 2/c", "P n m a", "P b c a",
]


def ext(sg):
    return sg.ext if sg.ext not in ("\x00", "") else "-"


def main():
    with open(os.path.join(HERE, "space_groups_gemmi.tsv"), "w") as f:
        f.write("# number\tsymbol\text\tqualifier\toperators\n")
        for sg in gemmi.spacegroup_table_itb():
            ops = ";".join(op.triplet() for op in sg.operations())
            f.write("%d\t%s\t%s\t%s\t%s\n" % (sg.number, sg.hm, ext(sg), sg.qualifier or "-", ops))
    with open(os.path.join(HERE, "space_group_symbols_gemmi.tsv"), "w") as f:
        f.write("# text\tnumber\tsymbol\text\n")
        for text in SYMBOLS:
            sg = gemmi.find_spacegroup_by_name(text)
            f.write("%s\t%d\t%s\t%s\n" % (text, sg.number, sg.hm, ext(sg)))


if __name__ == "__main__":
    main()
