#!/bin/sh
# Runs the host's scenarios (emuhost/scenarios/NAME/), either on the emulated
# platform or under Wine, and compares what they leave behind with the
# expectations kept beside them. Prints one line per scenario and a diff for
# each failure; exits nonzero when any scenario failed (or none ran).
#
# Usage: run-scenarios.sh native WORK_DIR FARHOST MAKE_MACHINE [SCENARIO...]
#        run-scenarios.sh wine   KIND PREFIX FAR_DIR [SCENARIO...]
#   WORK_DIR      (native) a folder for the throw-away machines
#   FARHOST       (native) the host program built for the emulated platform
#   MAKE_MACHINE  (native) tools/make_machine, which writes a fresh machine
#                 of the catalogue
#   KIND          (wine) the machine the prefix was made for: only the
#                 scenarios on that machine run
#   PREFIX        (wine) a prefix made by wine/prefix.sh for KIND
#   FAR_DIR       (wine) folder holding farhost.exe, RecycleBin.dll, *.lng and *.hlf
# Without SCENARIO folders every scenario runs.
#
# A scenario is a folder holding:
#   machine    the catalogue machine it runs on (make_machine --names)
#   script     the host script (farhost --script)
#   output     the host's expected standard output
#   lang       (optional) the host's interface language (default English)
#   status     (optional) the host's expected exit status (default 0)
#   setup      (optional) shell commands laying out the machine, using the
#              functions bin, index, drive, settings and profile below
#   registry   (optional) the module's settings afterwards, Name=Value sorted
#   Trove.Dbg  (optional) the expected debug log in C:\
#   native-disabled, wine-disabled
#              (optional) the scenario does not run on that side; the file
#              says why (a case where the emulation still differs from
#              Windows, or one that only one side can show)
# Every machine starts with an empty folder C:\Work; a script that shows a
# file panel changes to it first (cd C:\Work), since C:\ itself holds
# different things on the two sides.
# A file named output.wine or output.native (and so on) takes the place of
# the shared one on that side. Output is compared with CR LF read as LF.
set -eu
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
side=$1
shift
case $side in
  native) kind="" place=$1 tool=$2 make_machine=$3; shift 3 ;;
  wine) kind=$1 place=$2 tool=$3; shift 3 ;;
  *) echo "run-scenarios.sh: side native or wine, not $side" >&2; exit 2 ;;
esac
# The real index files kept with the tests.
SAMPLES=${RB_SAMPLES:-$here/samples}
[ -d "$SAMPLES" ] || { echo "run-scenarios.sh: no samples in $SAMPLES" >&2; exit 1; }
ROOT_KEY='Software\Far\Plugins'
SETTINGS_KEY="$ROOT_KEY\\RecycledPanel"
PROFILE_LIST_KEY='SOFTWARE\Microsoft\Windows NT\CurrentVersion\ProfileList'
RB_ACTUAL_DIR=${RB_ACTUAL_DIR:-}
# Deletion times are stored in UTC and shown as stored: a zone far from UTC,
# with half hours, shows any conversion that creeps in.
TZ=${RB_TEST_TZ:-XST-5:30}
export TZ

if [ "$side" = native ]; then
  . "$here/scenario-native.sh"
else
  . "$here/../wine/scenario-wine.sh"
fi

# --- functions for the scenarios' setup files ------------------------------

# bin DRIVE FOLDER INDEX_NAME INDEX [[-]RECORD...]: a recycle folder made
# from one of the sample indexes, or from an index file given by its path
# (see lay-bin.sh).
bin() {
  d=$(drive_dir "$1")
  shift
  f=$1 n=$2 s=$3
  shift 3
  case $s in /*) ;; *) s=$SAMPLES/$s ;; esac
  sh "$here/lay-bin.sh" "$d" "$f" "$n" "$s" "$@"
}

# index RECORD_SIZE CODE_PAGE: writes an index from the records on standard
# input (see make-index.sh) and prints its path.
index() {
  sh "$here/make-index.sh" "$scratch/index" "$1" "$2"
  echo "$scratch/index"
}

# drive LETTER: one more fixed drive, an empty folder.
drive() { add_drive "$1"; }

# settings NAME=VALUE...: the module's registry values before the run.
settings() {
  {
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\%s]\r\n' "$SETTINGS_KEY"
    for nv in "$@"; do
      printf '"%s"="%s"\r\n' "${nv%%=*}" "$(printf '%s' "${nv#*=}" | sed 's/\\/\\\\/g')"
    done
    printf '\r\n'
  } >"$scratch/settings.reg"
  import_registry "$scratch/settings.reg"
}

# profile SID...: more subkeys of the machine's profile list.
profile() {
  {
    printf 'REGEDIT4\r\n\r\n'
    for sid in "$@"; do
      printf '[HKEY_LOCAL_MACHINE\\%s\\%s]\r\n\r\n' "$PROFILE_LIST_KEY" "$sid"
      echo "$sid" >>"$scratch/profiles"
    done
  } >"$scratch/profiles.reg"
  import_registry "$scratch/profiles.reg"
}

# --- the run ----------------------------------------------------------------

expected() {  # the side's own expectation if there is one
  if [ -f "$1.$side" ]; then echo "$1.$side"; elif [ -f "$1" ]; then echo "$1"; fi
}

# Lines of a file written in text mode end with CR LF.
check_log_lines() {
  if awk '!/\r$/ { bad = 1 } END { exit !bad }' "$1"; then
    echo "  $1: lines without CR LF"; return 1
  fi
}

compare() {  # compare WHAT EXPECTED ACTUAL
  if [ -n "${RB_ACTUAL_DIR:-}" ]; then  # keep what the run left, for review
    mkdir -p "$RB_ACTUAL_DIR/$side-$name"
    cp "$3" "$RB_ACTUAL_DIR/$side-$name/$1"
  fi
  if [ -z "$2" ]; then
    echo "  no expected $1"; return 1
  fi
  if ! cmp -s "$2" "$3"; then
    echo "  $1 differs from $2:"
    diff -u "$2" "$3" | sed 's/^/    /' | head -60
    return 1
  fi
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/rb-scn.XXXXXX")
finished=0
trap 'rm -rf "$scratch"
  [ "$finished" = 1 ] || echo "run-scenarios.sh: stopped early" >&2' EXIT
side_begin

failed=0 ran=0
[ $# -gt 0 ] || set -- "$here"/../emuhost/scenarios/*/
for scn in "$@"; do
  scn=${scn%/}
  name=$(basename "$scn")
  if [ ! -f "$scn/machine" ] || [ ! -f "$scn/script" ]; then
    echo "FAIL $side $name: a scenario folder holds machine and script"
    failed=$((failed + 1))
    continue
  fi
  skind=$(cat "$scn/machine")
  [ -z "$kind" ] || [ "$skind" = "$kind" ] || continue
  if [ -f "$scn/$side-disabled" ]; then
    echo "skip $side $skind $name: $(head -n 1 "$scn/$side-disabled")"
    continue
  fi
  lang=English status=0
  [ ! -f "$scn/lang" ] || lang=$(cat "$scn/lang")
  [ ! -f "$scn/status" ] || status=$(cat "$scn/status")
  ran=$((ran + 1))
  ok=1
  machine_reset "$name" "$skind" >"$scratch/setup.log" 2>&1 || {
    echo "  machine $skind could not be made:"; sed 's/^/    /' "$scratch/setup.log"; ok=0; }
  if [ "$ok" = 1 ] && [ -f "$scn/setup" ]; then
    ( . "$scn/setup" ) >"$scratch/setup.log" 2>&1 || {
      echo "  setup failed:"; sed 's/^/    /' "$scratch/setup.log"; ok=0; }
  fi
  if [ "$ok" = 1 ]; then
    rc=0
    run_host "$scn/script" --lang "$lang" >"$scratch/output" 2>"$scratch/errors" || rc=$?
    tr -d '\r' <"$scratch/output" >"$scratch/output.txt"
    keep_output "$scratch/output.txt"
    compare output "$(expected "$scn/output")" "$scratch/output.txt" || ok=0
    if [ "$rc" != "$status" ]; then
      echo "  exit status $rc, not $status:"; sed 's/^/    /' "$scratch/errors"; ok=0
    fi
  fi
  if [ "$ok" = 1 ]; then
    exp=$(expected "$scn/registry")
    if [ -n "$exp$RB_ACTUAL_DIR" ]; then
      read_settings | sort >"$scratch/registry"
      compare registry "$exp" "$scratch/registry" || ok=0
    fi
    exp=$(expected "$scn/Trove.Dbg")
    if [ -n "$exp" ] || [ -f "$(drive_dir C)/Trove.Dbg" ]; then
      log=$(drive_dir C)/Trove.Dbg
      if [ -f "$log" ]; then
        check_log_lines "$log" || ok=0
        tr -d '\r' <"$log" >"$scratch/Trove.Dbg"
        compare Trove.Dbg "$exp" "$scratch/Trove.Dbg" || ok=0
      else
        echo "  no Trove.Dbg in C:\\"; ok=0
      fi
    fi
  fi
  if [ "$ok" = 1 ]; then
    echo "ok   $side $skind $name"
  else
    echo "FAIL $side $skind $name"
    failed=$((failed + 1))
  fi
done
side_end
finished=1
echo "$side ${kind:-}: $ran scenarios, $failed failed"
[ "$failed" = 0 ] && { [ "$ran" -gt 0 ] || [ -n "$kind" ]; }
