#!/usr/bin/env bash
# build/posix/colmatron and a folder on its command line: what it refuses
# (its answer on the shell, exit 2, before the terminal is taken), and a
# folder it fills (tests/e2e/folder_argument.bash, in tmux), named on the
# terminal's status line.
. "$(dirname "$0")/on_home.bash" terminal
. tests/e2e/folder_argument.bash
trap 'home_end; rm -rf "${scratch:-}"' EXIT

home_ready
program=$HOME_PROGRAM
scratch=$(mktemp -d /tmp/colmatron-folder.XXXXXX)
touch "$scratch/fichero"
# A folder whose path leaves no room for a file name within 255 characters.
long=$scratch/$(printf 'a%.0s' {1..120})/$(printf 'b%.0s' {1..120})
mkdir -p "$long"

echo "  the command lines it refuses, and --help and --version"
version=$(sed -n 's/^project(Colmatron VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
# command | exit code | what standard error begins with ("" for nothing)
cases=(
  "--version|0|"
  "--help|0|"
  "-x|2|colmatron: opción desconocida «-x»."
  "--no-such-option|2|colmatron: opción desconocida «--no-such-option»."
  "$scratch/falta|2|colmatron: no existe la carpeta «$scratch/falta»."
  "$scratch/fichero|2|colmatron: «$scratch/fichero» no es una carpeta."
  "$scratch $scratch|2|colmatron: se llena una sola carpeta; sobra «$scratch»."
  "$long|2|colmatron: la ruta de la carpeta «$long» es demasiado larga: caben 254 caracteres con el nombre del fichero."
)
for c in "${cases[@]}"; do
  IFS='|' read -r line code error <<<"$c"
  # shellcheck disable=SC2086  # the command line is split as a shell would
  "$program" $line </dev/null >"$scratch/out" 2>"$scratch/err"
  got=$?
  [ "$got" = "$code" ] || fail "colmatron $line ended with $got, not $code"
  if [ -n "$error" ]; then
    [ "$(head -1 "$scratch/err")" = "$error" ] || fail "colmatron $line said \"$(head -1 "$scratch/err")\", not \"$error\""
    [ ! -s "$scratch/out" ] || fail "colmatron $line wrote to standard output"
  else
    [ ! -s "$scratch/err" ] || fail "colmatron $line wrote to standard error: $(cat "$scratch/err")"
  fi
done
[ "$("$program" --version | head -1)" = "colmatron $version" ] || fail "--version does not say colmatron $version"
"$program" --help | grep -q '^Uso: colmatron \[OPCIÓN\]... \[CARPETA\]$' || fail "--help does not begin with its usage"
grep -q '^Uso: colmatron' <<<"$("$program" -x 2>&1)" || fail "an unknown option does not show the usage"
got=$(LC_ALL=C "$program" "$scratch/falta" 2>&1)
[ "$got" = "colmatron: no existe la carpeta \"$scratch/falta\"." ] ||
  fail "in the C locale the answer is \"$got\", not in ASCII"
say "--help and --version exit 0; an unknown option, a missing folder, a file, two folders and a folder too long exit 2 with their answer (in ASCII in the C locale)"

fa_run
# The status line under the window named the folder being filled.
grep -qF "Carpeta: $root/build/e2e/folder-argument-terminal/otra carpeta ñ" "$root/build/e2e/terminal-folder-argument.txt" ||
  fail "the status line did not name the folder: $(tail -1 "$root/build/e2e/terminal-folder-argument.txt")"
say "the status line named the folder being filled"
exit 0
