#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
# Runs as root (CI) or through sudo.
set -eu

NATIVE="cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev libncurses-dev tmux"
# clang with its runtime libraries (libFuzzer, the sanitizers) for fuzz/.
NATIVE="$NATIVE clang libclang-rt-14-dev"
# locales: the sources Wine's UTF-8 locales are compiled from (wine/env.sh),
# without which Wine cannot write file names outside ASCII.
WINDOWS="g++-mingw-w64-i686 wine wine32 locales"

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

missing() {
  out=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || out="$out $p"
  done
  echo "$out"
}

need=$(missing $NATIVE)
if [ "${RB_SKIP_WINE:-0}" != 1 ]; then
  if ! dpkg --print-foreign-architectures | grep -q i386; then
    $SUDO dpkg --add-architecture i386
    need="$need $(missing $WINDOWS)"
    updated=0
  else
    need="$need $(missing $WINDOWS)"
  fi
fi
need=$(echo $need)
if [ -n "$need" ]; then
  echo "Installing:$need"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-remove $need
fi
