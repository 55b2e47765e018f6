#!/bin/sh
# Creates a fresh Wine prefix for the tests, of one machine kind (see
# machines.sh): its locale and its Windows version.
# The z: drive (which maps to / and would count as a fixed drive) is removed,
# so C: is the only drive and recycle folder discovery sees the same drives
# on every machine.
# Usage: prefix.sh DIR KIND
set -eu
here=$(cd "$(dirname "$0")" && pwd)
dir=$1 kind=$2
. "$here/env.sh"
. "$here/machines.sh"
[ ! -e "$dir" ] || { echo "prefix.sh: $dir exists" >&2; exit 1; }
mkdir -p "$dir"
wine_env "$(cd "$dir" && pwd)" "$(machine_locale "$kind")"

w wineboot -i >"$dir.boot.log" 2>&1
w wine reg import "$here/reg/$(machine_version "$kind").reg" >>"$dir.boot.log" 2>&1
w wineserver -w
rm -f "$WINEPREFIX/dosdevices/z:"
