# Sourced by the checks that run Colmatron.exe under Wine as a person would,
# in an X display of their own: keys and clicks sent with xdotool, and what
# the screen shows read by tests/window_probe.exe, which lists the windows
# and controls from outside the program. The same home_* calls as
# home_terminal.bash (listed there), so one scenario runs on both homes,
# with the Wine-only ones below them. Needs lib.bash sourced and $root set;
# screenshots and the probe's last answer are kept in $out (build/e2e).
#
# Where this machine cannot run 32-bit code the 64-bit build
# (build/windows64) is used, as scripts/test does; COLMATRON_E2E_WIN64=1
# picks it here too.

. "$root/scripts/lib/wine-env.sh"
export LC_ALL=C.UTF-8
HOME_NAME=wine
HOME_FILE=Colmatron.exe
out=$root/build/e2e

[ "${COLMATRON_E2E_WIN64:-}" = 1 ] && wine_can_run_32bit() { false; }
if wine_can_run_32bit; then
  build=$root/build/windows arch=x86 tools=i686-w64-mingw32 pe_magic=010b
else
  build=$root/build/windows64 arch=amd64 tools=x86_64-w64-mingw32 pe_magic=020b
fi
HOME_PROGRAM=$build/$HOME_FILE
probe_exe=$build/tests/window_probe.exe

prefixes=()
app_pid=
_home_up=

# home_ready: the tools and the build are there, an X display of our own
# is up (never the one a person may be sitting at) and the prefix of the
# main window is in use; or skips with the reason.
home_ready() {
  local tool
  for tool in wine Xvfb xdotool import; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup test installs it)"
  done
  [ -f "$HOME_PROGRAM" ] || skip "$HOME_PROGRAM is not built (scripts/test builds it)"
  [ -f "$probe_exe" ] || skip "$probe_exe is not built (scripts/test builds it)"
  mkdir -p "$out"
  unset DISPLAY
  xvfb_start >/dev/null 2>&1 || skip "Xvfb does not start here"
  _home_up=1
  use_prefix "$out" desktop
}

home_end() {
  [ -n "$_home_up" ] || return 0
  home_kill
  local prefix
  for prefix in "${prefixes[@]}"; do WINEPREFIX=$prefix wineserver -k 2>/dev/null; done
  xvfb_stop
  _home_up=
}
on_failure() {
  [ -n "$_home_up" ] || return 0
  home_keep failed
  [ -f "$out/wine-probe.txt" ] || return 0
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

home_install() { cp "$HOME_PROGRAM" "$1/$HOME_FILE"; }

# launch DIR [ARGUMENT]: starts DIR/Colmatron.exe, in DIR, in the
# background, with ARGUMENT as it is on its command line.
launch() {
  (cd "$1" && exec "$WINE_LOADER_CMD" "$HOME_FILE" ${2+"$2"}) >/dev/null 2>&1 &
  app_pid=$!
}
home_launch() {
  # A folder to fill is given as Windows names it: Wine's Z: is the root.
  launch "$1" ${2+"Z:${2//\//\\}"}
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
# shows TEXT: the box is there and takes the keys. (TEXT goes through the
# environment: awk -v would take a path's backslashes as escapes.)
box_says() {
  look && BOX_TEXT=$2 awk -F'\t' -v t="$1" '
    $1 == "window" { active = $5 ~ /active/ && (t == "" || $2 == t) }
    $1 == "control" && active && $5 == ENVIRON["BOX_TEXT"] { found = 1 }
    END { exit !found }' "$out/wine-probe.txt"
}
home_box_says() { box_says Programador "$1"; }
# The boxes all have the caption Programador: none of them is up.
home_box_gone() { window_gone Programador; }
# What the active box (caption Programador) says, when it matches ERE.
home_box() {
  look && awk -F'\t' '
    $1 == "window" { active = $5 ~ /active/ && $2 == "Programador" }
    $1 == "control" && active && $4 == "Static" && $5 != "" { print $5 }' "$out/wine-probe.txt" |
    tr '\n' ' ' | grep -oE -- "$1" | head -1 | grep .
}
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

# What home_play (home_shared.bash) uses.
_home_down() { press Down; }
_home_tab() { press Tab; }
_home_type() { type_text "$1"; }
_home_list_shows() { look && [ "$(text_of ComboBox 1003 | cut -c1-9)" = "$1" ]; }
_home_name_shows() { shows_text Edit 1005 "$1"; }

# Alt+F4, to the main window, ends the program with exit code 0.
home_quit() {
  poll 10 "the main window to be active" main_active
  press alt+F4
  check_exit 0
}

home_kill() {
  if [ -n "$app_pid" ]; then
    kill -9 "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
  fi
  wineserver -k 2>/dev/null
  app_pid=
  sleep 0.3
}

. "$root/tests/e2e/home_shared.bash"
