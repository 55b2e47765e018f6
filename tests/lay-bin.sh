#!/bin/sh
# Lays a recycle folder on a drive folder the way the shell leaves it: the
# given index file under its index name, and a stored item for every live
# record ("D", the lower-case drive letter, the record number, the original
# extension; a blank after the last dot means no extension). Stored files hold
# one short line; the records named after the index become folders holding
# readme.txt and sub/inner.txt, and those named with a minus sign get no
# stored item (as if removed behind the shell's back). Every stored item gets
# the same fixed time.
#
# Usage: lay-bin.sh DRIVE_DIR FOLDER INDEX_NAME INDEX_FILE [[-]RECORD...]
#   DRIVE_DIR   the POSIX folder that is the drive's root (a prefix's drive_c)
#   FOLDER      the recycle folder below it, "/" separated (RECYCLER/S-1-...)
#   INDEX_NAME  INFO2 or INFO
#   INDEX_FILE  the index to copy (record size taken from its header)
set -eu
export LC_ALL=C
drive=$1 folder=$2 name=$3 index=$4
shift 4
dir=$drive/$folder
stamp=200001020304.05

mkdir -p "$dir"
cp "$index" "$dir/$name"
chmod 644 "$dir/$name"

u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
s32() { od -An -td4 -j "$2" -N4 "$1" | tr -d ' '; }

size=$(wc -c <"$index")
recsize=$(u32 "$index" 12)
[ "$size" -gt 20 ] && [ "$recsize" -gt 0 ] || exit 0
count=$(( (size - 20) / recsize ))

i=0
while [ "$i" -lt "$count" ]; do
  off=$((20 + i * recsize))
  i=$((i + 1))
  path=$(dd if="$index" bs=1 skip="$off" count=259 2>/dev/null | tr '\0' '\n' | head -n 1)
  [ -n "$path" ] || continue            # gone record: nothing stored
  num=$(s32 "$index" $((off + 260)))
  case $path in
    ?:*) letter=$(printf '%.1s' "$path" | tr 'A-Z' 'a-z') ;;
    *) letter="" ;;
  esac
  last=${path##*\\}
  ext=""
  case $last in
    *.*) ext=.${last##*.}
         case $ext in *" "*) ext="" ;; esac ;;
  esac
  stored=$dir/D$letter$num$ext
  kind=file
  for f in "$@"; do
    [ "$f" = "$num" ] && kind=folder
    [ "$f" = "-$num" ] && kind=none
  done
  if [ "$kind" = none ]; then
    continue
  elif [ "$kind" = folder ]; then
    mkdir -p "$stored/sub"
    echo "inside record $num" >"$stored/readme.txt"
    echo "deeper inside record $num" >"$stored/sub/inner.txt"
    TZ=UTC0 touch -t "$stamp" "$stored/readme.txt" "$stored/sub/inner.txt" "$stored/sub"
  else
    echo "stored item $num" >"$stored"
  fi
  TZ=UTC0 touch -t "$stamp" "$stored"
done
TZ=UTC0 touch -t "$stamp" "$dir/$name" "$dir"
