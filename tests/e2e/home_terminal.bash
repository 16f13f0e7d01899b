# Sourced by the checks that run build/posix/colmatron as a person would: in
# a tmux pane of 100 x 30 that this file types into (send-keys, a mouse
# click as the terminal sends it) and reads back (capture-pane). Needs
# lib.bash sourced and $root set; what the screens showed is kept in
# $out (build/e2e), as terminal-*.txt.
#
# The calls a scenario uses on either home (home_wine.bash has the same ones
# for Colmatron.exe under Wine), so one scenario runs on both:
#
#   HOME_NAME, HOME_PROGRAM      the home's name, and the program it runs
#   HOME_FILE                    the program's file name in its folder
#   home_ready                   sets the home up, or skips (exit 77) with
#                                the reason it cannot run here
#   home_install DIR             puts the program into DIR
#   home_launch DIR [FOLDER]     starts it in DIR (to fill FOLDER, when
#                                given) and waits for its window and clock
#   home_key_enter               Enter, to the window or box with the focus
#   home_play GIB NAME           picks GIB in the list (1 to 5, 10), types
#                                NAME, presses Enter on Play
#   home_click_stop              a mouse click on Stop
#   home_clock_text              the clock as the window shows it (HH:MM:SS)
#   home_clock_seconds           the clock in seconds (-1 when none shows)
#   home_bar, home_bar_text      how far the progress bar is, as a number
#                                that grows with it, and in words
#   home_box_says TEXT           a box (caption Programador) says TEXT
#   home_box ERE                 prints what a box says that matches ERE
#                                (its text joined into one line), or fails
#   home_box_gone TEXT           no box says TEXT
#   home_keep NAME               keeps what the screen shows in build/e2e
#   home_quit                    ends the program as a person would
#                                (Ctrl+C) and checks it ended with exit
#                                code 0, the terminal as it was before
#   home_kill                    ends it at once (as a pulled stick may)
#   home_end                     takes the home down (also on exit)
#
# Below them, the terminal's own: shows, hides, keys, typed, window_only.

HOME_NAME=terminal
HOME_PROGRAM=$root/build/posix/colmatron
HOME_FILE=colmatron
export LC_ALL=C.UTF-8  # the window is drawn with line-drawing characters
out=$root/build/e2e
_home_socket_dir=
_home_state=

home_ready() {
  command -v tmux >/dev/null || skip "tmux is not installed (scripts/setup test installs it)"
  [ -x "$HOME_PROGRAM" ] || skip "$HOME_PROGRAM is not built (scripts/test or scripts/run build it)"
  mkdir -p "$out"
  # A tmux server of our own, with a terminal type whose mouse reports are
  # SGR sequences, and no status line: the pane is the whole 100 x 30
  # window. Its socket lives in a short path: socket paths have a length
  # limit.
  _home_socket_dir=$(mktemp -d /tmp/colmatron-e2e.XXXXXX)
  _home_state=$_home_socket_dir/state
  cat >"$out/tmux.conf" <<'EOF'
set -g default-terminal xterm-256color
set -g status off
EOF
}

_tmx() { tmux -u -S "$_home_socket_dir/tmux.sock" -f "$out/tmux.conf" "$@"; }
# Takes our tmux server down and waits until it is gone: a new session
# asked of a server still going away is lost with it ("server exited
# unexpectedly").
_home_tmux_down() {
  local server tries
  server=$(_tmx display -p '#{pid}' 2>/dev/null) || server=
  _tmx kill-server 2>/dev/null
  [ -n "$server" ] || return 0
  for tries in $(seq 50); do
    [ -d "/proc/$server" ] || return 0
    sleep 0.1
  done
}

on_failure() {
  [ -f "$out/terminal-last.txt" ] || return 0
  echo "  the last screen (build/e2e/terminal-last.txt):"
  sed 's/^/    | /' "$out/terminal-last.txt"
}

home_install() { cp "$HOME_PROGRAM" "$1/$HOME_FILE"; }

# home_launch DIR [FOLDER]: runs DIR/colmatron in a new pane. The shell
# around it keeps the terminal settings from before and after, and the exit
# code (written last), outside DIR: DIR may be a full or failing disk.
home_launch() {
  _home_tmux_down
  rm -rf "$_home_state" && mkdir -p "$_home_state"
  _tmx new-session -d -s colmatron -x 100 -y 30 -c "$1" \
    "stty -g >'$_home_state/stty.before'; ./$HOME_FILE ${2+$(printf '%q' "$2")}; code=\$?
     stty -g >'$_home_state/stty.after'; echo \$code >'$_home_state/exit-code'
     echo \"colmatron ended with exit code \$code\"; cd /; exec sleep 3600"
  poll 20 "the window to be drawn" shows "Colmatron Profesional"
  poll 5 "the clock to be drawn" shows "00:00:00"
}

# The pane as text, also kept in build/e2e/terminal-last.txt.
screen_text() { _tmx capture-pane -p -t colmatron 2>/dev/null | tee "$out/terminal-last.txt"; }
shows() { screen_text | grep -qF -- "$1"; }
hides() { ! shows "$1"; }
home_keep() { screen_text >"$out/terminal-$1.txt"; }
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
keys() { _tmx send-keys -t colmatron "$@"; }
typed() { _tmx send-keys -t colmatron -l -- "$1"; }
home_key_enter() { keys Enter; }

# What home_play (home_shared.bash) uses.
_home_down() { keys Down; }
_home_tab() { keys Tab; }
_home_type() { typed "$1"; }
_home_list_shows() { shows "$1"; }
_home_name_shows() { shows "$1"; }

home_clock_text() { screen_text | grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2}' | head -1; }
# The cells of the progress bar that are filled (whole or in part).
home_bar() { screen_text | grep -o '[█▉▊▋▌▍▎▏▐▮■]' | wc -l; }
home_bar_text() { echo "$(home_bar) cells"; }

# A box is drawn over the window: its caption and its text are on the screen.
# box_text: what the message box says, its rows joined by single spaces: a
# box wraps a long text over several rows, as under Windows.
box_text() {
  screen_text | sed -n 's/^[^║]*║\(.*\)║[^║]*$/\1/p' | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'
}
home_box_says() { shows "Programador" && box_text | grep -qF -- "$1"; }
home_box_gone() { hides "$1"; }
home_box() { box_text | grep -oE -- "$1" | head -1 | grep .; }

# click TEXT: a left click on the first cell of TEXT, sent as the terminal
# would send it (SGR mouse reporting, which the program has switched on).
click() {
  [ "$(_tmx display -p -t colmatron '#{mouse_sgr_flag}')" = 1 ] || fail "the program did not switch on SGR mouse reports"
  local row=0 line before
  while IFS= read -r line; do
    row=$((row + 1))
    case $line in *"$1"*) before=${line%%"$1"*}; break ;; esac
  done < <(screen_text)
  [ -n "${before+set}" ] || fail "no \"$1\" on the screen to click"
  local x=$((${#before} + 1))
  typed $'\e'"[<0;$x;${row}M"$'\e'"[<0;$x;${row}m"
}
home_click_stop() { click Stop; }

_home_ended() { [ -s "$_home_state/exit-code" ]; }
# Ctrl+C ends the program with code 0, and the terminal is as it was before.
home_quit() {
  keys C-c
  poll 20 "the program to end" _home_ended
  [ "$(cat "$_home_state/exit-code")" = 0 ] ||
    fail "the program ended with exit code $(cat "$_home_state/exit-code"), not 0"
  cmp -s "$_home_state/stty.before" "$_home_state/stty.after" ||
    fail "the terminal settings changed: $(cat "$_home_state/stty.before") -> $(cat "$_home_state/stty.after")"
  local modes
  modes=$(_tmx display -p -t colmatron '#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{mouse_sgr_flag} #{keypad_flag}')
  [ "$modes" = "0 1 0 0 0" ] ||
    fail "the terminal was left changed (alternate screen, cursor shown, mouse, SGR, keypad: $modes; expected 0 1 0 0 0)"
  poll 10 "the shell's line after the program" shows "colmatron ended with exit code 0"
  hides "Colmatron Profesional" || fail "the window is still on the screen after the program ended"
  say "exit code 0; the terminal is back to its settings, screen, cursor and keys"
}

home_kill() {
  local pane child
  pane=$(_tmx display -p -t colmatron '#{pane_pid}' 2>/dev/null)
  for child in $(pgrep -P "${pane:-0}" 2>/dev/null); do kill -9 "$child" 2>/dev/null; done
  _home_tmux_down
  sleep 0.3
}

home_end() {
  [ -n "$_home_socket_dir" ] || return 0
  home_kill
  rm -rf "$_home_socket_dir"
  _home_socket_dir=
}

. "$root/tests/e2e/home_shared.bash"
