# The machine kinds the scenarios run on (sourced): win98, winxp, and
# win98ru (Windows 98 with the Russian code pages). Under Wine a kind is a
# prefix made by prefix.sh with the Windows version's reg/VERSION.reg and the
# kind's locale; on the emulated platform it is the description below,
# matching what such a prefix reports: its version, its shell32 (6.0), its
# code pages, its drives (C: alone, fixed) and the subkeys of its profile
# list.

# machine_version KIND: the Windows version a prefix of the kind is set to.
machine_version() { echo "${1%ru}"; }

# machine_locale KIND: the locale Wine runs the kind's prefix in.
machine_locale() {
  case $1 in *ru) echo ru_RU ;; *) echo en_US ;; esac
}

# machine_ini KIND: the emulated machine's machine.ini.
machine_ini() {
  case $1 in
    win98|win98ru) printf 'platform=1\nmajor=4\nminor=10\nbuild=67766446\n' ;;
    winxp) printf 'platform=2\nmajor=5\nminor=1\nbuild=2600\n' ;;
    *) echo "unknown machine kind $1" >&2; return 1 ;;
  esac
  printf 'shell32.version=6.0.2900.6242\nshell32.SHEmptyRecycleBinA=1\n'
  case $1 in
    *ru) printf 'codepage.ansi=1251\ncodepage.oem=866\n' ;;
    *) printf 'codepage.ansi=1252\ncodepage.oem=437\n' ;;
  esac
  printf 'user.sid=S-1-5-21-0-0-0-1000\n'
  printf 'drive.C=fixed,drives/C\n'
}

# machine_profiles KIND: the subkeys of the profile list, in the order the
# registry enumerates them.
machine_profiles() {
  echo S-1-5-21-0-0-0-1000
  [ "$(machine_version "$1")" = win98 ] || echo S-1-5-21-1004336348-1177238915-682003330-1000
}
