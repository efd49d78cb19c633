#!/usr/bin/env bash
# Rewrites the reference files under tests/golden from what the program produces now, on purpose.
# Builds (Release), runs every golden test (ctest label "golden") in update mode, then shows what
# changed: review every changed reference and commit it with the change that caused it.
# Usage: scripts/update-golden.sh [extra ctest arguments, e.g. -R report]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh Release
export QT_QPA_PLATFORM=offscreen
TQ_UPDATE_GOLDEN=1 ctest --test-dir build/release -L golden --output-on-failure "$@"
echo
echo "References changed (review before committing):"
git status --short -- tests/golden
git --no-pager diff --stat -- tests/golden
