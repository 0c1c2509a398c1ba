#!/usr/bin/python3
# Writes phi-psi.txt: the backbone torsions phi and psi, in degrees, of every
# standard residue (ATOM records) of the first model of 1hpv.pdb, by gemmi's
# calculate_phi_psi, with each residue's neighbours the ATOM residues next to
# it in its chain; the file's columns 73-80 are cut off for gemmi. "nan" where a torsion has no neighbour.
# Run once by hand with Debian's python3-gemmi: /usr/bin/python3 generate_phi_psi.py
import math
import os

import gemmi

here = os.path.dirname(os.path.abspath(__file__))
# Columns 73-80 of this file hold an identifier and line numbers, which gemmi
# would read as segment, element and charge: it gets the first 72 only.
with open(os.path.join(here, '1hpv.pdb')) as pdb:
    structure = gemmi.read_pdb_string(''.join(line[:72].rstrip() + '\n' for line in pdb))
structure.remove_alternative_conformations()
with open(os.path.join(here, 'phi-psi.txt'), 'w') as out:
    out.write('# chain residue-number insertion-code residue-name phi psi (gemmi %s)\n' % gemmi.__version__)
    for chain in structure[0]:
        residues = [r for r in chain if r.het_flag == 'A']
        for i, residue in enumerate(residues):
            previous = residues[i - 1] if i > 0 else None
            following = residues[i + 1] if i + 1 < len(residues) else None
            phi, psi = gemmi.calculate_phi_psi(previous, residue, following)
            texts = ['nan' if math.isnan(v) else '%.4f' % math.degrees(v) for v in (phi, psi)]
            out.write('%s %d %s %s %s %s\n' % (chain.name, residue.seqid.num, residue.seqid.icode.strip() or '-',
                                               residue.name, texts[0], texts[1]))
