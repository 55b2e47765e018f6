#!/bin/sh
# Writes a recycle index file as the shell writes one, from a list of
# records on standard input, one per line:
#   NUMBER|YYYY-MM-DD hh:mm:ss|ORIGINAL PATH
# (time in UTC, path in UTF-8). The ANSI path is written in the given code
# page; 800-byte records also hold the path in UTF-16. The size field of
# every record says 4096 bytes.
# Usage: make-index.sh OUT RECORD_SIZE CODE_PAGE   (280|800, e.g. CP1251)
set -eu
export LC_ALL=C
out=$1 recsize=$2 codepage=$3

le32() {  # the four little-endian bytes of a 32-bit number
  v=$1
  printf "\\$(printf %03o $((v & 255)))\\$(printf %03o $((v >> 8 & 255)))"
  printf "\\$(printf %03o $((v >> 16 & 255)))\\$(printf %03o $((v >> 24 & 255)))"
}

# padded SIZE: standard input cut or padded with zero bytes to SIZE bytes.
padded() { dd bs="$1" count=1 conv=sync 2>/dev/null; }

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
count=0 next=0
while IFS='|' read -r num when path; do
  [ -n "$num" ] || continue
  secs=$(date -u -d "$when" +%s)
  ticks=$(( (secs + 11644473600) * 10000000 ))
  drive=$(printf '%.1s' "$path" | tr 'a-z' 'A-Z' | od -An -tu1 | tr -d ' ')
  {
    printf '%s' "$path" | iconv -f UTF-8 -t "$codepage" | head -c 259 | padded 260
    le32 "$num"
    le32 $((drive - 65))
    le32 $((ticks & 0xFFFFFFFF))
    le32 $((ticks >> 32))
    le32 4096
    if [ "$recsize" = 800 ]; then
      printf '%s' "$path" | iconv -f UTF-8 -t UTF-16LE | head -c 518 | padded 520
    fi
  } >>"$tmp"
  count=$((count + 1))
  [ "$num" -lt "$next" ] || next=$((num + 1))
done
version=4
[ "$recsize" = 280 ] || version=5
{
  le32 "$version"
  le32 "$count"
  le32 "$next"
  le32 "$recsize"
  le32 $((count * 4096))
  cat "$tmp"
} >"$out"
