#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (g++, -DTQ_SANITIZE=ON, into build/sanitize) and runs every test with ctest. A report of either
# sanitizer stops the process that made it, so the test that reached the fault fails.
# Usage: scripts/test-sanitize.sh [extra ctest arguments, e.g. -L stats]
# TQ_JOBS: how many compilers and tests run at once (the processor count unless set).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
dir=build/sanitize
jobs="${TQ_JOBS:-$(nproc)}"
# Set before the build too: the build runs each test program once to list its tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1}"
# Leak checks stay on for our code; only the leaks listed there (other libraries') are ignored.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:abort_on_error=1:print_stacktrace=1}"
export QT_QPA_PLATFORM=offscreen
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DTQ_SANITIZE=ON -DTQ_BUILD_BENCH=OFF
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 1800 "$@"
