#!/usr/bin/python3
"""Writes datamodel/crystal/SpaceGroupTable.cpp: the 482 space-group settings,
the group index and the generator table.

Run once with Debian's python3-gemmi (/usr/bin/python3); the output is checked
in and CI never runs this. Symbols, settings and reference operators come from
gemmi. Each row's generator indices, all among the 98 operators of the
generator table, are picked so that the closure of SpaceGroupTable.cpp
(mirrored below, exactly, on translations in 24ths) yields the operators of
that setting, modulo lattice translations: gemmi's for a setting with the
standard axes, and for an axis permutation those of the group's standard
setting (same origin) turned by the permutation's matrix, M G M^-1, as the
table's own generation turns each generator.
"""
import os
import sys

import gemmi

D = 24  # translations in 24ths are exact for every space group

GENERATOR_TEXTS = (
    "x,y,z|-x,-y,-z|-x,y,-z|-x,y+1/2,-z|-x,-y,z+1/2|-x,-y,z|x,-y,z|x,y,-z|x,-y,z+1/2|x+1/2,-y,z+1/2|"
    "x+1/2,-y,z|x+1/2,y,-z|x+1/2,y+1/2,-z|x,y+1/2,-z|-x,y,-z+1/2|-x+1/2,y,-z+1/2|-x+1/2,-y,z|"
    "-x+1/2,-y+1/2,z|-x,-y+1/2,z|-x,y+1/2,-z+1/2|-x+1/2,y+1/2,-z+1/2|-x+1/2,y+1/2,-z|-x+1/2,-y,z+1/2|"
    "-x+1/2,-y+1/2,z+1/2|-x,-y+1/2,z+1/2|x,-y+1/2,z+1/2|x+1/2,-y+1/2,z|x+1/2,-y+1/2,z+1/2|x,-y+1/2,z|"
    "x+1/4,-y+1/4,z+1/4|-x+1/2,-y+1/2,-z+1/2|-x+1/2,-y+1/2,-z|-x+1/2,y,-z|-x,-y+1/2,-z+1/2|"
    "-x+1/4,-y+1/4,-z+1/4|-x+3/4,-y+3/4,z|-x+3/4,y,-z+3/4|-y,x,z|-y,x,z+1/4|-y,x,z+1/2|-y,x,z+3/4|"
    "-y,x+1/2,z+1/4|y,-x,-z|-y+1/2,x+1/2,z|-y+1/2,x,z|-y+1/2,x+1/2,z+1/2|-y,x+1/2,z+1/2|"
    "-x,-y+1/2,-z+1/4|-y+3/4,x+1/4,z+1/4|-y+1/2,x+1/2,z+1/4|-x+1/2,y+1/2,-z+1/4|-y+1/2,x+1/2,z+3/4|"
    "-x+1/2,y+1/2,-z+3/4|-y+1/4,x+3/4,z+1/4|-x+1/2,y,-z+1/4|-x,-y+1/2,-z+1/4|-y,x-y,z|-y,x-y,z+1/3|"
    "-y,x-y,z+2/3|z,x,y|-y,-x,-z|y,x,-z|-y,-x,-z+2/3|-y,-x,-z+1/3|-y,-x,z|y,x,z|-y,-x,z+1/2|"
    "y,x,z+1/2|y+1/2,x+1/2,z+1/2|-y,-x,-z+1/2|y,x,-z+1/2|-y+1/2,-x+1/2,-z+1/2|y,x,-z+1/3|"
    "y,x,-z+2/3|-x+1/4,-y+1/4,z|-x+1/4,y,-z+1/4|y+1/2,x+1/2,-z+1/2|y+3/4,x+1/4,-z+3/4|"
    "y+1/4,x+3/4,-z+3/4|y+3/4,x+1/4,-z+1/4|y+1/4,x+1/4,z+1/4|y+1/2,x+1/2,-z|y+3/4,x+1/4,-z+1/2|"
    "-x+3/4,-y+1/4,z+1/2|-x+1/4,y+1/2,-z+3/4|-x+3/4,-y+3/4,-z+3/4|-x+1/4,-y+3/4,z+1/2|"
    "-x+3/4,y+1/2,-z+1/4|y+3/4,x+1/4,-z|x,y,-z+1/2|-x+1/2,y,-z+3/4|-y+1/2,x,z+1/2|x,y+1/2,z+1/2|"
    "x+1/2,y,z+1/2|x+1/2,y+1/2,z|x+1/2,y+1/2,z+1/2|x+2/3,y+1/3,z+1/3|x+1/3,y+2/3,z+2/3"
).split("|")
assert len(GENERATOR_TEXTS) == 98

# Generators fixed in advance for some rows: (number, full symbol, qualifier) -> indices.
GIVEN = {
    (1, "P1", "Origin-1"): [1],
    (2, "P-1", "Origin-1"): [1, 2],
    (3, "P112", "C-Unique"): [1, 6],
    (5, "A121", "B-Unique"): [1, 3, 93],
    (14, "P121/C1", "B-Unique"): [1, 20, 2],
    (15, "C12/C1", "B-Unique"): [1, 15, 2, 95],
    (62, "PNMA", "Origin-1"): [1, 23, 4, 2],
    (62, "PMNB", "Origin-1"): [1, 23, 4, 2],
    (148, "R-3", "Hexagonal"): [1, 57, 2, 97, 98],
    (148, "R-3", "Rhombohedral"): [1, 60, 2],
    (227, "FD-3M", "Origin-1"): [1, 25, 22, 60, 78, 35, 93, 94],
    (227, "FD-3M", "Origin-2"): [1, 84, 85, 60, 83, 2, 93, 94],
    (230, "IA-3D", "Origin-1"): [1, 23, 20, 60, 80, 2, 96],
}

SCHOENFLIES = [("C1", 1), ("CI", 1), ("C2", 3), ("CS", 4), ("C2H", 6), ("D2", 9), ("C2V", 22), ("D2H", 28),
               ("C4", 6), ("S4", 2), ("C4H", 6), ("D4", 10), ("C4V", 12), ("D2D", 12), ("D4H", 20), ("C3", 4),
               ("C3I", 2), ("D3", 7), ("C3V", 6), ("D3D", 6), ("C6", 6), ("C3H", 1), ("C6H", 2), ("D6", 6),
               ("C6V", 4), ("D3H", 4), ("D6H", 4), ("T", 5), ("TH", 7), ("O", 8), ("TD", 6), ("OH", 10)]

PLANE_GROUPS = ["P1", "P2", "PM", "PG", "CM", "P2MM", "P2MG", "P2GG", "C2MM", "P4", "P4MM", "P4GM", "P3", "P3M1",
                "P31M", "P6", "P6MM"]

SIX_AXES = ["", "b-ac", "a-cb", "-c-ab", "-cba", "bca"]      # choices 1..6
GEMMI_AXES = {"": "", "ba-c": "b-ac", "a-cb": "a-cb", "cab": "-c-ab", "-cba": "-cba", "bca": "bca"}
THREE_ROW_AXES = {"": "", "bca": "a-cb", "cab": "-c-ab"}        # choices 1..3
ORIGIN2_CHOICE2 = {70, 125, 126, 129, 130, 133, 134, 138, 141, 142, 222, 224, 227, 228}
RHOMBOHEDRAL_CHOICE2 = {148, 155, 166, 167}


def parse_op(text):
    op = gemmi.Op(text)
    rot = tuple(v // D for row in op.rot for v in row)
    return rot, tuple(op.tran)


IDENTITY = (1, 0, 0, 0, 1, 0, 0, 0, 1)


def mul(a, b):
    """a x b, b applied first, with the table's translation rule."""
    ra, ta = a
    rb, tb = b
    r = tuple(sum(ra[3 * i + k] * rb[3 * k + j] for k in range(3)) for i in range(3) for j in range(3))
    t = []
    lower = ra != IDENTITY and rb != IDENTITY
    for i in range(3):
        v = sum(ra[3 * i + k] * tb[k] for k in range(3)) + ta[i]
        while v < 0:
            v += D
        if lower:
            while v >= D:
                v -= D
        t.append(v)
    return r, tuple(t)


def key(op):
    return op[0], tuple(v % D for v in op[1])


def axes_matrix(axes):
    rows = []
    i = 0
    while i < len(axes):
        sign = 1
        if axes[i] == "-":
            sign = -1
            i += 1
        row = [0, 0, 0]
        row["abc".index(axes[i])] = sign
        rows.append(row)
        i += 1
    m = tuple(v for row in rows for v in row)
    inverse = tuple(m[3 * j + i] for i in range(3) for j in range(3))
    return (m, (0, 0, 0)), (inverse, (0, 0, 0))


def transform(ops, axes):
    if not axes:
        return list(ops)
    m, inverse = axes_matrix(axes)
    return [mul(mul(m, g), inverse) for g in ops]


def closure(gens):
    """The table's closure, step by step as SpaceGroupTable.cpp does it."""
    ops = []
    seen = set(key(g) for g in gens)
    listed = set()

    def is_new(c):
        k = key(c)
        return k not in listed and k not in seen

    def append(c):
        ops.append(c)
        listed.add(key(c))

    for gi, g in enumerate(gens):
        append(g)
        m = len(ops)
        correction = None
        half = 0
        if gi > 0:
            rot, tran = mul(g, gens[gi - 1])
            if rot == IDENTITY:
                whole = tuple((v // D) * D for v in tran)
                if any(whole):
                    correction = whole
                    half = m // 2
        square = None
        for k in range(m):
            c = mul(g, ops[k])
            if is_new(c):
                if correction is not None and k >= half:
                    c = (c[0], tuple(a - b for a, b in zip(c[1], correction)))
                if k == m - 1:
                    square = c
                append(c)
        if square is not None:
            for j in range(m - 1):
                c = mul(square, ops[j])
                if is_new(c):
                    append(c)
    return ops


TABLE = [None] + [parse_op(t) for t in GENERATOR_TEXTS]


def generated(indices, axes, table):
    return closure(transform([table[i] for i in indices], axes))


def matches(ops, target):
    keys = [key(o) for o in ops]
    return len(keys) == len(set(keys)) and set(keys) == target


def search(target, axes, table):
    """Generator indices whose closure is the target, or None."""
    pool = [i for i in range(2, len(table)) if i != 56 and key(transform([table[i]], axes)[0]) in target]
    translations = [i for i in pool if table[i][0] == IDENTITY]
    others = [i for i in pool if table[i][0] != IDENTITY]
    # Greedy, in the order of the International Tables: the generators that
    # add most rotations first, then the centring translations.
    rotations = len({k[0] for k in target})
    chosen = [1]
    while True:
        ops = generated(chosen, axes, table)
        if matches(ops, target):
            return chosen
        have = len({o[0] for o in ops})
        best = None
        for i in others if have < rotations else translations:
            if i in chosen:
                continue
            grown = generated(chosen + [i], axes, table)
            size = (len({o[0] for o in grown}), len(grown))
            if size > (have, len(ops)) and (best is None or size > best[0]):
                best = (size, i)
        if best is None:
            break
        chosen.append(best[1])
    return None


def schoenflies(number):
    n = 0
    for name, count in SCHOENFLIES:
        if number <= n + count:
            return "%s-%d" % (name, number - n)
        n += count
    raise ValueError(number)


def settings():
    """gemmi's settings in the table's rows, with qualifier, choice and axes."""
    rows = []
    by_group = {}
    for sg in gemmi.spacegroup_table_itb():
        by_group.setdefault(sg.number, []).append(sg)
    for number in range(1, 231):
        group = by_group[number]
        if 3 <= number <= 15:
            for sg in group:
                q = sg.qualifier
                if q[0] in "a-":
                    continue
                qualifier = "B-Unique" if q[0] == "b" else "C-Unique"
                choice = int(q[1:]) if len(q) > 1 else 1
                rows.append((sg, qualifier, choice, ""))
        elif 16 <= number <= 74:
            count = len({sg.qualifier for sg in group})
            if number == 73:
                group = group[:1]
                count = 1
            for sg in group:
                if count >= 6:
                    axes = GEMMI_AXES[sg.qualifier]
                    choice = SIX_AXES.index(axes) + 1
                elif count == 3:
                    axes = THREE_ROW_AXES[sg.qualifier]
                    choice = ["", "a-cb", "-c-ab"].index(axes) + 1
                elif count == 2:  # group 61
                    axes = GEMMI_AXES[sg.qualifier]
                    choice = SIX_AXES.index(axes) + 1
                else:
                    axes, choice = "", 1
                qualifier = "Origin-2" if sg.ext == "2" else "Origin-1"
                if sg.ext == "2" and number not in (50, 59, 68):
                    choice = 2 if number in ORIGIN2_CHOICE2 else 1
                rows.append((sg, qualifier, choice, axes))
        else:
            for sg in group:
                if sg.ext == "H":
                    rows.append((sg, "Hexagonal", 1, ""))
                elif sg.ext == "R":
                    rows.append((sg, "Rhombohedral", 2 if number in RHOMBOHEDRAL_CHOICE2 else 1, ""))
                elif sg.ext == "2":
                    rows.append((sg, "Origin-2", 2 if number in ORIGIN2_CHOICE2 else 1, ""))
                else:
                    rows.append((sg, "Origin-1", 1, ""))
    # Within each group: the settings in choice order, both origins of an axis setting together.
    rows.sort(key=lambda r: (r[0].number, r[1] == "C-Unique", r[2] if 16 <= r[0].number <= 74 else 0))
    return rows


def symbols(sg):
    words = sg.hm.split()
    full = "".join(words).upper()
    if 3 <= sg.number <= 15:
        short = "".join(w for w in words if w != "1").upper()
    else:
        short = full
    return short, full, sg.hm


def c_string(s):
    return '"' + s + '"'


def turned(ops, axes):
    """The operators of the standard axes in a permuted setting."""
    m, inverse = axes_matrix(axes)
    return set(key(mul(mul(m, op), inverse)) for op in ops)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "SpaceGroupTable.cpp")
    table = TABLE
    rows = []
    standard = {}  # (number, qualifier) -> operators of the standard axes
    for sg, qualifier, choice, axes in settings():
        short, full, spaced = symbols(sg)
        ops = [parse_op(op.triplet()) for op in sg.operations()]
        if not axes:
            standard[(sg.number, qualifier)] = ops
            target = set(key(op) for op in ops)
        else:
            target = turned(standard[(sg.number, qualifier)], axes)
        given = GIVEN.get((sg.number, full, qualifier))
        if given is not None:
            indices = given
        else:
            indices = search(target, axes, table)
        assert indices is not None, (sg.number, full, qualifier)
        assert matches(generated(indices, axes, table), target), (sg.number, full, qualifier)
        assert len(indices) <= 11, (sg.number, full, indices)
        rows.append((sg.number, choice, short, full, spaced, qualifier, axes, indices))
    assert len(rows) == 482, len(rows)

    defaults = {}
    for n, row in enumerate(rows, 1):
        defaults.setdefault(row[0], n)

    with open(out, "w") as f:
        f.write("// Written by tools/make_space_group_table.py from gemmi's settings; do not edit.\n")
        f.write('#include "datamodel/crystal/SpaceGroupTable.h"\n\n')
        f.write("namespace Orlun_MolecularDataModel::SpaceGroupTable {\n\n")
        f.write("// Rotation rows and translation; index 0 holds no operator.\n")
        f.write("const Generator generators[] = {\n    {{0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0}},\n")
        for n, (rot, tran) in enumerate(table[1:], 1):
            f.write("    {{%s}, {%s}}, // %d\n" % (", ".join(str(v) for v in rot),
                                                   ", ".join("%s" % frac(v) for v in tran), n))
        f.write("};\nconst int generatorCount = %d;\n\n" % len(table))
        f.write("const Row rows[] = {\n    {0, 0, \"\", \"\", \"\", \"stub\", \"\", 0, {}},\n")
        for number, choice, short, full, spaced, qualifier, axes, indices in rows:
            f.write("    {%d, %d, %s, %s, %s, %s, %s, %d, {%s}},\n" % (
                number, choice, c_string(short), c_string(full), c_string(spaced), c_string(qualifier),
                c_string(axes), len(indices), ", ".join(str(i) for i in indices)))
        f.write("};\n\n")
        f.write("const GroupEntry groups[] = {\n    {\"STUB\", 0},\n")
        for number in range(1, 231):
            f.write("    {\"%s\", %d},\n" % (schoenflies(number), defaults[number]))
        f.write("};\n\n")
        f.write("const char* const planeGroups[] = {%s};\n\n" % ", ".join(c_string(s) for s in PLANE_GROUPS))
        f.write("} // namespace Orlun_MolecularDataModel::SpaceGroupTable\n")


def frac(v):
    if v == 0:
        return "0.0"
    from fractions import Fraction
    q = Fraction(v, D)
    return "%d.0 / %d.0" % (q.numerator, q.denominator)


if __name__ == "__main__":
    main()
