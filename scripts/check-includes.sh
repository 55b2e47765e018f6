#!/bin/sh
# Checks that the module's includes run one way (README, "Where things
# live"): the exports on top, the subsystems below, the host interface and
# the platform as ground. Prints every include that breaks the rule and
# exits nonzero when there is one.
#
#   sh scripts/check-includes.sh [SOURCE_DIR]
#
# Tests and test support (*_test.cpp, headers named *test*) are left out:
# they drive the module through its exports from outside.
set -eu
cd "${1:-$(dirname "$0")/..}"

MODULE_DIRS="host panel recycle settings"
GROUND_DIRS="farapi platform"
# The only parts of host/ that the subsystems may use: the panel object and
# the adapter to the host's services it names.
HOST_SHARED="host/recycled_panel.h host/far_services.h"
# The start-up sequence, the only part of settings/ that reaches recycle/: it
# runs discovery and builds the recycle folder table.
STARTUP="settings/startup.h settings/startup.cpp"

sources() {
  for d in "$@"; do
    [ -d "$d" ] || continue
    find "$d" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \) \
      ! -name '*_test.cpp' ! -name '*test*.h'
  done | sort
}

includes() {
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"
}

contains() {
  word=$1
  shift
  for w in "$@"; do [ "$w" = "$word" ] && return 0; done
  return 1
}

fail=0
broken() {
  echo "include rule: $1 includes $2: $3" >&2
  fail=1
}

edges=$(mktemp)
trap 'rm -f "$edges" "$edges.loop"' EXIT

for file in $(sources $MODULE_DIRS $GROUND_DIRS); do
  dir=${file%%/*}
  for inc in $(includes "$file"); do
    incdir=${inc%%/*}
    if contains "$dir" $GROUND_DIRS; then
      contains "$incdir" $MODULE_DIRS && broken "$file" "$inc" "the ground includes no subsystem"
      continue
    fi
    contains "$incdir" $MODULE_DIRS || continue
    case "$inc" in *test*) broken "$file" "$inc" "the module includes no test support" ;; esac
    if [ "$incdir" = host ] && [ "$dir" != host ] && ! contains "$inc" $HOST_SHARED; then
      broken "$file" "$inc" "below host/ only the panel object and the host services are used"
    fi
    if [ "$incdir" = panel ] && { [ "$dir" = recycle ] || [ "$dir" = settings ]; }; then
      broken "$file" "$inc" "recycle/ and settings/ include nothing of panel/"
    fi
    if [ "$dir" = settings ] && [ "$incdir" = recycle ] && ! contains "$file" $STARTUP; then
      broken "$file" "$inc" "settings/ reaches recycle/ only from the start-up sequence"
    fi
    # A header and its source are one part; a part that includes itself is
    # no loop.
    from=${file%.*}
    to=${inc%.*}
    [ "$from" != "$to" ] && echo "$from $to" >>"$edges"
  done
done

# No parts that include each other, directly or through others.
if ! tsort "$edges" >/dev/null 2>"$edges.loop"; then
  echo "include rule: these parts include each other in a loop:" >&2
  sed -n 's/^tsort: \([^:]*\)$/  \1/p' "$edges.loop" >&2
  fail=1
fi
rm -f "$edges.loop"

[ "$fail" = 0 ] && echo "include rule holds"
exit "$fail"
