#!/usr/bin/env bash
# The peak resident memory (VmHWM) of the program through a fill.
#
#   bench/peak_memory.sh [--home posix|windows|both] [--gib N] [FOLDER]
#
# One fill of N GiB (default 2) per home through the program's own main
# window (bench/fill_throughput.cpp), with the process's VmHWM read just
# before Play and again when the run is over: the first is what the window
# alone has needed, the second the peak of the whole process, fill
# included. Under Wine it is the Windows process's own VmHWM (read through
# Z:\proc\self\status), which counts Wine's own libraries in it. Target:
# under 16 MiB.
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
case " 1 2 3 4 5 10 20 30 40 50 100 200 " in *" $gib "*) ;; *) bench_die "--gib must be one of the capacity list's sizes" ;; esac
homes=$(bench_homes "$home")
if [ -z "$folder" ]; then
  folder=$bench_root/build/bench/disk
  mkdir -p "$folder"
fi
folder=$(cd "$folder" && pwd -P) || bench_die "no folder $folder"
free_kib=$(df -Pk "$folder" | awk 'NR == 2 { print $4 }')
[ "$free_kib" -ge $(((gib * 1024 + 256) * 1024)) ] || bench_die "$folder has not $gib GiB free"
for h in $homes; do bench_build "$h" fill_throughput; done

workers=()
trap 'rm -f "${workers[@]}" "$folder/fill_throughput.fill"; bench_wine_stop' EXIT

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
  read -r tag seconds written not_written before after <<<"$(cd "$folder" && bench_run "$h" "$worker" fill "$gib" | tr -d '\r')"
  [ "$tag" = fill ] || bench_die "the fill on $h failed: $tag $seconds $written"
  [ "$not_written" = 0 ] || bench_die "the fill on $h left $not_written chunks unwritten"
  bench_calc "printf \"%-17s window alone %6d KiB (%4.1f MiB), through the fill %6d KiB (%4.1f MiB); target under 16 MiB\n\", \"$label\", $before, $before / 1024, $after, $after / 1024"
  if [ "$h" = windows ]; then bench_wine_stop; fi
done
