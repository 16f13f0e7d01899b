# Sourced by the checks that run build/posix/colmatron as a person would, in
# a tmux pane of 100 x 30 (as tests/e2e/colmatron_terminal.sh does), behind
# the few calls a scenario needs on either home (home_wine.bash has the same
# calls for Colmatron.exe under Wine):
#
#   home_ready                  true, or prints why this home cannot run here
#   home_install DIR            puts the program into DIR
#   home_launch DIR             starts it there and waits for its window
#   home_play GIB NAME          picks GIB in the list (1 to 5, 10), types NAME,
#                               presses Play
#   home_box ERE                prints what a box on the screen says that
#                               matches ERE (the whole text), or fails
#   home_clock_seconds          the clock, in seconds
#   home_key_enter              Enter, to the box or window with the focus
#   home_quit                   ends the program as a person would, and
#                               waits for it to end
#   home_kill                   ends it at once (as a pulled stick may)
#   home_keep NAME              keeps what the screen shows in build/e2e
#   home_end                    takes the home down (also on exit)

HOME_NAME=terminal
HOME_PROGRAM=$root/build/posix/colmatron
HOME_FILE=colmatron
export LC_ALL=C.UTF-8  # the window is drawn with line-drawing characters
_home_out=$root/build/e2e
_home_socket_dir=
_home_state=

home_ready() {
  command -v tmux >/dev/null || { echo "tmux is not installed (scripts/setup test installs it)"; return 1; }
  [ -x "$HOME_PROGRAM" ] || { echo "$HOME_PROGRAM is not built"; return 1; }
  mkdir -p "$_home_out"
  _home_socket_dir=$(mktemp -d /tmp/colmatron-e2e.XXXXXX)
  _home_state=$_home_socket_dir/state
  cat >"$_home_out/tmux.conf" <<'EOF'
set -g default-terminal xterm-256color
set -g status off
EOF
}

_tmx() { tmux -u -S "$_home_socket_dir/tmux.sock" -f "$_home_out/tmux.conf" "$@"; }
_home_screen() { _tmx capture-pane -p -t colmatron 2>/dev/null | tee "$_home_out/terminal-last.txt"; }
_home_shows() { _home_screen | grep -qF -- "$1"; }

home_install() { cp "$HOME_PROGRAM" "$1/$HOME_FILE"; }

home_launch() {
  _tmx kill-server 2>/dev/null
  rm -rf "$_home_state" && mkdir -p "$_home_state"
  # The exit code is kept outside DIR: DIR may be a disk that fails.
  _tmx new-session -d -s colmatron -x 100 -y 30 -c "$1" \
    "./$HOME_FILE; echo \$? >'$_home_state/exit-code'; cd /; exec sleep 3600"
  poll 20 "the window to be drawn" _home_shows "Colmatron Profesional"
  poll 5 "the clock to be drawn" _home_shows "00:00:00"
}

home_play() {
  local gib=$1 downs
  case $gib in 1 | 2 | 3 | 4 | 5) downs=$((gib - 1)) ;; 10) downs=5 ;; *) fail "no row for $gib GiB here" ;; esac
  local i
  for ((i = 0; i < downs; i++)); do _tmx send-keys -t colmatron Down; done
  poll 10 "the list to show $gib GiB" _home_shows "$(printf '%03d Gbyte' "$gib")"
  _tmx send-keys -t colmatron Tab
  _tmx send-keys -t colmatron -l -- "$2"
  poll 10 "the typed name" _home_shows "$2"
  _tmx send-keys -t colmatron Tab Enter
}

# The screen's text with the frames taken away and its lines joined, so a
# box's text that wraps reads as one line again.
home_box() {
  _home_screen | sed 's/[│║┃╎┆┊]/ /g' | tr '\n' ' ' | tr -s ' ' | grep -oE -- "$1" | head -1 | grep .
}

home_clock_seconds() {
  local clock h m s
  clock=$(_home_screen | grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2}' | head -1)
  [ -n "$clock" ] || { echo -1; return; }
  IFS=: read -r h m s <<<"$clock"
  echo $((10#$h * 3600 + 10#$m * 60 + 10#$s))
}

home_key_enter() { _tmx send-keys -t colmatron Enter; }

_home_ended() { [ -s "$_home_state/exit-code" ]; }
home_quit() {
  _tmx send-keys -t colmatron C-c
  poll 20 "the program to end" _home_ended
}

home_kill() {
  local pane child
  pane=$(_tmx display -p -t colmatron '#{pane_pid}' 2>/dev/null)
  for child in $(pgrep -P "${pane:-0}" 2>/dev/null); do kill -9 "$child" 2>/dev/null; done
  _tmx kill-server 2>/dev/null
  sleep 0.3
}

home_keep() { _home_screen >"$_home_out/terminal-$1.txt"; }

home_end() {
  [ -n "$_home_socket_dir" ] || return 0
  home_kill
  rm -rf "$_home_socket_dir"
  _home_socket_dir=
}
