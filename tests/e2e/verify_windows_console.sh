#!/usr/bin/env bash
# ColmatronVerify.exe under Wine, started as a Windows user starts it
# (Windows home only: on POSIX a terminal outlives the program):
#
#   1. from a prompt (cmd /c, and Wine's own start as CTest runs it): no
#      file gives the usage and status 2 at once, a file its report; it
#      never waits for a key;
#   2. on its own, as Explorer starts it on a double click (start /wait: a
#      console of its own, whose only process it is): the open-file dialog,
#      in its own folder; a file chosen there is checked, then the console
#      stays until a key is pressed, and the status is the check's;
#   3. on its own with a file, as when one is dropped on it: no dialog, the
#      check, the key, the status (a damaged file: 1);
#   4. on its own, the dialog cancelled: the key, then status 2.
#
# Each step is under a watchdog; screenshots in build/e2e/verify-console-*.png.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
. tests/e2e/lib.bash
. scripts/lib/wine-env.sh
export LC_ALL=C.UTF-8

build=$root/build/windows
exe=$build/ColmatronVerify.exe
probe=$root/build/posix/tests/fill_probe
out=$root/build/e2e
title="Colmatron: elija el fichero que comprobar"

for tool in wine Xvfb xdotool import; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup test installs it)"
done
wine_can_run_32bit || skip "this machine cannot run the 32-bit ColmatronVerify.exe"
[ -f "$exe" ] || skip "$exe is not built (scripts/test builds it)"
[ -x "$probe" ] || skip "$probe is not built (scripts/test builds it)"
mkdir -p "$out"

dir=$(mktemp -d "${TMPDIR:-/tmp}/colmatron-verify-console.XXXXXX") || fail "no scratch folder"
job=
cleanup() {
  [ -n "$job" ] && kill "$job" 2>/dev/null
  wineserver -k 2>/dev/null
  xvfb_stop  # only a display xvfb_start started here
  rm -rf "$dir"
}
trap cleanup EXIT
xvfb_start || fail "no X display"
wine_use "$build"

cp "$exe" "$probe" "$dir/" || fail "cannot copy the programs"
cd "$dir" || fail "no scratch folder"
said=$(./fill_probe 1 relleno.bin 16 clock | head -n 1)
[ "$said" = "written 16 ondisk 16 notwritten 0 diskfull 0 attempted 16" ] || fail "the fill said '$said'"
cp relleno.bin copia.bin
dd if=/dev/zero of=copia.bin bs=$CHUNK seek=2 count=1 conv=notrunc status=none
winfolder=$(winepath -w "$dir" 2>/dev/null | tr -d '\r')
[ -n "$winfolder" ] || fail "winepath does not name $dir"

shot() { import -window root "$out/verify-console-$1.png" 2>/dev/null; }

echo "  1. from a prompt"
timeout 60 wine cmd /c ColmatronVerify.exe >o.txt 2>e.txt
got=$?
[ "$got" = 2 ] || fail "from cmd without a file: status $got, not 2 ($(cat o.txt e.txt))"
grep -q '^Uso: ' e.txt || fail "from cmd without a file: no usage: $(cat o.txt e.txt)"
grep -q 'Pulse una tecla' o.txt e.txt && fail "from cmd it waits for a key"
timeout 60 wine cmd /c ColmatronVerify.exe relleno.bin >o.txt 2>e.txt
got=$?
[ "$got" = 0 ] && grep -q 'Correcto' o.txt || fail "from cmd with a file: status $got: $(cat o.txt e.txt)"
timeout 60 wine ColmatronVerify.exe relleno.bin >o.txt 2>e.txt
got=$?
[ "$got" = 0 ] && ! grep -q 'Pulse una tecla' o.txt || fail "started by Wine with a file: status $got: $(cat o.txt e.txt)"
say "cmd /c and wine: the usage (2) or the report (0) at once, no key asked for"

# on_its_own ARGS...: starts it in a console of its own; its status lands in status.txt.
on_its_own() {
  rm -f status.txt
  (timeout 120 wine start /wait ColmatronVerify.exe "$@"; echo $? >status.txt) &
  job=$!
}
window_of() { xdotool search --name "$1" 2>/dev/null | head -n 1; }
dialog_open() { [ -n "$(window_of "$title")" ]; }
dialog_closed() { ! dialog_open; }
# ends_after_key: the program is still there, waiting; a key in its console ends it.
ends_after_key() { # ends_after_key EXPECTED_STATUS SHOT
  local console
  sleep 2
  [ -e status.txt ] && fail "it ended without waiting for a key (status $(cat status.txt))"
  shot "$2"
  console=$(window_of 'ColmatronVerify.exe')
  [ -n "$console" ] || fail "no console window"
  xdotool windowfocus --sync "$console"
  xdotool key space
  poll 20 "the program to end after a key" test -e status.txt
  [ "$(cat status.txt)" = "$1" ] || fail "it ended with status $(cat status.txt), not $1"
  job=
}

echo "  2. on its own (a double click): the open-file dialog"
on_its_own
poll 30 "the open-file dialog" dialog_open
dialog=$(window_of "$title")
sleep 1
shot dialog
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool type --delay 40 relleno.bin
xdotool key Return
poll 20 "the dialog to close" dialog_closed
ends_after_key 0 chosen
say "the dialog opens in its own folder; the file chosen is checked; a key closes it (status 0)"

echo "  3. on its own with a file (a drop)"
on_its_own "$winfolder\\copia.bin"
sleep 3
dialog_closed || fail "a dialog opened though a file was given"
ends_after_key 1 dropped
say "no dialog; the damaged file is checked; a key closes it (status 1)"

echo "  4. on its own, the dialog cancelled"
on_its_own
poll 30 "the open-file dialog" dialog_open
dialog=$(window_of "$title")
sleep 1
xdotool windowfocus --sync "$dialog"
xdotool key Escape
poll 20 "the dialog to close" dialog_closed
ends_after_key 2 cancelled
say "cancelled: a key closes it (status 2)"
exit 0
