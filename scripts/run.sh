#!/bin/sh
# The main command: builds what is missing, creates the demo machines on the
# first run (kept in machine/ afterwards) and opens the Recycle Bin panel of
# the Windows 98 demo machine in the emulated host.
#
#   sh scripts/run.sh          the Windows 98 machine (machine/win98)
#   sh scripts/run.sh --nt     the Windows XP machine with two users (machine/winxp)
#   sh scripts/run.sh --fresh  makes both demo machines anew first
# The demo machines are the catalogue's win98 and winxp machines with full
# bins (tools/make_demo_machine).
#
# On a terminal the host runs full screen: the Recycle Bin on the left, C:\
# on the right, F10 quits. When the output is no terminal, or with --script,
# it runs the short scripted session instead and prints what it did.
#
#   sh scripts/run.sh --script the scripted session on a terminal too
set -eu
cd "$(dirname "$0")/.."

MACHINE=machine/win98
SCRIPTED=0
[ -t 0 ] && [ -t 1 ] || SCRIPTED=1
for arg in "$@"; do
  case "$arg" in
    --nt) MACHINE=machine/winxp ;;
    --fresh) rm -rf machine/win98 machine/winxp ;;
    --script) SCRIPTED=1 ;;
    *) echo "usage: sh scripts/run.sh [--nt] [--fresh] [--script]" >&2; exit 2 ;;
  esac
done

RB_SKIP_WINE=1 sh scripts/install-deps.sh

BUILD=build/default
[ -f "$BUILD/build.ninja" ] || cmake --preset default >/dev/null
cmake --build --preset default --target make_demo_machine
HOST_BUILT=1
cmake --build --preset default --target farhost RecycleBin || HOST_BUILT=0

for name in win98 winxp; do
  [ -f machine/$name/machine.ini ] || "$BUILD/tools/make_demo_machine" machine/$name $name
done

HOST=""
for candidate in "$BUILD/farhost" "$BUILD/emuhost/farhost"; do
  if [ -x "$candidate" ]; then HOST=$candidate; break; fi
done

if [ "$HOST_BUILT" = 1 ] && [ -n "$HOST" ]; then
  if [ "$SCRIPTED" = 0 ]; then
    exec "$HOST" --machine "$MACHINE" --open
  fi
  exec "$HOST" --machine "$MACHINE" --script scripts/demo-session.txt
fi

echo "The host program is not built yet; here is what the bins of $MACHINE hold:"
exec "$BUILD/tools/make_demo_machine" --list "$MACHINE"
