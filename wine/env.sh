# Environment of every Wine run of the tests (sourced): a 32-bit prefix named
# by the caller, no display, no Mono or Gecko installer, no menu entries, no
# debug chatter, and a fixed locale (ANSI 1252, OEM 437).
# Usage: . wine/env.sh; wine_env PREFIX_DIR
wine_env() {
  WINEPREFIX=$1
  WINEARCH=win32
  WINEDEBUG=-all
  WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  LANG=en_US.UTF-8
  export WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES LANG
  unset DISPLAY WAYLAND_DISPLAY
}
