#!/usr/bin/python3
"""Writes cell_metrics_gemmi.tsv, the gemmi fixture of the cell geometry
tests, once, with Debian's python3-gemmi (/usr/bin/python3); CI never runs
this.

One row per cell: a name, a b c alpha beta gamma, gemmi's volume and its
metric tensor (g11 g22 g33 g12 g13 g23, the dot products of the cell
vectors). Both depend only on the lattice parameters, not on how the vectors
are laid into Cartesian space, so every orientation must give them.
"""
import os

import gemmi

HERE = os.path.dirname(os.path.abspath(__file__))

CELLS = [
    ("cubic", 10, 10, 10, 90, 90, 90),
    ("hexagonal", 63.4, 63.4, 83.8, 90, 90, 120),
    ("monoclinic", 33.38, 25.33, 28.11, 90, 120.45, 90),
    ("orthorhombic 1aon", 255.26, 265.25, 184.4, 90, 90, 90),
    ("triclinic", 5.1, 6.2, 7.3, 81.5, 77.25, 66.0),
    ("triclinic obtuse", 7.9, 11.3, 4.2, 101.7, 115.2, 93.4),
    ("rhombohedral", 8.0, 8.0, 8.0, 75.0, 75.0, 75.0),
    ("flat", 12.0, 9.0, 20.0, 60.0, 60.0, 119.9),
]


def main():
    path = os.path.join(HERE, "cell_metrics_gemmi.tsv")
    with open(path, "w", encoding="ascii") as out:
        out.write("# name\ta\tb\tc\talpha\tbeta\tgamma\tvolume\tg11\tg22\tg33\tg12\tg13\tg23\n")
        for name, *params in CELLS:
            cell = gemmi.UnitCell(*params)
            g = cell.metric_tensor()
            values = list(params) + [cell.volume, g.u11, g.u22, g.u33, g.u12, g.u13, g.u23]
            out.write(name + "\t" + "\t".join(repr(float(v)) for v in values) + "\n")


if __name__ == "__main__":
    main()
