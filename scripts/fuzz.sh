#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds on its seed corpus
# (tests/fuzz). Without clang there is nothing to do.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: fuzz targets skipped"
  exit 0
fi
build=${VELMORA_FUZZ_BUILD_DIR:-build/fuzz}
jobs=${VELMORA_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_BENCH=OFF
cmake --build "$build" --parallel "$jobs" --target velmora_fuzz
ctest --test-dir "$build" -L fuzz --output-on-failure --parallel "$jobs"
