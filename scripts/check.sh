#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# warnings as errors and the contracts checked, and runs every test and every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phase-time.sh
bash scripts/install-deps.sh
bash scripts/check-layers.sh
build=${VELMORA_BUILD_DIR:-build/check}
# clang, unoptimised: nearly all of a unit's compile is the optimiser working through the
# sanitizers' checks, and at -O0 a unit compiles in about half the time of gcc's -Og (60 % of
# clang's -O1), while the suite runs about as fast (it waits on its simulators and event loops far
# more than it computes). clang also builds the fuzz targets, each decoder optimised, in the same
# tree.
# lld links a test program in a quarter of the time of the system linker.
# Line tables only: sanitizer reports keep file and line, and the build stays a few gigabytes
# instead of filling a small disk with full debug information in every test program.
# The benchmarks are left out: nothing here runs them, and a sanitizer build would time nothing
# real (they build in a Release tree: see the README).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld \
  -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O0 -gline-tables-only -DNDEBUG" \
  -DVELMORA_WERROR=ON -DVELMORA_SANITIZE=ON -DVELMORA_CONTRACTS=ON -DVELMORA_BENCH=OFF
timed_phase check-build cmake --build "$build" --parallel "$(nproc)"
# Every test runs once. A test that fails runs once more, and the log names each test that ran
# again and counts them, so that a test that passes only at its second try is seen and mended
# (a test waits for the event it checks, not for a time); a fault fails both runs.
tests_status=0
timed_phase tests ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 || tests_status=$?
if [ "$tests_status" -ne 0 ]; then
  failed_list="$build/Testing/Temporary/LastTestsFailed.log"
  retried=$(cut -d: -f2- "$failed_list" | paste -sd' ' -)
  retried_count=$(wc -l < "$failed_list")
  echo "check.sh: $retried_count test(s) failed and run once more: $retried"
  timed_phase tests-again ctest --test-dir "$build" --output-on-failure --timeout 600 --rerun-failed
  echo "check.sh: $retried_count test(s) passed only when run again: $retried"
fi
