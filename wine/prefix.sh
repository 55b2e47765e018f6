#!/bin/sh
# Creates a fresh Wine prefix for the tests, of one machine of the catalogue:
# its Windows version, its locale (which gives its code pages) and the
# profile list of its registry, all as make_machine describes the machine.
# The z: drive (which maps to / and would count as a fixed drive) is removed,
# so C: is the only drive and recycle folder discovery sees the same drives
# on every machine. The locale is kept in the prefix's file rb-locale.
# Usage: prefix.sh DIR MACHINE MAKE_MACHINE
set -eu
here=$(cd "$(dirname "$0")" && pwd)
dir=$1 kind=$2 make_machine=$3
. "$here/env.sh"
[ ! -e "$dir" ] || { echo "prefix.sh: $dir exists" >&2; exit 1; }
set -- $("$make_machine" --wine "$kind")
version=$1 locale=$2
mkdir -p "$dir"
wine_env "$(cd "$dir" && pwd)" "$locale"
echo "$locale" >"$dir/rb-locale"

# The machine as the emulation has it, for its registry.
"$make_machine" "$dir.machine" "$kind"
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine]\r\n"Version"="%s"\r\n\r\n' \
  "$version" >"$dir.version.reg"

w wineboot -i >"$dir.boot.log" 2>&1
w wine reg import "$dir.version.reg" >>"$dir.boot.log" 2>&1
w wine reg import "$dir.machine/registry.reg" >>"$dir.boot.log" 2>&1
w wineserver -w
rm -f "$WINEPREFIX/dosdevices/z:"
