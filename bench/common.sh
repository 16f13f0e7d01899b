# Sourced by the benchmark scripts: building what they run, a Wine of their
# own, and the arithmetic of their figures.
#
# Each script measures one or both homes, chosen with --home:
#   posix     the native build (build/posix), without a terminal unless the
#             benchmark is about one
#   windows   the 32-bit Windows build (build/windows) under Wine, in a
#             virtual X display, with a Wine prefix kept for benchmarks
#             (build/bench/wineprefix) so they never share one with tests
#   both      the default
# On a fresh Debian machine the first run installs what is missing (through
# scripts/setup) and builds what it needs.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$bench_root/scripts/lib/wine-env.sh"
"$bench_root/scripts/setup" test >&2 || { echo "$(basename "$0"): setup failed" >&2; exit 1; }

bench_die() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

# bench_homes HOME: the homes to measure, one per line.
bench_homes() {
  case $1 in
    both) echo posix; echo windows ;;
    posix | windows) echo "$1" ;;
    *) bench_die "no home \"$1\" (posix, windows or both)" ;;
  esac
}

# bench_fill_options EXTRA ARGS...: reads the command line of a benchmark of
# fills, [--home posix|windows|both] [--gib N] [--rounds R] [FOLDER], into
# home, gib, rounds and folder (defaults both, 2, 3 and none); with EXTRA
# "[--speed MBPS]" it takes --speed too, into speed. A wrong one shows the
# usage (bench_fill_usage) and exits 2.
bench_fill_options() {
  bench_fill_extra=$1
  shift
  home=both gib=2 rounds=3 speed= folder=
  while [ $# -gt 0 ]; do
    case $1 in
      --home) home=${2:-}; shift 2 ;;
      --gib) gib=${2:-}; shift 2 ;;
      --rounds) rounds=${2:-}; shift 2 ;;
      --speed) [ -n "$bench_fill_extra" ] || bench_fill_usage; speed=${2:-}; shift 2 ;;
      -*) bench_fill_usage ;;
      *) [ -z "$folder" ] || bench_fill_usage; folder=$1; shift ;;
    esac
  done
  [[ $gib =~ ^[0-9]+$ && $rounds =~ ^[0-9]+$ ]] || bench_fill_usage
  [ -z "$speed" ] || [[ $speed =~ ^[0-9]+$ ]] || bench_fill_usage
  # The fill picks its size in the program's capacity list.
  bench_check_gib "$gib"
}
bench_fill_usage() {
  echo "usage: $0 [--home posix|windows|both] [--gib N] [--rounds R] ${bench_fill_extra:+$bench_fill_extra }[FOLDER]" >&2
  exit 2
}

# bench_check_gib GIB: a size of the capacity list, as the program offers.
bench_check_gib() {
  case " 1 2 3 4 5 10 20 30 40 50 100 200 " in
    *" $1 "*) ;;
    *) bench_die "--gib must be one of the capacity list's sizes: 1 2 3 4 5 10 20 30 40 50 100 200" ;;
  esac
}

# bench_folder FOLDER GIB: prints the folder the files go in (FOLDER, or
# build/bench/disk when empty) as an absolute path, after checking it has
# GIB GiB free and a little more.
bench_folder() {
  local folder=$1 gib=$2 free_kib
  if [ -z "$folder" ]; then
    folder=$bench_root/build/bench/disk
    mkdir -p "$folder"
  fi
  folder=$(cd "$folder" && pwd -P) || bench_die "no folder $folder"
  free_kib=$(df -Pk "$folder" | awk 'NR == 2 { print $4 }')
  [ "$free_kib" -ge $(((gib * 1024 + 256) * 1024)) ] || bench_die "$folder has not $gib GiB free"
  echo "$folder"
}

# bench_build HOME TARGET...: configures the home's build when it has none
# yet and builds the targets (quietly; a failure shows the log).
bench_build() {
  local home=$1 dir options=() generator=() log
  shift
  command -v ninja >/dev/null && generator=(-G Ninja)
  if [ "$home" = posix ]; then
    dir=$bench_root/build/posix
  else
    dir=$bench_root/build/windows
    options=(-DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake
             -DCMAKE_CROSSCOMPILING_EMULATOR="$bench_root/scripts/lib/wine-run")
  fi
  log=$(mktemp)
  if ! (cd "$bench_root" && { [ -f "$dir/CMakeCache.txt" ] || cmake -S . -B "$dir" "${generator[@]}" \
          -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"; } &&
        cmake --build "$dir" -j 2 --target "$@") >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    bench_die "the $home build of $* failed"
  fi
  rm -f "$log"
}

# bench_wine_start: a virtual X display of our own (or the current one when
# BENCH_USE_DISPLAY is set), the benchmarks' Wine prefix and its
# wineserver, kept running between the measured processes so that none of
# them pays for starting it. bench_wine_stop ends what it started.
bench_wine_start() {
  wine_can_run_32bit || bench_die "this machine cannot run the 32-bit Windows build"
  # A display of our own, where nothing else draws, unless asked to use the current one.
  [ -n "${BENCH_USE_DISPLAY:-}" ] || unset DISPLAY
  xvfb_start || bench_die "no X display"
  mkdir -p "$bench_root/build/bench"
  wine_use "$bench_root/build/bench"
  wineserver -f -p &
  bench_wineserver=$!
  # A short program brings up the prefix's own processes before anything is measured.
  "$WINE_LOADER_CMD" cmd /c exit >/dev/null 2>&1 || true
}

# bench_fill_worker HOME POSIX_COPY WINDOWS_COPY: puts the fill worker of
# HOME where the fill writes (starting Wine for the Windows home) and says
# which home the lines below are for.
bench_fill_worker() {
  if [ "$1" = posix ]; then
    cp "$bench_root/build/posix/bench/fill_throughput" "$2"
    echo; echo "== POSIX (the stand-in, headless)"
  else
    cp "$bench_root/build/windows/bench/fill_throughput.exe" "$3"
    bench_wine_start
    echo; echo "== Windows (32-bit, under $("$WINE_LOADER_CMD" --version) in Xvfb; dd on the host)"
  fi
}

bench_wine_stop() {
  if [ -n "${bench_wineserver:-}" ]; then
    # The server ends the prefix's processes (the services Wine started
    # for us among them), then itself.
    wineserver -k 2>/dev/null || kill "$bench_wineserver" 2>/dev/null || true
    wait "$bench_wineserver" 2>/dev/null || true
    bench_wineserver=
  fi
  xvfb_stop
  XVFB_PID=
}

# The program itself, started as a person would and left idle in its
# window, its pid in program: build/posix/colmatron in a tmux pane of
# 80 x 25, or Colmatron.exe under Wine (after bench_wine_start).
# bench_stop_program ends it.
program=
bench_tmux() { tmux -L "colmatron-bench-$$" -f /dev/null "$@"; }
# bench_pane_beside, when set, is a program started in the pane's session
# first, in the background, as a child of the program.
bench_start_terminal_program() { # [PROGRAM [ARGS...]]: build/posix/colmatron by default
  command -v tmux >/dev/null || bench_die "tmux is not installed (scripts/setup test)"
  [ $# -gt 0 ] || set -- "$bench_root/build/posix/colmatron"
  local beside=
  [ -z "${bench_pane_beside:-}" ] || beside="$(printf '%q' "$bench_pane_beside") >/dev/null </dev/null & "
  bench_tmux new-session -d -x 80 -y 25 "${beside}exec env TERM=xterm-256color LC_ALL=C.UTF-8 $(printf '%q ' "$@")"
  program=$(bench_tmux list-panes -F '#{pane_pid}')
  for _ in $(seq 50); do bench_tmux capture-pane -p | grep -q "Colmatron Profesional" && break; sleep 0.1; done
  bench_tmux capture-pane -p | grep -q "Colmatron Profesional" || bench_die "the program never showed its window in tmux"
  sleep 2
}
bench_start_windows_program() {
  (cd "$bench_root/build/windows" && exec "$WINE_LOADER_CMD" ./Colmatron.exe) >/dev/null 2>&1 &
  program=$!
  for _ in $(seq 100); do xdotool search --name "Colmatron Profesional" >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool search --name "Colmatron Profesional" >/dev/null 2>&1 || bench_die "Colmatron.exe never showed its window"
  sleep 2
}
bench_stop_program() {
  if [ -n "$program" ]; then
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    program=
  fi
  # The next round's server must not be this one still going away: a
  # client that reaches a dying server loses its session with it.
  local server
  server=$(bench_tmux display -p '#{pid}' 2>/dev/null) || server=
  bench_tmux kill-server 2>/dev/null || true
  if [ -n "$server" ]; then
    for _ in $(seq 50); do [ -d "/proc/$server" ] || break; sleep 0.1; done
  fi
}

# bench_run HOME PROGRAM ARGS...: runs a program of that home.
bench_run() {
  local home=$1
  shift
  if [ "$home" = windows ]; then "$WINE_LOADER_CMD" "$@"; else "$@"; fi
}

# bench_cpu_ns PID...: the CPU time so far of the processes, all their
# threads, in nanoseconds (0 for a process that is gone).
bench_cpu_ns() {
  local pid total=0 t
  for pid in "$@"; do
    for t in /proc/"$pid"/task/*/schedstat; do
      [ -r "$t" ] && total=$((total + $(cut -d' ' -f1 "$t" 2>/dev/null || echo 0)))
    done
  done
  echo "$total"
}

bench_now_ns() { date +%s%N; }

# bench_median: the median of the numbers on standard input.
bench_median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# bench_calc EXPRESSION: floating-point arithmetic (awk's printf formats).
bench_calc() { awk "BEGIN { $1 }"; }

# bench_load: the machine's state, for the record.
bench_load() {
  echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), $(uname -sr)"
}
