#!/usr/bin/env bash
# Runs every test: installs what is missing, builds the `dev` configuration (ASan + UBSan) and the
# `tsan` configuration once each, and runs their tests in parallel with CTest.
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
echo "all tests passed"
