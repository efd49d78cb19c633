#!/usr/bin/env bash
# Starts the program with the README's run command on a virtual screen, opens the 基本数据 menu,
# opens the 土层表 window from it, and takes two screenshots: <out>/shell_menu.png and
# <out>/shell_table.png. Needs xvfb-run, xdotool and ImageMagick's import; openbox when present
# (without a window manager the windows have no frames and focus goes astray).
# Usage: tests/app/screenshot.sh [output folder]   (settings and data go to a fresh folder)
set -euo pipefail
cd "$(dirname "$0")/../.."
out="${1:-/tmp/tq_screenshots}"
mkdir -p "$out"
home="$(mktemp -d)"
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
       XDG_CACHE_HOME="$home/cache"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset TQ_REGISTRY_FILE TQ_WINDOWS_DIR QT_QPA_PLATFORM

xvfb-run -a -s '-screen 0 1280x1024x24' bash -c '
  set -euo pipefail
  if command -v openbox >/dev/null; then openbox & sleep 1; fi
  scripts/run.sh > "'"$out"'/run.log" 2>&1 &
  program=$!
  window=$(timeout 600 xdotool search --sync --onlyvisible --name "^Olvenar" | head -1)
  sleep 1
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" alt+b
  sleep 1
  import -window root "'"$out"'/shell_menu.png"
  xdotool key Return
  sleep 2
  import -window root "'"$out"'/shell_table.png"
  xdotool key --window "$window" alt+f x 2>/dev/null || true
  sleep 1
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
'
rm -rf "$home"
echo "screenshots: $out/shell_menu.png $out/shell_table.png"
