#!/usr/bin/env bash
# What the program costs while it sits idle in its main window, where its
# modal loop looks for a message and sleeps 1 ms when there is none, and
# while a run is held paused, where the fill's pump does the same.
#
#   bench/idle_cost.sh [--home posix|windows|both] [--seconds S] [--rounds R]
#
# For each program below, R times (default 3): start it, let it settle,
# then take the CPU time it uses in S seconds (default 10; all its threads,
# from /proc), as a share of one core. An idle window wakes at every tick of
# the system timer, as on Windows, so on POSIX each program is measured over
# the same seconds as the tick floor, a plain POSIX process that only wakes
# at each 15.625 ms tick (build/posix/bench/tick_floor), started once and
# left running beside them: the ratio of the two cancels the machine's load.
# Targets: the program idle in its window, and with a run held paused,
# under 0.5 % of one core and within 1.1 x the tick floor.
#   POSIX Sleep(1) alone     a process doing nothing but Sleep(1) on the
#                            stand-in: its system timer alone
#   POSIX headless window    the main window with the headless front-end,
#                            which draws nothing and reads no input: the
#                            modal loop alone (build/posix/bench/idle_window)
#   POSIX paused run         the same with a run held paused: the fill's
#                            pump alone (idle_window --paused)
#   POSIX terminal paused    the paused run in a tmux pane of 80 x 25
#                            (build/posix/bench/terminal_idle_window --paused)
#   POSIX terminal window    build/posix/colmatron in a tmux pane of 80 x 25
#                            (the tmux server's share beside it)
#   Windows Sleep(1) alone   the same floor under Wine
#   Windows window (Wine)    build/windows/Colmatron.exe under Wine in Xvfb,
#                            with the shares of the wineserver, of Wine's
#                            other processes of the prefix (explorer.exe and
#                            the services) and of Xvfb beside it
#   Windows paused run       idle_window.exe --paused under Wine
set -euo pipefail
. "$(dirname "$0")/common.sh"

home=both seconds=10 rounds=3
usage() { echo "usage: $0 [--home posix|windows|both] [--seconds S] [--rounds R]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    --home) home=${2:-}; shift 2 ;;
    --seconds) seconds=${2:-}; shift 2 ;;
    --rounds) rounds=${2:-}; shift 2 ;;
    *) usage ;;
  esac
done
[[ $seconds =~ ^[0-9]+$ && $rounds =~ ^[0-9]+$ ]] && [ "$seconds" -ge 1 ] && [ "$rounds" -ge 1 ] || usage
homes=$(bench_homes "$home")
for h in $homes; do
  if [ "$h" = posix ]; then bench_build posix colmatron idle_window tick_floor terminal_idle_window; else bench_build windows Colmatron idle_window; fi
done

floor_pid=
stop_floor() { [ -z "$floor_pid" ] || { kill "$floor_pid" 2>/dev/null; wait "$floor_pid" 2>/dev/null || true; floor_pid=; }; }
trap 'bench_stop_program; bench_wine_stop; stop_floor' EXIT

# share NS: nanoseconds of CPU in the measured seconds, as % of one core.
share() { bench_calc "printf \"%.2f\", $1 / ($seconds * 1e7)"; }

# The other processes of our Wine prefix: not the program, not the server.
wine_others() {
  local pid
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$pid" = "$program" ] || [ "$pid" = "${bench_wineserver:-}" ] && continue
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
  return 0
}

# measure LABEL [NAME PIDS]...: the program's share, and beside it those of
# the other processes named, over the same seconds. The program's share is
# added to shares; beside the tick floor, the ratio of the two to ratios.
measure() {
  local label=$1 names=(program) groups=("$program") before=() after=() i
  shift
  while [ $# -ge 2 ]; do names+=("$1"); groups+=("$2"); shift 2; done
  for i in "${!groups[@]}"; do before[i]=$(bench_cpu_ns ${groups[i]}); done
  sleep "$seconds"
  for i in "${!groups[@]}"; do after[i]=$(bench_cpu_ns ${groups[i]}); done
  [ -d "/proc/$program" ] || bench_die "$label ended while it was measured"
  shares+=("$(share $((after[0] - before[0])))")
  printf '%-24s %6s %%' "$label" "${shares[-1]}"
  for i in "${!groups[@]}"; do
    [ "$i" = 0 ] || printf '   %s (%d) %s %%' "${names[i]}" "$(echo ${groups[i]} | wc -w)" \
      "$(share $((after[i] - before[i])))"
    if [ "${names[i]}" = tick-floor ] && [ $((after[i] - before[i])) -gt 0 ]; then
      ratios+=("$(bench_calc "printf \"%.2f\", $((after[0] - before[0])) / $((after[i] - before[i]))")")
      printf ' (%s x)' "${ratios[-1]}"
    fi
  done
  echo
}

# The programs, each started in the background with its pid in program
# and left to settle.
start_posix_sleeps() {
  "$bench_root/build/posix/bench/idle_window" --sleeps >/dev/null </dev/null &
  program=$!
  sleep 2
}
start_posix_headless() {
  "$bench_root/build/posix/bench/idle_window" >/dev/null </dev/null &
  program=$!
  sleep 2
}
start_posix_paused() {
  "$bench_root/build/posix/bench/idle_window" --paused >/dev/null </dev/null &
  program=$!
  sleep 2
}
start_posix_terminal() { bench_start_terminal_program; }
start_posix_terminal_paused() { bench_start_terminal_program "$bench_root/build/posix/bench/terminal_idle_window" --paused; }
start_windows_sleeps() {
  (cd "$bench_root/build/windows/bench" && exec "$WINE_LOADER_CMD" ./idle_window.exe --sleeps) >/dev/null 2>&1 &
  program=$!
  sleep 3
}
start_windows_window() { bench_start_windows_program; }
start_windows_paused() {
  (cd "$bench_root/build/windows/bench" && exec "$WINE_LOADER_CMD" ./idle_window.exe --paused) >/dev/null 2>&1 &
  program=$!
  sleep 3
}

# rounds LABEL START [NAME PIDS_COMMAND]...: R measurements of one program,
# and the median into the summary.
rounds() {
  local label=$1 start=$2 args=() i
  shift 2
  shares=()
  ratios=()
  for _ in $(seq "$rounds"); do
    "$start"
    args=()
    while read -r name command; do
      [ -n "$name" ] && args+=("$name" "$($command)")
    done < <(printf '%s\n' "$@")
    measure "$label" "${args[@]}"
    bench_stop_program
  done
  summary+=("$(printf '%-26s %6s %%' "$label" "$(printf '%s\n' "${shares[@]}" | bench_median)")")
  [ ${#ratios[@]} -eq 0 ] ||
    floor_summary+=("$(printf '%-26s %6s x the tick floor' "$label" "$(printf '%s\n' "${ratios[@]}" | bench_median)")")
}
tmux_server() { bench_tmux display -p '#{pid}'; }
tick_floor() { echo "$floor_pid"; }
wineserver_pid() { echo "$bench_wineserver"; }
wine_others_list() { wine_others | tr '\n' ' '; }
xvfb_pid() { echo "$XVFB_PID"; }

echo "Idle cost: CPU used in $seconds s, as a share of one core; $rounds rounds"
bench_load
summary=()
floor_summary=()
for h in $homes; do
  if [ "$h" = posix ]; then
    "$bench_root/build/posix/bench/tick_floor" >/dev/null </dev/null &
    floor_pid=$!
    rounds "POSIX Sleep(1) alone" start_posix_sleeps "tick-floor tick_floor"
    rounds "POSIX headless window" start_posix_headless "tick-floor tick_floor"
    rounds "POSIX terminal window" start_posix_terminal "tmux-server tmux_server" "tick-floor tick_floor"
    rounds "POSIX paused run" start_posix_paused "tick-floor tick_floor"
    rounds "POSIX terminal paused" start_posix_terminal_paused "tmux-server tmux_server" "tick-floor tick_floor"
    stop_floor
  else
    bench_wine_start
    echo "(Windows: $("$WINE_LOADER_CMD" --version), Xvfb on $DISPLAY)"
    rounds "Windows Sleep(1) alone" start_windows_sleeps "wineserver wineserver_pid"
    rounds "Windows window (Wine)" start_windows_window "wineserver wineserver_pid" \
      "other-Wine-processes wine_others_list" "Xvfb xvfb_pid"
    rounds "Windows paused run (Wine)" start_windows_paused "wineserver wineserver_pid"
    bench_wine_stop
  fi
done
echo
for line in "${summary[@]}"; do echo "median $line of one core (the program alone)"; done
for line in "${floor_summary[@]}"; do echo "median $line, measured beside it"; done
echo "target: the program idle in its window, and with a run held paused, under 0.5 % of one core and within"
echo "1.1 x the tick floor"
