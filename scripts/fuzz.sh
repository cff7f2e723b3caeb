#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds on its seed corpus
# (tests/fuzz). Without clang there is nothing to do. The tree holds only the fuzz targets and the
# libraries they link, optimised lightly with line tables for the stack traces: it exists to run
# them, not to ship.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phase-time.sh
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: fuzz targets skipped"
  exit 0
fi
build=${VELMORA_FUZZ_BUILD_DIR:-build/fuzz}
jobs=${VELMORA_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ_ONLY=ON -DVELMORA_BENCH=OFF \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
timed_phase fuzz-build cmake --build "$build" --parallel "$jobs" --target velmora_fuzz
timed_phase fuzz-run ctest --test-dir "$build" -L fuzz --output-on-failure --parallel "$jobs"
