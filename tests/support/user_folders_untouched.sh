#!/usr/bin/env bash
# Test programs started by hand, outside ctest, with a user's own folders in their environment
# leave those folders as they were: the settings file (the program's data source), QUIRN6.INI and
# QUIRN.INI, the fee database, the runtime and cache folders keep every byte, and nothing is added
# to them. Each program must pass; it may leave nothing behind in the temporary folder either.
# Usage: user_folders_untouched.sh WORK PROGRAM [ARGUMENTS...] [--- PROGRAM [ARGUMENTS...]]...
set -euo pipefail
work="$(realpath -m "$1")"; shift
rm -rf "$work"
user="$work/user"
mkdir -p "$user/home" "$user/config/Varnholt" "$user/data/Varnholt" "$user/cache" "$user/runtime" "$work/tmp"
chmod 700 "$user/runtime"
export HOME="$user/home" XDG_CONFIG_HOME="$user/config" XDG_DATA_HOME="$user/data" XDG_CACHE_HOME="$user/cache" \
       XDG_RUNTIME_DIR="$user/runtime" TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen
unset TQ_REGISTRY_FILE TQ_WINDOWS_DIR

printf '[Software\\Varnholt\\ZUVEK]\nTQ_KC Data Source=%s\nProgram Path=%s\n' \
  "$user/data/Varnholt/TQ.db" "$user/data/Varnholt" > "$user/config/Varnholt/registry.ini"
# "; 选项" in GBK, then the user's options.
printf '; \xD1\xA1\xCF\xEE\r\n[TQ_KC]\r\nYW_CUT_MORE=0\r\nALL_TJ_DK=0\r\nBG_POS=3\r\n' > "$user/config/Varnholt/QUIRN6.INI"
printf '[TQ_CHILDSIZE]\r\nCX=640\r\nCY=480\r\n' > "$user/config/Varnholt/QUIRN.INI"
printf 'the user'"'"'s fee database' > "$user/data/Varnholt/TQ.db"
printf 'kept' > "$user/cache/kept.txt"
printf 'kept' > "$user/runtime/kept.txt"

snapshot() {
  (cd "$user" && find . -printf '%y %m %p\n' | LC_ALL=C sort && find . -type f -print0 | LC_ALL=C sort -z |
    xargs -0 sha256sum)
}
before="$(snapshot)"

status=0
while [ $# -gt 0 ]; do
  program=()
  while [ $# -gt 0 ] && [ "$1" != "---" ]; do program+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  echo "running ${program[*]}"
  if ! "${program[@]}" > "$work/run.log" 2>&1; then
    tail -40 "$work/run.log"
    echo "FAILED: ${program[*]}"
    status=1
  fi
  after="$(snapshot)"
  if [ "$after" != "$before" ]; then
    echo "the user's folders changed after ${program[*]}:"
    diff <(echo "$before") <(echo "$after") || true
    exit 1
  fi
done
left="$(ls -A "$work/tmp")"
if [ -n "$left" ]; then
  echo "left in the temporary folder: $left"
  status=1
fi
exit $status
