#!/usr/bin/python3
# Writes the version-3 data-model files whose symmetry images come from gemmi
# (python3-gemmi, Debian), and images-gemmi.txt, the image positions each
# source atom must get. Run once from this folder; the tests read the output.
#
#   p21c-images.qrt     group 14, file option 1 -> setting "P 1 21/c 1"; one
#                       list split over three lines; a periodic image; an
#                       image past the group's operators; an image whose
#                       source is missing
#   group68-images.qrt  group 68, file option 11 -> setting choice 5 of the
#                       space-group table, "B b a b" origin 1
import math

import gemmi

SOURCES = [("C", 6, (0.12, 0.23, 0.34)), ("O", 8, (0.31, 0.07, 0.18))]


def vectors(a, b, c, alpha, beta, gamma):
    """The cell vectors with c along z and b in the yz-plane."""
    ca, cb, cg = (math.cos(math.radians(x)) for x in (alpha, beta, gamma))
    sa = math.sin(math.radians(alpha))
    ay = a * (cg - ca * cb) / sa
    az = a * cb
    return [(math.sqrt(a * a - ay * ay - az * az), ay, az), (0.0, b * sa, b * ca), (0.0, 0.0, c)]


def cartesian(frac, cell):
    return tuple(sum(frac[i] * cell[i][k] for i in range(3)) for k in range(3))


def fmt(p):
    return " ".join(repr(round(v, 10)) for v in p)


class Writer:
    def __init__(self):
        self.lines = []
        self.number = 1

    def next(self):
        self.number += 1
        return self.number

    def atom(self, number, symbol, z, xyz, ident, extra=()):
        self.lines += [f" ({number} Atom", f'  (A C ACL "{z} {symbol}")', f"  (A D XYZ ({fmt(xyz)}))",
                       f"  (A I Id {ident})"] + list(extra) + [" )"]


def write(name, title, hm, group, option, lengths_angles, extras):
    cell = vectors(*lengths_angles)
    ops = [op for op in gemmi.find_spacegroup_by_name(hm).operations() if op.triplet() != "x,y,z"]
    w = Writer()
    w.lines += ["# QRT TARVEX2 DataModel File Version 3 8", "(1 Model", " (A I PeriodicType 100)"]
    w.lines += [f" (A D {axis} ({fmt(v)}))" for axis, v in zip(("A3", "B3", "C3"), cell)]
    w.lines += [f' (A C SpaceGroup "{group} {option}")', f' (A C Label "{title}")']
    expected = []
    sources = []
    for index, (symbol, z, frac) in enumerate(SOURCES):
        number = w.next()
        children = [w.next() for _ in ops]
        sources.append((number, index + 1, symbol, z, frac, children))
    for number, ident, symbol, z, frac, children in sources:
        listed = children + (extras["past"] if ident == 1 else [])
        words = [str(c) for c in listed]
        if extras.get("split") and ident == 1:
            third = max(1, len(words) // 3)
            lines = ["  (A O SymChildren (" + " ".join(words[:third]) + " \\",
                     "   " + " ".join(words[third:2 * third]) + " \\",
                     "   " + " ".join(words[2 * third:]) + "))"]
        else:
            lines = ["  (A O SymChildren (" + " ".join(words) + "))"]
        w.atom(number, symbol, z, cartesian(frac, cell), ident, [f'  (A C Label "{symbol}{ident}")'] + lines)
        for op, child in zip(ops, children):
            image = op.apply_to_xyz(list(frac))
            xyz = cartesian(image, cell)
            w.atom(child, symbol, z, xyz, child, ['  (A C SymType "Symmetry")'])
            expected.append(f"{name} {ident} {fmt(xyz)}")
    for number in extras["past"] + extras["orphans"]:
        w.atom(number, "C", 6, (0, 0, 0), number, ['  (A C SymType "Symmetry")'])
    if extras.get("periodic"):
        first = sources[0]
        number = w.next()
        shifted = [first[4][0] + 1, first[4][1], first[4][2]]
        w.atom(number, first[2], first[3], cartesian(shifted, cell), number,
               ['  (A C SymType "Periodic")', f"  (A O PerParent {first[0]})", "  (A O PerTrans (1 0 0))"])
        bond = w.next()
        w.lines += [f" ({bond} Bond", f"  (A O Atom1 {sources[0][0]})", f"  (A O Atom2 {sources[1][0]})",
                    "  (A I Type 2)", " )"]
        image_bond = w.next()
        w.lines += [f" ({image_bond} Bond", f"  (A O Atom1 {sources[0][5][0]})", f"  (A O Atom2 {sources[1][5][0]})",
                    '  (A C SymType "Symmetry")', f"  (A O PerParent {bond})", " )"]
    w.lines.append(")")
    with open(name, "w") as out:
        out.write("\n".join(w.lines) + "\n")
    return expected


def main():
    expected = []
    expected += write("p21c-images.qrt", "p21c", "P 1 21/c 1", 14, 1, (7.0, 9.0, 11.0, 90.0, 105.0, 90.0),
                      {"past": [90], "orphans": [91], "periodic": True, "split": True})
    expected += write("group68-images.qrt", "ccca", "B b a b:1", 68, 11, (8.0, 10.0, 12.0, 90.0, 90.0, 90.0),
                      {"past": [], "orphans": []})
    with open("images-gemmi.txt", "w") as out:
        out.write("# file, source Id, x y z of one of its symmetry images (gemmi " + gemmi.__version__ + ")\n")
        out.write("\n".join(expected) + "\n")


if __name__ == "__main__":
    main()
