#!/usr/bin/env bash
# Runs the fee report's end-to-end test on a virtual screen and keeps what it made: the main window
# after the report (<out>/fee_report_main_window.png) and the document converted to one picture,
# its pages one below the other (<out>/fee_report_e2e.png). Needs a Release build, xvfb-run,
# LibreOffice (soffice), pdftoppm and ImageMagick's convert.
# Usage: tests/app/fee_report_screenshot.sh [output folder]   (default docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/../.."
out="$(realpath -m "${1:-docs/screenshots}")"
test_program="$PWD/build/release/tests/app/shell_FeeReportEndToEnd_test"
mkdir -p "$out"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/runtime" "$home/keep" && chmod 700 "$home/runtime"

TQ_REGISTRY_FILE="$home/registry.ini" TQ_WINDOWS_DIR="$home/windows" XDG_CONFIG_HOME="$home/config" \
  XDG_RUNTIME_DIR="$home/runtime" XDG_DATA_HOME="$home/data" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
  TQ_SCREENSHOT_DIR="$home/keep" \
  xvfb-run -a -s '-screen 0 1280x1024x24' "$test_program"

cp "$home/keep/fee_report_main_window.png" "$out/"
soffice -env:UserInstallation="file://$home/office" --headless --convert-to pdf \
  --outdir "$home/keep" "$home/keep/fee_report_e2e.docx" > /dev/null
pdftoppm -png -r 100 "$home/keep/fee_report_e2e.pdf" "$home/keep/page"
# Every page cut below its last line (full width kept), then one below the other.
pages=()
for page in "$home/keep"/page-*.png; do
  width=$(identify -format "%w" "$page")
  box=$(convert "$page" -format "%@" info:)          # WxH+X+Y of what is not white
  height=${box#*x}; height=${height%%+*}
  top=${box##*+}
  convert "$page" -crop "${width}x$((top + height + 60))+0+0" +repage "$page.cut.png"
  pages+=("$page.cut.png")
done
convert "${pages[@]}" -append +repage "$out/fee_report_e2e.png"
echo "pictures: $out/fee_report_main_window.png $out/fee_report_e2e.png"
