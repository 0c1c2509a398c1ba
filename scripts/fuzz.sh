#!/usr/bin/env bash
# Builds the libFuzzer harnesses (scripts/setup.sh --fuzz) and runs them.
#   scripts/fuzz.sh [harness ...]             each harness (all by default) for
#                                             FUZZ_SECONDS (600), at most FUZZ_JOBS (3) at once
#   scripts/fuzz.sh --coverage [harness ...]  line coverage of the readers over the corpus
# A harness starts from its checked-in seeds (fuzz/corpus/<harness>) and grows its
# corpus in build-fuzz/corpus/<harness>; what it finds goes to
# build-fuzz/findings/<harness>/. Keep a finding under fuzz/regressions/<harness>/
# once its fault is mended.
set -euo pipefail
cd "$(dirname "$0")/.."

coverage=0
if [ "${1:-}" = "--coverage" ]; then
    coverage=1
    shift
fi
scripts/setup.sh --fuzz
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    for program in build-fuzz/bin/fuzz_*; do
        harness=$(basename "$program")
        [ "$harness" = fuzz_make_seeds ] || harnesses+=("${harness#fuzz_}")
    done
fi

if [ "$coverage" -eq 1 ]; then
    # The same harnesses, built again with clang's coverage instrumentation, run
    # once over the seeds and the grown corpus.
    CC=clang CXX=clang++ cmake -S . -B build-coverage -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYL_FUZZ=ON \
        -DZYL_TESTS=OFF -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
        -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" -DCMAKE_SHARED_LINKER_FLAGS="-fprofile-instr-generate" \
        >/dev/null
    cmake --build build-coverage
    for harness in "${harnesses[@]}"; do
        mkdir -p "build-fuzz/corpus/$harness"
        rm -f build-coverage/*.profraw
        LLVM_PROFILE_FILE="build-coverage/$harness-%p.profraw" \
            "build-coverage/bin/fuzz_$harness" -runs=0 "fuzz/corpus/$harness" "build-fuzz/corpus/$harness" \
            >/dev/null 2>&1
        llvm-profdata merge -sparse build-coverage/"$harness"-*.profraw -o "build-coverage/$harness.profdata"
        echo "== $harness"
        llvm-cov report "build-coverage/bin/fuzz_$harness" -object build-coverage/lib/libZylDataModel40.so \
            -object build-coverage/lib/libZylCore40.so -instr-profile="build-coverage/$harness.profdata" \
            -ignore-filename-regex='/usr/|/fuzz/'
    done
    exit 0
fi

seconds=${FUZZ_SECONDS:-600}
jobs=${FUZZ_JOBS:-3}
running=0
for harness in "${harnesses[@]}"; do
    mkdir -p "build-fuzz/corpus/$harness" "build-fuzz/findings/$harness"
    "build-fuzz/bin/fuzz_$harness" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build-fuzz/findings/$harness/" \
        "build-fuzz/corpus/$harness" "fuzz/corpus/$harness" >"build-fuzz/$harness.log" 2>&1 &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait || true
for harness in "${harnesses[@]}"; do
    echo "== $harness"
    grep -E "stat::number_of_executed_units|stat::average_exec_per_sec|ERROR|SUMMARY" "build-fuzz/$harness.log" || true
    ls "build-fuzz/findings/$harness"
done
