# The emulated platform's side of run-scenarios.sh (sourced): every scenario
# gets a fresh machine folder of the catalogue (make_machine) with an empty
# C:\Work; the host is the native farhost with --machine.

side_begin() { :; }
side_end() { :; }

machine_reset() {  # machine_reset NAME KIND
  mdir=$place/$1
  rm -rf "$mdir"
  mkdir -p "$mdir"
  "$make_machine" "$mdir" "$2"
  mkdir -p "$mdir/drives/C/Work"
}

# The output stays beside the machine: WORK_DIR/NAME/output.txt.
keep_output() { cp "$1" "$mdir/output.txt"; }

drive_dir() { echo "$mdir/drives/$1"; }

add_drive() {
  mkdir -p "$mdir/drives/$1"
  printf 'drive.%s=fixed,drives/%s\n' "$1" "$1" >>"$mdir/machine.ini"
}

import_registry() { sed 1d "$1" >>"$mdir/registry.reg"; }

run_host() {  # run_host SCRIPT [HOST_OPTION...]
  script=$1
  shift
  "$tool" --machine "$mdir" "$@" --script "$script"
}

# The settings key's values as Name=Value, from the machine's registry file.
read_settings() {
  tr -d '\r' <"$mdir/registry.reg" | RB_KEY="[HKEY_CURRENT_USER\\$SETTINGS_KEY]" \
  awk '/^\[/ { inside = (tolower($0) == tolower(ENVIRON["RB_KEY"])); next }
    inside && /^"/ {
      line = $0
      sub(/^"/, "", line)
      name = substr(line, 1, index(line, "\"") - 1)
      value = substr(line, index(line, "=") + 1)
      sub(/^"/, "", value); sub(/"$/, "", value)
      gsub(/\\\\/, "\\", value)
      print name "=" value
    }'
}
