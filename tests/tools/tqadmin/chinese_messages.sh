#!/usr/bin/env bash
# Runs tqadmin where the fee database or the place it writes cannot be used (a damaged file, a path
# through a file, a read-only folder, a full disk) and checks that every message it prints is
# Chinese: none of SQLite's or the system's English sentences, no kept error's frame, and no
# advice to close another program where the cause is a read-only place or a full disk.
# Usage: chinese_messages.sh TQADMIN SOURCE_SCHEMA HOLES_FIXTURE WORK_DIR
set -uo pipefail
tqadmin="$1"; schema="$2"; holes="$3"; work="$4"
rm -rf "$work"; mkdir -p "$work"; cd "$work" || exit 1
export TQ_REGISTRY_FILE="$work/registry.ini" TQ_WINDOWS_DIR="$work/windows" XDG_DATA_HOME="$work/data" \
       XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run"
mkdir -p run && chmod 700 run

"$tqadmin" initdb fee.db >/dev/null || exit 1
"$tqadmin" project-new fee.db P1 一号工程 >/dev/null || exit 1
{ cat "$schema" "$holes"; echo "INSERT INTO version VALUES ('QUIRN9.0(工勘版)');"; } | sqlite3 src.db || exit 1
"$tqadmin" import fee.db P1 src.db --project-index 1 --cut off >/dev/null 2>&1 || exit 1
# The reports' program folder (templates, results) lies in the work folder.
mkdir -p program && cp -r "$(dirname "$tqadmin")/templet" program/templet
"$tqadmin" setting 'Software\Varnholt\ZUVEK' 'Program Path' "$work/program" >/dev/null || exit 1
cp fee.db bad.db
# Pages 3 to 6 overwritten: the file is a damaged database.
printf '\377%.0s' $(seq 1 16384) | dd of=bad.db bs=4096 seek=3 conv=notrunc status=none

failures=0
# Runs one tqadmin command that must fail, and checks what it printed.
check() {
  local name="$1"; shift
  local output status
  output=$("$tqadmin" "$@" 2>&1); status=$?
  if [ "$status" -eq 0 ]; then
    echo "FAIL $name: exit 0"; echo "$output"; failures=$((failures + 1)); return
  fi
  local english
  english=$(printf '%s\n' "$output" | grep -v '^  [0-9]*%$' |
            grep -E -i -o "malformed|unable to open|not a directory|read-only file system|no space left|not an error|no such (file|table|column)|permission denied|disk i/o|readonly|database is|disk is full|CADODataBase|CADORecordset|Connection String|Query =|Description =|Code meaning|constraint failed|error" |
            sort -u | tr '\n' ' ')
  if [ -n "$english" ]; then
    echo "FAIL $name: English reached the user: $english"; echo "$output"; failures=$((failures + 1)); return
  fi
  if [ "${ADVICE_CHECK:-0}" = 1 ] && printf '%s' "$output" | grep -q '关闭'; then
    echo "FAIL $name: advice to close a program"; echo "$output"; failures=$((failures + 1)); return
  fi
  echo "ok   $name: $(printf '%s' "$output" | grep -v '^  [0-9]*%$' | tr '\n' ' ' | cut -c1-160)"
}

check "damaged fee database: import" import bad.db P1 src.db --project-index 1 --cut off
check "damaged fee database: stats" stats bad.db 0 all
check "damaged fee database: project-new" project-new bad.db P2 二号
check "damaged fee database: project-delete" project-delete bad.db 0
check "path through a file: import" import fee.db/x.db P1 src.db --project-index 1
check "path through a file: initdb" initdb fee.db/x.db
check "path through a file: source" import fee.db P1 fee.db/src.db --project-index 1
check "path through a file: stats" stats fee.db/x.db 0 all

if unshare -rm true 2>/dev/null; then
  cat > inner.sh <<'INNER'
set -u
work="$1"; tqadmin="$2"; cd "$work"
. ./check.sh
mkdir -p ro ro-wal full
cp fee.db ro/
# A database whose journal files are there already opens read-only and fails at its first write.
cp fee.db ro-wal/
sqlite3 ro-wal/fee.db "PRAGMA journal_mode=WAL; CREATE TABLE held(a); DROP TABLE held;" >/dev/null
( sqlite3 ro-wal/fee.db "SELECT count(*) FROM g_GongCheng; SELECT 1 FROM pragma_table_info('g_GongCheng') LIMIT 0;" >/dev/null; true )
mount --bind -o ro "$work/ro" "$work/ro" && mount --bind -o ro "$work/ro-wal" "$work/ro-wal" || exit 3
export ADVICE_CHECK=1
check "read-only folder: import" import ro/fee.db P1 src.db --project-index 1 --cut off
check "read-only folder: stats" stats ro/fee.db 0 all
check "read-only folder: project-new" project-new ro/fee.db P3 三号
check "read-only folder: initdb" initdb ro/new.db
check "read-only folder: report" report fee.db 0 --fee-report --out ro
check "read-only folder, its journal there: import" import ro-wal/fee.db P1 src.db --project-index 1 --cut off
check "read-only folder, its journal there: stats" stats ro-wal/fee.db 0 all
mount -t tmpfs -o size=8M tmpfs "$work/full" || exit 3
cp fee.db full/
mkdir -p full/program && cp -r program/templet full/program/templet
# The setting command keeps a value once set: the full disk's program folder has settings of its own.
export TQ_REGISTRY_FILE="$work/registry-full.ini"
"$tqadmin" setting 'Software\Varnholt\ZUVEK' 'Program Path' "$work/full/program" >/dev/null
free=$(df --output=avail -k full | tail -1)
dd if=/dev/zero of=full/pad bs=4k count=$(( free / 4 - 12 )) status=none 2>/dev/null
check "full disk: import" import full/fee.db P1 src.db --project-index 1 --cut off
check "full disk: stats" stats full/fee.db 0 all
check "full disk: project-new" project-new full/fee.db P4 四号
rm -f full/pad full/fee.db-*
dd if=/dev/zero of=full/pad bs=4k count=$(( $(df --output=avail -k full | tail -1) / 4 - 2 )) status=none 2>/dev/null
check "full disk, no room for the journal: import" import full/fee.db P1 src.db --project-index 1 --cut off
check "full disk: report" report fee.db 0 --fee-report
exit "$failures"
INNER
  declare -f check > check.sh
  echo "failures=0" >> check.sh
  unshare -rm bash inner.sh "$work" "$tqadmin"
  inner=$?
  [ "$inner" -eq 3 ] && echo "note: no mounts in this namespace; the read-only and full-disk cases were not run"
  [ "$inner" -ne 3 ] && failures=$((failures + inner))
else
  echo "note: unshare -rm is not allowed here; the read-only and full-disk cases were not run"
fi
[ "$failures" -eq 0 ] && echo "all messages Chinese"
exit "$failures"
