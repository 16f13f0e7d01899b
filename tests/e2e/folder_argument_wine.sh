#!/usr/bin/env bash
# Colmatron.exe and a folder on its command line, under Wine: a folder that
# does not exist gets a box and exit code 2, and no window; a folder it
# fills (tests/e2e/folder_argument.bash).
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
. tests/e2e/lib.bash
. tests/e2e/home_wine.bash
. tests/e2e/folder_argument.bash
trap 'home_end; rm -rf "${scratch:-}"' EXIT
trap 'exit 1' INT TERM

mkdir -p build/e2e
fa_ready
scratch=$(mktemp -d "$root/build/e2e/folder-wine.XXXXXX")
home_install "$scratch"

echo "  a folder that does not exist"
missing="Z:${scratch//\//\\}\\falta"
(cd "$scratch" && exec "$WINE_LOADER_CMD" "$HOME_FILE" "$missing") >/dev/null 2>&1 &
pid=$!
box_shown() {
  # Through the environment: awk -v would take the backslashes as escapes.
  _home_look && BOX_TEXT="No existe la carpeta «$missing»." awk -F'\t' '
    $1 == "window" { box = $2 == "Colmatron" }
    $1 == "control" && box && $5 == ENVIRON["BOX_TEXT"] { found = 1 }
    END { exit !found }' "$_home_out/wine-probe.txt"
}
poll 60 "the box that says the folder does not exist" box_shown
grep -q 'Colmatron Profesional' "$_home_out/wine-probe.txt" && fail "the main window opened"
home_keep folder-missing
_home_press Return
poll 30 "the program to end" eval '! kill -0 $pid 2>/dev/null'
wait "$pid"
code=$?
[ "$code" = 2 ] || fail "the program ended with exit code $code, not 2"
say "the box \"No existe la carpeta «…\\falta».\", no window, exit code 2"
rm -rf "$scratch"

fa_run
exit 0
