#!/bin/sh
# Builds the module and the emulated host for 32-bit Windows with mingw-w64,
# checks the DLL's export table and imports, and runs the host scenarios under
# Wine: one fresh prefix per Windows version (made in parallel in a temporary
# folder, never ~/.wine), the scenarios of each version in its own prefix.
# Exits nonzero when the build, the DLL check or any scenario fails.
set -eu
cd "$(dirname "$0")/.."
start=$(date +%s)
kinds="win98 winxp win98ru"

work=$(mktemp -d "${TMPDIR:-/tmp}/rb-wine.XXXXXX")
cleanup() {
  wait  # for prefixes still being made
  for kind in $kinds; do
    if [ -d "$work/$kind" ]; then
      WINEPREFIX=$work/$kind wineserver -k 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The prefixes are made while the cross build runs.
echo "-- Wine prefixes: $kinds (in the background)"
pids=""
for kind in $kinds; do
  sh wine/prefix.sh "$work/$kind" "$kind" &
  pids="$pids $!"
done

echo "-- cross build (build/mingw)"
cmake --preset mingw >/dev/null
cmake --build --preset mingw
sh wine/check-dll.sh build/mingw/RecycleBin.dll

# What goes into each prefix's C:\Far.
mkdir "$work/far"
cp build/mingw/RecycleBin.dll build/mingw/farhost.exe build/mingw/*.lng "$work/far/"

for pid in $pids; do
  wait "$pid" || { echo "a Wine prefix could not be made:"; cat "$work"/*.boot.log; exit 1; }
done
echo "-- prefixes ready after $(( $(date +%s) - start )) s"

echo "-- scenarios under Wine"
pids=""
for kind in $kinds; do
  sh wine/run-scenarios.sh wine "$kind" "$work/$kind" "$work/far" >"$work/$kind.log" 2>&1 &
  pids="$pids $!"
done
status=0
for pid in $pids; do wait "$pid" || status=1; done
for kind in $kinds; do cat "$work/$kind.log"; done

echo "-- Wine stage took $(( $(date +%s) - start )) s"
exit "$status"
