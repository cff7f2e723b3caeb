#!/usr/bin/env bash
# Builds the fundamentals viewer library and its library tests with ThreadSanitizer in a build
# folder of their own and runs them: the host's order, a page filled from the HTTP test server,
# destroy and unload with downloads queued and one running. (CMake takes a compiler launcher such
# as ccache from CMAKE_CXX_COMPILER_LAUNCHER in the environment.)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELMORA_TSAN_BUILD_DIR:-build/tsan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=OFF -DVELMORA_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" -DCMAKE_C_FLAGS="-fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" --target viewer_library_tests
# Qt is not built with the sanitizer: reports from inside it (its own thread pools) are left out;
# QProcess forks a child that execs at once.
QT_QPA_PLATFORM=offscreen \
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 die_after_fork=0" \
  "$build/bin/viewer_library_tests" "$@"
