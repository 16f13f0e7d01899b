#!/usr/bin/env bash
# build/posix/colmatron in a terminal, as a person uses it: a tmux pane of
# 100 x 30 that this script types into (send-keys, a mouse click as the
# terminal sends it) and reads back (capture-pane). Each step's screen is
# kept as text in build/e2e/terminal-*.txt.
#
#   1. the window as it opens; a rejected name and its message box; a run of
#      5 GiB: the clock and the progress bar move; Stop by a mouse click; the
#      file holds whole chunks; Ctrl+C ends the program with exit code 0 and
#      leaves the terminal as it found it;
#   2. Ctrl+C during a run ends the run and the program;
#   3. as root: a full disk (a small tmpfs) and the box that says so.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
. tests/e2e/lib.bash
export LC_ALL=C.UTF-8  # the window is drawn with line-drawing characters

program=$root/build/posix/colmatron
out=$root/build/e2e
command -v tmux >/dev/null || skip "tmux is not installed (scripts/setup test installs it)"
[ -x "$program" ] || skip "$program is not built (scripts/test or scripts/run build it)"
mkdir -p "$out"

# A tmux server of our own, with a terminal type whose mouse reports are SGR
# sequences, and no status line: the pane is the whole 100 x 30 window.
# Its socket lives in a short path: socket paths have a length limit.
socket_dir=$(mktemp -d /tmp/colmatron-e2e.XXXXXX)
socket=$socket_dir/tmux.sock
cat >"$out/tmux.conf" <<'EOF'
set -g default-terminal xterm-256color
set -g status off
EOF
tmx() { tmux -u -S "$socket" -f "$out/tmux.conf" "$@"; }

work=$out/terminal-run
disk=$out/terminal-disk
state=$out/terminal-state
cleanup() {
  tmx kill-server 2>/dev/null
  unmount "$disk"
  rm -rf "$work" "$disk" "$state" "$socket_dir"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
on_failure() { echo "  the last screen (build/e2e/terminal-last.txt):"; sed 's/^/    | /' "$out/terminal-last.txt"; }

# start DIR: runs DIR/colmatron in a new pane. The shell around it keeps the
# terminal settings from before and after, and the exit code, outside DIR:
# DIR may be a full disk.
start() {
  tmx kill-server 2>/dev/null
  rm -rf "$state" && mkdir -p "$state"
  tmx new-session -d -s colmatron -x 100 -y 30 -c "$1" \
    "stty -g >'$state/stty.before'; ./colmatron; code=\$?; echo \$code >'$state/exit-code'; stty -g >'$state/stty.after'
     echo \"colmatron ended with exit code \$code\"; cd /; exec sleep 3600"
  poll 20 "the window to be drawn" shows "Colmatron Profesional"
}

# The pane as text, also kept in build/e2e/terminal-last.txt.
screen_text() { tmx capture-pane -p -t colmatron | tee "$out/terminal-last.txt"; }
shows() { screen_text | grep -qF -- "$1"; }
hides() { ! shows "$1"; }
keep() { screen_text >"$out/terminal-$1.txt"; }
# window_only: the rows of the main window, without the margin around it.
window_only() {
  local line inside= column=0
  while IFS= read -r line; do
    if [ -z "$inside" ]; then
      case $line in *"Colmatron Profesional"*) inside=1 ;; *) continue ;; esac
      local before=${line%%[╔┌]*}
      column=${#before}
    fi
    line=${line:column}
    echo "${line%"${line##*[! ]}"}"
    case $line in [╚└]*) break ;; esac
  done
}
keys() { tmx send-keys -t colmatron "$@"; }
typed() { tmx send-keys -t colmatron -l -- "$1"; }

clock_seconds() {
  local clock
  clock=$(screen_text | grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2}' | head -1)
  [ -n "$clock" ] || { echo -1; return; }
  IFS=: read -r h m s <<<"$clock"
  echo $((10#$h * 3600 + 10#$m * 60 + 10#$s))
}
clock_at_least() { [ "$(clock_seconds)" -ge "$1" ]; }
# The cells of the progress bar that are filled (whole or in part).
bar_cells() { screen_text | grep -o '[█▉▊▋▌▍▎▏▐▮■]' | wc -l; }
bar_beyond() { [ "$(bar_cells)" -gt "$1" ]; }
grows() { [ "$(file_size "$1")" -gt "$2" ]; }
ended() { [ -s "$state/exit-code" ]; }

# click TEXT: a left click on the first cell of TEXT, sent as the terminal
# would send it (SGR mouse reporting, which the program has switched on).
click() {
  [ "$(tmx display -p -t colmatron '#{mouse_sgr_flag}')" = 1 ] || fail "the program did not switch on SGR mouse reports"
  local row=0 line before
  while IFS= read -r line; do
    row=$((row + 1))
    case $line in *"$1"*) before=${line%%"$1"*}; break ;; esac
  done < <(screen_text)
  [ -n "${before+set}" ] || fail "no \"$1\" on the screen to click"
  local x=$((${#before} + 1))
  typed $'\e'"[<0;$x;${row}M"$'\e'"[<0;$x;${row}m"
}

# The program ended with code 0, and the terminal is as it was before.
check_clean_end() {
  poll 20 "the program to end" ended
  [ "$(cat "$state/exit-code")" = 0 ] || fail "the program ended with exit code $(cat "$state/exit-code"), not 0"
  cmp -s "$state/stty.before" "$state/stty.after" ||
    fail "the terminal settings changed: $(cat "$state/stty.before") -> $(cat "$state/stty.after")"
  local modes
  modes=$(tmx display -p -t colmatron '#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{mouse_sgr_flag} #{keypad_flag}')
  [ "$modes" = "0 1 0 0 0" ] ||
    fail "the terminal was left changed (alternate screen, cursor shown, mouse, SGR, keypad: $modes; expected 0 1 0 0 0)"
  poll 10 "the shell's line after the program" shows "colmatron ended with exit code 0"
  hides "Colmatron Profesional" || fail "the window is still on the screen after the program ended"
  say "exit code 0; the terminal is back to its settings, screen, cursor and keys"
}

gib_to_play=5
[ "$(free_mib "$out")" -ge $(((gib_to_play + 1) * 1024)) ] ||
  skip "a run of $gib_to_play GiB needs $((gib_to_play + 1)) GiB free in $out"

echo "  1. a run stopped by a click, then Ctrl+C"
rm -rf "$work" && mkdir -p "$work" && cp "$program" "$work/"
start "$work"
for text in "Colmatron Profesional" "Capacidad del fichero colmatron" "Nombre del fichero colmatron" \
  "001 Gbyte (1.073.741.824'00 bytes)" "Play" "Stop" "''" " X " "00:00:00"; do
  # The caption comes with the window's own paint, the rest as each
  # control paints after it, so each is given its moment.
  poll 5 "the new window to show \"$text\"" shows "$text"
done
keep start
say "the window shows its caption, labels, first capacity, buttons and the clock at 00:00:00"

keys Down Down Down Down
poll 10 "the list to show 5 GiB" shows "005 Gbyte (5.368.709.120'00 bytes)"
keys Tab
typed 'mal|nombre'
poll 10 "the typed name" shows "mal|nombre"
shows "005 Gbyte (5.368.709.120'00 bytes)" || fail "the name went into the capacity box, not the name box"
keys Tab Enter
poll 10 "the box for a rejected name" shows "Tienes que escribir un nombre de fichero permitido ..."
shows "Programador" || fail "the box has not the caption Programador"
keep rejected
keys Enter
poll 10 "the box to close" hides "Tienes que escribir"
[ ! -e "$work/mal|nombre" ] || fail "a rejected name made a file"
say "the name mal|nombre is rejected with the box, and OK closes it"

keys BTab
typed 'relleno.bin'
poll 10 "the new name to replace the old one" shows "relleno.bin"
hides "mal|nombre" || fail "Shift+Tab into the name box did not select its text, so typing added to it"
keys Tab Space
poll 20 "the clock to show two seconds" clock_at_least 2
poll 20 "the progress bar to show" bar_beyond 0
cells=$(bar_cells)
size=$(file_size "$work/relleno.bin")
poll 20 "the progress bar to grow beyond $cells cells" bar_beyond "$cells"
poll 20 "the file to grow" grows "$work/relleno.bin" "$size"
keep running
window_only <"$out/terminal-running.txt" >"$out/terminal-window.txt"
say "running: the clock counts ($(screen_text | grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2}' | head -1)), the bar grows, the file grows"

click Stop
poll 10 "the clock to go back to 00:00:00" shows "00:00:00"
poll 20 "the file to stop growing" size_settles "$work/relleno.bin"
keep stopped
[ "$(file_size "$work/relleno.bin")" -lt $((gib_to_play * 1024 * CHUNK)) ] || fail "the run had ended before Stop"
check_whole_chunks "$work/relleno.bin"
say "Stop (a click) ended the run and set the clock to 00:00:00"

keys C-c
check_clean_end
keep ended

echo "  2. Ctrl+C during a run"
rm -f "$work/relleno.bin"
start "$work"
keys Down Down Down Down Tab
typed 'relleno.bin'
keys Tab Enter
poll 20 "the run to write" grows "$work/relleno.bin" $((4 * CHUNK))
keys C-c
check_clean_end
poll 20 "the file to stop growing" size_settles "$work/relleno.bin"
[ "$(file_size "$work/relleno.bin")" -lt $((gib_to_play * 1024 * CHUNK)) ] || fail "the run went on to its end"
check_whole_chunks "$work/relleno.bin"
rm -rf "$work"

echo "  3. a full disk"
if ! why=$(can_mount_tmpfs); then
  skip "the full disk: $why (the other steps passed)"
fi
# Room for the program and a few chunks more.
mount_small_disk "$disk" $(($(file_size "$program") + 5 * CHUNK)) || fail "could not mount a tmpfs on $disk"
cp "$program" "$disk/"
free=$(df -B1 --output=avail "$disk" | tail -1 | tr -d ' ')
fits=$((free / CHUNK))
start "$disk"
keys Tab
typed 'relleno.bin'
keys Tab Enter
poll 30 "the box that says the disk is full" shows "Disco lleno: escritos $fits de 1024 MiB."
keep disk-full
size=$(file_size "$disk/relleno.bin")
# The chunk that did not fit is cut off again: the file is what the box says.
[ "$size" -eq $((fits * CHUNK)) ] || fail "the file holds $size bytes, not the $fits MiB the box counts"
say "the box says \"Disco lleno: escritos $fits de 1024 MiB.\"; the file holds $fits MiB"
keys Enter
poll 10 "the box to close" hides "Disco lleno"
keys C-c
check_clean_end
exit 0
