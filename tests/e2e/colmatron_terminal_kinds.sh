#!/usr/bin/env bash
# build/posix/colmatron in terminals as people have them (this front-end is
# POSIX only), in a tmux pane that runs an interactive bash, so Ctrl+Z has
# job control to go back to. The pane's locale is plain ASCII (LC_ALL=C).
#
#   1. TERM=dumb and a TERM terminfo does not know: a Spanish message, exit
#      code 2, and nothing drawn;
#   2. without UTF-8: the window in ASCII only (no line-drawing letters such
#      as lqqqk), the status line with the folder, and XñY typed arrives as
#      XY (the ñ alone is dropped);
#   3. Ctrl+Z: the shell's prompt is back with the job stopped, and works;
#      fg (with Enter, while the X button has the focus) brings the window
#      back as it was, and neither key reaches it;
#   4. a terminal too small: the notice in Spanish; a name, Tab and Space
#      typed meanwhile start nothing; grown again, the window as before.
#
# Each step's screen is kept in build/e2e/terminal-kinds-*.txt.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
. tests/e2e/lib.bash

program=$root/build/posix/colmatron
out=$root/build/e2e
command -v tmux >/dev/null || skip "tmux is not installed (scripts/setup test installs it)"
[ -x "$program" ] || skip "$program is not built (scripts/test or scripts/run build it)"
mkdir -p "$out"

socket_dir=$(mktemp -d /tmp/colmatron-e2e.XXXXXX)
socket=$socket_dir/tmux.sock
tmx() { tmux -u -S "$socket" -f /dev/null "$@"; }
work=$out/terminal-kinds-run
cleanup() {
  tmx kill-server 2>/dev/null
  rm -rf "$work" "$socket_dir"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
on_failure() { echo "  the last screen (build/e2e/terminal-kinds-last.txt):"; sed 's/^/    | /' "$out/terminal-kinds-last.txt"; }

screen_text() { tmx capture-pane -p -t kinds | tee "$out/terminal-kinds-last.txt"; }
shows() { screen_text | grep -qF -- "$1"; }
hides() { ! shows "$1"; }
keep() { screen_text >"$out/terminal-kinds-$1.txt"; }
keys() { tmx send-keys -t kinds "$@"; }
typed() { tmx send-keys -t kinds -l -- "$1"; }
pane() { tmx display -p -t kinds "$1"; }
window_gone() { [ "$(pane '#{alternate_on}')" = 0 ] && hides "Colmatron Profesional"; }

rm -rf "$work" && mkdir -p "$work" && cp "$program" "$work/"
tmx new-session -d -s kinds -x 100 -y 30 -c "$work" \
  "env -i HOME=/tmp PATH=/usr/bin:/bin TERM=xterm-256color LC_ALL=C PS1='kinds\$ ' bash --norc --noprofile -i"
poll 10 "the shell's prompt" shows 'kinds$'

echo "  1. terminals that cannot place the cursor"
for case in "dumb:no puede colocar el cursor" "no-such-terminal:no conoce este terminal"; do
  term=${case%%:*}
  keys "clear; TERM=$term ./colmatron; echo \"ended with \$?\"" Enter
  poll 10 "the program to end under TERM=$term" shows "ended with"
  keep "term-$term"
  shows "ended with 2" || fail "TERM=$term: the exit code is not 2"
  shows "colmatron: TERM=$term: " || fail "TERM=$term: no message naming the terminal"
  shows "${case#*:}" || fail "TERM=$term: the message does not say \"${case#*:}\""
  shows "Prueba con TERM=xterm-256color" || fail "TERM=$term: the message does not say what to do"
  hides "Colmatron Profesional" || fail "TERM=$term: the window was drawn"
  [ "$(pane '#{alternate_on}')" = 0 ] || fail "TERM=$term: the terminal was left in full-screen mode"
done
say "TERM=dumb and an unknown TERM: a Spanish message, exit code 2, nothing drawn"

echo "  2. a locale without UTF-8"
keys "clear; ./colmatron" Enter
poll 10 "the window" shows "+= Colmatron Profesional ="
poll 5 "the progress bar's frame" shows "|+------------------------------------------------+|"
poll 5 "the status line" shows "Carpeta: $work"
keep ascii
ascii_only=$(screen_text | LC_ALL=C grep -c '[^ -~]')
[ "$ascii_only" = 0 ] || fail "$ascii_only rows hold something other than printable ASCII"
if screen_text | grep -qE 'lqq|qqk|mqq|qqj|tqq|qqu'; then fail "line-drawing letters (lqqqk) on the screen"; fi
say "the window, its frames and the status line are plain ASCII"
keys Tab
typed 'XñY'
poll 5 "the typed name" shows "|XY "
keys BSpace BSpace
poll 5 "the name to be erased" hides "|XY "
say "XñY typed gives XY: the ñ, which plain ASCII cannot read, is dropped alone"

echo "  3. Ctrl+Z and fg"
typed 'abc'
poll 5 "the typed name" shows "|abc "
keys BTab BTab  # from the name, back past the capacity to the last button
poll 5 "X to have the focus" shows "> X  <|"
keys C-z
poll 10 "the job to stop" shows "Stopped"
poll 5 "the window to go" window_gone
keep stopped
[ "$(pane '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden at the shell"
keys "echo typed-\$((6 * 7))" Enter
poll 5 "the shell to answer" shows "typed-42"
say "Ctrl+Z: the job stopped, the terminal is the shell's again"
keys "fg" Enter
poll 10 "the window to come back" shows "+= Colmatron Profesional ="
poll 5 "the name typed before" shows "|abc "
poll 5 "X still focused" shows "> X  <|"
sleep 1  # Enter, had it reached the window, would have pressed X by now
shows "Colmatron Profesional" || fail "the window went away after fg: the Enter of fg pressed X"
command=$(pane "#{pane_current_command}")
[ "${command##*/}" = colmatron ] || fail "the program is not running after fg (the pane runs $command)"
keep resumed
say "fg: the window is back as it was, and neither f, g nor Enter reached it"

echo "  4. a terminal too small"
keys Tab
poll 5 "the capacity to have the focus" hides "> X  <|"
tmx resize-window -t kinds -x 40 -y 10
poll 10 "the notice" shows "Terminal demasiado peque"
shows "(hacen falta 52x18)" || fail "the notice does not say the size needed"
keep too-small
# What started a hidden run before: a name, Tab to Play, Space.
keys Tab
typed 'relleno.bin'
keys Tab Space
sleep 2
[ ! -e "$work/relleno.bin" ] || fail "keys typed behind the notice started a run"
tmx resize-window -t kinds -x 100 -y 30
poll 10 "the window again" shows "+= Colmatron Profesional ="
shows "|abc " || fail "keys typed behind the notice changed the name"
hides "relleno.bin" || fail "keys typed behind the notice reached the window"
say "behind the notice no key reaches the window; the window is back as it was"

keys C-c
poll 10 "the program to end" window_gone
exit 0
