# Sourced by tests/e2e/colmatron_wine.sh: how Colmatron.exe is driven under
# Wine as a person uses it, in an X display of its own: keys and clicks
# sent with xdotool, and what the screen shows read by
# tests/window_probe.exe, which lists the windows and controls from outside
# the program. The same home_* calls as drive_terminal.bash (listed there),
# with the Wine-only ones below them. Needs lib.bash sourced and $root and
# $out set.
#
# Where this machine cannot run 32-bit code the 64-bit build
# (build/windows64) is used, as scripts/test does; COLMATRON_E2E_WIN64=1
# picks it here too.

. "$root/scripts/lib/wine-env.sh"
export LC_ALL=C.UTF-8

[ "${COLMATRON_E2E_WIN64:-}" = 1 ] && wine_can_run_32bit() { false; }
if wine_can_run_32bit; then
  build=$root/build/windows arch=x86 tools=i686-w64-mingw32 pe_magic=010b
else
  build=$root/build/windows64 arch=amd64 tools=x86_64-w64-mingw32 pe_magic=020b
fi
HOME_PROGRAM=$build/Colmatron.exe
probe_exe=$build/tests/window_probe.exe

prefixes=()
app_pid=
home_end() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  local prefix
  for prefix in "${prefixes[@]}"; do WINEPREFIX=$prefix wineserver -k 2>/dev/null; done
  xvfb_stop
}
on_failure() {
  home_keep failed
  echo "  what the probe saw last (build/e2e/wine-probe.txt):"
  sed 's/^/    | /' "$out/wine-probe.txt"
}

# use_prefix DIR [win98]: a Wine prefix of our own under DIR, whose windows
# are drawn in a virtual desktop (640 x 480, so the screenshots show the
# caption as Windows would, without a window manager); with win98 it says it
# is Windows 98.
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

home_install() { cp "$HOME_PROGRAM" "$1/Colmatron.exe"; }

# launch DIR: starts DIR/Colmatron.exe, in DIR, in the background.
launch() {
  (cd "$1" && exec "$WINE_LOADER_CMD" Colmatron.exe) >/dev/null 2>&1 &
  app_pid=$!
}
home_launch() {
  launch "$1"
  poll 60 "the main window to be active" main_active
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

home_keep() { import -window root -crop 640x480+0+0 +repage "$out/wine-$1.png" 2>/dev/null; }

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
home_box_says() { box_says Programador "$1"; }
# The boxes all have the caption Programador: none of them is up.
home_box_gone() { window_gone Programador; }
shows_text() { look && [ "$(text_of "$1" "$2")" = "$3" ]; }
focused() { look && has_flag "$1" "$2" focus; }
enabled() { look && has_flag Button "$1" enabled; }
disabled() { look && ! has_flag Button "$1" enabled; }
home_clock_text() { look; text_of Static 1011; }
progress() {
  local position
  position=$(field msctls_progress32 1001 7 | grep -oE 'pos=[0-9]+' | cut -d= -f2)
  echo "${position:--1}"
}
home_bar() { look; progress; }
home_bar_text() { echo "$(home_bar) %"; }

press() { xdotool key --delay 80 "$@"; }
type_text() { xdotool type --delay 40 -- "$1"; }
home_key_enter() { press Return; }
# click_control CLASS ID: a left click in the middle of the control.
click_control() {
  look
  local l t r b
  IFS=, read -r l t r b <<<"$(field "$1" "$2" 6)"
  [ -n "$b" ] || fail "no control $2 to click"
  xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) click 1
}
home_click_stop() { click_control Button 1007; }

home_play() {
  local downs i
  case $1 in 1 | 2 | 3 | 4 | 5) downs=$(($1 - 1)) ;; *) fail "no row for $1 GiB here" ;; esac
  for ((i = 0; i < downs; i++)); do press Down; done
  poll 10 "the list to show $1 GiB" list_shows "$1"
  press Tab
  type_text "$2"
  poll 10 "the typed name" shows_text Edit 1005 "$2"
  press Tab Return
}
list_shows() { look && [ "$(text_of ComboBox 1003 | cut -c1-9)" = "$(printf '%03d Gbyte' "$1")" ]; }

# Alt+F4 ends the program, with exit code 0.
home_quit() {
  press alt+F4
  check_exit 0
}
