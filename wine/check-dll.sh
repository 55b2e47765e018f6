#!/bin/sh
# Checks a built module DLL: its export table carries exactly the names of
# wine/exports.txt, undecorated (the C++ overload of RestoreData may appear
# under its C++ name, never with an @N suffix), and it imports only system
# DLLs that every 32-bit Windows has.
# Usage: check-dll.sh RecycleBin.dll
set -eu
export LC_ALL=C
dll=$1
here=$(dirname "$0")
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$objdump" -p "$dll" >"$tmp/dump"
fail=0

# Export names: the lines "[ n] Name" of the name pointer table.
sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' "$tmp/dump" |
  sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p' >"$tmp/names"
grep -v '^_Z[0-9]*RestoreData' "$tmp/names" | sort >"$tmp/plain" || true
sort "$here/exports.txt" >"$tmp/want"
if ! cmp -s "$tmp/plain" "$tmp/want"; then
  echo "export table differs (< missing, > unexpected):"
  diff "$tmp/want" "$tmp/plain" | grep '^[<>]' || true
  fail=1
fi
if grep -n '@' "$tmp/names"; then
  echo "decorated export names above"
  fail=1
fi

# Imported DLLs, compared case-insensitively.
sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' "$tmp/dump" |
  tr 'A-Z' 'a-z' | sort -u >"$tmp/imports"
allowed="kernel32.dll user32.dll advapi32.dll shell32.dll version.dll msvcrt.dll ole32.dll"
while read -r imp; do
  case " $allowed " in
    *" $imp "*) ;;
    *) echo "unwanted import: $imp"; fail=1 ;;
  esac
done <"$tmp/imports"

if [ "$fail" = 0 ]; then
  echo "$dll: $(wc -l <"$tmp/names") exports, imports: $(tr '\n' ' ' <"$tmp/imports")"
fi
exit "$fail"
