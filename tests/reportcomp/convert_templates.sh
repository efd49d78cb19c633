#!/usr/bin/env bash
# Fills a copy of every report template with pordex_probe and converts each with LibreOffice
# (headless) to PDF; fails when a conversion fails or gives an empty PDF.
# Usage: convert_templates.sh PORDEX_PROBE TEMPLET_DIR WORK_DIR
set -euo pipefail
probe="$1"; templet="$2"; work="$3"
command -v soffice >/dev/null || { echo "soffice not found (scripts/install-deps.sh installs LibreOffice)"; exit 1; }
rm -rf "$work"; mkdir -p "$work/filled" "$work/pdf"
for t in "$templet"/*.xlsx "$templet"/*.docx; do
  "$probe" fill "$t" "$work/filled/$(basename "$t")"
done
# A profile of its own, so that a running office suite or another test does not get in the way.
soffice -env:UserInstallation="file://$work/profile" --headless --convert-to pdf --outdir "$work/pdf" \
  "$work"/filled/* > "$work/soffice.log" 2>&1 || { cat "$work/soffice.log"; exit 1; }
count=0
for f in "$work"/filled/*; do
  pdf="$work/pdf/$(basename "${f%.*}").pdf"
  if [ ! -s "$pdf" ]; then echo "no PDF for $(basename "$f")"; cat "$work/soffice.log"; exit 1; fi
  count=$((count + 1))
done
echo "$count templates converted"
[ "$count" -eq 19 ]
