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
# at each 15.625 ms tick (build/posix/bench/tick_floor), started with each
# program in its session and on its core: the ratio of the two, taken
# second by second, cancels the machine's load, and the median of those
# seconds over every round is the figure. (Sleep(1) alone, the stand-in's
# own floor, shows how close to 1 the method itself comes.) The same
# session matters: Linux schedules each session as one group (autogroup),
# and the headless window in a session of its own measured 1.25 x a floor
# outside it, 1.05 x one inside it.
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

# The tick floor and each POSIX program are held on one core, the last:
# woken at the same ticks, each wakeup then finds the same core in the
# same state, where on two cores the share of one swings by a factor of
# two from second to second with which core was asleep.
pin_cpu=$(($(nproc) - 1))
pin() { ! command -v taskset >/dev/null || taskset -a -p -c "$pin_cpu" "$1" >/dev/null 2>&1 || true; }

# measure LABEL [NAME PIDS]...: the program's share, and beside it those of
# the other processes named, over the same seconds. The program's share is
# added to shares. Beside the tick floor the seconds are taken one by one:
# the ratio of the program's CPU to the floor's in each second goes to
# slices, and the round's median of them is shown. A burst of other work
# on the machine spoils a second or two, not the round.
measure() {
  local label=$1 names=(program) groups=("$program") before=() after=() i s floor=
  local slice_before slice_after floor_before floor_after round_slices=()
  shift
  while [ $# -ge 2 ]; do names+=("$1"); groups+=("$2"); [ "$1" = tick-floor ] && floor=$2; shift 2; done
  [ -z "$floor" ] || { pin "$program"; pin "$floor"; }
  for i in "${!groups[@]}"; do before[i]=$(bench_cpu_ns ${groups[i]}); done
  slice_before=${before[0]}
  [ -z "$floor" ] || floor_before=$(bench_cpu_ns $floor)
  for s in $(seq "$seconds"); do
    sleep 1
    [ -n "$floor" ] || continue
    slice_after=$(bench_cpu_ns "$program")
    floor_after=$(bench_cpu_ns $floor)
    [ $((floor_after - floor_before)) -le 0 ] ||
      round_slices+=("$(bench_calc "printf \"%.3f\", $((slice_after - slice_before)) / $((floor_after - floor_before))")")
    slice_before=$slice_after
    floor_before=$floor_after
  done
  for i in "${!groups[@]}"; do after[i]=$(bench_cpu_ns ${groups[i]}); done
  [ -d "/proc/$program" ] || bench_die "$label ended while it was measured"
  shares+=("$(share $((after[0] - before[0])))")
  printf '%-24s %6s %%' "$label" "${shares[-1]}"
  for i in "${!groups[@]}"; do
    [ "$i" = 0 ] || printf '   %s (%d) %s %%' "${names[i]}" "$(echo ${groups[i]} | wc -w)" \
      "$(share $((after[i] - before[i])))"
  done
  if [ ${#round_slices[@]} -gt 0 ]; then
    slices+=("${round_slices[@]}")
    printf ' (%.2f x, median of %d seconds)' "$(printf '%s\n' "${round_slices[@]}" | bench_median)" "${#round_slices[@]}"
  fi
  echo
}

# The programs, each started in the background with its pid in program
# and left to settle; on POSIX with a tick floor beside it, in its session,
# with its pid in floor_pid.
tick_floor_program=$bench_root/build/posix/bench/tick_floor
start_posix_headless() { # [ARGS...]
  "$tick_floor_program" >/dev/null </dev/null &
  floor_pid=$!
  "$bench_root/build/posix/bench/idle_window" "$@" >/dev/null </dev/null &
  program=$!
  sleep 2
}
start_posix_sleeps() { start_posix_headless --sleeps; }
start_posix_paused() { start_posix_headless --paused; }
start_posix_terminal() { # [PROGRAM [ARGS...]]
  bench_pane_beside=$tick_floor_program bench_start_terminal_program "$@"
  floor_pid=$(pgrep -P "$program" -x tick_floor) || bench_die "no tick floor beside the program in tmux"
}
start_posix_terminal_paused() { start_posix_terminal "$bench_root/build/posix/bench/terminal_idle_window" --paused; }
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
  slices=()
  for _ in $(seq "$rounds"); do
    "$start"
    args=()
    while read -r name command; do
      [ -n "$name" ] && args+=("$name" "$($command)")
    done < <(printf '%s\n' "$@")
    measure "$label" "${args[@]}"
    bench_stop_program
    stop_floor
  done
  summary+=("$(printf '%-26s %6s %%' "$label" "$(printf '%s\n' "${shares[@]}" | bench_median)")")
  [ ${#slices[@]} -eq 0 ] ||
    floor_summary+=("$(printf '%-26s %6.2f x the tick floor' "$label" "$(printf '%s\n' "${slices[@]}" | bench_median)")")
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
    rounds "POSIX Sleep(1) alone" start_posix_sleeps "tick-floor tick_floor"
    rounds "POSIX headless window" start_posix_headless "tick-floor tick_floor"
    rounds "POSIX terminal window" start_posix_terminal "tmux-server tmux_server" "tick-floor tick_floor"
    rounds "POSIX paused run" start_posix_paused "tick-floor tick_floor"
    rounds "POSIX terminal paused" start_posix_terminal_paused "tmux-server tmux_server" "tick-floor tick_floor"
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
for line in "${floor_summary[@]}"; do echo "median $line, each second measured beside it"; done
echo "target: the program idle in its window, and with a run held paused, under 0.5 % of one core and within"
echo "1.1 x the tick floor"
