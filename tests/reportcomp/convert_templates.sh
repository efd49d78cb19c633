#!/usr/bin/env bash
# Fills a copy of every report template with pordex_probe, and produces the workbooks of each
# kind from transfer files through the component, and converts all with LibreOffice (headless)
# to PDF; fails when a report is not produced or a conversion fails or gives an empty PDF.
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

# Workbooks as the component produces them from transfer files, converted the same way.
fixtures="$(dirname "$0")/../fixtures/transfer"
export TQ_REGISTRY_FILE="$work/registry.ini" XDG_DATA_HOME="$work/data"
mkdir -p "$work/program"
cp -r "$templet" "$work/program/templet"
printf '[Software\\Varnholt\\ZUVEK]\nProgram Path=%s\n' "$work/program" > "$TQ_REGISTRY_FILE"
run() { "$probe" call "$@" --code GC-17 --utf8 1 >/dev/null; }
run fnCreateZK --transfer "$fixtures/summary_m.txt" --money 1 --type 1
run fnCreateZK --transfer "$fixtures/summary_m.txt" --money 0 --type 2
run fnCreateZK_DK --transfer "$fixtures/perhole.txt" --money 0 --type 1
run fnCreateQY --transfer "$fixtures/sampling_m.txt" --money 1
run fnCreateQY --transfer "$fixtures/sampling_m.txt" --money 0
run fnCreateShNSY --transfer "$fixtures/laboratory_m.txt" --money 1
run fnCreateYuanWei --transfer "$fixtures/insitu_m.txt" --money 1 --yuanwei 1
run fnCreateYuanWei --transfer "$fixtures/insitu_m.txt" --money 0 --yuanwei 3
results=("$work"/program/Output/GC-17/*)
soffice -env:UserInstallation="file://$work/profile" --headless --convert-to pdf --outdir "$work/pdf" \
  "${results[@]}" > "$work/soffice2.log" 2>&1 || { cat "$work/soffice2.log"; exit 1; }
for f in "${results[@]}"; do
  pdf="$work/pdf/$(basename "${f%.*}").pdf"
  [ -s "$pdf" ] || { echo "no PDF for $(basename "$f")"; cat "$work/soffice2.log"; exit 1; }
done
echo "${#results[@]} produced workbooks converted"
[ "${#results[@]}" -eq 8 ]

# Every figure is printed whole: amounts and totals in the millions (the summary, whose amount
# columns are narrowest) show their digits, not "###".
"$probe" call fnCreateZK --transfer "$fixtures/summary_large_m.txt" --money 1 --type 1 --code GC-18 --utf8 1 >/dev/null
soffice -env:UserInstallation="file://$work/profile" --headless --convert-to pdf --outdir "$work/pdf/large" \
  "$work/program/Output/GC-18/ResTQTJ_ZK_M.xlsx" > "$work/soffice4.log" 2>&1 || { cat "$work/soffice4.log"; exit 1; }
for pdf in "$work"/pdf/*.pdf "$work/pdf/large/ResTQTJ_ZK_M.pdf"; do
  if pdftotext -layout "$pdf" - | grep -q "###"; then echo "a figure prints as ### in $(basename "$pdf")"; exit 1; fi
done
pdftotext -layout "$work/pdf/large/ResTQTJ_ZK_M.pdf" - | grep -q "2748793.382" \
  || { echo "the amount total is not on the page"; exit 1; }

# The fee report from its transfer file, as text: every figure, no placeholder word left, "(无)"
# nowhere needed here, and the subtotals that did not fit between the others and the totals.
run fnCreateReport --transfer "$fixtures/fee_report.txt"
soffice -env:UserInstallation="file://$work/profile" --headless --convert-to txt:Text --outdir "$work/text" \
  "$work/program/Output/GC-17/ResTQ_Report.docx" > "$work/soffice3.log" 2>&1 || { cat "$work/soffice3.log"; exit 1; }
text="$work/text/ResTQ_Report.txt"
for figure in "工程编号：GC-2024-017" "专业工作类别：铁路专业" "(10)标贯(仅新孔)概算小计：500.00 (元)" \
              "总计工程勘察收费 = 18950.00 × 1.10 = 20845.00(元)" "3、标贯工作量及概算表"; do
  grep -qF "$figure" "$text" || { echo "missing in the fee report: $figure"; cat "$text"; exit 1; }
done
if grep -q "g_" "$text"; then echo "a placeholder word is left"; cat "$text"; exit 1; fi
# The overflow (entries 8 to 10) stands between the subtotals and the totals.
awk '/\(7\)/{a=NR} /^\(8\)/{b=NR} /概算合计/{c=NR} END{exit !(a && b && c && a < b && b < c)}' "$text" \
  || { echo "the subtotals beyond the room are not after the subtotals"; cat "$text"; exit 1; }
echo "fee report converted and checked"
