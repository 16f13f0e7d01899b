#!/usr/bin/env bash
# The terminal front-end's test dialog used as a person would, in a tmux pane
# of 80 x 26 cells (a desktop of 80 x 25 above the status line): keys, typing
# and a mouse click, then Ctrl+C to end it.
# Afterwards the program is gone and the shell in the pane works as before.
# Exit 0 passed, 77 skipped (with the reason), anything else failed. The
# screens it saw are saved in build/e2e/terminal_dialog.txt.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
demo=$root/build/posix/tests/demo_dialog
captures=$root/build/e2e/terminal_dialog.txt

if ! command -v tmux >/dev/null; then
  echo "skipped: tmux is not installed"
  exit 77
fi
if [ ! -x "$demo" ]; then
  echo "skipped: $demo is not built (build/posix first)"
  exit 77
fi

mkdir -p "$(dirname "$captures")"
: >"$captures"
socket=colmatron-e2e-$$
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

screen() { tm capture-pane -p -t e2e; }

# Saves the screen under a title, for a person to look at later.
save() {
  { echo "=== $1"; screen; } >>"$captures"
}

# Waits (up to 5 s) until the screen shows the text; fails if it never does.
expect() {
  local what=$1 text=$2
  for _ in $(seq 50); do
    if screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "$what: the screen never showed \"$text\""
  save "$what (failed)"
  return 1
}

# The pane's shell: plain bash with a prompt of its own. The dialog asks
# for SGR mouse reports (what xterm's terminfo entry names), so the click
# below can be sent as the bytes a terminal sends.
tm new-session -d -s e2e -x 80 -y 26 \
  "env -i HOME=/tmp PATH=/usr/bin:/bin TERM=xterm-256color LC_ALL=C.UTF-8 PS1='e2e\$ ' bash --norc --noprofile"
expect "shell" 'e2e$' || exit 1
tm send-keys -t e2e "$(printf '%q' "$demo"); echo \"demo ended: \$?\"" Enter

# 70,70 dialog units put the window's client area at column 18, row 9.
expect "the dialog" "╔═ Diálogo de prueba ═" || exit 1
expect "labels" "Capacidad del fichero"
expect "buttons and clock" "║ [Paso ][Aviso ]             00:00:00       [ X  ]║"
expect "the progress bar's border" "║┌────────────────────────────────────────────────┐║"
save "started"

# The editable list has the focus: F4 drops it, the arrows choose, Enter closes.
tm send-keys -t e2e F4
expect "F4 drops the list" "║ 010 Gbyte"
save "F4"
tm send-keys -t e2e Down Down
expect "Down marks the item" "║>002 Gbyte"
tm send-keys -t e2e Enter
# The field shows the choice while the list is still down, so the check
# waits for the label the list covers: only then was Enter handled, and the
# checks of Alt+Down and Esc below see their own keys' screens.
expect "Enter keeps the choice" "║002 Gbyte                                        ▼║"
expect "Enter closes the list" "║                Nombre del fichero                ║"
tm send-keys -t e2e M-Down
expect "Alt+Down drops it" "║>002 Gbyte"
tm send-keys -t e2e Escape
expect "Esc closes it" "║                Nombre del fichero                ║"

# Tab to the edit box, type (UTF-8), Tab to the first button and press it.
tm send-keys -t e2e Tab
tm send-keys -t e2e -l "hola ñ"
expect "typing" "║hola ñ "
# The terminal's cursor is the caret, behind the text in the edit box.
cursor=$(tm display -p -t e2e '#{cursor_flag} #{cursor_x},#{cursor_y}')
[ "$cursor" = "1 24,15" ] || fail "the caret: cursor shown and at 24,15 expected, got \"$cursor\""
tm send-keys -t e2e Tab
expect "the focused button is marked" "║ >Paso <[Aviso ]"
tm send-keys -t e2e Enter
expect "Enter presses the button" "Paso 1: 002 Gbyte / hola ñ"
expect "the clock" "00:00:01"
expect "the progress bar" "║│████▊ "
tm send-keys -t e2e Space
expect "Space presses it again" "Paso 2: 002 Gbyte / hola ñ"
expect "the progress bar" "║│█████████▌ "
save "after two steps"

# A click on "Aviso" (row 19, column 29 counted from 1), as an SGR mouse
# report: press, then release.
tm send-keys -t e2e -l $'\e[<0;29;19M\e[<0;29;19m'
expect "the click shows the message box" "Hola desde el diálogo"
expect "its OK button" ">   OK   <"
save "message box"
tm send-keys -t e2e Enter
expect "Enter answers it" "║ [Paso ]>Aviso <"
if screen | grep -qF "Hola desde"; then fail "the message box stayed"; fi
tm send-keys -t e2e BTab
expect "Shift+Tab goes back a button" "║ >Paso <[Aviso ]"

# Ctrl+C asks the window to close; the program ends by itself.
tm send-keys -t e2e C-c
expect "the program ended with 0" "demo ended: 0"
save "after Ctrl+C"
if screen | grep -qF "Diálogo de prueba"; then fail "the dialog is still on the screen"; fi
command=$(tm display -p -t e2e '#{pane_current_command}')
[ "$command" = bash ] || fail "the pane still runs $command"

# The terminal is back to normal: line editing and echo on, the shell works.
tm send-keys -t e2e "echo \"modes:\$(stty -a | tr ' ;' '\n\n' | grep -xE -- '-?(icanon|echo)' | sort | tr '\n' ' ')\"" Enter
expect "stty shows icanon and echo" "modes:echo icanon"
tm send-keys -t e2e "echo typed-\$((6 * 7))" Enter
expect "the shell answers" "typed-42"
save "shell after the program"

if [ "$failures" -ne 0 ]; then
  echo "terminal_dialog: $failures check(s) failed; screens in $captures"
  exit 1
fi
echo "terminal_dialog: passed; screens in $captures"
