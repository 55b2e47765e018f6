# Environment of every Wine run of the tests (sourced): a 32-bit prefix named
# by the caller, no display, no Mono or Gecko installer, no menu entries, no
# debug chatter, and a fixed locale: en_US (ANSI 1252, OEM 437) unless another
# is named (ru_RU gives 1251 and 866). Wine takes the code pages from LC_ALL
# even where the locale is not installed; only the Wine programs get it
# (through w), so that the shell's own tools keep theirs.
# Usage: . wine/env.sh; wine_env PREFIX_DIR [LOCALE]; w wine ARGS...
wine_env() {
  WINEPREFIX=$1
  WINEARCH=win32
  WINEDEBUG=-all
  WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES
  unset DISPLAY WAYLAND_DISPLAY
  wine_locale=${2:-en_US}.UTF-8
}

# Runs a Wine program (wine, wineboot, wineserver) in the prefix's locale.
w() { LC_ALL=$wine_locale LANG=$wine_locale "$@"; }
