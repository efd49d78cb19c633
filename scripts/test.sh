#!/usr/bin/env bash
# Installs what is missing, builds (Release) with warnings as errors and runs every test with ctest.
# Usage: scripts/test.sh [Release|Debug] [extra ctest arguments, e.g. -L stats]
set -euo pipefail
cd "$(dirname "$0")/.."
type="${1:-Release}"
[ $# -gt 0 ] && shift
scripts/install-deps.sh
TQ_WERROR=ON scripts/build.sh "$type"
dir="build/$(echo "$type" | tr '[:upper:]' '[:lower:]')"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 600 "$@"
