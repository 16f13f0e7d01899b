# Sourced by the checks that run Colmatron.exe under Wine as a person would,
# in an X display of their own (as tests/e2e/colmatron_wine.sh does): the
# same calls as home_terminal.bash, so one scenario runs on both homes.
# Keys go in with xdotool; what the screen shows is read with
# tests/window_probe.exe. Where this machine cannot run 32-bit code the
# 64-bit build is used, as scripts/test does.

. "$root/scripts/lib/wine-env.sh"
HOME_NAME=wine
if wine_can_run_32bit && [ "${COLMATRON_E2E_WIN64:-}" != 1 ]; then
  _home_build=$root/build/windows
else
  _home_build=$root/build/windows64
fi
HOME_PROGRAM=$_home_build/Colmatron.exe
HOME_FILE=Colmatron.exe
export LC_ALL=C.UTF-8
_home_out=$root/build/e2e
_home_probe=$_home_build/tests/window_probe.exe
_home_pid=
_home_up=

home_ready() {
  local tool
  for tool in wine Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup test installs it)"; return 1; }
  done
  [ -f "$HOME_PROGRAM" ] || { echo "$HOME_PROGRAM is not built"; return 1; }
  [ -f "$_home_probe" ] || { echo "$_home_probe is not built"; return 1; }
  mkdir -p "$_home_out"
  unset DISPLAY
  xvfb_start >/dev/null 2>&1 || { echo "Xvfb does not start here"; return 1; }
  _home_up=1
  # The prefix of colmatron_wine.sh: its windows in a virtual desktop.
  wine_use "$_home_out"
  wineserver -k 2>/dev/null
  if [ ! -f "$WINEPREFIX/colmatron-e2e-desktop" ]; then
    "$WINE_LOADER_CMD" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 &&
      "$WINE_LOADER_CMD" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 640x480 /f >/dev/null 2>&1 ||
      { echo "could not set up the Wine prefix in $_home_out"; return 1; }
    wineserver -w
    touch "$WINEPREFIX/colmatron-e2e-desktop"
  fi
}

_home_look() { "$WINE_LOADER_CMD" "$_home_probe" 2>/dev/null | tr -d '\r' >"$_home_out/wine-probe.txt"; }
_home_main_active() {
  _home_look && awk -F'\t' '$1 == "window" && $2 == "Colmatron Profesional" && $5 ~ /active/ { found = 1 }
    END { exit !found }' "$_home_out/wine-probe.txt"
}
_home_text_of() {
  awk -F'\t' -v c="$1" -v id="$2" '$1 == "control" && $2 == "Colmatron Profesional" && $4 == c && $3 == id {
    print $5; exit }' "$_home_out/wine-probe.txt"
}
_home_shows_text() { _home_look && [ "$(_home_text_of "$1" "$2")" = "$3" ]; }
_home_press() { xdotool key --delay 80 "$@"; }

home_install() { cp "$HOME_PROGRAM" "$1/$HOME_FILE"; }

home_launch() {
  (cd "$1" && exec "$WINE_LOADER_CMD" "$HOME_FILE") >/dev/null 2>&1 &
  _home_pid=$!
  poll 60 "the main window to be active" _home_main_active
}

home_play() {
  local gib=$1 downs i
  case $gib in 1 | 2 | 3 | 4 | 5) downs=$((gib - 1)) ;; 10) downs=5 ;; *) fail "no row for $gib GiB here" ;; esac
  for ((i = 0; i < downs; i++)); do _home_press Down; done
  _home_press Tab
  xdotool type --delay 40 -- "$2"
  poll 10 "the typed name" _home_shows_text Edit 1005 "$2"
  _home_look
  [ "$(_home_text_of ComboBox 1003 | cut -c1-9)" = "$(printf '%03d Gbyte' "$gib")" ] ||
    fail "the list shows \"$(_home_text_of ComboBox 1003)\", not $gib GiB"
  _home_press Tab Return
}

# What the active box (caption Programador) says, when it matches ERE.
home_box() {
  _home_look && awk -F'\t' '
    $1 == "window" { active = $5 ~ /active/ && $2 == "Programador" }
    $1 == "control" && active && $4 == "Static" && $5 != "" { print $5 }' "$_home_out/wine-probe.txt" |
    tr '\n' ' ' | grep -oE -- "$1" | head -1 | grep .
}

home_clock_seconds() {
  local h m s
  _home_look
  IFS=: read -r h m s <<<"$(_home_text_of Static 1011)"
  echo $((10#${h:-0} * 3600 + 10#${m:-0} * 60 + 10#${s:-0}))
}

home_key_enter() { _home_press Return; }

_home_ended() { ! kill -0 "$_home_pid" 2>/dev/null; }
home_quit() {
  poll 10 "the main window to be active" _home_main_active
  _home_press alt+F4
  poll 30 "the program to end" _home_ended
  wait "$_home_pid" 2>/dev/null
  _home_pid=
}

home_kill() {
  if [ -n "$_home_pid" ]; then
    kill -9 "$_home_pid" 2>/dev/null
    wait "$_home_pid" 2>/dev/null
  fi
  wineserver -k 2>/dev/null
  _home_pid=
  sleep 0.3
}

home_keep() { import -window root -crop 640x480+0+0 +repage "$_home_out/wine-$1.png" 2>/dev/null; }

home_end() {
  [ -n "$_home_up" ] || return 0
  home_kill
  xvfb_stop
  _home_up=
}
