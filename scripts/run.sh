#!/usr/bin/env bash
# Sets up, builds and runs the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ -x build/bin/Calyxor ]; then
    exec build/bin/Calyxor "$@"
fi
echo "Built the libraries in build/. The program itself is not there yet."
