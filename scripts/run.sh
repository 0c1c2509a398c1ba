#!/usr/bin/env bash
# Sets up, builds and runs the program on a file: the argument, else 1aon of
# the shared test data (the repository's copy when that is not beside it).
# Without a display the program reads the file and prints what it holds.
set -euo pipefail
file="${1:-}"
if [ -n "$file" ]; then
    file="$(realpath "$file")"
fi
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ -z "$file" ]; then
    file=../shared/testdata/pdb/1aon.pdb
    [ -f "$file" ] || file=datamodel/tests/data/pdb/1aon.pdb
fi
flags=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    flags+=(-NoGraph)
fi
exec build/bin/Calyxor "${flags[@]}" "$file"
