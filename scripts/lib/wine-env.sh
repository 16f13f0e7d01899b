# Sourced by scripts that run Windows programs under Wine.
# Gives each build its own Wine prefix and a virtual X display.

# wine_can_run_32bit: true when this machine can run 32-bit code, and so the
# 32-bit Colmatron.exe itself. Some kernels are built or booted without
# 32-bit emulation; then only 64-bit Windows programs run under Wine.
wine_can_run_32bit() {
  [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1
}

# wine_use BUILD_DIR: exports WINEPREFIX (under BUILD_DIR) and the loader.
wine_use() {
  export WINEPREFIX="$1/wineprefix"
  mkdir -p "$1"  # Wine cannot make a prefix whose parent folder is missing
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  if wine_can_run_32bit; then
    export WINE_LOADER_CMD=wine
    unset WINELOADER
  else
    export WINE_LOADER_CMD=/usr/lib/wine/wine64
    export WINELOADER=/usr/lib/wine/wine64
    export WINEARCH=win64
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$WINE_LOADER_CMD" wineboot -i >/dev/null 2>&1 || true
    wineserver -w 2>/dev/null || true
  fi
  wine_tests_unmanaged
}

# The test programs' windows are not left to a window manager: the virtual
# display has none, and Wine would wait two seconds for one every time such a
# window is hidden or destroyed. Done once per prefix; the program itself
# stays managed, as on a desktop.
wine_tests_unmanaged() {
  local exe marker added=
  for exe in test_conformance.exe test_app.exe differential_recorder.exe; do
    marker="$WINEPREFIX/.unmanaged-$exe"
    [ -f "$marker" ] && continue
    "$WINE_LOADER_CMD" reg add "HKCU\\Software\\Wine\\AppDefaults\\$exe\\X11 Driver" /v Managed /d N /f \
      >/dev/null 2>&1 || return 0
    touch "$marker"
    added=1
  done
  [ -z "$added" ] || wineserver -w 2>/dev/null || true
}

# xvfb_start: starts a virtual X display unless one is set and answering;
# exports DISPLAY, and keeps the pid of a display it started in XVFB_PID
# (this shell's own), which xvfb_stop ends.
xvfb_start() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local n
  for n in $(seq 90 120); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && return 0
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
  done
  echo "could not start Xvfb" >&2
  return 1
}

xvfb_stop() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}
