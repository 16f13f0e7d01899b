#!/usr/bin/env bash
# Colmatron.exe under Wine, in a virtual X display of its own, used as a
# person would: keys and clicks sent with xdotool, and what the screen shows
# read by tests/window_probe.exe, which lists the windows and controls from
# outside the program. Each step leaves a screenshot in build/e2e/wine-*.png.
#
#   1. the executable: GUI program, system DLLs only, icon group 200 and the
#      manifest;
#   2. on a system that says it is Windows 98: the box "Win98 No Support"
#      and exit code 255;
#   3. the window as it opens; a rejected name and its box; a run of 5 GiB
#      whose clock and progress bar move; Stop by a mouse click; Alt+F4 ends
#      the program with exit code 0;
#   4. Alt+F4 during a run ends the run and the program with exit code 0;
#   5. as root: a full disk (a small tmpfs) and the box that says so.
#
# Wine draws the windows inside its own virtual desktop (640 x 480), so the
# screenshots show the caption as Windows would, without a window manager.
# Where this machine cannot run 32-bit code the 64-bit build
# (build/windows64) is used, as scripts/test does; COLMATRON_E2E_WIN64=1
# picks it here too.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
. tests/e2e/lib.bash
. scripts/lib/wine-env.sh
export LC_ALL=C.UTF-8

[ "${COLMATRON_E2E_WIN64:-}" = 1 ] && wine_can_run_32bit() { false; }
if wine_can_run_32bit; then
  build=$root/build/windows arch=x86 tools=i686-w64-mingw32 pe_magic=010b
else
  build=$root/build/windows64 arch=amd64 tools=x86_64-w64-mingw32 pe_magic=020b
fi
exe=$build/Colmatron.exe
probe_exe=$build/tests/window_probe.exe
out=$root/build/e2e

for tool in wine Xvfb xdotool import convert "$tools-objdump" "$tools-windres"; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup test installs it)"
done
[ -f "$exe" ] || skip "$exe is not built (scripts/test builds it)"
[ -f "$probe_exe" ] || skip "$probe_exe is not built (scripts/test builds it)"
mkdir -p "$out"

echo "  1. the executable ($exe)"
headers=$("$tools-objdump" -p "$exe") || fail "objdump cannot read $exe"
grep -qE "^Magic[[:space:]]+$pe_magic" <<<"$headers" || fail "$exe is not a $arch executable"
grep -qE '^Subsystem[[:space:]]+00000002' <<<"$headers" || fail "$exe is not a GUI-subsystem program"
system_dlls=" ADVAPI32.DLL COMCTL32.DLL COMDLG32.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL OLE32.DLL OLEAUT32.DLL SHELL32.DLL USER32.DLL UXTHEME.DLL WINMM.DLL "
dlls=$(awk '/DLL Name:/ { print toupper($3) }' <<<"$headers")
for dll in $dlls; do
  [[ $system_dlls == *" $dll "* ]] || fail "$exe needs $dll, which is not a system DLL"
done
say "a GUI program for $arch that needs only system DLLs:" $dlls

resources=$("$tools-windres" -i "$exe" -O rc 2>/dev/null) || fail "windres cannot read the resources of $exe"
[ "$(grep -c 'RT_GROUP_ICON \*/' <<<"$resources")" = 1 ] || fail "not exactly one icon group"
grep -q '^200 14 /\* RT_GROUP_ICON \*/' <<<"$resources" || fail "the icon group is not number 200"
grep -q 'Has 1 elements' <<<"$resources" || fail "icon group 200 does not hold exactly one image"
grep -qF '"\200\200\000\000", 1, 32,' <<<"$resources" || fail "the icon's image is not 128 x 128 with 32 bits per pixel"
# The image itself: a bitmap header of 40 bytes, 128 wide, 2 x 128 high
# (colours and mask), one plane of 32 bits.
awk '/RT_ICON \*\// { getline; getline; print; exit }' <<<"$resources" |
  grep -qE '^ *0x28L *, *0x80L *, *0x100L *, *0x200001L' || fail "the icon's image data is not a 128 x 128, 32-bit bitmap"
say "icon group 200: one image, 128 x 128, 32 bits per pixel"

grep -q '^1 24 /\* RT_MANIFEST \*/' <<<"$resources" || fail "no application manifest (resource 1 of type 24)"
manifest=$(awk '/^1 24 \/\* RT_MANIFEST/ { inside = 1; next } inside && /^END/ { exit } inside' <<<"$resources" |
  sed -e 's/^ *"//' -e 's/" *$//' -e 's/""/"/g' -e 's/\\n/ /g' -e 's/\\t/ /g' | tr '\n' ' ')
identities=$(grep -oE '<assemblyIdentity[^>]*>' <<<"$manifest")
attribute() { sed -nE "s/.* $1=\"([^\"]*)\".*/\\1/p" <<<"$2"; }
own=$(sed -n 1p <<<"$identities")
dependency=$(sed -n 2p <<<"$identities")
[ "$(grep -c . <<<"$identities")" = 2 ] && [ "$(grep -o '<dependency>' <<<"$manifest" | wc -l)" = 1 ] ||
  fail "the manifest has not exactly one identity and one dependency: $manifest"
[ "$(attribute name "$own") $(attribute version "$own") $(attribute processorArchitecture "$own")" = \
  "Colmatron.exe 0.0.0.0 $arch" ] || fail "the manifest's identity is not Colmatron.exe 0.0.0.0 $arch: $own"
[ "$(attribute name "$dependency") $(attribute version "$dependency") $(attribute processorArchitecture "$dependency")" = \
  "Microsoft.Windows.Common-Controls 6.0.0.0 $arch" ] ||
  fail "the manifest's dependency is not Microsoft.Windows.Common-Controls 6.0.0.0 $arch: $dependency"
say "manifest: Colmatron.exe 0.0.0.0 $arch, depending on Microsoft.Windows.Common-Controls 6.0.0.0 $arch"

# Everything below runs under Wine in an X display of its own, never the
# one a person may be sitting at.
unset DISPLAY
xvfb_start >/dev/null 2>&1 || skip "Xvfb does not start here"

work=$out/wine-run
disk=$out/wine-disk
prefixes=()
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  local prefix
  for prefix in "${prefixes[@]}"; do WINEPREFIX=$prefix wineserver -k 2>/dev/null; done
  xvfb_stop
  unmount "$disk"
  rm -rf "$work" "$disk"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
on_failure() {
  shot failed
  echo "  what the probe saw last (build/e2e/wine-probe.txt):"
  sed 's/^/    | /' "$out/wine-probe.txt"
}

# use_prefix DIR [win98]: a Wine prefix of our own under DIR, whose windows
# are drawn in a virtual desktop; with win98 it says it is Windows 98.
use_prefix() {
  mkdir -p "$1"
  wine_use "$1"
  wineserver -k 2>/dev/null  # what an interrupted earlier run may have left, on a display now gone
  if [ ! -f "$WINEPREFIX/colmatron-e2e-$2" ]; then
    "$WINE_LOADER_CMD" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 &&
      "$WINE_LOADER_CMD" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 640x480 /f >/dev/null 2>&1 ||
      fail "could not set up the Wine prefix in $1"
    if [ "$2" = win98 ]; then
      "$WINE_LOADER_CMD" reg add 'HKCU\Software\Wine' /v Version /d win98 /f >/dev/null 2>&1 ||
        fail "could not make the Wine prefix in $1 say Windows 98"
    fi
    wineserver -w  # the settings reach the disk when the server ends
    touch "$WINEPREFIX/colmatron-e2e-$2"
  fi
  prefixes+=("$WINEPREFIX")
}

# launch DIR: starts DIR/Colmatron.exe, in DIR, in the background.
launch() {
  (cd "$1" && exec "$WINE_LOADER_CMD" Colmatron.exe) >/dev/null 2>&1 &
  app_pid=$!
}
app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
# check_exit CODE: the program ends, with exit code CODE.
check_exit() {
  poll 30 "the program to end" app_ended
  wait "$app_pid"
  local code=$?
  app_pid=
  [ "$code" = "$1" ] || fail "the program ended with exit code $code, not $1"
  say "the program ended with exit code $1"
}

shot() { import -window root -crop 640x480+0+0 +repage "$out/wine-$1.png" 2>/dev/null; }

# The windows on the screen as the probe lists them (see window_probe.cpp).
look() { "$WINE_LOADER_CMD" "$probe_exe" 2>/dev/null | tr -d '\r' >"$out/wine-probe.txt"; }
main="Colmatron Profesional"
# field CLASS ID COLUMN [TITLE]: a column of a control's line: 5 text,
# 6 rectangle, 7 flags.
field() {
  awk -F'\t' -v c="$1" -v id="$2" -v col="$3" -v t="${4:-$main}" \
    '$1 == "control" && $2 == t && $4 == c && $3 == id { print $col; exit }' "$out/wine-probe.txt"
}
text_of() { field "$1" "$2" 5; }
has_flag() { [[ ",$(field "$1" "$2" 7)," == *",$3,"* ]]; }
window_shown() { look && awk -F'\t' -v t="$1" '$1 == "window" && $2 == t { found = 1 } END { exit !found }' "$out/wine-probe.txt"; }
main_active() { look && awk -F'\t' -v t="$main" '$1 == "window" && $2 == t && $5 ~ /active/ { found = 1 } END { exit !found }' "$out/wine-probe.txt"; }
window_gone() { ! window_shown "$1"; }
# box_says TITLE TEXT: the active window is TITLE (any, when empty) and
# shows TEXT: the box is there and takes the keys.
box_says() {
  look && awk -F'\t' -v t="$1" -v s="$2" '
    $1 == "window" { active = $5 ~ /active/ && (t == "" || $2 == t) }
    $1 == "control" && active && $5 == s { found = 1 }
    END { exit !found }' "$out/wine-probe.txt"
}
shows_text() { look && [ "$(text_of "$1" "$2")" = "$3" ]; }
focused() { look && has_flag "$1" "$2" focus; }
enabled() { look && has_flag Button "$1" enabled; }
disabled() { look && ! has_flag Button "$1" enabled; }
clock_seconds() {
  local h m s
  IFS=: read -r h m s <<<"$(text_of Static 1011)"
  echo $((10#${h:-0} * 3600 + 10#${m:-0} * 60 + 10#${s:-0}))
}
clock_at_least() { look && [ "$(clock_seconds)" -ge "$1" ]; }
progress() {
  local position
  position=$(field msctls_progress32 1001 7 | grep -oE 'pos=[0-9]+' | cut -d= -f2)
  echo "${position:--1}"
}
progress_beyond() { look && [ "$(progress)" -gt "$1" ]; }
grows() { [ "$(file_size "$1")" -gt "$2" ]; }

press() { xdotool key --delay 80 "$@"; }
type_text() { xdotool type --delay 40 -- "$1"; }
# click_control CLASS ID: a left click in the middle of the control.
click_control() {
  look
  local l t r b
  IFS=, read -r l t r b <<<"$(field "$1" "$2" 6)"
  [ -n "$b" ] || fail "no control $2 to click"
  xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) click 1
}

echo "  2. on Windows 98"
use_prefix "$out/win98" win98
rm -rf "$work" && mkdir -p "$work" && cp "$exe" "$work/Colmatron.exe"
launch "$work"
poll 60 "the box \"Win98 No Support\"" box_says "" "Win98 No Support"
window_shown "$main" && fail "the main window opened on Windows 98"
shot win98
press Return
check_exit 255
say "the box \"Win98 No Support\" came, and no window"

gib_to_play=5
[ "$(free_mib "$out")" -ge $(((gib_to_play + 1) * 1024)) ] ||
  skip "a run of $gib_to_play GiB needs $((gib_to_play + 1)) GiB free in $out (the checks above passed)"

echo "  3. a run stopped by a click, then Alt+F4"
use_prefix "$out" desktop
launch "$work"
poll 60 "the main window to be active" main_active
for check in "Static 1002 Capacidad del fichero colmatron" "Static 1004 Nombre del fichero colmatron" \
  "ComboBox 1003 001 Gbyte (1.073.741.824'00 bytes)" "Edit 1005 " "Button 1006 Play" "Button 1007 Stop" \
  "Button 1008 ''" "Button 1009 X" "Static 1011 00:00:00"; do
  read -r class id text <<<"$check"
  [ "$(text_of "$class" "$id")" = "$text" ] || fail "the new window's control $id shows \"$(text_of "$class" "$id")\", not \"$text\""
done
[ "$(progress)" = 0 ] || fail "the progress bar does not start empty"
has_flag ComboBox 1003 focus || fail "the capacity list has not the focus at the start"
shot start
say "the window shows its caption, labels, first capacity, buttons and the clock at 00:00:00; the list has the focus"

press Down Down Down Down
poll 10 "the list to show 5 GiB" shows_text ComboBox 1003 "005 Gbyte (5.368.709.120'00 bytes)"
press Tab
poll 10 "the name box to have the focus" focused Edit 1005
type_text 'mal|nombre'
poll 10 "the typed name" shows_text Edit 1005 'mal|nombre'
press Tab
poll 10 "Play to have the focus" focused Button 1006
press Return
poll 20 "the box for a rejected name" box_says Programador "Tienes que escribir un nombre de fichero permitido ..."
shot rejected
press Return
poll 10 "the box to close" window_gone Programador
[ ! -e "$work/mal|nombre" ] || fail "a rejected name made a file"
say "the name mal|nombre is rejected with the box, and OK closes it"

poll 10 "the window to be active again" main_active
press shift+Tab
poll 10 "the name box to have the focus" focused Edit 1005
type_text 'relleno.bin'
poll 10 "the new name to replace the old one" shows_text Edit 1005 'relleno.bin'
press Tab
poll 10 "Play to have the focus" focused Button 1006
press space
poll 20 "Play and X to be disabled" disabled 1006
disabled 1009 || fail "X is not disabled during a run"
poll 20 "the clock to show two seconds" clock_at_least 2
poll 20 "the progress bar to move" progress_beyond 0
at=$(progress)
size=$(file_size "$work/relleno.bin")
poll 20 "the progress bar to grow beyond $at" progress_beyond "$at"
poll 20 "the file to grow" grows "$work/relleno.bin" "$size"
shot running
# The picture of the window for a person: the window and a small margin.
IFS=, read -r l t r b <<<"$(awk -F'\t' -v t="$main" '$1 == "window" && $2 == t { print $4; exit }' "$out/wine-probe.txt")"
convert "$out/wine-running.png" -crop $((r - l + 16))x$((b - t + 16))+$((l - 8))+$((t - 8)) +repage "$out/wine-window.png"
say "running: the clock counts ($(text_of Static 1011)), the bar grows ($(progress) %), the file grows"

click_control Button 1007
poll 10 "the clock to go back to 00:00:00" shows_text Static 1011 "00:00:00"
poll 10 "Play to be enabled again" enabled 1006
enabled 1009 || fail "X is not enabled again after Stop"
poll 20 "the file to stop growing" size_settles "$work/relleno.bin"
shot stopped
[ "$(file_size "$work/relleno.bin")" -lt $((gib_to_play * 1024 * CHUNK)) ] || fail "the run had ended before Stop"
check_whole_chunks "$work/relleno.bin"
say "Stop (a click) ended the run, set the clock to 00:00:00 and enabled Play and X"

press alt+F4
check_exit 0
shot closed

echo "  4. Alt+F4 during a run"
rm -f "$work/relleno.bin"
launch "$work"
poll 60 "the main window to be active" main_active
press Down Down Down Down Tab
type_text 'relleno.bin'
poll 10 "the typed name" shows_text Edit 1005 'relleno.bin'
press Tab space
poll 20 "the run to write" grows "$work/relleno.bin" $((4 * CHUNK))
press alt+F4
check_exit 0
poll 20 "the file to stop growing" size_settles "$work/relleno.bin"
[ "$(file_size "$work/relleno.bin")" -lt $((gib_to_play * 1024 * CHUNK)) ] || fail "the run went on to its end"
check_whole_chunks "$work/relleno.bin"
rm -rf "$work"

echo "  5. a full disk"
if ! why=$(can_mount_tmpfs); then
  skip "the full disk: $why (the other steps passed)"
fi
# Room for the program and a few chunks more.
mount_small_disk "$disk" $(($(file_size "$exe") + 5 * CHUNK)) || fail "could not mount a tmpfs on $disk"
cp "$exe" "$disk/Colmatron.exe"
free=$(df -B1 --output=avail "$disk" | tail -1 | tr -d ' ')
fits=$((free / CHUNK))
launch "$disk"
poll 60 "the main window to be active" main_active
press Tab
type_text 'relleno.bin'
poll 10 "the typed name" shows_text Edit 1005 'relleno.bin'
press Tab Return
poll 30 "the box that says the disk is full" box_says Programador "Disco lleno: escritos $fits de 1024 MiB."
shot disk-full
size=$(file_size "$disk/relleno.bin")
# The chunk that did not fit is cut off again: the file is what the box says.
[ "$size" -eq $((fits * CHUNK)) ] || fail "the file holds $size bytes, not the $fits MiB the box counts"
say "the box says \"Disco lleno: escritos $fits de 1024 MiB.\"; the file holds $fits MiB"
press Return
poll 10 "the box to close" window_gone Programador
press alt+F4
check_exit 0
exit 0
