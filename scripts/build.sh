#!/usr/bin/env bash
# Configures and builds into build/<type> (type: Release, the default, or Debug): every target, or
# only the targets named after the type.
# Usage: scripts/build.sh [Release|Debug] [target...]
# TQ_WERROR=ON in the environment makes any warning of our own code fail the build (scripts/test.sh
# sets it); the setting stays in the build folder's cache until changed.
set -euo pipefail
cd "$(dirname "$0")/.."
type="${1:-Release}"
[ $# -gt 0 ] && shift
dir="build/$(echo "$type" | tr '[:upper:]' '[:lower:]')"
# A configured folder is not configured again: its build reruns cmake itself when a CMakeLists
# changed. Only a first build, or a change of TQ_WERROR, configures here.
configured() {
  [ -f "$dir/build.ninja" ] && [ -f "$dir/CMakeCache.txt" ] || return 1
  [ -z "${TQ_WERROR:-}" ] || grep -qx "TQ_WERROR:[A-Z]*=$TQ_WERROR" "$dir/CMakeCache.txt"
}
if ! configured; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" ${TQ_WERROR:+-DTQ_WERROR="$TQ_WERROR"}
fi
if [ $# -gt 0 ]; then
  cmake --build "$dir" -j "$(nproc)" --target "$@"
else
  cmake --build "$dir" -j "$(nproc)"
fi
