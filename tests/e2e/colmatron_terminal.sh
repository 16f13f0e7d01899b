#!/usr/bin/env bash
# build/posix/colmatron in a terminal, as a person uses it: a tmux pane of
# 100 x 30 driven by tests/e2e/home_terminal.bash. Each step's screen is
# kept as text in build/e2e/terminal-*.txt.
#
#   1. the window as it opens; a rejected name and its message box; a run of
#      5 GiB stopped by a mouse click (scenarios.bash); Ctrl+C ends the
#      program with exit code 0 and leaves the terminal as it found it;
#   2. Ctrl+C during a run ends the run and the program (scenarios.bash);
#   3. as root: a full disk (a small tmpfs) and the box that says so
#      (scenarios.bash).
. "$(dirname "$0")/on_home.bash" terminal
. tests/e2e/scenarios.bash
home_ready

scenario_places terminal

room_for_run_or_skip "$out"

echo "  1. a run stopped by a click, then Ctrl+C"
rm -rf "$work" && mkdir -p "$work" && home_install "$work"
home_launch "$work"
for text in "Colmatron Profesional" "Capacidad del fichero colmatron" "Nombre del fichero colmatron" \
  "001 Gbyte (1.073.741.824'00 bytes)" "Play" "Stop" "''" " X " "00:00:00"; do
  # The caption comes with the window's own paint, the rest as each
  # control paints after it, so each is given its moment.
  poll 5 "the new window to show \"$text\"" shows "$text"
done
home_keep start
say "the window shows its caption, labels, first capacity, buttons and the clock at 00:00:00"

keys Down Down Down Down
poll 10 "the list to show 5 GiB" shows "005 Gbyte (5.368.709.120'00 bytes)"
keys Tab
typed 'mal|nombre'
poll 10 "the typed name" shows "mal|nombre"
shows "005 Gbyte (5.368.709.120'00 bytes)" || fail "the name went into the capacity box, not the name box"
keys Tab Enter
poll 10 "the box for a rejected name" home_box_says "Tienes que escribir un nombre de fichero permitido ..."
home_keep rejected
keys Enter
poll 10 "the box to close" home_box_gone "Tienes que escribir"
[ ! -e "$work/mal|nombre" ] || fail "a rejected name made a file"
say "the name mal|nombre is rejected with the box, and OK closes it"

keys BTab
typed 'relleno.bin'
poll 10 "the new name to replace the old one" shows "relleno.bin"
hides "mal|nombre" || fail "Shift+Tab into the name box did not select its text, so typing added to it"
keys Tab Space
scenario_stopped_run "$work/relleno.bin"
window_only <"$out/terminal-running.txt" >"$out/terminal-window.txt"

home_quit
home_keep ended

echo "  2. Ctrl+C during a run"
scenario_closed_during_run "$work"
rm -rf "$work"

echo "  3. a full disk"
scenario_full_disk "$disk"
exit 0
