#!/usr/bin/env bash
# Colmatron.exe and a folder on its command line, under Wine: a folder that
# does not exist gets a box and exit code 2, and no window; a folder it
# fills (tests/e2e/folder_argument.bash).
. "$(dirname "$0")/on_home.bash" wine
. tests/e2e/folder_argument.bash
trap 'home_end; rm -rf "${scratch:-}"' EXIT

home_ready
scratch=$(mktemp -d "$root/build/e2e/folder-wine.XXXXXX")
home_install "$scratch"

echo "  a folder that does not exist"
missing="Z:${scratch//\//\\}\\falta"
launch "$scratch" "$missing"
poll 60 "the box that says the folder does not exist" box_says Colmatron "No existe la carpeta «$missing»."
window_shown "$main" && fail "the main window opened"
home_keep folder-missing
press Return
check_exit 2
say "the box \"No existe la carpeta «…\\falta».\", no window, exit code 2"
rm -rf "$scratch"

fa_run
exit 0
