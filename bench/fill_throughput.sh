#!/usr/bin/env bash
# How fast a fill writes, against dd and against what the design itself
# allows on this machine.
#
#   bench/fill_throughput.sh [--home posix|windows|both] [--gib N] [--rounds R] [FOLDER]
#
# Per home, R rounds (default 3, at least 3) of, in turn:
#   fill     a fill of N GiB (default 2) through the program's own main
#            window: Play pressed, the run timed from the press to the end
#            of the Play handler (bench/fill_throughput.cpp)
#   dd       dd if=/dev/zero bs=1M conv=notrunc writing the same bytes into
#            the same folder, on the host (for the Windows home too)
#   chunks   the same N GiB written chunk by chunk as the design writes one
#            (a fresh zeroed 1 MiB buffer, open, seek, write, close), with
#            nothing between the chunks
#   sleeps   2000 Sleep(1), with the 1 ms timer period a run asks for
# The fill and dd take turns at going first. Every file starts from nothing
# and the disk is synced before each step, so no step pays for another's
# write-back.
#
# Reported: seconds and MiB/s of each, the fill's peak resident memory, then
# the medians: fill / dd, and the design's ceiling
#   N x 1024 x (one Sleep(1) + one chunk)
# with the fill's time as a ratio to it (target: at most 1.05).
#
# FOLDER defaults to build/bench/disk (on the disk that holds the clone);
# /dev/shm takes the disk out of the figures. The run needs N GiB free there.
set -euo pipefail
. "$(dirname "$0")/common.sh"

home=both gib=2 rounds=3 folder=
usage() { echo "usage: $0 [--home posix|windows|both] [--gib N] [--rounds R] [FOLDER]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    --home) home=${2:-}; shift 2 ;;
    --gib) gib=${2:-}; shift 2 ;;
    --rounds) rounds=${2:-}; shift 2 ;;
    -*) usage ;;
    *) [ -z "$folder" ] || usage; folder=$1; shift ;;
  esac
done
[[ $gib =~ ^[0-9]+$ && $rounds =~ ^[0-9]+$ ]] && [ "$rounds" -ge 3 ] || usage
# The fill picks its size in the program's capacity list.
case " 1 2 3 4 5 10 20 30 40 50 100 200 " in *" $gib "*) ;; *) bench_die "--gib must be one of the capacity list's sizes: 1 2 3 4 5 10 20 30 40 50 100 200" ;; esac
homes=$(bench_homes "$home")

if [ -z "$folder" ]; then
  folder=$bench_root/build/bench/disk
  mkdir -p "$folder"
fi
folder=$(cd "$folder" && pwd -P) || bench_die "no folder $folder"
free_kib=$(df -Pk "$folder" | awk 'NR == 2 { print $4 }')
[ "$free_kib" -ge $(((gib * 1024 + 256) * 1024)) ] || bench_die "$folder has not $gib GiB free"

for h in $homes; do bench_build "$h" fill_throughput; done

worker_posix=$folder/.fill_throughput
worker_windows=$folder/.fill_throughput.exe
dd_file=$folder/fill_throughput.dd
cleanup() {
  rm -f "$worker_posix" "$worker_windows" "$dd_file" "$folder/fill_throughput.fill" "$folder/fill_throughput.chunks"
  bench_wine_stop
}
trap cleanup EXIT

# step HOME WHAT: one measured step; prints "seconds [peak KiB]".
step() {
  local h=$1 what=$2 worker out start end
  [ "$h" = posix ] && worker=$worker_posix || worker=$worker_windows
  rm -f "$dd_file" "$folder/fill_throughput.fill" "$folder/fill_throughput.chunks"
  sync
  case $what in
    dd)
      start=$(bench_now_ns)
      dd if=/dev/zero of="$dd_file" bs=1M count=$((gib * 1024)) conv=notrunc status=none
      end=$(bench_now_ns)
      rm -f "$dd_file"
      bench_calc "printf \"%.6f\n\", ($end - $start) / 1e9"
      return ;;
    fill) out=$(cd "$folder" && bench_run "$h" "$worker" fill "$gib" | tr -d '\r') ;;
    chunks | loop) out=$(cd "$folder" && bench_run "$h" "$worker" "$what" "$gib" | tr -d '\r') ;;
    sleeps) out=$(cd "$folder" && bench_run "$h" "$worker" sleeps 2000 | tr -d '\r') ;;
  esac
  set -- $out
  case ${1:-} in
    fill) [ "$4" = 0 ] || bench_die "the fill left $4 chunks unwritten"; echo "$2 $6" ;;
    chunks | loop | sleeps) echo "$2" ;;
    *) bench_die "$what on $h: ${out:-no answer}" ;;
  esac
}

echo "Fill throughput: $gib GiB into $folder ($(df -PT "$folder" | awk 'NR == 2 { print $2 }')), $rounds rounds"
bench_load
mib=$((gib * 1024))
for h in $homes; do
  if [ "$h" = posix ]; then
    cp "$bench_root/build/posix/bench/fill_throughput" "$worker_posix"
    echo; echo "== POSIX (the stand-in, headless)"
  else
    cp "$bench_root/build/windows/bench/fill_throughput.exe" "$worker_windows"
    bench_wine_start
    echo; echo "== Windows (32-bit, under $("$WINE_LOADER_CMD" --version) in Xvfb; dd on the host)"
  fi
  printf '%-6s %-7s %10s %10s %s\n' round step seconds MiB/s note
  fills=() dds=() chunks=() sleeps=() loops=() peaks=()
  for round in $(seq "$rounds"); do
    if [ $((round % 2)) = 1 ]; then order="fill dd chunks sleeps loop"; else order="dd fill loop sleeps chunks"; fi
    for what in $order; do
      read -r seconds peak <<<"$(step "$h" "$what")"
      [ -n "$seconds" ] || exit 1
      note=
      case $what in
        fill) fills+=("$seconds"); peaks+=("$peak"); note="peak resident $peak KiB" ;;
        dd) dds+=("$seconds") ;;
        chunks) chunks+=("$seconds"); note=$(bench_calc "printf \"one chunk %.3f ms\", $seconds * 1000 / $mib") ;;
        sleeps) sleeps+=("$seconds"); note=$(bench_calc "printf \"one Sleep(1) %.3f ms\", $seconds / 2") ;;
        loop) loops+=("$seconds") ;;
      esac
      if [ "$what" = sleeps ]; then rate=-; else rate=$(bench_calc "printf \"%.1f\", $mib / $seconds"); fi
      printf '%-6s %-7s %10.3f %10s %s\n' "$round" "$what" "$seconds" "$rate" "$note"
    done
  done
  fill=$(printf '%s\n' "${fills[@]}" | bench_median)
  dd=$(printf '%s\n' "${dds[@]}" | bench_median)
  chunk=$(printf '%s\n' "${chunks[@]}" | bench_median)
  sleep=$(printf '%s\n' "${sleeps[@]}" | bench_median)
  loop=$(printf '%s\n' "${loops[@]}" | bench_median)
  peak=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
  # What the design's calls around a chunk cost here, beyond the ceiling.
  worker=$worker_posix
  [ "$h" = windows ] && worker=$worker_windows
  read -r tag pairs <<<"$(cd "$folder" && bench_run "$h" "$worker" calls 1000 | tr -d '\r')"
  [ "$tag" = calls ] || bench_die "calls on $h: $tag $pairs"
  declare -A us=()
  for pair in $pairs; do us[${pair%%=*}]=${pair#*=}; done
  echo "one call, us: $pairs"
  bench_calc "
    fill = $fill; dd = $dd; chunk = $chunk / $mib; sleep = $sleep / 2000; ceiling = $mib * (sleep + chunk)
    calls = (${us[PeekMessageW]} + ${us[IsWindow]} + ${us[GetDlgItem]} + ${us[PBM_SETPOS_same]} + ${us[TargetPath]}) / 1e6
    bar = 100 * ${us[PBM_SETPOS_new]} / 1e6
    printf \"medians: fill %.3f s (%.1f MiB/s), dd %.3f s (%.1f MiB/s); the fill at %.3f of dd's speed\n\", fill, $mib / fill, dd, $mib / dd, dd / fill
    printf \"ceiling: %d x (Sleep(1) %.3f ms + chunk %.3f ms) = %.3f s (%.1f MiB/s)\n\", $mib, sleep * 1000, chunk * 1000, ceiling, $mib / ceiling
    printf \"fill / ceiling: %.3f (target at most 1.05)\n\", fill / ceiling
    printf \"the design's window calls beside: %d x %.1f us (look at the queue, the bar's handle and share, the target path) + the bar drawn anew 100 x %.2f ms = %.3f s\n\", $mib, calls * 1e6, bar * 10, $mib * calls + bar
    printf \"fill / (ceiling + those calls): %.3f\n\", fill / (ceiling + $mib * calls + bar)
    printf \"the design's loop alone (Sleep(1), then a chunk, nothing else): %.3f s; loop / ceiling %.3f, fill / loop %.3f\n\", $loop, $loop / ceiling, fill / $loop
    printf \"peak resident memory of a fill: %d KiB = %.1f MiB (target under 16 MiB)\n\", $peak, $peak / 1024"
  if [ "$h" = windows ]; then bench_wine_stop; fi
done
