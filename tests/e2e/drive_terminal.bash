# Sourced by tests/e2e/colmatron_terminal.sh: how build/posix/colmatron is
# driven as a person uses it, in a tmux pane of 100 x 30 that this file
# types into (send-keys, a mouse click as the terminal sends it) and reads
# back (capture-pane). Needs lib.bash sourced and $root and $out set.
#
# The calls the shared scenarios (scenarios.bash) use; drive_wine.bash has
# the same ones for Colmatron.exe under Wine:
#
#   HOME_PROGRAM                 the program this home runs
#   home_install DIR             puts the program into DIR
#   home_launch DIR              starts it in DIR and waits for its window
#   home_key_enter               Enter, to the window or box with the focus
#   home_play GIB NAME           picks GIB in the list (1 to 5), types NAME,
#                                presses Enter on Play
#   home_click_stop              a mouse click on Stop
#   home_clock_text              the clock as the window shows it (HH:MM:SS)
#   home_bar, home_bar_text      how far the progress bar is, as a number
#                                that grows with it, and in words
#   home_box_says TEXT           a box (caption Programador) says TEXT
#   home_box_gone TEXT           no box says TEXT
#   home_keep NAME               keeps what the screen shows in build/e2e
#   home_quit                    ends the program as a person would (Ctrl+C)
#                                and checks it ended cleanly
#   home_end                     takes the terminal down (on exit)

export LC_ALL=C.UTF-8  # the window is drawn with line-drawing characters
HOME_PROGRAM=$root/build/posix/colmatron

# A tmux server of our own, with a terminal type whose mouse reports are SGR
# sequences, and no status line: the pane is the whole 100 x 30 window.
# Its socket lives in a short path: socket paths have a length limit.
socket_dir=$(mktemp -d /tmp/colmatron-e2e.XXXXXX)
socket=$socket_dir/tmux.sock
state=$socket_dir/state
mkdir -p "$out"
cat >"$out/tmux.conf" <<'EOF'
set -g default-terminal xterm-256color
set -g status off
EOF
tmx() { tmux -u -S "$socket" -f "$out/tmux.conf" "$@"; }

home_end() {
  tmx kill-server 2>/dev/null
  rm -rf "$socket_dir"
}
on_failure() { echo "  the last screen (build/e2e/terminal-last.txt):"; sed 's/^/    | /' "$out/terminal-last.txt"; }

home_install() { cp "$HOME_PROGRAM" "$1/"; }

# home_launch DIR: runs DIR/colmatron in a new pane. The shell around it
# keeps the terminal settings from before and after, and the exit code,
# outside DIR: DIR may be a full disk.
home_launch() {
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
keys() { tmx send-keys -t colmatron "$@"; }
typed() { tmx send-keys -t colmatron -l -- "$1"; }
home_key_enter() { keys Enter; }

home_play() {
  local downs i
  case $1 in 1 | 2 | 3 | 4 | 5) downs=$(($1 - 1)) ;; *) fail "no row for $1 GiB here" ;; esac
  for ((i = 0; i < downs; i++)); do keys Down; done
  poll 10 "the list to show $1 GiB" shows "$(printf '%03d Gbyte' "$1")"
  keys Tab
  typed "$2"
  poll 10 "the typed name" shows "$2"
  keys Tab Enter
}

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
home_click_stop() { click Stop; }

ended() { [ -s "$state/exit-code" ]; }
# Ctrl+C ends the program with code 0, and the terminal is as it was before.
home_quit() {
  keys C-c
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
