#!/bin/sh
# Builds everything and runs every test: the native unit and scenario tests,
# the same unit tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# a short run of every fuzz target, and the Windows module under Wine. Exits
# nonzero on any failure.
set -eu
cd "$(dirname "$0")/.."

sh scripts/install-deps.sh

echo "== native build and tests"
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default -j2

echo "== sanitizer build and tests"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize -j2

echo "== fuzz targets: inputs that once failed, then a short run of each"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
sh scripts/fuzz.sh "${RB_FUZZ_SECONDS:-4}"

if [ -x scripts/wine-test.sh ] && [ "${RB_SKIP_WINE:-0}" != 1 ]; then
  echo "== Windows module under Wine"
  sh scripts/wine-test.sh
fi
echo "== all tests passed"
