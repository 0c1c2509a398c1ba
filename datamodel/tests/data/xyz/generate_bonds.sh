#!/bin/sh
# Writes, for each XYZ file here, the bonds that Open Babel perceives by
# distance, as an SD file (F.xyz -> F.obabel.sdf). The bonding test compares
# its own bonds with their bond blocks. Run once by hand; it needs the Debian
# package openbabel (3.1.1 was used).
set -e
cd "$(dirname "$0")"
for xyz in caffeine test20 ligs3d HKUST1; do
    obabel -ixyz "$xyz.xyz" -osdf -O "$xyz.obabel.sdf"
done
