#!/bin/sh
# Builds the module and the emulated host for 32-bit Windows with mingw-w64,
# checks the DLL's export table and imports, and runs under Wine, in one
# fresh prefix per catalogue machine the scenarios use (made in parallel in a
# temporary folder, never ~/.wine): the tests of the rules Windows defines
# for its calls (windows_rules.exe), then the host's scenarios of that
# machine. Exits nonzero when the build, the DLL check or any test fails.
set -eu
cd "$(dirname "$0")/.."
start=$(date +%s)

# The prefixes are made from the catalogue by the native make_machine.
echo "-- native make_machine (build/default)"
cmake --preset default >/dev/null
cmake --build --preset default --target make_machine >/dev/null
make_machine=$(pwd)/build/default/tools/make_machine

# The machines the scenarios run on under Wine, and those the rule tests
# need (win98ru for the Russian code pages).
kinds=$(
  for scn in emuhost/scenarios/*/; do
    [ -f "$scn/wine-disabled" ] || cat "$scn/machine"
  done
  echo win98; echo win98ru
)
kinds=$(echo "$kinds" | sort -u | tr '\n' ' ')

work=$(mktemp -d "${TMPDIR:-/tmp}/rb-wine.XXXXXX")
cleanup() {
  wait  # for prefixes still being made
  for kind in $kinds; do
    if [ -d "$work/$kind" ]; then
      WINEPREFIX=$work/$kind wineserver -k 2>/dev/null || true
    fi
  done
  rm -rf "$work"
  [ "${d_base:-$work}" = "$work" ] || rm -rf "$d_base"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# Locales Wine needs for file names outside ASCII, then the prefixes, made
# while the cross build runs.
. wine/env.sh
wine_locales "$work/locales"
echo "-- Wine prefixes: $kinds(in the background)"
pids=""
for kind in $kinds; do
  sh wine/prefix.sh "$work/$kind" "$kind" "$make_machine" &
  pids="$pids $!"
done

echo "-- cross build (build/mingw)"
cmake --preset mingw >/dev/null
cmake --build --preset mingw
sh wine/check-dll.sh build/mingw/RecycleBin.dll

# What goes into each prefix's C:\Far.
mkdir "$work/far"
cp build/mingw/RecycleBin.dll build/mingw/farhost.exe build/mingw/*.lng build/mingw/*.hlf "$work/far/"

for pid in $pids; do
  wait "$pid" || { echo "a Wine prefix could not be made:"; cat "$work"/*.boot.log; exit 1; }
done
echo "-- prefixes ready after $(( $(date +%s) - start )) s"

# A folder for drive D: of the rule tests on another file system than the
# prefixes (shared memory, where there is one), so that a folder cannot be
# renamed across the two drives, as on Windows.
d_base=$work
if shm=$(mktemp -d /dev/shm/rb-wine-d.XXXXXX 2>/dev/null); then
  if [ "$(stat -c %d "$shm")" != "$(stat -c %d "$work")" ]; then d_base=$shm; else rmdir "$shm"; fi
fi
RB_D_SAME_DEVICE=0
[ "$d_base" != "$work" ] || RB_D_SAME_DEVICE=1
export RB_D_SAME_DEVICE

# rules KIND: windows_rules.exe in the machine's prefix, with a fixed drive
# D: mapped for the moves across drives while it runs.
rules() {
  (
    wine_env "$work/$1" "$(cat "$work/$1/rb-locale")"
    mkdir -p "$d_base/$1-d" "$WINEPREFIX/drive_c/Far"
    ln -s "$d_base/$1-d" "$WINEPREFIX/dosdevices/d:"
    cp build/mingw/windows_rules.exe "$WINEPREFIX/drive_c/Far/"
    rc=0
    (cd "$WINEPREFIX/drive_c" && RB_MACHINE=$1 w wine 'C:\Far\windows_rules.exe') >"$work/$1.rules" 2>&1 || rc=$?
    tr -d '\r' <"$work/$1.rules"
    rm -f "$WINEPREFIX/dosdevices/d:"
    echo "windows rules on $1: exit status $rc"
    exit "$rc"
  )
}

echo "-- Windows rules and scenarios under Wine"
pids=""
for kind in $kinds; do
  {
    rules "$kind" || echo "FAIL windows rules on $kind"
    sh tests/run-scenarios.sh wine "$kind" "$work/$kind" "$work/far"
  } >"$work/$kind.log" 2>&1 &
  pids="$pids $!"
done
for pid in $pids; do wait "$pid" || true; done
status=0
for kind in $kinds; do
  cat "$work/$kind.log"
  if grep -q '^FAIL' "$work/$kind.log" || ! tail -n 1 "$work/$kind.log" | grep -q ' 0 failed$'; then
    status=1
  fi
done

echo "-- Wine stage took $(( $(date +%s) - start )) s"
exit "$status"
