#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when any is missing.
# Usage: scripts/install-deps.sh [--run]   (--run adds what the program needs on screen: a CJK font)
# Qt's Chinese translations are installed always: the program shows Qt's dialogs in Chinese, and
# the tests check that it does.
set -euo pipefail
self="$(realpath "$0")"
cd "$(dirname "$self")/.."

# A check that found everything leaves a stamp; while the package database has not changed since
# (nothing installed or removed) and this script is the same, nothing needs looking at again.
stamp="build/.install-deps${1:+-run}.ok"
if [ -f "$stamp" ] && [ "$stamp" -nt /var/lib/dpkg/status ] && [ "$stamp" -nt "$self" ]; then
  exit 0
fi

packages=(cmake ninja-build g++ pkg-config sqlite3 libsqlite3-dev qt6-base-dev libzip-dev libpugixml-dev
          tango-icon-theme mdbtools mdbtools-dev libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xauth locales
          qt6-translations-l10n)
# The office suite (no GUI) that the report tests convert produced workbooks and documents with,
# and pdftoppm for looking at them; installed without recommended extras to keep CI quick.
lean=(libreoffice-calc-nogui libreoffice-writer-nogui poppler-utils)
if [ "${1:-}" = "--run" ]; then
  packages+=(fonts-noto-cjk)
fi

# The packages of the arguments that are not installed, from one query of the package database.
not_installed() {
  local -A installed=()
  local p
  while read -r p; do
    [ -n "$p" ] && installed[$p]=1
  done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "$@" 2>/dev/null | awk '$1 == "ii" { print $2 }' || true)
  for p in "$@"; do
    [ -n "${installed[$p]:-}" ] || echo "$p"
  done
}
mapfile -t missing < <(not_installed "${packages[@]}")
mapfile -t missing_lean < <(not_installed "${lean[@]}")

if [ ${#missing[@]} -gt 0 ] || [ ${#missing_lean[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]} ${missing_lean[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
  fi
  if [ ${#missing_lean[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing_lean[@]}"
  fi
fi

# One locale with a decimal comma, so the tests can show that numbers for files and SQL never
# follow the process locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "de_DE.UTF-8 could not be generated; the locale test will be skipped"
fi
mkdir -p build
touch "$stamp"
