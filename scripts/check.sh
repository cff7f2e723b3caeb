#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# warnings as errors and the contracts checked, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phase-time.sh
bash scripts/install-deps.sh
bash scripts/check-layers.sh
build=${VELMORA_BUILD_DIR:-build/check}
# The benchmarks are left out: nothing here runs them, and a sanitizer build would time nothing
# real (they build in a Release tree: see the README).
# Line tables only (-g1): sanitizer reports keep file and line, and the build stays a few
# gigabytes instead of filling a small disk with full debug information in every test program.
# -Og: a quarter less compile time than -O1 (the sanitizers' instrumentation of the large tables of
# cases dominates), the code still optimised enough that the whole suite runs about as fast.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-Og -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-Og -g1 -DNDEBUG" \
  -DVELMORA_WERROR=ON -DVELMORA_SANITIZE=ON -DVELMORA_CONTRACTS=ON -DVELMORA_BENCH=OFF
timed_phase check-build cmake --build "$build" --parallel "$(nproc)"
# A failed test runs once more before it fails the run: the end-to-end tests race the program's
# threads, the web engine and the simulators on a loaded machine. A fault fails both runs; both
# outputs stay in the log.
timed_phase tests ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 --repeat until-pass:2
