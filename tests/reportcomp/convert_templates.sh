#!/usr/bin/env bash
# Fills a copy of every report template with pordex_probe, and produces the workbooks of each
# kind from transfer files through the component, and converts all with LibreOffice (headless)
# to PDF; fails when a report is not produced or a conversion fails or gives an empty PDF.
# Usage: convert_templates.sh PORDEX_PROBE TEMPLET_DIR WORK_DIR
set -euo pipefail
probe="$1"; templet="$2"; work="$3"
command -v soffice >/dev/null || { echo "soffice not found (scripts/install-deps.sh installs LibreOffice)"; exit 1; }
rm -rf "$work"; mkdir -p "$work/filled" "$work/pdf"
# Folders of its own, however it is started: the settings, INI files, data and cache of the user
# who runs it by hand stay as they are.
export TQ_REGISTRY_FILE="$work/registry.ini" TQ_WINDOWS_DIR="$work/windows" XDG_DATA_HOME="$work/data" \
       XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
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
mkdir -p "$work/program"
cp -r "$templet" "$work/program/templet"
printf '[Software\\Varnholt\\ZUVEK]\nProgram Path=%s\n' "$work/program" > "$TQ_REGISTRY_FILE"
code=GC-17
run() { "$probe" call "$@" --code "$code" --utf8 1 >/dev/null; }
# Converts the files to PDF into the folder.
topdf() {
  local out="$1"; shift
  soffice -env:UserInstallation="file://$work/profile" --headless --convert-to pdf --outdir "$out" "$@" \
    > "$out.log" 2>&1 || { cat "$out.log"; exit 1; }
}
run fnCreateZK --transfer "$fixtures/summary_m.txt" --money 1 --type 1
run fnCreateZK --transfer "$fixtures/summary_m.txt" --money 0 --type 2
run fnCreateZK_DK --transfer "$fixtures/perhole.txt" --money 0 --type 1
run fnCreateQY --transfer "$fixtures/sampling_m.txt" --money 1
run fnCreateQY --transfer "$fixtures/sampling_m.txt" --money 0
run fnCreateShNSY --transfer "$fixtures/laboratory_m.txt" --money 1
run fnCreateYuanWei --transfer "$fixtures/insitu_m.txt" --money 1 --yuanwei 1
run fnCreateYuanWei --transfer "$fixtures/insitu_m.txt" --money 0 --yuanwei 3
results=("$work"/program/Output/GC-17/*)
topdf "$work/pdf" "${results[@]}"
for f in "${results[@]}"; do
  pdf="$work/pdf/$(basename "${f%.*}").pdf"
  [ -s "$pdf" ] || { echo "no PDF for $(basename "$f")"; cat "$work/pdf.log"; exit 1; }
done
echo "${#results[@]} produced workbooks converted"
[ "${#results[@]}" -eq 8 ]

# Every page sheet prints on one sheet of paper with its totals, and nothing else prints: the
# PDF of each produced workbook has as many pages as the workbook has sheets shown (the empty
# page "备用" stays in the workbook, hidden). Workbooks of several pages are made here too: a
# per-hole workbook of 50 holes, two pages of summary, in-situ and laboratory lines.
code=GC-19
run fnCreateZK_DK --transfer "$fixtures/perhole_50.txt" --money 0 --type 2
run fnCreateZK --transfer "$fixtures/summary_pages_m.txt" --money 1 --type 1
run fnCreateZK --transfer "$fixtures/summary_pages_m.txt" --money 0 --type 2
run fnCreateShNSY --transfer "$fixtures/laboratory_pages_m.txt" --money 1
run fnCreateShNSY --transfer "$fixtures/laboratory_pages_m.txt" --money 0
run fnCreateYuanWei --transfer "$fixtures/insitu_pages_m.txt" --money 1 --yuanwei 2
run fnCreateYuanWei --transfer "$fixtures/insitu_pages_m.txt" --money 0 --yuanwei 4
paged=("$work"/program/Output/GC-19/*)
topdf "$work/pdf/paged" "${paged[@]}"
declare -A expected=([ResTQTJ_TJ_DK]=3 [ResTQTJ_ZK_M]=2 [ResTQTJ_TJ]=2 [ResTQTJ_SHN_M]=2 [ResTQTJ_SHN]=2
                     [ResTQTJ_DT_M]=2 [ResTQTJ_SHZB]=2)
for f in "${results[@]}" "${paged[@]}"; do
  stem="$(basename "${f%.*}")"
  pdf="$work/pdf/$stem.pdf"
  [[ "$f" == */GC-19/* ]] && pdf="$work/pdf/paged/$stem.pdf"
  [ -s "$pdf" ] || { echo "no PDF for $f"; exit 1; }
  shown="$("$probe" sheets "$f" | head -n 1)"
  pages="$(pdfinfo "$pdf" | awk '/^Pages:/{print $2}')"
  if [ "$pages" != "$shown" ]; then
    echo "$f: $shown sheets to print, but the PDF has $pages pages"; "$probe" sheets "$f"; exit 1
  fi
  if [[ "$f" == */GC-19/* ]] && [ "$shown" != "${expected[$stem]}" ]; then
    echo "$f: $shown sheets shown, ${expected[$stem]} expected"; "$probe" sheets "$f"; exit 1
  fi
done
echo "$(( ${#results[@]} + ${#paged[@]} )) produced workbooks print one sheet of paper per page"
[ "${#paged[@]}" -eq 7 ]

# Every figure is printed whole: amounts and totals in the millions (the summary, whose amount
# columns are narrowest) show their digits, not "###".
code=GC-18
run fnCreateZK --transfer "$fixtures/summary_large_m.txt" --money 1 --type 1
topdf "$work/pdf/large" "$work/program/Output/GC-18/ResTQTJ_ZK_M.xlsx"
for pdf in "$work"/pdf/*.pdf "$work/pdf/large/ResTQTJ_ZK_M.pdf"; do
  if pdftotext -layout "$pdf" - | grep -q "###"; then echo "a figure prints as ### in $(basename "$pdf")"; exit 1; fi
done
# Amounts read as a fee table, with two decimals: the amount 1277614.656 as 1277614.66, the
# unit price 862.48, and a unit price of 50 as 50.00; the total is the sum of the printed
# amounts, 1277614.66 + 1471178.73 = 2748793.39 (not 2748793.382 rounded).
large="$(pdftotext -layout "$work/pdf/large/ResTQTJ_ZK_M.pdf" -)"
for figure in 2748793.39 1277614.66 1471178.73 862.48; do
  grep -qw -- "$figure" <<< "$large" || { echo "the amount $figure is not on the page"; echo "$large"; exit 1; }
done
if grep -qE '[0-9]\.[0-9]{3}\b' <<< "$large"; then echo "an amount with three decimals"; echo "$large"; exit 1; fi
grep -qw -- "50.00" <<< "$(pdftotext -layout "$work/pdf/ResTQTJ_ZK_M.pdf" -)" \
  || { echo "a unit price of 50 does not read 50.00"; exit 1; }

# The fee report from its transfer file, as text: every figure, no placeholder word left, "(无)"
# nowhere needed here, and the subtotals that did not fit between the others and the totals.
code=GC-17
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
