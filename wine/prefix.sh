#!/bin/sh
# Creates a fresh Wine prefix for the tests and gives it a Windows version.
# The z: drive (which maps to / and would count as a fixed drive) is removed,
# so C: is the only drive and recycle folder discovery sees the same drives
# on every machine.
# Usage: prefix.sh DIR VERSION      (VERSION: win98, nt40, winxp)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
dir=$1 version=$2
. "$here/env.sh"
[ ! -e "$dir" ] || { echo "prefix.sh: $dir exists" >&2; exit 1; }
mkdir -p "$dir"
wine_env "$(cd "$dir" && pwd)"

wineboot -i >"$dir.boot.log" 2>&1
wine reg import "$here/reg/$version.reg" >>"$dir.boot.log" 2>&1
wineserver -w
rm -f "$WINEPREFIX/dosdevices/z:"
