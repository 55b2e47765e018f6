#!/bin/sh
# Runs the fuzz targets built by the "fuzz" preset (build/fuzz/fuzz/):
#
#   sh scripts/fuzz.sh [SECONDS [TARGET...]]
#
# Each target first runs every input that once broke one of its rules
# (fuzz/regressions/TARGET/), then fuzzes for SECONDS (default 4) starting
# from its seeds (fuzz/seeds/TARGET/ and the project's own sample files).
# The grown corpus lives in a temporary folder and is thrown away; an input
# that breaks a rule is kept in build/fuzz/failures/ (once the fault is
# mended, add it to fuzz/regressions/TARGET/ so that it stays mended).
# Prints the executions of each target; exits nonzero when any target broke
# a rule.
set -eu
cd "$(dirname "$0")/.."

seconds=${1:-4}
[ $# -gt 0 ] && shift
targets="$*"
if [ -z "$targets" ]; then
  targets=$(ls build/fuzz/fuzz/ 2>/dev/null | sed -n 's/^fuzz_\([a-z_]*\)$/\1/p')
fi
[ -n "$targets" ] || { echo "no fuzz targets: cmake --preset fuzz && cmake --build --preset fuzz" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/rbfuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p build/fuzz/failures

# Seeds from elsewhere in the tree, by target.
extra_seeds() {
  case $1 in
    index_listing) ls tests/samples/INFO* 2>/dev/null ;;
    index_parse) ls tests/samples/INFO* fuzz/seeds/index_listing/* 2>/dev/null ;;
    script) ls emuhost/scenarios/*.script scripts/demo-session.txt 2>/dev/null ;;
    language_file) ls lng/*.lng emuhost/testdata/*.lng 2>/dev/null ;;
  esac
  return 0
}

failed=""
for t in $targets; do
  bin=build/fuzz/fuzz/fuzz_$t
  [ -x "$bin" ] || { echo "fuzz_$t: not built" >&2; failed="$failed $t"; continue; }
  corpus=$work/$t
  mkdir -p "$corpus"
  for f in fuzz/seeds/$t/* $(extra_seeds "$t"); do
    [ -f "$f" ] && cp "$f" "$corpus/$(echo "$f" | tr / _)"
  done
  log=$work/$t.log
  ok=1
  if ls fuzz/regressions/$t/* >/dev/null 2>&1; then
    "$bin" -artifact_prefix="$work/$t-" fuzz/regressions/$t/* >"$log" 2>&1 || ok=0
  fi
  if [ $ok = 1 ]; then
    "$bin" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/$t-" \
      "$corpus" >"$log" 2>&1 || ok=0
  fi
  if [ $ok = 1 ]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$t: ${runs:-?} executions in ${seconds}s, no rule broken"
  else
    tail -n 40 "$log"
    for a in "$work/$t"-*; do
      [ -f "$a" ] && cp "$a" build/fuzz/failures/ && echo "kept: build/fuzz/failures/$(basename "$a")"
    done
    echo "fuzz_$t: FAILED" >&2
    failed="$failed $t"
  fi
done
[ -z "$failed" ] || { echo "fuzz targets that broke a rule:$failed" >&2; exit 1; }
