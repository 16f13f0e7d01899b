#!/usr/bin/env bash
# Colmatron.exe under Wine, in a virtual X display of its own, used as a
# person would: driven by tests/e2e/home_wine.bash (keys and clicks sent
# with xdotool, what the screen shows read by tests/window_probe.exe). Each
# step leaves a screenshot in build/e2e/wine-*.png.
#
#   1. the executable: GUI program, system DLLs only, icon group 200 and the
#      manifest;
#   2. on a system that says it is Windows 98: the box "Win98 No Support"
#      and exit code 255;
#   3. the window as it opens; a rejected name and its box; a run of 5 GiB
#      stopped by a mouse click (scenarios.bash), with Play and X disabled
#      while it runs; Alt+F4 ends the program with exit code 0;
#   4. Alt+F4 during a run ends the run and the program with exit code 0
#      (scenarios.bash);
#   5. as root: a full disk (a small tmpfs) and the box that says so
#      (scenarios.bash).
. "$(dirname "$0")/on_home.bash" wine
. tests/e2e/scenarios.bash
exe=$HOME_PROGRAM

# Everything under Wine runs in an X display of its own, never the one a
# person may be sitting at (home_ready starts it).
home_ready
for tool in convert "$tools-objdump" "$tools-windres"; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup test installs it)"
done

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

scenario_places wine

echo "  2. on Windows 98"
use_prefix "$out/win98" win98
rm -rf "$work" && mkdir -p "$work" && home_install "$work"
launch "$work"
poll 60 "the box \"Win98 No Support\"" box_says "" "Win98 No Support"
window_shown "$main" && fail "the main window opened on Windows 98"
home_keep win98
press Return
check_exit 255
say "the box \"Win98 No Support\" came, and no window"

room_for_run_or_skip "$out" "(the checks above passed)"

echo "  3. a run stopped by a click, then Alt+F4"
use_prefix "$out" desktop
home_launch "$work"
for check in "Static 1002 Capacidad del fichero colmatron" "Static 1004 Nombre del fichero colmatron" \
  "ComboBox 1003 001 Gbyte (1.073.741.824'00 bytes)" "Edit 1005 " "Button 1006 Play" "Button 1007 Stop" \
  "Button 1008 ''" "Button 1009 X" "Static 1011 00:00:00"; do
  read -r class id text <<<"$check"
  [ "$(text_of "$class" "$id")" = "$text" ] || fail "the new window's control $id shows \"$(text_of "$class" "$id")\", not \"$text\""
done
[ "$(progress)" = 0 ] || fail "the progress bar does not start empty"
has_flag ComboBox 1003 focus || fail "the capacity list has not the focus at the start"
home_keep start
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
poll 20 "the box for a rejected name" home_box_says "Tienes que escribir un nombre de fichero permitido ..."
home_keep rejected
press Return
poll 10 "the box to close" home_box_gone "Tienes que escribir"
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
scenario_stopped_run "$work/relleno.bin"
poll 10 "Play to be enabled again" enabled 1006
enabled 1009 || fail "X is not enabled again after Stop"
say "Play and X are enabled again"
# The picture of the window for a person: the window and a small margin.
IFS=, read -r l t r b <<<"$(awk -F'\t' -v t="$main" '$1 == "window" && $2 == t { print $4; exit }' "$out/wine-probe.txt")"
convert "$out/wine-running.png" -crop $((r - l + 16))x$((b - t + 16))+$((l - 8))+$((t - 8)) +repage "$out/wine-window.png"

home_quit
home_keep closed

echo "  4. Alt+F4 during a run"
scenario_closed_during_run "$work"
rm -rf "$work"

echo "  5. a full disk"
scenario_full_disk "$disk"
exit 0
