# Wine's side of tests/run-scenarios.sh (sourced): the scenarios of one
# machine share its prefix (made by prefix.sh), which is put back to its empty
# state before each of them; the host and the module are copied to C:\Far and
# run with C:\ as the current directory, as the emulated host starts on its
# machine.
. "$here/../wine/env.sh"

side_begin() {
  wine_env "$(cd "$place" && pwd)" "$(cat "$place/rb-locale")"
  drive_c=$WINEPREFIX/drive_c
  rm -rf "$drive_c/Far"
  mkdir -p "$drive_c/Far"
  cp "$tool"/farhost.exe "$tool"/RecycleBin.dll "$tool"/*.lng "$tool"/*.hlf "$drive_c/Far/"
  # One server for all the runs below (one still running will do as well).
  w wineserver -p 2>/dev/null || true
}

side_end() { w wineserver -k || true; }

wine_quiet() { w wine "$@" >>"$scratch/wine.log" 2>&1; }

machine_reset() {  # machine_reset NAME KIND (the prefix's own)
  wine_quiet reg delete "HKCU\\Software\\Far" /f || true
  if [ -f "$scratch/profiles" ]; then
    while read -r sid; do
      wine_quiet reg delete "HKLM\\$PROFILE_LIST_KEY\\$sid" /f || true
    done <"$scratch/profiles"
    rm -f "$scratch/profiles"
  fi
  rm -rf "$drive_c/RECYCLED" "$drive_c/RECYCLER" "$drive_c/Trove.Dbg" "$drive_c/Work" \
    "$scratch/drives"
  mkdir "$drive_c/Work"
  for link in "$WINEPREFIX"/dosdevices/?:; do
    case $link in */c:) ;; *) rm -f "$link" ;; esac
  done
}

keep_output() { :; }

drive_dir() {
  case $1 in C) echo "$drive_c" ;; *) echo "$scratch/drives/$1" ;; esac
}

add_drive() {
  mkdir -p "$scratch/drives/$1"
  ln -s "$scratch/drives/$1" "$WINEPREFIX/dosdevices/$(echo "$1" | tr 'A-Z' 'a-z'):"
}

# The prefix has no drive for / (prefix.sh removed z:), so files given to
# Wine programs pass through C:.
import_registry() {
  cp "$1" "$drive_c/Far/import.reg"
  wine_quiet reg import 'C:\Far\import.reg'
}

run_host() {  # run_host SCRIPT [HOST_OPTION...]
  cp "$1" "$drive_c/Far/script.txt"
  shift
  (cd "$drive_c" && w wine 'C:\Far\farhost.exe' "$@" --script 'C:\Far\script.txt')
}

# The settings key's values as Name=Value, from reg query's listing.
read_settings() {
  w wine reg query "HKCU\\$SETTINGS_KEY" 2>/dev/null | tr -d '\r' |
    sed -n 's/^    \([^ ]*\)    REG_[A-Z_]*\(.*\)$/\1=\2/p' | sed 's/=    /=/'
}
