#!/usr/bin/env bash
# Makes the fixture project's fee database and runs "tqadmin report" on one statistics table,
# keeping a copy of the transfer file it wrote (for the golden tests of "1.txt").
# Usage: golden_transfer.sh TQADMIN FIXTURE_SQL WORK_DIR TABLE MONEY TRANSFER_OUT [LOCALE]
set -euo pipefail
tqadmin="$1"; fixture="$2"; work="$3"; table="$4"; money="$5"; transfer="$6"; locale="${7:-C.UTF-8}"
rm -rf "$work"; mkdir -p "$work/program/Output"
# Folders of its own, however it is started.
export TQ_REGISTRY_FILE="$work/registry.ini" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
       TQ_WINDOWS_DIR="$work/windows" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$tqadmin" initdb "$work/fee.db" >/dev/null
sqlite3 "$work/fee.db" < "$fixture"
cp -r "$(dirname "$tqadmin")/templet" "$work/program/templet"
"$tqadmin" setting 'Software\Varnholt\ZUVEK' 'Program Path' "$work/program"
LC_ALL="$locale" "$tqadmin" report "$work/fee.db" GC-01 "$table" --money "$money" --team 勘察一队 --lead 王工 \
  --date "2024年 3月 5日" --transfer-out "$transfer" > "$work/report.log" 2>&1 || { cat "$work/report.log"; exit 1; }
