#!/usr/bin/env bash
# The peak resident memory (VmHWM) of the program through a fill.
#
#   bench/peak_memory.sh [--home posix|windows|both] [--gib N] [FOLDER]
#
# One fill of N GiB (default 2) per home through the program's own main
# window (bench/fill_throughput.cpp), with the process's VmHWM read just
# before Play and again when the run is over: the first is what the window
# alone has needed, the second the peak of the whole process, fill
# included. Under Wine it is the Windows process's peak working set, which
# Wine gives as the process's own VmHWM, Wine's own libraries counted in
# it. Target: under 16 MiB.
#
# Then, read from /proc from outside: the program itself
# (build/posix/colmatron in tmux, Colmatron.exe under Wine) idle in its
# window, with what its resident memory is made of, anonymous (heaps and
# stacks, the platform's with the program's) and file-backed (the libraries
# mapped in); and for scale a process of the same libraries that does
# nothing but sleep (idle_window --sleeps).
#
# FOLDER defaults to build/bench/disk; the run needs N GiB free there.
set -euo pipefail
. "$(dirname "$0")/common.sh"

home=both gib=2 folder=
usage() { echo "usage: $0 [--home posix|windows|both] [--gib N] [FOLDER]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    --home) home=${2:-}; shift 2 ;;
    --gib) gib=${2:-}; shift 2 ;;
    -*) usage ;;
    *) [ -z "$folder" ] || usage; folder=$1; shift ;;
  esac
done
bench_check_gib "$gib"
homes=$(bench_homes "$home")
folder=$(bench_folder "$folder" "$gib") || exit 1
for h in $homes; do bench_build "$h" fill_throughput; done

workers=()
trap 'rm -f "${workers[@]}" "$folder/fill_throughput.fill"; bench_stop_program; bench_wine_stop' EXIT
for h in $homes; do
  if [ "$h" = posix ]; then bench_build posix colmatron idle_window; else bench_build windows Colmatron idle_window; fi
done

# status_kib FIELD: a field of the program's /proc status, in KiB.
status_kib() { awk -v f="$1:" '$1 == f { print $2 }' "/proc/$program/status"; }
# resident LABEL: the program's peak and what its resident memory is made of.
resident() {
  bench_calc "printf \"%-17s %-18s VmHWM %6d KiB; resident %d KiB = anonymous %d + files %d + shared %d\n\", \"\", \"$1:\", $(status_kib VmHWM), $(status_kib VmRSS), $(status_kib RssAnon), $(status_kib RssFile), $(status_kib RssShmem)"
}

echo "Peak resident memory (VmHWM) through a fill of $gib GiB into $folder"
bench_load
for h in $homes; do
  if [ "$h" = posix ]; then
    worker=$folder/.fill_throughput
    cp "$bench_root/build/posix/bench/fill_throughput" "$worker"
    label="POSIX (headless)"
  else
    worker=$folder/.fill_throughput.exe
    cp "$bench_root/build/windows/bench/fill_throughput.exe" "$worker"
    bench_wine_start
    label="Windows (Wine)"
  fi
  workers+=("$worker")
  read -r tag seconds written not_written before after _ <<<"$(cd "$folder" && bench_run "$h" "$worker" fill "$gib" | tr -d '\r')"
  [ "$tag" = fill ] || bench_die "the fill on $h failed: $tag $seconds $written"
  [ "$not_written" = 0 ] || bench_die "the fill on $h left $not_written chunks unwritten"
  bench_calc "printf \"%-17s window alone %6d KiB (%4.1f MiB), through the fill %6d KiB (%4.1f MiB); target under 16 MiB\n\", \"$label\", $before, $before / 1024, $after, $after / 1024"
  if [ "$h" = posix ]; then bench_start_terminal_program; else bench_start_windows_program; fi
  resident "the program idle"
  bench_stop_program
  if [ "$h" = posix ]; then
    "$bench_root/build/posix/bench/idle_window" --sleeps >/dev/null </dev/null &
  else
    (cd "$bench_root/build/windows/bench" && exec "$WINE_LOADER_CMD" ./idle_window.exe --sleeps) >/dev/null 2>&1 &
  fi
  program=$!
  sleep 3
  resident "only sleeping"
  bench_stop_program
  if [ "$h" = windows ]; then bench_wine_stop; fi
done
