#!/bin/sh
# Drives the full-screen host inside tmux as a person would: starts it
# detached on a fresh demo machine at a fixed size, sends keys, and reads the
# screen back. Every wait polls the screen for what should appear, with a
# time limit; nothing is taken for done because time has passed.
#
#   sh screen_test.sh FARHOST MAKE_DEMO_MACHINE WORK_DIR SCENARIO
#
# Scenarios: browse (open the bin, walk into a deleted folder and out, quit
# with F10), restore (F5 on a deleted folder with its confirmation), config (change a setting in the configuration dialog, see its
# help, find it in the registry).
set -u
FARHOST=$1
MAKE_DEMO=$2
WORK=$3
SCENARIO=$4

rm -rf "$WORK"
mkdir -p "$WORK"
SOCKET="$WORK/tmux.socket"
"$MAKE_DEMO" "$WORK/machine" >/dev/null || { echo "cannot make the demo machine"; exit 1; }

t() { tmux -S "$SOCKET" "$@"; }
cleanup() { t kill-server 2>/dev/null; }
trap cleanup EXIT

screen() { t capture-pane -p -t host 2>/dev/null; }

fail() {
  echo "FAILED: $1"
  echo "--- the screen:"
  screen
  exit 1
}

# Waits until the screen shows TEXT (a fixed string).
wait_for() {
  i=0
  while [ $i -lt 100 ]; do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
    i=$((i + 1))
  done
  fail "waited for: $1"
}

# Waits until the screen no longer shows TEXT.
wait_gone() {
  i=0
  while [ $i -lt 100 ]; do
    screen | grep -qF -- "$1" || return 0
    sleep 0.1
    i=$((i + 1))
  done
  fail "waited for this to go: $1"
}

keys() { t send-keys -t host "$@"; }

# Moves the cursor down until the panel's cursor line (the full name of the
# item under the cursor) reads NAME.
cursor_to() {
  keys Home
  n=0
  while [ $n -lt 60 ]; do
    screen | grep -qF -- "║$1 " && return 0
    keys Down
    # The key is read before the next look at the screen.
    sleep 0.05
    n=$((n + 1))
  done
  fail "no item $1"
}

# The host quits with F10 and its exit status is 0.
quit() {
  keys F10
  i=0
  while [ $i -lt 100 ]; do
    [ -f "$WORK/status" ] && break
    sleep 0.1
    i=$((i + 1))
  done
  [ -f "$WORK/status" ] || fail "the host did not end after F10"
  [ "$(cat "$WORK/status")" = 0 ] || fail "the host ended with status $(cat "$WORK/status")"
}

t -f /dev/null new-session -d -s host -x 100 -y 30 \
  "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color '$FARHOST' --machine '$WORK/machine' --open; echo \$? >'$WORK/status'; sleep 30"

# The two panels: the bin on the left, C:\ on the right, the module's labels
# in the key bar.
wait_for " Recycle Bin "
wait_for " C:\\ "
wait_for "Website"
wait_for "5Restore"
wait_for "7Tidy"

case "$SCENARIO" in
  browse)
    cursor_to 'C:\My Documents\Projects\Website'
    keys Enter
    wait_for 'Bin >C:\My Documents\Projects\Website'
    wait_for "css"
    wait_for "index.html"
    keys Home Enter
    wait_gone 'Bin >'
    wait_for "Website"
    # Tab to the file panel and into a folder of the machine.
    keys Tab
    cursor_to 'My Documents'
    keys Enter
    wait_for ' C:\My Documents '
    quit
    ;;
  config)
    keys M-S-F9
    wait_for "Plugins configuration"
    keys Enter
    wait_for "Recycle Bin settings"
    wait_for "[x] Ask for confirmation"
    wait_for "[ ] Remember the view mode"
    keys F1
    wait_for "Recycle Bin: settings"
    wait_for "The diagnostic log"
    keys Escape
    wait_gone "The diagnostic log"
    # From the digit field: the path list, then the four check boxes.
    keys Tab Tab Tab Tab Tab Space
    wait_for "[x] Remember the view mode"
    keys Enter
    wait_for "Settings saved."
    keys Enter
    wait_gone "Settings saved."
    grep -q '"AutoSavePanelMode"="1"' "$WORK/machine/registry.reg" || fail "AutoSavePanelMode not stored"
    grep -q '"EnableConfirmation"="1"' "$WORK/machine/registry.reg" || fail "EnableConfirmation changed"
    quit
    ;;
  restore)
    # F5 on a deleted folder, its confirmation accepted: the folder is back
    # at its original place on disk and leaves the bin.
    cursor_to 'C:\My Documents\Projects\Website'
    keys F5
    wait_for "1 item"
    keys Enter
    wait_gone '║C:\My Documents\Projects\Website '
    [ -d "$WORK/machine/drives/C/My Documents/Projects/Website/css" ] || fail "the folder is not back on disk"
    quit
    ;;
  *)
    echo "unknown scenario $SCENARIO"
    exit 2
    ;;
esac
echo "passed: $SCENARIO"
