#!/usr/bin/env bash
# Installs what is missing (a CJK font included), builds the program and its tools (Release), and
# on the first run creates the default fee database and the settings an installer would write;
# then starts TQ_Main.
# Usage: scripts/run.sh [arguments for TQ_Main]
#
# Files (the XDG variables and TQ_REGISTRY_FILE are honoured):
#   $XDG_DATA_HOME/Varnholt/TQ.db            the fee database ("TQ_KC Data Source")
#   $XDG_DATA_HOME/Varnholt/templet, Output  report templates and results ("Program Path")
#   $XDG_CONFIG_HOME/Varnholt/registry.ini   the settings file
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir="$(pwd)"

scripts/install-deps.sh --run
# Only the program and what it runs with: the maintenance tool (set-up), the report component, the
# templates and the schema scripts. The tests and benchmarks are built by scripts/test.sh.
scripts/build.sh Release TQ_Main tqadmin Pordex templet tq_schema_files
build="$source_dir/build/release"

data="${XDG_DATA_HOME:-$HOME/.local/share}/Varnholt"
database="$data/TQ.db"

tqadmin="$build/bin/tqadmin"
mkdir -p "$data"
if ! "$tqadmin" setting 'Software\Varnholt\ZUVEK' 'TQ_KC Data Source' >/dev/null 2>&1 && [ ! -f "$database" ]; then
  echo "Creating the fee database $database"
  "$tqadmin" initdb "$database"
fi
# As an installer would: values the user has set are kept.
"$tqadmin" setting --if-missing 'Software\Varnholt\ZUVEK' 'TQ_KC Data Source' "$database"
"$tqadmin" setting --if-missing 'Software\Varnholt\ZUVEK' 'Program Path' "$data"
"$tqadmin" setting --if-missing 'Software\Varnholt\QUIRN6' 'Program Path' "$data"

# The report templates go into the program folder's templet/ on the first run, and again
# whenever the built ones are newer; results are made below its Output/.
program="$("$tqadmin" setting 'Software\Varnholt\ZUVEK' 'Program Path')"
mkdir -p "$program/templet" "$program/Output"
cp -u "$build"/bin/templet/*.xlsx "$build"/bin/templet/*.docx "$program/templet/"

exec "$build/bin/TQ_Main" "$@"
