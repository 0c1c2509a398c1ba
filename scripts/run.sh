#!/usr/bin/env bash
# Sets up, builds and runs the program on a file: the argument, else 1aon of
# the shared test data (the repository's copy when that is not beside it).
# Without a display the program reads the file, prints what it holds and draws
# it off screen into build/<name>.png.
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
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec build/bin/Calyxor "$file"
fi
build/bin/Calyxor -NoGraph "$file"
picture="$PWD/build/$(basename "${file%.*}").png"
script="$(mktemp --suffix=.ozc)"
trap 'rm -f "$script"' EXIT
printf 'load %s\nfitview\nsave "%s" png 800 600\n' "$(realpath "$file")" "$picture" > "$script"
build/bin/Calyxor -NoGraph -Script "$script" -Exit
echo "Picture: $picture"
