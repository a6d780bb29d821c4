#!/usr/bin/env bash
# Runs every test: installs what is missing, builds the `dev` configuration (ASan + UBSan), the
# `tsan` configuration, the optimised `release` one and the `fuzz` one (clang), and runs their
# tests in parallel with CTest: every test under ASan + UBSan (the window test under an X server of
# its own), the threaded ones and a monkey run under TSan, all but the JVM's, the monkey's and the
# window's once more optimised (faults that only optimisation shows; there the content sweep takes
# away every file of the pack in turn), the fuzz targets a few seconds each. The README says what
# each part costs.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DOKKLY_HEADLESS=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

cmake --preset dev >/dev/null
cmake --build build/dev -j "$jobs"
ctest --test-dir build/dev -j "$jobs" --output-on-failure --timeout 600

cmake --preset tsan >/dev/null
cmake --build build/tsan -j "$jobs"
ctest --test-dir build/tsan -j "$jobs" --output-on-failure --timeout 600 -L tsan

cmake --preset release >/dev/null
cmake --build build/release -j "$jobs"
ctest --test-dir build/release -j "$jobs" --output-on-failure --timeout 600 -LE 'jvm|monkey|window'

# A few seconds of each libFuzzer target (plist reader, picture decoding, script parser), built
# with clang; without clang they are skipped, and this says so.
if command -v clang++ >/dev/null 2>&1; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  ctest --test-dir build/fuzz -j "$jobs" --output-on-failure --timeout 120 -L fuzz
else
  echo "fuzz: no clang++, so the fuzz targets are not run"
fi
echo "all tests passed"
