#!/usr/bin/env bash
# The executable's folder must be the real one. When the module path does
# not fit the program's 264-unit buffer, or only its first 260 units are used
# and the folder's last backslash lies beyond them, the text left names a
# parent folder: a run must then touch nothing there nor beside the probe.
#
#   module_path_cut.sh PROBE [RUNNER...]     RUNNER starts it, e.g. Wine
# Exits 0 (passed) or 1 (failed).
set -u
probe=$1
shift
# Under Wine the module path is the host path behind "Z:".
prefix=0
[ $# -gt 0 ] && prefix=2

base=$(mktemp -d "${TMPDIR:-/tmp}/colmatron-path.XXXXXX") || exit 1
trap 'rm -rf "$base"' EXIT

status=0
# run_at UNITS NAME: the probe as NAME in a folder whose path (Windows form,
# without the trailing backslash) is UNITS long, its parent holding one
# 100-character folder less.
run_at() {
  local units=$1 name=$2 parent folder
  shift 2
  parent=$base/$(printf 'p%.0s' $(seq $((units - prefix - ${#base} - 1 - 1 - 100))))
  folder=$parent/$(printf 'd%.0s' $(seq 100))
  mkdir -p "$folder" || return 1
  cp "$probe" "$folder/$name"
  echo earlier >"$parent/filler.bin"
  echo earlier >"$folder/filler.bin"
  local out
  out=$(timeout 60 "$@" "$folder/$name" 0 filler.bin | tr -d '\r')
  echo "module path of $((prefix + ${#folder} + 1 + ${#name})) units: $out"
  for f in "$parent/filler.bin" "$folder/filler.bin"; do
    [ "$(cat "$f" 2>/dev/null)" = earlier ] || { echo "FAIL: $f was touched"; status=1; }
  done
  rm -rf "${parent:?}"
}
# The folder's backslash is unit 261 of 262: past the 260 units used.
run_at 260 p "$@"
# 270 units: the program's buffer cut the path.
run_at 260 fill_probe_long_name "$@"
exit $status
