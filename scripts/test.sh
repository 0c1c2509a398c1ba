#!/usr/bin/env bash
# Sets up, builds and runs every test (under AddressSanitizer and UBSan).
# Extra arguments go to ctest, e.g. scripts/test.sh -L core
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
# Fresh allocations are not filled with a pattern (a debugging aid that
# touches every block's first 4 KB), and freed memory waits in a 32 MB
# quarantine instead of 256 MB: the model's many small objects otherwise make
# the tests spend most of their time filling and faulting in pages.
# The runtime's __tls_get_addr hook is left off: GCC 12's takes a thread-local
# block of a library opened at run time (the software GL driver's) for an old
# glibc layout when malloc happens to place it 16 bytes into a page, reads a
# false range from the allocator's header before it, and LeakSanitizer's
# tracer then faults scanning that range at exit. Only such libraries'
# thread-locals go unscanned; ours are all loaded at start-up.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:max_malloc_fill_size=0:quarantine_size_mb=32:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-tests --output-on-failure --no-tests=error -j "$(nproc)" "$@"
