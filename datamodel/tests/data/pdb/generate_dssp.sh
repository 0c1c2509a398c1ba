#!/bin/sh
# Writes dssp-letters.txt: the secondary structure that DSSP (Debian package
# dssp, mkdssp 4.2) assigns to each residue of the PDB files here that it
# accepts. Run once by hand; the tests read the result and never need DSSP.
# Of the shared test files, mkdssp refused 1hpv.pdb, helix_amber.pdb and
# 1tw7_charmm2namd_doubled_hex.pdb, and 304d.pdb (DNA only) gave no residue,
# so none of them is copied here.
# One line per residue: file, chain, residue number, insertion code ("-" for
# none) and DSSP letter ("-" for none). Chain breaks are left out.
set -eu
cd "$(dirname "$0")"
out=dssp-letters.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "# $(mkdssp --version | head -n 1): mkdssp --output-format dssp FILE.pdb" > "$out"
for pdb in *.pdb; do
    name=${pdb%.pdb}
    if ! mkdssp --output-format dssp "$pdb" "$work/$name.dssp" 2> /dev/null; then
        echo "# $pdb: refused by mkdssp" >> "$out"
        continue
    fi
    awk -v file="$name" '
        started && substr($0, 14, 1) != "!" {
            number = substr($0, 6, 5) + 0
            insertion = substr($0, 11, 1); if (insertion == " ") insertion = "-"
            chain = substr($0, 12, 1)
            letter = substr($0, 17, 1); if (letter == " ") letter = "-"
            print file, chain, number, insertion, letter
        }
        /^  #  RESIDUE/ { started = 1 }' "$work/$name.dssp" >> "$out"
done
