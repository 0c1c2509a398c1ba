#!/usr/bin/python3
# Writes the expected sequences of the sequence test, as Biopython (Debian
# python3-biopython) reads them, run once by hand:
#   /usr/bin/python3 generate_sequences.py
#
# For each file, the first model, each chain in file order, the residues of
# its ATOM records (blank hetero flag) in one-letter codes (Bio.SeqUtils.seq1).
# Output sequences.txt, one chain per line: FILE CHAIN RESIDUES SEQUENCE
import os
import warnings

from Bio import BiopythonWarning
from Bio.PDB import PDBParser
from Bio.SeqUtils import seq1

here = os.path.dirname(os.path.abspath(__file__))
files = ['1hpv.pdb', '1aon.pdb', '2jo4.pdb']

warnings.simplefilter('ignore', BiopythonWarning)
parser = PDBParser(QUIET=True)
with open(os.path.join(here, 'sequences.txt'), 'w') as out:
    out.write('# Biopython: written by generate_sequences.py\n')
    for name in files:
        model = parser.get_structure(name, os.path.join(here, name))[0]
        for chain in model:
            residues = [residue for residue in chain if residue.id[0] == ' ']
            if residues:
                sequence = ''.join(seq1(residue.get_resname()) for residue in residues)
                out.write(f'{name} {chain.id} {len(residues)} {sequence}\n')
