#!/usr/bin/python3
"""Writes the Brisel test files of this folder once (not run by CI):

    gfortran -fconvert=big-endian -o /tmp/write_brisel write_brisel.f90
    /usr/bin/python3 make_brisel.py /tmp/write_brisel /path/to/shared/testdata

1crn comes from mmcif/1crn.cif and 1aon from pdb/1aon.pdb, both read with gemmi
(Debian python3-gemmi); the Fortran program writes every file from a plan.
Beside the two 1crn files, 1crn.txt lists what gemmi read: the cell, then one
line per atom (serial, name, residue name, residue number, chain, element,
charge written, x, y, z). 1aon-98.qrf goes to bench/data/ for the qrf bench.
"""
import os
import subprocess
import sys
import tempfile

import gemmi

HERE = os.path.dirname(os.path.abspath(__file__))
BENCH_DATA = os.path.join(HERE, '..', '..', '..', '..', 'bench', 'data')

# Atom type codes 80 to 167, by atomic number.
LISTED = [3, 11, 12, 19, 20, 25, 26, 30, 37, 55, 14, 13, 9, 17, 35, 53, 29, 23, 24, 27, 28, 33, 34, 38,
          39, 40, 41, 42, 44, 45, 46, 47, 48, 50, 51, 56, 74, 76, 78, 79, 80, 82, 83, 57, 58, 59, 89, 90,
          92, 52, 84, 85, 43, 21, 22, 31, 32, 49, 72, 73, 77, 81, 87, 88, 60, 61, 62, 63, 64, 65, 66,
          67, 68, 69, 70, 71, 91, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103]
RANGE_CODES = {1: 1, 4: 6, 5: 7, 6: 10, 7: 30, 8: 40, 15: 60, 16: 70, 2: 168, 10: 169, 18: 170, 36: 171,
               54: 172, 86: 173}
# A few partial charges, so that the test sees them read.
CHARGES = {6: 0.125, 7: -0.25, 8: -0.5, 16: -0.0625}


def type_code(number):
    if number in RANGE_CODES:
        return RANGE_CODES[number]
    if number in LISTED:
        return 80 + LISTED.index(number)
    return 5  # no element


def write(program, name, plan, folder=HERE):
    with tempfile.NamedTemporaryFile('w', suffix='.plan', delete=False) as f:
        f.write(plan)
    try:
        subprocess.run([program, f.name, os.path.join(folder, name)], check=True)
    finally:
        os.unlink(f.name)


def residue_line(number, name, segment, xyz):
    return '%6s%-4s%8d%12.4f%12.4f%12.4f\n' % (number, name, segment, xyz[0], xyz[1], xyz[2])


def atom_line(name, residue, code, charge, xyz):
    return '%-6s%8d%8d%12.4f%12.4f%12.4f%12.4f\n' % (name, residue, code, charge, xyz[0], xyz[1], xyz[2])


def structure_plan(st, version, keywords):
    """Segments, residues and atoms of the first model, then the keyword lines."""
    model = st[0]
    segments, residues, atoms = [], [], []
    for chain in model:
        segments.append(chain.name[:4])
        for res in chain:
            kept = [a for a in res if a.altloc in ('\0', 'A')]
            centre = [sum(getattr(a.pos, c) for a in kept) / len(kept) for c in 'xyz']
            number = '%d%s' % (res.seqid.num, res.seqid.icode.strip())
            residues.append(residue_line(number, res.name, len(segments), centre))
            for a in kept:
                z = a.element.atomic_number
                atoms.append((a.name, len(residues), type_code(z), CHARGES.get(z, 0.0),
                              (a.pos.x, a.pos.y, a.pos.z), res, chain.name, a.element.name))
    plan = '%d %d %d %d\n' % (version, len(segments), len(residues), len(atoms))
    plan += ''.join('%-4s\n' % s for s in segments) + ''.join(residues)
    plan += ''.join(atom_line(a[0], a[1], a[2], a[3], a[4]) for a in atoms)
    return plan + keywords + 'END\n', atoms


def cell_line(st, symbol):
    c = st.cell
    return '%-80s\n' % ('CELL %9.3f%9.3f%9.3f%8.2f%8.2f%8.2f   1   1 %s' % (c.a, c.b, c.c, c.alpha, c.beta, c.gamma, symbol))


def small_plan(version, segments, residues, atoms, keywords=''):
    plan = '%d %d %d %d\n' % (version, len(segments), len(residues), len(atoms))
    plan += ''.join('%-4s\n' % s for s in segments)
    plan += ''.join(residue_line(*r) for r in residues)
    plan += ''.join(atom_line(*a) for a in atoms)
    return plan + keywords + 'END\n'


def main():
    program, testdata = sys.argv[1], sys.argv[2]

    crn = gemmi.read_structure(os.path.join(testdata, 'mmcif', '1crn.cif'))
    keywords = ('CONNECT 3\nBVALUE 327\nTEXT SYMMETRY 3\n' + '%-80s\n' % 'REMARK symmetry of crambin' +
                cell_line(crn, 'P21') + '%-80s\n' % 'CELL 1 1 1 90 90 90 1 1 P1')
    for version, name in ((3, '1crn-3.3.qrf'), (98, '1crn-98.qrf')):
        plan, atoms = structure_plan(crn, version, keywords)
        write(program, name, plan)
    c = crn.cell
    with open(os.path.join(HERE, '1crn.txt'), 'w') as f:
        f.write('# what gemmi %s reads from 1crn.cif, as written to 1crn-*.qrf by make_brisel.py\n' % gemmi.__version__)
        f.write('cell %.3f %.3f %.3f %.2f %.2f %.2f %s\n' % (c.a, c.b, c.c, c.alpha, c.beta, c.gamma,
                                                             crn.spacegroup_hm))
        for i, (name, _, _, charge, xyz, res, chain, element) in enumerate(atoms):
            f.write('%d %s %s %s %s %s %.4f %.4f %.4f %.4f\n' % (
                i + 1, name, res.name, res.seqid.num, chain, element, charge, xyz[0], xyz[1], xyz[2]))

    # The first two residues of 1crn (threonines, 14 atoms), without and with ORDER.
    two = [crn[0]['A'][0], crn[0]['A'][1]]
    atoms = []
    for k, res in enumerate(two):
        for a in res:
            atoms.append((a.name, k + 1, type_code(a.element.atomic_number), 0.0, (a.pos.x, a.pos.y, a.pos.z)))
    residues = [('%d' % res.seqid.num, res.name, 1, (0.0, 0.0, 0.0)) for res in two]
    write(program, 'thr2.qrf', small_plan(98, ['A'], residues, atoms))
    # Codes 1, 2, 3, 7 and 12, an unknown code, then entries naming atoms 0 and 15 (left out).
    order = 'ORDER 8\n1 1 2\n2 2 3\n3 3 4\n7 4 5\n12 5 6\n99 6 7\n1 0 1\n1 14 15\n'
    write(program, 'thr2-order.qrf', small_plan(98, ['A'], residues, atoms, order))
    write(program, 'thr2-order-3.3.qrf', small_plan(3, ['A'], residues, atoms, order))

    # Residue fields: a blank number, a one-letter name, HOH, segments 0 and 9 of 2.
    residues = [('1', 'ALA', 1, (1, 2, 3)), ('', 'GLY', 1, (0, 0, 0)), ('3A', 'A', 2, (0, 0, 0)),
                ('4', 'HOH', 0, (0, 0, 0)), ('12345', 'SER', 9, (0, 0, 0))]
    atoms = [('N', 1, 30, 0.0, (0, 0, 0)), ('CA', 2, 10, 0.0, (1, 0, 0)), ('P', 3, 60, 0.0, (2, 0, 0)),
             ('O', 4, 40, 0.0, (3, 0, 0)), ('OG', 5, 40, 0.0, (4, 0, 0)), ('X1', 0, 10, 0.0, (5, 0, 0)),
             ('X2', 6, 10, 0.0, (6, 0, 0))]
    write(program, 'residues.qrf', small_plan(98, ['SEGA', 'B'], residues, atoms))

    # Type codes: one atom each.
    codes = [10, 92, 999, 0, -3, 1, 5, 6, 44, 79, 80, 167, 168, 175, 176, 253, 254]
    atoms = [('A%d' % i, 1, code, 0.0, (i, 0, 0)) for i, code in enumerate(codes)]
    write(program, 'types.qrf', small_plan(98, ['A'], [('1', 'LIG', 1, (0, 0, 0))], atoms))

    # No segments (residues need a chain), and no residues either (atoms go under the molecule).
    atoms = [('C1', 1, 10, 0.0, (0, 0, 0)), ('C2', 2, 10, 0.0, (1.5, 0, 0))]
    write(program, 'no-segments.qrf', small_plan(98, [], [('1', 'LIG', 1, (0, 0, 0)), ('2', 'LIG', 1, (0, 0, 0))], atoms))
    write(program, 'no-residues.qrf', small_plan(3, [], [], atoms))

    # Counts no file can hold.
    write(program, 'count-huge.qrf', '98 2147483647 1 1\n')
    write(program, 'count-negative.qrf', '3 1 -1 1\n')

    # CELL records: an unknown space group, a geometry no cell has, a group by number.
    one = [('1', 'LIG', 1, (0, 0, 0))], [('C1', 1, 10, 0.0, (1, 2, 3))]
    for name, line in (('cell-unknown-group.qrf', 'CELL 10 11 12 90 90 90 1 1 Q99'),
                       ('cell-refused.qrf', 'CELL 10 11 12 90 90 200 1 1 P1'),
                       ('cell-number.qrf', 'CELL 10.5 11 12 90 95 90 1 1 14'),
                       ('cell-comma.qrf', 'CELL 10,5 11 12 90 95 90 1 1 P1'),
                       ('cell-words.qrf', 'CELL 10.5 11 12 90 95 90 1 1 P121/c1' + 'x' * 60)):
        write(program, name, small_plan(98, ['A'], *one, 'TEXT CRYSTAL 1\n%-80s\n' % line))

    # The bench file: 1aon as version 98.
    aon = gemmi.read_structure(os.path.join(testdata, 'pdb', '1aon.pdb'))
    plan, _ = structure_plan(aon, 98, 'TEXT SYMMETRY 1\n' + cell_line(aon, aon.spacegroup_hm.replace(' ', '')))
    os.makedirs(BENCH_DATA, exist_ok=True)
    write(program, '1aon-98.qrf', plan, BENCH_DATA)


if __name__ == '__main__':
    main()
