# Environment of every Wine run of the tests (sourced): a 32-bit prefix named
# by the caller, no display, no Mono or Gecko installer, no menu entries, no
# debug chatter, and a fixed locale: en_US (ANSI 1252, OEM 437) unless another
# is named (ru_RU gives 1251 and 866). Wine takes the code pages from LC_ALL
# even where the locale is not installed, but then writes file names outside
# ASCII in no character set at all; wine_locales compiles the locales into a
# private folder (RB_LOCPATH) when the system lacks them. Only the Wine
# programs get the locale (through w), so that the shell's own tools keep
# theirs.
# Usage: . wine/env.sh; [wine_locales DIR;] wine_env PREFIX_DIR [LOCALE]; w wine ARGS...
wine_env() {
  WINEPREFIX=$1
  WINEARCH=win32
  WINEDEBUG=-all
  WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES
  unset DISPLAY WAYLAND_DISPLAY
  wine_locale=${2:-en_US}.UTF-8
}

# wine_locales DIR: the UTF-8 locales the machines use, compiled into DIR
# where the system lacks them (needs the locale sources of Debian's locales
# package); sets and exports RB_LOCPATH.
wine_locales() {
  mkdir -p "$1"
  for l in en_US ru_RU; do
    locale -a 2>/dev/null | grep -qix "$l.utf-\?8" && continue
    [ -d "$1/$l.UTF-8" ] || localedef -i "$l" -f UTF-8 "$1/$l.UTF-8" 2>/dev/null || true
  done
  RB_LOCPATH=$(cd "$1" && pwd)
  export RB_LOCPATH
}

# Runs a Wine program (wine, wineboot, wineserver) in the prefix's locale.
w() {
  if [ -n "${RB_LOCPATH:-}" ]; then
    LOCPATH=$RB_LOCPATH LC_ALL=$wine_locale LANG=$wine_locale "$@"
  else
    LC_ALL=$wine_locale LANG=$wine_locale "$@"
  fi
}
